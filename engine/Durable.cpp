#include "engine/Durable.h"

#include <wx/arrstr.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace durable {

namespace {

std::function<void(const wxString&)>& Watcher() {
  static std::function<void(const wxString&)> watcher;
  return watcher;
}

std::function<bool(const wxString&)>& Failing() {
  static std::function<bool(const wxString&)> failing;
  return failing;
}

bool Failed(int code, int* error) {
  if (error) *error = code;
  return false;
}

// Syncs what `fd` (opened for reading: fsync writes out what the file system holds for the entry,
// whoever wrote it) stands for, then closes it.
bool SyncOpened(int fd, const wxString& path, int* error) {
  int code = 0;
  if (Failing() && Failing()(path))
    code = EIO;
  // EINVAL: a file system that cannot sync this kind of entry at all; nothing more can be done
  // there, and refusing would make every save on it fail.
  else if (fsync(fd) != 0 && errno != EINVAL)
    code = errno;
  if (close(fd) != 0 && code == 0) code = errno;
  return code == 0 || Failed(code, error);
}

}  // namespace

void WatchSyncs(std::function<void(const wxString& path)> watcher) { Watcher() = std::move(watcher); }
void FailSyncs(std::function<bool(const wxString& path)> fails) { Failing() = std::move(fails); }

bool Sync(const wxString& path, int* error) {
  if (Watcher()) Watcher()(path);
  const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Failed(errno, error);
  return SyncOpened(fd, path, error);
}

bool SyncBelow(const wxString& base, const wxString& relative, int* error) {
  const wxString path = relative.empty() ? base : base + "/" + relative;
  if (Watcher()) Watcher()(path);
  int fd = open(base.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_DIRECTORY);
  if (fd < 0) return Failed(errno, error);
  const wxArrayString names = wxSplit(relative, '/', '\0');
  for (size_t i = 0; i < names.size(); ++i) {
    // Every name on the way must be a folder; the last may be a file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (i + 1 < names.size() ? O_DIRECTORY : 0);
    const int next = openat(fd, names[i].fn_str(), flags);
    const int code = errno;
    close(fd);
    if (next < 0) return Failed(code, error);
    fd = next;
  }
  return SyncOpened(fd, path, error);
}

}  // namespace durable
