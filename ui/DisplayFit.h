#pragma once
// Every window opens within the screen it is on: one place fits a top-level window's rectangle
// to the client area of its display (the screen less the desktop's panels).

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace ui {

// The rectangle made no larger than the area, side by side, then moved the least so that it lies
// within the area.
wxRect RectWithin(const wxRect& rect, const wxRect& area);

// The client area of the display that shows the window: the display under its centre, or else
// its parent's, or else the first display.
wxRect DisplayAreaOf(const wxWindow& window);

// Fits the window's rectangle into its display's client area. A window larger than the area is
// made as large as the area (its minimum lowered to match, so the user can keep it so); one
// reaching past an edge is moved back. A window that fits stays as it is.
void FitToDisplay(wxTopLevelWindow& window);

// From now on every top-level window (frame or dialog) is fitted to its display as it is shown.
// Called once at start; calling it again changes nothing.
void FitWindowsToDisplayWhenShown();

}  // namespace ui
