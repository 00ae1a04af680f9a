#pragma once
// A month file's lines as read, each with its own bytes, and the bytes of a rewrite that puts out
// every line it does not change as it stood. A byte that is no UTF-8 (a hand edit in another
// encoding, a month copied from elsewhere, a damaged sector) reads as U+FFFD; written back from the
// text, it would be replaced for good. Every writer of a month file (the record store, the edit
// frame's save, the recovery at opening) composes its bytes here.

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

// The non-empty lines of the bytes, split as the readers split them (at LF, CR LF and a lone CR; a
// UTF-8 byte-order mark at the start is no part of the first line).
Lines LinesOf(const std::string& bytes);
// The lines of a file, as LoadSave::TryReadTextLines reads it: false when something stands at the
// path that could not be read; a missing file has none.
bool ReadLines(const wxString& path, Lines& lines);
// Their texts, as the readers give them.
wxArrayString TextsOf(const Lines& lines);

// A file whose lines a rewrite may put out as they stood: its path and its lines as read (held by
// the caller while the rewrite is composed).
struct Source {
  wxString path;
  std::reference_wrapper<const Lines> lines;
};

// A file a rewrite writes: its path (the source of the same path is the file it writes over), its
// new lines (each with its LF or without), and the bytes composed for them.
struct Target {
  wxString path;
  wxArrayString lines;
  std::string bytes;
};

// Composes each target's bytes:
// - a line that is, as text, a line of a source puts out that line's own bytes (a line of the
//   target's own file first; each source line once, in order);
// - a changed line of a source line that holds bytes that are no UTF-8 keeps those bytes where its
//   change does not reach them: field by field, the text before and after the change as it stood,
//   the change itself as UTF-8 (taken only where the bytes read back as the changed line's text);
// - any other line is UTF-8.
// Every line is followed by LF (a line to be written that holds one after its first character
// already has it, as LoadSave::WriteLines writes it).
// Returns the paths of the files written over that hold such bytes in a line that comes back
// nowhere, when a line put out holds a U+FFFD that none of those bytes give: it may stand for that
// line with its bytes replaced, so nothing is to be written. (A line that goes, as a removed
// record, or whose U+FFFD the user took out, refuses nothing.)
wxArrayString Compose(const std::vector<Source>& sources, std::vector<Target>& targets);

// Rewrites the file at `path` with `lines` composed against `sources` (its own lines as read among
// them, where it stands), through the whole-file rewrite. False, writing nothing, when it could not
// be written or when Compose refused (then `refused` is set).
bool WriteLines(const wxString& path, const wxArrayString& lines, const std::vector<Source>& sources,
                bool* refused = nullptr);

}  // namespace month_bytes
