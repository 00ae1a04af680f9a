#pragma once
// The filter lists of the picture choosers (the memo's "Opening an image for the diary", the memo
// settings' portrait, the edit frame's and the design editor's "Open image"), built in one place:
// each entry under the name the catalogue gives it, matching its extensions in any letter case.
// GTK matches a chooser's patterns by case, and cameras write "DSC0001.JPG".

#include <wx/string.h>

#include <initializer_list>

namespace ui {

// An entry of a picture chooser's list: every file, or the pictures of one kind.
enum class PictureFilter { kAll, kJpg, kBmp, kGif, kPcx, kPng, kPnm, kTga, kTif, kXpm };

// A file dialog's wildcard with these entries in this order.
wxString PictureWildcard(std::initializer_list<PictureFilter> entries);

// A chooser's pattern for the files of one extension written in any letter case: "*.[jJ][pP][gG]"
// for "jpg" (GTK's patterns take such sets).
wxString AnyCasePattern(const wxString& extension);

}  // namespace ui
