/*
 * Formats the stored version for the status line and runs the news check against the index.
 */
#include "ui/News.h"

#include "engine/RecordFormat.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

namespace ui {

wxString VersionText(const wxString& version) {
  // A missing field counts as 0, so "4.001" gives "4.1.0".
  const wxArrayString fields = wxSplit(version, '.', '\0');
  auto field = [&fields](size_t n) { return n < fields.size() ? record::ReadLeadingNumber(fields[n]) : 0; };
  return wxString::Format("%d.%d.%d", field(0), field(1), field(2));
}

bool CheckNews(Index& index, const wxString& version, const wxString& seenNumber, wxString& news) {
  news.clear();
  // The run counter advances first; false here means the check is not due.
  if (!index.AdvanceRunCount()) return false;
  long newest = 0;
  long number = 0;
  wxString message;
  if (!index.FetchNews(newest, number, message)) return false;
  wxString ownVersion = version;
  // The dots are removed so the version can be read as one number, e.g. "4.001.000" becomes
  // "4001000", before it is compared with the page's newest.
  ownVersion.Replace(".", wxEmptyString);
  if (record::ReadLeadingNumber(ownVersion) < newest) news = _(" The newest version has been published.");
  if (record::ReadLeadingNumber(seenNumber) < number) {
    news += _(" There are new announcements.");
    wxArrayString change;
    // Saved as GEN_INFO_NUMBER, so the same number no longer counts as new on later checks.
    change.Add(wxString::Format("GEN_INFO_NUMBER=%ld", number));
    index.SaveSettings(change);
  }
  return true;
}

}  // namespace ui
