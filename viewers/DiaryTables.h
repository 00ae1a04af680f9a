#pragma once
// The diary viewer's records and the tables of the shown set (all records, or the hits of the search
// in force): the dates it pages through, the records split by year (1990 to 2069, and one table for
// every other year), and a cache of one year split by month, through which a page finds the records
// of a date by scanning one month. The records are moved in and held once; the tables hold
// positions in the shown set, not copies of its lines.
// Also the paging arithmetic over the listed dates. Plain code: the viewer, its tests and the
// benchmark call it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <memory>
#include <vector>

class Index;

class DiaryTables {
 public:
  static constexpr int kFirstYear = 1990;
  static constexpr int kYearCount = 80;  // 1990 .. 2069

  explicit DiaryTables(Index& index) : m_index(index) {}

  // The whole diary, which becomes the shown set; any hits are dropped. The list is taken over
  // (swapped in, as wxArrayString has no move) and the caller's is left empty.
  void TakeAllRecords(wxArrayString&& records);
  // A search's hits, taken over the same way; they are the shown set until ShowAllRecords.
  void TakeHits(wxArrayString&& hits);
  // The whole diary is the shown set again; the hits are dropped.
  void ShowAllRecords();
  // Takes over the records and tables that `built` holds (built with a facade of its own, beside the
  // windows); `built` gets these. Each keeps its own facade.
  void Swap(DiaryTables& built);

  const wxArrayString& AllRecords() const { return m_all; }
  // The hits while they are the shown set, else the whole diary.
  const wxArrayString& Shown() const { return m_showsHits ? m_hits : m_all; }

  // The positions (in the shown set) of the records of the date's month: the month table that the
  // date's "/MM/" names in the year table that its year selects, the records tabled by their dates
  // (record::DateOfTime). A date without a month gives the whole year table when this lookup
  // rebuilt the cache, else nothing.
  const std::vector<size_t>& MonthPositions(const wxString& date);
  // The records of both panes: those of the date's month lookup whose date (record::DateOfTime) is
  // the date's, so that a page of 2025/01/02 holds a record of "2025/1/2". "NO" (no second date)
  // matches nothing.
  void PageRecords(const wxString& date1, const wxString& date2, wxArrayString& pane1, wxArrayString& pane2);
  // The records of one pane, as PageRecords gives them for its date.
  void DateRecords(const wxString& date, wxArrayString& records);

  const wxArrayString& DateList() const { return m_dateList; }
  const wxString& CachedYear() const { return m_cachedYear; }

 private:
  // The times, the listed dates and the year tables of the shown set, the month cache emptied.
  void TableShownSet();
  // The dates of the shown records, each once, oldest first in the order of record times
  // (record::DistinctDatesInTimeOrder), also where the records stand out of that order. No shown
  // record changes nothing.
  void BuildDateList();
  // Sorts the shown set into the year tables by their dates; empties the month cache.
  void SplitRecordsByYear();
  // The year table that a text selects (the first of 1990 .. 2069 it holds), else the others table.
  const std::vector<size_t>& YearTable(const wxString& text) const;
  // The date a page's date text finds its records by (record::DateOfTime); "" for "NO".
  static wxString PageDate(const wxString& date);
  // Adds the shown records at the positions whose date is `date` (a PageDate; "" adds none).
  void CollectDate(const std::vector<size_t>& positions, const wxString& date, wxArrayString& into) const;

  Index& m_index;
  wxArrayString m_all;
  wxArrayString m_hits;
  bool m_showsHits = false;
  wxArrayString m_dateList;
  std::vector<wxString> m_shownDates;  // the date (record::DateOfTime) of each shown record
  std::array<std::vector<size_t>, kYearCount> m_years;
  std::vector<size_t> m_otherYears;
  wxString m_requestedYear;
  wxString m_cachedYear;
  std::array<std::vector<size_t>, 12> m_months;
  std::vector<size_t> m_lookup;  // the result of the last month lookup
};

// What a diary viewer's load reads: every record of the month files and the tables of the whole
// diary, built with a facade of their own, beside the windows, while the viewer opens.
struct DiaryRead {
  std::unique_ptr<Index> index;
  std::unique_ptr<DiaryTables> tables;
};
void ReadDiary(const wxArrayString& monthFiles, DiaryRead& read);

// Where a page shows: the date of pane 1, the date of pane 2 ("NO" for none), and whether the
// date picker moves to pane 1's date.
struct PagePlace {
  wxString date1;
  wxString date2;
  bool movePicker = false;
};

// The place of the listed date at the picker's date text: the listed date of the day the text names
// (record::DateOfTime; with the picker left alone), else the last one before it (in two screens the
// one before that, so that it comes into pane 2), else the first. False when nothing is listed.
bool CurrentPagePlace(Index& index, const wxArrayString& dates, const wxString& pickerDate, bool twoScreens,
                      PagePlace& place);
// The listed date a page forward or back of the picker's date goes to (index into dates); the step
// is 2 in two screens. Beyond either end it wraps to the other; -1 when nothing is listed.
int NextPageTarget(const wxArrayString& dates, const wxString& pickerDate, bool twoScreens);
int PreviousPageTarget(const wxArrayString& dates, const wxString& pickerDate, bool twoScreens);
