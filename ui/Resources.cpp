#include "ui/Resources.h"

#include "engine/Config.h"
#include "engine/LoadSave.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <cstring>

namespace ui {

wxString ResourcePath(const wxString& name) { return Config::ResourceDirOf(wxGetCwd()) + "/" + name; }

wxImage LoadResourceImage(const wxString& name) {
  const wxString path = ResourcePath(name);
  wxImage image;
  if (wxFileExists(path) && !LoadSave::IsUnsafeGif(path)) {
    wxLogNull quiet;
    image.LoadFile(path, wxBITMAP_TYPE_ANY);
  }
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
    memset(image.GetAlpha(), 0, 24 * 24);
  }
  return wxBitmap(image);
}

}  // namespace ui
