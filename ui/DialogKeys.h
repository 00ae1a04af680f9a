#pragma once
// Keys every dialog of the program answers alike: Escape, and Return where a dialog has a default
// button.

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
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

// Return (and the keypad's Enter) takes the dialog's default button, as Escape takes Cancel. GTK
// hands it to that button from a one-line field; from a list to choose from (a choice list, a
// read-only combo box), whose own Return would only open the list, it is handed over here. A button
// with the focus keeps Return for itself, and so does a list that is open.
inline void ReturnTakes(wxDialog* dialog, wxButton* button) {
  button->SetDefault();
  dialog->Bind(wxEVT_CHAR_HOOK, [button](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!from) from = wxWindow::FindFocus();
    // On GTK a combo box is a choice list too; one that takes typing keeps Return for its text.
    auto* combo = dynamic_cast<wxComboBox*>(from);
    const bool listToChooseFrom = combo ? combo->HasFlag(wxCB_READONLY) : dynamic_cast<wxChoice*>(from) != nullptr;
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || !listToChooseFrom) {
      event.Skip();
      return;
    }
    if (!button->IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  });
}

}  // namespace ui
