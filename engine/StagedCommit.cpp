#include "engine/StagedCommit.h"

#include "engine/LoadSave.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

const char kSep = '/';
// The names the restore's staging folders have always had: a folder that an earlier version left
// behind when it was cut off is still found and undone.
const char kMarkerName[] = "restore.mark";
const char kPlanName[] = "restore.plan";
const char kNewName[] = "new";
const char kOldName[] = "old";
const char kDiaryDirName[] = "kestrum";

// Plan lines: a folder the diary lacked, a file new to the diary, a file that replaces one.
const char kFolderLine[] = "D ";
const char kNewFileLine[] = "F ";
const char kReplacingLine[] = "R ";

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

// Moves one file (or link) in one step; the target is replaced when it is a file.
bool MoveOne(const wxString& from, const wxString& to) {
  return MakeParent(to) && std::rename(from.fn_str(), to.fn_str()) == 0;
}

// Every entry below `folder` by its path relative to `base`: files (links included) into
// `files`, folders into `folders` (a folder before what it holds).
void Walk(const wxString& base, const wxString& relative, wxArrayString& files, wxArrayString* folders) {
  const wxString folder = relative.empty() ? base : base + kSep + relative;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString name;
  wxArrayString names;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name))
    names.Add(name);
  names.Sort();
  for (const wxString& entry : names) {
    const wxString path = relative.empty() ? entry : relative + kSep + entry;
    if (KindOf(base + kSep + path) == Kind::Folder) {
      if (folders) folders->Add(path);
      Walk(base, path, files, folders);
    } else {
      files.Add(path);
    }
  }
}

}  // namespace

StagedCommit::StagedCommit(const wxString& diaryDir, const wxString& folderName, const char* marker)
    : m_diaryDir(diaryDir), m_dir(diaryDir + kSep + folderName) {
  wxLogNull quiet;
  if (KindOf(m_dir) != Kind::Missing) return;
  m_usable = wxFileName::Mkdir(Extraction(), 0777, wxPATH_MKDIR_FULL) &&
             LoadSave::ReplaceFileContent(m_dir + kSep + kMarkerName, std::string(marker) + "\n");
  if (!m_usable) Discard();
}

StagedCommit::StagedCommit(const wxString& stagingDir)
    : m_diaryDir(wxFileName(stagingDir).GetPath()), m_dir(stagingDir) {
  m_usable = wxFileExists(m_dir + kSep + kMarkerName);
}

wxString StagedCommit::Extraction() const { return m_dir + kSep + kNewName; }
wxString StagedCommit::StagedPath(const wxString& relative) const {
  return Extraction() + kSep + kDiaryDirName + kSep + relative;
}
wxString StagedCommit::PlanPath() const { return m_dir + kSep + kPlanName; }
wxString StagedCommit::OldPath(const wxString& relative) const { return m_dir + kSep + kOldName + kSep + relative; }
wxString StagedCommit::DiaryPath(const wxString& relative) const { return m_diaryDir + kSep + relative; }

wxArrayString StagedCommit::FilesBelow(const wxString& diaryDir, const wxString& relative) {
  wxLogNull quiet;
  wxArrayString files;
  Walk(diaryDir, relative, files, nullptr);
  return files;
}

bool StagedCommit::Commit(const wxArrayString& alsoAside, const MoveHook& afterMove) {
  if (!m_usable) return false;
  wxLogNull quiet;
  wxArrayString files;
  wxArrayString folders;
  Walk(Extraction() + kSep + kDiaryDirName, wxString(), files, &folders);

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
  if (!LoadSave::ReplaceFileContent(PlanPath(), plan)) {
    Discard();
    return false;
  }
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
    if (!MoveOne(DiaryPath(relative), OldPath(relative))) {
      RollBack();
      return false;
    }
    step();
  }
  for (const wxString& folder : newFolders) wxFileName::Mkdir(DiaryPath(folder), 0777, wxPATH_MKDIR_FULL);
  for (const wxString& file : files) {
    if (!MoveOne(StagedPath(file), DiaryPath(file))) {
      RollBack();
      return false;
    }
    step();
  }
  // Without its plan the staging folder is only litter: the new files stand.
  if (std::remove(PlanPath().fn_str()) != 0) {
    RollBack();
    return false;
  }
  Discard();
  return true;
}

bool StagedCommit::RollBack() {
  wxLogNull quiet;
  std::string bytes;
  if (!wxFileExists(PlanPath()) || !LoadSave::ReadFileBytes(PlanPath(), bytes)) {
    // No plan: the diary was never touched.
    Discard();
    return true;
  }
  wxArrayString newFolders;
  for (const wxString& line : LoadSave::SplitLines(LoadSave::DecodeBytes(bytes, true))) {
    const wxString relative = line.Mid(2);
    if (line.StartsWith(kFolderLine)) newFolders.Add(relative);
    // A file new to the diary that no longer waits in the staging folder was moved in. A replaced
    // one is put back below from its set-aside copy (or was never set aside); never removed, as an
    // undo cut off earlier may already have put the old file back.
    if (line.StartsWith(kNewFileLine) && KindOf(StagedPath(relative)) == Kind::Missing &&
        KindOf(OldPath(relative)) == Kind::Missing && KindOf(DiaryPath(relative)) == Kind::Other)
      std::remove(DiaryPath(relative).fn_str());
  }
  wxArrayString setAside;
  Walk(m_dir + kSep + kOldName, wxString(), setAside, nullptr);
  bool allBack = true;
  for (const wxString& relative : setAside)
    if (!MoveOne(OldPath(relative), DiaryPath(relative))) allBack = false;
  // Folders the commit brought are removed when nothing of the diary's own is in them.
  for (size_t i = newFolders.size(); i-- > 0;) wxRmdir(DiaryPath(newFolders[i]));
  if (!allBack) return false;
  Discard();
  return true;
}

void StagedCommit::Discard() {
  wxLogNull quiet;
  // The plan goes first: a staging folder cut off while being removed is then no unfinished commit.
  std::remove(PlanPath().fn_str());
  if (wxDirExists(m_dir)) wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
}

bool StagedCommit::IsStagingFolder(const wxString& path) {
  return KindOf(path) == Kind::Folder && KindOf(path + kSep + kMarkerName) != Kind::Missing;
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
    StagedCommit staging(folder);
    if (!staging.Usable()) continue;
    ++count;
    if (!staging.RollBack() && kept) kept->Add(folder);
  }
  return count;
}
