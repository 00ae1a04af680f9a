#include "engine/MonthBytes.h"

#include "engine/ByteLines.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"

#include <wx/filename.h>

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace month_bytes {

namespace {

const wchar_t kReplacement = 0xFFFD;
const char kEncodedReplacement[] = "\xEF\xBF\xBD";

void AppendUtf8(std::string& bytes, std::wstring_view text) { LoadSave::AppendUtf8(bytes, text.data(), text.size()); }

std::wstring_view ViewOf(const wxString& text) { return std::wstring_view(text.wc_str(), text.length()); }

// A line to be written as the text it is compared by: without its final LF. False for a line that
// no line read can be (empty, or holding another line end).
bool LineTextOf(const wxString& line, std::wstring_view& text) {
  text = ViewOf(line);
  if (!text.empty() && text.back() == L'\n') text.remove_suffix(1);
  // Each looked for in one pass (find_first_of would look for both at every character).
  return !text.empty() && text.find(L'\n') == std::wstring_view::npos && text.find(L'\r') == std::wstring_view::npos;
}

// Where each character of a piece of a stored line's text (its bytes [from, to) of the line's)
// begins among the line's bytes (one more at the end: `to`), and which characters stand for a byte
// that is no UTF-8. The decoder gives U+FFFD for such a byte alone and goes on with the next byte;
// a U+FFFD read from its own three bytes is text.
struct CharBytes {
  std::vector<size_t> start;
  std::vector<bool> bad;
  bool ok = false;  // the bytes are the text's, character by character
};

CharBytes Measure(std::wstring_view text, const std::string& bytes, size_t from, size_t to) {
  CharBytes measured;
  const size_t n = text.size();
  measured.start.resize(n + 1);
  measured.bad.resize(n);
  size_t at = from;
  for (size_t i = 0; i < n; ++i) {
    measured.start[i] = at;
    const unsigned long c = static_cast<unsigned long>(text[i]);
    size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (c == kReplacement && bytes.compare(at, 3, kEncodedReplacement) != 0) {
      length = 1;
      measured.bad[i] = true;
    }
    at += length;
  }
  measured.start[n] = at;
  measured.ok = at == to;
  return measured;
}

// The ranges [first, second) of a text's fields (record::kFieldEnd between them).
std::vector<std::pair<size_t, size_t>> FieldsOf(std::wstring_view text) {
  std::vector<std::pair<size_t, size_t>> fields;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find(static_cast<wchar_t>(record::kFieldEnd), from);
    if (end == std::wstring_view::npos) break;
    fields.emplace_back(from, end);
    from = end + 1;
  }
  fields.emplace_back(from, text.size());
  return fields;
}

// The same of a line's bytes: the field end is one byte of its own, which no other character's
// bytes hold.
std::vector<std::pair<size_t, size_t>> FieldsOf(const std::string& bytes) {
  std::vector<std::pair<size_t, size_t>> fields;
  size_t from = 0;
  for (;;) {
    const size_t end = bytes.find(static_cast<char>(record::kFieldEnd), from);
    if (end == std::string::npos) break;
    fields.emplace_back(from, end);
    from = end + 1;
  }
  fields.emplace_back(from, bytes.size());
  return fields;
}

// The characters of `a` that `b` keeps, found as the fewest characters taken out of `a` and put
// in from `b` (Myers' difference): kept[i] is the place in `b` of a's character i, or npos where
// it was taken out. False, with nothing found, when that would take more than `most` characters
// out and in or more than `work` comparisons.
bool KeptCharacters(std::wstring_view a, std::wstring_view b, long most, long work, std::vector<size_t>& kept) {
  const long n = static_cast<long>(a.size());
  const long m = static_cast<long>(b.size());
  const long limit = std::min(most, n + m);
  // v[k + offset]: the furthest place in `a` reached on diagonal k; one copy per round for the way
  // back.
  const long offset = limit + 1;
  std::vector<long> v(static_cast<size_t>(2 * limit + 3), 0);
  std::vector<std::vector<long>> rounds;
  long compared = 0;
  bool done = false;
  for (long d = 0; d <= limit && !done; ++d) {
    rounds.push_back(v);
    for (long k = -d; k <= d; k += 2) {
      long x = k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset]) ? v[k + 1 + offset] : v[k - 1 + offset] + 1;
      long y = x - k;
      while (x < n && y < m && a[x] == b[y]) {
        ++x;
        ++y;
        if (++compared > work) return false;
      }
      v[k + offset] = x;
      if (x >= n && y >= m) {
        done = true;
        break;
      }
    }
  }
  if (!done) return false;
  kept.assign(a.size(), std::wstring_view::npos);
  long x = n;
  long y = m;
  for (long d = static_cast<long>(rounds.size()) - 1; d >= 0; --d) {
    const std::vector<long>& before = rounds[static_cast<size_t>(d)];
    const long k = x - y;
    const long previousK = k == -d || (k != d && before[k - 1 + offset] < before[k + 1 + offset]) ? k + 1 : k - 1;
    const long previousX = before[previousK + offset];
    const long previousY = previousX - previousK;
    while (x > previousX && y > previousY) {
      --x;
      --y;
      kept[static_cast<size_t>(x)] = static_cast<size_t>(y);
    }
    x = previousX;
    y = previousY;
  }
  return true;
}

// The most characters a difference takes out and puts in, and the most comparisons it makes,
// before a change is taken as one whole (a field typed anew).
const long kMostChanged = 2000;
const long kMostCompared = 20'000'000;

// Appends the bytes of `field`, the changed text of a stored field `was` (its characters' bytes in
// `line` as `measured`), keeping the bytes of its marks where the change does not reach them (see
// Compose). False when the change may replace such a byte.
bool CarryField(const std::string& line, const CharBytes& measured, std::wstring_view was, std::wstring_view field,
                std::string& bytes) {
  if (!measured.ok) return false;
  const auto oldBytes = [&](size_t from, size_t to) {
    bytes.append(line, measured.start[from], measured.start[to] - measured.start[from]);
  };
  const auto marksIn = [](std::wstring_view text) {
    std::vector<size_t> marks;
    for (size_t i = text.find(kReplacement); i != std::wstring_view::npos; i = text.find(kReplacement, i + 1))
      marks.push_back(i);
    return marks;
  };
  const std::vector<size_t> oldMarks = marksIn(was);
  const bool holdsBad =
      std::any_of(oldMarks.begin(), oldMarks.end(), [&measured](size_t i) { return static_cast<bool>(measured.bad[i]); });
  const std::vector<size_t> newMarks = marksIn(field);
  if (!holdsBad || newMarks.empty()) {
    // Nothing to keep, or the user took out every mark there: the field as typed.
    AppendUtf8(bytes, field);
    return true;
  }
  if (newMarks.size() == oldMarks.size()) {
    // Each mark stands for the bytes of the mark at its place in the order of the stored field.
    size_t from = 0;
    for (size_t k = 0; k < newMarks.size(); ++k) {
      AppendUtf8(bytes, field.substr(from, newMarks[k] - from));
      oldBytes(oldMarks[k], oldMarks[k] + 1);
      from = newMarks[k] + 1;
    }
    AppendUtf8(bytes, field.substr(from));
    return true;
  }
  // Some marks went or came: the change found character by character, after what the field keeps
  // before and after it.
  const size_t shorter = std::min(was.size(), field.size());
  size_t prefix = 0;
  while (prefix < shorter && was[prefix] == field[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < shorter - prefix && was[was.size() - 1 - suffix] == field[field.size() - 1 - suffix]) ++suffix;
  const std::wstring_view a = was.substr(prefix, was.size() - suffix - prefix);
  const std::wstring_view b = field.substr(prefix, field.size() - suffix - prefix);
  std::vector<size_t> kept;
  if (!KeptCharacters(a, b, kMostChanged, kMostCompared, kept)) {
    // Too large a change to follow: taken as one, the middle typed anew.
    bool reachesBad = false;
    for (size_t i = prefix; i < prefix + a.size() && !reachesBad; ++i) reachesBad = measured.bad[i];
    if (reachesBad && b.find(kReplacement) != std::wstring_view::npos) return false;
    kept.assign(a.size(), std::wstring_view::npos);
  }
  // A mark of such a byte taken out while a U+FFFD is put in elsewhere may be that byte, moved.
  std::vector<size_t> keeping(b.size(), std::wstring_view::npos);
  bool takesBad = false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kept[i] != std::wstring_view::npos) keeping[kept[i]] = i;
    else takesBad = takesBad || measured.bad[prefix + i];
  }
  bool putsMark = false;
  for (size_t j = 0; j < b.size(); ++j) putsMark = putsMark || (keeping[j] == std::wstring_view::npos && b[j] == kReplacement);
  if (takesBad && putsMark) return false;
  oldBytes(0, prefix);
  for (size_t j = 0; j < b.size();) {
    if (keeping[j] != std::wstring_view::npos) {
      oldBytes(prefix + keeping[j], prefix + keeping[j] + 1);
      ++j;
      continue;
    }
    size_t end = j;
    while (end < b.size() && keeping[end] == std::wstring_view::npos) ++end;
    AppendUtf8(bytes, b.substr(j, end - j));
    j = end;
  }
  oldBytes(was.size() - suffix, was.size());
  return true;
}

// The bytes of `changed`, the new text of the stored line `old` that holds bytes that are no
// UTF-8, keeping them where the change does not reach them (see Compose). False when the line is
// refused. Only the fields the change reaches are measured.
bool Carry(const Line& old, std::wstring_view changed, std::string& bytes) {
  const std::wstring_view before = ViewOf(old.text);
  auto oldFields = FieldsOf(before);
  auto oldByteFields = FieldsOf(old.bytes);
  auto newFields = FieldsOf(changed);
  if (oldFields.size() != oldByteFields.size()) return false;
  // Of another layout (an older one rebuilt): the line is one field.
  if (oldFields.size() != newFields.size()) {
    oldFields.assign(1, {0, before.size()});
    oldByteFields.assign(1, {0, old.bytes.size()});
    newFields.assign(1, {0, changed.size()});
  }
  bytes.clear();
  std::vector<wchar_t> scratch;
  for (size_t f = 0; f < oldFields.size(); ++f) {
    if (f > 0) bytes += static_cast<char>(record::kFieldEnd);
    const std::wstring_view was = before.substr(oldFields[f].first, oldFields[f].second - oldFields[f].first);
    const std::wstring_view field = changed.substr(newFields[f].first, newFields[f].second - newFields[f].first);
    const auto [byteFrom, byteTo] = oldByteFields[f];
    if (was == field) {
      bytes.append(old.bytes, byteFrom, byteTo - byteFrom);
      continue;
    }
    const size_t fieldStart = bytes.size();
    if (!CarryField(old.bytes, Measure(was, old.bytes, byteFrom, byteTo), was, field, bytes)) return false;
    // A byte kept beside the change may join the change's first or last bytes into another character.
    const wxString readBack = LoadSave::DecodeUtf8Bytes(bytes.data() + fieldStart, bytes.size() - fieldStart, scratch);
    if (ViewOf(readBack) != field) return false;
  }
  return true;
}

}  // namespace

Lines LinesOf(const std::string& bytes, bool texts) {
  Lines lines;
  // Sized once: a growing vector would move every line it holds at each growth.
  lines.reserve(byte_lines::CountLineFeeds(bytes) + 1);
  std::vector<wchar_t> scratch;
  byte_lines::ForEach(bytes, byte_lines::ByteOrderMarkLength(bytes), [&](const char* begin, const char* end) {
    if (begin == end) return;
    Line& line = lines.emplace_back();
    line.bytes.assign(begin, end);
    if (!texts) return;
    line.text = LoadSave::DecodeUtf8Bytes(begin, static_cast<size_t>(end - begin), scratch);
    line.undecodable = LoadSave::HoldsUndecodable(begin, static_cast<size_t>(end - begin), line.text);
  });
  return lines;
}

bool ReadLines(const wxString& path, Lines& lines, bool texts) {
  lines.clear();
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return true;
  std::string bytes;
  if (!LoadSave::ReadFileBytes(path, bytes)) return false;
  lines = LinesOf(bytes, texts);
  return true;
}

wxArrayString TextsOf(const Lines& lines) {
  wxArrayString texts;
  texts.reserve(lines.size());
  for (const Line& line : lines) texts.Add(TextOf(line));
  return texts;
}

bool ForEachText(const wxString& path, const std::function<void(const wxString&)>& line) {
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return true;
  std::string bytes;
  if (!LoadSave::ReadFileBytes(path, bytes)) return false;
  std::vector<wchar_t> scratch;
  byte_lines::ForEach(bytes, byte_lines::ByteOrderMarkLength(bytes), [&](const char* begin, const char* end) {
    if (begin != end) line(LoadSave::DecodeUtf8Bytes(begin, static_cast<size_t>(end - begin), scratch));
  });
  return true;
}

wxString TextOf(const Line& line, size_t fields) {
  // Where the `fields`-th field end of a text ends it, or its length.
  const auto cut = [fields](const auto& text, auto end) {
    size_t at = 0;
    for (size_t ends = 0; ends < fields; ++ends) {
      at = text.find(end, at);
      if (at == std::remove_reference_t<decltype(text)>::npos) return text.size();
      ++at;
    }
    return at;
  };
  if (!line.text.empty() || line.bytes.empty()) {
    const std::wstring_view text = ViewOf(line.text);
    return fields == static_cast<size_t>(-1) ? line.text : line.text.Left(cut(text, static_cast<wchar_t>(record::kFieldEnd)));
  }
  const size_t length =
      fields == static_cast<size_t>(-1) ? line.bytes.size() : cut(line.bytes, static_cast<char>(record::kFieldEnd));
  std::vector<wchar_t> scratch;
  return LoadSave::DecodeUtf8Bytes(line.bytes.data(), length, scratch);
}

void Decode(Line& line) {
  if (!line.text.empty() || line.bytes.empty()) return;
  std::vector<wchar_t> scratch;
  line.text = LoadSave::DecodeUtf8Bytes(line.bytes.data(), line.bytes.size(), scratch);
  line.undecodable = LoadSave::HoldsUndecodable(line.bytes.data(), line.bytes.size(), line.text);
}

wxString TextOf(const Written& line, size_t fields) {
  if (line.text) return TextOf(Line{*line.text, std::string(), false}, fields);
  return line.from ? TextOf(*line.from, fields) : wxString();
}

wxString MarkUnreadable(const Line& line, wxChar mark) {
  if (!line.undecodable) return line.text;
  const CharBytes measured = Measure(ViewOf(line.text), line.bytes, 0, line.bytes.size());
  wxString marked = line.text;
  for (size_t i = 0; i < measured.bad.size(); ++i)
    if (measured.bad[i]) marked[i] = mark;
  return marked;
}

std::vector<Written> AsTheyStand(const Lines& lines) {
  std::vector<Written> written;
  written.reserve(lines.size());
  for (const Line& line : lines) written.push_back({nullptr, &line});
  return written;
}

std::vector<Written> Pair(const wxArrayString& texts, const std::vector<const Line*>& from) {
  std::vector<Written> written;
  written.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) written.push_back({&texts[i], i < from.size() ? from[i] : nullptr});
  return written;
}

std::vector<Refusal> Compose(std::vector<Target>& targets) {
  std::vector<Refusal> refused;
  std::string carried;
  for (Target& target : targets) {
    target.bytes.clear();
    size_t size = 0;
    for (const Written& line : target.lines) size += (line.from ? line.from->bytes.size() : line.text->length()) + 1;
    // (A new line's text is as long as its UTF-8 in characters at least.)
    target.bytes.reserve(size);
    for (size_t i = 0; i < target.lines.size(); ++i) {
      Written line = target.lines[i];
      // A stored line read without its text is given it to be compared with its change.
      Line decoded;
      if (line.text && line.from && line.from->text.empty() && !line.from->bytes.empty()) {
        decoded = *line.from;
        Decode(decoded);
        line.from = &decoded;
      }
      std::wstring_view text;
      const bool comparable = line.from && line.text && LineTextOf(*line.text, text);
      if (line.from && !line.text) {
        target.bytes += line.from->bytes;
      } else if (comparable && text == ViewOf(line.from->text)) {
        target.bytes += line.from->bytes;
      } else if (comparable && line.from->undecodable) {
        if (!Carry(*line.from, text, carried)) {
          refused.push_back({target.path, i});
          continue;
        }
        target.bytes += carried;
      } else {
        AppendUtf8(target.bytes, ViewOf(*line.text));
        // A line that already holds its LF (after its first character) gets no other.
        if (line.text->find('\n', 1) != wxString::npos) continue;
      }
      target.bytes += '\n';
    }
  }
  if (!refused.empty())
    for (Target& target : targets) std::string().swap(target.bytes);
  return refused;
}

bool WriteLines(const wxString& path, const std::vector<Written>& lines, bool* refused) {
  if (refused) *refused = false;
  std::vector<Target> targets(1);
  targets[0].path = path;
  targets[0].lines = lines;
  if (!Compose(targets).empty()) {
    if (refused) *refused = true;
    return false;
  }
  return LoadSave::ReplaceFileContent(path, targets[0].bytes);
}

}  // namespace month_bytes
