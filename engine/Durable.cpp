#include "engine/Durable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace durable {

namespace {
std::function<void(const wxString&)>& Watcher() {
  static std::function<void(const wxString&)> watcher;
  return watcher;
}
}  // namespace

void WatchSyncs(std::function<void(const wxString& path)> watcher) { Watcher() = std::move(watcher); }

bool Sync(const wxString& path) {
  if (Watcher()) Watcher()(path);
  // Read-only is enough: fsync writes out what the file system holds for the file, whoever wrote it.
  const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // EINVAL: a file system that cannot sync this kind of entry at all; nothing more can be done
  // there, and refusing would make every save on it fail.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  return close(fd) == 0 && synced;
}

bool SyncAll(const std::set<wxString>& paths) {
  bool all = true;
  for (const wxString& path : paths) all = Sync(path) && all;
  return all;
}

}  // namespace durable
