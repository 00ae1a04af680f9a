#pragma once
// Every window opens within the screen it is on: one place fits a top-level window's rectangle
// to the client area of its display (the screen less the desktop's panels).

#include <wx/gdicmn.h>

#include <functional>

class wxScrolledWindow;
class wxSizer;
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

// A pane for a window's controls that scrolls where the window is fitted smaller than they ask (a
// low screen): every control keeps its size and none is squeezed over another. Built like a panel,
// with a sizer of its own; once the window is fitted around it, the scrolling is turned on
// (a pane that scrolls asks for no more room than its minimum, so the window would be fitted too small).
// Only up and down: the width of its controls is kept.
wxScrolledWindow* NewScrollingPane(wxWindow* parent, const wxString& name);
// Sizes the window around its sizer with the pane at its full size, keeps that as the window's
// minimum (which fitting it to a smaller screen lowers), then lets the pane scroll.
void FitAroundScrollingPane(wxTopLevelWindow& window, wxSizer* sizer, wxScrolledWindow& pane);

// Gives the window the least size at which its client area is `client` large, kept so when the
// desktop tells the window, after this, the frame it draws around it (the outer size then holds the
// frame besides the window's bars).
void SetLeastClientSize(wxTopLevelWindow& window, const wxSize& client);

// Widens a window that is too narrow for the desktop to show its title whole beside its buttons.
void WidenToShowTitle(wxTopLevelWindow& window);

// From now on every top-level window (frame or dialog) is widened to show its title and fitted to
// its display as it is shown, and fitted again when the frame the desktop draws around it, learnt
// after the window is shown, makes it reach past the display. What the desktop tells a window it
// hides or closes (that it has no frame) is not heard: the toolkit would take it for the frame of
// the windows it builds next, which then open at their smallest.
// Called once at start; calling it again changes nothing.
void FitWindowsToDisplayWhenShown();

// Runs `then` once the desktop has told the shown window the frame it draws around it: at once when
// the toolkit knew that frame already, else as soon as the window has it, or after a second when
// none is told (no window manager). Windows built before the toolkit knows any frame are shown the
// long way round, in which they are sized to almost nothing and open at their least size; those
// built in `then` take the size they are given. Nothing runs when the window has gone meanwhile.
void WhenFrameKnown(wxTopLevelWindow& shown, const std::function<void()>& then);

}  // namespace ui
