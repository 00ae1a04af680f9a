#include "engine/LoadSave.h"

#include "engine/ByteLines.h"
#include "engine/DiaryLock.h"
#include "engine/KeptCopies.h"
#include "engine/Paths.h"
#include "engine/Pictures.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const wchar_t kReplacement = 0xFFFD;

// UTF-8 decoding that never gives up: a byte that does not start a valid, shortest-form sequence
// of a scalar value becomes U+FFFD, and decoding goes on with the next byte. Writes at most `n`
// characters to `out` and returns how many.
size_t DecodeUtf8Into(const char* bytes, size_t n, wchar_t* out) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
  size_t written = 0;
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII eight bytes at a time, and the three-byte form of Japanese text written out
    // directly when it is valid; every other byte takes the general road below.
    while (i + 8 <= n) {
      std::uint64_t block;
      std::memcpy(&block, b + i, 8);
      if (block & 0x8080808080808080ULL) break;
      for (int k = 0; k < 8; ++k) out[written + k] = b[i + k];
      written += 8;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b0 = b[i];
    if (b0 < 0x80) {
      out[written++] = b0;
      ++i;
      continue;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && i + 3 <= n) {
      const unsigned char b1 = b[i + 1];
      const unsigned char b2 = b[i + 2];
      if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
        const unsigned long cp = ((b0 & 0x0FUL) << 12) | ((b1 & 0x3FUL) << 6) | (b2 & 0x3FUL);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
          out[written++] = static_cast<wchar_t>(cp);
          i += 3;
          continue;
        }
      }
    }
    int length = 0;
    unsigned long cp = 0;
    unsigned long minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
      minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      minimum = 0x10000;
    }
    bool ok = length > 0 && i + length <= n;
    for (int k = 1; ok && k < length; ++k) {
      const unsigned char next = b[i + k];
      if ((next & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (next & 0x3F);
    }
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out[written++] = static_cast<wchar_t>(cp);
      i += length;
    } else {
      out[written++] = kReplacement;
      ++i;
    }
  }
  return written;
}

// Decodes the bytes straight into one string of the right length; `scratch` is reused between
// calls so that a whole file of lines costs one allocation per line.
wxString DecodeUtf8(const char* bytes, size_t n, std::vector<wchar_t>& scratch) {
  if (scratch.size() < n) scratch.resize(n);
  return wxString(scratch.data(), DecodeUtf8Into(bytes, n, scratch.data()));
}

wxString DecodeUtf8(const std::string& bytes) {
  std::vector<wchar_t> scratch;
  return DecodeUtf8(bytes.data(), bytes.size(), scratch);
}

// The UTF-8 byte-order mark some editors put at the start of a file is no part of the text.
using byte_lines::ByteOrderMarkLength;

bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// CP932 decoding character by character, so that one bad byte costs one U+FFFD and not the line.
wxString DecodeCp932(const std::string& bytes) {
  wxCSConv conv("CP932");
  if (!conv.IsOk()) return DecodeUtf8(bytes);
  // The common case: the whole text converts at once.
  {
    const wxString whole(bytes.data(), conv, bytes.size());
    if (!whole.empty() || bytes.empty()) return whole;
  }
  wxString out;
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += wxUniChar(b);
      ++i;
      continue;
    }
    const size_t length = IsCp932LeadByte(b) && i + 1 < n ? 2 : 1;
    const wxString piece(bytes.data() + i, conv, length);
    if (!piece.empty()) {
      out += piece;
      i += length;
    } else {
      out += wxUniChar(kReplacement);
      ++i;
    }
  }
  return out;
}

// The wide encodings a byte-order mark can announce.
enum class WideForm { Utf16, Utf32 };

// Decodes UTF-16 or UTF-32 code units from `from` on, in the byte order given; a unit that gives
// no scalar value, or a cut-off last unit, becomes U+FFFD.
wxString DecodeWide(const std::string& bytes, size_t from, WideForm form, bool bigEndian) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t unit = form == WideForm::Utf16 ? 2 : 4;
  auto read = [&](size_t at) {
    unsigned long value = 0;
    for (size_t k = 0; k < unit; ++k) {
      const unsigned long byte = b[at + (bigEndian ? k : unit - 1 - k)];
      value = (value << 8) | byte;
    }
    return value;
  };
  std::wstring out;
  out.reserve((bytes.size() - from) / unit + 1);
  size_t i = from;
  while (i + unit <= bytes.size()) {
    unsigned long cp = read(i);
    i += unit;
    if (form == WideForm::Utf16 && cp >= 0xD800 && cp <= 0xDBFF && i + unit <= bytes.size()) {
      const unsigned long low = read(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += unit;
      }
    }
    const bool scalar = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out += scalar ? static_cast<wchar_t>(cp) : kReplacement;
  }
  if (i < bytes.size()) out += kReplacement;
  return wxString(out);
}

std::string EncodeUtf8(const wxString& text) {
  std::string bytes;
  LoadSave::AppendUtf8(bytes, text.wc_str(), text.length());
  return bytes;
}

// A wxString has no move: copying one copies its text. These put a decoded line into a list
// without a copy (an empty string added, then the text swapped in).
void AddLine(wxArrayString& lines, wxString& line) {
  lines.Add(wxString());
  lines.Last().swap(line);
}
void AddLine(std::deque<wxString>& lines, wxString& line) {
  lines.emplace_back();
  lines.back().swap(line);
}

// The lines of UTF-8 bytes (a leading byte-order mark dropped) added to `lines`, each decoded once
// into its final string.
template <typename Lines>
void AddUtf8Lines(const std::string& bytes, bool keepEmpty, bool skipComments, Lines& lines) {
  std::vector<wchar_t> scratch;
  byte_lines::ForEach(bytes, ByteOrderMarkLength(bytes), [&](const char* begin, const char* end) {
    if (begin == end && !keepEmpty) return;
    if (skipComments && begin != end && *begin == '#') return;
    wxString line = DecodeUtf8(begin, static_cast<size_t>(end - begin), scratch);
    AddLine(lines, line);
  });
}

wxArrayString ReadKeeping(const wxString& path, bool utf8, bool keepEmpty, bool skipComments,
                          bool* readable = nullptr) {
  wxArrayString result;
  std::string bytes;
  const bool read = LoadSave::ReadFileBytes(path, bytes);
  if (readable) *readable = read;
  if (!read) return result;
  if (utf8) {
    // Sized once: a wxArrayString copies every line it holds at each growth.
    result.reserve(byte_lines::CountLineFeeds(bytes) + 1);
    AddUtf8Lines(bytes, keepEmpty, skipComments, result);
    return result;
  }
  for (const wxString& line : LoadSave::SplitLines(LoadSave::DecodeBytes(bytes, false))) {
    if (line.empty() && !keepEmpty) continue;
    if (skipComments && !line.empty() && line[0] == '#') continue;
    result.Add(line);
  }
  return result;
}

const char* const kTempMark = LoadSave::kWorkingMark;
const size_t kTempRandomLength = LoadSave::kTempRandomLength;

LoadSave::FileCallHook& FileCallHookInUse() {
  static LoadSave::FileCallHook hook;
  return hook;
}

void BeforeFileCall() {
  const LoadSave::FileCallHook& hook = FileCallHookInUse();
  if (hook) hook();
}

}  // namespace

void LoadSave::SplitFolder(const wxString& path, wxString& folder, wxString& name) {
  const int slash = path.Find('/', true);
  if (slash == wxNOT_FOUND) {
    folder.clear();
    name = path;
  } else {
    folder = path.substr(0, static_cast<size_t>(slash) + 1);
    name = path.substr(static_cast<size_t>(slash) + 1);
  }
}

void LoadSave::RunFileCallHook() { BeforeFileCall(); }

namespace {

// The mode a new file gets from open(2) with 0666 under the present umask.
mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file a symbolic link leads to; any other path as it is. A link that leads nowhere gives ""
// (such a file cannot be written): replacing the link by a new file would cut it off from its
// target for good.
wxString FollowLink(const wxString& path) {
  return paths::IsLink(path) ? paths::RealPathOf(path) : path;
}

}  // namespace

LoadSave::LoadSave() = default;
LoadSave::~LoadSave() = default;

bool LoadSave::ReadFileBytes(const wxString& path, std::string& bytes, size_t most) {
  bytes.clear();
  wxLogNull quiet;
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  wxFile file;
  if (!file.Open(path, wxFile::read)) return false;
  // Read straight into the string, sized by the file's length; a file that grows meanwhile is
  // still read to its end, or to one byte past `most`.
  const wxFileOffset length = file.Length();
  if (length > 0 && static_cast<unsigned long long>(length) > most) return false;
  const size_t room = most < SIZE_MAX ? most + 1 : SIZE_MAX;
  size_t filled = 0;
  bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
  for (;;) {
    if (filled == bytes.size()) bytes.resize(std::min(bytes.size() + 65536, room));
    const ssize_t got = file.Read(&bytes[filled], bytes.size() - filled);
    if (got == wxInvalidOffset) {
      bytes.clear();
      return false;
    }
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
    if (filled > most) {
      bytes.clear();
      return false;
    }
  }
  bytes.resize(filled);
  return true;
}

wxString LoadSave::DecodeBytes(const std::string& bytes, bool utf8) {
  return utf8 ? DecodeUtf8(bytes) : DecodeCp932(bytes);
}

void LoadSave::AppendUtf8(std::string& bytes, const wchar_t* text, size_t n) {
  bytes.reserve(bytes.size() + n);
  for (size_t i = 0; i < n; ++i) {
    unsigned long c = static_cast<unsigned long>(text[i]);
    // No text read or typed holds a lone surrogate or a value past U+10FFFF; written, it would be
    // no UTF-8 at all.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

bool LoadSave::HoldsUndecodable(const char* bytes, size_t n, const wxString& text) {
  const wxChar* const chars = text.wx_str();
  const size_t shown = static_cast<size_t>(std::count(chars, chars + text.length(), kReplacement));
  if (shown == 0) return false;
  // A U+FFFD the bytes hold as its own three bytes is text.
  static const std::string_view kOwn("\xEF\xBF\xBD");
  const std::string_view raw(bytes, n);
  size_t own = 0;
  for (size_t at = raw.find(kOwn); at != std::string_view::npos; at = raw.find(kOwn, at + 3)) ++own;
  return shown > own;
}

wxString LoadSave::DecodeUtf8Bytes(const char* bytes, size_t n, std::vector<wchar_t>& scratch) {
  return DecodeUtf8(bytes, n, scratch);
}

wxString LoadSave::DecodeByMark(const std::string& bytes) {
  auto startsWith = [&bytes](const char* mark, size_t length) { return bytes.compare(0, length, mark, length) == 0; };
  // UTF-32 first: its little-endian mark begins with the UTF-16 one.
  if (startsWith("\xFF\xFE\x00\x00", 4)) return DecodeWide(bytes, 4, WideForm::Utf32, false);
  if (startsWith("\x00\x00\xFE\xFF", 4)) return DecodeWide(bytes, 4, WideForm::Utf32, true);
  if (startsWith("\xFF\xFE", 2)) return DecodeWide(bytes, 2, WideForm::Utf16, false);
  if (startsWith("\xFE\xFF", 2)) return DecodeWide(bytes, 2, WideForm::Utf16, true);
  const size_t mark = ByteOrderMarkLength(bytes);
  std::vector<wchar_t> scratch;
  return DecodeUtf8(bytes.data() + mark, bytes.size() - mark, scratch);
}

wxArrayString LoadSave::SplitLines(const wxString& text) {
  wxArrayString lines;
  wxString current;
  bool pending = false;  // a line has begun (text or a line end seen since the last push)
  const size_t n = text.length();
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar c = text[i];
    if (c == '\r' || c == '\n') {
      lines.Add(current);
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    } else {
      current += c;
      pending = true;
    }
  }
  if (pending) lines.Add(current);
  return lines;
}

namespace {

// A rewrite under way: the file it replaces, the temporary that holds the new content, and the
// permission bits the file gets.
struct PendingReplace {
  wxString temp;
  std::string target;  // the file's path in the file system's encoding
  mode_t mode = 0;
};

// Makes the empty temporary ".<file name>.tavimor-XXXXXX" in the folder of `path`. Named here
// rather than by wxFileName::CreateTempFileName, which takes the dotted tail of a prefix for an
// extension and drops it: the start-up would not know its leftovers.
// `suffix` follows the random part (the kept copies' mark).
wxString MakeTempFile(const wxString& folder, const wxString& name, const char* suffix = "") {
  const wxString pattern =
      LoadSave::WorkingFileBeside((folder.empty() ? wxString("./") : folder) + name, wxString('X', kTempRandomLength) + suffix);
  const wxScopedCharBuffer native = pattern.fn_str();
  if (!native.data() || !*native.data()) return wxString();
  std::string bytes(native.data());
  BeforeFileCall();
  const int fd = mkostemps(&bytes[0], static_cast<int>(strlen(suffix)), O_CLOEXEC);
  if (fd < 0) return wxString();
  close(fd);
  return wxString(bytes.c_str(), wxConvFile);
}

// Prepares the rewrite of `requestedPath` (see ReplaceFileUsing); false when it cannot be rewritten.
bool BeginReplace(const wxString& requestedPath, int fixedMode, PendingReplace& pending) {
  // A file kept as a symbolic link is rewritten where the link points, as a plain write would do;
  // renaming over the link itself would leave its target silently out of date.
  const wxString path = FollowLink(requestedPath);
  if (path.empty() || wxDirExists(path)) return false;
  wxString folder;
  wxString name;
  LoadSave::SplitFolder(path, folder, name);
  if (name.empty()) return false;
  const wxString folderPath = folder.empty() ? wxString(".") : folder;
  if (!wxDirExists(folderPath)) return false;
  // Every rewrite of the diary's files passes here: the diary's lock is made sure of first.
  if (!DiaryLock::AllowsWritingIn(folderPath)) return false;

  // Keep the old file's permission bits unless told otherwise; a new file gets what a plain create
  // would give it.
  pending.mode = DefaultFileMode();
  pending.target = std::string(path.fn_str().data());
  struct stat old {};
  if (fixedMode != LoadSave::kKeepMode) {
    pending.mode = static_cast<mode_t>(fixedMode);
  } else if (stat(pending.target.c_str(), &old) == 0) {
    pending.mode = old.st_mode & 07777;
  }
  // The temporary must lie in the same folder, so that the final rename replaces the file in one step.
  pending.temp = MakeTempFile(folder, name);
  return !pending.temp.empty();
}

bool CommitReplace(const PendingReplace& pending) {
  const wxScopedCharBuffer temp = pending.temp.fn_str();
  BeforeFileCall();
  if (chmod(temp.data(), pending.mode) != 0) return false;
  BeforeFileCall();
  return rename(temp.data(), pending.target.c_str()) == 0;
}

}  // namespace

bool LoadSave::ReplaceFileUsing(const wxString& requestedPath,
                                const std::function<bool(const wxString& tempPath)>& writeTemp, int fixedMode) {
  return ReplaceFilesUsing({{requestedPath, writeTemp}}, fixedMode);
}

bool LoadSave::ReplaceFilesUsing(const std::vector<FileWrite>& files, int fixedMode, ReplacedFiles* replaced) {
  wxLogNull quiet;
  std::vector<PendingReplace> pending(files.size());
  size_t begun = 0;
  bool ok = true;
  for (; ok && begun < files.size(); ++begun) {
    ok = BeginReplace(files[begun].path, fixedMode, pending[begun]);
    if (ok) BeforeFileCall();
    if (ok) ok = files[begun].writeTemp(pending[begun].temp);
  }
  // Put in place only once every file is written: a failure before leaves all of them untouched.
  size_t committed = 0;
  while (ok && committed < pending.size()) {
    ok = (!replaced || replaced->KeepOld(pending[committed].target)) && CommitReplace(pending[committed]);
    if (ok) ++committed;
  }
  for (size_t i = committed; i < begun; ++i) {
    if (pending[i].temp.empty()) continue;
    BeforeFileCall();
    wxRemoveFile(pending[i].temp);
  }
  if (!ok && replaced) replaced->PutBack();
  return ok;
}

bool LoadSave::IsLeftoverTempName(const wxString& name) {
  const wxString mark(kTempMark);
  const size_t at = name.rfind(mark);
  if (!name.StartsWith(".") || at == wxString::npos || at <= 1 || name.length() != at + mark.length() + kTempRandomLength)
    return false;
  for (size_t i = at + mark.length(); i < name.length(); ++i)
    if (!wxIsalnum(name[i])) return false;
  return true;
}

wxString LoadSave::LeftoverTempPattern() { return ".*" + wxString(kTempMark) + "*"; }

void LoadSave::SetFileCallHook(const FileCallHook& hook) { FileCallHookInUse() = hook; }

wxString LoadSave::WorkingFileBeside(const wxString& target, const wxString& tail) {
  wxString folder;
  wxString name;
  SplitFolder(target, folder, name);
  return folder + "." + name + kTempMark + tail;
}

void LoadSave::WalkBelow(const wxString& base, const wxString& relative, wxArrayString& files, wxArrayString* folders) {
  const wxString folder = relative.empty() ? base : base + "/" + relative;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString name;
  wxArrayString names;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name))
    names.Add(name);
  names.Sort();
  for (const wxString& entry : names) {
    const wxString path = relative.empty() ? entry : relative + "/" + entry;
    if (paths::KindOf(base + "/" + path) == paths::Kind::Folder) {
      if (folders) folders->Add(path);
      WalkBelow(base, path, files, folders);
    } else {
      files.Add(path);
    }
  }
}

wxArrayString LoadSave::FilesBelow(const wxString& base, const wxString& relative) {
  wxLogNull quiet;
  wxArrayString files;
  WalkBelow(base, relative, files);
  return files;
}

namespace {

bool RemoveLeftoverTemp(const wxString& folder, const wxString& relative, const wxString& name, wxArrayString* removedPaths) {
  if (!LoadSave::IsLeftoverTempName(name) || !wxRemoveFile(folder + "/" + relative)) return false;
  if (removedPaths) removedPaths->Add(relative);
  return true;
}

}  // namespace

int LoadSave::RemoveLeftoverTemps(const wxString& folder, wxArrayString* removedPaths, const wxArrayString* walked) {
  wxLogNull quiet;
  int done = 0;
  for (const wxString& relative : walked ? *walked : FilesBelow(folder))
    if (RemoveLeftoverTemp(folder, relative, relative.AfterLast('/'), removedPaths)) ++done;
  return done;
}

bool LoadSave::WriteBytesTo(const wxString& tempPath, const std::string& bytes) {
  wxFile file;
  if (!file.Open(tempPath, wxFile::write)) return false;
  if (!bytes.empty() && file.Write(bytes.data(), bytes.size()) != bytes.size()) return false;
  if (!file.Flush()) return false;
  return file.Close();
}

bool LoadSave::ReplaceFileContent(const wxString& path, const std::string& bytes) {
  return ReplaceFileUsing(path, [&bytes](const wxString& tempPath) { return WriteBytesTo(tempPath, bytes); });
}

bool LoadSave::AddTextLines(const wxString& path, std::deque<wxString>& lines) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  AddUtf8Lines(bytes, false, false, lines);
  return true;
}

wxArrayString LoadSave::MoveToList(std::deque<wxString>& lines) {
  // Sized once; a growing wxArrayString would copy every text it holds at each growth.
  wxArrayString list;
  list.Alloc(lines.size());
  for (wxString& line : lines) AddLine(list, line);
  lines.clear();
  return list;
}

bool LoadSave::FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size && modified == other.modified &&
         changed == other.changed && regular == other.regular;
}

LoadSave::FileIdentity LoadSave::IdentityOf(const wxString& path) {
  if (path.empty()) return FileIdentity();
  // A path of ASCII characters is the same bytes in every encoding the file system may use here:
  // narrowed directly, it spares a call into the C library's converter on nearly every facade call.
  char narrow[512];
  const size_t length = path.length();
  if (length < sizeof narrow) {
    const wchar_t* const wide = path.wx_str();
    size_t i = 0;
    for (; i < length && static_cast<unsigned long>(wide[i]) - 1 < 0x7F; ++i) narrow[i] = static_cast<char>(wide[i]);
    if (i == length) {
      narrow[length] = '\0';
      return IdentityOfNative(narrow);
    }
  }
  return IdentityOfNative(path.fn_str().data());
}

LoadSave::FileIdentity LoadSave::IdentityOfNative(const char* path) {
  FileIdentity identity;
  struct stat info {};
  if (!path || !*path || stat(path, &info) != 0) return identity;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = static_cast<unsigned long long>(info.st_size);
  identity.modified = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
  identity.changed = info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec;
  identity.regular = S_ISREG(info.st_mode);
  return identity;
}

namespace {

// Lines of small files that the engine reads again at nearly every call (current.cfg, the
// settings, the designs), kept with the identity the file had before it was read: a file changed
// since then has another identity and is read again. The engine runs on the GUI thread; the lock
// only keeps the table itself whole.
class KeptReads {
 public:
  enum Kind { kConfigLines, kFirstLine };

  std::shared_ptr<const wxArrayString> Get(Kind kind, const wxString& path, const LoadSave::FileIdentity& identity,
                                           const std::function<wxArrayString()>& read) {
    const std::pair<int, wxString> key(kind, path);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto found = m_entries.find(key);
      if (found != m_entries.end() && found->second.identity == identity) return found->second.lines;
    }
    auto lines = std::make_shared<const wxArrayString>(read());
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.size() >= kMostFiles) m_entries.clear();  // tests walk through many folders
    m_entries[key] = Entry{identity, lines};
    return lines;
  }

 private:
  static constexpr size_t kMostFiles = 64;
  struct Entry {
    LoadSave::FileIdentity identity;
    std::shared_ptr<const wxArrayString> lines;
  };
  std::mutex m_mutex;
  std::map<std::pair<int, wxString>, Entry> m_entries;
};

KeptReads& Kept() {
  static KeptReads kept;
  return kept;
}

}  // namespace

wxArrayString LoadSave::ReadConfigLines(const wxString& path) const {
  return *ReadConfigLinesKept(path, IdentityOf(path));
}

std::shared_ptr<const wxArrayString> LoadSave::ReadConfigLinesKept(const wxString& path,
                                                                   const FileIdentity& identity) const {
  return Kept().Get(KeptReads::kConfigLines, path, identity, [&path] { return ReadKeeping(path, true, false, true); });
}

wxString LoadSave::ReadFirstLineKept(const wxString& path) const {
  const auto kept = Kept().Get(KeptReads::kFirstLine, path, IdentityOf(path), [this, &path] {
    wxArrayString line;
    line.Add(ReadFirstLine(path));
    return line;
  });
  return (*kept)[0];
}

bool LoadSave::TryReadConfigLines(const wxString& path, wxArrayString& lines) const {
  bool readable = false;
  // Swapped in: a wxArrayString assigned copies every line.
  wxArrayString read = ReadKeeping(path, true, false, true, &readable);
  lines.swap(read);
  return readable;
}

bool LoadSave::TryReadTextLines(const wxString& path, wxArrayString& lines) const {
  lines.clear();
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return true;
  bool readable = false;
  // Swapped in: a wxArrayString assigned copies every line.
  wxArrayString read = ReadKeeping(path, true, false, false, &readable);
  lines.swap(read);
  return readable;
}

wxArrayString LoadSave::ReadLines(const wxString& path, const wxString& encoding) const {
  return ReadKeeping(path, encoding == "UTF8", true, false);
}

bool LoadSave::ReadLinesInEncoding(const wxString& path, const wxString& encoding, wxArrayString& lines) const {
  lines.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  if (encoding == "UTF8") AddUtf8Lines(bytes, true, false, lines);
  else lines = SplitLines(encoding == "CP932" ? DecodeBytes(bytes, false) : DecodeByMark(bytes));
  return true;
}

bool LoadSave::ReadLinesNamingUndecodable(const wxString& path, const wxString& encoding, wxArrayString& lines,
                                          std::vector<size_t>& undecodable) const {
  lines.clear();
  undecodable.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  if (encoding != "UTF8") {
    // CP932 has no code of U+FFFD: every one was a byte it could not decode.
    lines = SplitLines(DecodeBytes(bytes, false));
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(kReplacement) != wxString::npos) undecodable.push_back(i);
    return true;
  }
  std::vector<wchar_t> scratch;
  byte_lines::ForEach(bytes, ByteOrderMarkLength(bytes), [&](const char* begin, const char* end) {
    wxString line = DecodeUtf8(begin, static_cast<size_t>(end - begin), scratch);
    if (HoldsUndecodable(begin, static_cast<size_t>(end - begin), line)) undecodable.push_back(lines.size());
    AddLine(lines, line);
  });
  return true;
}

wxArrayString LoadSave::ReadTextLines(const wxString& path) const { return ReadKeeping(path, true, false, false); }

wxArrayString LoadSave::ReadTextLinesLocal(const wxString& path) const {
  return ReadKeeping(path, false, false, false);
}

wxString LoadSave::ReadFirstLine(const wxString& path) const {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return wxString();
  const size_t start = ByteOrderMarkLength(bytes);
  const size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
  std::vector<wchar_t> scratch;
  return DecodeUtf8(bytes.data() + start, end - start, scratch);
}

bool LoadSave::ReadWholeText(const wxString& path, const wxString& encoding, wxString& text) const {
  text.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  const bool utf8 = encoding == "UTF8";
  if (utf8) bytes.erase(0, ByteOrderMarkLength(bytes));
  for (const wxString& line : SplitLines(DecodeBytes(bytes, utf8))) text += line;
  return true;
}

bool LoadSave::WriteText(const wxString& path, const wxString& text) const {
  return ReplaceFileContent(path, EncodeUtf8(text));
}

bool LoadSave::WriteLines(const wxString& path, const wxArrayString& lines) const {
  wxString text;
  for (const wxString& line : lines) {
    const size_t lf = line.find('\n', 1);
    text += line;
    if (lf == wxString::npos) text += '\n';
  }
  return WriteText(path, text);
}

wxArrayString LoadSave::ReadOrCreateLines(const wxString& path) const {
  if (wxFileName::FileExists(path)) return ReadTextLines(path);
  WriteText(path, wxString());
  return wxArrayString();
}

bool LoadSave::AppendText(const wxString& path, const wxString& text) const {
  std::string bytes;
  if (wxFileName::FileExists(path) && !ReadFileBytes(path, bytes)) return false;
  bytes += EncodeUtf8(text);
  return ReplaceFileContent(path, bytes);
}

wxString LoadSave::CopyImageLimited(const wxString& source, wxString& destination, int limit) const {
  if (!wxFileName::FileExists(source) || limit < 1 || limit > 520) return wxString();

  // A picture that cannot be read, or not fitted to the limit, gets no copy: copied whole, it would
  // stand as a display picture that no page can show.
  const wxSize size = pictures::PictureSize(source);
  if (size.x <= 0 || size.y <= 0) return wxString();
  wxImage fitted;
  const bool larger = limit < size.x || limit < size.y;
  if (larger && !pictures::LoadFittedPicture(source, limit, fitted)) return wxString();

  // Only the file name is lower-cased; the folders keep their case on this file system.
  wxString folder;
  wxString name;
  SplitFolder(destination, folder, name);
  const int destDot = name.Find('.', true);
  const wxString base = folder + (destDot == wxNOT_FOUND ? name : name.substr(0, static_cast<size_t>(destDot))).Lower();
  wxString sourceFolder;
  wxString sourceName;
  SplitFolder(source, sourceFolder, sourceName);
  const int sourceDot = sourceName.Find('.', true);
  wxString ext = sourceDot == wxNOT_FOUND ? wxString() : sourceName.substr(static_cast<size_t>(sourceDot) + 1).Lower();
  if (ext.empty()) ext = "jpg";

  bool written = false;
  if (larger) {
    destination = base + ".jpg";
    written = SaveJpegReplacing(fitted, destination);
  } else {
    destination = base + "." + ext;
    written = CopyPictureReplacing(source, destination);
  }
  if (!written) return wxString();
  wxString unusedFolder;
  wxString fileName;
  SplitFolder(destination, unusedFolder, fileName);
  return fileName;
}

LoadSave::TempWriter LoadSave::CopyOf(const wxString& from) {
  return [from](const wxString& tempPath) { return wxCopyFile(from, tempPath, true); };
}

namespace {

// JPEG holds no transparency, and its writer drops it: what is see-through would come out in
// whatever colour those pixels hold, mostly black. Laid on white, the picture looks as it does on
// a page.
wxImage OnWhite(const wxImage& image) {
  if (!image.HasAlpha() && !image.HasMask()) return image;
  const int width = image.GetWidth();
  const int height = image.GetHeight();
  wxImage flat(width, height, false);
  const unsigned char* from = image.GetData();
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  unsigned char* to = flat.GetData();
  const bool masked = image.HasMask();
  const unsigned char mask[3] = {image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()};
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* rgb = from + 3 * i;
    unsigned opacity = alpha ? alpha[i] : 255u;
    if (masked && rgb[0] == mask[0] && rgb[1] == mask[1] && rgb[2] == mask[2]) opacity = 0;
    for (int c = 0; c < 3; ++c)
      to[3 * i + c] = static_cast<unsigned char>((rgb[c] * opacity + 255u * (255u - opacity) + 127u) / 255u);
  }
  return flat;
}

}  // namespace

bool LoadSave::EncodeJpeg(const wxImage& image, std::string& bytes) {
  bytes.clear();
  if (!image.IsOk()) return false;
  wxMemoryOutputStream encoded;
  if (!OnWhite(image).SaveFile(encoded, wxBITMAP_TYPE_JPEG)) return false;
  bytes.assign(static_cast<size_t>(encoded.GetLength()), '\0');
  if (bytes.empty()) return false;
  encoded.CopyTo(&bytes[0], bytes.size());
  return true;
}

LoadSave::TempWriter LoadSave::JpegOf(const wxImage& image) {
  return [image](const wxString& tempPath) {
    // Encoded in memory first: the JPEG writer does not notice a short write to a file.
    std::string bytes;
    return EncodeJpeg(image, bytes) && WriteBytesTo(tempPath, bytes);
  };
}

bool LoadSave::CopyFileReplacing(const wxString& from, const wxString& to) {
  if (to.empty() || !wxFileName::FileExists(from)) return false;
  wxLogNull quiet;
  return ReplaceFileUsing(to, CopyOf(from));
}

namespace {

// Fills a temporary with a copy of `from`, failing once more than `most` bytes were read.
LoadSave::TempWriter BoundedCopyOf(const wxString& from, unsigned long long most) {
  return [from, most](const wxString& tempPath) {
    wxFile source;
    wxFile target;
    if (!source.Open(from, wxFile::read) || !target.Open(tempPath, wxFile::write)) return false;
    std::vector<char> chunk(1 << 20);
    unsigned long long copied = 0;
    for (;;) {
      const ssize_t got = source.Read(chunk.data(), chunk.size());
      if (got == wxInvalidOffset) return false;
      if (got == 0) break;
      copied += static_cast<unsigned long long>(got);
      if (copied > most) return false;
      if (target.Write(chunk.data(), static_cast<size_t>(got)) != static_cast<size_t>(got)) return false;
    }
    return target.Close();
  };
}

}  // namespace

bool LoadSave::IsOverPictureFileBound(const wxString& path) {
  wxLogNull quiet;
  const wxULongLong length = wxFileName::GetSize(path);
  return length != wxInvalidSize && length.GetValue() > pictures::kMostPictureFileBytes;
}

bool LoadSave::CopyPictureReplacing(const wxString& from, const wxString& to) {
  if (to.empty() || !wxFileName::FileExists(from) || IsOverPictureFileBound(from)) return false;
  wxLogNull quiet;
  return ReplaceFileUsing(to, BoundedCopyOf(from, pictures::kMostPictureFileBytes));
}

bool LoadSave::SaveJpegReplacing(const wxImage& image, const wxString& path) {
  if (!image.IsOk()) return false;
  wxLogNull quiet;
  return ReplaceFileUsing(path, JpegOf(image));
}
