#pragma once
// The resource pictures of the program folder (share/tavimor/res), found by name, as a window's own
// controls show them: tools, picture buttons, a dialog's little pictures and the window's icon. The
// program runs with its program folder as working folder; the engine's Config::m_resDir names the
// same folder.
//
// They are the program's own pictures, installed with it, small and few: each is decoded at once in
// this process (pictures::LoadProgramPicture), so that a window stands with its pictures whatever
// the decoder that guards the diary's pictures is doing, also when none can start. A file outside
// that folder is never decoded here.

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/toolbar.h>

class wxStaticBitmap;
class wxTopLevelWindow;
class wxWindow;

namespace ui {

// The path of a resource: "weather/weather01.png" gives <program>/share/tavimor/res/weather/weather01.png.
wxString ResourcePath(const wxString& name);

// The resource picture `name`; an empty bitmap when the file is missing, is no picture, or is no
// resource (never a log window).
wxBitmap ResourcePicture(const wxString& name);

// A tool showing the resource picture `picture` (a transparent 24 x 24 picture when it is missing or
// unreadable, so that the tool stands).
void AddResourceTool(wxToolBar* toolBar, int id, const wxString& label, const wxString& picture,
                     const wxString& shortHelp);

// A named bitmap control showing the resource picture `picture` (nothing when it is missing or
// unreadable).
wxStaticBitmap* ResourceBitmap(wxWindow* parent, wxWindowID id, const wxString& picture, const wxString& name);

// Gives the window the program's icon (Tavimor.ico); the desktop's stays when it cannot be read.
void SetProgramIcon(wxTopLevelWindow& window);

}  // namespace ui
