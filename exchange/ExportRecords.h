#pragma once
// Which records the export dialog writes and previews: the date range of "Specifying the date",
// the preview's cut to the newest records, and the line that tells which the preview shows.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The records, in their order, that lie within the date range: on or after the start day, on or
// before the end day. A bound whose text is not a date of three "/"-separated parts leaves that
// side open; while a bound applies, a record whose time is no date drops out.
wxArrayString RecordsInDateRange(Index& index, const wxArrayString& records, const wxString& startText,
                                 const wxString& endText);

// "Specifying the date" and its two texts, as the user set them.
struct ExportDateRange {
  bool on = false;
  wxString startText;
  wxString endText;
};

// The records the export works on: those of the range when it is on (kept in `kept`), else the
// records themselves, not copied.
const wxArrayString& RecordsOfRange(Index& index, const wxArrayString& records, const ExportDateRange& range,
                                    wxArrayString& kept);

// The records a preview shows: for "20" the last 20 of them, for anything else all.
wxArrayString PreviewRecords(const wxArrayString& records, const wxString& which);
// The same cut made in the list itself, which copies no record.
void CutToPreview(wxArrayString& records, const wxString& which);

// The line under the export dialog's preview, which tells what it shows: `shown` records of the
// `collected` ones the export would write.
wxString PreviewHintText(size_t shown, size_t collected);
