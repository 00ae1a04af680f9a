#include "engine/MonthBytes.h"

#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace month_bytes {

namespace {

const wchar_t kReplacement = 0xFFFD;
const char kEncodedReplacement[] = "\xEF\xBF\xBD";

std::string Utf8Of(const wxString& text) {
  const wxScopedCharBuffer buffer = text.utf8_str();
  return std::string(buffer.data(), buffer.length());
}

// Where each character of a line's text begins among its bytes (one more at the end: the bytes'
// length), and which characters stand for a byte that is no UTF-8. The decoder gives U+FFFD for
// such a byte alone and goes on with the next byte; a U+FFFD read from its own three bytes is text.
struct CharBytes {
  std::vector<size_t> start;
  std::vector<bool> bad;
  bool ok = false;  // the bytes are the text's, character by character
};

CharBytes Measure(const Line& line) {
  CharBytes measured;
  const size_t n = line.text.length();
  measured.start.resize(n + 1);
  measured.bad.resize(n);
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    measured.start[i] = at;
    const unsigned long c = static_cast<unsigned long>(line.text[i].GetValue());
    size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (c == kReplacement && line.bytes.compare(at, 3, kEncodedReplacement) != 0) {
      length = 1;
      measured.bad[i] = true;
    }
    at += length;
  }
  measured.start[n] = at;
  measured.ok = at == line.bytes.size();
  return measured;
}

bool HoldsReplacement(const wxString& text, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (text[i] == kReplacement) return true;
  return false;
}

// The ranges [first, second) of a line's fields (record::kFieldEnd between them).
std::vector<std::pair<size_t, size_t>> FieldsOf(const wxString& text) {
  std::vector<std::pair<size_t, size_t>> fields;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find(record::kFieldEnd, from);
    if (end == wxString::npos) break;
    fields.emplace_back(from, end);
    from = end + 1;
  }
  fields.emplace_back(from, text.length());
  return fields;
}

// The bytes of `changed`, the new text of the line `old` that holds bytes that are no UTF-8, keeping
// the bytes of `old` where the change does not reach: field by field, the text a field keeps before
// and after its change as it stood. False when a change reaches such a byte and puts a U+FFFD in (it
// may be that byte, replaced), when no such byte is kept (then `changed` is no change of `old`), or
// when the bytes would not read back as `changed`. `fresh`: a change put in a U+FFFD of its own.
bool Carry(const Line& old, const CharBytes& measured, const wxString& changed, std::string& bytes, bool& fresh) {
  bytes.clear();
  bool ownReplacement = false;
  size_t keptBad = 0;
  auto oldFields = FieldsOf(old.text);
  auto newFields = FieldsOf(changed);
  // Of another layout: the line is one field.
  if (oldFields.size() != newFields.size()) {
    oldFields.assign(1, {0, old.text.length()});
    newFields.assign(1, {0, changed.length()});
  }
  auto badIn = [&measured](size_t from, size_t to) {
    size_t count = 0;
    for (size_t i = from; i < to; ++i) count += measured.bad[i] ? 1 : 0;
    return count;
  };
  for (size_t f = 0; f < oldFields.size(); ++f) {
    const auto [oldFrom, oldTo] = oldFields[f];
    const auto [newFrom, newTo] = newFields[f];
    const size_t shorter = std::min(oldTo - oldFrom, newTo - newFrom);
    size_t prefix = 0;
    while (prefix < shorter && old.text[oldFrom + prefix] == changed[newFrom + prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && old.text[oldTo - 1 - suffix] == changed[newTo - 1 - suffix]) ++suffix;
    const bool reachesBad = badIn(oldFrom + prefix, oldTo - suffix) > 0;
    const bool putsReplacement = HoldsReplacement(changed, newFrom + prefix, newTo - suffix);
    if (reachesBad && putsReplacement) return false;
    ownReplacement = ownReplacement || putsReplacement;
    keptBad += badIn(oldFrom, oldFrom + prefix) + badIn(oldTo - suffix, oldTo);
    if (f > 0) bytes += '\x07';
    bytes.append(old.bytes, measured.start[oldFrom], measured.start[oldFrom + prefix] - measured.start[oldFrom]);
    bytes += Utf8Of(changed.substr(newFrom + prefix, newTo - suffix - newFrom - prefix));
    bytes.append(old.bytes, measured.start[oldTo - suffix], measured.start[oldTo] - measured.start[oldTo - suffix]);
  }
  // A byte kept beside the change may join the change's first or last bytes into another character.
  if (keptBad == 0 || LoadSave::DecodeBytes(bytes, true) != changed) return false;
  fresh = fresh || ownReplacement;
  return true;
}

// A line to be written as the text it is compared by: without its final LF; false for a line that
// no line read can be (empty, or holding another line end).
bool TextOf(const wxString& line, std::wstring_view& text) {
  text = std::wstring_view(line.wc_str(), line.length());
  if (!text.empty() && text.back() == L'\n') text.remove_suffix(1);
  // Each looked for in one pass (find_first_of would look for both at every character).
  return !text.empty() && text.find(L'\n') == std::wstring_view::npos && text.find(L'\r') == std::wstring_view::npos;
}

std::wstring_view ViewOf(const wxString& text) { return std::wstring_view(text.wc_str(), text.length()); }

// What a target's line is put out as.
struct Out {
  const Line* kept = nullptr;  // a source line, put out as it stood
  std::string carried;         // or the changed line's bytes
  bool isCarried = false;
};

}  // namespace

Lines LinesOf(const std::string& bytes) {
  Lines lines;
  // Sized once: a growing vector would copy every line it holds at each growth.
  lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  const size_t n = bytes.size();
  size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Line ends found with memchr, CR looked for only in a file that holds one.
  const bool anyCr = bytes.find('\r', start) != std::string::npos;
  while (start < n) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = n;
    if (anyCr) {
      const void* cr = std::memchr(bytes.data() + start, '\r', end - start);
      if (cr) end = static_cast<size_t>(static_cast<const char*>(cr) - bytes.data());
    }
    size_t next = n;
    if (end < n) next = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
    if (end > start) {
      Line line;
      line.bytes = bytes.substr(start, end - start);
      line.text = LoadSave::DecodeBytes(line.bytes, true);
      // Only a line that shows a U+FFFD can hold such a byte.
      line.undecodable = line.text.find(kReplacement) != wxString::npos && Utf8Of(line.text) != line.bytes;
      lines.push_back(std::move(line));
    }
    start = next;
  }
  return lines;
}

bool ReadLines(const wxString& path, Lines& lines) {
  lines.clear();
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return true;
  std::string bytes;
  if (!LoadSave::ReadFileBytes(path, bytes)) return false;
  lines = LinesOf(bytes);
  return true;
}

wxArrayString TextsOf(const Lines& lines) {
  wxArrayString texts;
  texts.reserve(lines.size());
  for (const Line& line : lines) texts.Add(line.text);
  return texts;
}

wxArrayString Compose(const std::vector<Source>& sources, std::vector<Target>& targets) {
  struct Slot {
    size_t source;
    size_t line;
  };
  // Viewed, not copied: the sources' texts stay where they are while this runs.
  std::unordered_map<std::wstring_view, std::vector<Slot>> byText;
  std::vector<std::vector<bool>> taken(sources.size());
  for (size_t s = 0; s < sources.size(); ++s) {
    const Lines& lines = sources[s].lines;
    taken[s].assign(lines.size(), false);
    for (size_t l = 0; l < lines.size(); ++l) byText[ViewOf(lines[l].text)].push_back({s, l});
  }
  const auto take = [&](std::wstring_view text, int onlySource) -> const Line* {
    const auto found = byText.find(text);
    if (found == byText.end()) return nullptr;
    for (const Slot& slot : found->second) {
      if ((onlySource >= 0 && slot.source != static_cast<size_t>(onlySource)) || taken[slot.source][slot.line]) continue;
      taken[slot.source][slot.line] = true;
      const Lines& lines = sources[slot.source].lines;
      return &lines[slot.line];
    }
    return nullptr;
  };
  const auto sourceOf = [&sources](const wxString& path) {
    for (size_t s = 0; s < sources.size(); ++s)
      if (sources[s].path == path) return static_cast<int>(s);
    return -1;
  };

  std::vector<std::vector<Out>> outs(targets.size());
  std::wstring_view text;
  // Lines as they stood: those of the target's own file first, then those of any other.
  for (size_t t = 0; t < targets.size(); ++t) {
    outs[t].resize(targets[t].lines.size());
    const int own = sourceOf(targets[t].path);
    if (own < 0) continue;
    for (size_t i = 0; i < targets[t].lines.size(); ++i)
      if (TextOf(targets[t].lines[i], text)) outs[t][i].kept = take(text, own);
  }
  for (size_t t = 0; t < targets.size(); ++t)
    for (size_t i = 0; i < targets[t].lines.size(); ++i)
      if (!outs[t][i].kept && TextOf(targets[t].lines[i], text)) outs[t][i].kept = take(text, -1);

  // Changed lines that show a U+FFFD: the changes of lines holding bytes that are no UTF-8.
  bool fresh = false;
  for (size_t t = 0; t < targets.size(); ++t) {
    for (size_t i = 0; i < targets[t].lines.size(); ++i) {
      Out& out = outs[t][i];
      if (out.kept || !TextOf(targets[t].lines[i], text) || text.find(kReplacement) == std::wstring_view::npos) continue;
      for (size_t s = 0; s < sources.size() && !out.isCarried; ++s) {
        const Lines& lines = sources[s].lines;
        for (size_t l = 0; l < lines.size() && !out.isCarried; ++l) {
          const Line& old = lines[l];
          if (taken[s][l] || !old.undecodable) continue;
          const CharBytes measured = Measure(old);
          if (!measured.ok || !Carry(old, measured, wxString(text.data(), text.size()), out.carried, fresh)) continue;
          taken[s][l] = true;
          out.kept = &old;
          out.isCarried = true;
        }
      }
    }
  }
  for (size_t t = 0; t < targets.size(); ++t)
    for (size_t i = 0; i < targets[t].lines.size(); ++i)
      if (!outs[t][i].kept && targets[t].lines[i].find(kReplacement) != wxString::npos) fresh = true;

  // A line that held such bytes and comes back nowhere, in a file written over.
  wxArrayString losing;
  for (const Target& target : targets) {
    const int own = sourceOf(target.path);
    if (own < 0 || losing.Index(target.path) != wxNOT_FOUND) continue;
    const Lines& lines = sources[own].lines;
    for (size_t l = 0; l < lines.size(); ++l)
      if (lines[l].undecodable && !taken[own][l]) {
        losing.Add(target.path);
        break;
      }
  }
  if (fresh && !losing.empty()) return losing;

  for (size_t t = 0; t < targets.size(); ++t) {
    Target& target = targets[t];
    target.bytes.clear();
    const size_t count = target.lines.size();
    for (size_t i = 0; i < count; ++i) {
      const Out& out = outs[t][i];
      // Every line ends in LF, as the month file is written.
      if (out.kept) {
        target.bytes += out.isCarried ? out.carried : out.kept->bytes;
        target.bytes += '\n';
        continue;
      }
      const wxString& line = target.lines[i];
      target.bytes += Utf8Of(line);
      if (line.find('\n', 1) == wxString::npos) target.bytes += '\n';
    }
  }
  return wxArrayString();
}

bool WriteLines(const wxString& path, const wxArrayString& lines, const std::vector<Source>& sources, bool* refused) {
  if (refused) *refused = false;
  std::vector<Target> targets(1);
  targets[0].path = path;
  targets[0].lines = lines;
  if (!Compose(sources, targets).empty()) {
    if (refused) *refused = true;
    return false;
  }
  return LoadSave::ReplaceFileContent(path, targets[0].bytes);
}

}  // namespace month_bytes
