#include "engine/DiaryLock.h"

#include <unistd.h>

#include <string>
#include <utility>

namespace {

wxString LockPathOf(const wxString& diaryDir) { return diaryDir + "/" + kDiaryLockFileName; }

}  // namespace

bool DiaryLock::Holds(const wxString& diaryDir) const { return m_lock.Holds(LockPathOf(diaryDir)); }

DiaryLock::Outcome DiaryLock::Take(const wxString& diaryDir) {
  // A second lock on the file would be refused by the one this object holds.
  if (Holds(diaryDir)) return Outcome::kTaken;
  FileLock taken;
  const Outcome outcome = taken.Take(LockPathOf(diaryDir), FileLock::Opening::kMade);
  if (outcome != Outcome::kTaken) return outcome;
  // The process id is only a note for a person looking at the file; the lock itself decides.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(taken.Descriptor(), 0) == 0) {
    const ssize_t written = write(taken.Descriptor(), pid.data(), pid.size());
    (void)written;
  }
  m_lock = std::move(taken);
  return Outcome::kTaken;
}

DiaryLock& DiaryLock::OfOpenDiary() {
  static DiaryLock lock;
  return lock;
}
