#pragma once
// Lists that act only on what the user does in them. wxGTK selects the first row of a focused
// single-selection list by itself, and reports it, so a selection report alone is no act of the
// user's: a report counts only while a key moves the selection, or (for a list that keeps its
// selection) when it follows a press on that row.

#include <functional>

class wxListBox;

namespace ui {

// A list in which the user's act on a row chooses it at once (a chooser without a confirming
// button). A click on the row already selected reports no selection, so a click is taken from the
// mouse press itself. Calls `choose` with the row that the user clicked, double-clicked, moved to
// with the keyboard, or pressed Enter on.
void ChooseOnUserAct(wxListBox* list, std::function<void(int row)> choose);

// A list that keeps its selection (a viewer's one-click list: the focus must not run a search).
// Calls `picked` with the item of each selection the user makes in the list, by a click on that
// item or a key pressed in the list.
void BindUserSelection(wxListBox* list, std::function<void(int item)> picked);

}  // namespace ui
