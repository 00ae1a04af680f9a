/*
 * Turns files of the relative folder share/tavimor/res into tool bitmaps and the window icon,
 * without error messages when a file is missing or unreadable.
 */
#include "viewers/ViewerPictures.h"

#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <cstring>

wxBitmap ViewerPicture(const wxString& fileName) {
  const wxString path = "share/tavimor/res/" + fileName;
  wxImage image;
  if (wxFileExists(path)) {
    wxLogNull quiet;
    image.LoadFile(path, wxBITMAP_TYPE_ANY);
  }
  // A failed load leaves the image not ok, so a 24 by 24 image with every alpha byte zero, fully
  // transparent, is returned instead.
  if (!image.IsOk()) {
    image.Create(24, 24);
    image.SetAlpha();
    std::memset(image.GetAlpha(), 0, 24 * 24);
  }
  return wxBitmap(image);
}

void SetWindowIcon(wxTopLevelWindow& window) {
  wxLogNull quiet;
  wxImage icon;
  if (wxFileExists("share/tavimor/res/Tavimor.ico") &&
      icon.LoadFile("share/tavimor/res/Tavimor.ico", wxBITMAP_TYPE_ANY) && icon.IsOk()) {
    wxIcon frameIcon;
    frameIcon.CopyFromBitmap(wxBitmap(icon));
    window.SetIcon(frameIcon);
  }
}
