#include "engine/DiaryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

wxString LockPathOf(const wxString& diaryDir) { return diaryDir + "/" + kDiaryLockFileName; }

}  // namespace

DiaryLock::~DiaryLock() { Release(); }

DiaryLock::DiaryLock(DiaryLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

DiaryLock& DiaryLock::operator=(DiaryLock&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

void DiaryLock::Release() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

bool DiaryLock::Holds(const wxString& diaryDir) const {
  struct stat held {}, named {};
  return m_fd >= 0 && fstat(m_fd, &held) == 0 && stat(LockPathOf(diaryDir).fn_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

DiaryLock::Outcome DiaryLock::Take(const wxString& diaryDir) {
  // A second lock on the file would be refused by the one this object holds.
  if (Holds(diaryDir)) return Outcome::kTaken;
  const int fd = open(LockPathOf(diaryDir).fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return Outcome::kUnavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Outcome::kHeld : Outcome::kUnavailable;
  }
  // The process id is only a note for a person looking at the file; the lock itself decides.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    const ssize_t written = write(fd, pid.data(), pid.size());
    (void)written;
  }
  Release();
  m_fd = fd;
  return Outcome::kTaken;
}

DiaryLock& DiaryLock::OfOpenDiary() {
  static DiaryLock lock;
  return lock;
}
