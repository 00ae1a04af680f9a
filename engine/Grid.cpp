#include "engine/Grid.h"

#include "engine/RecordFormat.h"

namespace {

// No cell shows more lines than this; a larger count (a damaged settings file) would otherwise
// build gigabytes of empty lines.
const int kMostCellLines = 1000;

// Exactly count lines of at most width units each, every one ended by LF; the rest is dropped.
wxString CutIntoLines(const wxString& text, int width, int count) {
  wxString result;
  if (count <= 0) return result;
  if (count > kMostCellLines) count = kMostCellLines;
  const size_t step = width > 0 ? static_cast<size_t>(width) : 0;
  for (int i = 0; i < count; ++i) {
    const size_t start = static_cast<size_t>(i) * step;
    if (step > 0 && start < text.length()) result += text.substr(start, step);
    result += '\n';
  }
  return result;
}

wxString WithoutStoredBreaks(wxString text) {
  text.Replace(wxString(record::kLineBreak), wxEmptyString);
  return text;
}

}  // namespace

Grid::Grid() = default;
Grid::~Grid() = default;

wxString Grid::WrapForGrid(const wxString& text, int width, int count) {
  return CutIntoLines(WithoutStoredBreaks(text), width, count);
}

wxString Grid::WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                               const wxString& separator) {
  wxString shortDate = date;
  shortDate.Replace("/0", "/");
  const int slash = shortDate.Find('/');
  shortDate = slash == wxNOT_FOUND ? wxString() : shortDate.Mid(static_cast<size_t>(slash) + 1);
  return CutIntoLines(shortDate + separator + WithoutStoredBreaks(text), width, count);
}
