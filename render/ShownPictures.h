#pragma once
// The pictures of a page, decoded at the size the page draws them. A page's view learns from its
// page's <img> tags how large each picture is drawn (DrawnPictureSides), decodes each picture no
// larger than that (pictures::LoadShownPicture) when wxHTML asks for it, and hands wxHTML the
// decoded picture under a location of its own (HandShownPicture), so that wxHTML neither decodes
// the file again nor keeps more pixels than the page shows. A picture that does not decode is
// never handed on: the view blocks it, and wxHTML draws its quiet broken-picture sign.

#include <wx/image.h>
#include <wx/string.h>

#include <map>

// The side of the square each picture of `html` is drawn within, by the location its <img> tag
// names: the larger of the tag's width and height in pixels. 0 for a picture that some tag draws at
// a size of its own or of the view (no width or height, or one in per cent).
std::map<wxString, int> DrawnPictureSides(const wxString& html);

// The location under which wxHTML finds `picture`, for one opening (the oldest unopened ones are
// dropped after a while).
wxString HandShownPicture(const wxImage& picture);

// True for such a location.
bool IsShownPictureLocation(const wxString& url);
