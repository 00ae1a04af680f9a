#pragma once
// The pictures that lines of a diary's month files name but that are not there: none after any
// end of a record edit frame save.

#include "edit/PictureRenames.h"
#include "engine/LoadSave.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <string>

inline wxArrayString MissingPictures(const wxString& dataFolder) {
  wxArrayString months;
  wxDir::GetAllFiles(dataFolder, &months, "??????.txt");
  wxArrayString lines;
  for (const wxString& month : months) {
    std::string bytes;
    if (!LoadSave::ReadFileBytes(month, bytes)) continue;
    for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n'))
      if (!line.empty()) lines.Add(line);
  }
  ::Index index;
  wxArrayString missing;
  for (const wxString& path : edit::PicturesNamedBy(index, lines))
    if (!wxFileName::FileExists(path)) missing.Add(path);
  return missing;
}
