#include "grid/ColumnFit.h"

#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>

namespace grid {

namespace {

// The cell's and the label's own margins and the grid line, and a little air.
const int kTextMargins = 12;

// The widest line's extent in the dc's font, and the margins around it.
int NeededWidth(const wxDC& dc, const wxString& text) {
  int widest = 0;
  for (const wxString& line : wxSplit(text, '\n', '\0')) widest = std::max(widest, dc.GetTextExtent(line).x);
  return widest + kTextMargins;
}

}  // namespace

void WidenColumnToShow(wxGrid& grid, int column, const wxArrayString& cellTexts) {
  wxClientDC dc(grid.GetGridWindow());
  dc.SetFont(grid.GetLabelFont());
  int needed = NeededWidth(dc, grid.GetColLabelValue(column));
  dc.SetFont(grid.GetDefaultCellFont());
  for (const wxString& text : cellTexts) needed = std::max(needed, NeededWidth(dc, text));
  if (grid.GetColSize(column) < needed) grid.SetColSize(column, needed);
}

}  // namespace grid
