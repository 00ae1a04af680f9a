#include "viewers/UserListSelection.h"

#include <wx/listbox.h>

#include <memory>

namespace {

struct SelectionWatch {
  int clickedItem = wxNOT_FOUND;  // the item under the last mouse press, until its selection arrives
  bool keyMoving = false;         // a key pressed in the list is being handled
};

}  // namespace

void BindUserSelection(wxListBox* list, std::function<void(int item)> picked) {
  auto watch = std::make_shared<SelectionWatch>();
  list->Bind(wxEVT_LEFT_DOWN, [list, watch](wxMouseEvent& event) {
    watch->clickedItem = list->HitTest(event.GetPosition());
    event.Skip();
  });
  list->Bind(wxEVT_KEY_DOWN, [list, watch](wxKeyEvent& event) {
    // The list moves its selection after this handler, while the key is still being handled.
    watch->keyMoving = true;
    list->CallAfter([watch] { watch->keyMoving = false; });
    event.Skip();
  });
  list->Bind(wxEVT_LISTBOX, [watch, picked](wxCommandEvent& event) {
    const int item = event.GetInt();
    const bool clicked = item != wxNOT_FOUND && item == watch->clickedItem;
    if (clicked) watch->clickedItem = wxNOT_FOUND;
    if (item != wxNOT_FOUND && (clicked || watch->keyMoving)) picked(item);
  });
}
