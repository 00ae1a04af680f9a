/*
 * Makes a multiple-selection list toggle one item per click, and refills a list without losing
 * what was chosen. ToggleOnClick handles the mouse press itself and sends the selection event by
 * hand. SetItemsKeepingChosen remembers the chosen items by their text before it replaces them.
 */
#include "ui/ListToggle.h"

#include <wx/listbox.h>

#include <set>
#include <string>

namespace ui {

void ToggleOnClick(wxListBox* list, DoubleClick doubleClick) {
  // The press is not skipped, so the list's own click handling, which would replace the selection,
  // never runs; that is why the focus is set here.
  auto toggle = [list](wxMouseEvent& event) {
    const int row = list->HitTest(event.GetPosition());
    if (row == wxNOT_FOUND) return;
    list->SetFocus();
    if (list->IsSelected(row)) list->Deselect(row);
    else list->SetSelection(row);
    // A change made from code sends no event, so this one stands in for the toolkit's report.
    wxCommandEvent changed(wxEVT_LISTBOX, list->GetId());
    changed.SetEventObject(list);
    changed.SetInt(row);
    list->GetEventHandler()->ProcessEvent(changed);
  };
  list->Bind(wxEVT_LEFT_DOWN, toggle);
  if (doubleClick == DoubleClick::Toggles) list->Bind(wxEVT_LEFT_DCLICK, toggle);
}

void SetItemsKeepingChosen(wxListBox* list, const wxArrayString& items) {
  // Chosen items are kept by text, so after the refill every item with a chosen text is chosen,
  // duplicates included.
  std::set<std::wstring> chosen;
  for (unsigned int row = 0; row < list->GetCount(); ++row) {
    if (list->IsSelected(static_cast<int>(row))) chosen.insert(list->GetString(row).ToStdWstring());
  }
  list->Set(items);
  for (size_t row = 0; row < items.size(); ++row) {
    if (chosen.count(items[row].ToStdWstring())) list->SetSelection(static_cast<int>(row));
  }
}

}  // namespace ui
