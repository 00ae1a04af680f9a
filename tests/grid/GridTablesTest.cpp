// Where the year and the day table place records: the years and days they get, the records they
// leave out (no readable date, a year outside the engine's range, a day no month has), and the
// positions that a cell keeps even when the records are out of order.

#include "GridTestSupport.h"

#include "grid/GridTables.h"

namespace {

class GridTablesTest : public GridViewerTest {
 protected:
  // Record ids run 1, 2, 3 … in the order given, so each table position is the record's 0-based
  // index in this array.
  static wxArrayString At(std::initializer_list<const char*> times) {
    wxArrayString records;
    int id = 1;
    for (const char* time : times) records.Add(Record(wxString::Format("%d", id++), time, "t", "d"));
    return records;
  }
};

// Each year is followed by a space, so {2015, 2017} gives "2015 2017 " and an empty list gives "".
std::string Years(const std::vector<int>& years) {
  std::string text;
  for (int year : years) text += std::to_string(year) + " ";
  return text;
}

// Writes each column's record positions followed by "|"; for example, columns {0,1,2} and {3} give
// "012|3|".
std::string Columns(const YearTable& table) {
  std::string text;
  for (const auto& column : table.columns) {
    for (int position : column) text += std::to_string(position);
    text += "|";
  }
  return text;
}

}  // namespace

TEST_F(GridTablesTest, TheYearTableGetsAColumnPerYearWithRecords) {
  struct Case {
    const char* why;
    wxArrayString records;
    const char* years;
    const char* columns;
    int rows;
  };
  // rows is the length of the longest column (2015 holds three records). The years 1499 and 3001
  // fall outside the range and are dropped, so the kept positions are 1 and 2. In the out-of-order
  // case, 2019 keeps 0 and 2 in file order, while 2018 holds 1.
  const Case cases[] = {
      {"three years with gaps between them",
       At({"2015/01/01 10:00:00", "2015/02/01 10:00:00", "2015/03/01 10:00:00", "2017/05/05 10:00:00",
           "2019/01/01 10:00:00", "2019/12/31 10:00:00"}),
       "2015 2017 2019 ", "012|3|45|", 3},
      {"no records", At({}), "", "", 0},
      {"the old sentinel years are years like any other",
       At({"1900/01/01 10:00:00", "2019/09/05 10:00:00", "2099/12/31 10:00:00"}), "1900 2019 2099 ", "0|1|2|", 1},
      {"the engine's whole date range, and nothing outside it",
       At({"1499/12/31 10:00:00", "1500/01/01 10:00:00", "3000/12/31 10:00:00", "3001/01/01 10:00:00"}),
       "1500 3000 ", "1|2|", 1},
      {"a time without a readable year is left out", At({"someday", "2019/09/05 10:00:00", ""}), "2019 ", "1|", 1},
      {"a month file out of order: each cell keeps its own record",
       At({"2019/01/01 10:00:00", "2018/01/01 10:00:00", "2019/02/01 10:00:00"}), "2018 2019 ", "1|02|", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh Index for each case.
    Index index;
    const YearTable table = BuildYearTable(index, c.records);
    EXPECT_EQ(Years(table.years), c.years);
    EXPECT_EQ(Columns(table), c.columns);
    EXPECT_EQ(table.rowCount, c.rows);
  }
}

TEST_F(GridTablesTest, TheDayTableHasEveryDayOrOnlyTheDaysWithRecords) {
  // Positions 0 to 7: 2019/13/01, 2019/04/31 and 2019/02/30 are not real dates, and "notime" has
  // no date, so these four are left out.
  const wxArrayString records = At({"2015/05/01 10:00:00", "2019/05/01 09:00:00", "2019/05/01 21:00:00",
                                    "2016/02/29 10:00:00", "2019/13/01 10:00:00", "2019/04/31 10:00:00",
                                    "2019/02/30 10:00:00", "notime"});
  Index index;
  // With true, the table keeps every year from the first to the last, and all 366 days including
  // 2/29.
  const DayTable full = BuildDayTable(index, records, true);
  EXPECT_EQ(Years(full.years), "2015 2016 2017 2018 2019 ") << "every year of the span";
  ASSERT_EQ(full.rows.size(), 366u);
  // Jan 1 is row 0 and Jan has 31 days, so 2/29 is row 31 + 28 = 59 and 3/1 is row 60.
  EXPECT_EQ(DayRowLabel(full.rows[59]), "2/29");
  EXPECT_EQ(DayRowLabel(full.rows[60]), "3/1");
  EXPECT_EQ(DayRowLabel(full.rows[365]), "12/31");
  // cells is indexed [row][year column]; column 1 is 2016, which holds record 3.
  EXPECT_EQ(full.cells[59][1], std::vector<int>({3}));
  // 31 + 29 + 31 + 30 = 121, the row of 5/1 in a year that has 2/29.
  const int mayFirst = 31 + 29 + 31 + 30;
  EXPECT_EQ(DayRowLabel(full.rows[mayFirst]), "5/1");
  EXPECT_EQ(full.cells[mayFirst][0], std::vector<int>({0}));
  // Column 4 is 2019, whose two records stay in file order.
  EXPECT_EQ(full.cells[mayFirst][4], std::vector<int>({1, 2}));
  // dayCounts is indexed by record position: records 0 to 2 share 5/1 and get 3 each, record 3
  // alone on 2/29 gets 1, and the four left-out records get 0.
  EXPECT_EQ(full.dayCounts, std::vector<int>({3, 3, 3, 1, 0, 0, 0, 0}))
      << "a day counts its records over all years; days no month has are left out";

  // With false, only the years and days that hold records are kept, and the days stay in calendar
  // order.
  const DayTable compressed = BuildDayTable(index, records, false);
  EXPECT_EQ(Years(compressed.years), "2015 2016 2019 ");
  ASSERT_EQ(compressed.rows.size(), 2u);
  EXPECT_EQ(DayRowLabel(compressed.rows[0]), "2/29");
  EXPECT_EQ(DayRowLabel(compressed.rows[1]), "5/1");
  // Row 1 is 5/1, and column 2 is 2019 among the three kept years.
  EXPECT_EQ(compressed.cells[1][2], std::vector<int>({1, 2}));

  // With no records, the full table still has its 366 rows, but no year columns.
  const DayTable none = BuildDayTable(index, wxArrayString(), true);
  EXPECT_EQ(none.rows.size(), 366u) << "the full year keeps its days";
  EXPECT_TRUE(none.years.empty());
  EXPECT_TRUE(BuildDayTable(index, wxArrayString(), false).rows.empty());
}

// 1900 is divisible by 100 but not by 400, so it has no 2/29; 2000 is divisible by 400, so it
// does.
TEST_F(GridTablesTest, RealDatesKnowTheLeapYears) {
  EXPECT_TRUE(IsRealDate(2016, 2, 29));
  EXPECT_FALSE(IsRealDate(2019, 2, 29));
  EXPECT_FALSE(IsRealDate(1900, 2, 29));
  EXPECT_TRUE(IsRealDate(2000, 2, 29));
  EXPECT_FALSE(IsRealDate(2019, 4, 31));
  EXPECT_FALSE(IsRealDate(2019, 0, 1));
}

// The cases fit this rule: if all the records' lines fit in the row, every record is shown;
// otherwise one line goes to the count and the rest holds (rowLines − 1) / linesPerRecord whole
// records. For example, five one-line records in three lines give (3 − 1) / 1 = 2. The last case
// checks that a row height of 2147483647 still yields 2.
TEST_F(GridTablesTest, ADayCellShowsTheRecordsThatFitAndKeepsALineForTheRest) {
  const struct {
    int records, linesPerRecord, rowLines, shown;
    const char* why;
  } cases[] = {
      {3, 1, 3, 3, "exactly as many lines as the row shows: all of them, no count"},
      {5, 1, 3, 2, "five one-line records in three lines: two, and the count on the third"},
      {4, 1, 3, 2, "one too many already takes a line for the count"},
      {2, 2, 3, 1, "two-line records: one above the count"},
      {3, 2, 4, 1, "what is left above the count is less than two records' lines"},
      {2, 1, 1, 0, "a row of one line: only the count"},
      {1, 4, 4, 1, "one record of four lines in four"},
      {1, 5, 4, 0, "a record taller than its row shows no whole record, only the count"},
      {6, 0, 3, 0, "records of no lines show nothing but the count"},
      {0, 1, 3, 0, "an empty cell"},
      {2, 1000, 2147483647, 2, "a row of any height does not overflow the count"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordsADayCellShows(c.records, c.linesPerRecord, c.rowLines), c.shown) << c.why;
}
