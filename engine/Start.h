#pragma once
// Loads the diary as a whole (registered month files, view setting lines, all records) and checks
// once at start that current.cfg names a diary, creating a first one when there is none.

#include "engine/Config.h"
#include "engine/DiaryLocation.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class Start : public Config {
 public:
  Start();
  ~Start() override;

  // The registered month-file names (the values of "GEN_DATA_FILE=" lines), in line order, each
  // once; values that are not month-file names (six digits and ".txt") are left out.
  wxArrayString GetMonthFileNames(const wxArrayString& settingLines) const;
  // The lines holding "VIEW_", in order, with every "\" made "/".
  wxArrayString GetViewLines(const wxArrayString& settingLines) const;
  // The record lines of all those month files, in list order, each file read once however often
  // it is listed (missing files add nothing).
  wxArrayString ReadMonthFiles(const wxArrayString& names) const;
  // Empties `records`, then fills it with ReadMonthFiles of the names.
  void LoadAllRecords(const wxArrayString& names, wxArrayString& records) const;
  // Whether a file may serve as a diary's settings file: it is named like one, or (being no
  // larger than a settings file can be) holds a "GEN_DIARY_ID=" line. Any other file would be
  // rewritten as settings at the next save, so nothing else is ever adopted.
  bool IsDiarySettingsFile(const wxString& path) const;
  // The start-up check of the diary location, as far as it needs nobody: selects the program
  // folder's diary, or makes a first one there, when current.cfg is missing. What is left to ask
  // or tell the user is the caller's.
  DiaryLocation SettleDiaryLocation() const;
};
