#pragma once
// The resource pictures of the program folder (share/tavimor/res), found by name. The program runs
// with its program folder as working folder; the engine's Config::m_resDir names the same folder.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

namespace ui {

// The path of a resource: "weather/weather01.png" gives <program>/share/tavimor/res/weather/weather01.png.
wxString ResourcePath(const wxString& name);
// The picture of a resource; invalid when it is missing or unreadable (never a log window).
wxImage LoadResourceImage(const wxString& name);
// The same as a bitmap; an empty bitmap when missing or unreadable, so a button showing it still stands.
wxBitmap LoadResourcePicture(const wxString& name);
// The picture of a tool: a transparent 24 x 24 picture when missing or unreadable, so the tool stands.
wxBitmap LoadToolPicture(const wxString& name);

}  // namespace ui
