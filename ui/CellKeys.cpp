#include "ui/CellKeys.h"

#include <wx/grid.h>

namespace ui {

void RightClickFromKeyboard(wxGrid* grid) {
  wxWindow* cells = grid->GetGridWindow();
  cells->Bind(wxEVT_CONTEXT_MENU, [grid, cells](wxContextMenuEvent& event) {
    // A mouse's context menu comes with its place and follows the grid's own right click; the
    // keyboard's comes without one. The key also reaches the grid itself: taken here, it is taken
    // once.
    const int row = grid->GetGridCursorRow();
    const int column = grid->GetGridCursorCol();
    if (event.GetPosition() != wxDefaultPosition || event.GetEventObject() != cells ||
        grid->IsCellEditControlShown() || row < 0 || column < 0) {
      event.Skip();
      return;
    }
    const wxRect cell = grid->CellToRect(row, column);
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, grid, row, column,
                      cell.GetX() + cell.GetWidth() / 2, cell.GetY() + cell.GetHeight() / 2);
    grid->GetEventHandler()->ProcessEvent(click);
  });
}

}  // namespace ui
