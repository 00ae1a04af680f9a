// The grid year table viewer: columns by year, the text of a cell, the defaults when the settings
// lack its keys, and the clicks of each mouse button with their own windows.

#include "GridTestSupport.h"

#include "grid/A_ViewGridTextFilerSetting.h"
#include "grid/P_ViewGridTextFile.h"

#include <wx/toolbar.h>

namespace {

class GridYearTableTest : public GridViewerTest {
 protected:
  void SetUp() override {
    GridViewerTest::SetUp();
    m_records = {
        Record("1", "2015/01/03 14:05:00", "walk", "apple~pear"),
        Record("2", "2015/02/04 00:30:00", "late", "banana"),
        Record("3", "2017/10/05 21:10:00", "rain", "pie", "Rain"),
        Record("4", "2019/09/05 10:00:00", "Walk", "It rained."),
    };
    WriteMonth("201501.txt", {m_records[0]});
    WriteMonth("201502.txt", {m_records[1]});
    WriteMonth("201710.txt", {m_records[2]});
    WriteMonth("201909.txt", {m_records[3]});
  }

  P_ViewGridTextFile* Open() {
    auto* viewer = new P_ViewGridTextFile(m_frame);
    viewer->Show();
    return viewer;
  }

  std::vector<wxString> m_records;
};

const wxString kYear = wxString::FromUTF8("年");

}  // namespace

TEST_F(GridYearTableTest, AColumnForEachYearWithRecords) {
  P_ViewGridTextFile* viewer = Open();
  EXPECT_EQ(viewer->GetTitle(), "Grid Text Filer");
  EXPECT_EQ(viewer->GetName(), "Grid Text File");
  EXPECT_EQ(viewer->m_toolBar->GetToolsCount(), 7u);
  EXPECT_EQ(viewer->m_toolBar->GetToolShortHelp(GridViewerFrame::ID_TOOL_END), "End") << "every tool has its tooltip";
  wxGrid* grid = viewer->m_grid;
  ASSERT_EQ(grid->GetNumberCols(), 3);
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(grid->GetColLabelValue(0), "2015" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(2), "2019" + kYear);
  EXPECT_EQ(grid->GetRowLabelValue(1), "2");
  EXPECT_EQ(grid->GetColSize(1), 180);
  EXPECT_EQ(grid->GetRowSize(1), 65);
  EXPECT_EQ(grid->GetColLabelSize(), 50);
  EXPECT_EQ(grid->GetRowLabelSize(), 50);
  EXPECT_EQ(Cell(viewer, 0, 2), "9/5 Walk\nIt rained.\n\n\n") << "the theme ends its line: 17 characters by 4 lines";
  EXPECT_EQ(Cell(viewer, 0, 1), "10/5 rain\npie\n\n\n");
  EXPECT_EQ(Cell(viewer, 0, 0), "1/3 walk\napple pear\n\n\n") << "the diary's lines parted by a blank";
  EXPECT_EQ(Cell(viewer, 1, 1), "") << "below the year's last record";
  EXPECT_EQ(grid->GetCellBackgroundColour(0, 1), wxColour("#B8B9F7"));
  EXPECT_NE(grid->GetCellBackgroundColour(1, 1), wxColour("#B8B9F7"));
  EXPECT_EQ(viewer->CellToRecordIndex(1, 0), 1);
  EXPECT_EQ(viewer->CellToRecordIndex(0, 2), 3);
  EXPECT_EQ(viewer->CellToRecordIndex(1, 2), -1);
}

TEST_F(GridYearTableTest, SettingsShapeTheCells) {
  struct Case {
    std::initializer_list<LineItem> settings;
    const char* cell;  // of the 2019 record
    int width;
  };
  const Case cases[] = {
      {{"GridTextFiler_ContentsOftheCell=Thema", "GridTextFiler_LineSize=1"}, "9/5 Walk\n", 180},
      {{"GridTextFiler_ContentsOftheCell=Keyword", "GridTextFiler_WordSize=6", "GridTextFiler_LineSize=2"},
       "9/5 It\nrained\n", 180},  // the diary alone, cut between its words
      {{"GridTextFiler_LineSize=-3", "GridTextFiler_CellSizeWidth=-5", "GridTextFiler_CellSizeHeight=-1"}, "", 0},  // negatives count as 0
      {{"GridTextFiler_WordSize=x", "GridTextFiler_CellSizeWidth=70px"}, "\n\n\n\n", 70},
  };
  for (const Case& c : cases) {
    StoreSettings({"GridTextFiler_ContentsOftheCell=Thema&Diary", "GridTextFiler_LineSize=4", "GridTextFiler_WordSize=17",
           "GridTextFiler_CellSizeWidth=180"});
    StoreSettings(c.settings);
    P_ViewGridTextFile* viewer = Open();
    EXPECT_EQ(Cell(viewer, 0, 2), c.cell) << c.settings.begin()->text;
    EXPECT_EQ(viewer->m_grid->GetColSize(2), c.width) << c.settings.begin()->text;
    if (c.width == 0) {
      EXPECT_EQ(viewer->m_grid->GetRowSize(0), 0);
    }
    viewer->Destroy();
  }
}

TEST_F(GridYearTableTest, SettingsWithoutItsKeysOpenWithTheDefaults) {
  // A settings file written by hand without the viewer's keys.
  const std::string settings = m_program.ReadFile("kestrum/kestrum.cfg");
  std::string kept;
  size_t start = 0;
  while (start < settings.size()) {
    size_t end = settings.find('\n', start);
    if (end == std::string::npos) end = settings.size();
    const std::string line = settings.substr(start, end - start);
    if (line.find("GridTextFiler_") == std::string::npos) kept += line + "\n";
    start = end + 1;
  }
  ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", kept));
  ASSERT_EQ(Stored("GridTextFiler_CellSizeWidth"), "");
  P_ViewGridTextFile* viewer = Open();
  EXPECT_EQ(viewer->m_grid->GetColSize(0), 180);
  EXPECT_EQ(Cell(viewer, 0, 2), "9/5 Walk\nIt rained.\n\n\n");
}

TEST_F(GridYearTableTest, RecordsOutsideTheUsualYearsAndOutOfOrderStillOpenTheirOwnCell) {
  // A month file whose lines are out of order, a record of 1900, one of 2099 and one without a date.
  WriteMonth("201501.txt", {m_records[0], Record("8", "2014/06/01 10:00:00", "early", "x")});
  WriteMonth("190001.txt", {Record("5", "1900/01/01 10:00:00", "old", "x")});
  WriteMonth("209912.txt", {Record("6", "2099/12/31 10:00:00", "late", "x"), Record("7", "someday", "none", "x")});
  P_ViewGridTextFile* viewer = Open();
  wxGrid* grid = viewer->m_grid;
  ASSERT_EQ(grid->GetNumberCols(), 6);
  EXPECT_EQ(grid->GetColLabelValue(0), "1900" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(1), "2014" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(5), "2099" + kYear);

  ClickCell(viewer, 0, 1);  // 2014: its record stands after the first 2015 record in the file
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(Index().GetRecordField(memo->m_loadedLine, "id"), "8");
  ClickCell(viewer, 0, 2);
  EXPECT_EQ(Index().GetRecordField(memo->m_loadedLine, "id"), "1");
}

TEST_F(GridYearTableTest, EachButtonHasItsOwnWindows) {
  StoreSettings({"GridTextFiler_MouseButtonLeftClick=Memo", "GridTextFiler_MouseButtonRightClick=Memo"});
  P_ViewGridTextFile* viewer = Open();
  ClickCell(viewer, 1, 0);
  ClickCell(viewer, 0, 1, true);
  const auto memos = Children<P_TavimorMemo>(viewer, "Memo");
  ASSERT_EQ(memos.size(), 2u) << "a left and a right click open two memo windows";
  EXPECT_EQ(memos[0]->m_loadedLine, m_records[1]);
  EXPECT_EQ(memos[1]->m_loadedLine, m_records[2]);
  ClickCell(viewer, 0, 2, true);
  EXPECT_EQ(Children<P_TavimorMemo>(viewer, "Memo").size(), 2u) << "each button reuses its own";
  EXPECT_EQ(memos[1]->m_loadedLine, m_records[3]);
  EXPECT_EQ(memos[0]->m_loadedLine, m_records[1]);

  ClickCell(viewer, 1, 2);  // an empty cell
  EXPECT_EQ(memos[0]->m_loadedLine, m_records[1]) << "an empty cell does nothing";
}

TEST_F(GridYearTableTest, MultiViewerAndTextViewerGetTheOneRecord) {
  StoreSettings({"GridTextFiler_MouseButtonLeftClick=TextViewer", "GridTextFiler_MouseButtonRightClick=MultiViewer"});
  P_ViewGridTextFile* viewer = Open();
  ClickCell(viewer, 0, 0, true);
  P_MultiViewer* multi = OnlyChild<P_MultiViewer>(viewer, "Multi Viewer");
  ASSERT_TRUE(multi);
  EXPECT_EQ(Ids(multi->m_records), "1 ");
  EXPECT_TRUE(multi->m_tokiStyle) << "in the style the multi viewer has";
  ClickCell(viewer, 0, 1);
  P_TextViewer* text = OnlyChild<P_TextViewer>(viewer, "Text Viewer");
  ASSERT_TRUE(text);
  Index index;
  EXPECT_EQ(text->m_text->GetValue(), RecordTextBlock(index, m_records[2]));

  CloseByUser(text);
  ClickCell(viewer, 0, 2);
  P_TextViewer* again = OnlyChild<P_TextViewer>(viewer, "Text Viewer");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->m_text->GetValue().StartsWith("2019/09/05 10:00:00Sun\nWalk\nIt rained.\n"));
}

TEST_F(GridYearTableTest, ASearchShowsOnlyTheYearsOfItsHits) {
  P_ViewGridTextFile* viewer = Open();
  {
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ANY", "banana rained."}}}));
  }
  ASSERT_EQ(viewer->m_grid->GetNumberCols(), 2);
  EXPECT_EQ(viewer->m_grid->GetColLabelValue(1), "2019" + kYear);
  EXPECT_EQ(Status(viewer), "Number of searches: 2");
  ClickCell(viewer, 0, 1);
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->m_loadedLine, m_records[3]);

  // Accepted settings show all records again.
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ExpectSettings<A_ViewGridTextFilerSetting>({})); }
  EXPECT_EQ(viewer->m_grid->GetNumberCols(), 3);
  EXPECT_FALSE(viewer->m_searchActive);
}
