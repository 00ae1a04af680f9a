#pragma once
// A list in which the user's act on a row chooses it at once (a chooser without a confirming
// button). wxGTK selects the first row of a focused single-selection list by itself, and reports
// it; a click on that row then reports nothing, since it is already selected. So a click is taken
// from the mouse press itself, and a selection report counts only while a key moves the selection.

#include <functional>

class wxListBox;

namespace ui {

// Calls `choose` with the row that the user clicked, double-clicked, moved to with the keyboard, or
// pressed Enter on.
void ChooseOnUserAct(wxListBox* list, std::function<void(int row)> choose);

}  // namespace ui
