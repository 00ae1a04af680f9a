#include "engine/StagedCommit.h"

#include "engine/Config.h"
#include "engine/DiaryLock.h"
#include "engine/LoadSave.h"
#include "engine/Paths.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

const char kSep = '/';
// The stems of the marker and plan names: "restore" is what every staging folder of earlier
// versions has (a folder one of them left behind when it was cut off is still found and undone).
const char* const kKnownStems[] = {"commit", "restore"};
const char kMarkerEnd[] = ".mark";
const char kPlanEnd[] = ".plan";
const char kDoneEnd[] = ".done";
const char kLinksEnd[] = ".links";
const char kNewName[] = "new";
const char kOldName[] = "old";

// Plan lines: a folder the diary lacked, a file new to the diary, a file that replaces one.
const char kFolderLine[] = "D ";
const char kNewFileLine[] = "F ";
const char kReplacingLine[] = "R ";
// The same for a file that a link of the diary names (by its full path), replaced beside it.
const char kNewTargetLine[] = "f ";
const char kReplacingTargetLine[] = "r ";
// The roles of the files beside such a target.
const char kNewRole[] = "new";
const char kOldRole[] = "old";

enum class Kind { Missing, Folder, Other };

// What lies at a path, links not followed (a link counts as a file to be moved, never entered).
Kind KindOf(const wxString& path) {
  struct stat info {};
  if (lstat(path.fn_str(), &info) != 0) return Kind::Missing;
  return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

bool MakeParent(const wxString& path) {
  const wxString parent = wxFileName(path).GetPath();
  return wxDirExists(parent) || wxFileName::Mkdir(parent, 0777, wxPATH_MKDIR_FULL);
}

// Makes the folders of `relative`'s parent below `base`, never `base` itself: a staging folder
// that was removed is not built again.
bool MakeParentBelow(const wxString& base, const wxString& relative) {
  wxString folder = base;
  const wxString parent = relative.BeforeLast(kSep);
  if (parent.empty()) return KindOf(base) == Kind::Folder;
  for (const wxString& part : wxSplit(parent, kSep, '\0')) {
    folder += kSep + part;
    if (mkdir(folder.fn_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The file that `path` names with every link followed, by a path without links; "" and the
// system's error when a folder on the way cannot be reached.
wxString TargetOf(const wxString& path, int* error, int depth = 0) {
  const wxString folder = wxFileName(path).GetPath();
  char* real = realpath(folder.fn_str(), nullptr);
  if (!real) {
    *error = errno;
    return wxString();
  }
  const wxString realFolder = wxString(real, wxConvFile);
  free(real);
  struct stat info {};
  if (lstat(path.fn_str(), &info) != 0 || !S_ISLNK(info.st_mode))
    return (realFolder == "/" ? wxString() : realFolder) + kSep + wxFileName(path).GetFullName();
  if (depth > 40) {
    *error = ELOOP;
    return wxString();
  }
  char named[4096];
  const ssize_t length = readlink(path.fn_str(), named, sizeof(named) - 1);
  if (length < 0) {
    *error = errno;
    return wxString();
  }
  named[length] = '\0';
  const wxString link = wxString(named, wxConvFile);
  return TargetOf(link.StartsWith("/") ? link : realFolder + kSep + link, error, depth + 1);
}

// The stem of the marker a staging folder holds; "" when it holds none.
wxString StemOf(const wxString& folder) {
  for (const char* stem : kKnownStems)
    if (KindOf(folder + kSep + stem + kMarkerEnd) != Kind::Missing) return stem;
  return wxString();
}

// Makes the staging folder under the first free name, in one step each (a name taken meanwhile
// is passed over); "" when none could be made.
wxString MakeFreeFolder(const wxString& diaryDir, const wxString& prefix, const StagedCommit::NameTaken& taken) {
  const wxString base = prefix + wxDateTime::UNow().Format("%Y%m%d_%H%M%S");
  for (int n = 1; n < 10000; ++n) {
    const wxString name = n == 1 ? base : wxString::Format("%s_%d", base, n);
    if (taken && taken(name)) continue;
    const wxString folder = diaryDir + kSep + name;
    if (mkdir(folder.fn_str(), 0777) == 0) return folder;
    if (errno != EEXIST) return wxString();
  }
  return wxString();
}

}  // namespace

StagedCommit::StagedCommit(const wxString& diaryDir, const Purpose& purpose, const NameTaken& taken,
                           const LifeHook& lifeHook)
    : m_diaryDir(diaryDir), m_stem(purpose.fileStem), m_lifeHook(lifeHook) {
  wxLogNull quiet;
  // The staging folder is the commit's first write into the diary.
  if (DiaryLock::AllowsWritingIn(diaryDir)) m_dir = MakeFreeFolder(diaryDir, purpose.folderPrefix, taken);
  if (m_dir.empty()) {
    m_finished = true;
    return;
  }
  if (m_lifeHook) m_lifeHook(LifeStep::FolderMade);
  // The marker comes first and is held from its making: the folder is never without its owner.
  if (m_marker.Take(MarkerPath(), FileLock::Opening::kNew) == FileLock::Outcome::kTaken) {
    const std::string text = std::string(purpose.markerText) + "\n";
    const bool written = write(m_marker.Descriptor(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (written && wxFileName::Mkdir(Extraction() + kSep + Config::kDiaryDirName, 0777, wxPATH_MKDIR_FULL)) return;
  }
  Remove();
  m_marker.Release();
  m_finished = true;
}

StagedCommit::StagedCommit(const wxString& stagingDir)
    : m_diaryDir(wxFileName(stagingDir).GetPath()), m_dir(stagingDir), m_stem(StemOf(stagingDir)) {
  if (!m_stem.empty()) m_marker.Take(MarkerPath(), FileLock::Opening::kExisting);
  if (!m_marker.IsHeld()) m_finished = true;
  else m_linkedTargets = ReadLinkedTargets();
}

StagedCommit::~StagedCommit() {
  if (Usable() && !m_finished) RollBack();
}

wxString StagedCommit::Extraction() const { return m_dir + kSep + kNewName; }
wxString StagedCommit::StagedPath(const wxString& relative) const {
  return Extraction() + kSep + Config::kDiaryDirName + kSep + relative;
}
bool StagedCommit::MakeStagedParent(const wxString& relative) const {
  return MakeParentBelow(m_dir, wxString(kNewName) + kSep + Config::kDiaryDirName + kSep + relative);
}
wxString StagedCommit::StageFile(const wxString& relative, wxString* reason) {
  const wxString path = DiaryPath(relative);
  int error = 0;
  const wxString target = TargetOf(path, &error);
  if (m_realDiaryDir.empty()) m_realDiaryDir = paths::RealPathOf(m_diaryDir);
  const wxString plain = m_realDiaryDir.empty() ? wxString() : m_realDiaryDir + kSep + relative;
  // A file the diary holds itself (or whose folder is still to be made) is staged here.
  if ((target.empty() && error == ENOENT && KindOf(path) == Kind::Missing) || target == plain)
    return MakeStagedParent(relative) ? StagedPath(relative) : wxString();
  if (target.empty()) {
    if (reason) *reason = wxString(strerror(error), wxConvLocal);
    return wxString();
  }
  // The target is noted before anything is made beside it: an undo finds what to remove.
  if (m_linkedTargets.Index(target) == wxNOT_FOUND) {
    std::string list;
    for (const wxString& named : m_linkedTargets) list += std::string(named.utf8_str()) + "\n";
    list += std::string(target.utf8_str()) + "\n";
    if (!LoadSave::ReplaceFileContent(LinksPath(), list)) return wxString();
    m_linkedTargets.Add(target);
  }
  // The place must take a file: the write itself cannot tell why it failed.
  const wxString staged = BesideTarget(target, kNewRole);
  const int fd = open(staged.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    if (reason) *reason = wxString(strerror(errno), wxConvLocal);
    return wxString();
  }
  close(fd);
  return staged;
}

wxArrayString StagedCommit::ReadLinkedTargets() const {
  std::string bytes;
  if (KindOf(LinksPath()) == Kind::Missing || !LoadSave::ReadFileBytes(LinksPath(), bytes)) return wxArrayString();
  return LoadSave::SplitLines(LoadSave::DecodeBytes(bytes, true));
}

wxString StagedCommit::BesideTarget(const wxString& target, const char* role) const {
  return LoadSave::WorkingFileBeside(target, wxFileName(m_dir).GetFullName() + "-" + role);
}

wxString StagedCommit::LinksPath() const { return m_dir + kSep + m_stem + kLinksEnd; }
wxString StagedCommit::PlanPath() const { return m_dir + kSep + m_stem + kPlanEnd; }
wxString StagedCommit::DonePath() const { return m_dir + kSep + m_stem + kDoneEnd; }
wxString StagedCommit::MarkerPath() const { return m_dir + kSep + m_stem + kMarkerEnd; }
wxString StagedCommit::OldPath(const wxString& relative) const { return m_dir + kSep + kOldName + kSep + relative; }
wxString StagedCommit::DiaryPath(const wxString& relative) const { return m_diaryDir + kSep + relative; }

bool StagedCommit::StillOurs() const { return m_marker.Holds(MarkerPath()); }

bool StagedCommit::IsCommitted() const { return KindOf(DonePath()) != Kind::Missing; }

bool StagedCommit::MoveAside(const wxString& relative) {
  const wxString old = OldPath(relative);
  return MakeParentBelow(m_dir, kOldName + (kSep + relative)) &&
         std::rename(DiaryPath(relative).fn_str(), old.fn_str()) == 0;
}

bool StagedCommit::Commit(const wxArrayString& alsoAside, const MoveHook& afterMove) {
  if (!Usable() || m_finished) return false;
  wxLogNull quiet;
  // A staging folder that is no longer this object's is never touched again, nor the diary.
  const auto giveUp = [this]() {
    m_finished = true;
    return false;
  };
  const auto undo = [this, &giveUp]() {
    if (!StillOurs()) return giveUp();
    RollBack();
    return false;
  };
  if (!StillOurs()) return giveUp();
  wxArrayString files;
  wxArrayString folders;
  LoadSave::WalkBelow(Extraction() + kSep + Config::kDiaryDirName, wxString(), files, &folders);

  // The plan is written before the diary is touched: from then on an undo knows what came in,
  // and which of it had a file of the diary before it.
  std::string plan;
  wxArrayString newFolders;
  for (const wxString& folder : folders) {
    if (KindOf(DiaryPath(folder)) != Kind::Missing) continue;
    newFolders.Add(folder);
    plan += std::string((kFolderLine + folder + "\n").utf8_str());
  }
  for (const wxString& file : files) {
    const bool replacing = KindOf(DiaryPath(file)) != Kind::Missing;
    plan += std::string(((replacing ? kReplacingLine : kNewFileLine) + file + "\n").utf8_str());
  }
  const wxArrayString& targets = m_linkedTargets;
  for (const wxString& target : targets) {
    const bool replacing = KindOf(target) != Kind::Missing;
    plan += std::string(((replacing ? kReplacingTargetLine : kNewTargetLine) + target + "\n").utf8_str());
  }
  if (!LoadSave::ReplaceFileContent(PlanPath(), plan)) return undo();
  if (afterMove) afterMove(0);

  std::set<wxString> aside(files.begin(), files.end());
  aside.insert(alsoAside.begin(), alsoAside.end());
  size_t moved = 0;
  const auto step = [&]() {
    ++moved;
    if (afterMove) afterMove(moved);
  };
  for (const wxString& relative : aside) {
    if (KindOf(DiaryPath(relative)) == Kind::Missing) continue;
    if (!StillOurs() || !MoveAside(relative)) return undo();
    step();
  }
  for (const wxString& target : targets) {
    if (KindOf(target) == Kind::Missing) continue;
    if (!StillOurs() || std::rename(target.fn_str(), BesideTarget(target, kOldRole).fn_str()) != 0) return undo();
    step();
  }
  for (const wxString& folder : newFolders) wxFileName::Mkdir(DiaryPath(folder), 0777, wxPATH_MKDIR_FULL);
  for (const wxString& file : files) {
    if (!StillOurs() || !MakeParent(DiaryPath(file)) ||
        std::rename(StagedPath(file).fn_str(), DiaryPath(file).fn_str()) != 0)
      return undo();
    step();
  }
  for (const wxString& target : targets) {
    if (!StillOurs() || std::rename(BesideTarget(target, kNewRole).fn_str(), target.fn_str()) != 0) return undo();
    step();
  }
  // The commit stands from this rename on: what was set aside is no longer the diary's.
  if (!StillOurs() || std::rename(PlanPath().fn_str(), DonePath().fn_str()) != 0) return undo();
  m_finished = true;
  Remove();
  return true;
}

bool StagedCommit::RollBack() {
  if (!Usable() || !StillOurs()) {
    m_finished = true;
    return false;
  }
  wxLogNull quiet;
  m_finished = true;
  if (IsCommitted() && KindOf(PlanPath()) == Kind::Missing) {
    Remove();
    return true;
  }
  const wxArrayString setAside = LoadSave::FilesBelow(m_dir + kSep + kOldName);
  if (KindOf(PlanPath()) == Kind::Missing) {
    bool allBack = true;
    // No plan: this commit never touched the diary, so a set-aside file is one that an earlier
    // version left after its commit had stood. It goes back only where the diary lacks the file;
    // otherwise it is kept here, never deleted.
    for (const wxString& relative : setAside) {
      if (KindOf(DiaryPath(relative)) != Kind::Missing || !MakeParent(DiaryPath(relative)) ||
          std::rename(OldPath(relative).fn_str(), DiaryPath(relative).fn_str()) != 0)
        allBack = false;
    }
    if (!allBack) return false;
    Remove();
    return true;
  }
  std::string bytes;
  if (!LoadSave::ReadFileBytes(PlanPath(), bytes)) return false;
  wxArrayString newFolders;
  bool allBack = true;
  for (const wxString& line : LoadSave::SplitLines(LoadSave::DecodeBytes(bytes, true))) {
    const wxString relative = line.Mid(2);
    if (line.StartsWith(kFolderLine)) newFolders.Add(relative);
    // A file new to the diary that no longer waits in the staging folder was moved in. A replaced
    // one is put back below from its set-aside copy (or was never set aside); never removed, as an
    // undo cut off earlier may already have put the old file back.
    if (line.StartsWith(kNewFileLine) && KindOf(StagedPath(relative)) == Kind::Missing &&
        KindOf(OldPath(relative)) == Kind::Missing && KindOf(DiaryPath(relative)) == Kind::Other)
      std::remove(DiaryPath(relative).fn_str());
    // The same for a file a link names, set aside beside it.
    const wxString old = BesideTarget(relative, kOldRole);
    if (line.StartsWith(kNewTargetLine) && KindOf(BesideTarget(relative, kNewRole)) == Kind::Missing &&
        KindOf(old) == Kind::Missing && KindOf(relative) == Kind::Other)
      std::remove(relative.fn_str());
    if (line.StartsWith(kReplacingTargetLine) && KindOf(old) != Kind::Missing &&
        std::rename(old.fn_str(), relative.fn_str()) != 0)
      allBack = false;
  }
  for (const wxString& relative : setAside)
    if (!MakeParent(DiaryPath(relative)) || std::rename(OldPath(relative).fn_str(), DiaryPath(relative).fn_str()) != 0)
      allBack = false;
  // Folders the commit brought are removed when nothing of the diary's own is in them.
  for (size_t i = newFolders.size(); i-- > 0;) wxRmdir(DiaryPath(newFolders[i]));
  if (!allBack) return false;
  Remove();
  return true;
}

void StagedCommit::Remove() {
  wxLogNull quiet;
  const auto removed = [this]() {
    if (m_lifeHook) m_lifeHook(LifeStep::EntryRemoved);
  };
  // What was made beside the files that links name goes while the list of them is still there.
  for (const wxString& target : m_linkedTargets)
    for (const char* role : {kNewRole, kOldRole})
      if (std::remove(BesideTarget(target, role).fn_str()) == 0) removed();
  if (std::remove(PlanPath().fn_str()) == 0) removed();
  // Everything but the marker and the note that the commit stood, then the note, then the marker:
  // a folder cut off on the way is still found, and the note still says its old files are litter.
  wxArrayString entries;
  {
    wxDir dir(m_dir);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
      entries.Add(name);
  }
  entries.Sort();
  const wxString done = wxFileName(DonePath()).GetFullName();
  const wxString marker = wxFileName(MarkerPath()).GetFullName();
  for (const wxString& name : entries) {
    if (name == done || name == marker) continue;
    const wxString path = m_dir + kSep + name;
    if (KindOf(path) == Kind::Folder)
      wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    else
      std::remove(path.fn_str());
    removed();
  }
  if (std::remove(DonePath().fn_str()) == 0) removed();
  if (std::remove(MarkerPath().fn_str()) == 0) removed();
  wxRmdir(m_dir);
}

bool StagedCommit::IsStagingFolder(const wxString& path) {
  return KindOf(path) == Kind::Folder && !StemOf(path).empty();
}

int StagedCommit::RecoverUnfinished(const wxString& diaryDir, const wxString& prefix, wxArrayString* kept) {
  wxLogNull quiet;
  wxArrayString found;
  {
    wxDir dir(diaryDir);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, prefix + "*", wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
      found.Add(diaryDir + kSep + name);
  }
  int count = 0;
  for (const wxString& folder : found) {
    if (KindOf(folder) != Kind::Folder) continue;
    if (StemOf(folder).empty()) {
      // Cut off before its marker was written or after it was removed: nothing of the diary in it.
      if (LoadSave::FilesBelow(folder).empty()) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
      continue;
    }
    StagedCommit staging(folder);
    if (!staging.Usable()) continue;  // its owner is at work
    const bool stood = staging.IsCommitted() && KindOf(staging.PlanPath()) == Kind::Missing;
    if (!stood) ++count;
    if (!staging.RollBack() && kept) kept->Add(folder);
  }
  return count;
}
