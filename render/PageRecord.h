#pragma once
// A record line split once into the fields a page shows, so that a page reads each record once
// instead of searching the line again for every field it writes.

#include "engine/Config.h"

#include <wx/string.h>

#include <cstddef>

struct PageRecord {
  wxString time;
  wxString weather;
  wxString theme;
  wxString title;      // the Toki layout's header mode
  wxString key;
  wxString position;
  wxString image;
  wxString imageorg;
  wxString hyperlink;
  bool linkPhoto = false;  // "linkphoto" is "True"
  // The diary text, read where it stands in the record line (or in `ownDiary` for older lines):
  // it is the longest field, and a page only reads it once.
  const wchar_t* diary = nullptr;
  size_t diaryLength = 0;
  wxString ownDiary;

  // The fields of the line, as Config::GetRecordField answers them. The line must outlive the
  // object.
  PageRecord(const Config& config, const wxString& line);
  PageRecord(const PageRecord&) = delete;
  PageRecord& operator=(const PageRecord&) = delete;
};
