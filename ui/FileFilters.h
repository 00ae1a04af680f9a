#pragma once
// The filter lists of every file chooser, built by one rule: an entry lists the files it names in
// any letter case (GTK matches a chooser's patterns by case, and cameras, archivers and other
// systems write "DSC0001.JPG", "OLD.ZIP", "c.TIFF"), and an entry of every file lists the names
// without a dot too (GTK's "*.*" hides them). The picture choosers' entries are built here as well;
// a chooser of a record's picture offers only the kinds a record's picture takes.

#include <wx/string.h>

#include <initializer_list>
#include <vector>

namespace ui {

// One entry of a chooser's list: the name it shows (the catalogue's key, marked with wxTRANSLATE
// where it is written, translated when the list is built) and the files it lists: those of its
// extensions (the first is the one a name typed into a save chooser takes), or those of its one
// file name; with neither, every file.
struct FileFilter {
  const char* name;
  std::vector<wxString> extensions;
  wxString fileName;
};

FileFilter FilesWithExtensions(const char* name, std::vector<wxString> extensions);
FileFilter FilesNamed(const char* name, const wxString& fileName);
// Every file, under the name "ALL file (*.*)" unless another is given.
FileFilter EveryFile(const char* name = nullptr);

// A file dialog's wildcard of these entries in this order.
wxString ChooserWildcard(const std::vector<FileFilter>& entries);

// An entry of a picture chooser's list: every file, or the pictures of one kind.
enum class PictureFilter { kAll, kJpg, kBmp, kGif, kPcx, kPng, kPnm, kTga, kTif, kXpm };

// A picture chooser's wildcard with the entries of these kinds in this order (the picture loader
// reads every kind: a portrait, a design's pictures).
wxString PictureWildcard(std::initializer_list<PictureFilter> entries);
// The same for a chooser of a record's picture: a kind whose files a record's picture does not
// take (TIF) is left out, so that the chooser offers nothing its window then refuses.
wxString RecordPictureWildcard(std::initializer_list<PictureFilter> entries);

}  // namespace ui
