#pragma once
// The one splitter of a file's bytes into lines, which every reader of lines calls: lines end at
// LF, CR LF and a lone CR, and a final line end adds no empty line. CR and LF never stand inside a
// multi-byte sequence of UTF-8 or CP932, so these are the lines that splitting the decoded text
// would give. The time is linear in the bytes whatever the line ends are: each of the two line-end
// bytes is looked for once past every place it was found.

#include <cstddef>
#include <cstring>
#include <string>

namespace byte_lines {

// The length of a UTF-8 byte-order mark at the start of the bytes (3), or 0.
inline size_t ByteOrderMarkLength(const std::string& bytes) {
  return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// How many LF bytes the bytes hold: a reader sizes its list of lines by it (a file of lone CRs is
// sized as one line, and its list grows). Found as the splitter finds them, a line at a time, not a
// byte at a time.
inline size_t CountLineFeeds(const std::string& bytes) {
  size_t count = 0;
  for (const char* at = bytes.data(); at != nullptr;) {
    const size_t left = static_cast<size_t>(bytes.data() + bytes.size() - at);
    at = static_cast<const char*>(std::memchr(at, '\n', left));
    if (at) {
      ++count;
      ++at;
    }
  }
  return count;
}

// Calls `line(begin, end)` for each line of bytes[from, n).
template <typename LineFunction>
void ForEach(const char* data, size_t n, size_t from, LineFunction line) {
  if (from >= n) return;
  // The next LF and the next CR at or after the line's start, each looked for again only once the
  // lines have gone past it: a file of lone CRs is not searched for an LF from every line.
  const auto next = [data, n](char end, size_t at) {
    const void* found = std::memchr(data + at, end, n - at);
    return found ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
  };
  size_t lf = next('\n', from);
  size_t cr = next('\r', from);
  size_t start = from;
  while (start < n) {
    if (lf < start) lf = next('\n', start);
    if (cr < start) cr = next('\r', start);
    const size_t end = lf < cr ? lf : cr;
    line(data + start, data + end);
    start = end + (end == cr && end + 1 < n && data[end + 1] == '\n' ? 2 : 1);
  }
}

template <typename LineFunction>
void ForEach(const std::string& bytes, size_t from, LineFunction line) {
  ForEach(bytes.data(), bytes.size(), from, line);
}

}  // namespace byte_lines
