// The viewers' list of dates and the diary viewer's tables: the list draws and measures only the
// rows on screen, however many dates it holds; the tables keep the records they were handed, put
// each record in the table of its year and are taken over whole from where they were built.

#include "ViewerFixture.h"

#include "viewers/DateListBox.h"
#include "viewers/DiaryTables.h"

#include <wx/sizer.h>

#include <set>

namespace {

// A list of dates that notes which rows it was asked to draw and how often a row was measured.
class CountingDateList : public DateListBox {
 public:
  using DateListBox::DateListBox;
  mutable std::set<size_t> drawnRows;
  mutable size_t measured = 0;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override {
    drawnRows.insert(row);
    DateListBox::OnDrawItem(dc, rect, row);
  }
  wxCoord OnMeasureItem(size_t row) const override {
    ++measured;
    return DateListBox::OnMeasureItem(row);
  }
};

class DateListTest : public ViewerTest {};

}  // namespace

TEST_F(DateListTest, AShownListOfThirtyYearsOfDatesDrawsAndMeasuresOnlyTheRowsOnScreen) {
  wxArrayString dates;
  for (int day = 0; day < 9000; ++day) {
    const wxDateTime date = wxDateTime(1, wxDateTime::Jan, 2000) + wxDateSpan::Days(day);
    dates.Insert(date.Format("%Y/%m/%d"), 0);
  }
  auto* frame = new wxFrame(m_frame, wxID_ANY, "dates", wxDefaultPosition, wxSize(300, 400));
  auto* list = new CountingDateList(frame, wxID_ANY, "dates");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(list, 1, wxEXPAND);
  frame->SetSizer(sizer);
  list->SetDates(dates);
  ASSERT_TRUE(WaitUntilDrawn(list, [frame] { frame->Show(); }));
  PumpEvents();

  EXPECT_EQ(list->GetCount(), 9000u);
  EXPECT_EQ(list->GetString(0), "2024/08/21") << "the order given";
  const int rowsOnScreen = frame->GetClientSize().y / list->GetItemRect(0).height + 1;
  ASSERT_FALSE(list->drawnRows.empty());
  EXPECT_LE(static_cast<int>(*list->drawnRows.rbegin()), rowsOnScreen);
  EXPECT_LT(list->measured, 500u) << "a list box measured every date";
  EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
  frame->Destroy();
}

TEST_F(DateListTest, TheDiaryTablesKeepTheRecordsTheyAreHandedThroughASearchAndBack) {
  Index index;
  DiaryTables tables(index);
  const auto record = [](const char* id, const char* time) { return Line(id, time); };
  {
    // The caller's lists end here; the tables page on without them.
    wxArrayString all = Lines({record("1", "2019/03/01 (Fri) 09:00:00"), record("2", "2019/03/02 (Sat) 09:00:00"),
                               record("3", "2019/03/02 (Sat) 21:00:00")});
    tables.TakeAllRecords(std::move(all));
    EXPECT_TRUE(all.empty()) << "taken over, not copied";
  }
  wxArrayString pane1, pane2;
  tables.PageRecords("2019/03/01", "2019/03/02", pane1, pane2);
  EXPECT_EQ(pane1.size(), 1u);
  EXPECT_EQ(pane2.size(), 2u);

  tables.TakeHits(Lines({record("3", "2019/03/02 (Sat) 21:00:00")}));
  EXPECT_EQ(tables.DateList(), Lines({"2019/03/02"}));
  EXPECT_EQ(tables.AllRecords().size(), 3u);
  tables.PageRecords("2019/03/02", "NO", pane1, pane2);
  ASSERT_EQ(pane1.size(), 1u);
  EXPECT_EQ(pane1[0], record("3", "2019/03/02 (Sat) 21:00:00"));

  tables.ShowAllRecords();
  EXPECT_EQ(tables.DateList(), Lines({"2019/03/01", "2019/03/02"}));
  tables.PageRecords("2019/03/02", "NO", pane1, pane2);
  EXPECT_EQ(pane1.size(), 2u);
}

// A record lies in the table of the first of the years 1990 .. 2069 whose four digits its date
// (record::DateOfTime) holds; a page finds it through the table its date's year selects, by the day
// both name: what stands after the date plays no part, and neither does how the day is written.
TEST_F(DateListTest, ARecordLiesInTheTableOfTheFirstYearItsDateHolds) {
  struct Case {
    const char* time;
    const char* date;  // the page asked for
    bool found;
    const char* why;
  };
  const Case cases[] = {
      {"2019/03/01 (Fri) 10:00:00", "2019/03/01", true, "the year of its date"},
      {"2019/03/01 (Fri) 10:00:00 2000", "2019/03/01", true, "2000 after its date is not its year"},
      {"2019/03/01 (Fri) 10:00:00 2070", "2019/03/01", true, "2070 is no table's year"},
      {"12019/03/01 (Fri) 10:00:00", "12019/03/01", true, "2019 stands inside a longer run of digits"},
      {"1989/03/01 (Wed) 10:00:00", "1989/03/01", true, "no table's year: the other years'"},
      {"1989/03/01 (Wed) 10:00:00 1999", "1989/03/01", true, "nor is 1999: the other years' table"},
      {"2019/2000/01 (Fri) 10:00:00", "2019/2000/01", true, "a date that names no day: 2000's table, as its page"},
      {"2019/2000/01 (Fri) 10:00:00", "2019/02/01", false, "which is no other day's"},
      {"2019/3/1 (Fri) 10:00:00", "2019/03/01", true, "a date written unpadded is its day's"},
      {"2019/03/01 (Fri) 10:00:00", "2019/3/1", true, "a page asked for unpadded finds the day"},
      {"2019/03/01 (Fri) 10:00:00", "2019/03/0", false, "the day, not a text that begins it"},
      {"2019/03/01 (Fri) 10:00:00", "NO", false, "no second date"},
      {"2069/03/01 (Fri) 10:00:00 19 90", "2069/03/01", true, "digits apart are no year"},
  };
  Index index;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DiaryTables tables(index);
    tables.TakeAllRecords(Lines({Line("1", c.time)}));
    wxArrayString found;
    tables.DateRecords(c.date, found);
    EXPECT_EQ(found.size(), c.found ? 1u : 0u);
  }
}

// The listed date at the picker is the picker's day, in whatever form its text writes it; a listed
// date that names no day (a record without a time lists "", before every day) is never the
// picker's, which then goes to the last day listed before it.
TEST_F(DateListTest, TheListedDateAtThePickerIsItsDay) {
  struct Case {
    std::vector<const char*> dates;
    const char* picker;
    bool twoScreens;
    const char* date1;
    const char* date2;
    bool movePicker;
    const char* why;
  };
  const Case cases[] = {
      {{"2019/03/01", "2019/03/05"}, "2019/03/05", false, "2019/03/05", "NO", false, "a listed day, the last"},
      {{"2019/03/01", "2019/03/05"}, "2019/3/1", false, "2019/3/1", "2019/03/05", false, "the day written unpadded"},
      {{"2019/03/01", "2019/03/05"}, "2019/03/03", false, "2019/03/01", "2019/03/05", true, "between: the day before"},
      {{"", "2019/03/01", "2019/03/05"}, "2019/03/03", false, "2019/03/01", "2019/03/05", true,
       "an empty date is no day the picker names"},
      {{"", "2019/03/01", "2019/03/05"}, "2019/03/05", true, "2019/03/05", "NO", false, "nor is it listed before one"},
  };
  Index index;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    wxArrayString dates;
    for (const char* date : c.dates) dates.Add(date);
    PagePlace place;
    ASSERT_TRUE(CurrentPagePlace(index, dates, c.picker, c.twoScreens, place));
    EXPECT_EQ(place.date1, c.date1);
    EXPECT_EQ(place.date2, c.date2);
    EXPECT_EQ(place.movePicker, c.movePicker);
  }
}

// Tables built with another facade (beside the windows) are taken over whole: the records, the
// listed dates, the year tables and the month lookup they serve.
TEST_F(DateListTest, TablesBuiltElsewhereAreTakenOverWhole) {
  Index index;
  DiaryTables shown(index);
  shown.TakeAllRecords(Lines({Line("1", "2018/01/01 (Mon) 10:00:00")}));
  wxArrayString pane;
  shown.DateRecords("2018/01/01", pane);  // a cached year of its own
  DiaryRead read;
  read.index = std::make_unique<Index>();
  read.tables = std::make_unique<DiaryTables>(*read.index);
  read.tables->TakeAllRecords(Lines({Line("1", "2019/03/01 (Fri) 10:00:00"), Line("2", "2019/03/02 (Sat) 10:00:00")}));

  shown.Swap(*read.tables);
  EXPECT_EQ(shown.AllRecords().size(), 2u);
  EXPECT_EQ(shown.DateList(), Lines({"2019/03/01", "2019/03/02"}));
  shown.DateRecords("2019/03/02", pane);
  EXPECT_EQ(pane.size(), 1u);
  shown.DateRecords("2018/01/01", pane);
  EXPECT_TRUE(pane.empty()) << "the former year's records went with the former tables";
}

TEST_F(DateListTest, ARowTakesTheHeightOfTheListsFontWhenTheFontChanges) {
  auto* list = new DateListBox(m_frame, wxID_ANY, "dates");
  list->SetDates(Lines({"2019/03/02", "2019/03/01"}));
  const int before = list->GetItemRect(0).height;
  ASSERT_GT(before, 0);
  wxFont larger = list->GetFont();
  larger.SetPointSize(larger.GetPointSize() * 3);
  list->SetFont(larger);
  EXPECT_GT(list->GetItemRect(0).height, before + 10) << "the height measured with the former font";
  list->Destroy();
}
