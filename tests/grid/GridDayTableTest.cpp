// The grid day table viewer: day rows by year columns in both modes and the switch between them,
// the text of a cell, and the clicks of each mouse button (the memo cycle, a new record at an
// empty cell's date, all records of a cell for the multi viewer and the text viewer).

#include "GridTestSupport.h"

#include "grid/A_ViewGridTextDiarySetting.h"
#include "grid/P_ViewGridTextDiary.h"

#include <wx/dcclient.h>
#include <wx/toolbar.h>

#include <iterator>

namespace {

class GridDayTableTest : public GridViewerTest {
 protected:
  void SetUp() override {
    GridViewerTest::SetUp();
    m_records = {
        Record("1", "2015/05/01 08:00:00", "may day", "one"),
        Record("2", "2016/02/29 10:00:00", "leap", "two"),
        Record("3", "2019/05/01 09:00:00", "", "morning~text"),
        Record("4", "2019/05/01 21:00:00", "", ""),
        Record("5", "2019/05/01 22:00:00", "night", "late"),
    };
    WriteMonth("201505.txt", {m_records[0]});
    WriteMonth("201602.txt", {m_records[1]});
    WriteMonth("201905.txt", {m_records[2], m_records[3], m_records[4]});
  }

  P_ViewGridTextDiary* Open() {
    auto* viewer = new P_ViewGridTextDiary(m_frame);
    viewer->Show();
    return viewer;
  }

  // The row of a day label in the shown table.
  static int Row(P_ViewGridTextDiary* viewer, const char* label) {
    for (int row = 0; row < viewer->m_grid->GetNumberRows(); ++row)
      if (viewer->m_grid->GetRowLabelValue(row) == label) return row;
    return -1;
  }

  std::vector<wxString> m_records;
};

const wxString kYear = wxString::FromUTF8("年");

}  // namespace

TEST_F(GridDayTableTest, FullYearShowsEveryDayAndCompressionOnlyTheDaysWithRecords) {
  P_ViewGridTextDiary* viewer = Open();
  EXPECT_EQ(viewer->GetTitle(), "Grid Text Diary");
  EXPECT_EQ(viewer->GetName(), "Grid Text Diary");
  ASSERT_EQ(viewer->m_toolBar->GetToolsCount(), 8u);
  EXPECT_EQ(viewer->m_toolBar->GetToolPos(GridViewerFrame::ID_TOOL_MODE), 6);
  EXPECT_EQ(viewer->m_toolBar->GetToolShortHelp(GridViewerFrame::ID_TOOL_MODE), "Full-year/Compression");

  wxGrid* grid = viewer->m_grid;
  EXPECT_EQ(grid->GetNumberRows(), 366);
  ASSERT_EQ(grid->GetNumberCols(), 5);
  EXPECT_EQ(grid->GetColLabelValue(0), "2015" + kYear);
  EXPECT_EQ(grid->GetColLabelValue(4), "2019" + kYear);
  EXPECT_EQ(grid->GetRowLabelValue(59), "2/29");
  EXPECT_EQ(grid->GetRowLabelValue(365), "12/31");
  EXPECT_EQ(Status(viewer, 1), "Full year");
  EXPECT_EQ(grid->GetColSize(0), 180);
  EXPECT_EQ(grid->GetRowSize(0), 65);

  Tool(viewer, GridViewerFrame::ID_TOOL_MODE);
  EXPECT_EQ(Status(viewer, 1), "Compression");
  ASSERT_EQ(grid->GetNumberRows(), 2);
  ASSERT_EQ(grid->GetNumberCols(), 3);
  EXPECT_EQ(grid->GetRowLabelValue(0), "2/29");
  EXPECT_EQ(grid->GetRowLabelValue(1), "5/1");
  EXPECT_EQ(grid->GetColLabelValue(1), "2016" + kYear);
  EXPECT_EQ(Stored("GridTextDiary_FullYearorCompression"), "Full") << "the switch is not stored";

  Tool(viewer, GridViewerFrame::ID_TOOL_UPDATE);
  EXPECT_EQ(Status(viewer, 1), "Compression") << "a reload keeps the window's mode";
  Tool(viewer, GridViewerFrame::ID_TOOL_MODE);
  EXPECT_EQ(grid->GetNumberRows(), 366);
}

TEST_F(GridDayTableTest, ACellShowsItsRecordsInFewerLinesTheMoreTheDayHas) {
  P_ViewGridTextDiary* viewer = Open();
  const wxString marker = P_ViewGridTextDiary::GridDayMarker();
  EXPECT_FALSE(marker.empty());
  EXPECT_NE(marker, "system:gridtext-marker");
  const int mayFirst = Row(viewer, "5/1");
  ASSERT_GE(viewer->m_rowLines, 3) << "a default row shows three lines";
  // 5/1 has four records over all years: one line of 17 characters each.
  EXPECT_EQ(Cell(viewer, mayFirst, 0), marker + "may day\n");
  EXPECT_EQ(Cell(viewer, mayFirst, 4), marker + "morning text\n" + marker + "\n" + marker + "night\n")
      << "the diary text (its lines parted by a blank) stands in for an empty theme; a record with neither shows "
         "its marker";
  EXPECT_EQ(Cell(viewer, 59, 1), marker + "leap\n" + wxString('\n', viewer->m_linesShownPerRecord[0] - 1))
      << "a day of one record: the lines of four that its row holds whole";
  EXPECT_GE(viewer->m_linesShownPerRecord[0], 2) << "a default row holds more than one line";
  EXPECT_EQ(Cell(viewer, 59, 2), "");
  EXPECT_EQ(viewer->m_grid->GetCellBackgroundColour(59, 1), wxColour("#B8F7B8"));

  // A record with neither, first in its cell, takes its line as any other: the next record follows
  // on a line of its own.
  WriteMonth("201905.txt", {m_records[3], m_records[2]});
  Tool(viewer, GridViewerFrame::ID_TOOL_UPDATE);
  EXPECT_EQ(Cell(viewer, mayFirst, 4), marker + "\n" + marker + "morning text\n");
}

TEST_F(GridDayTableTest, MemoClicksGoThroughACellsRecordsInTurn) {
  StoreSettings({"GridTextDiary_MouseButtonLeftClick=Memo", "GridTextDiary_MouseButtonRightClick=Memo"});
  P_ViewGridTextDiary* viewer = Open();
  const int mayFirst = Row(viewer, "5/1");
  ClickCell(viewer, mayFirst, 4);
  P_TavimorMemo* left = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->m_loadedLine, m_records[2]);
  ClickCell(viewer, mayFirst, 4);
  EXPECT_EQ(left->m_loadedLine, m_records[3]);
  ClickCell(viewer, mayFirst, 4);
  EXPECT_EQ(left->m_loadedLine, m_records[4]);
  ClickCell(viewer, mayFirst, 4);
  EXPECT_EQ(left->m_loadedLine, m_records[2]) << "after the last, the first again";

  // Both buttons share the cycle, each with its own memo window; another cell restarts it.
  ClickCell(viewer, mayFirst, 4, true);
  const auto memos = Children<P_TavimorMemo>(viewer, "Memo");
  ASSERT_EQ(memos.size(), 2u);
  EXPECT_EQ(memos[1]->m_loadedLine, m_records[3]);
  ClickCell(viewer, mayFirst, 0);
  ClickCell(viewer, mayFirst, 4);
  EXPECT_EQ(left->m_loadedLine, m_records[2]);

  // An empty cell starts a new record at its date, 00:00:00; the cycle stays.
  ClickCell(viewer, mayFirst, 2);
  EXPECT_TRUE(left->m_isNew);
  EXPECT_TRUE(left->m_recordTime.StartsWith("2017/05/01")) << left->m_recordTime;
  EXPECT_TRUE(left->m_recordTime.EndsWith("00:00:00")) << left->m_recordTime;
  ClickCell(viewer, mayFirst, 4);
  EXPECT_EQ(left->m_loadedLine, m_records[3]);
}

TEST_F(GridDayTableTest, TheTwentyNinthOfFebruaryOfACommonYear) {
  // Only an import fills such a cell: a record dated 2017/02/29.
  WriteMonth("201702.txt", {Record("9", "2017/02/29 07:00:00", "imported", "x")});
  P_ViewGridTextDiary* viewer = Open();
  ClickCell(viewer, 59, 0);  // 2015: an empty 2/29 that the year lacks
  EXPECT_TRUE(Children<wxFrame>(viewer, "Memo").empty()) << "no day, no new record";
  ClickCell(viewer, 59, 2);  // 2017
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->m_loadedLine, Record("9", "2017/02/29 07:00:00", "imported", "x"));
  EXPECT_FALSE(memo->m_isNew);
}

TEST_F(GridDayTableTest, MultiViewerAndTextViewerGetEveryRecordOfTheCell) {
  StoreSettings({"GridTextDiary_MouseButtonLeftClick=TextViewer", "GridTextDiary_MouseButtonRightClick=MultiViewer"});
  P_ViewGridTextDiary* viewer = Open();
  const int mayFirst = Row(viewer, "5/1");
  ClickCell(viewer, mayFirst, 3, true);
  ClickCell(viewer, mayFirst, 3);
  EXPECT_TRUE(viewer->GetChildren().size() > 0);
  EXPECT_TRUE(Children<wxFrame>(viewer, "Multi Viewer").empty() && Children<wxFrame>(viewer, "Text Viewer").empty())
      << "an empty cell opens nothing";

  ClickCell(viewer, mayFirst, 4, true);
  P_MultiViewer* multi = OnlyChild<P_MultiViewer>(viewer, "Multi Viewer");
  ASSERT_TRUE(multi);
  EXPECT_EQ(Ids(multi->m_records), "3 4 5 ");
  EXPECT_FALSE(multi->m_tokiStyle) << "the Diary style";

  ClickCell(viewer, mayFirst, 4);
  P_TextViewer* text = OnlyChild<P_TextViewer>(viewer, "Text Viewer");
  ASSERT_TRUE(text);
  Index index;
  EXPECT_EQ(text->m_text->GetValue(), RecordTextBlock(index, m_records[2]) + RecordTextBlock(index, m_records[3]) +
                                          RecordTextBlock(index, m_records[4]));
  ClickCell(viewer, mayFirst, 0);
  EXPECT_EQ(text->m_text->GetValue(), RecordTextBlock(index, m_records[0])) << "replaced, not appended";
}

TEST_F(GridDayTableTest, SearchesAndSettingsRebuildTheTable) {
  P_ViewGridTextDiary* viewer = Open();
  {
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ANY", "two late"}}}));
  }
  EXPECT_EQ(Status(viewer), "Number of searches: 2");
  EXPECT_EQ(viewer->m_grid->GetNumberCols(), 4) << "2016 to 2019";
  Tool(viewer, GridViewerFrame::ID_TOOL_MODE);
  ASSERT_EQ(viewer->m_grid->GetNumberCols(), 2) << "the switch rebuilds from the hits";
  ClickCell(viewer, 1, 1);  // 5/1 of 2019: only the hit
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->m_loadedLine, m_records[4]);

  Tool(viewer, GridViewerFrame::ID_TOOL_CLEAR_SEARCH);
  EXPECT_EQ(Status(viewer, 1), "Compression") << "the fill names the mode";
  EXPECT_EQ(Status(viewer), "Has been deleted the search criteria");

  // An accepted settings dialog ends the switch: the stored mode again.
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ExpectSettings<A_ViewGridTextDiarySetting>({})); }
  EXPECT_EQ(Status(viewer, 1), "Full year");
  EXPECT_EQ(viewer->m_grid->GetNumberRows(), 366);
}

TEST_F(GridDayTableTest, NegativeAndUnreadableSizesCountAsNothing) {
  StoreSettings({"GridTextDiary_LineSizeFour=-2", "GridTextDiary_CellSizeHeight=-65", "GridTextDiary_WordSize=abc",
         "GridTextDiary_FullYearorCompression=Compress"});
  P_ViewGridTextDiary* viewer = Open();
  EXPECT_EQ(Status(viewer, 1), "Compression");
  EXPECT_EQ(viewer->m_grid->GetRowSize(0), 0);
  EXPECT_EQ(Cell(viewer, 1, 2), "+3 more\n") << "no lines for its records: only how many there are";
  EXPECT_EQ(Cell(viewer, 0, 1), "\n") << "0 characters a line, on the one line a row of no height is given";
}

// A cell that cannot show all of its day's records ends with a line that says how many more it
// holds; one that can shows them all and no such line.
TEST_F(GridDayTableTest, ACellTooSmallForItsRecordsSaysHowManyMore) {
  std::vector<wxString> records;
  for (int i = 1; i <= 5; ++i)
    records.push_back(Record(wxString::Format("%d", 10 + i), wxString::Format("2021/03/03 0%d:00:00", i),
                             wxString::Format("note %d", i), ""));
  records.push_back(Record("20", "2021/03/04 09:00:00", "", ""));  // neither theme nor text
  records.push_back(Record("21", "2021/03/04 10:00:00", "after it", ""));
  WriteMonth("202103.txt", records);
  const wxString marker = P_ViewGridTextDiary::GridDayMarker();
  // The lines of a cell: each record's marker line, then the count's.
  auto linesOf = [&marker](int first, int count, int more) {
    wxString text;
    for (int i = first; i < first + count; ++i) text << marker << "note " << i << '\n';
    if (more > 0) text << "+" << more << " more\n";
    return text;
  };

  const struct {
    const char* height;
    bool allFit;
    const char* why;
  } heights[] = {{"65", false, "the default row: fewer lines than five records"},
                 {"400", true, "a row tall enough for all five"}};
  for (const auto& h : heights) {
    SCOPED_TRACE(h.why);
    StoreSettings({wxString("GridTextDiary_CellSizeHeight=") + h.height});
    P_ViewGridTextDiary* viewer = Open();
    const int row = Row(viewer, "3/3");
    const int column = viewer->m_grid->GetNumberCols() - 1;
    ASSERT_EQ(viewer->m_grid->GetColLabelValue(column), "2021" + kYear);
    const int rowLines = viewer->m_rowLines;
    const wxString value = Cell(viewer, row, column);
    if (h.allFit) {
      ASSERT_GE(rowLines, 5);
      EXPECT_EQ(value, linesOf(1, 5, 0));
    } else {
      ASSERT_GE(rowLines, 2);
      ASSERT_LT(rowLines, 5);
      EXPECT_EQ(value, linesOf(1, rowLines - 1, 5 - (rowLines - 1))) << "the first records, then the count";
    }
    EXPECT_LE(static_cast<int>(value.Freq('\n')), rowLines) << "the count stands within the row";
    // A record with neither theme nor text counts and shows like any other.
    const wxString padding('\n', viewer->m_linesShownPerRecord[1] - 1);
    EXPECT_EQ(Cell(viewer, Row(viewer, "3/4"), column), marker + "\n" + padding + marker + "after it\n" + padding);
    viewer->Destroy();
  }
}

// A cell of the default size shows the records of a day in whole lines within its edges, however
// many the day has: no line runs past the right edge and none is cut across at the bottom.
TEST_F(GridDayTableTest, ACellOfTheDefaultSizeShowsWholeLinesWithinIt) {
  const char* const english = "We sat in the garden until dark and talked about the old house by the river";
  const char* const japanese = "今日は朝から雨が降っていた。駅まで歩く途中で古い友人に会い、長い間立ち話をした。";
  const struct {
    const char* day;
    std::vector<const char*> texts;
    const char* why;
  } cases[] = {
      {"1/2", {english}, "one record of English words asks four lines"},
      {"1/3", {japanese}, "one record of full-width characters, about twice as wide"},
      {"1/4", {japanese, english}, "two records ask two lines each"},
      {"1/5", {english, japanese, english}, "three records ask one line each"},
  };
  std::vector<wxString> records;
  for (const auto& c : cases)
    for (const char* text : c.texts)
      records.push_back(Record(wxString::Format("%zu", records.size() + 1),
                               wxString::Format("2020/01/0%c 10:00:00", c.day[2]), "", text));
  WriteMonth("202001.txt", records);
  P_ViewGridTextDiary* viewer = Open();
  wxGrid* grid = viewer->m_grid;
  const int column = grid->GetNumberCols() - 1;
  ASSERT_EQ(grid->GetColLabelValue(column), "2020" + kYear);
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  for (const auto& c : cases) {
    const int row = Row(viewer, c.day);
    ASSERT_GE(row, 0) << c.why;
    const wxString value = Cell(viewer, row, column);
    const wxRect room = grid->CellToRect(row, column);
    int height = 0;
    int textLines = 0;
    for (const wxString& line : wxSplit(value.BeforeLast('\n'), '\n', 0)) {
      wxCoord width = 0, lineHeight = 0;
      dc.GetTextExtent(line.empty() ? wxString("Ay") : line, &width, &lineHeight);
      EXPECT_LE(width, room.width - 2) << c.why << ": \"" << line << "\" runs past the cell";
      height += lineHeight;
      if (!line.empty()) ++textLines;
    }
    EXPECT_LE(height, room.height - 2) << c.why << ": the last line is cut across";
    EXPECT_GE(textLines, static_cast<int>(c.texts.size())) << c.why << ": every record keeps a line";
  }
}
