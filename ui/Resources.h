#pragma once
// The resource pictures of the program folder (share/tavimor/res), found by name, as a window's own
// controls show them: tools, picture buttons, a dialog's little pictures and the window's icon. The
// program runs with its program folder as working folder; the engine's Config::m_resDir names the
// same folder.
//
// Like every picture, a resource is decoded in the decoder process, never on the window's thread,
// which never waits for it: a picture held comes at once, any other is asked of the windows' own
// thread of pictures (engine/ShownPictures.h, PictureRequests::Turn::kWindow, which no page's
// picture delays) and the control shows a transparent stand-in of the picture's size meanwhile.
// The picture is put in its control when it arrives, also when the decoder rested meanwhile (it
// arrives once the rest is over) or could not start for a while.

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/toolbar.h>

#include <functional>

class wxStaticBitmap;
class wxTopLevelWindow;
class wxWindow;

namespace ui {

// The path of a resource: "weather/weather01.png" gives <program>/share/tavimor/res/weather/weather01.png.
wxString ResourcePath(const wxString& name);

// The resource picture `name` as it stands now: the picture when it is held; an empty bitmap when
// the file is missing or is no picture its header tells (never a log window); else a transparent
// stand-in of the size the picture's header declares, and `arrived` is called later on the window's
// thread with the picture once it arrived (never when it failed: the stand-in stays). Never calls
// `arrived` before it returns.
wxBitmap ResourcePicture(const wxString& name, std::function<void(const wxBitmap&)> arrived);

// A tool showing the resource picture `picture` (a transparent 24 x 24 picture when it is missing or
// unreadable, so that the tool stands), put in when it arrives.
void AddResourceTool(wxToolBar* toolBar, int id, const wxString& label, const wxString& picture,
                     const wxString& shortHelp);

// A named bitmap control showing the resource picture `picture` (nothing when it is missing or
// unreadable), put in when it arrives.
wxStaticBitmap* ResourceBitmap(wxWindow* parent, wxWindowID id, const wxString& picture, const wxString& name);

// Gives the window the program's icon (Tavimor.ico) once it can be read.
void SetProgramIcon(wxTopLevelWindow& window);

}  // namespace ui
