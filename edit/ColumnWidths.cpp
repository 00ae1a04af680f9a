#include "edit/ColumnWidths.h"

#include "edit/EditRows.h"
#include "grid/ColumnFit.h"

#include <wx/grid.h>

#include <set>

namespace edit {

void FitColumns(wxGrid& grid) {
  wxGridTableBase* table = grid.GetTable();
  for (int column = 0; column < grid.GetNumberCols(); ++column) {
    wxArrayString texts;
    if (table && (column == kTime || column == kWeather)) {
      // A year repeats its weather labels many times; each is measured once.
      std::set<wxString> distinct;
      for (int row = 0; row < grid.GetNumberRows(); ++row) distinct.insert(table->GetValue(row, column));
      for (const wxString& text : distinct) texts.Add(text);
    }
    grid::WidenColumnToShow(grid, column, texts);
  }
}

}  // namespace edit
