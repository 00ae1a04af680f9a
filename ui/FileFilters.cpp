/*
 * Builds the wildcard strings of file choosers from FileFilter entries. Each entry becomes a
 * translated name and its patterns, an extension written as a set of both cases per letter. The
 * picture entries are made from PictureFilter values; the record variant also drops the extensions
 * the record format refuses. Entry names stay untranslated keys until ChooserWildcard translates
 * them.
 */
#include "ui/FileFilters.h"

#include "engine/RecordFormat.h"

#include <wx/intl.h>

namespace ui {

namespace {

// The text with each letter a set of its two cases: "*.[jJ][pP][gG]" for "*.jpg" (GTK's patterns
// take such sets).
wxString AnyCase(const wxString& text) {
  wxString pattern;
  for (wxUniChar c : text) {
    // Each character is lowered and raised on its own; one with a single case (a digit, '.', '*')
    // is written as it is, so "tif" gives "[tT][iI][fF]".
    const wxString lower = wxString(c).Lower();
    const wxString upper = wxString(c).Upper();
    pattern << (lower == upper ? lower : "[" + lower + upper + "]");
  }
  return pattern;
}

wxString PatternsOf(const FileFilter& entry) {
  // An entry with a file name lists that name alone, and its extensions are not looked at.
  if (!entry.fileName.empty()) return AnyCase(entry.fileName);
  wxString patterns;
  for (const wxString& extension : entry.extensions) {
    // An entry's patterns are joined by ';': {"jpg", "jpeg"} gives
    // "*.[jJ][pP][gG];*.[jJ][pP][eE][gG]".
    if (!patterns.empty()) patterns << ";";
    patterns << "*." << AnyCase(extension);
  }
  // "*" and not "*.*" for every file: GTK's "*.*" hides the names without a dot.
  return patterns.empty() ? wxString("*") : patterns;
}

FileFilter PictureEntry(PictureFilter filter) {
  switch (filter) {
    case PictureFilter::kAll: return EveryFile();
    // A JPEG is written ".jpeg" too, a TIFF ".tiff": the entries keep the names they always had.
    case PictureFilter::kJpg: return FilesWithExtensions(wxTRANSLATE("JPG file (*.jpg)"), {"jpg", "jpeg"});
    case PictureFilter::kBmp: return FilesWithExtensions(wxTRANSLATE("BMP files (*.bmp)"), {"bmp"});
    case PictureFilter::kGif: return FilesWithExtensions(wxTRANSLATE("GIF files (*.gif)"), {"gif"});
    case PictureFilter::kPcx: return FilesWithExtensions(wxTRANSLATE("PCX file (*.pcx)"), {"pcx"});
    case PictureFilter::kPng: return FilesWithExtensions(wxTRANSLATE("PNG file (*.png)"), {"png"});
    case PictureFilter::kPnm: return FilesWithExtensions(wxTRANSLATE("PNM file (*.pnm)"), {"pnm"});
    case PictureFilter::kTga: return FilesWithExtensions(wxTRANSLATE("TGA file (*.tga)"), {"tga"});
    case PictureFilter::kTif: return FilesWithExtensions(wxTRANSLATE("TIF file (*.tif)"), {"tif", "tiff"});
    case PictureFilter::kXpm: return FilesWithExtensions(wxTRANSLATE("XPM file (*.xpm)"), {"xpm"});
  }
  // Reached only by a value outside the listed ones, which lists every file.
  return EveryFile();
}

}  // namespace

FileFilter FilesWithExtensions(const char* name, std::vector<wxString> extensions) {
  return {name, std::move(extensions), wxString()};
}

FileFilter FilesNamed(const char* name, const wxString& fileName) { return {name, {}, fileName}; }

// A null name takes the default key; translation waits until the wildcard is built.
FileFilter EveryFile(const char* name) { return {name ? name : wxTRANSLATE("ALL file (*.*)"), {}, wxString()}; }

wxString ChooserWildcard(const std::vector<FileFilter>& entries) {
  wxString wildcard;
  for (const FileFilter& entry : entries) {
    if (!wildcard.empty()) wildcard << "|";
    // The wildcard alternates a shown name and its patterns, all joined by '|': two entries give
    // "name1|patterns1|name2|patterns2".
    wildcard << wxGetTranslation(entry.name) << "|" << PatternsOf(entry);
  }
  return wildcard;
}

wxString PictureWildcard(std::initializer_list<PictureFilter> entries) {
  std::vector<FileFilter> list;
  for (PictureFilter filter : entries) list.push_back(PictureEntry(filter));
  return ChooserWildcard(list);
}

wxString RecordPictureWildcard(std::initializer_list<PictureFilter> entries) {
  std::vector<FileFilter> list;
  for (PictureFilter filter : entries) {
    FileFilter entry = PictureEntry(filter);
    // The every-file entry has no extensions and is kept whole. A kind whose every extension is
    // refused is dropped; one with some refused keeps only the taken ones, under its unchanged
    // name.
    const bool everyFile = entry.extensions.empty();
    std::vector<wxString> taken;
    for (const wxString& extension : entry.extensions)
      if (record::IsPictureExtension(extension)) taken.push_back(extension);
    if (!everyFile && taken.empty()) continue;
    entry.extensions = taken;
    list.push_back(entry);
  }
  return ChooserWildcard(list);
}

}  // namespace ui
