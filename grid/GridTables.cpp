/*
 * Sorts records into the cells of a year table and a day table by the date in each record's "time"
 * field. BuildYearTable makes one column of record indexes per year; BuildDayTable makes rows of
 * month and day by columns of years, and counts the records on each month and day across all
 * years. Records whose year lies outside kFirstTableYear to kLastTableYear, and, for the day
 * table, whose month and day name no row, are left out. The other helpers give row labels, check a
 * real calendar date, fit a number of records into a cell's lines and join a theme with a diary
 * text.
 */
#include "grid/GridTables.h"

#include "engine/RecordFormat.h"

#include <wx/datetime.h>

#include <algorithm>
#include <map>

namespace {

// February has 29 so that a day row exists for 2/29 whatever the year.
const int kDaysInLeapYear[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool InRange(int year) { return year >= kFirstTableYear && year <= kLastTableYear; }

bool HasRow(const RecordDate& date) {
  // E.g. 4/31 and 13/1 have no row, 2/29 has one.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= kDaysInLeapYear[date.month - 1];
}

// Days run 1 to 31, below 32, so each month and day gets its own key and keys sort by month then
// day: 3/5 gives 101, before 4/1 at 129.
int DayKey(int month, int day) { return month * 32 + day; }

}  // namespace

RecordDate ReadRecordDate(Index& index, const wxString& record) {
  const wxString date = index.ExtractDatePart(index.GetRecordField(record, "time"));
  return record::ReadYearMonthDay(date);
}

YearTable BuildYearTable(Index& index, const wxArrayString& records) {
  // std::map keeps the years ascending and indexes stay in record order: years 2001, 1999, 2001
  // give years {1999, 2001}, columns {{1}, {0, 2}} and rowCount 2.
  std::map<int, std::vector<int>> byYear;
  for (size_t i = 0; i < records.size(); ++i) {
    const int year = ReadRecordDate(index, records[i]).year;
    if (InRange(year)) byYear[year].push_back(static_cast<int>(i));
  }
  YearTable table;
  for (auto& entry : byYear) {
    table.years.push_back(entry.first);
    table.rowCount = std::max(table.rowCount, static_cast<int>(entry.second.size()));
    table.columns.push_back(std::move(entry.second));
  }
  return table;
}

const std::vector<DayRow>& FullYearRows() {
  // Built once, on the first call: 366 rows from 1/1 to 12/31, 2/29 included.
  static const std::vector<DayRow> rows = [] {
    std::vector<DayRow> all;
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= kDaysInLeapYear[month - 1]; ++day) all.push_back({month, day});
    return all;
  }();
  return rows;
}

// No padding: February 9 gives "2/9".
wxString DayRowLabel(const DayRow& row) { return wxString::Format("%d/%d", row.month, row.day); }

bool IsRealDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  // wxDateTime::Month counts from zero, and the year decides February: 2/29 is real in 2024 but
  // not in 2023.
  return day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
}

DayTable BuildDayTable(Index& index, const wxArrayString& records, bool fullYear) {
  DayTable table;
  table.dayCounts.assign(records.size(), 0);
  std::vector<RecordDate> dates(records.size());
  std::vector<bool> placed(records.size(), false);
  std::map<int, int> dayCount;  // by DayKey
  std::vector<int> years;
  for (size_t i = 0; i < records.size(); ++i) {
    dates[i] = ReadRecordDate(index, records[i]);
    // A skipped record keeps placed false and a day count of zero.
    if (!InRange(dates[i].year) || !HasRow(dates[i])) continue;
    placed[i] = true;
    ++dayCount[DayKey(dates[i].month, dates[i].day)];
    years.push_back(dates[i].year);
  }
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());

  // With fullYear every year from the first to the last with records gets a column, so 1999 and
  // 2002 give four; with no records there are no columns either way.
  if (fullYear && !years.empty()) {
    for (int year = years.front(); year <= years.back(); ++year) table.years.push_back(year);
  } else if (!fullYear) {
    table.years = years;
  }
  // With fullYear all 366 rows, otherwise only the days holding a record, in calendar order.
  for (const DayRow& row : FullYearRows())
    if (fullYear || dayCount.count(DayKey(row.month, row.day))) table.rows.push_back(row);

  std::map<int, int> rowOf;
  for (size_t r = 0; r < table.rows.size(); ++r) rowOf[DayKey(table.rows[r].month, table.rows[r].day)] = static_cast<int>(r);
  std::map<int, int> columnOf;
  for (size_t c = 0; c < table.years.size(); ++c) columnOf[table.years[c]] = static_cast<int>(c);

  // Each placed record's day has a row and its year a column, so the lookups below always find
  // their entry.
  table.cells.assign(table.rows.size(), std::vector<std::vector<int>>(table.years.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    if (!placed[i]) continue;
    const int key = DayKey(dates[i].month, dates[i].day);
    table.cells[rowOf[key]][columnOf[dates[i].year]].push_back(static_cast<int>(i));
    // The count is of that month and day over all years, not of this cell alone.
    table.dayCounts[i] = dayCount[key];
  }
  return table;
}

int RecordsADayCellShows(int records, int linesPerRecord, int rowLines) {
  if (records <= 0 || linesPerRecord <= 0) return 0;
  // Divided rather than multiplied: a damaged settings file may ask for any number of lines.
  if (records <= rowLines / linesPerRecord) return records;
  // When not all fit, one line of the row is kept back: 5 records of 2 lines in 6 lines give 6/2=3
  // < 5, so (6-1)/2=2; 3 records would all show.
  return std::max(rowLines - 1, 0) / linesPerRecord;
}

// The separator is added only when both texts are non-empty; with both empty the empty diary is
// returned.
wxString ThemeThenDiary(const wxString& theme, const wxString& diary, const wxString& between) {
  if (theme.empty()) return diary;
  if (diary.empty()) return theme;
  return theme + between + diary;
}
