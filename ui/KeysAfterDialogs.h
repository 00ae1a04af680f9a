#pragma once
// When a modal dialog ends, the window it was shown over takes the keys back at once, as a user
// expects who goes on typing there (F10, a shortcut, Escape). The toolkit leaves that to the window
// manager, which hands the keys to a window only once that window has taken them: a dialog that ends
// right after another one ended over it (the export after its progress, the import after its last
// message) is gone before it took them, and then no window has the keys until the user clicks one.

namespace ui {

// Installed once, at the start: every modal dialog, the program's own and the toolkit's (choosers,
// message boxes), hands the keys back to the top-level window of its parent when it ends.
void GiveKeysBackWhenDialogsEnd();

}  // namespace ui
