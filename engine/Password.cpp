#include "engine/Password.h"

#include <wx/filename.h>
#include <wx/filefn.h>

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The pass phrase as crypt takes it: UTF-8, cut to the longest phrase libcrypt accepts.
std::string PhraseBytes(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  std::string bytes(utf8.data(), utf8.length());
  if (bytes.size() > CRYPT_MAX_PASSPHRASE_SIZE - 1) bytes.resize(CRYPT_MAX_PASSPHRASE_SIZE - 1);
  return bytes;
}

// crypt of the phrase with the setting (a fresh salt or a stored hash); "" on any failure,
// including the "*" texts by which libcrypt marks an invalid setting.
std::string Hash(const std::string& phrase, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* result = crypt_r(phrase.c_str(), setting.c_str(), data.get());
  if (!result || result[0] == '\0' || result[0] == '*') return std::string();
  return std::string(result);
}

bool EqualInConstantTime(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

// Writes the whole temporary file and forces it to the disk before it replaces the password file.
bool WriteSynced(const wxString& tempPath, const std::string& text) {
  const int fd = open(tempPath.fn_str().data(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  size_t written = 0;
  while (ok && written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) ok = false;
    else written += static_cast<size_t>(n);
  }
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  return ok;
}

}  // namespace

Password::Password() = default;
Password::~Password() = default;

bool Password::IsPasswordSet() { return wxFileName::FileExists(m_passwordFilePath); }

bool Password::ClearPassword() {
  if (!wxFileName::FileExists(m_passwordFilePath)) return false;
  std::remove(static_cast<const char*>(m_passwordFilePath.fn_str()));
  return !wxFileName::FileExists(m_passwordFilePath);
}

bool Password::SetPassword(const wxString& password) {
  char* setting = crypt_gensalt_ra(nullptr, 0, nullptr, 0);
  if (!setting) return false;
  const std::string hash = Hash(PhraseBytes(password), setting);
  std::free(setting);
  if (hash.empty()) return false;
  return ReplaceFileUsing(
      m_passwordFilePath, [&hash](const wxString& tempPath) { return WriteSynced(tempPath, hash); },
      S_IRUSR | S_IWUSR);
}

bool Password::CheckPassword(const wxString& typed) {
  const std::string stored(ReadFirstLine(m_passwordFilePath).utf8_str());
  if (stored.empty()) return false;
  const std::string hash = Hash(PhraseBytes(typed), stored);
  if (hash.empty()) return false;
  return EqualInConstantTime(hash, stored);
}
