#pragma once
// Pictures of the resource folder for the viewers' tools and window icons.

#include <wx/bitmap.h>
#include <wx/string.h>

class wxTopLevelWindow;

// A picture of share/tavimor/res as a bitmap; a missing or unreadable file gives a blank one so
// that the tool still stands.
wxBitmap ViewerPicture(const wxString& fileName);

// Gives the window the program's icon when the icon file can be read.
void SetWindowIcon(wxTopLevelWindow& window);
