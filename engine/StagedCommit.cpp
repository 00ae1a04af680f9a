#include "engine/StagedCommit.h"

#include "engine/Config.h"
#include "engine/DiaryLock.h"
#include "engine/Durable.h"
#include "engine/LoadSave.h"
#include "engine/Paths.h"
#include "engine/StagingPlan.h"
#include "engine/StagingSeal.h"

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
#include <functional>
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
const char kMovesEnd[] = ".moves";
const char kNewName[] = "new";
const char kOldName[] = "old";
// Where the copy of a file kept in place (KeepsInPlace) is written before it goes into "old" whole.
const char kCopyName[] = "copy";
// Where another installation's recovery keeps what it held back (see HeldBackFolderOf).
const char kHeldName[] = "held";
// The kept folder of a staging folder (KeptFolderOf): its name's start, and its two parts.
const char kKeptPrefix[] = "kept_";
const char kKeptNewName[] = "new";
const char kKeptEarlierName[] = "earlier";

// The roles of the files beside a file that a link of the diary names, which a commit replaces
// there.
const char kNewRole[] = "new";
const char kOldRole[] = "old";

using paths::IsPlainFile;
using paths::Kind;
using paths::KindOf;

// The largest marker a staging folder holds: a line of text, and a note as long as a path.
const size_t kLargestMarker = 4 * 4096;

// A set-aside file goes back only when it is the file that was set aside: a plain file with no
// other name (a second name may be a file outside the diary).
bool IsLoneFile(const wxString& path) {
  const paths::Entry entry = paths::EntryAt(path);
  return entry.kind == Kind::File && entry.links == 1;
}

// True when every entry below `folder` passes `fine` (its path relative to the folder, and whether
// it is a plain file; anything else that is no folder, a link among them, is not), folders aside.
bool EveryFileBelow(const wxString& folder, const std::function<bool(const wxString& relative, bool plain)>& fine) {
  wxArrayString files;
  LoadSave::WalkBelow(folder, wxString(), files);
  for (const wxString& relative : files)
    if (!fine(relative, IsPlainFile(folder + kSep + relative))) return false;
  return true;
}

// True when nothing but plain files and folders lies below `folder` (a real folder, or missing):
// no link that a move or removal there could follow out of it.
bool HoldsOnlyFilesAndFolders(const wxString& folder) {
  const Kind kind = KindOf(folder);
  return kind == Kind::Missing ||
         (kind == Kind::Folder && EveryFileBelow(folder, [](const wxString&, bool plain) { return plain; }));
}

// Removes what lies at `path`, a folder with all it holds; a link is removed, never entered.
void RemoveTree(const wxString& path) {
  if (KindOf(path) == Kind::Folder) {
    wxArrayString files;
    wxArrayString folders;
    LoadSave::WalkBelow(path, wxString(), files, &folders);
    for (const wxString& file : files) unlink((path + kSep + file).fn_str());
    for (size_t i = folders.size(); i-- > 0;) rmdir((path + kSep + folders[i]).fn_str());
    rmdir(path.fn_str());
  } else {
    unlink(path.fn_str());
  }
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

// The stem of the marker a staging folder holds, or of its note that the commit stood (the last
// entry of a folder whose commit stood); "" when it holds neither.
wxString StemOf(const wxString& folder) {
  for (const char* end : {kMarkerEnd, kDoneEnd})
    for (const char* stem : kKnownStems)
      if (KindOf(folder + kSep + stem + end) != Kind::Missing) return stem;
  return wxString();
}

// Makes the staging folder under the first free name, in one step each (a name taken meanwhile
// is passed over); "" when none could be made.
wxString MakeFreeFolder(const wxString& diaryDir, const wxString& prefix, const StagedCommit::NameTaken& taken) {
  const wxString base = prefix + wxDateTime::UNow().Format("%Y%m%d_%H%M%S");
  for (int n = 1; n < 10000; ++n) {
    const wxString name = n == 1 ? base : wxString::Format("%s_%d", base, n);
    if (taken && taken(name)) continue;
    // Nor the name of one whose recovery left a kept folder: that kept folder is its alone.
    if (KindOf(diaryDir + kSep + kKeptPrefix + name) != Kind::Missing) continue;
    const wxString folder = diaryDir + kSep + name;
    if (mkdir(folder.fn_str(), 0777) == 0) return folder;
    if (errno != EEXIST) return wxString();
  }
  return wxString();
}

}  // namespace

StagedCommit::StagedCommit(const wxString& diaryDir, const Purpose& purpose, const NameTaken& taken,
                           const LifeHook& lifeHook, const wxString& note)
    : m_diaryDir(diaryDir), m_stem(purpose.fileStem), m_lifeHook(lifeHook) {
  wxLogNull quiet;
  // Where the syncs go: the diary folder without links as the lock found it when the diary was
  // opened (without that lock, as it is now, before anything is written); no link looked up later.
  const DiaryLock& open = DiaryLock::OfOpenDiary();
  m_realDiaryDir = open.DiaryDir() == diaryDir && !open.RealDiaryDir().empty() ? open.RealDiaryDir()
                                                                               : paths::RealPathOf(diaryDir);
  // The staging folder is the commit's first write into the diary; without the key that seals its
  // marker it would only be made to be removed again, so none is made.
  if (DiaryLock::AllowsWritingIn(diaryDir) && seal::CanSeal())
    m_dir = MakeFreeFolder(diaryDir, purpose.folderPrefix, taken);
  if (m_dir.empty()) {
    m_finished = true;
    return;
  }
  if (m_lifeHook) m_lifeHook(LifeStep::FolderMade);
  // The marker comes first and is held from its making: the folder is never without its owner.
  if (m_marker.Take(MarkerPath(), FileLock::Opening::kNew) == FileLock::Outcome::kTaken) {
    std::string text = std::string(purpose.markerText) + "\n";
    if (!note.empty()) text += std::string(note.utf8_str()) + "\n";
    const bool written = seal::Seal(text, SealContext(kMarkerEnd)) &&
                         write(m_marker.Descriptor(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (written && wxFileName::Mkdir(Extraction() + kSep + Config::kDiaryDirName, 0777, wxPATH_MKDIR_FULL)) return;
  }
  Remove();
  m_marker.Release();
  m_finished = true;
}

StagedCommit::StagedCommit(const wxString& stagingDir)
    : m_diaryDir(wxFileName(stagingDir).GetPath()), m_dir(stagingDir), m_stem(StemOf(stagingDir)) {
  if (!m_stem.empty()) m_markerTaken = m_marker.Take(MarkerPath(), FileLock::Opening::kExisting);
  if (!m_marker.IsHeld()) m_finished = true;
}

StagedCommit::~StagedCommit() {
  if (Usable() && !m_finished) RollBack();
  // A file system that keeps a removed file while it is open (a FUSE drive names it
  // ".fuse_hidden…") keeps the folder of a removed marker too, until the marker is let go.
  if (m_folderLeft) {
    m_marker.Release();
    if (KindOf(m_dir) == Kind::Folder) rmdir(m_dir.fn_str());
  }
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
  const wxString target = paths::RealPathOf(path, &error, paths::LastName::MayBeMissing);
  if (m_realDiaryDir.empty()) m_realDiaryDir = paths::RealPathOf(m_diaryDir);
  const wxString plain = m_realDiaryDir.empty() ? wxString() : m_realDiaryDir + kSep + relative;
  // A file the diary holds itself (or whose folder is still to be made) is staged here.
  if ((target.empty() && error == ENOENT && KindOf(path) == Kind::Missing) || target == plain)
    return MakeStagedParent(relative) ? StagedPath(relative) : wxString();
  if (target.empty()) {
    if (reason) *reason = wxString(strerror(error), wxConvLocal);
    return wxString();
  }
  // Nothing is made beside a target in a folder of another diary that another copy has open.
  if (!DiaryLock::AllowsWritingIn(paths::FolderOf(target))) return wxString();
  // The target is noted before anything is made beside it: an undo finds what to remove.
  if (m_linkedTargets.Index(target) == wxNOT_FOUND) {
    std::string list;
    for (const wxString& named : m_linkedTargets) list += std::string(named.utf8_str()) + "\n";
    list += std::string(target.utf8_str()) + "\n";
    if (list.size() > staging::kLargestPlan || !seal::Seal(list, SealContext(kLinksEnd)) ||
        !LoadSave::ReplaceFileContent(LinksPath(), list))
      return wxString();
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

bool StagedCommit::NoteRecordMoves(const staging::RecordMoves& moves) {
  if (!Usable() || m_finished) return false;
  std::string text = staging::RecordMovesText(moves);
  return text.size() <= staging::kLargestPlan && seal::Seal(text, SealContext(kMovesEnd)) &&
         LoadSave::ReplaceFileContent(MovesPath(), text);
}

wxString StagedCommit::RecordMovesNoteOf(const wxString& folder) {
  const wxString stem = StemOf(folder);
  return stem.empty() ? wxString() : folder + kSep + stem + kMovesEnd;
}

bool StagedCommit::ReadLinkedTargets(wxArrayString& targets) const {
  targets.clear();
  if (KindOf(LinksPath()) == Kind::Missing) return true;
  std::string text;
  if (!seal::ReadSealed(LinksPath(), SealContext(kLinksEnd), staging::kLargestPlan, text)) return false;
  const wxArrayString named = LoadSave::SplitLines(LoadSave::DecodeBytes(text, true));
  for (const wxString& target : named)
    if (!staging::IsPlainFullPath(target) || target.length() > staging::kLongestLine) return false;
  targets = named;
  return true;
}

std::string StagedCommit::SealContext(const char* end) const {
  // The plan keeps its seal when it becomes the note that the commit stood.
  const char* role = strcmp(end, kDoneEnd) == 0 ? kPlanEnd : end;
  return std::string((wxFileName(m_dir).GetFullName() + "/" + m_stem + role).utf8_str());
}

wxString StagedCommit::BesideTarget(const wxString& target, const char* role) const {
  return LoadSave::WorkingFileBeside(target, wxFileName(m_dir).GetFullName() + "-" + role);
}

wxString StagedCommit::LinksPath() const { return m_dir + kSep + m_stem + kLinksEnd; }
wxString StagedCommit::MovesPath() const { return m_dir + kSep + m_stem + kMovesEnd; }
wxString StagedCommit::PlanPath() const { return m_dir + kSep + m_stem + kPlanEnd; }
wxString StagedCommit::DonePath() const { return m_dir + kSep + m_stem + kDoneEnd; }
wxString StagedCommit::MarkerPath() const { return m_dir + kSep + m_stem + kMarkerEnd; }
wxString StagedCommit::OldPath(const wxString& relative) const { return m_dir + kSep + kOldName + kSep + relative; }
wxString StagedCommit::DiaryPath(const wxString& relative) const { return m_diaryDir + kSep + relative; }

bool StagedCommit::StillOurs() const { return m_marker.Holds(MarkerPath()); }

bool StagedCommit::IsCommitted() const { return KindOf(DonePath()) != Kind::Missing; }

bool StagedCommit::IsOnlyTheNoteThatItStood() const {
  wxLogNull quiet;
  if (KindOf(MarkerPath()) != Kind::Missing || !IsCommitted()) return false;
  wxArrayString files;
  LoadSave::WalkBelow(m_dir, wxString(), files);
  staging::Plan done;
  return files.size() == 1 && m_dir + kSep + files[0] == DonePath() && ReadPlan(DonePath(), done);
}

bool StagedCommit::MoveAside(const wxString& relative) {
  const wxString old = OldPath(relative);
  return MakeParentBelow(m_dir, kOldName + (kSep + relative)) &&
         std::rename(DiaryPath(relative).fn_str(), old.fn_str()) == 0;
}

bool StagedCommit::KeepsInPlace(const wxString& relative) { return relative == Config::kSettingsFileName; }

bool StagedCommit::CopyAside(const wxString& relative) {
  // Written whole and on the disk before it is in "old": an undo puts back what is there.
  // With the file's own permission bits: the copy is what stands in the diary after an undo.
  const wxString copy = m_dir + kSep + kCopyName;
  struct stat info {};
  return lstat(DiaryPath(relative).fn_str(), &info) == 0 && MakeParentBelow(m_dir, kOldName + (kSep + relative)) &&
         LoadSave::ReplaceFileUsing(copy, LoadSave::CopyOf(DiaryPath(relative)), info.st_mode & 07777) &&
         SyncAll({copy}, nullptr) && std::rename(copy.fn_str(), OldPath(relative).fn_str()) == 0;
}

bool StagedCommit::SyncAll(const std::set<wxString>& paths, int* error, const std::function<void(size_t)>& eachDone) const {
  bool all = true;
  size_t done = 0;
  for (const wxString& path : paths) {
    int* firstError = all ? error : nullptr;
    wxString relative;
    const bool inDiary = path == m_diaryDir || path.StartsWith(m_diaryDir + kSep, &relative);
    const bool synced = inDiary && !m_realDiaryDir.empty() ? durable::SyncBelow(m_realDiaryDir, relative, firstError)
                                                           : durable::Sync(path, firstError);
    all = synced && all;
    if (eachDone) eachDone(++done);
  }
  return all;
}

StagedCommit::Outcome StagedCommit::Commit(const wxArrayString& alsoAside, const MoveHook& afterMove,
                                           const Progress& progress) {
  if (!Usable() || m_finished) return Outcome::kNotCommitted;
  wxLogNull quiet;
  // A staging folder that is no longer this object's is never touched again, nor the diary.
  const auto giveUp = [this]() {
    m_finished = true;
    return Outcome::kNotCommitted;
  };
  const auto undo = [this, &giveUp]() {
    if (!StillOurs()) return giveUp();
    RollBack();
    return Outcome::kNotCommitted;
  };
  if (!StillOurs()) return giveUp();
  // Looked at again right before the diary changes: a folder of it that another user came to be
  // able to change since the save began may hold a file swapped for a link to one outside.
  if (!DiaryLock::AllowsWritingIn(m_diaryDir)) return undo();
  wxArrayString files;
  wxArrayString folders;
  LoadSave::WalkBelow(Extraction() + kSep + Config::kDiaryDirName, wxString(), files, &folders);
  std::set<wxString> aside(files.begin(), files.end());
  aside.insert(alsoAside.begin(), alsoAside.end());
  // A file of the diary reached through a link is the link's business (StageFile): moved by a
  // path that passes one it would be a file outside the diary, and a link set aside would leave
  // a link in the staging folder; a recovery refuses both.
  for (const wxString& relative : aside)
    if (!staging::ReachedWithoutLink(m_diaryDir, relative) || paths::IsLink(DiaryPath(relative))) return undo();

  // The plan is written before the diary is touched: from then on an undo knows what came in,
  // and which of it had a file of the diary before it.
  staging::Plan plan;
  wxArrayString newFolders;
  for (const wxString& folder : folders) {
    if (KindOf(DiaryPath(folder)) != Kind::Missing) continue;
    newFolders.Add(folder);
    plan.push_back({staging::LineKind::NewFolder, folder});
  }
  for (const wxString& file : files) {
    const bool replacing = KindOf(DiaryPath(file)) != Kind::Missing;
    plan.push_back({replacing ? staging::LineKind::ReplacingFile : staging::LineKind::NewFile, file});
  }
  const wxArrayString& targets = m_linkedTargets;
  for (const wxString& target : targets) {
    const bool replacing = KindOf(target) != Kind::Missing;
    plan.push_back({replacing ? staging::LineKind::ReplacingTarget : staging::LineKind::NewTarget, target});
  }
  // A plan larger than a recovery reads would never be undone.
  std::string planText = staging::PlanText(plan);
  if (planText.size() > staging::kLargestPlan || !seal::Seal(planText, SealContext(kPlanEnd)) ||
      !LoadSave::ReplaceFileContent(PlanPath(), planText))
    return undo();
  // The new files' contents, the plan and the staging folder reach the disk before the diary
  // changes: a power cut on the way finds what to undo, or files that are whole.
  std::set<wxString> written = {PlanPath(), MarkerPath(), m_dir, m_diaryDir};
  for (const wxString& file : files) {
    written.insert(StagedPath(file));
    written.insert(paths::FolderOf(StagedPath(file)));
  }
  for (const wxString& target : targets) {
    written.insert(BesideTarget(target, kNewRole));
    written.insert(paths::FolderOf(target));
  }
  const auto tell = [&progress](CommitStep step, size_t total) {
    return [&progress, step, total](size_t done) {
      if (progress) progress(step, done, total);
    };
  };
  tell(CommitStep::kWritingOut, written.size())(0);
  if (!SyncAll(written, nullptr, tell(CommitStep::kWritingOut, written.size()))) return undo();
  if (afterMove) afterMove(0);

  // Every folder whose entries the moves change, synced before the commit is said to stand.
  std::set<wxString> changed;
  size_t moved = 0;
  const auto step = [&]() {
    ++moved;
    if (afterMove) afterMove(moved);
  };
  // Every file looked at counts for the progress, one the diary lacks too.
  size_t placed = 0;
  const auto placing = tell(CommitStep::kPuttingInPlace, aside.size() + 2 * targets.size() + files.size());
  placing(0);
  const std::set<wxString> incoming(files.begin(), files.end());
  for (const wxString& relative : aside) {
    placing(placed++);
    if (KindOf(DiaryPath(relative)) == Kind::Missing) continue;
    // The diary is never without a file it is found by: the new one takes its place by a rename
    // over it, and a copy of the old one is what an undo puts back.
    const bool keptInPlace = KeepsInPlace(relative) && incoming.count(relative) > 0;
    if (!StillOurs() || !(keptInPlace ? CopyAside(relative) : MoveAside(relative))) return undo();
    changed.insert(paths::FolderOf(DiaryPath(relative)));
    changed.insert(paths::FolderOf(OldPath(relative)));
    step();
  }
  for (const wxString& target : targets) {
    placing(placed++);
    if (KindOf(target) == Kind::Missing) continue;
    if (!StillOurs() || std::rename(target.fn_str(), BesideTarget(target, kOldRole).fn_str()) != 0) return undo();
    step();
  }
  for (const wxString& folder : newFolders) {
    wxFileName::Mkdir(DiaryPath(folder), 0777, wxPATH_MKDIR_FULL);
    changed.insert(paths::FolderOf(DiaryPath(folder)));
  }
  for (const wxString& file : files) {
    placing(placed++);
    if (!StillOurs() || !MakeParent(DiaryPath(file)) ||
        std::rename(StagedPath(file).fn_str(), DiaryPath(file).fn_str()) != 0)
      return undo();
    changed.insert(paths::FolderOf(DiaryPath(file)));
    changed.insert(paths::FolderOf(StagedPath(file)));
    step();
  }
  for (const wxString& target : targets) {
    placing(placed++);
    if (!StillOurs() || std::rename(BesideTarget(target, kNewRole).fn_str(), target.fn_str()) != 0) return undo();
    changed.insert(paths::FolderOf(target));
    step();
  }
  tell(CommitStep::kWritingOutFolders, changed.size())(0);
  if (!SyncAll(changed, nullptr, tell(CommitStep::kWritingOutFolders, changed.size()))) return undo();
  // The commit stands from this rename on: what was set aside is no longer the diary's.
  if (!StillOurs() || std::rename(PlanPath().fn_str(), DonePath().fn_str()) != 0) return undo();
  m_finished = true;
  tell(CommitStep::kFinishing, 0)(0);
  // Not yet on the disk, the rename would let a power cut undo a commit reported as made. A
  // failure here is told as what it is: the commit stands, and nothing can take it back now.
  const bool synced = SyncAll({m_dir}, &m_syncError);
  Remove();
  return synced ? Outcome::kCommitted : Outcome::kCommittedSyncFailed;
}

bool StagedCommit::ReadPlan(const wxString& path, staging::Plan& plan) const {
  std::string text;
  return seal::ReadSealed(path, SealContext(kPlanEnd), staging::kLargestPlan, text) &&
         staging::ParsePlan(LoadSave::DecodeBytes(text, true), plan);
}

bool StagedCommit::ReadTrusted(Contents& contents) {
  wxLogNull quiet;
  // Only what this installation wrote and sealed is obeyed: the marker, the links list and the
  // plan (or the note that the commit stood, which was the plan), each a plain file with one name.
  // The marker first: a folder this installation did not make costs the reading of one short file.
  std::string marker;
  if (!seal::ReadSealed(MarkerPath(), SealContext(kMarkerEnd), kLargestMarker, marker)) return false;
  // Its note is all that follows the purpose's line.
  const size_t firstLineEnd = marker.find('\n');
  m_note = firstLineEnd == std::string::npos ? wxString() : wxString::FromUTF8(marker.substr(firstLineEnd + 1));
  if (m_note.EndsWith("\n")) m_note.RemoveLast();
  if (!ReadLinkedTargets(m_linkedTargets)) return false;
  staging::Plan done;
  const bool committed = IsCommitted();
  if (committed && !ReadPlan(DonePath(), done)) return false;
  // Moves out of "old" and removals in "new" never follow a link.
  for (const wxString& folder : {m_dir + kSep + kOldName, Extraction()})
    if (!HoldsOnlyFilesAndFolders(folder)) return false;
  contents.setAside = LoadSave::FilesBelow(m_dir + kSep + kOldName);
  for (const wxString& relative : contents.setAside)
    if (!staging::ReachedWithoutLink(m_diaryDir, relative) || !IsLoneFile(OldPath(relative))) return false;

  contents.hasPlan = KindOf(PlanPath()) != Kind::Missing;
  if (contents.hasPlan && !ReadPlan(PlanPath(), contents.plan)) return false;
  // Files are set aside only after the plan is written, and stay after it only once it stood.
  if (!contents.hasPlan && !committed && !contents.setAside.empty()) return false;
  wxArrayString targets = m_linkedTargets;
  for (const staging::PlanLine& line : contents.plan) {
    if (staging::IsTargetLine(line.kind)) targets.Add(line.path);
    else if (!staging::ReachedWithoutLink(m_diaryDir, line.path)) return false;
  }
  if (targets.empty()) return true;
  // A file behind a link only where a link of the diary (none in a staging folder) leads now.
  const wxString ownName = wxFileName(m_dir).GetFullName();
  const staging::DiaryLinks links(m_diaryDir, [this, &ownName](const wxString& name) {
    return name == ownName || IsStagingFolder(DiaryPath(name));
  });
  for (const wxString& target : targets)
    if (!links.LeadTo(target)) return false;
  return true;
}

bool StagedCommit::RollBack() {
  if (!Usable() || !StillOurs()) {
    m_finished = true;
    return false;
  }
  wxLogNull quiet;
  m_finished = true;
  // What it says is never obeyed unchecked: such a folder is kept, untouched, for the user.
  Contents contents;
  if (!ReadTrusted(contents)) {
    m_untrusted = true;
    return false;
  }
  // No plan: the commit stood (what was set aside is litter), or the diary was never touched
  // (ReadTrusted saw nothing set aside).
  if (!contents.hasPlan) {
    Remove();
    return true;
  }
  // A file the commit replaced whose new version is in the diary and whose set-aside one is gone:
  // another installation's opening, which could not check this folder, compared the two and took
  // the set-aside one out (ReplacingFile below keeps the commit's version waiting whenever the
  // set-aside one goes back). Undone around it, the others would lose the records the commit moved
  // into it: nothing is undone, and the folder is settled record by record. Only a month holds
  // records: any other file that recovery takes out only when the diary's holds its very bytes, and
  // the undo leaves that file as it stands, the earlier one.
  for (const staging::PlanLine& line : contents.plan)
    if (line.kind == staging::LineKind::ReplacingFile && Config::IsMonthPlace(line.path) &&
        KindOf(StagedPath(line.path)) == Kind::Missing && KindOf(OldPath(line.path)) == Kind::Missing &&
        IsPlainFile(DiaryPath(line.path)))
      m_commitsVersion.Add(line.path);
  if (!m_commitsVersion.empty()) return false;
  const wxArrayString& setAside = contents.setAside;
  wxArrayString newFolders;
  bool allBack = true;
  for (const staging::PlanLine& line : contents.plan) {
    const wxString& path = line.path;
    switch (line.kind) {
      case staging::LineKind::NewFolder:
        newFolders.Add(path);
        break;
      // A file new to the diary that no longer waits in the staging folder was moved in. A
      // replaced one is put back below from its set-aside copy (or was never set aside); never
      // removed, as an undo cut off earlier may already have put the old file back.
      // Taken up at a recovery, it goes back where it waited, to be kept for the user with the
      // commit's other new files (Remove).
      case staging::LineKind::NewFile:
        if (KindOf(StagedPath(path)) == Kind::Missing && KindOf(OldPath(path)) == Kind::Missing &&
            IsPlainFile(DiaryPath(path))) {
          const bool waitsAgain = m_keeping && IsLoneFile(DiaryPath(path)) && MakeStagedParent(path) &&
                                  std::rename(DiaryPath(path).fn_str(), StagedPath(path).fn_str()) == 0;
          if (!waitsAgain) std::remove(DiaryPath(path).fn_str());
        }
        break;
      // Its set-aside version goes back over it below. Without one, the diary's file is the one
      // before the commit (never set aside, or put back already) while the new one still waits.
      case staging::LineKind::ReplacingFile:
        if (KindOf(StagedPath(path)) != Kind::Missing || KindOf(OldPath(path)) == Kind::Missing) break;
        if (!KeepsInPlace(path) && IsLoneFile(DiaryPath(path)) && MakeStagedParent(path)) {
          // The commit's version goes back where it waited before the set-aside one takes its place:
          // an undo cut off after that still tells one from the other.
          std::rename(DiaryPath(path).fn_str(), StagedPath(path).fn_str());
        }
        break;
      // The same for a file a link names, set aside beside it.
      case staging::LineKind::NewTarget:
        if (KindOf(BesideTarget(path, kNewRole)) == Kind::Missing &&
            KindOf(BesideTarget(path, kOldRole)) == Kind::Missing && IsPlainFile(path))
          std::remove(path.fn_str());
        break;
      case staging::LineKind::ReplacingTarget: {
        const wxString old = BesideTarget(path, kOldRole);
        if (KindOf(old) == Kind::Missing) break;
        if (!IsLoneFile(old) || std::rename(old.fn_str(), path.fn_str()) != 0) allBack = false;
        break;
      }
    }
  }
  for (const wxString& relative : setAside)
    if (!MakeParent(DiaryPath(relative)) || std::rename(OldPath(relative).fn_str(), DiaryPath(relative).fn_str()) != 0)
      allBack = false;
  // Folders the commit brought are removed when nothing of the diary's own is in them.
  for (size_t i = newFolders.size(); i-- > 0;) rmdir(DiaryPath(newFolders[i]).fn_str());
  // The records another installation held back of a month, which stand in the months the commit
  // wrote no more, go back into the diary.
  if (allBack && m_keeping && m_takeBackHeld) allBack = TakeBackHeldFiles();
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
  // With the plan gone an undo cut off from here on only removes the folder again: what it keeps
  // for the user is moved out now, or the folder stays whole, its marker with it, for the next try.
  if (m_keeping && !KeepForTheUser()) {
    m_keptNew.Add(m_dir);
    return;
  }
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
  const wxString moves = wxFileName(MovesPath()).GetFullName();
  for (const wxString& name : entries) {
    if (name == done || name == marker || name == moves || (name == kHeldName && !m_keeping)) continue;
    RemoveTree(m_dir + kSep + name);
    removed();
  }
  // The records moved into another year are told by their note while set-aside files may be found.
  if (std::remove(MovesPath().fn_str()) == 0) removed();
  if (std::remove(MarkerPath().fn_str()) == 0) removed();
  if (std::remove(DonePath().fn_str()) == 0) removed();
  m_folderLeft = !wxRmdir(m_dir);
}

bool StagedCommit::KeepForTheUser() {
  const wxString kept = KeptFolderOf(m_dir);
  const wxString keptName = wxFileName(kept).GetFullName();
  // Each file goes to a place of the kept folder where nothing stands, on a way without links; the
  // kept folder is made once there is anything to keep.
  const auto moveTo = [&](const wxString& from, const wxString& part, const wxString& relative, wxArrayString& into) {
    const wxString inKept = part + kSep + relative;
    const wxString to = kept + kSep + inKept;
    if ((mkdir(kept.fn_str(), 0777) != 0 && errno != EEXIST) || KindOf(kept) != Kind::Folder ||
        !MakeParentBelow(kept, inKept) || !staging::ReachedWithoutLink(m_diaryDir, keptName + kSep + inKept) ||
        KindOf(to) != Kind::Missing || std::rename(from.fn_str(), to.fn_str()) != 0)
      return false;
    into.Add(to);
    return true;
  };
  const wxString staged = StagedFolderOf(m_dir);
  if (KindOf(staged) == Kind::Folder) {
    const wxArrayString files = LoadSave::FilesBelow(staged);
    const wxArrayString chosen = m_keepNew && !files.empty() ? m_keepNew(staged, files) : wxArrayString();
    const std::set<wxString> keep(chosen.begin(), chosen.end());
    for (const wxString& relative : files) {
      const wxString from = staged + kSep + relative;
      if (keep.count(relative) == 0 || !IsPlainFile(from)) {
        if (std::remove(from.fn_str()) == 0) ++m_droppedNew;
      } else if (!moveTo(from, kKeptNewName, relative, m_keptNew)) {
        return false;
      }
    }
  }
  // What another installation held back is the user's: every plain file of it (anything else goes
  // with the folder, a link never followed).
  const wxString held = HeldBackFolderOf(m_dir);
  if (KindOf(held) == Kind::Folder)
    for (const wxString& relative : LoadSave::FilesBelow(held))
      if (IsPlainFile(held + kSep + relative) && !moveTo(held + kSep + relative, kKeptEarlierName, relative, m_keptEarlier))
        return false;
  return true;
}

bool StagedCommit::TakeBackHeldFiles() {
  const wxString held = HeldBackFolderOf(m_dir);
  // Another installation wrote it: nothing below it is followed. What it holds it took out of "old"
  // (a file this commit replaced, or one it set aside without a replacement).
  if (KindOf(held) != Kind::Folder || !HoldsOnlyFilesAndFolders(held)) return true;
  for (const wxString& relative : LoadSave::FilesBelow(held)) {
    const wxString file = held + kSep + relative;
    if (!IsLoneFile(file)) continue;
    switch (m_takeBackHeld(m_dir, file, relative)) {
      case HeldBack::kTakenBack:
        std::remove(file.fn_str());
        break;
      case HeldBack::kKept:
        break;
      case HeldBack::kFailed:
        return false;
    }
  }
  return true;
}

void StagedCommit::TellKept(Recovered& recovered) const {
  for (const wxString& path : m_keptNew) recovered.keptNew.Add(path);
  for (const wxString& path : m_keptEarlier) recovered.keptEarlier.Add(path);
  recovered.droppedNew += m_droppedNew;
  if (!m_note.empty() && recovered.notes.Index(m_note) == wxNOT_FOUND) recovered.notes.Add(m_note);
}

const StagedCommit::Purpose StagedCommit::kRestorePurpose = {"restore_", "restore", "Tavimor restore in progress"};
const StagedCommit::Purpose StagedCommit::kEditSavePurpose = {"edit_save_", "commit",
                                                              "Tavimor record edit save in progress"};

wxString StagedCommit::MarkerOf(const wxString& folder) {
  const wxString stem = StemOf(folder);
  return stem.empty() ? wxString() : folder + kSep + stem + kMarkerEnd;
}

wxString StagedCommit::SetAsideFolderOf(const wxString& folder) { return folder + kSep + kOldName; }
wxString StagedCommit::StagedFolderOf(const wxString& folder) {
  return folder + kSep + kNewName + kSep + Config::kDiaryDirName;
}
wxString StagedCommit::HeldBackFolderOf(const wxString& folder) { return folder + kSep + kHeldName; }
wxString StagedCommit::KeptFolderOf(const wxString& folder) {
  return paths::FolderOf(folder) + kSep + kKeptPrefix + wxFileName(folder).GetFullName();
}
bool StagedCommit::IsKeptFolderName(const wxString& name) { return name.StartsWith(kKeptPrefix); }
wxString StagedCommit::KeptNewFolderOf(const wxString& folder) { return KeptFolderOf(folder) + kSep + kKeptNewName; }
wxString StagedCommit::KeptEarlierFolderOf(const wxString& folder) {
  return KeptFolderOf(folder) + kSep + kKeptEarlierName;
}

bool StagedCommit::SettingsFileSetAsideIn(const wxString& diaryDir) {
  wxLogNull quiet;
  if (KindOf(diaryDir + kSep + Config::kSettingsFileName) != Kind::Missing) return false;
  for (const Purpose* purpose : {&kRestorePurpose, &kEditSavePurpose}) {
    wxDir dir(diaryDir);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxString(purpose->folderPrefix) + "*", wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name)) {
      const wxString folder = diaryDir + kSep + name;
      if (IsStagingFolder(folder) && IsPlainFile(SetAsideFolderOf(folder) + kSep + Config::kSettingsFileName)) return true;
    }
  }
  return false;
}

bool StagedCommit::IsStagingFolder(const wxString& path) {
  return KindOf(path) == Kind::Folder && !StemOf(path).empty();
}

bool StagedCommit::HoldsNoFileOfTheDiary(const wxString& folder) {
  const wxString extraction = wxString(kNewName) + kSep;
  return EveryFileBelow(folder, [&extraction](const wxString& relative, bool plain) {
    return plain && relative.StartsWith(extraction);
  });
}

int StagedCommit::RecoverUnfinished(const wxString& diaryDir, const wxString& prefix, wxArrayString* kept,
                                    wxArrayString* untrusted, Recovered* recovered, const KeepNew& keepNew,
                                    const TakeBackHeld& takeBackHeld) {
  wxLogNull quiet;
  const seal::KeyHeld keyHeld;  // every folder is checked with one reading of the key
  wxArrayString found;
  {
    wxDir dir(diaryDir);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, prefix + "*", wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
      found.Add(diaryDir + kSep + name);
  }
  found.Sort();  // told in the order of their names, oldest first
  int count = 0;
  const auto keep = [&count, kept](const wxString& folder) {
    ++count;
    if (kept) kept->Add(folder);
  };
  // What this installation cannot tell for its own is no unfinished commit of it.
  const auto distrust = [&keep, untrusted](const wxString& folder) {
    if (untrusted) untrusted->Add(folder);
    else keep(folder);
  };
  for (const wxString& folder : found) {
    // A link with a staging folder's name is never entered.
    if (KindOf(folder) != Kind::Folder) {
      distrust(folder);
      continue;
    }
    if (StemOf(folder).empty()) {
      // Cut off before its marker was written or after it was removed, or refilled by an archiver
      // that outlived its restore: what an extraction writes is no file of the diary. Anything
      // else may be, and stays.
      if (HoldsNoFileOfTheDiary(folder)) RemoveTree(folder);
      else distrust(folder);
      continue;
    }
    StagedCommit staging(folder);
    if (staging.m_markerTaken == FileLock::Outcome::kHeld) continue;  // its owner is at work
    staging.m_keeping = true;
    staging.m_keepNew = keepNew;
    staging.m_takeBackHeld = takeBackHeld;
    if (!staging.Usable()) {
      // The last entry of a commit that stood, cut off before it went: its note, sealed here.
      if (staging.IsOnlyTheNoteThatItStood()) {
        staging.Remove();
        if (recovered) recovered->stood.Add(folder);
        continue;
      }
      distrust(folder);  // a marker that cannot be taken (not a plain file): nothing in it is obeyed
      continue;
    }
    const bool stood = staging.IsCommitted() && KindOf(staging.PlanPath()) == Kind::Missing;
    const bool rolledBack = staging.RollBack();
    if (recovered) {
      if (stood && rolledBack) recovered->stood.Add(folder);
      for (const wxString& path : staging.m_commitsVersion) recovered->commitsVersion.Add(path);
      if (stood) staging.m_note.clear();  // a note tells only of a commit undone
      if (rolledBack) staging.TellKept(*recovered);
    }
    if (rolledBack) {
      if (!stood) ++count;
    } else if (recovered && !staging.m_commitsVersion.empty()) {
      recovered->notUndone.Add(folder);
    } else if (staging.m_untrusted || !staging.m_commitsVersion.empty()) {
      distrust(folder);
    } else {
      keep(folder);
    }
  }
  return count;
}

bool StagedCommit::ClearSettled(const wxString& folder, const KeepNew& keepNew, Recovered& recovered) {
  wxLogNull quiet;
  const seal::KeyHeld keyHeld;
  StagedCommit staging(folder);
  if (!staging.Usable()) return false;
  staging.m_finished = true;
  Contents contents;
  if (!staging.ReadTrusted(contents) || !contents.setAside.empty()) return false;
  // A file set aside beside one that a link of the diary names stays with the folder.
  for (const wxString& target : staging.m_linkedTargets)
    if (KindOf(staging.BesideTarget(target, kOldRole)) != Kind::Missing) return false;
  staging.m_keeping = true;
  staging.m_keepNew = keepNew;
  staging.Remove();
  staging.TellKept(recovered);
  return true;
}
