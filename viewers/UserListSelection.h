#pragma once
// A list box that acts only on the selections the user makes. wxGTK selects the first item of a
// single-selection list, and reports it, when the list takes the focus; a viewer must not run a
// search because its one-click list got the focus. A selection counts when it follows a
// click on that item or a key pressed in the list.

#include <functional>

class wxListBox;

// Calls `picked` with the item of each selection the user makes in the list.
void BindUserSelection(wxListBox* list, std::function<void(int item)> picked);
