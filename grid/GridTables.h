#pragma once
// Where the year table and the day table place each record: plain functions over record lines,
// shared by the two viewers, their tests and the benchmark. A record is placed by the date of its
// time field; a record whose date gives no year in the engine's date range (1500 to 3000), or in
// the day table no month 1 to 12 and no day its month has in a leap year, is left out.

#include "engine/Index.h"
#include "engine/RecordFormat.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The date of a record's time field, read field by field ("2019/09/05 ..." gives 2019, 9, 5).
using RecordDate = record::YearMonthDay;

// The engine's date range.
constexpr int kFirstTableYear = 1500;
constexpr int kLastTableYear = 3000;

// The date of the record's time, as the tables read it; no check of its range.
RecordDate ReadRecordDate(Index& index, const wxString& record);

// The year table: one column per year that has records, ascending; in each column the positions
// (in the given records) of that year's records, in their order.
struct YearTable {
  std::vector<int> years;                 // column c shows years[c]
  std::vector<std::vector<int>> columns;  // columns[c][row]: position of the record in that cell
  int rowCount = 0;                       // the longest column
};

YearTable BuildYearTable(Index& index, const wxArrayString& records);

// One row of the day table: a calendar day (2/29 included).
struct DayRow {
  int month = 0;
  int day = 0;
};

// The day table: in "Full year" every day of a leap year and every year from the first to the last
// that has records; in "Compression" only the days and the years that have records.
struct DayTable {
  std::vector<int> years;   // column c shows years[c]
  std::vector<DayRow> rows;
  // cells[row][column]: positions (in the given records) of the records placed there, in order.
  std::vector<std::vector<std::vector<int>>> cells;
  // The number of placed records of each record's calendar day over all years, by position (0 for
  // a record left out): it decides how many lines each record takes.
  std::vector<int> dayCounts;
};

DayTable BuildDayTable(Index& index, const wxArrayString& records, bool fullYear);

// How many of a day cell's `records` records show whole in a row of `rowLines` lines when each
// takes `linesPerRecord` lines: all of them when they fit; otherwise as many as fit above a last
// line that tells how many more there are. None when a record takes no line.
int RecordsADayCellShows(int records, int linesPerRecord, int rowLines);

// The 366 days of a leap year in calendar order.
const std::vector<DayRow>& FullYearRows();
// "m/d" without leading zeros.
wxString DayRowLabel(const DayRow& row);
// True when the day exists in that year (2/29 only in leap years).
bool IsRealDate(int year, int month, int day);

// A record's theme and diary text as one cell shows them both: the theme, `between`, then the
// diary, so that the title stands apart from the text; `between` only where both are there.
wxString ThemeThenDiary(const wxString& theme, const wxString& diary, const wxString& between);
