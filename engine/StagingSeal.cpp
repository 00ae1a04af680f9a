/*
 * Puts and checks HMAC-SHA-256 seal lines, and gives keyed marks, under a key got through KeyPath,
 * ReadKey and ReadOrMakeKey. A seal line is "seal ", 64 lower-case hex digits of the hash over the
 * context, a NUL and the text, then a line end, appended to the text. Every key lookup goes
 * through KeyOf. It serves the shared held key while any KeyHeld stands and reads the key file
 * otherwise; the last KeyHeld to end wipes the held key.
 */
#include "engine/StagingSeal.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace seal {

namespace {

const size_t kDigestLength = 32;
const char kSealMark[] = "seal ";

std::string Hex(const unsigned char* bytes, size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < length; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

// The key read while a KeyHeld stands, with the file it came from.
struct HeldKey {
  // Guards every field below; each access in this file takes it.
  std::mutex mutex;
  // Counts the nested KeyHeld objects; the key is kept only while this is above zero.
  int holders = 0;
  wxString path;
  std::string key;
};

HeldKey& Held() {
  static HeldKey held;
  return held;
}

// The key, made at first need when `make`: the one held while a KeyHeld stands, else its file's.
bool KeyOf(bool make, std::string& key) {
  const wxString path = KeyPath();
  HeldKey& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  // The held key serves only when it came from the current key path; a changed path reads the key
  // afresh.
  if (held.holders > 0 && !held.key.empty() && held.path == path) {
    key = held.key;
    return true;
  }
  // `make` picks ReadOrMakeKey, which may create the key, over ReadKey, which only reads.
  if (!(make ? ReadOrMakeKey(key) == KeyTrouble::kNone : ReadKey(key))) return false;
  if (held.holders > 0) {
    held.path = path;
    held.key = key;
  }
  return true;
}

std::string SealLine(const std::string& key, const std::string& text, const std::string& context) {
  // The NUL parts the context from the text, so the same bytes split differently between the two
  // hash differently.
  return kSealMark + KeyedHash(key, context + '\0' + text) + "\n";
}

}  // namespace

KeyHeld::KeyHeld() {
  HeldKey& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  ++held.holders;
}

KeyHeld::~KeyHeld() {
  HeldKey& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  if (--held.holders > 0) return;
  // When the last holder ends, the key's bytes are overwritten with zeros before the string is
  // emptied.
  held.key.assign(held.key.size(), '\0');
  held.key.clear();
  held.path.clear();
}

// 5 for "seal ", 64 hex digits and 1 line end: 70.
const size_t kSealLineLength = sizeof(kSealMark) - 1 + 2 * kDigestLength + 1;
const size_t kMarkLength = 24;

bool CanSeal() {
  std::string key;
  return KeyOf(true, key);
}

std::string KeyedHash(const std::string& key, const std::string& data) {
  GHmac* hmac = g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size());
  if (!hmac) return std::string();
  g_hmac_update(hmac, reinterpret_cast<const guchar*>(data.data()), static_cast<gssize>(data.size()));
  guint8 digest[kDigestLength];
  gsize length = kDigestLength;
  g_hmac_get_digest(hmac, digest, &length);
  g_hmac_unref(hmac);
  // A failed hmac, or any other digest length, gives an empty string.
  return length == kDigestLength ? Hex(digest, length) : std::string();
}

bool Seal(std::string& text, const std::string& context) {
  std::string key;
  if (!KeyOf(true, key)) return false;
  const std::string line = SealLine(key, text, context);
  // An empty hash would make a 6-byte line; refusing it keeps every written seal exactly 70 bytes
  // long.
  if (line.length() != kSealLineLength) return false;
  text += line;
  return true;
}

bool Unseal(const std::string& bytes, const std::string& context, std::string& text) {
  std::string key;
  if (bytes.length() < kSealLineLength || !KeyOf(false, key)) return false;
  // For 100 bytes, the first 30 are the text and the last 70 must be its seal line.
  const std::string inside = bytes.substr(0, bytes.length() - kSealLineLength);
  const std::string line = SealLine(key, inside, context);
  // Compared whole, byte by byte to the end: the time taken tells nothing of the right seal.
  unsigned char differ = line.length() == kSealLineLength ? 0 : 1;
  for (size_t i = 0; i < kSealLineLength && i < line.length(); ++i)
    differ |= static_cast<unsigned char>(line[i] ^ bytes[inside.length() + i]);
  if (differ) return false;
  text = inside;
  return true;
}

bool ReadSealed(const wxString& path, const std::string& context, size_t largest, std::string& text) {
  // O_NOFOLLOW refuses a link as the last name, and O_NONBLOCK keeps a FIFO there from blocking
  // the open.
  const int fd = open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  const size_t bound = largest + kSealLineLength;
  // A second name (st_nlink above 1), or a size past the text bound plus the seal line, refuses
  // the file before anything is read.
  bool fine = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
              static_cast<unsigned long long>(info.st_size) <= bound;
  std::string bytes;
  if (fine) {
    // One byte past the size it had: a file that grew meanwhile is refused, not read on.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    while (filled < bytes.size()) {
      const ssize_t got = read(fd, &bytes[filled], bytes.size() - filled);
      if (got <= 0) break;
      filled += static_cast<size_t>(got);
    }
    fine = filled == static_cast<size_t>(info.st_size);
    bytes.resize(filled);
  }
  close(fd);
  return fine && Unseal(bytes, context, text);
}

bool MarkOf(const std::string& token, bool makeKey, std::string& mark) {
  std::string key;
  if (!KeyOf(makeKey, key)) return false;
  // The prefix is "token" with its NUL, six bytes, which keeps marks apart from seals under the
  // same key. Only the first 24 hex digits are kept.
  mark = KeyedHash(key, std::string("token", 6) + token).substr(0, kMarkLength);
  return mark.length() == kMarkLength;
}

}  // namespace seal
