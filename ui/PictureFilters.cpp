/*
 * Builds the wildcard strings of the picture choosers. PictureWildcard takes each requested
 * filter's entry from EntryOf, turns each of its extensions into a pattern of any letter case with
 * AnyCasePattern, and joins the entries as "name|patterns" pairs. The names are only marked for
 * the catalogue here and are translated when the wildcard is built, so the language in force at
 * that moment applies.
 */
#include "ui/PictureFilters.h"

#include <wx/intl.h>

#include <vector>

namespace ui {

namespace {

struct Entry {
  const char* name;                     // the catalogue's key
  std::vector<const char*> extensions;  // none: every file
};

// Maps each filter to its entry. The names are only marked with wxTRANSLATE here; wxGetTranslation
// in PictureWildcard translates them.
Entry EntryOf(PictureFilter filter) {
  switch (filter) {
    case PictureFilter::kAll: return {wxTRANSLATE("ALL file (*.*)"), {}};
    // A JPEG is written ".jpeg" too; the entry keeps the name it always had.
    case PictureFilter::kJpg: return {wxTRANSLATE("JPG file (*.jpg)"), {"jpg", "jpeg"}};
    case PictureFilter::kBmp: return {wxTRANSLATE("BMP files (*.bmp)"), {"bmp"}};
    case PictureFilter::kGif: return {wxTRANSLATE("GIF files (*.gif)"), {"gif"}};
    case PictureFilter::kPcx: return {wxTRANSLATE("PCX file (*.pcx)"), {"pcx"}};
    case PictureFilter::kPng: return {wxTRANSLATE("PNG file (*.png)"), {"png"}};
    case PictureFilter::kPnm: return {wxTRANSLATE("PNM file (*.pnm)"), {"pnm"}};
    case PictureFilter::kTga: return {wxTRANSLATE("TGA file (*.tga)"), {"tga"}};
    case PictureFilter::kTif: return {wxTRANSLATE("TIF file (*.tif)"), {"tif"}};
    case PictureFilter::kXpm: return {wxTRANSLATE("XPM file (*.xpm)"), {"xpm"}};
  }
  // Reached only for a value outside the listed enumerators: such a value falls back to the
  // every-file entry.
  return {wxTRANSLATE("ALL file (*.*)"), {}};
}

}  // namespace

wxString AnyCasePattern(const wxString& extension) {
  wxString pattern = "*.";
  // A character whose lower and upper case are the same, such as a digit, is written as itself:
  // "mp4" gives "*.[mM][pP]4".
  for (wxUniChar c : extension) {
    const wxString lower = wxString(c).Lower();
    const wxString upper = wxString(c).Upper();
    pattern << (lower == upper ? lower : "[" + lower + upper + "]");
  }
  return pattern;
}

wxString PictureWildcard(std::initializer_list<PictureFilter> entries) {
  wxString wildcard;
  for (PictureFilter filter : entries) {
    const Entry entry = EntryOf(filter);
    wxString patterns;
    for (const char* extension : entry.extensions) {
      // The extensions of one entry are joined by ';': kJpg gives
      // "*.[jJ][pP][gG];*.[jJ][pP][eE][gG]".
      if (!patterns.empty()) patterns << ";";
      patterns << AnyCasePattern(extension);
    }
    // "*" and not "*.*" for every file: GTK's "*.*" hides the names without a dot.
    if (patterns.empty()) patterns = "*";
    // Entries are separated by '|' too, so names and patterns alternate: {kAll, kPng} gives "<ALL
    // name>|*|<PNG name>|*.[pP][nN][gG]".
    if (!wildcard.empty()) wildcard << "|";
    wildcard << wxGetTranslation(entry.name) << "|" << patterns;
  }
  return wildcard;
}

}  // namespace ui
