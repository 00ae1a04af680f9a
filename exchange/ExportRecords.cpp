/*
 * Narrows the records the export dialog works on: by the date range when it is on, and for the
 * preview to the newest ones. The range and the preview cut each return either the input list
 * itself or a copy of the records they keep.
 */
#include "exchange/ExportRecords.h"

#include "engine/RecordFormat.h"

#include <wx/intl.h>

namespace {

const size_t kPreviewCount = 20;

// The bound a date text gives, when it is one.
bool DateBound(Index& index, const wxString& text, long& bound) {
  // "2024/5" has two parts and leaves its side open without being parsed.
  return record::CountTokens(text, "/") == 3 && index.DateToNumber(text, bound);
}

// Where a preview's records start in a list of `count`.
size_t FirstPreviewed(size_t count, const wxString& which) {
  // For 25 records under "20" this gives 5, so 20 remain; for 20 records or fewer it gives 0,
  // meaning all.
  return which == "20" && count > kPreviewCount ? count - kPreviewCount : 0;
}

wxArrayString RecordsFrom(const wxArrayString& records, size_t first) {
  wxArrayString kept;
  kept.Alloc(records.size() - first);
  for (size_t i = first; i < records.size(); ++i) kept.Add(records[i]);
  return kept;
}

}  // namespace

wxArrayString RecordsInDateRange(Index& index, const wxArrayString& records, const wxString& startText,
                                 const wxString& endText) {
  wxArrayString kept = records;
  long bound = 0;
  if (DateBound(index, startText, bound)) kept = index.FilterByDate(bound, "<", kept);
  // The two bounds apply independently, so an open start still leaves the end bound in force.
  if (DateBound(index, endText, bound)) kept = index.FilterByDate(bound, ">", kept);
  return kept;
}

const wxArrayString& RecordsOfRange(Index& index, const wxArrayString& records, const ExportDateRange& range,
                                    wxArrayString& kept) {
  // No copy is made: `kept` stays as the caller left it.
  if (!range.on) return records;
  kept = RecordsInDateRange(index, records, range.startText, range.endText);
  return kept;
}

wxArrayString PreviewRecords(const wxArrayString& records, const wxString& which) {
  const size_t first = FirstPreviewed(records.size(), which);
  return first == 0 ? records : RecordsFrom(records, first);
}

void CutToPreview(wxArrayString& records, const wxString& which) {
  const size_t first = FirstPreviewed(records.size(), which);
  if (first == 0) return;
  wxArrayString last = RecordsFrom(records, first);
  // Swapping puts the kept tail into the list without copying it again.
  records.swap(last);
}

wxString PreviewHintText(size_t shown, size_t collected) {
  if (collected == 0) return _("There is no record to export.");
  if (shown < collected)
    return _("Shows the data of the last 20. Click on the \"All preview\" to view all of the data.");
  return _("Shows all of the records to export.");
}
