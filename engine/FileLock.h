#pragma once
// An advisory lock on a file, held through an open descriptor of it: the system drops it when the
// process ends, however it ends. Holds tells whether the file at a path is still the one held, so
// that a lock file removed or replaced under its holder is no longer taken for held.

#include <wx/string.h>

#include <sys/types.h>

class FileLock {
 public:
  // What Take does when no file lies at the path.
  enum class Opening {
    kExisting,  // takes only a file that is there
    kMade,      // makes the file when it is missing
    kNew,       // makes the file, which must not be there yet
  };
  enum class Outcome {
    kTaken,        // this object holds the lock now
    kHeld,         // another holder has it (another process, or another object of this one)
    kNotAFile,     // something other than a plain file of one name stands at the path (a folder, a link,
                   // a FIFO, a file with another name too, whose data may be anyone's ...)
    kNoFile,       // no file at the path, and none was made (kExisting, or it could not be made)
    kUnavailable,  // the file is there but could not be opened or locked
  };
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens the file (a link at the path is never followed) and locks it, giving up the lock held
  // before when the new one is taken. An advisory lock needs no right to write: a file that may
  // only be read is locked all the same, whoever owns it (a file made kNew is opened for writing).
  // A file that has more than one name (hard links) is refused: a lock file is a file of its own.
  Outcome Take(const wxString& path, Opening opening);
  // True when the file at the path (a link there not followed) is one that a FileLock of this
  // process holds: another lock on it would be refused by that one, not by another process.
  static bool HeldInThisProcess(const wxString& path);
  void Release();
  // True while this object holds a lock and the file at the path (a link there not followed) is
  // the one it holds.
  bool Holds(const wxString& path) const;
  bool IsHeld() const { return m_fd >= 0; }
  // The held file's descriptor, for writing a note into it; -1 when nothing is held.
  int Descriptor() const { return m_fd; }

 private:
  int m_fd = -1;
  dev_t m_device = 0;  // of the held file
  ino_t m_inode = 0;
};
