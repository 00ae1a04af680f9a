/*
 * Appends the Japanese year and month marks to the numbers as given, so "2024" and "05" become
 * 2024年05月; each mark is built once, on first use.
 */
#include "engine/DateLabels.h"

namespace {

const wxString& YearMark() {
  static const wxString mark = wxString::FromUTF8("年");
  return mark;
}

const wxString& MonthMark() {
  static const wxString mark = wxString::FromUTF8("月");
  return mark;
}

}  // namespace

wxString JapaneseYearLabel(const wxString& year) { return year + YearMark(); }

wxString JapaneseYearMonthLabel(const wxString& year, const wxString& month) {
  return year + YearMark() + month + MonthMark();
}

// The int form prints without padding, so 5 gives "5年".
wxString JapaneseYearLabel(int year) { return JapaneseYearLabel(wxString::Format("%d", year)); }
