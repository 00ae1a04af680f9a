#include "ui/ListToggle.h"

#include <wx/listbox.h>

namespace ui {

void ToggleOnClick(wxListBox* list, DoubleClick doubleClick) {
  auto toggle = [list](wxMouseEvent& event) {
    const int row = list->HitTest(event.GetPosition());
    if (row == wxNOT_FOUND) return;
    list->SetFocus();
    if (list->IsSelected(row)) list->Deselect(row);
    else list->SetSelection(row);
    wxCommandEvent changed(wxEVT_LISTBOX, list->GetId());
    changed.SetEventObject(list);
    changed.SetInt(row);
    list->GetEventHandler()->ProcessEvent(changed);
  };
  list->Bind(wxEVT_LEFT_DOWN, toggle);
  if (doubleClick == DoubleClick::Toggles) list->Bind(wxEVT_LEFT_DCLICK, toggle);
}

}  // namespace ui
