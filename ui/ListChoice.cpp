#include "ui/ListChoice.h"

#include <wx/listbox.h>

#include <memory>

namespace ui {

namespace {

// True while a key pressed in the list is handled: the list moves its selection after the key's
// handler, while the key is still being handled.
std::shared_ptr<bool> WatchKeyMoves(wxListBox* list) {
  auto keyMoving = std::make_shared<bool>(false);
  list->Bind(wxEVT_KEY_DOWN, [list, keyMoving](wxKeyEvent& event) {
    *keyMoving = true;
    list->CallAfter([keyMoving] { *keyMoving = false; });
    event.Skip();
  });
  return keyMoving;
}

}  // namespace

void ChooseOnUserAct(wxListBox* list, std::function<void(int row)> choose) {
  // The press is not passed on: the chooser acts on it, the list need not select the row first.
  auto click = [list, choose](wxMouseEvent& event) {
    const int row = list->HitTest(event.GetPosition());
    if (row != wxNOT_FOUND) choose(row);
  };
  list->Bind(wxEVT_LEFT_DOWN, click);
  list->Bind(wxEVT_LEFT_DCLICK, click);
  const auto keyMoving = WatchKeyMoves(list);
  list->Bind(wxEVT_LISTBOX, [keyMoving, choose](wxCommandEvent& event) {
    if (*keyMoving && event.GetInt() != wxNOT_FOUND) choose(event.GetInt());
  });
  // wxGTK reports Enter on the selected row as a double click of the list.
  list->Bind(wxEVT_LISTBOX_DCLICK, [choose](wxCommandEvent& event) {
    if (event.GetInt() != wxNOT_FOUND) choose(event.GetInt());
  });
}

void BindUserSelection(wxListBox* list, std::function<void(int item)> picked) {
  // The item under the last mouse press, until its selection arrives.
  auto clickedItem = std::make_shared<int>(wxNOT_FOUND);
  list->Bind(wxEVT_LEFT_DOWN, [list, clickedItem](wxMouseEvent& event) {
    *clickedItem = list->HitTest(event.GetPosition());
    event.Skip();
  });
  const auto keyMoving = WatchKeyMoves(list);
  list->Bind(wxEVT_LISTBOX, [clickedItem, keyMoving, picked](wxCommandEvent& event) {
    const int item = event.GetInt();
    const bool clicked = item != wxNOT_FOUND && item == *clickedItem;
    if (clicked) *clickedItem = wxNOT_FOUND;
    if (item != wxNOT_FOUND && (clicked || *keyMoving)) picked(item);
  });
}

}  // namespace ui
