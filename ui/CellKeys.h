#pragma once
// The keyboard's way to a grid cell's right-click command.

class wxGrid;

namespace ui {

// The Menu key and Shift+F10 on a grid cell do what a right click on it does: the grid reports a
// right click on its cursor cell, which its handler takes as from the mouse. A cell being edited
// keeps the keys for its text field's own menu.
void RightClickFromKeyboard(wxGrid* grid);

}  // namespace ui
