#pragma once
// Pictures for the pickers' buttons. A picture that is missing or unreadable gives an empty bitmap,
// so its button still stands in the grid and still returns its code.

#include "engine/LoadSave.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

inline wxBitmap LoadButtonPicture(const wxString& path) {
  wxImage image;
  if (wxFileName::FileExists(path) && !LoadSave::IsUnsafeGif(path)) {
    wxLogNull quiet;  // an unreadable file is shown as an empty button, not as a log window
    image.LoadFile(path, wxBITMAP_TYPE_ANY);
  }
  if (!image.IsOk()) return wxBitmap();
  return wxBitmap(image);
}
