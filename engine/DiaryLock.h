#pragma once
// The lock of a diary: a file in the diary folder that the process which has the diary open holds
// an advisory lock on. Being in the diary folder, it is the same lock for every copy of the program
// that reaches the diary, whatever their environments and users. The system drops it when the
// process ends, however it ends, so a lock file left behind never refuses a start; only a running
// holder does. A lock that cannot be told (its path is no plain file of one name, the file cannot be
// opened) refuses the diary: only a folder that nobody can write, and so nobody can lock, opens
// without it, for reading; so does a diary that another user can change (DiaryOwnership.h). The
// lock file holds nothing: it is never written, so no name it is reached by can lose content.
// The lock stands for the diary folder it was taken in: a write finds the folder moved, replaced or
// reached through a link that now leads elsewhere, and is refused; so is a write into a diary a
// folder of which another user came to be able to change after its opening.

#include "engine/DiaryOwnership.h"
#include "engine/FileLock.h"

#include <wx/string.h>

#include <optional>
#include <sys/types.h>

// The name of the lock file in the diary folder. It is never part of the diary: a backup leaves
// it out and a restore never brings one in.
inline constexpr char kDiaryLockFileName[] = ".tavimor.lock";

class DiaryLock {
 public:
  enum class Outcome {
    kTaken,        // this object holds the lock now
    kHeld,         // another copy of the program has the diary open
    kReadOnly,     // no lock file, and this process cannot write the folder: the diary is only read
    kNoFolder,     // no diary folder (yet): nothing to lock
    kNotAFile,     // something other than a plain file of one name stands at the lock file's path
    kUnavailable,  // the lock file is there but cannot be opened or locked, or none can be made
    kOthersCanChange,  // another user can change a folder of the diary: it is only read
  };
  // Why a diary folder this process may not write is so (the refusal says it).
  enum class ReadOnlyBy {
    kUser,   // this process's user may not write it
    kModes,  // its modes deny writing to its owner as well (chmod a-w)
    kDrive,  // its drive takes no writes (mounted read-only)
  };

  // Takes the lock of the diary folder. Taken, read-only (for either reason) or without a folder,
  // this object stands for that diary from now on and the lock held before is given up; a refusal
  // keeps it. Another copy's lock is found before the folders' owners are looked at, and no lock
  // file is made in a diary others can change. Taking the diary already held changes nothing.
  Outcome Take(const wxString& diaryDir);
  // Gives up the lock and the diary.
  void Release();
  // True when this object holds the lock of that diary folder.
  bool Holds(const wxString& diaryDir) const;
  // The diary this object stands for ("" when none).
  const wxString& DiaryDir() const { return m_diaryDir; }
  // That diary's folder without links, found when it was locked ("" until the folder is there).
  const wxString& RealDiaryDir() const { return m_realDiaryDir; }

  // Asked before the diary is written: true while this object still holds its diary's lock, or
  // has taken it again because its lock file was removed or replaced and no other copy holds the
  // new one, and no folder of the diary is one that another user can change (looked at again each
  // time: a folder opened to others since the opening would let them swap a file of the diary for
  // a link under the write); true when it stands for no diary. False otherwise, with the user told
  // why. A diary only read is refused with its reason (ReadOnlyReason) told when that reason is
  // new since the opening or the last write; a reason told before is refused silently, as the
  // diary's writers ask here for every file. `refusalTold` says whether the user was told.
  bool HoldOrRetake(bool* refusalTold = nullptr);
  // Why the diary is only read, as its opening tells it ("" when it is not, or has no folder).
  wxString ReadOnlyReason() const;
  // The folder that makes the diary only read (kOthersCanChange, or found so since the opening).
  const std::optional<ownership::SharedFolder>& FolderOthersCanChange() const { return m_shared; }

  // Whether a diary with that outcome may be opened (taken, only read, or no folder yet).
  static bool LetsOpen(Outcome outcome);

  // The lock of the diary this process has open: taken at start and moved on by a change of
  // diary, held until the process ends.
  static DiaryLock& OfOpenDiary();

  // Asked by every writer of the diary's files with the folder it changes (a folder that is
  // there). A folder of the diary open in this process (by its name or where it lies) is written
  // only while OfOpenDiary().HoldOrRetake(). Any folder, the diary's own linked elsewhere or not,
  // that lies in the folder of another diary which another copy of the program has open is refused
  // as that diary's lock refuses it; other folders outside the diary are free.
  static bool AllowsWritingIn(const wxString& folder, bool* refusalTold = nullptr);
  // Asked by a save the user started, before its first write into `folder`: AllowsWritingIn, with
  // the reason of a diary only read told every time.
  static bool MayWriteIn(const wxString& folder, bool* refusalTold = nullptr);

 private:
  // True while the diary's path still leads to the folder the lock was taken in (or no folder was
  // there to take it in).
  bool StillTheLockedFolder() const;
  bool HoldOrRetake(bool* refusalTold, bool tellReadOnly);
  static bool AllowsWritingIn(const wxString& folder, bool* refusalTold, bool tellReadOnly);

  FileLock m_lock;
  wxString m_diaryDir;
  wxString m_realDiaryDir;  // m_diaryDir without links; "" until the folder is there
  bool m_identified = false;  // the folder's device and inode are known
  dev_t m_device = 0;
  ino_t m_inode = 0;
  std::optional<ownership::SharedFolder> m_shared;
  bool m_folderReadOnly = false;  // kReadOnly: this process may not write the diary folder
  ReadOnlyBy m_readOnlyBy = ReadOnlyBy::kUser;  // ... and why, while it may not
};

// Tells the user that another copy of the program has the diary open ("Overlapping start").
void TellDiaryOpenElsewhere();
// Tells the user why the diary's lock refused the diary (kHeld, kNotAFile, kUnavailable), naming
// the lock file and what to do.
void TellDiaryLockRefusal(DiaryLock::Outcome outcome, const wxString& diaryDir);
// Tells the user that a write was refused because the diary is only read: the reason its opening
// told (DiaryLock::ReadOnlyReason), which says that nothing can be saved.
void TellDiaryWriteRefused(const wxString& readOnlyReason);
// Tells the user that the diary folder a write was meant for is no longer the one opened.
void TellDiaryFolderReplaced(const wxString& diaryDir);
