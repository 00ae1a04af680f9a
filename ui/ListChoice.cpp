#include "ui/ListChoice.h"

#include <wx/listbox.h>

#include <memory>

namespace ui {

void ChooseOnUserAct(wxListBox* list, std::function<void(int row)> choose) {
  auto keyMoving = std::make_shared<bool>(false);
  // The press is not passed on: the chooser acts on it, the list need not select the row first.
  auto click = [list, choose](wxMouseEvent& event) {
    const int row = list->HitTest(event.GetPosition());
    if (row != wxNOT_FOUND) choose(row);
  };
  list->Bind(wxEVT_LEFT_DOWN, click);
  list->Bind(wxEVT_LEFT_DCLICK, click);
  list->Bind(wxEVT_KEY_DOWN, [list, keyMoving](wxKeyEvent& event) {
    // The list moves its selection after this handler, while the key is still being handled.
    *keyMoving = true;
    list->CallAfter([keyMoving] { *keyMoving = false; });
    event.Skip();
  });
  list->Bind(wxEVT_LISTBOX, [keyMoving, choose](wxCommandEvent& event) {
    if (*keyMoving && event.GetInt() != wxNOT_FOUND) choose(event.GetInt());
  });
  // wxGTK reports Enter on the selected row as a double click of the list.
  list->Bind(wxEVT_LISTBOX_DCLICK, [choose](wxCommandEvent& event) {
    if (event.GetInt() != wxNOT_FOUND) choose(event.GetInt());
  });
}

}  // namespace ui
