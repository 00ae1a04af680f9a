#include "ui/Resources.h"

#include "engine/Config.h"
#include "engine/Pictures.h"

#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/toplevel.h>

#include <cstring>

namespace ui {

wxString ResourcePath(const wxString& name) { return Config::ResourceDirOf(wxGetCwd()) + "/" + name; }

wxImage LoadResourceImage(const wxString& name) {
  wxImage image;
  pictures::LoadPicture(ResourcePath(name), image);
  return image;
}

wxBitmap LoadResourcePicture(const wxString& name) {
  const wxImage image = LoadResourceImage(name);
  if (!image.IsOk()) return wxBitmap();
  return wxBitmap(image);
}

wxBitmap LoadToolPicture(const wxString& name) {
  wxImage image = LoadResourceImage(name);
  if (!image.IsOk()) {
    image.Create(24, 24);
    image.SetAlpha();
    std::memset(image.GetAlpha(), 0, 24 * 24);
  }
  return wxBitmap(image);
}

void SetProgramIcon(wxTopLevelWindow& window) {
  const wxImage image = LoadResourceImage("Tavimor.ico");
  if (!image.IsOk()) return;
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  window.SetIcon(icon);
}

}  // namespace ui
