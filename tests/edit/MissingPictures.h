#pragma once
// The pictures that lines of a diary's month files name but that are not there: none after any
// end of a record edit frame save. The paths are worked out here from the record marks, not by the
// save's own naming, so a wrong name in the save cannot hide itself.

#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <string>

inline wxArrayString MissingPictures(const wxString& dataFolder) {
  wxArrayString months;
  wxDir::GetAllFiles(dataFolder, &months, "??????.txt");
  wxArrayString missing;
  for (const wxString& month : months) {
    std::string bytes;
    if (!LoadSave::ReadFileBytes(month, bytes)) continue;
    for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n')) {
      if (line.empty()) continue;
      // A record line: its format mark, then its fields, each ended by the field mark.
      const wxArrayString fields = wxSplit(line, record::kFieldEnd, '\0');
      if (fields.size() <= record::kRecordKeyCount || fields[0] != "5") {
        ADD_FAILURE() << "not a record line in " << month << ": " << line;
        continue;
      }
      const wxString time = fields[1 + record::kTimeKey];
      for (const int key : {record::kImageKey, record::kImageOrgKey}) {
        const wxString name = fields[1 + key];
        if (name.empty()) continue;
        const wxString path = dataFolder + "/" + time.Left(4) + "/img/" + name;
        if (!wxFileName::FileExists(path)) missing.Add(path);
      }
    }
  }
  return missing;
}
