#pragma once
// Keys every dialog of the program answers alike.

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/grid.h>

namespace ui {

// Escape closes the dialog as its close box does: a close request that runs none of the dialog's
// button handlers, so a picker hands back nothing. While a grid cell is being edited, Escape
// stays with the grid and only drops that edit.
inline void CloseOnEscape(wxDialog* dialog) {
  dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers()) {
      event.Skip();
      return;
    }
    // The key starts at the window that has the focus and travels up to the dialog.
    auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
    for (wxWindow* w = from ? from : wxWindow::FindFocus(); w && w != dialog; w = w->GetParent()) {
      auto* grid = dynamic_cast<wxGrid*>(w);
      if (grid && grid->IsCellEditControlShown()) {
        event.Skip();
        return;
      }
    }
    dialog->Close(false);
  });
}

}  // namespace ui
