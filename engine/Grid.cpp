#include "engine/Grid.h"

#include "engine/RecordFormat.h"

namespace {

// No cell shows more lines than this; a larger count (a damaged settings file) would otherwise
// build gigabytes of empty lines.
const int kMostCellLines = 1000;

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A cut between these two characters would split a word: both are narrow and neither is a blank.
bool InsideWord(wxUniChar before, wxUniChar after) {
  return !IsBlank(before) && !IsBlank(after) && before != '\n' && after != '\n' && !record::IsWideCharacter(before) &&
         !record::IsWideCharacter(after);
}

// Exactly count lines of at most width columns each, every one ended by LF; the rest is dropped. A
// narrow character takes one column and a wide (East Asian) one two, as a wide character is drawn
// about twice as wide: a line of full-width text fits the cell a line of narrow text fits. A line
// that would hold no character still takes one, so that text never vanishes from a narrow cell.
// A line ends at a line feed of the text, else where the next character would not fit; a cut that
// would split a word (narrow characters with no blank between them) moves back to the word's start,
// unless the word fills the whole line. Text without blanks, as Japanese is, is cut at the width.
// The blanks where a line was cut show on neither line.
wxString CutIntoLines(const wxString& text, int width, int count);

size_t ColumnsOf(wxUniChar c) { return record::IsWideCharacter(c) ? 2 : 1; }

// A diary's stored line breaks part its lines as a blank does: a cell has no room for their lines.
wxString WithStoredBreaksAsBlanks(wxString text) {
  text.Replace(wxString(record::kLineBreak), " ");
  return text;
}

wxString CutIntoLines(const wxString& text, int width, int count) {
  wxString result;
  if (count <= 0) return result;
  if (count > kMostCellLines) count = kMostCellLines;
  const size_t step = width > 0 ? static_cast<size_t>(width) : 0;
  const size_t length = text.length();
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    if (step > 0 && at < length) {
      size_t end = at;
      size_t columns = 0;
      while (end < length && text[end] != '\n') {
        const size_t wanted = columns + ColumnsOf(text[end]);
        if (wanted > step && end > at) break;
        columns = wanted;
        ++end;
      }
      if (end < length && text[end] != '\n' && end > at && InsideWord(text[end - 1], text[end])) {
        // Back to the last place in the line where no word is split; a line that is one word keeps the cut.
        size_t back = end - 1;
        while (back > at && InsideWord(text[back - 1], text[back])) --back;
        if (back > at) end = back;
      }
      size_t shownEnd = end;
      while (shownEnd > at && IsBlank(text[shownEnd - 1]) && end < length && text[end] != '\n') --shownEnd;
      result += text.substr(at, shownEnd - at);
      at = end;
      if (at < length && text[at] == '\n') {
        ++at;
      } else {
        while (at < length && IsBlank(text[at])) ++at;  // the blanks the line ended at
      }
    }
    result += '\n';
  }
  return result;
}

}  // namespace

Grid::Grid() = default;
Grid::~Grid() = default;

wxString Grid::WrapForGrid(const wxString& text, int width, int count) {
  return CutIntoLines(WithStoredBreaksAsBlanks(text), width, count);
}

wxString Grid::WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                               const wxString& separator) {
  wxString shortDate = date;
  shortDate.Replace("/0", "/");
  const int slash = shortDate.Find('/');
  shortDate = slash == wxNOT_FOUND ? wxString() : shortDate.Mid(static_cast<size_t>(slash) + 1);
  return CutIntoLines(shortDate + separator + WithStoredBreaksAsBlanks(text), width, count);
}
