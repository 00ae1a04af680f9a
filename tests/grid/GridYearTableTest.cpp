// The grid year table viewer: columns by year, the text of a cell, the defaults when the settings
// lack its keys, and the clicks of each mouse button with their own windows.

#include "GridTestSupport.h"

#include "grid/A_ViewGridTextFilerSetting.h"
#include "grid/P_ViewGridTextFile.h"

#include <wx/dcclient.h>
#include <wx/toolbar.h>

#include <iterator>

namespace {

// Four records with one month file each, giving the years 2015 (two records), 2017 and 2019.
class GridYearTableTest : public GridViewerTest {
 protected:
  void SetUp() override {
    GridViewerTest::SetUp();
    // Tests compare loaded lines with these entries, so m_records[i] is the record with id i + 1.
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

  // The viewer is parented to the test frame, which takes care of it when the test ends; tests
  // that open several viewers in a loop destroy each one themselves.
  P_ViewGridTextFile* Open() {
    auto* viewer = new P_ViewGridTextFile(m_frame);
    viewer->Show();
    return viewer;
  }

  // The cell text of these lines followed by the empty lines that fill the cell's shown lines.
  static wxString InLines(const P_ViewGridTextFile* viewer, std::initializer_list<const char*> lines) {
    wxString text;
    for (const char* line : lines) text << wxString::FromUTF8(line) << '\n';
    for (int i = static_cast<int>(lines.size()); i < viewer->m_linesShown; ++i) text << '\n';
    return text;
  }

  std::vector<wxString> m_records;
};

// The column labels are each year followed by this suffix.
const wxString kYear = wxString::FromUTF8("年");

}  // namespace

TEST_F(GridYearTableTest, AColumnForEachYearWithRecords) {
  P_ViewGridTextFile* viewer = Open();
  EXPECT_EQ(viewer->GetTitle(), "Grid Text Filer");
  EXPECT_EQ(viewer->GetName(), "Grid Text File");
  EXPECT_EQ(viewer->m_toolBar->GetToolsCount(), 7u);
  EXPECT_EQ(viewer->m_toolBar->GetToolShortHelp(GridViewerFrame::ID_TOOL_END), "End") << "every tool has its tooltip";
  wxGrid* grid = viewer->m_grid;
  // Three year columns; two rows, because 2015 holds two records.
  ASSERT_EQ(grid->GetNumberCols(), 3);
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(grid->GetColLabelValue(0), "2015" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(2), "2019" + kYear);
  EXPECT_EQ(grid->GetRowLabelValue(1), "2");
  // 180 and 65 are the stored default cell width and height.
  EXPECT_EQ(grid->GetColSize(1), 180);
  EXPECT_EQ(grid->GetRowSize(1), 65);
  EXPECT_EQ(grid->GetColLabelSize(), 50);
  EXPECT_EQ(grid->GetRowLabelSize(), 50);
  // The first line holds month/day and the theme, and the diary follows; the "~" in "apple~pear"
  // shows as a blank.
  EXPECT_EQ(Cell(viewer, 0, 2), InLines(viewer, {"9/5 Walk", "It rained."})) << "the theme ends its line";
  EXPECT_EQ(Cell(viewer, 0, 1), InLines(viewer, {"10/5 rain", "pie"}));
  EXPECT_EQ(Cell(viewer, 0, 0), InLines(viewer, {"1/3 walk", "apple pear"})) << "the diary's lines parted by a blank";
  // 2017 has one record, so its second row is empty.
  EXPECT_EQ(Cell(viewer, 1, 1), "") << "below the year's last record";
  // Only a cell that holds a record gets the settings' background colour.
  EXPECT_EQ(grid->GetCellBackgroundColour(0, 1), wxColour("#B8B9F7"));
  EXPECT_NE(grid->GetCellBackgroundColour(1, 1), wxColour("#B8B9F7"));
  // Maps (row, column) to the record's position: (1,0) is the second 2015 record, (0,2) is the
  // 2019 record, and an empty cell gives -1.
  EXPECT_EQ(viewer->CellToRecordIndex(1, 0), 1);
  EXPECT_EQ(viewer->CellToRecordIndex(0, 2), 3);
  EXPECT_EQ(viewer->CellToRecordIndex(1, 2), -1);
}

TEST_F(GridYearTableTest, SettingsShapeTheCells) {
  struct Case {
    std::initializer_list<LineItem> settings;
    const char* cell;  // of the 2019 record; nullptr: the cell's shown lines, empty
    int width;
  };
  // In order, the cases cover: Thema with one line, which shows the theme alone; Keyword, whose
  // diary is wrapped at six characters; negative sizes, which count as 0 and empty the cell; "x"
  // and "70px", where the width reads as 70 and the cell shows only empty lines; and a tall row,
  // which shows the four lines asked for.
  const Case cases[] = {
      {{"GridTextFiler_ContentsOftheCell=Thema", "GridTextFiler_LineSize=1"}, "9/5 Walk\n", 180},
      {{"GridTextFiler_ContentsOftheCell=Keyword", "GridTextFiler_WordSize=6", "GridTextFiler_LineSize=2"},
       "9/5 It\nrained\n", 180},  // the diary alone, cut between its words
      {{"GridTextFiler_LineSize=-3", "GridTextFiler_CellSizeWidth=-5", "GridTextFiler_CellSizeHeight=-1"}, "", 0},  // negatives count as 0
      {{"GridTextFiler_WordSize=x", "GridTextFiler_CellSizeWidth=70px"}, nullptr, 70},  // empty lines
      {{"GridTextFiler_CellSizeHeight=200"}, "9/5 Walk\nIt rained.\n\n\n", 180},  // a tall row shows the 4 lines asked
  };
  for (const Case& c : cases) {
    // Each case starts from this baseline and then overrides it with its own lines.
    StoreSettings({"GridTextFiler_ContentsOftheCell=Thema&Diary", "GridTextFiler_LineSize=4", "GridTextFiler_WordSize=17",
           "GridTextFiler_CellSizeWidth=180", "GridTextFiler_CellSizeHeight=65"});
    StoreSettings(c.settings);
    P_ViewGridTextFile* viewer = Open();
    // The failure message names the case by its first setting line.
    EXPECT_EQ(Cell(viewer, 0, 2), c.cell ? wxString(c.cell) : InLines(viewer, {})) << c.settings.begin()->text;
    EXPECT_EQ(viewer->m_grid->GetColSize(2), c.width) << c.settings.begin()->text;
    if (c.width == 0) {
      EXPECT_EQ(viewer->m_grid->GetRowSize(0), 0);
    }
    // Destroying the viewer lets the next Open build a new grid from the next case's settings.
    viewer->Destroy();
  }
}

TEST_F(GridYearTableTest, SettingsWithoutItsKeysOpenWithTheDefaults) {
  // A settings file written by hand without the viewer's keys.
  const std::string settings = m_program.ReadFile("kestrum/kestrum.cfg");
  // Copies every line that does not mention GridTextFiler_; a last line without '\n' is kept too,
  // with a line end added.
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
  // With the keys gone, the width is 180 and the cell shows the theme and the diary, as with the
  // stored defaults.
  EXPECT_EQ(viewer->m_grid->GetColSize(0), 180);
  EXPECT_EQ(Cell(viewer, 0, 2), InLines(viewer, {"9/5 Walk", "It rained."}));
}

// A cell of the default size shows long English and Japanese text in whole lines within its edges:
// no line runs past the right edge and none is cut across at the bottom.
TEST_F(GridYearTableTest, ACellOfTheDefaultSizeShowsWholeLinesWithinIt) {
  const struct {
    const char* theme;
    const char* diary;
    const char* why;
  } cases[] = {
      {"Walk", "We sat in the garden until dark and talked about the old house by the river", "English words"},
      {"雨の日", "今日は朝から雨が降っていた。駅まで歩く途中で古い友人に会い、長い間立ち話をした。",
       "full-width characters, about twice as wide"},
      {"Mixed", "駅で coffee を飲んでから office まで歩いた", "both together"},
  };
  std::vector<wxString> records;
  // All three records fall on 2020/01/02, so they fill rows 0 to 2 of a new fourth column.
  for (const auto& c : cases)
    records.push_back(Record(wxString::Format("%zu", records.size() + 1), "2020/01/02 10:00:00", wxString::FromUTF8(c.theme), c.diary));
  WriteMonth("202001.txt", records);
  P_ViewGridTextFile* viewer = Open();
  wxGrid* grid = viewer->m_grid;
  ASSERT_EQ(grid->GetColLabelValue(3), "2020" + kYear);
  EXPECT_GE(viewer->m_linesShown, 2) << "a default row holds more than one line";
  EXPECT_LE(viewer->m_linesShown, 4) << "and never more than the lines asked for";
  // Measures with the grid's cell font, as the cells draw their text.
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  for (size_t row = 0; row < std::size(cases); ++row) {
    const wxString value = Cell(viewer, static_cast<int>(row), 3);
    const wxRect room = grid->CellToRect(static_cast<int>(row), 3);
    int height = 0;
    int textLines = 0;
    // BeforeLast drops the final line end, so the split yields no extra empty element. An empty
    // padding line is measured as "Ay" to get a full line height, and it counts toward the height
    // but not toward textLines.
    for (const wxString& line : wxSplit(value.BeforeLast('\n'), '\n', 0)) {
      wxCoord width = 0, lineHeight = 0;
      dc.GetTextExtent(line.empty() ? wxString("Ay") : line, &width, &lineHeight);
      // Allows two pixels for the cell's edges.
      EXPECT_LE(width, room.width - 2) << cases[row].why << ": \"" << line << "\" runs past the cell";
      height += lineHeight;
      if (!line.empty()) ++textLines;
    }
    EXPECT_LE(height, room.height - 2) << cases[row].why << ": the last line is cut across";
    EXPECT_EQ(textLines, viewer->m_linesShown) << cases[row].why << ": the text fills every line the cell shows";
  }
}

TEST_F(GridYearTableTest, RecordsOutsideTheUsualYearsAndOutOfOrderStillOpenTheirOwnCell) {
  // A month file whose lines are out of order, a record of 1900, one of 2099 and one without a date.
  WriteMonth("201501.txt", {m_records[0], Record("8", "2014/06/01 10:00:00", "early", "x")});
  WriteMonth("190001.txt", {Record("5", "1900/01/01 10:00:00", "old", "x")});
  WriteMonth("209912.txt", {Record("6", "2099/12/31 10:00:00", "late", "x"), Record("7", "someday", "none", "x")});
  P_ViewGridTextFile* viewer = Open();
  wxGrid* grid = viewer->m_grid;
  // The six columns are 1900, 2014, 2015, 2017, 2019 and 2099; the "someday" record gets no
  // column.
  ASSERT_EQ(grid->GetNumberCols(), 6);
  EXPECT_EQ(grid->GetColLabelValue(0), "1900" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(1), "2014" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(5), "2099" + kYear);

  ClickCell(viewer, 0, 1);  // 2014: its record stands after the first 2015 record in the file
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(Index().GetRecordField(memo->m_loadedLine, "id"), "8");
  // The 2015 cell loads id 1 into the same memo window that the previous click opened.
  ClickCell(viewer, 0, 2);
  EXPECT_EQ(Index().GetRecordField(memo->m_loadedLine, "id"), "1");
}

TEST_F(GridYearTableTest, EachButtonHasItsOwnWindows) {
  StoreSettings({"GridTextFiler_MouseButtonLeftClick=Memo", "GridTextFiler_MouseButtonRightClick=Memo"});
  P_ViewGridTextFile* viewer = Open();
  // (1,0) is the second 2015 record; the right click on (0,1) is the 2017 record.
  ClickCell(viewer, 1, 0);
  ClickCell(viewer, 0, 1, true);
  const auto memos = Children<P_TavimorMemo>(viewer, "Memo");
  ASSERT_EQ(memos.size(), 2u) << "a left and a right click open two memo windows";
  // The left click's window comes first among the children.
  EXPECT_EQ(memos[0]->m_loadedLine, m_records[1]);
  EXPECT_EQ(memos[1]->m_loadedLine, m_records[2]);
  // A right click on 2019 reloads the right button's memo, and the left button's memo keeps its
  // record.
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
  // The right click on the first 2015 cell gives the multi viewer only that record (id 1).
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

  // Once the text viewer is gone, a left click opens a new one.
  CloseByUser(text);
  ClickCell(viewer, 0, 2);
  P_TextViewer* again = OnlyChild<P_TextViewer>(viewer, "Text Viewer");
  ASSERT_TRUE(again);
  // The time is followed directly by the weather, then the theme and the diary, each on its own
  // line.
  EXPECT_TRUE(again->m_text->GetValue().StartsWith("2019/09/05 10:00:00Sun\nWalk\nIt rained.\n"));
}

TEST_F(GridYearTableTest, ASearchShowsOnlyTheYearsOfItsHits) {
  P_ViewGridTextFile* viewer = Open();
  {
    // "banana" matches record 2 (2015) and "rained." matches record 4 (2019), so only those two
    // years stay as columns.
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ANY", "banana rained."}}}));
  }
  ASSERT_EQ(viewer->m_grid->GetNumberCols(), 2);
  EXPECT_EQ(viewer->m_grid->GetColLabelValue(1), "2019" + kYear);
  EXPECT_EQ(Status(viewer), "Number of searches: 2");
  // Column 1 is now 2019, so the cell loads m_records[3].
  ClickCell(viewer, 0, 1);
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->m_loadedLine, m_records[3]);

  // Accepted settings show all records again.
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ExpectSettings<A_ViewGridTextFilerSetting>({})); }
  // All three years are back, and the search is no longer active.
  EXPECT_EQ(viewer->m_grid->GetNumberCols(), 3);
  EXPECT_FALSE(viewer->m_searchActive);
}
