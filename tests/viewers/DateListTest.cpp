// The viewers' list of dates and the diary viewer's tables: the list draws and measures only the
// rows on screen, however many dates it holds; the tables keep the records they were handed.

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
