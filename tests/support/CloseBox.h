#pragma once
// The close box of a top-level window as the user clicks it: the window manager's request to close
// (WM_DELETE_WINDOW), as it reaches the program, put into the toolkit's queue of events. It is
// handled the next time the window's thread handles its events, and goes the toolkit's whole way
// (a window the toolkit deems unable to close drops it), which Close() skips.

class wxTopLevelWindow;

// False when the request could not be put (no display).
bool ClickCloseBox(wxTopLevelWindow* window);
