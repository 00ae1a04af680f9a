#pragma once
// A frame's status bar as tall as its text needs.

class wxStatusBar;

namespace ui {

// Makes the bar tall enough for a line of Japanese as well as of Latin text. GTK sizes a status
// bar for the Latin font; Japanese, drawn in the fallback font, is taller and would be cut at the
// top and the bottom of its field. Call it once the bar is the frame's.
void FitStatusBarToText(wxStatusBar& bar);

}  // namespace ui
