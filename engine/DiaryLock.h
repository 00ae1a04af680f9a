#pragma once
// The lock of a diary: a file in the diary folder that the process which has the diary open holds
// an advisory lock on. Being in the diary folder, it is the same lock for every copy of the program
// that reaches the diary, whatever their environments. The system drops it when the process ends,
// however it ends, so a lock file left behind never refuses a start; only a running holder does.

#include "engine/FileLock.h"

#include <wx/string.h>

// The name of the lock file in the diary folder. It is never part of the diary: a backup leaves
// it out and a restore never brings one in.
inline constexpr char kDiaryLockFileName[] = ".tavimor.lock";

class DiaryLock {
 public:
  // kUnavailable: no diary folder, or the lock file cannot be made.
  using Outcome = FileLock::Outcome;

  // Takes the lock of the diary folder. The lock held before is given up when the new one is
  // taken, and kept when it is held elsewhere; taking the diary already held changes nothing.
  Outcome Take(const wxString& diaryDir);
  void Release() { m_lock.Release(); }
  // True when this object holds the lock of that diary folder.
  bool Holds(const wxString& diaryDir) const;

  // The lock of the diary this process has open: taken at start and moved on by a change of
  // diary, held until the process ends.
  static DiaryLock& OfOpenDiary();

 private:
  FileLock m_lock;
};
