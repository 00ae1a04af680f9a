#include "exchange/ExportRecords.h"

#include "engine/RecordFormat.h"

namespace {

const size_t kPreviewCount = 20;

// The bound a date text gives, when it is one.
bool DateBound(Index& index, const wxString& text, long& bound) {
  return record::CountTokens(text, "/") == 3 && index.DateToNumber(text, bound);
}

}  // namespace

wxArrayString RecordsInDateRange(Index& index, const wxArrayString& records, const wxString& startText,
                                 const wxString& endText) {
  wxArrayString kept = records;
  long bound = 0;
  if (DateBound(index, startText, bound)) kept = index.FilterByDate(bound, "<", kept);
  if (DateBound(index, endText, bound)) kept = index.FilterByDate(bound, ">", kept);
  return kept;
}

wxArrayString PreviewRecords(const wxArrayString& records, const wxString& which) {
  if (which != "20" || records.size() <= kPreviewCount) return records;
  wxArrayString last;
  last.Alloc(kPreviewCount);
  for (size_t i = records.size() - kPreviewCount; i < records.size(); ++i) last.Add(records[i]);
  return last;
}
