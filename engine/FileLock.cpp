#include "engine/FileLock.h"

#include "engine/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>

namespace {

// The files the FileLocks of this process hold, by device and inode (one entry per holder). Never
// destroyed: a lock that lives in a static object is let go during the process's end, and must still
// find this set then, whichever static went first.
std::multiset<std::pair<dev_t, ino_t>>& HeldFiles() {
  static auto* const held = new std::multiset<std::pair<dev_t, ino_t>>;
  return *held;
}

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept : m_fd(other.m_fd), m_device(other.m_device), m_inode(other.m_inode) {
  other.m_fd = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = other.m_fd;
    m_device = other.m_device;
    m_inode = other.m_inode;
    other.m_fd = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (m_fd >= 0) {
    close(m_fd);
    auto& held = HeldFiles();
    const auto entry = held.find({m_device, m_inode});
    if (entry != held.end()) held.erase(entry);
  }
  m_fd = -1;
}

bool FileLock::HeldInThisProcess(const wxString& path) {
  const paths::Entry named = paths::EntryAt(path);
  return named.kind != paths::Kind::Missing &&
         HeldFiles().count({static_cast<dev_t>(named.device), static_cast<ino_t>(named.inode)}) > 0;
}

bool FileLock::Holds(const wxString& path) const {
  struct stat held {};
  const paths::Entry named = paths::EntryAt(path);
  return m_fd >= 0 && fstat(m_fd, &held) == 0 && named.kind != paths::Kind::Missing && held.st_dev == named.device &&
         held.st_ino == named.inode;
}

FileLock::Outcome FileLock::Take(const wxString& path, Opening opening) {
  const wxScopedCharBuffer native = path.fn_str();
  struct stat found {};
  const bool there = lstat(native, &found) == 0;
  // A path whose folder is missing (or is no folder) holds no file; one that cannot be looked at
  // cannot be told.
  if (!there && errno != ENOENT && errno != ENOTDIR) return Outcome::kUnavailable;
  if (there && (!S_ISREG(found.st_mode) || found.st_nlink != 1)) return Outcome::kNotAFile;
  if (!there && opening == Opening::kExisting) return Outcome::kNoFile;
  // Never blocking: a FIFO put in the file's place between the look and the open would hold it.
  const int always = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  const int made = opening == Opening::kNew ? O_CREAT | O_EXCL : opening == Opening::kMade ? O_CREAT : 0;
  int fd = open(native, O_RDWR | always | made, 0666);
  if (fd < 0 && there && opening != Opening::kNew && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = open(native, O_RDONLY | always);
  if (fd < 0) {
    if (errno == ELOOP) return Outcome::kNotAFile;
    return there ? Outcome::kUnavailable : Outcome::kNoFile;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
    close(fd);
    return Outcome::kNotAFile;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Outcome::kHeld : Outcome::kUnavailable;
  }
  Release();
  m_fd = fd;
  m_device = opened.st_dev;
  m_inode = opened.st_ino;
  HeldFiles().insert({m_device, m_inode});
  return Outcome::kTaken;
}
