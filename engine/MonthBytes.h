#pragma once
// A month file's lines as read, each with its own bytes, and the bytes of a rewrite that puts out
// every line it does not change as it stood. A byte that is no UTF-8 (a hand edit in another
// encoding, a month copied from elsewhere, a damaged sector) reads as U+FFFD; written back from the
// text, it would be replaced for good. Every writer of a month file (the record store, the edit
// frame's save, the recovery at opening) composes its bytes here.
//
// What is paired with what: each line a rewrite writes names the stored line it stands for (the
// record store knows the line it found, the edit frame's row the line it was read from, the
// recovery the line of the file it takes a record from), or none for a new line. A line's bytes
// come from that stored line alone, never from another line that reads alike: every byte that is
// no UTF-8 reads as the same U+FFFD, so in a month written in CP932 many records read alike.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace month_bytes {

// A line of a file as read.
struct Line {
  wxString text;             // as every reader gives it: each byte that is no UTF-8 as U+FFFD
  std::string bytes;         // its own bytes, without its line end
  bool undecodable = false;  // it holds a byte that is no UTF-8
};
using Lines = std::vector<Line>;

// The non-empty lines of the bytes, split as every reader splits them (byte_lines::ForEach; a
// UTF-8 byte-order mark at the start is no part of the first line). Without `texts` each line holds
// its bytes alone (its text empty, `undecodable` not known): for a writer that puts out most lines
// as they stand and reads the text of a line only where it needs it (TextOf, Decode), so that a
// large month is not held as text whole.
Lines LinesOf(const std::string& bytes, bool texts = true);
// The lines of a file, as LoadSave::TryReadTextLines reads it: false when something stands at the
// path that could not be read; a missing file has none.
bool ReadLines(const wxString& path, Lines& lines, bool texts = true);
// Their texts, as the readers give them.
wxArrayString TextsOf(const Lines& lines);
// Calls `line` with the text of each non-empty line of a file, as ReadLines reads it, one at a time
// (no line is held after its call): for a reader that keeps little of each line. False when
// something stands at the path that could not be read.
bool ForEachText(const wxString& path, const std::function<void(const wxString&)>& line);
// A line's text as the readers give it (decoded from its bytes where it was read without it), of its
// first `fields` fields only (each with its field end) when given.
wxString TextOf(const Line& line, size_t fields = static_cast<size_t>(-1));
// Gives a line read without its text its text and `undecodable`.
void Decode(Line& line);
// The line's text with each character that stands for a byte that is no UTF-8 replaced by `mark`
// (a character no text read holds, a lone surrogate), so that a reader tells such a byte from a
// U+FFFD the file holds as its own three bytes, which is text; the text as it is for a line in UTF-8.
wxString MarkUnreadable(const Line& line, wxChar mark);

// A line that a rewrite writes: its text (with its LF or without), held by the caller, and the
// stored line it stands for (as it stands or changed), or none for a new line. Without a text, the
// stored line as it stands.
struct Written {
  const wxString* text = nullptr;
  const Line* from = nullptr;
};
// A written line's text, of its first `fields` fields when given (TextOf).
wxString TextOf(const Written& line, size_t fields = static_cast<size_t>(-1));
// Each of `lines` as standing for itself, as it stands.
std::vector<Written> AsTheyStand(const Lines& lines);
// The texts of `texts`, each standing for the stored line at the same place of `from` (a text past
// its end, or a null line there, is a new line).
std::vector<Written> Pair(const wxArrayString& texts, const std::vector<const Line*>& from);

// A file a rewrite writes: its path, its lines, and the bytes composed for them.
struct Target {
  wxString path;
  std::vector<Written> lines;
  std::string bytes;
};

// A line whose change would replace bytes that are no UTF-8: its file and its place there.
struct Refusal {
  wxString path;
  size_t line = 0;
};

// Composes each target's bytes, line by line, each in about the time of its length:
// - a line whose text is that of its stored line puts out the stored line's own bytes;
// - a changed line of a stored line that holds bytes that are no UTF-8 keeps those bytes where its
//   change does not reach them, field by field: a field that keeps as many U+FFFDs keeps their bytes
//   in their order, whatever the change did between them; in any other, the change is found
//   character by character (the fewest characters taken out and put in) and every character kept
//   keeps its bytes. What the change puts in is UTF-8. A change that takes out a U+FFFD of such a
//   byte and puts a U+FFFD in (it may be that byte, moved or replaced) refuses the line, and so does
//   one whose bytes would not read back as its text (a kept byte joining the change's first or last
//   into another character). A change that takes every U+FFFD out of a field writes it as typed;
// - a new line, and a changed line of a stored line in UTF-8, is UTF-8.
// Every line is followed by LF (a line that holds one after its first character already has it,
// as LoadSave::WriteLines writes it). A stored line that no line stands for is simply not
// written: a record removed.
// Returns the lines refused; when there are any, no target's bytes are to be written.
std::vector<Refusal> Compose(std::vector<Target>& targets);

// Rewrites the file at `path` with `lines` composed (Compose), through the whole-file rewrite.
// False, writing nothing, when it could not be written or when a line is refused (then `refused`
// is set).
bool WriteLines(const wxString& path, const std::vector<Written>& lines, bool* refused = nullptr);

}  // namespace month_bytes
