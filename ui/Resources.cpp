/*
 * Loads the program's resource pictures by name from Config::ProgramResourceDir and builds window
 * parts from them: tools, static bitmaps and the window icon. Each helper goes through
 * ResourcePicture, which returns an empty bitmap on any failure. Each caller then decides what
 * stands in its place: a transparent picture for a tool, an empty bitmap control, or no change of
 * icon.
 */
#include "ui/Resources.h"

#include "engine/Config.h"
#include "engine/Pictures.h"

#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/toplevel.h>

#include <cstring>

namespace ui {

namespace {

// A transparent picture of `size`: a tool stands with it where its own picture is missing.
wxBitmap Transparent(wxSize size) {
  wxImage image(size.x, size.y);
  // SetAlpha adds an alpha channel, and zeroing its width × height bytes makes every pixel fully
  // transparent, whatever the RGB data holds.
  image.SetAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(size.x) * size.y);
  return wxBitmap(image);
}

}  // namespace

wxString ResourcePath(const wxString& name) { return Config::ProgramResourceDir() + "/" + name; }

wxBitmap ResourcePicture(const wxString& name) {
  wxImage picture;
  if (!pictures::LoadProgramPicture(Config::ProgramResourceDir(), name, picture)) return wxBitmap();
  return wxBitmap(picture);
}

void AddResourceTool(wxToolBar* toolBar, int id, const wxString& label, const wxString& picture,
                     const wxString& shortHelp) {
  const wxBitmap shown = ResourcePicture(picture);
  toolBar->AddTool(id, label, shown.IsOk() ? shown : Transparent(wxSize(24, 24)), wxNullBitmap, wxITEM_NORMAL,
                   shortHelp, wxEmptyString);
}

wxStaticBitmap* ResourceBitmap(wxWindow* parent, wxWindowID id, const wxString& picture, const wxString& name) {
  return new wxStaticBitmap(parent, id, ResourcePicture(picture), wxDefaultPosition, wxDefaultSize, 0, name);
}

void SetProgramIcon(wxTopLevelWindow& window) {
  const wxBitmap picture = ResourcePicture("Tavimor.ico");
  if (!picture.IsOk()) return;
  wxIcon icon;
  icon.CopyFromBitmap(picture);
  window.SetIcon(icon);
}

}  // namespace ui
