#include "engine/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

bool FileLock::Holds(const wxString& path) const {
  struct stat held {}, named {};
  return m_fd >= 0 && fstat(m_fd, &held) == 0 && lstat(path.fn_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

FileLock::Outcome FileLock::Take(const wxString& path, Opening opening) {
  const int made = opening == Opening::kNew ? O_CREAT | O_EXCL : opening == Opening::kMade ? O_CREAT : 0;
  const int fd = open(path.fn_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | made, 0666);
  if (fd < 0) return Outcome::kUnavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Outcome::kHeld : Outcome::kUnavailable;
  }
  Release();
  m_fd = fd;
  return Outcome::kTaken;
}
