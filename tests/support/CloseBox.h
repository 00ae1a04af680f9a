#pragma once
// The close box of a top-level window as the user clicks it: the window manager's request to close
// (WM_DELETE_WINDOW), sent through the display server. It arrives as an event of the window's
// thread, the next time that thread reads the display's events, and goes the toolkit's whole way (a
// window the toolkit deems unable to close drops it), which Close() skips.

class wxTopLevelWindow;

// False when the request could not be sent (no X display).
bool ClickCloseBox(wxTopLevelWindow* window);
