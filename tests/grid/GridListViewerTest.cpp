// The grid list viewer: its rows, labels and sizes; the three searches (always over every loaded
// record); "Clear Search" and "Update the diary"; the click actions on both buttons with the real
// memo window, multi viewer and text viewer; the row highlight and the wheel; its settings command.

#include "GridTestSupport.h"

#include "grid/A_ViewGridTextListerSetting.h"
#include "grid/LongTextRenderer.h"
#include "grid/P_ViewGridTextFileList.h"
#include "grid/RecordListTable.h"
#include "support/DrawnCells.h"
#include "support/OwnedMemo.h"

#include <wx/dcclient.h>
#include <wx/toolbar.h>

namespace {

// Between a theme and its diary text on the one line of a "Contents" cell.
const wxString kApart = wxString::FromUTF8(" \xE2\x80\x94 ");

// Fixture that writes five records over two month files before each test and gives helpers to open
// the viewer and read back which records its rows show. Records 1, 3 and 5 hold "apple" in their
// diary and record 2 holds "banana"; the search tests count on exactly these matches. The "~" in
// record 1's diary is its line mark, shown as a blank in a cell and as a line end in a text block.
class GridListViewerTest : public GridViewerTest {
 protected:
  void SetUp() override {
    GridViewerTest::SetUp();
    m_records = {
        Record("1", "2010/01/03 14:05:00", "walk", "apple~pear"),
        Record("2", "2010/01/04 00:30:00", "late", "banana", "Cloud"),
        Record("3", "2010/01/05 21:10:00", "rain", "apple pie", "Rain"),
        Record("4", "2010/02/01 23:59:00", "snow", "cold", "Snow"),
        Record("5", "2010/02/02 10:00:00", "sun", "apple"),
    };
    // January holds ids 1 to 3 and February ids 4 and 5, so a full load shows "1 2 3 4 5 ",
    // reading across both files in time order.
    WriteMonth("201001.txt", {m_records[0], m_records[1], m_records[2]});
    WriteMonth("201002.txt", {m_records[3], m_records[4]});
  }

  // Each call makes a new viewer over the fixture's frame. Tests that open a second one destroy
  // the first beforehand.
  P_ViewGridTextFileList* Open() {
    auto* viewer = new P_ViewGridTextFileList(m_frame);
    viewer->Show();
    return viewer;
  }

  // The ids of the rows the grid shows, read from the records their time cells stand for.
  static std::string ShownIds(P_ViewGridTextFileList* viewer) {
    // For each row, every loaded record whose time field equals the row's date cell adds its id
    // and a blank. For example, rows showing records 1, 3 and 5 give "1 3 5 ", and an empty grid
    // gives "". This relies on every record time being unique.
    std::string ids;
    for (int row = 0; row < viewer->m_grid->GetNumberRows(); ++row) {
      for (const wxString& record : viewer->m_allRecords)
        if (Index().GetRecordField(record, "time") == Cell(viewer, row, 0))
          ids += Index().GetRecordField(record, "id").utf8_str().data() + std::string(" ");
    }
    return ids;
  }

  // The colour is read in "#RRGGBB" form, so it compares directly with strings such as "#B8F7B8".
  static wxString Background(P_ViewGridTextFileList* viewer, int row, int column) {
    return viewer->m_grid->GetCellBackgroundColour(row, column).GetAsString(wxC2S_HTML_SYNTAX);
  }

  // Record lines in SetUp order; the one at index i has id i + 1.
  std::vector<wxString> m_records;
};

// The dialog expectation for the lister's settings dialog, passed to wxTEST_DIALOG by the settings
// tests.
constexpr auto ListSettings = ExpectSettings<A_ViewGridTextListerSetting>;

}  // namespace

TEST_F(GridListViewerTest, ShowsEveryRecordOneARow) {
  P_ViewGridTextFileList* viewer = Open();
  EXPECT_EQ(viewer->GetTitle(), "Grid Text File List");
  EXPECT_EQ(viewer->GetName(), "Grid Text Lister");
  EXPECT_EQ(viewer->GetParent(), m_frame);
  // The size with no frame size stored by these tests.
  EXPECT_EQ(viewer->GetSize(), wxSize(630, 700));
  wxGrid* grid = viewer->m_grid;
  ASSERT_EQ(grid->GetNumberRows(), 5);
  ASSERT_EQ(grid->GetNumberCols(), 2);
  EXPECT_EQ(grid->GetColLabelValue(0), "Date");
  EXPECT_EQ(grid->GetColLabelValue(1), "Contents");
  // Row index 2 carries the label "3".
  EXPECT_EQ(grid->GetRowLabelValue(2), "3") << "labels count from 1";
  EXPECT_EQ(grid->GetColSize(0), 170);
  EXPECT_EQ(grid->GetColSize(1), 250);
  EXPECT_EQ(grid->GetRowLabelSize(), 100) << "the number column's stored width";
  EXPECT_EQ(grid->GetRowSize(4), 23);
  EXPECT_EQ(Cell(viewer, 0, 0), "2010/01/03 14:05:00");
  EXPECT_EQ(Cell(viewer, 0, 1), "walk" + kApart + "apple pear") << "the theme apart, the diary's lines parted";
  EXPECT_EQ(Cell(viewer, 4, 1), "sun" + kApart + "apple");
  // All five records show, one row each and in load order.
  EXPECT_EQ(ShownIds(viewer), "1 2 3 4 5 ");
  EXPECT_TRUE(dynamic_cast<RecordListTable*>(grid->GetTable())) << "cells read from the records, not copied";
  EXPECT_TRUE(dynamic_cast<wxGridCellAutoWrapStringEditor*>(grid->GetCellEditor(3, 1)))
      << "cells open their text wrapped";
  grid->GetCellEditor(3, 1)->DecRef();

  // Seven tools; only "One Click Search" has a tooltip.
  wxToolBar* tools = viewer->m_toolBar;
  // The toolbar holds seven tools, and the status bar below holds two fields; field 1 is the one
  // "Clear Search" empties.
  ASSERT_EQ(tools->GetToolsCount(), 7u);
  EXPECT_EQ(tools->GetToolShortHelp(GridViewerFrame::ID_TOOL_ONE_CLICK_SEARCH), "One Click Search");
  EXPECT_EQ(tools->GetToolShortHelp(GridViewerFrame::ID_TOOL_SETTING), "");
  EXPECT_EQ(viewer->m_statusBar->GetFieldsCount(), 2);
}

TEST_F(GridListViewerTest, TheTableReadsEachRowFromItsRecordAndKeepsAnEditUntilTheNextFill) {
  // More rows than the table keeps split: rows that share a place in it read their own record.
  wxArrayString records;
  // Six hundred records an hour apart from 2010/01/01 08:00. Record i has id i + 1, theme "t"
  // followed by i, and diary "line~" followed by i. For example, i = 25 gives the time 2010/01/02
  // 09:00:00.
  for (int i = 0; i < 600; ++i) {
    const wxDateTime time = wxDateTime(1, wxDateTime::Jan, 2010, 8) + wxTimeSpan::Hours(i);
    records.Add(Record(wxString::Format("%d", i + 1), time.Format("%Y/%m/%d %H:%M:%S"), wxString::Format("t%d", i),
                       "line~" + std::to_string(i)));
  }
  Index index;
  // The table is driven directly, over its own Index and with no grid.
  RecordListTable table(index);
  table.AppendCols(2);
  // The rows are appended to match the record count before the fill, so every row from 0 to 599
  // has a record behind it.
  table.AppendRows(records.size());
  table.ShowRecords(records, RecordListTable::Contents::ThemeAndDiary);
  // Rows 0, 256 and 512 are 256 apart, as are 87 and 343. Reading row 0 again after 512, and row
  // 256 twice, checks that a row read after another one holding the same place still gets its own
  // record.
  for (int row : {0, 256, 512, 0, 599, 343, 87, 256}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(table.GetValue(row, 0), index.GetRecordField(records[row], "time"));
    EXPECT_EQ(table.GetValue(row, 1), wxString::Format("t%d", row) + kApart + wxString::Format("line %d", row));
  }
  // Row 600 is one past the last record (rows run 0 to 599), so it reads as empty.
  EXPECT_EQ(table.GetValue(600, 0), "") << "past the records";

  // The edit is kept on read-back, and row 0, which shares row 256's place, still reads its own
  // record.
  table.SetValue(256, 1, "edited in place");
  EXPECT_EQ(table.GetValue(256, 1), "edited in place");
  EXPECT_EQ(table.GetValue(0, 1), "t0" + kApart + "line 0") << "the row sharing its place reads its own record";
  // A second fill, now showing only the diary, replaces the first and starts from the records
  // again.
  table.ShowRecords(records, RecordListTable::Contents::Diary);
  EXPECT_EQ(table.GetValue(256, 1), "line 256") << "a fill drops edits and cached rows";
}

TEST_F(GridListViewerTest, TheContentsSettingChoosesWhatTheCellShows) {
  // The title stands apart from the text, and the diary's two lines are parted by a blank.
  const std::pair<const char*, wxString> cases[] = {
      {"Thema", "walk"},
      {"Diary", "apple pear"},
      {"Thema&Diary", "walk" + kApart + "apple pear"},
      {"Keyword", "walk" + kApart + "apple pear"},  // no rule of its own
      {"thema", "walk" + kApart + "apple pear"},    // exact and case-sensitive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Exactly one setting is stored before each open, so each viewer reads its cell choice when it
    // is built.
    StoreSettings({wxString("GridTextFileList_ContentsOftheCell=") + c.first});
    P_ViewGridTextFileList* viewer = Open();
    EXPECT_EQ(Cell(viewer, 0, 1), c.second);
    // Each case's viewer is destroyed before the next one opens.
    viewer->Destroy();
  }
}

TEST_F(GridListViewerTest, TheDateColumnFitsItsWidestTime) {
  // Times as the memo writes them in English and in Japanese, and the default column width.
  WriteMonth("201003.txt", {Record("6", "2010/03/05 (Fri) 17:00:00", "en", "x"),
                            Record("7", wxString::FromUTF8("2010/03/06 (土) 17:00:00"), "ja", "y")});
  // 170 is the same width the first test sees with nothing stored.
  StoreSettings({"GridTextFileList_ColSize_Date=170"});
  P_ViewGridTextFileList* viewer = Open();
  // The font the grid draws with is the system's, which differs by language (a Japanese font has
  // wider figures): a larger one here, and the list read again.
  viewer->m_grid->SetDefaultCellFont(viewer->m_grid->GetDefaultCellFont().Scaled(1.3f));
  Tool(viewer, GridViewerFrame::ID_TOOL_UPDATE);
  wxClientDC dc(viewer->m_grid->GetGridWindow());
  dc.SetFont(viewer->m_grid->GetDefaultCellFont());
  for (int row = 0; row < viewer->m_grid->GetNumberRows(); ++row) {
    const wxString time = Cell(viewer, row, 0);
    // The cell draws its text 2 pixels in from each side.
    EXPECT_GE(viewer->m_grid->GetColSize(0), dc.GetTextExtent(time).x + 4) << time.utf8_str().data();
  }
  // A stored width wider than the times stays as it is.
  viewer->Destroy();
  // A stored 400 is wider than any time here, so it comes back unchanged.
  StoreSettings({"GridTextFileList_ColSize_Date=400"});
  EXPECT_EQ(Open()->m_grid->GetColSize(0), 400);
}

TEST_F(GridListViewerTest, TheContentsCellDrawsALongTextAsWxsOwnRendererDoes) {
  P_ViewGridTextFileList* viewer = Open();
  wxGrid* grid = viewer->m_grid;
  // wxGridCellRendererPtr takes the reference GetCellRenderer returns and gives it back when it
  // goes out of scope.
  const wxGridCellRendererPtr used(grid->GetCellRenderer(0, 1));
  ASSERT_NE(dynamic_cast<LongTextRenderer*>(used.get()), nullptr)
      << "the contents column draws with wx's renderer, which lays out the whole text";

  wxString japanese;
  // Four hundred copies of one Japanese sentence, far wider than the cell.
  for (int i = 0; i < 400; ++i) japanese += wxString::FromUTF8("今日は晴れ、散歩に出た。");
  const struct {
    const char* why;
    wxString text;
  } cases[] = {
      {"a whole diary on one line", wxString('x', 3000) + "end"},
      {"Japanese, cut far past the edge", japanese},
      {"just longer than what is measured at first", wxString("ab ", 22)},
      {"short", "walk"},
      {"lines of their own, drawn by wx", "first line\nsecond line\n" + wxString('y', 500)},
      {"empty", ""},
  };
  // Each text is drawn once by each renderer into the same cell, both unselected and selected, and
  // the two drawings must match pixel for pixel.
  wxGridCellStringRenderer wxs;
  LongTextRenderer ours;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    grid->SetCellValue(0, 1, c.text);
    for (bool selected : {false, true}) {
      EXPECT_TRUE(SamePixels(DrawnCell(ours, grid, 0, 1, selected), DrawnCell(wxs, grid, 0, 1, selected)))
          << (selected ? "selected" : "not selected");
    }
  }
  viewer->Destroy();
}

TEST_F(GridListViewerTest, NegativeSizesCountAsNothing) {
  // Every stored size here is either negative or, for the contents column, not a number.
  // "NumberToTransfer" is negative too.
  StoreSettings({"GridTextFileList_ColSize_Date=-40", "GridTextFileList_ColSize_Contents=x",
         "GridTextFileList_FrameSizeWidth=-630", "GridTextFileList_FrameSizeHeight=-700",
         "GridTextFileList_NumberToTransfer=-2"});
  P_ViewGridTextFileList* viewer = Open();
  // The date column ignores the -40 and still grows to fit its times, while the unreadable
  // contents width comes out as 0.
  EXPECT_GT(viewer->m_grid->GetColSize(0), 0) << "the date column still fits its times";
  EXPECT_EQ(viewer->m_grid->GetColSize(1), 0);
  EXPECT_EQ(viewer->GetSize(), viewer->GetMinSize()) << "a frame shrunk to its minimum";
  // The true argument makes this a right click, which opens the multi viewer.
  ClickCell(viewer, 0, 0, true);
  P_MultiViewer* multi = OnlyChild<P_MultiViewer>(viewer, "Multi Viewer");
  ASSERT_TRUE(multi);
  // A transfer count of -2 acts as 0, so the multi viewer opens with no records.
  EXPECT_TRUE(multi->m_records.empty()) << "no record for the multi viewer";
}

TEST_F(GridListViewerTest, EachSearchRunsOverAllRecords) {
  P_ViewGridTextFileList* viewer = Open();
  {
    // A simple search for "apple" across the diary matches records 1, 3 and 5.
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "apple"}}}));
  }
  EXPECT_EQ(ShownIds(viewer), "1 3 5 ");
  EXPECT_EQ(Status(viewer), "Number of searches: 3");
  EXPECT_TRUE(viewer->m_searchActive);

  // The next search finds among all records, not among the three shown.
  {
    // "banana" is looked for among all five loaded records, not just the three left shown, and
    // only record 2 matches.
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_ADVANCED_SEARCH),
                  ExpectDialog<HtmlViewDetailedSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "banana"}}}));
  }
  EXPECT_EQ(ShownIds(viewer), "2 ");
  EXPECT_EQ(Status(viewer), "Number of searches: 1");

  // A search that finds nothing keeps the grid and its result; its condition opens the next dialog.
  {
    // "nowhere" matches nothing, so the grid still shows record 2 alone.
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "nowhere"}}}));
  }
  EXPECT_EQ(ShownIds(viewer), "2 ");
  EXPECT_EQ(Status(viewer), "The target was not found.");
  // Row 0 is now record 2, the only row of the kept result.
  ClickCell(viewer, 0, 1);
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->m_loadedLine, m_records[1]) << "a click opens a record of the kept result";

  wxString shown;
  {
    // This answer types nothing, copies the named field's text into shown and leaves the dialog
    // without searching.
    SearchAnswer cancel{{}, wxEmptyString, "ID_TEXTCTRL_TEXT_ALL", &shown};
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_ADVANCED_SEARCH),
                  ExpectDialog<HtmlViewDetailedSearch>(cancel));
  }
  // The detailed dialog opens on "nowhere", the last search's text, even though that search found
  // nothing.
  EXPECT_EQ(shown, "nowhere");
  EXPECT_EQ(ShownIds(viewer), "2 ") << "a cancelled dialog changes nothing";
  EXPECT_EQ(Status(viewer), "The target was not found.");
}

TEST_F(GridListViewerTest, OneClickSearchAppliesASavedCondition) {
  // Two saved searches: the words "apple" in the diary, and a word no record holds.
  wxString apple, nothing;
  {
    // The simple search dialog is run directly, without being shown, to get the condition string
    // it builds for each word.
    const wxArrayString none;
    HtmlViewSimpleSearch dialog(wxEmptyString, none, m_frame);
    Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_TEXT_ALL")->ChangeValue("apple");
    dialog.RunSearch();
    apple = dialog.m_condition;
    Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_TEXT_ALL")->ChangeValue("nowhere");
    dialog.RunSearch();
    nothing = dialog.m_condition;
  }
  wxString list;
  // Each saved entry is a name, a field end, a condition and a field end, ending with a line
  // break. "apples" is entry 0 and "none" is entry 1.
  list << "apples" << record::kFieldEnd << apple << record::kFieldEnd << "\n"
       << "none" << record::kFieldEnd << nothing << record::kFieldEnd << "\n";
  Index().WriteSearchList(wxEmptyString, list);

  P_ViewGridTextFileList* viewer = Open();
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_ONE_CLICK_SEARCH), wxExpectModal<P_ViewOneCleckSearch>(0)); }
  EXPECT_EQ(ShownIds(viewer), "1 3 5 ");
  EXPECT_EQ(Status(viewer), "Number of searches: 3");
  EXPECT_EQ(viewer->m_searchCondition, apple);

  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_ONE_CLICK_SEARCH), wxExpectModal<P_ViewOneCleckSearch>(1)); }
  EXPECT_EQ(Status(viewer), "The target was not found.");
  EXPECT_EQ(ShownIds(viewer), "1 3 5 ");
  EXPECT_EQ(viewer->m_searchCondition, apple) << "the earlier condition stays for the next search";

  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_ONE_CLICK_SEARCH), wxExpectModal<P_ViewOneCleckSearch>(-1)); }
  EXPECT_EQ(Status(viewer), "The target was not found.") << "a cancel changes nothing";
  // Pending events are run first so any deferred destruction has happened before the top-level
  // windows are checked.
  PumpEvents();
  for (wxWindow* window : wxTopLevelWindows)
    EXPECT_FALSE(dynamic_cast<P_ViewOneCleckSearch*>(window)) << "the dialog is released after its run";
}

TEST_F(GridListViewerTest, ClearSearchShowsTheLoadedRecordsAndUpdateReadsTheDiaryAgain) {
  P_ViewGridTextFileList* viewer = Open();
  {
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "apple"}}}));
  }
  // A record stored elsewhere after the viewer loaded.
  WriteMonth("201003.txt", {Record("6", "2010/03/01 08:00:00", "march", "apple")});
  // Field 1 is filled here only so the clear can be seen emptying it.
  viewer->SetStatusText("mode", 1);

  Tool(viewer, GridViewerFrame::ID_TOOL_CLEAR_SEARCH);
  EXPECT_EQ(ShownIds(viewer), "1 2 3 4 5 ") << "as last loaded";
  EXPECT_EQ(Status(viewer), "Has been deleted the search criteria");
  EXPECT_EQ(Status(viewer, 1), "");
  EXPECT_TRUE(viewer->m_searchCondition.empty());
  EXPECT_FALSE(viewer->m_searchActive);

  {
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "apple"}}}));
  }
  EXPECT_EQ(Status(viewer), "Number of searches: 3");
  // A direct edit to row 0 that the update must throw away.
  viewer->m_grid->SetCellValue(0, 1, "edited in place");
  Tool(viewer, GridViewerFrame::ID_TOOL_UPDATE);
  // The update reads the files again, so record 6 appears. The "apple" search is not applied
  // again, although its status text stays and its condition is emptied.
  EXPECT_EQ(ShownIds(viewer), "1 2 3 4 5 6 ");
  EXPECT_EQ(Cell(viewer, 0, 1), "walk" + kApart + "apple pear") << "an edit in a cell is never kept";
  EXPECT_EQ(Status(viewer), "Number of searches: 3") << "the update leaves the search's text";
  EXPECT_TRUE(viewer->m_searchCondition.empty());
}

TEST_F(GridListViewerTest, ClicksHandRecordsToTheirWindows) {
  // The left button opens the memo window and the right button opens the multi viewer.
  StoreSettings({"GridTextFileList_MouseButtonLeftClick=Memo", "GridTextFileList_MouseButtonRightClick=MultiViewer"});
  P_ViewGridTextFileList* viewer = Open();

  // Left: the memo window loads the record as a stored record, the same window each time.
  ClickCell(viewer, 1, 0);
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  EXPECT_TRUE(memo->IsShown());
  EXPECT_FALSE(memo->m_isNew);
  EXPECT_EQ(memo->m_loadedLine, m_records[1]);
  ClickCell(viewer, 2, 1);
  EXPECT_EQ(OnlyChild<P_TavimorMemo>(viewer, "Memo"), memo);
  EXPECT_EQ(memo->m_loadedLine, m_records[2]) << "a click on either cell of a row";

  // The user closes it: the next click makes a new one.
  CloseByUser(memo);
  ClickCell(viewer, 0, 0);
  P_TavimorMemo* again = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->m_loadedLine, m_records[0]);

  // Right: NumberToTransfer records from the clicked row on, fewer near the end.
  const std::pair<int, const char*> transfers[] = {{0, "1 2 3 "}, {2, "3 4 5 "}, {3, "4 5 "}, {4, "5 "}};
  P_MultiViewer* multi = nullptr;
  for (const auto& transfer : transfers) {
    SCOPED_TRACE(transfer.first);
    ClickCell(viewer, transfer.first, 1, true);
    P_MultiViewer* shown = OnlyChild<P_MultiViewer>(viewer, "Multi Viewer");
    ASSERT_TRUE(shown);
    // There is no earlier viewer to compare with on the first click.
    if (multi) {
      EXPECT_EQ(shown, multi) << "the same multi viewer again";
    }
    multi = shown;
    EXPECT_EQ(Ids(multi->m_records), transfer.second);
    EXPECT_TRUE(multi->IsShown());
  }
  // Four right clicks added four pages.
  EXPECT_EQ(multi->m_pageHistory.size(), 4u) << "one page per click";
}

// The memo window a click opened goes with the viewer: a record typed into it and not saved asks
// before the viewer's "End" tool, clicked, closes both.
TEST_F(GridListViewerTest, EndAsksTheMemoWindowWithTypedTextFirst) {
  StoreSettings({"GridTextFileList_MouseButtonLeftClick=Memo"});
  // Each answer gives the reply to the unsaved-record question and whether both windows should
  // close and the text be saved.
  for (const OwnerCloseAnswer& c : kOwnerCloseAnswers) {
    SCOPED_TRACE(c.why);
    // January is written again for each case, so a "walk fast" saved by an earlier Yes cannot make
    // a later case look saved.
    WriteMonth("201001.txt", {m_records[0], m_records[1], m_records[2]});
    P_ViewGridTextFileList* viewer = Open();
    ClickCell(viewer, 0, 0);
    P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
    ASSERT_TRUE(memo);
    // The weak references turn null once their window is destroyed, which is how closing is seen.
    wxWeakRef<wxWindow> viewerAlive(viewer), memoAlive(memo);
    // The memo window is raised so the typing reaches it, then the viewer is raised so the toolbar
    // click on the screen lands on the viewer.
    memo->Raise();
    ASSERT_TRUE(TypeIntoField(memo->m_theme, " fast"));
    viewer->Raise();
    std::vector<ShownBox> shown;
    // Tool 0 is the viewer's "End" tool.
    wxTEST_DIALOG(CloseOwner([&] { ASSERT_TRUE(ClickToolOnScreen(viewer->m_toolBar, 0)); }, viewer, shown),
                  ExpectMessage(&shown, c.answer));
    EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
    // The wait runs up to 5000 ms when both windows should close, and only 200 ms to confirm that
    // they stay.
    EXPECT_EQ(WaitUntil([&] { return !viewerAlive && !memoAlive; }, c.closes ? 5000 : 200), c.closes);
    // The "|" on each side matches the saved theme as a whole field of the January file.
    EXPECT_EQ(Readable(m_program.ReadFile("kestrum/data/2010/201001.txt")).find("|walk fast|") != std::string::npos,
              c.saved);
    // When the viewer stayed, the memo window must have stayed too, keeping its typed text. Both
    // are destroyed and events pumped so the next case starts with no windows.
    if (viewerAlive) {
      ASSERT_TRUE(memoAlive);
      EXPECT_EQ(memo->m_theme->GetValue(), "walk fast");
      viewer->Destroy();
      PumpEvents();
    }
  }
}

// A memo window holding typed text asks before a click or the wheel hands it another record:
// Cancel keeps its record and text, No takes the other, Yes saves the text first.
TEST_F(GridListViewerTest, TheMemoWindowWithTypedTextAsksBeforeAClickOrTheWheelHandsItAnotherRecord) {
  StoreSettings({"GridTextFileList_MouseButtonLeftClick=Memo"});
  P_ViewGridTextFileList* viewer = Open();
  ClickCell(viewer, 0, 0);
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  ASSERT_TRUE(memo);
  memo->Raise();
  ASSERT_TRUE(TypeIntoField(memo->m_theme, " fast"));
  const auto month = [this] { return Readable(m_program.ReadFile("kestrum/data/2010/201001.txt")); };

  std::vector<ShownBox> shown;
  // A wheel turn of -120 moves the highlight down from row 0 to row 1, which would hand over
  // record 2. Cancel keeps record 1 and its typed theme.
  wxTEST_DIALOG(Wheel(viewer, -120), ExpectMessage(&shown, wxID_CANCEL));
  EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
  EXPECT_EQ(memo->m_loadedLine, m_records[0]);
  EXPECT_EQ(memo->m_theme->GetValue(), "walk fast");

  shown.clear();
  // No drops the typed text and takes row 2's record 3, whose theme is "rain", leaving the January
  // file without "walk fast".
  wxTEST_DIALOG(ClickCell(viewer, 2, 0), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
  EXPECT_EQ(memo->m_loadedLine, m_records[2]);
  EXPECT_EQ(memo->m_theme->GetValue(), "rain");
  EXPECT_EQ(month().find("walk fast"), std::string::npos);

  // The memo window now shows record 3, so its theme becomes "rain again".
  ASSERT_TRUE(TypeIntoField(memo->m_theme, " again"));
  shown.clear();
  // A turn of +120 moves from row 2 up to row 1. Yes saves "rain again" into record 3 before
  // record 2 is loaded.
  wxTEST_DIALOG(Wheel(viewer, 120), ExpectMessage(&shown, wxID_YES));
  EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
  EXPECT_EQ(memo->m_loadedLine, m_records[1]);
  EXPECT_NE(month().find("|rain again|"), std::string::npos) << month();
}

TEST_F(GridListViewerTest, TheTextViewerShowsOneRecordBlock) {
  // "Nothing" is not an action the viewer knows, so a left click opens no window.
  StoreSettings({"GridTextFileList_MouseButtonRightClick=TextViewer", "GridTextFileList_MouseButtonLeftClick=Nothing"});
  P_ViewGridTextFileList* viewer = Open();
  ClickCell(viewer, 0, 1);
  EXPECT_TRUE(Children<wxFrame>(viewer, "Memo").empty());
  EXPECT_TRUE(Children<wxFrame>(viewer, "Text Viewer").empty()) << "an unknown action opens nothing";
  // With no colour stored, the highlight is "#B8F7B8".
  EXPECT_EQ(viewer->m_cellBackgroundColour, "#B8F7B8");
  EXPECT_EQ(Background(viewer, 0, 0), "#B8F7B8") << "but the row is highlighted";

  // Two right clicks leave a single text viewer, showing only the last clicked record's block.
  ClickCell(viewer, 0, 1, true);
  ClickCell(viewer, 1, 0, true);
  P_TextViewer* text = OnlyChild<P_TextViewer>(viewer, "Text Viewer");
  ASSERT_TRUE(text);
  // The block is the time with the weather straight after it, then the theme, the diary lines and
  // 59 dashes.
  EXPECT_EQ(text->m_text->GetValue(), "2010/01/04 00:30:00Cloud\nlate\nbanana\n" + wxString('-', 59) + "\n")
      << "replaced by the second record's block";
}

TEST_F(GridListViewerTest, RecordTextBlockTurnsLineMarksIntoLineEnds) {
  Index index;
  // The "~" in "apple~pear" becomes a line end between "apple" and "pear".
  EXPECT_EQ(RecordTextBlock(index, m_records[0]),
            "2010/01/03 14:05:00Sun\nwalk\napple\npear\n" + wxString('-', 59) + "\n");
  EXPECT_EQ(RecordTextBlock(index, Record("9", "2010/01/03 14:05:00", "", "", "")),
            "2010/01/03 14:05:00\n\n\n" + wxString('-', 59) + "\n")
      << "empty fields keep their lines";
}

TEST_F(GridListViewerTest, TheHighlightFollowsClicksAndTheWheel) {
  StoreSettings({"GridTextFileList_CellBackgroundColour=#102030"});
  P_ViewGridTextFileList* viewer = Open();
  // A grey default background, so a reset to white can be told apart from a reset to the grid's
  // own default.
  viewer->m_grid->SetDefaultCellBackgroundColour(wxColour("#EEEEEE"));
  const wxString highlight("#102030");

  // A right click on row 2 colours both of its cells.
  ClickCell(viewer, 2, 0, true);
  EXPECT_EQ(viewer->m_highlightedRow, 2);
  EXPECT_EQ(Background(viewer, 2, 0), highlight);
  EXPECT_EQ(Background(viewer, 2, 1), highlight);
  // A left click on row 3 moves the highlight there and whitens row 2.
  ClickCell(viewer, 3, 1);
  EXPECT_EQ(Background(viewer, 2, 0), "#FFFFFF") << "reset to white, not to the grid's default";
  EXPECT_EQ(Background(viewer, 3, 1), highlight);

  // The open windows (a memo window from the left click, a multi viewer from the right) follow.
  P_TavimorMemo* memo = OnlyChild<P_TavimorMemo>(viewer, "Memo");
  P_MultiViewer* multi = OnlyChild<P_MultiViewer>(viewer, "Multi Viewer");
  ASSERT_TRUE(memo && multi);
  viewer->SetStatusText("before", 0);
  // A turn of -120 moves the highlight down one row, from 3 to 4. The memo window then loads
  // record 5, and the multi viewer gets only "5 " because row 4 is the last.
  Wheel(viewer, -120);
  EXPECT_EQ(viewer->m_highlightedRow, 4);
  EXPECT_EQ(Background(viewer, 3, 0), "#FFFFFF");
  EXPECT_EQ(Background(viewer, 4, 0), highlight);
  EXPECT_EQ(memo->m_loadedLine, m_records[4]);
  EXPECT_EQ(Ids(multi->m_records), "5 ");
  EXPECT_EQ(Status(viewer), "") << "the wheel empties status field 0";
  EXPECT_TRUE(Children<wxFrame>(viewer, "Text Viewer").empty()) << "the wheel opens nothing";

  // The page count is taken here so the next two turns can be counted.
  const size_t pages = multi->m_pageHistory.size();
  Wheel(viewer, -120);
  EXPECT_EQ(viewer->m_highlightedRow, 4) << "the last row stays";
  Wheel(viewer, 100);
  EXPECT_EQ(viewer->m_highlightedRow, 4) << "a turn of 100 moves nothing";
  EXPECT_EQ(multi->m_pageHistory.size(), pages + 2) << "but hands the record over again";
  // A turn of +120 moves up from row 4 to row 3, so the multi viewer gets rows 3 and 4, that is "4
  // 5 ".
  Wheel(viewer, 120);
  EXPECT_EQ(viewer->m_highlightedRow, 3);
  EXPECT_EQ(Ids(multi->m_records), "4 5 ");
}

TEST_F(GridListViewerTest, TheWheelStartsAtTheFirstRowAfterAFill) {
  P_ViewGridTextFileList* viewer = Open();
  // The wheel highlights row 0 at the start even on an upward turn.
  Wheel(viewer, 120);
  EXPECT_EQ(viewer->m_highlightedRow, 0) << "not above the first row";
  EXPECT_EQ(Background(viewer, 0, 0), "#B8F7B8");
  Wheel(viewer, -120);
  EXPECT_EQ(viewer->m_highlightedRow, 1);
  // Clear refills the grid, which puts the wheel back at row 0 and the rows uncoloured, so the
  // next downward turn goes to row 1.
  Tool(viewer, GridViewerFrame::ID_TOOL_CLEAR_SEARCH);
  EXPECT_EQ(viewer->m_highlightedRow, 0);
  EXPECT_NE(Background(viewer, 1, 0), "#B8F7B8") << "a fill starts uncoloured";
  Wheel(viewer, -120);
  EXPECT_EQ(viewer->m_highlightedRow, 1);
  // The wheel on its own opens no memo window or multi viewer, since neither was opened by a
  // click.
  EXPECT_TRUE(viewer->GetChildren().size() > 0);
  EXPECT_TRUE(Children<wxFrame>(viewer, "Memo").empty() && Children<wxFrame>(viewer, "Multi Viewer").empty());
}

TEST_F(GridListViewerTest, AnEmptyDiaryGivesAnEmptyGrid) {
  // The settings name January, and both month files are then removed, so nothing loads.
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DATA_FILE=201001.txt"})));
  wxRemoveFile(m_program.Abs("kestrum/data/2010/201001.txt"));
  wxRemoveFile(m_program.Abs("kestrum/data/2010/201002.txt"));
  P_ViewGridTextFileList* viewer = Open();
  EXPECT_EQ(viewer->m_grid->GetNumberRows(), 0);
  // With no rows, the wheel leaves the highlight at 0.
  Wheel(viewer, -120);
  EXPECT_EQ(viewer->m_highlightedRow, 0);
  {
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "apple"}}}));
  }
  EXPECT_EQ(Status(viewer), "The target was not found.");
}

TEST_F(GridListViewerTest, AcceptedSettingsAreStoredAppliedAndEndTheSearch) {
  P_ViewGridTextFileList* viewer = Open();
  {
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SIMPLE_SEARCH),
                  ExpectDialog<HtmlViewSimpleSearch>(SearchAnswer{{{"ID_TEXTCTRL_TEXT_ALL", "apple"}}}));
  }
  // Sets a 700 by 650 frame, the text viewer for the left button and theme-only cells.
  auto typeSettings = [](A_ViewGridTextListerSetting* dialog) {
    dialog->m_widthField->ChangeValue("700");
    dialog->m_heightField->ChangeValue("650");
    ClickRadio(Named<wxRadioButton>(dialog, "ID_RADIOBUTTON1"));   // left: TextView
    ClickRadio(Named<wxRadioButton>(dialog, "ID_RADIOBUTTON11"));  // contents: Thema
  };
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ListSettings({typeSettings})); }
  // The radio choice is stored as "TextViewer".
  EXPECT_EQ(Stored("GridTextFileList_MouseButtonLeftClick"), "TextViewer");
  EXPECT_EQ(Stored("GridTextFileList_FrameSizeWidth"), "700");
  EXPECT_EQ(viewer->GetSize(), wxSize(700, 650));
  // Accepting refills the grid with all records, which ends the "apple" search.
  EXPECT_EQ(ShownIds(viewer), "1 2 3 4 5 ") << "all records again";
  EXPECT_EQ(Cell(viewer, 0, 1), "walk");
  // A left click now opens a text viewer.
  ClickCell(viewer, 0, 0);
  EXPECT_EQ(Children<wxFrame>(viewer, "Text Viewer").size(), 1u);

  // Cancel changes nothing.
  {
    // Types 800 and then leaves with ID_BUTTON3, so neither the stored width nor the frame
    // changes.
    SettingAnswer<A_ViewGridTextListerSetting> cancel{
        [](A_ViewGridTextListerSetting* d) { d->m_widthField->ChangeValue("800"); }, "ID_BUTTON3"};
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ListSettings(cancel));
  }
  EXPECT_EQ(Stored("GridTextFileList_FrameSizeWidth"), "700");
  EXPECT_EQ(viewer->GetSize(), wxSize(700, 650));
}

TEST_F(GridListViewerTest, TheSettingsGiveTheColumnsTheirWidths) {
  P_ViewGridTextFileList* viewer = Open();
  wxGrid* grid = viewer->m_grid;
  // Returns a dialog action that fills the number, date and contents width fields with the given
  // texts.
  auto typeWidths = [](const wxString& number, const wxString& date, const wxString& contents) {
    return [=](A_ViewGridTextListerSetting* dialog) {
      dialog->m_numberWidthField->ChangeValue(number);
      dialog->m_dateWidthField->ChangeValue(date);
      dialog->m_contentsWidthField->ChangeValue(contents);
    };
  };
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ListSettings({typeWidths("60", "300", "500")})); }
  EXPECT_EQ(Stored("GridTextFileList_ColSize_Number"), "60");
  EXPECT_EQ(Stored("GridTextFileList_ColSize_Date"), "300");
  EXPECT_EQ(Stored("GridTextFileList_ColSize_Contents"), "500");
  // The number width is applied as the row label width.
  EXPECT_EQ(grid->GetRowLabelSize(), 60);
  EXPECT_EQ(grid->GetColSize(0), 300);
  EXPECT_EQ(grid->GetColSize(1), 500);

  // The dialog opens again on what was taken.
  wxArrayString shown;
  auto readWidths = [&shown](A_ViewGridTextListerSetting* dialog) {
    for (wxTextCtrl* field : {dialog->m_numberWidthField, dialog->m_dateWidthField, dialog->m_contentsWidthField})
      shown.Add(field->GetValue());
  };
  {
    // Reads the three fields and leaves with ID_BUTTON3, so nothing is taken.
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING),
                  ListSettings({readWidths, "ID_BUTTON3"}));
  }
  EXPECT_EQ(shown, Lines({"60", "300", "500"}));

  // A date width narrower than the times is its least width: the times still show whole.
  { wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ListSettings({typeWidths("60", "20", "500")})); }
  EXPECT_EQ(Stored("GridTextFileList_ColSize_Date"), "20");
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  EXPECT_GT(grid->GetColSize(0), dc.GetTextExtent(Cell(viewer, 0, 0)).x);

  // A width refused: the user is told, cancels, and nothing is stored or applied.
  wxString message;
  {
    // Pressing ID_BUTTON2 with the unreadable "wide" shows a message and leaves the dialog open
    // and unchosen. ID_BUTTON3 then closes it.
    auto refused = [&](A_ViewGridTextListerSetting* dialog) {
      typeWidths("60", "300", "wide")(dialog);
      Press(dialog, "ID_BUTTON2");
      EXPECT_FALSE(dialog->m_chosen);
    };
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ListSettings({refused, "ID_BUTTON3"}),
                  ExpectMessage(&message));
  }
  // Widths from 20 to 2000 are taken.
  EXPECT_EQ(message, "The width \"Contents\" must be a whole number from 20 to 2000.");
  EXPECT_EQ(Stored("GridTextFileList_ColSize_Contents"), "500");
  EXPECT_EQ(Stored("GridTextFileList_ColSize_Date"), "20");
  EXPECT_EQ(grid->GetColSize(1), 500);
  viewer->Destroy();
}

TEST_F(GridListViewerTest, SettingsThatCannotBeStoredAreStillApplied) {
  P_ViewGridTextFileList* viewer = Open();
  // The configuration file is blocked so storing fails. It is unblocked right after the dialog, so
  // the later checks and tests can write it again.
  BlockFile("kestrum/kestrum.cfg");
  wxString message, caption;
  {
    auto typeSettings = [](A_ViewGridTextListerSetting* dialog) { dialog->m_widthField->ChangeValue("720"); };
    wxTEST_DIALOG(Tool(viewer, GridViewerFrame::ID_TOOL_SETTING), ListSettings({typeSettings}),
                  ExpectMessage(&message, &caption));
  }
  UnblockFile("kestrum/kestrum.cfg");
  EXPECT_EQ(caption, viewer->GetTitle()) << "titled by the window it is shown over";
  EXPECT_TRUE(message.Contains("could not be stored")) << message;
  // The 720 width is applied even though it could not be stored.
  EXPECT_EQ(viewer->GetSize().GetWidth(), 720);
}
