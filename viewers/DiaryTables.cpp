#include "viewers/DiaryTables.h"

#include "engine/Index.h"
#include "engine/RecordFormat.h"

#include <algorithm>

namespace {

// The index of the first of "1990" .. "2069" that the text holds, or -1. The first in that order
// is the smallest that stands anywhere in the text: one pass over its runs of four digits finds it.
int YearOf(const wxString& text) {
  int first = -1;
  const wchar_t* const chars = text.wx_str();
  const size_t length = text.length();
  for (size_t at = 0; at + 4 <= length; ++at) {
    int number = 0;
    size_t digits = 0;
    for (; digits < 4 && chars[at + digits] >= L'0' && chars[at + digits] <= L'9'; ++digits)
      number = number * 10 + (chars[at + digits] - L'0');
    if (digits < 4) continue;
    const int year = number - DiaryTables::kFirstYear;
    if (year >= 0 && year < DiaryTables::kYearCount && (first < 0 || year < first)) first = year;
  }
  return first;
}

// The month (0 for January) of the first of "/01/" .. "/12/" that the text holds after its first
// character, or -1.
int MonthOf(const wxString& text) {
  static const char* const patterns[12] = {"/01/", "/02/", "/03/", "/04/", "/05/", "/06/",
                                           "/07/", "/08/", "/09/", "/10/", "/11/", "/12/"};
  for (int m = 0; m < 12; ++m)
    if (text.Find(patterns[m]) > 0) return m;
  return -1;
}

// A date text as a number: its digits with the "/" taken out, read as a leading whole number.
long DateDigits(wxString text) {
  text.Replace("/", "");
  return record::ReadLeadingNumber(text);
}

}  // namespace

void DiaryTables::TakeAllRecords(wxArrayString&& records) {
  m_all.swap(records);
  records.clear();
  ShowAllRecords();
}

void DiaryTables::TakeHits(wxArrayString&& hits) {
  m_hits.swap(hits);
  hits.clear();
  m_showsHits = true;
  TableShownSet();
}

void DiaryTables::ShowAllRecords() {
  m_hits.clear();
  m_showsHits = false;
  TableShownSet();
}

void DiaryTables::Swap(DiaryTables& built) {
  m_all.swap(built.m_all);
  m_hits.swap(built.m_hits);
  std::swap(m_showsHits, built.m_showsHits);
  m_dateList.swap(built.m_dateList);
  m_shownDates.swap(built.m_shownDates);
  m_years.swap(built.m_years);
  m_otherYears.swap(built.m_otherYears);
  m_requestedYear.swap(built.m_requestedYear);
  m_cachedYear.swap(built.m_cachedYear);
  m_months.swap(built.m_months);
  m_lookup.swap(built.m_lookup);
}

void ReadDiary(const wxArrayString& monthFiles, DiaryRead& read) {
  read.index = std::make_unique<Index>();
  read.tables = std::make_unique<DiaryTables>(*read.index);
  wxArrayString records;
  read.index->LoadAllRecords(monthFiles, records);
  read.tables->TakeAllRecords(std::move(records));
}

void DiaryTables::TableShownSet() {
  // Each shown record's date, read once from its time for the dates and the tables: the list, the
  // tables and a page's records all go by the one date (record::DateOfTime), so that a record is
  // shown under the date it is listed by, "2025/1/2" under 2025/01/02.
  const wxArrayString& shown = Shown();
  m_shownDates.clear();
  m_shownDates.reserve(shown.size());
  for (const wxString& line : shown) m_shownDates.push_back(record::DateOfTime(m_index.GetRecordField(line, L"time")));
  BuildDateList();
  SplitRecordsByYear();
}

void DiaryTables::BuildDateList() {
  if (m_shownDates.empty()) return;
  wxArrayString met;  // each run of one date once
  for (const wxString& date : m_shownDates)
    if (met.empty() || met.back() != date) met.Add(date);
  m_dateList = record::DistinctDatesInTimeOrder(met);
}

void DiaryTables::SplitRecordsByYear() {
  for (auto& year : m_years) year.clear();
  m_otherYears.clear();
  m_requestedYear.clear();
  m_cachedYear.clear();
  for (size_t position = 0; position < m_shownDates.size(); ++position) {
    const int year = YearOf(m_shownDates[position]);
    (year < 0 ? m_otherYears : m_years[year]).push_back(position);
  }
}

const std::vector<size_t>& DiaryTables::YearTable(const wxString& text) const {
  const int year = YearOf(text);
  return year < 0 ? m_otherYears : m_years[year];
}

const std::vector<size_t>& DiaryTables::MonthPositions(const wxString& date) {
  m_lookup.clear();
  m_requestedYear = date.BeforeFirst('/');
  if (m_requestedYear != m_cachedYear) {
    const std::vector<size_t>& table = YearTable(date);
    m_lookup = table;
    for (auto& month : m_months) month.clear();
    for (size_t position : table) {
      const int month = MonthOf(m_shownDates[position]);
      if (month >= 0) m_months[month].push_back(position);
    }
    m_cachedYear = m_requestedYear;
  }
  const int month = MonthOf(date);
  if (month >= 0) m_lookup = m_months[month];
  return m_lookup;
}

void DiaryTables::PageRecords(const wxString& shownDate1, const wxString& shownDate2, wxArrayString& pane1,
                              wxArrayString& pane2) {
  pane1.clear();
  pane2.clear();
  const wxString date1 = PageDate(shownDate1);
  const wxString date2 = PageDate(shownDate2);
  auto monthKey = [](const wxString& date) { return date.Find('/', true) == wxNOT_FOUND ? wxString() : date.BeforeLast('/'); };
  if (!date1.empty() && monthKey(date1) == monthKey(date2)) {
    const std::vector<size_t>& positions = MonthPositions(date1);
    CollectDate(positions, date1, pane1);
    CollectDate(positions, date2, pane2);
  } else {
    if (!date1.empty()) CollectDate(MonthPositions(date1), date1, pane1);
    if (!date2.empty()) CollectDate(MonthPositions(date2), date2, pane2);
  }
}

void DiaryTables::DateRecords(const wxString& shownDate, wxArrayString& records) {
  records.clear();
  const wxString date = PageDate(shownDate);
  if (!date.empty()) CollectDate(MonthPositions(date), date, records);
}

wxString DiaryTables::PageDate(const wxString& date) {
  // "NO" stands for no second date: like an empty date, it finds no record.
  return date == L"NO" ? wxString() : record::DateOfTime(date);
}

void DiaryTables::CollectDate(const std::vector<size_t>& positions, const wxString& date, wxArrayString& into) const {
  if (date.empty()) return;
  for (size_t position : positions)
    if (m_shownDates[position] == date) into.Add(Shown()[position]);
}

bool CurrentPagePlace(Index& index, const wxArrayString& dates, const wxString& pickerDate, bool twoScreens,
                      PagePlace& place) {
  const int count = static_cast<int>(dates.size());
  if (count == 0) return false;
  auto secondAfter = [&](int i) { return i == count - 1 ? wxString("NO") : dates[i + 1]; };
  // The listed dates are days as record::DateOfTime writes them: the picker's day is one of them or
  // none (a date that names no day, "" of a record without a time, is no part of it).
  const wxString pickedDay = record::DateOfTime(pickerDate);
  for (int i = 0; i < count; ++i) {
    if (dates[i] == pickedDay) {
      place = {pickerDate, secondAfter(i), false};
      return true;
    }
  }
  long picked = 0;
  if (!index.DateToNumber(pickerDate, picked)) {
    // A picker text that is no date (a catalogue with another date form): its own page alone.
    place = {pickerDate, "NO", false};
    return true;
  }
  int before = 0;  // with no listed date before the picker's date, the first listed date
  for (int i = count - 1; i >= 0; --i) {
    long listed = 0;
    if (index.DateToNumber(dates[i], listed) && listed < picked) {
      before = i;
      break;
    }
  }
  const int first = twoScreens && before >= 1 ? before - 1 : before;
  place = {dates[first], secondAfter(first), true};
  return true;
}

namespace {

// The index a page step from the picker's date goes to. The position is that of the listed date
// equal to the picker's date; otherwise the picker lies between two listed dates and a step
// forward starts from the one before it, a step back from the one after it.
int PageTarget(const wxArrayString& dates, const wxString& pickerDate, bool twoScreens, bool forward) {
  const int count = static_cast<int>(dates.size());
  if (count == 0) return -1;
  const int step = twoScreens ? 2 : 1;
  int at = dates.Index(pickerDate);
  if (at == wxNOT_FOUND) {
    const long picked = DateDigits(pickerDate);
    int beyond = -1;  // the first listed date past the picker in the direction of the step
    if (forward) {
      for (int i = 0; i < count && beyond < 0; ++i)
        if (DateDigits(dates[i]) > picked) beyond = i;
    } else {
      for (int i = count - 1; i >= 0 && beyond < 0; --i)
        if (DateDigits(dates[i]) < picked) beyond = i;
    }
    // Past either end, a step rounds to the other end.
    if (beyond < 0) return forward ? 0 : count - 1;
    at = forward ? beyond - 1 : beyond + 1;
  }
  if (forward) return at == -1 ? 0 : std::min(at + step, count - 1);
  return std::max(at - step, 0);
}

}  // namespace

int NextPageTarget(const wxArrayString& dates, const wxString& pickerDate, bool twoScreens) {
  return PageTarget(dates, pickerDate, twoScreens, true);
}

int PreviousPageTarget(const wxArrayString& dates, const wxString& pickerDate, bool twoScreens) {
  return PageTarget(dates, pickerDate, twoScreens, false);
}
