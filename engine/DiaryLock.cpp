#include "engine/DiaryLock.h"

#include "engine/Paths.h"
#include "engine/Platform.h"

#include <wx/intl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace {

wxString LockPathOf(const wxString& diaryDir) { return diaryDir + "/" + kDiaryLockFileName; }

bool IsFolder(const wxString& path) {
  struct stat info {};
  return stat(path.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// No lock file could be made: the folder is missing, or this process may not write it (its own
// rights, not those of the user it started as), or the making failed for another reason.
DiaryLock::Outcome WhyNoLockFile(const wxString& diaryDir) {
  if (!IsFolder(diaryDir)) return DiaryLock::Outcome::kNoFolder;
  if (faccessat(AT_FDCWD, diaryDir.fn_str(), W_OK, AT_EACCESS) != 0) return DiaryLock::Outcome::kReadOnly;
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
}

bool DiaryLock::LetsOpen(Outcome outcome) {
  return outcome == Outcome::kTaken || outcome == Outcome::kReadOnly || outcome == Outcome::kNoFolder;
}

DiaryLock::Outcome DiaryLock::Take(const wxString& diaryDir) {
  // A second lock on the file would be refused by the one this object holds.
  if (Holds(diaryDir)) return Outcome::kTaken;
  FileLock taken;
  const Outcome outcome = OutcomeOf(taken.Take(LockPathOf(diaryDir), FileLock::Opening::kMade), diaryDir);
  if (!LetsOpen(outcome)) return outcome;
  if (outcome == Outcome::kTaken) {
    // The process id is only a note for a person looking at the file; the lock itself decides.
    // A file opened only for reading keeps the note of whoever made it.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(taken.Descriptor(), 0) == 0) {
      const ssize_t written = write(taken.Descriptor(), pid.data(), pid.size());
      (void)written;
    }
  }
  m_lock = std::move(taken);
  m_diaryDir = diaryDir;
  m_realDiaryDir = paths::RealPathOf(diaryDir);
  return outcome;
}

bool DiaryLock::HoldOrRetake() {
  if (m_diaryDir.empty() || Holds(m_diaryDir)) return true;
  const wxString diaryDir = m_diaryDir;
  const Outcome outcome = Take(diaryDir);
  if (outcome == Outcome::kTaken) return true;
  if (!LetsOpen(outcome)) TellDiaryLockRefusal(outcome, diaryDir);
  return false;
}

DiaryLock& DiaryLock::OfOpenDiary() {
  static DiaryLock lock;
  return lock;
}

bool DiaryLock::AllowsWritingIn(const wxString& folder) {
  DiaryLock& open = OfOpenDiary();
  if (open.m_diaryDir.empty()) return true;
  if (open.m_realDiaryDir.empty()) open.m_realDiaryDir = paths::RealPathOf(open.m_diaryDir);
  // With no diary folder, nothing can be written into the diary.
  if (open.m_realDiaryDir.empty()) return true;
  const wxString real = paths::RealPathOf(folder);
  // A folder whose place cannot be told may lie in the diary.
  const bool outside = !real.empty() && real != open.m_realDiaryDir && !real.StartsWith(open.m_realDiaryDir + "/");
  return outside || open.HoldOrRetake();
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
          ? _("The lock file of the diary is not a plain file:\n%s\n\nWhile a folder, a link or any other entry stands "
              "there, Tavimor cannot tell whether another copy has this diary open, so it neither opens nor writes the "
              "diary. Remove or rename that entry (it holds nothing of the diary), then open the diary again.")
          : _("The lock file of the diary cannot be opened or locked:\n%s\n\nTavimor cannot tell whether another copy "
              "has this diary open, so it neither opens nor writes the diary. Give your user the right to read that "
              "file, or remove it while no copy of Tavimor has this diary open, then open the diary again.");
  platform::MessageBox(wxString::Format(text, LockPathOf(diaryDir)), "Message", wxOK | wxCENTRE);
}
