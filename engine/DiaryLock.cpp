#include "engine/DiaryLock.h"

#include "engine/Paths.h"
#include "engine/Platform.h"

#include <wx/intl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <utility>

namespace {

wxString LockPathOf(const wxString& diaryDir) { return diaryDir + "/" + kDiaryLockFileName; }

bool IsFolder(const wxString& path) {
  struct stat info {};
  return stat(path.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the diary may make and change entries in the folder: this process has the right (its own
// rights, not those of the user it started as), and the folder's modes let its owner write it. A
// process that writes past modes (root) still leaves alone a folder its owner made read-only
// (chmod a-w), as the owner's own copy does.
bool MayWriteFolder(const wxString& folder) {
  struct stat info {};
  if (stat(folder.fn_str(), &info) != 0 || (info.st_mode & S_IWUSR) == 0) return false;
  return faccessat(AT_FDCWD, folder.fn_str(), W_OK, AT_EACCESS) == 0;
}

// Why a folder the diary may not write (MayWriteFolder) is so: its drive takes no writes (mounted
// read-only, a memory card's lock), its modes deny writing to its owner as well (chmod a-w: made
// read-only, whoever opens it), or this process's user alone may not write it.
DiaryLock::ReadOnlyBy WhyReadOnly(const wxString& folder) {
  struct statvfs drive {};
  if (statvfs(folder.fn_str(), &drive) == 0 && (drive.f_flag & ST_RDONLY) != 0) return DiaryLock::ReadOnlyBy::kDrive;
  struct stat info {};
  if (stat(folder.fn_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) return DiaryLock::ReadOnlyBy::kModes;
  return DiaryLock::ReadOnlyBy::kUser;
}

// No lock file could be made: the folder is missing, or the diary may not write it
// (MayWriteFolder), or the making failed for another reason.
DiaryLock::Outcome WhyNoLockFile(const wxString& diaryDir) {
  if (!IsFolder(diaryDir)) return DiaryLock::Outcome::kNoFolder;
  if (!MayWriteFolder(diaryDir)) return DiaryLock::Outcome::kReadOnly;
  return DiaryLock::Outcome::kUnavailable;
}

DiaryLock::Outcome OutcomeOf(FileLock::Outcome outcome, const wxString& diaryDir) {
  switch (outcome) {
    case FileLock::Outcome::kTaken:
      return DiaryLock::Outcome::kTaken;
    case FileLock::Outcome::kHeld:
      return DiaryLock::Outcome::kHeld;
    case FileLock::Outcome::kNotAFile:
      return DiaryLock::Outcome::kNotAFile;
    case FileLock::Outcome::kNoFile:
      return WhyNoLockFile(diaryDir);
    case FileLock::Outcome::kUnavailable:
      break;
  }
  return DiaryLock::Outcome::kUnavailable;
}

}  // namespace

bool DiaryLock::Holds(const wxString& diaryDir) const { return m_lock.Holds(LockPathOf(diaryDir)); }

void DiaryLock::Release() {
  m_lock.Release();
  m_diaryDir.clear();
  m_realDiaryDir.clear();
  m_identified = false;
  m_shared.reset();
  m_folderReadOnly = false;
}

bool DiaryLock::LetsOpen(Outcome outcome) {
  return outcome == Outcome::kTaken || outcome == Outcome::kReadOnly || outcome == Outcome::kNoFolder ||
         outcome == Outcome::kOthersCanChange;
}

DiaryLock::Outcome DiaryLock::Take(const wxString& diaryDir) {
  // A second lock on the file would be refused by the one this object holds.
  if (Holds(diaryDir)) return Outcome::kTaken;
  const wxString lockPath = LockPathOf(diaryDir);
  FileLock taken;
  // A lock file that is there comes first, so that another copy at work in the diary is told of
  // before anything else; a lock file is made only in a diary nobody else can change.
  FileLock::Outcome locked = taken.Take(lockPath, FileLock::Opening::kExisting);
  if (locked != FileLock::Outcome::kTaken && locked != FileLock::Outcome::kNoFile) return OutcomeOf(locked, diaryDir);
  std::optional<ownership::SharedFolder> shared = ownership::FindFolderOthersCanChange(diaryDir);
  Outcome outcome = Outcome::kOthersCanChange;
  if (shared) {
    taken.Release();
  } else {
    // No lock file is made in a folder the diary may not write (whoever could make one there).
    if (locked == FileLock::Outcome::kNoFile && MayWriteFolder(diaryDir))
      locked = taken.Take(lockPath, FileLock::Opening::kMade);
    outcome = OutcomeOf(locked, diaryDir);
    if (!LetsOpen(outcome)) return outcome;
    // A lock file made before the folder's own user took the write right away (chmod a-w) still
    // locks: the diary is only read all the same, and said so, as when no lock file could be made.
    if (outcome == Outcome::kTaken && !MayWriteFolder(diaryDir)) {
      taken.Release();
      outcome = Outcome::kReadOnly;
    }
  }
  // The lock file is left as it is found or made: it needs no content, and a note written into it
  // would land in whatever file it may share its data with.
  m_lock = std::move(taken);
  m_diaryDir = diaryDir;
  m_realDiaryDir = paths::RealPathOf(diaryDir);
  struct stat folder {};
  m_identified = stat(diaryDir.fn_str(), &folder) == 0;
  m_device = folder.st_dev;
  m_inode = folder.st_ino;
  m_shared = std::move(shared);
  m_folderReadOnly = outcome == Outcome::kReadOnly;
  if (m_folderReadOnly) m_readOnlyBy = WhyReadOnly(diaryDir);
  return outcome;
}

bool DiaryLock::StillTheLockedFolder() const {
  if (!m_identified) return true;
  struct stat folder {};
  return stat(m_diaryDir.fn_str(), &folder) == 0 && folder.st_dev == m_device && folder.st_ino == m_inode;
}

bool DiaryLock::HoldOrRetake(bool* refusalTold) { return HoldOrRetake(refusalTold, false); }

bool DiaryLock::HoldOrRetake(bool* refusalTold, bool tellReadOnly) {
  if (refusalTold) *refusalTold = false;
  if (m_diaryDir.empty()) return true;
  // Taken again at another folder, the lock would stand for a diary that was never opened.
  if (!StillTheLockedFolder()) {
    TellDiaryFolderReplaced(m_diaryDir);
    if (refusalTold) *refusalTold = true;
    return false;
  }
  const wxString toldBefore = ReadOnlyReason();
  if (Holds(m_diaryDir)) {
    // Owners and rights are looked at again before each write, not only at the opening: a folder
    // opened to others since then lets them put a link where the write goes.
    m_shared = ownership::FindFolderOthersCanChange(m_diaryDir);
    m_folderReadOnly = !m_shared && !MayWriteFolder(m_diaryDir);
    if (m_folderReadOnly) m_readOnlyBy = WhyReadOnly(m_diaryDir);
    if (!m_shared && !m_folderReadOnly) return true;
  } else {
    const wxString diaryDir = m_diaryDir;
    const Outcome outcome = Take(diaryDir);
    if (outcome == Outcome::kTaken) return true;
    if (!LetsOpen(outcome)) {
      TellDiaryLockRefusal(outcome, diaryDir);
      if (refusalTold) *refusalTold = true;
      return false;
    }
  }
  const wxString reason = ReadOnlyReason();
  if (!reason.empty() && (tellReadOnly || reason != toldBefore)) {
    TellDiaryWriteRefused(reason);
    if (refusalTold) *refusalTold = true;
  }
  return false;
}

wxString DiaryLock::ReadOnlyReason() const {
  if (m_shared) return ownership::OthersCanChangeText(*m_shared);
  if (!m_folderReadOnly) return wxString();
  if (m_readOnlyBy == ReadOnlyBy::kDrive)
    return wxString::Format(_("This diary is opened for reading only: the drive it is on takes no writes (it is mounted "
                              "for reading only):\n%s\n\nSo nothing can be saved. Mount the drive for writing (a memory "
                              "card may have its lock switch set), or copy the diary into a folder of your own and open "
                              "it there."),
                            m_diaryDir);
  if (m_readOnlyBy == ReadOnlyBy::kModes)
    return wxString::Format(_("This diary is opened for reading only: its folder is made read-only, so that not even "
                              "its owner may write it:\n%s\n\nSo nothing can be saved. Let the folder's owner write it "
                              "again (its properties in a file manager, or \"chmod u+w\"), or copy the diary into a "
                              "folder of your own and open it there."),
                            m_diaryDir);
  return wxString::Format(_("This diary is opened for reading only: your user may not write its folder:\n%s\n\nSo "
                            "nothing can be saved. Give your user the right to write that folder, or copy the diary "
                            "into a folder of your own and open it there."),
                          m_diaryDir);
}

DiaryLock& DiaryLock::OfOpenDiary() {
  // Never destroyed, so that nothing at the process's end depends on the order of statics: the
  // program releases it on its way out, and the system drops the lock of a process that ends
  // however it ends.
  static auto* const lock = new DiaryLock;
  return *lock;
}

namespace {

bool IsWithin(const wxString& path, const wxString& folder) {
  return !folder.empty() && (path == folder || path.StartsWith(folder + "/"));
}

// The folder of another diary (one with a lock file this process does not hold) that `real`, a
// path without links, lies in, and what its lock says: one that lets it open when no copy has it
// open (a lock taken is let go at once). Nothing when `real` lies in no diary but the one at
// `ownRealDir`, or in none.
std::optional<std::pair<wxString, DiaryLock::Outcome>> AnotherDiaryHolding(const wxString& real,
                                                                         const wxString& ownRealDir) {
  for (wxString folder = real; !folder.empty(); folder = paths::FolderOf(folder)) {
    if (folder == ownRealDir) return std::nullopt;
    if (paths::KindOf(LockPathOf(folder)) == paths::Kind::Missing) continue;
    // A lock of this process stands for a diary it opens (the one open, or one being opened).
    if (FileLock::HeldInThisProcess(LockPathOf(folder))) return std::nullopt;
    FileLock probe;
    return std::make_pair(folder, OutcomeOf(probe.Take(LockPathOf(folder), FileLock::Opening::kExisting), folder));
  }
  return std::nullopt;
}

}  // namespace

bool DiaryLock::AllowsWritingIn(const wxString& folder, bool* refusalTold) {
  return AllowsWritingIn(folder, refusalTold, false);
}

bool DiaryLock::MayWriteIn(const wxString& folder, bool* refusalTold) { return AllowsWritingIn(folder, refusalTold, true); }

bool DiaryLock::AllowsWritingIn(const wxString& folder, bool* refusalTold, bool tellReadOnly) {
  // A worker writes into the diary too (the import): the open diary's lock, which a check may take
  // again, is looked at by one thread at a time. Recursive: a message box a check shows on the
  // window's thread may run a handler that writes.
  static std::recursive_mutex oneAtATime;
  std::lock_guard<std::recursive_mutex> hold(oneAtATime);
  if (refusalTold) *refusalTold = false;
  DiaryLock& open = OfOpenDiary();
  if (!open.m_diaryDir.empty() && open.m_realDiaryDir.empty()) open.m_realDiaryDir = paths::RealPathOf(open.m_diaryDir);
  const wxString real = paths::RealPathOf(folder);
  // A folder named in the diary, or lying in it; one whose place cannot be told may lie in it. With
  // no diary folder, nothing can be written into the diary.
  const bool inTheDiary = !open.m_diaryDir.empty() && (!open.m_realDiaryDir.empty() || open.m_identified) &&
                          (IsWithin(folder, open.m_diaryDir) || real.empty() || IsWithin(real, open.m_realDiaryDir));
  if (inTheDiary && !open.HoldOrRetake(refusalTold, tellReadOnly)) return false;
  if (real.empty()) return true;
  // Reached through a link of this diary or named outright, another diary's folder is that diary's.
  const auto other = AnotherDiaryHolding(real, open.m_realDiaryDir);
  if (!other || LetsOpen(other->second)) return true;
  TellDiaryLockRefusal(other->second, other->first);
  if (refusalTold) *refusalTold = true;
  return false;
}

void TellDiaryOpenElsewhere() {
  platform::MessageBox(_("The data is already available"), _("Overlapping start"), wxOK | wxCENTRE);
}

void TellDiaryLockRefusal(DiaryLock::Outcome outcome, const wxString& diaryDir) {
  if (outcome == DiaryLock::Outcome::kHeld) {
    TellDiaryOpenElsewhere();
    return;
  }
  const wxString text =
      outcome == DiaryLock::Outcome::kNotAFile
          ? _("The lock file of the diary is not a plain file of its own:\n%s\n\nWhile a folder, a link, a file with "
              "other names (hard links) or any other entry stands there, Tavimor cannot tell whether another copy has "
              "this diary open, so it neither opens nor writes the diary. Remove or rename that entry (it holds nothing "
              "of the diary), then open the diary again.")
          : _("The lock file of the diary cannot be opened or locked:\n%s\n\nTavimor cannot tell whether another copy "
              "has this diary open, so it neither opens nor writes the diary. Give your user the right to read that "
              "file, or remove it while no copy of Tavimor has this diary open, then open the diary again.");
  platform::MessageBox(wxString::Format(text, LockPathOf(diaryDir)), "Message", wxOK | wxCENTRE);
}

void TellDiaryWriteRefused(const wxString& readOnlyReason) {
  platform::MessageBox(readOnlyReason, "Message", wxOK | wxCENTRE);
}

void TellDiaryFolderReplaced(const wxString& diaryDir) {
  platform::MessageBox(
      wxString::Format(_("The diary folder is no longer the folder that was opened:\n%s\n\nIt has been moved or "
                         "replaced, or a link on the way to it now leads elsewhere. Tavimor writes nothing there, so "
                         "nothing was saved. Put the folder back, or open the diary again (\"Change to a different "
                         "diary\", or start Tavimor again)."),
                       diaryDir),
      "Message", wxOK | wxCENTRE);
}
