/*
 * Locates, judges, reads and creates this user's seal key file. ReadKeyFile opens the path without
 * following links or blocking and judges the open descriptor with fstat through JudgeKeyFile. It
 * reads the key's bytes only when the file passes as this user's. ReadOrMakeKey reads first and
 * creates the file exclusively when it is missing. When another process is writing the file, it
 * polls until the bytes appear. A failure is reported as kNotOwnFile when anything stands at the
 * path, else as kCannotMake.
 */
#include "engine/SealKey.h"

#include "engine/Config.h"
#include "engine/DiaryOwnership.h"
#include "engine/Paths.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace seal {

const size_t kKeyLength = 32;

namespace {

// What stands at the key's path, and the key when it is this user's.
enum class Found { kKey, kBeingMade, kRefused, kMissing };

Found ReadKeyFile(const wxString& path, std::string& key) {
  // The file judged is the one read, since both go through this descriptor. O_NONBLOCK keeps the
  // open from hanging on a FIFO placed at the path.
  const int fd = open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  // Only ENOENT means missing, and any other failure, including a link at the path, is refused.
  if (fd < 0) return errno == ENOENT ? Found::kMissing : Found::kRefused;
  struct stat info {};
  KeyFile judged = KeyFile::kRefused;
  if (fstat(fd, &info) == 0) judged = JudgeKeyFile(info, ownership::KeepsOwnersOf(fd), geteuid());
  char bytes[kKeyLength];
  const bool read = judged == KeyFile::kOwn && ::read(fd, bytes, kKeyLength) == static_cast<ssize_t>(kKeyLength);
  close(fd);
  if (read) key.assign(bytes, kKeyLength);
  // A file still being written reports kBeingMade though no key was read.
  if (judged == KeyFile::kBeingMade) return Found::kBeingMade;
  return read ? Found::kKey : Found::kRefused;
}

enum class Making { kMade, kStands, kFailed };

// A new file only: never one that stands, never through a link. Nothing is left behind when it
// cannot be made whole.
Making MakeKeyFile(const wxString& path) {
  // O_EXCL fails with EEXIST when anything, even a dangling link, stands at the path.
  const int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? Making::kStands : Making::kFailed;
  unsigned char bytes[kKeyLength];
  // The mode is set whatever the umask, where the file system keeps modes at all.
  const bool made = getrandom(bytes, kKeyLength, 0) == static_cast<ssize_t>(kKeyLength) &&
                    (fchmod(fd, 0600) == 0 || !ownership::KeepsOwnersOf(fd)) &&
                    write(fd, bytes, kKeyLength) == static_cast<ssize_t>(kKeyLength) && fsync(fd) == 0;
  close(fd);
  // A short file left behind would be judged kBeingMade by every later call, so it is removed.
  if (!made) unlink(path.fn_str());
  return made ? Making::kMade : Making::kFailed;
}

}  // namespace

wxString KeyPath() {
  // With effective user id 1000 this gives "<program folder>/.seal-1000.key".
  return Config::Current()->m_programDir + wxString::Format("/.seal-%lu.key", static_cast<unsigned long>(geteuid()));
}

KeyFile JudgeKeyFile(const struct stat& info, bool keepsOwners, uid_t user) {
  // A second hard link means the file has another name, so it is refused.
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return KeyFile::kRefused;
  // Masking with 07777 includes the setuid, setgid and sticky bits, so the mode must be exactly
  // 0600.
  if (keepsOwners && (info.st_uid != user || (info.st_mode & 07777) != 0600)) return KeyFile::kRefused;
  // Shorter than 32 bytes is taken as still being written, and longer is refused.
  if (static_cast<unsigned long long>(info.st_size) < kKeyLength) return KeyFile::kBeingMade;
  return static_cast<unsigned long long>(info.st_size) == kKeyLength ? KeyFile::kOwn : KeyFile::kRefused;
}

bool ReadKey(std::string& key) { return ReadKeyFile(KeyPath(), key) == Found::kKey; }

KeyTrouble ReadOrMakeKey(std::string& key) {
  const wxString path = KeyPath();
  const auto trouble = [&path]() {
    return paths::KindOf(path) != paths::Kind::Missing ? KeyTrouble::kNotOwnFile : KeyTrouble::kCannotMake;
  };
  switch (ReadKeyFile(path, key)) {
    case Found::kKey:
      return KeyTrouble::kNone;
    case Found::kMissing:
      switch (MakeKeyFile(path)) {
        case Making::kMade:
          // Read back so the returned key passes the same checks as a key found on disk.
          return ReadKeyFile(path, key) == Found::kKey ? KeyTrouble::kNone : trouble();
        case Making::kFailed:
          return trouble();
        // Another process created the file after the first read, so this falls through to waiting
        // for its bytes.
        case Making::kStands:
          break;
      }
      break;
    case Found::kBeingMade:
      break;
    case Found::kRefused:
      return KeyTrouble::kNotOwnFile;
  }
  // Another process makes it now: its bytes follow at once.
  for (int tries = 0; tries < 50; ++tries) {
    const Found found = ReadKeyFile(path, key);
    if (found == Found::kKey) return KeyTrouble::kNone;
    if (found != Found::kBeingMade) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return trouble();
}

KeyTrouble TroubleWithKey() {
  std::string key;
  const KeyTrouble trouble = ReadOrMakeKey(key);
  // The key bytes are overwritten with zeros before the string goes out of scope.
  key.assign(key.size(), '\0');
  return trouble;
}

}  // namespace seal
