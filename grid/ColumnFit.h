#pragma once
// Column widths that show a grid's texts whole.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxGrid;

namespace grid {

// Widens `column` so that each of `cellTexts` shows whole in the grid's cell font, and every line of
// its label in the label font; a column already as wide stays as it is.
void WidenColumnToShow(wxGrid& grid, int column, const wxArrayString& cellTexts);

}  // namespace grid
