// The Toki viewer: the pane starts over every move, the step tools, the date index and date jumps,
// the searches' opening pages, "Clear Search", "Recording fixes", printing, the settings dialog and
// the keys of its commands.

#include "DiaryViewerFixture.h"

#include "support/GeneratedDiary.h"
#include "support/HtmlLayout.h"
#include "support/PrintToFile.h"
#include "support/ScratchFolder.h"
#include "support/ShownLanguage.h"
#include "support/StandInDecoder.h"

#include "engine/PictureDecoder.h"

#include "memo/MemoSingleSelect.h"
#include "memo/TavimorMemo.h"
#include "render/Design.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "support/CommonDialogs.h"
#include "support/ProgressDialogs.h"
#include "viewers/P_ViewToki.h"
#include "viewers/TokiPages.h"
#include "viewers/ViewerSettingDialog.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/html/htmlcell.h>
#include <wx/listbox.h>
#include <wx/prntbase.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class TokiViewerTest : public DiaryViewerTestBase {
 protected:
  P_ViewToki* Open() {
    auto* viewer = new P_ViewToki(m_frame, wxID_ANY);
    viewer->Show();
    EXPECT_TRUE(WaitUntil([viewer] { return !viewer->Opening(); })) << "the records arrive";
    return viewer;
  }
  // n records, one a day from 2019/01/01, with the diary texts "record 0", "record 1", ...
  void AddRecords(int n) {
    wxDateTime day(1, wxDateTime::Jan, 2019);
    for (int i = 0; i < n; ++i, day += wxDateSpan::Day())
      Add(wxString::Format("%d", 1001 + i), day.Format("%Y/%m/%d (Sun) 10:00:00"), wxString::Format("record %d", i));
  }
  static void Command(P_ViewToki* viewer, long id) { ChooseMenuItem(viewer, static_cast<int>(id)); }
  static void Tool(P_ViewToki* viewer, long id) { ClickTool(viewer->m_toolBar, static_cast<int>(id)); }
  static wxString Status(P_ViewToki* viewer, int field = 0) { return viewer->m_statusBar->GetStatusText(field); }
  // The diary texts of a pane's records.
  static wxArrayString Texts(const wxArrayString& records) {
    wxArrayString texts;
    for (const wxString& line : records) texts.Add(Index().GetRecordField(line, "diary"));
    return texts;
  }
  static wxArrayString Numbered(int first, int count) {
    wxArrayString texts;
    for (int i = first; i < first + count; ++i) texts.Add(wxString::Format("record %d", i));
    return texts;
  }
};

}  // namespace

// Each row: records, step, two screens, the moves after opening on the latest page, then the pane
// starts and the number of records pane 1 shows.
TEST(TokiPanesTest, MovesOverTheCurrentSet) {
  using M = TokiMove;
  struct Case {
    int n;
    int step;
    bool two;
    std::vector<TokiMove> moves;
    int start1;
    int start2;
    size_t shown;
    const char* why;
  };
  const Case cases[] = {
      {10, 3, false, {}, 7, 10, 3, "opens on the last page, pane 2 empty"},
      {10, 3, false, {M::NextRecord}, 8, 10, 2, "a record on: two records left"},
      {10, 3, false, {M::NextRecord, M::NextRecord}, 9, 10, 1, "the last record alone"},
      {10, 3, false, {M::NextRecord, M::NextRecord, M::NextRecord}, 7, 10, 3, "past the end: back to the last full page"},
      {10, 3, false, {M::FirstPage}, 0, 3, 3, "the first page"},
      {10, 3, false, {M::FirstPage, M::PreviousRecord}, 0, 3, 3, "nothing before the first record"},
      {10, 3, false, {M::FirstPage, M::NextPage}, 3, 6, 3, "a page on"},
      {2, 5, false, {}, 0, 2, 2, "fewer records than the step"},
      {2, 5, false, {M::NextPage}, 0, 2, 2, "a page on keeps pane 1 at the start"},
      {10, 3, true, {M::LatestPage, M::PreviousPage}, 1, 4, 3, "two screens: back by two steps"},
      {10, 3, true, {M::LatestPage, M::PreviousPage, M::PreviousPage}, 0, 3, 3, "two screens: pane 2 not before the step"},
      {10, 0, false, {}, 10, 10, 0, "a step of 0 shows no record"},
      {0, 3, false, {M::NextPage}, 0, 0, 0, "no record at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TokiPanes panes;
    panes.step = c.step;
    panes.Move(TokiMove::LatestPage, false, c.n, c.n);  // the opening of a load
    for (TokiMove move : c.moves) panes.Move(move, c.two, c.n, c.n);
    EXPECT_EQ(panes.start1, c.start1);
    EXPECT_EQ(panes.start2, c.start2);
    EXPECT_EQ(PaneRange(panes.start1, panes.step, static_cast<size_t>(c.n)).count, c.shown);
  }
  EXPECT_EQ(PaneRange(2, -1, 10).count, 8u);  // a negative step shows every record to the end
  EXPECT_EQ(PaneRange(-1, 3, 10).count, 0u);  // a negative start lies beyond the end
}

// A print reads the records as they stood when it began: its share of the viewer's list keeps them
// when the list changes, each share of that list alike, while a share of another list goes on
// reading that list.
TEST(SharedRecordsTest, ASharedListKeepsItsRecordsForItsSharesWhenItChanges) {
  SharedRecords shared;
  wxArrayString all = Lines({"a", "b", "c"});
  wxArrayString found = Lines({"b"});
  const auto first = shared.ShareOf(all);
  const auto second = shared.ShareOf(all);
  const auto ofFound = shared.ShareOf(found);
  EXPECT_EQ(&first->Records(), &all) << "shared, not copied";

  shared.HandOver(all);
  all = Lines({"x", "y"});
  EXPECT_EQ(first->Records(), Lines({"a", "b", "c"}));
  EXPECT_EQ(second->Records(), Lines({"a", "b", "c"}));
  EXPECT_EQ(&ofFound->Records(), &found);
  EXPECT_EQ(shared.ShareOf(all)->Records(), Lines({"x", "y"}));

  shared.HandOver(all);  // no share of it is left: the list keeps its records
  EXPECT_EQ(all, Lines({"x", "y"}));
}

// Records whose pictures are damaged files that the decoder would take for GIFs by their first
// bytes, whatever their names: the viewer opens on them and shows them without the pictures.
TEST_F(TokiViewerTest, OpensOnRecordsWhosePicturesBeginAsDamagedGifs) {
  const char* const pictures[] = {"gif99a.gif", "gifxxx.gif", "gif99a.png"};
  int id = 1001;
  for (const char* name : pictures) {
    const wxString stored = wxString::Format("20190101_%d_lin.", id) + wxString(name).AfterLast('.');
    ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2019/img"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(wxString(TAVIMOR_TEST_FIXTURES) + "/gif/" + name, DiaryPath("data/2019/img/" + stored)));
    ASSERT_FALSE(Index()
                     .AppendRecord(KeyLines(wxString::Format("%d", id), "2019/01/01 (Tue) 10:00:00",
                                            wxString("with ") + name, "Sun", "", stored, stored))
                     .empty());
    ++id;
  }
  P_ViewToki* viewer = Open();
  PumpEvents();
  for (const char* name : pictures) EXPECT_NE(viewer->m_pane1->ToText().Find(wxString("with ") + name), wxNOT_FOUND);
}

TEST_F(TokiViewerTest, OpensOnTheLatestPageAtTheStoredStep) {
  StoreSettings({"VIEW_STEP=3"});
  AddRecords(10);
  P_ViewToki* viewer = Open();
  EXPECT_EQ(viewer->GetTitle(), "Toki Diary");
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(7, 3));
  EXPECT_TRUE(viewer->m_pane2Records.empty());
  EXPECT_FALSE(viewer->m_pane2->IsShown());
  EXPECT_EQ(Status(viewer, 1), "Display: 3");
  EXPECT_EQ(m_printerNames, std::vector<wxString>{"Print diary"});
  EXPECT_NE(viewer->m_pane1->ToText().Find("record 9"), wxNOT_FOUND);

  Tool(viewer, P_ViewToki::ID_TOOL_FIRST_PAGE);  // the tool does what its menu item does
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(0, 3));
  EXPECT_EQ(Texts(viewer->m_pane2Records), Numbered(3, 3));  // pane 2 is filled while hidden
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  EXPECT_TRUE(viewer->m_pane2->IsShown());
  Command(viewer, P_ViewToki::ID_MENUITEM_NEXT_PAGE);
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(6, 3));
}

TEST_F(TokiViewerTest, JapaneseTextWrapsWithinEachOfTwoPanes) {
  // Records of Japanese text: display lines of 36 wide characters, no space in them.
  const wxString text = wxString::FromUTF8(
      "今日は朝から雨が降っていた。駅まで歩く途中で古い友人に会い、長い間立ち話をした。帰りに本屋に寄って、"
      "ずっと読みたかった小説を買った。夜は静かに読書をして過ごした。");
  for (int i = 0; i < 4; ++i)
    Add(wxString::Format("%d", 1001 + i), wxString::Format("2019/03/0%d (Fri) 17:00:00", i + 1), text);
  StoreSettings({"VIEW_STEP=2", "ViewToki_FrameSizeWidth=706", "ViewToki_FrameSizeHeight=706"});
  P_ViewToki* viewer = Open();
  Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  ASSERT_TRUE(WaitUntil([&] { return viewer->m_pane2->IsShownOnScreen() && viewer->m_pane2->GetClientSize().x > 0; }));
  PumpEvents();
  for (HtmlWindow* pane : {viewer->m_pane1, viewer->m_pane2}) {
    ExpectPageWithin(pane);
    wxString shown = pane->ToText();
    shown.Replace("\n", "");
    EXPECT_NE(shown.Find(text), wxNOT_FOUND) << pane->GetName() << " shows the whole text";
  }
}

TEST_F(TokiViewerTest, StepToolsStopAtOneAndTenAndShowTheStep) {
  AddRecords(30);
  struct Case {
    const char* stored;
    long tool;
    int step;
  };
  const Case cases[] = {{"10", P_ViewToki::ID_TOOL_STEP_UP, 10},
                        {"15", P_ViewToki::ID_TOOL_STEP_UP, 10},
                        {"1", P_ViewToki::ID_TOOL_STEP_DOWN, 1},
                        {"4", P_ViewToki::ID_TOOL_STEP_UP, 5},
                        {"0", P_ViewToki::ID_TOOL_STEP_UP, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    wxArrayString change;
    change.Add(wxString("VIEW_STEP=") + c.stored);
    ASSERT_TRUE(Index().SaveSettings(change));
    P_ViewToki* viewer = Open();
    Tool(viewer, c.tool);
    EXPECT_EQ(viewer->m_panes.step, c.step);
    EXPECT_EQ(Status(viewer, 1), wxString::Format("Display: %d", c.step));
    EXPECT_EQ(viewer->m_panes.start2, viewer->m_panes.start1 + c.step);
    EXPECT_EQ(static_cast<int>(viewer->m_pane1Records.size()), std::min(c.step, 30 - viewer->m_panes.start1));
    viewer->Destroy();
    PumpEvents();
  }
}

TEST_F(TokiViewerTest, DateJumpsFindTheFirstRecordOfADate) {
  StoreSettings({"VIEW_STEP=2"});
  Add("1001", "2019/09/01 (Sun) 08:00:00", "a");
  Add("1002", "2019/09/01 (Sun) 09:00:00", "b");
  Add("1003", "2019/09/02 (Mon) 10:00:00", "c");
  P_ViewToki* viewer = Open();
  EXPECT_EQ(viewer->m_dateListBox->GetStrings(), Lines({"2019/09/02", "2019/09/01"}));
  UserPicks(viewer->m_dateListBox, 1);
  EXPECT_EQ(viewer->m_panes.start1, 0);
  EXPECT_EQ(viewer->m_panes.start2, 2);
  EXPECT_EQ(viewer->PickerDateText(), "2019/09/01");
  UserPicks(viewer->m_dateListBox, 0);
  EXPECT_EQ(viewer->m_panes.start1, 2);
  EXPECT_EQ(Texts(viewer->m_pane1Records), Lines({"c"}));

  // A day without a record: the not-found page and a blank pane 2; the starts stay.
  wxDateTime empty(5, wxDateTime::Sep, 2019);
  viewer->m_datePicker->SetValue(empty);
  viewer->ShowDate();
  EXPECT_EQ(viewer->m_pane1->ToText(), PageText(Index().WrapPage("The target was not found.", viewer->m_viewLines)));
  EXPECT_EQ(viewer->m_pane2->ToText(), PageText(Index().WrapPage("", viewer->m_viewLines)));
  Command(viewer, P_ViewToki::ID_MENUITEM_PREVIOUS_RECORD);
  EXPECT_EQ(viewer->m_panes.start1, 1);  // goes on from the former start
}

// Commands that come faster than pages are laid out, as the toolkit hands over the clicks and
// picks a user made while the window's thread was busy: each takes its records at once, and pane 1
// lays out one page, the last one asked for; the picker and the list of dates keep the date
// picked last. A date without records at the end shows the not-found page, and the page of the
// move before it is never laid out. Pane 2 is hidden and lays out nothing.
TEST_F(TokiViewerTest, CommandsFasterThanPagesShowOnlyTheLastPage) {
  StoreSettings({"VIEW_STEP=2"});
  AddRecords(20);  // 2019/01/01 to 2019/01/20: "record 0" to "record 19"
  struct Step {
    long tool;         // a move's tool, or 0
    const char* date;  // else a date picked in the list of dates ("" for a day without records)
  };
  const Step next{P_ViewToki::ID_TOOL_NEXT_PAGE, nullptr};
  const Step back{P_ViewToki::ID_TOOL_PREVIOUS_RECORD, nullptr};
  const struct {
    std::vector<Step> steps;
    int start1;        // -1: the not-found page
    const char* date;  // the date the picker and the list show afterwards, or none
    int laidOut;
    const char* why;
  } cases[] = {
      {{next, next, next}, 6, nullptr, 1, "three pages on from the first, one laid out"},
      {{{0, "2019/01/05"}, next, next}, 8, "2019/01/05", 1, "a date, then two pages on"},
      {{next, back, {0, "2019/01/05"}}, 4, "2019/01/05", 1, "moves, then a date: the date's page"},
      {{next, {0, "2019/01/11"}, next, {0, "2019/01/05"}, back}, 3, "2019/01/05", 1, "the last of many"},
      {{next, {0, ""}}, -1, nullptr, 0, "a day without records after a move"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    P_ViewToki* viewer = Open();
    Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
    ASSERT_TRUE(WaitUntil([&] { return !viewer->PagesWaiting(); }));
    PumpEvents();
    const int laidOut = viewer->m_pagesLaidOut;
    bool handled = false;
    for (const Step& step : c.steps) {
      if (step.tool) {
        wxQueueEvent(viewer, new wxCommandEvent(wxEVT_TOOL, static_cast<int>(step.tool)));
        continue;
      }
      const wxString date = step.date;
      viewer->CallAfter([viewer, date] {
        if (date.empty()) {
          viewer->m_datePicker->SetValue(wxDateTime(25, wxDateTime::Feb, 2019));
          wxDateEvent changed(viewer->m_datePicker, viewer->m_datePicker->GetValue(), wxEVT_DATE_CHANGED);
          viewer->m_datePicker->GetEventHandler()->ProcessEvent(changed);
        } else {
          UserPicks(viewer->m_dateListBox, viewer->m_dateListBox->GetStrings().Index(date));
        }
      });
    }
    viewer->CallAfter([&handled] { handled = true; });
    ASSERT_TRUE(WaitUntil([&] { return handled && !viewer->PagesWaiting(); }));
    PumpEvents();
    EXPECT_EQ(viewer->m_pagesLaidOut - laidOut, c.laidOut);
    const wxString shown = viewer->m_pane1->ToText();
    if (c.start1 < 0) {
      EXPECT_EQ(shown, PageText(Index().WrapPage("The target was not found.", viewer->m_viewLines)));
    } else {
      EXPECT_EQ(viewer->m_panes.start1, c.start1);
      EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(c.start1, 2));
      wxArrayString page;
      page.Add(viewer->m_allRecords[c.start1]);
      page.Add(viewer->m_allRecords[c.start1 + 1]);
      EXPECT_EQ(shown, PageText(Index().BuildTokiPage(page, viewer->m_viewLines)));
    }
    const int row = viewer->m_dateListBox->GetSelection();
    if (c.date) {
      EXPECT_EQ(viewer->PickerDateText(), c.date);
      ASSERT_NE(row, wxNOT_FOUND);
      EXPECT_EQ(viewer->m_dateListBox->GetString(row), c.date);
    } else if (c.start1 >= 0) {
      EXPECT_EQ(row, wxNOT_FOUND) << "moves pick no date";
    }
    viewer->Destroy();
    PumpEvents();
  }
}

// A hidden pane 2 takes the records of its start on every move and lays out their page when it is
// shown; shown again with no move between, it lays out nothing anew.
TEST_F(TokiViewerTest, AHiddenPaneTwoLaysOutItsPageWhenShown) {
  StoreSettings({"VIEW_STEP=3"});
  AddRecords(10);
  P_ViewToki* viewer = Open();
  Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
  Command(viewer, P_ViewToki::ID_MENUITEM_NEXT_RECORD);
  ASSERT_TRUE(WaitUntil([&] { return !viewer->PagesWaiting(); }));
  PumpEvents();
  EXPECT_EQ(Texts(viewer->m_pane2Records), Numbered(4, 3));
  const int laidOut = viewer->m_pagesLaidOut;
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  EXPECT_EQ(viewer->m_pagesLaidOut, laidOut + 1);
  for (int i = 4; i < 7; ++i) EXPECT_NE(viewer->m_pane2->ToText().Find(wxString::Format("record %d", i)), wxNOT_FOUND);
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  PumpEvents();
  EXPECT_EQ(viewer->m_pagesLaidOut, laidOut + 1) << "pane 2 holds its page";
}

TEST_F(TokiViewerTest, DatesOutsideTheDayTableAreListedInTimeOrderButNeverIndexed) {
  wxArrayString records;
  for (const char* time : {"1899/12/31 (Sun) 10:00:00", "2019/12/31 (Tue) 10:00:00", "2019/13/01 (Sun) 10:00:00",
                           "2019/12/32 (Sun) 10:00:00", "2100/01/01 (Fri) 10:00:00", "2099/12/31 (Thu) 10:00:00"})
    records.Add(Line("1", time));
  Index index;
  TokiDateIndex dates;
  dates.Build(index, records);
  EXPECT_EQ(dates.Dates(), Lines({"1899/12/31", "2019/12/31", "2019/12/32", "2019/13/01", "2099/12/31",
                                      "2100/01/01"}));
  EXPECT_EQ(dates.FirstRecordOf(1899, 12, 31), -1);
  EXPECT_EQ(dates.FirstRecordOf(2100, 1, 1), -1);
  EXPECT_EQ(dates.FirstRecordOf(2019, 12, 31), 1);
  EXPECT_EQ(dates.FirstRecordOf(2020, 1, 1), -1);  // month 13 and day 32 wrote nowhere
  EXPECT_EQ(dates.FirstRecordOf(2019, 13, 1), -1);
  EXPECT_EQ(dates.FirstRecordOf(2099, 12, 31), 5);
  dates.Build(index, wxArrayString());  // an empty list keeps the index
  EXPECT_EQ(dates.Dates().size(), 6u);
}

TEST_F(TokiViewerTest, SearchesOpenOnTheirFirstOrLatestPageAndClearSearchWaitsForTheNextMove) {
  StoreSettings({"VIEW_STEP=5"});
  AddRecords(20);
  // Twelve hits: the records 4 to 15.
  wxArrayString hits;
  for (int i = 4; i < 16; ++i) hits.Add(wxString::Format("record %d", i));
  auto hitsOf = [](const wxArrayString& records) {
    wxArrayString found;
    for (const wxString& line : records) {
      const long number = record::ReadLeadingNumber(Index().GetRecordField(line, "diary").AfterFirst(' '));
      if (number >= 4 && number < 16) found.Add(line);
    }
    return found;
  };
  ui::SimpleSearch.Set([&](wxWindow*, const wxString&, const wxArrayString& records) {
    ui::SearchRun run;
    run.ran = true;
    run.condition = "twelve";
    run.hits = hitsOf(records);
    return run;
  });
  P_ViewToki* viewer = Open();
  Command(viewer, P_ViewToki::ID_MENUITEM_SIMPLE_SEARCH);
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(4, 5));  // the first page of the result
  EXPECT_EQ(Status(viewer), "Number of searches: 12");
  EXPECT_EQ(viewer->m_dateListBox->GetCount(), 12u);

  // "Clear Search": the panes stay until the next move, which pages over every record.
  Command(viewer, P_ViewToki::ID_MENUITEM_CLEAR_SEARCH);
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(4, 5));
  EXPECT_EQ(Status(viewer), "Has been deleted the search criteria");
  EXPECT_EQ(viewer->m_dateListBox->GetCount(), 20u);
  Command(viewer, P_ViewToki::ID_MENUITEM_NEXT_RECORD);
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(1, 5));

  // The one-click search opens on the latest page, in one and in two screens.
  for (bool two : {false, true}) {
    SCOPED_TRACE(two ? "two screens" : "one screen");
    SaveSearches("words|" + std::string(WordsCondition("record").utf8_str().data()) + "|\n");
    P_ViewToki* clicked = Open();
    if (two) Command(clicked, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
    UserPicks(clicked->m_oneClickList, 0);
    EXPECT_EQ(Status(clicked), "Number of searches: 20");
    EXPECT_EQ(clicked->m_panes.start1, two ? 10 : 15);
    EXPECT_EQ(clicked->m_panes.start2, two ? 15 : 20);
    EXPECT_EQ(clicked->m_oneClickList->GetSelection(), 0);
  }
}

TEST_F(TokiViewerTest, ASearchWithoutHitsLeavesTheIndexAndAnEmptyCurrentSet) {
  StoreSettings({"VIEW_STEP=3"});
  AddRecords(5);
  ui::AdvancedSearch.Set([](wxWindow*, const wxString&, const wxArrayString&) {
    ui::SearchRun run;
    run.ran = true;
    run.condition = "none";
    return run;
  });
  P_ViewToki* viewer = Open();
  EXPECT_EQ(viewer->m_oneClickList->GetCount(), 0u);
  SaveSearches("later|~~~~~~~~~|\n");
  Command(viewer, P_ViewToki::ID_TOOL_ADVANCED_SEARCH);
  EXPECT_EQ(Status(viewer), "Number of searches: 0");
  EXPECT_EQ(viewer->m_pane1->ToText(), PageText(Index().WrapPage("The target was not found.", viewer->m_viewLines)));
  EXPECT_EQ(viewer->m_oneClickList->GetCount(), 1u);  // the advanced search reads the saved searches again
  EXPECT_EQ(viewer->m_dateListBox->GetCount(), 5u);
  UserPicks(viewer->m_dateListBox, 0);  // a listed date in the empty current set: a page without records
  EXPECT_TRUE(viewer->m_pane1Records.empty());

  wxArrayString exported;
  ui::ExportRecords.Set([&](wxWindow*, const wxArrayString& records) {
    exported = records;
    return false;
  });
  Command(viewer, P_ViewToki::ID_MENUITEM_EXPORT);
  EXPECT_TRUE(exported.empty());
  EXPECT_EQ(Status(viewer), "Number of searches: 0");  // nothing written, nothing said
  Command(viewer, P_ViewToki::ID_MENUITEM_CLEAR_SEARCH);
  Command(viewer, P_ViewToki::ID_MENUITEM_EXPORT);
  EXPECT_EQ(exported.size(), 5u);
}

TEST_F(TokiViewerTest, RecordingFixesTellsOfNoDataAndHandsOverThroughTheChooser) {
  P_ViewToki* empty = Open();  // no month file: empty panes
  wxString message;
  wxTEST_DIALOG(Command(empty, P_ViewToki::ID_MENUITEM_RECORDING_FIXES), ExpectMessage(&message));
  EXPECT_EQ(message, "There is no data.");

  StoreSettings({"VIEW_STEP=3"});
  AddRecords(4);
  P_ViewToki* viewer = Open();
  wxArrayString offered;
  wxTEST_DIALOG(Command(viewer, P_ViewToki::ID_TOOL_RECORDING_FIXES),
                ExpectDialog<MemoSingleSelect>([&](MemoSingleSelect* chooser) {
                  offered = Named<wxListBox>(chooser, "ID_LISTBOX")->GetStrings();
                  UserPicks(Named<wxListBox>(chooser, "ID_LISTBOX"), 2);
                  return wxID_OK;
                }));
  EXPECT_EQ(offered.size(), 3u);
  auto* memo = dynamic_cast<P_TavimorMemo*>(viewer->m_memo.Alive());
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->m_loadedId, "1004");

  // Two screens with pane 2 holding a page: both panes are offered; the window is reused.
  Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  wxTEST_DIALOG(Command(viewer, P_ViewToki::ID_MENUITEM_RECORDING_FIXES),
                ExpectDialog<MemoSingleSelect>([&](MemoSingleSelect* chooser) {
                  offered = Named<wxListBox>(chooser, "ID_LISTBOX")->GetStrings();
                  UserPicks(Named<wxListBox>(chooser, "ID_LISTBOX"), 3);
                  return wxID_OK;
                }));
  EXPECT_EQ(offered.size(), 4u);
  EXPECT_EQ(viewer->m_memo.Alive(), memo);
  EXPECT_EQ(memo->m_loadedId, "1004");

  // A real click on the first row, which the list selected by itself, hands that record over.
  WithShownModal<MemoSingleSelect>([&] { Command(viewer, P_ViewToki::ID_TOOL_RECORDING_FIXES); },
                                   [](MemoSingleSelect& chooser) { ClickChooserRow(chooser, 0); });
  EXPECT_EQ(viewer->m_memo.Alive(), memo);
  EXPECT_EQ(memo->m_loadedId, "1001");

  // Closed by the user: a new one; the record edit frame open: the message alone.
  memo->Close();
  PumpEvents();
  // The new window may take the closed one's address: that the old one is gone is what tells them apart.
  ASSERT_FALSE(viewer->m_memo.Alive());
  Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
  Command(viewer, P_ViewToki::ID_MENUITEM_LATEST_PAGE);
  Tool(viewer, P_ViewToki::ID_TOOL_STEP_DOWN);
  Tool(viewer, P_ViewToki::ID_TOOL_STEP_DOWN);  // one record on pane 1: no chooser
  Command(viewer, P_ViewToki::ID_MENUITEM_RECORDING_FIXES);
  ASSERT_TRUE(viewer->m_memo.Alive());
  OpenEditFrame();
  viewer->SetStatusText("kept", 0);
  wxTEST_DIALOG(Command(viewer, P_ViewToki::ID_MENUITEM_RECORDING_FIXES), ExpectMessage(&message));
  EXPECT_EQ(message, "Close [Edit] mode");
  EXPECT_EQ(Status(viewer), "kept");
}

TEST_F(TokiViewerTest, PrintCommandsHandTheWholeSetOrPaneOnesPageBuiltAfresh) {
  StoreSettings({"VIEW_STEP=2"});
  AddRecords(5);
  P_ViewToki* viewer = Open();
  Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
  const wxArrayString pane1 = viewer->m_pane1Records;
  for (long id : {P_ViewToki::ID_MENUITEM_PAGE_SETUP, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW,
                  P_ViewToki::ID_MENUITEM_PRINT, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW_PAGE,
                  P_ViewToki::ID_MENUITEM_PRINT_PAGE})
    Command(viewer, id);
  ASSERT_EQ(m_printCalls.size(), 5u);
  // The whole set goes as one part a record, each part the record's own page.
  std::vector<wxString> whole;
  for (const wxString& record : viewer->m_allRecords) {
    wxArrayString one;
    one.Add(record);
    whole.push_back(Index().BuildTokiPage(one, viewer->m_viewLines));
  }
  ASSERT_EQ(whole.size(), 5u);
  const wxString page = Index().BuildTokiPage(pane1, viewer->m_viewLines);
  EXPECT_EQ(m_printCalls[0].what, "setup");
  EXPECT_EQ(m_printCalls[1].what, "preview");
  EXPECT_EQ(m_printCalls[1].parts, whole);
  EXPECT_EQ(m_printCalls[2].what, "print");
  EXPECT_EQ(m_printCalls[2].parts, whole);
  EXPECT_EQ(m_printCalls[3].html, page);
  EXPECT_EQ(m_printCalls[4].html, page);
  for (const PrintCall& call : m_printCalls) EXPECT_TRUE(call.basePath.empty());
  EXPECT_EQ(viewer->m_pane1Records, pane1);
}

// An open preview goes on reading the records as they stood at its command while the viewer
// searches and loads the diary again.
TEST_F(TokiViewerTest, AnOpenPreviewKeepsTheRecordsOfItsCommand) {
  std::vector<PrintDocument> kept;
  class KeepingPrinter : public RecordingPrinter {
   public:
    KeepingPrinter(std::vector<PrintCall>* calls, std::vector<PrintDocument>* kept)
        : RecordingPrinter(calls), m_kept(kept) {}
    void PreviewParts(const PrintDocument& document, const wxString&) override { m_kept->push_back(document); }

   private:
    std::vector<PrintDocument>* m_kept;
  };
  SetPagePrinterMaker([&](const wxString&, wxWindow*) { return std::make_unique<KeepingPrinter>(&m_printCalls, &kept); });
  int searches = 0;  // the first search finds the first record, the next the last one
  ui::SimpleSearch.Set([&searches](wxWindow*, const wxString&, const wxArrayString& records) {
    ui::SearchRun run;
    run.ran = true;
    run.condition = "one";
    run.hits.Add(records[searches++ == 0 ? 0 : records.size() - 1]);
    return run;
  });
  AddRecords(3);
  P_ViewToki* viewer = Open();
  const wxArrayString all = viewer->m_allRecords;
  Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW);
  Command(viewer, P_ViewToki::ID_MENUITEM_SIMPLE_SEARCH);
  Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW);  // of the one record found
  Command(viewer, P_ViewToki::ID_MENUITEM_SIMPLE_SEARCH);
  ASSERT_EQ(viewer->m_searchResult, Lines({all[2]}));
  ASSERT_TRUE(Index().DeleteRecord(all[0]));
  Command(viewer, P_ViewToki::ID_MENUITEM_RELOAD);
  ASSERT_EQ(viewer->m_allRecords, Lines({all[1], all[2]}));
  ASSERT_EQ(kept.size(), 2u);
  const auto pageOf = [&](const wxString& record) {
    wxArrayString one;
    one.Add(record);
    return Index().BuildTokiPage(one, viewer->m_viewLines);
  };
  ASSERT_EQ(kept[0].parts, 3u);
  for (size_t part = 0; part < 3; ++part) EXPECT_EQ(kept[0].html(part), pageOf(all[part]));
  ASSERT_EQ(kept[1].parts, 1u);
  EXPECT_EQ(kept[1].html(0), pageOf(all[0]));
}

namespace {

wxPreviewFrame* ShownPreview() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) return preview;
  return nullptr;
}

}  // namespace

// "Print preview" of a large set: a question first names the number of records; No does nothing;
// Yes lays the records out under a progress dialog that tells how far it is, the viewer answering
// meanwhile, and its Cancel leaves no preview behind. Let run, the preview opens on its first page
// of many, and closing it gives its pictures back.
TEST_F(TokiViewerTest, ThePreviewOfALargeSetAsksFirstAndIsLaidOutUnderAProgressThatCancels) {
  SetPagePrinterMaker(nullptr);
  AddRecords(300);
  P_ViewToki* viewer = Open();
  const int alive = PrintPictures::Alive();

  std::vector<ShownBox> asked;
  wxTEST_DIALOG(Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW), ExpectMessage(&asked, wxID_NO));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].message.Find("300"), wxNOT_FOUND) << asked[0].message;
  EXPECT_FALSE(ShownPreview());

  bool answered = false;
  wxString told;
  viewer->CallAfter([&answered] { answered = true; });
  WatchProgress cancel([](wxGenericProgressDialog& progress) { return progress.GetValue() > 0; },
                       [&told](wxGenericProgressDialog& progress) {
                         told = progress.GetMessage();
                         CancelProgress();
                       },
                       nullptr);
  asked.clear();
  wxTEST_DIALOG(Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW), ExpectMessage(&asked, wxID_YES));
  EXPECT_TRUE(cancel.Acted());
  EXPECT_TRUE(answered) << "the viewer answered while the pages were laid out";
  EXPECT_NE(told.Find("of 300"), wxNOT_FOUND) << told;
  EXPECT_FALSE(ShownPreview()) << "a cancelled layout leaves no preview";
  EXPECT_FALSE(ShownProgressDialog());
  EXPECT_EQ(PrintPictures::Alive(), alive);

  asked.clear();
  wxTEST_DIALOG(Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW), ExpectMessage(&asked, wxID_YES));
  wxPreviewFrame* preview = ShownPreview();
  ASSERT_TRUE(preview);
  wxPrintPreviewBase* shown = preview->GetControlBar() ? preview->GetControlBar()->GetPrintPreview() : nullptr;
  ASSERT_TRUE(shown);
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  shown->GetPrintout()->GetPageInfo(&minPage, &maxPage, &from, &to);
  EXPECT_EQ(minPage, 1);
  EXPECT_GT(maxPage, 10) << "300 records make many pages";
  EXPECT_EQ(shown->GetCurrentPage(), 1);
  preview->Close(true);
  PumpEvents();
  EXPECT_TRUE(WaitUntil([&] { return PrintPictures::Alive() == alive; }));
  viewer->Destroy();
  PumpEvents();
}

// "Print" of a large set to a file, as a user prints it: the question answered Yes, then GTK's
// print dialog with "Print to File". The pages print under one progress dialog that names the page
// of how many; meanwhile the viewer's thread answers (its timer ticks between pages, and an event
// queued to it while a page prints is taken while the pages still print). The file holds every
// page, its text as text and its pictures as pictures (a page printed as a picture of itself,
// seconds a page and its text lost, would be as wide as the paper).
TEST_F(TokiViewerTest, PrintingALargeSetToAFileGoesUnderOneProgressWhileTheViewerAnswers) {
  SetPagePrinterMaker(nullptr);
  AddRecords(240);
  for (int i = 0; i < 4; ++i) {
    const wxString day = wxString::Format("2019/09/%02d", i + 1);
    const wxString picture = wxString::Format("201909%02d_%d_lin.png", i + 1, 2001 + i);
    ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 400, 300));
    ASSERT_FALSE(Index().AppendRecord(KeyLines(wxString::Format("%d", 2001 + i), day + " (Sun) 11:00:00", "with picture",
                                               "Sun", "", picture, picture)).empty());
  }
  P_ViewToki* viewer = Open();
  ScratchFolder folder("tavimor-print");
  const wxString pdf = wxString::FromUTF8(folder.Path()) + "/diary.pdf";
  ASSERT_TRUE(viewer->m_printing && viewer->m_printing->PrintData());
  ASSERT_TRUE(ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf));

  PressPrintInDialog press;
  ProgressStates states;
  wxString takenWhile;
  WatchProgress queue(
      [](wxGenericProgressDialog& progress) {
        int page = 0;
        int of = 0;
        return PageOfPages(progress.GetMessage(), page, of) && page < of - 2;
      },
      [&takenWhile, viewer](wxGenericProgressDialog&) {
        viewer->CallAfter([&takenWhile] {
          if (wxGenericProgressDialog* shown = ShownProgressDialog()) takenWhile = shown->GetMessage();
        });
      },
      nullptr, 120000);
  AnswerEveryBox yes;
  Command(viewer, P_ViewToki::ID_MENUITEM_PRINT);
  ASSERT_TRUE(press.Pressed());
  ASSERT_EQ(yes.Shown().size(), 1u) << "the question before a large print, and no other box";

  std::set<int> told;
  int pages = 0;
  for (const ProgressStates::State& state : states.States()) {
    int page = 0;
    int of = 0;
    if (!PageOfPages(state.text, page, of)) continue;
    EXPECT_TRUE(pages == 0 || of == pages) << state.text;
    pages = of;
    told.insert(page);
  }
  ASSERT_GT(pages, 20) << "244 records make many pages";
  EXPECT_EQ(PdfPages(pdf), pages);
  EXPECT_GE(static_cast<int>(told.size()), pages / 4) << "the viewer's timer ticked between pages";
  int page = 0;
  int of = 0;
  EXPECT_TRUE(PageOfPages(takenWhile, page, of) && page < pages) << "queued while a page printed, taken at: " << takenWhile;
  EXPECT_NE(ReadBytes(pdf).find("/Font"), std::string::npos) << "the text printed as text";
  const int widest = WidestPictureIn(pdf);
  EXPECT_GE(widest, 400) << "the diary's pictures are in it";
  EXPECT_LE(widest, 1024) << "no page printed as a picture of itself";
  EXPECT_FALSE(ShownProgressDialog());
  viewer->Destroy();
  PumpEvents();
}

// A print to a file, its pages in the order GTK's print dialog was told as a user tells it there:
// "Reverse", two collated copies, or both. Every page is printed in that order with its picture, and
// the pictures the print holds at any time are those of a few pages, never all of them (here a page
// holds one record and its picture). Each row an order, the reason per row; the records' texts in
// English and Japanese.
TEST_F(TokiViewerTest, APrintInReverseOrInCollatedCopiesHoldsThePicturesOfAFewPages) {
  SetPagePrinterMaker(nullptr);
  constexpr int kRecords = 40;
  for (int i = 0; i < kRecords; ++i) {
    wxDateTime day(1, wxDateTime::Jan, 2019);
    day += wxDateSpan::Days(i);
    const wxString picture = wxString::Format("%s_%d_lin.png", day.Format("%Y%m%d"), 1001 + i);
    ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 300, 700));  // a page's height nearly
    const wxString text = i % 2 ? wxString::FromUTF8("公園を歩いた。") : wxString("a walk in the park");
    ASSERT_FALSE(Index().AppendRecord(KeyLines(wxString::Format("%d", 1001 + i), day.Format("%Y/%m/%d (Sun) 11:00:00"),
                                               text, "Sun", "", picture, picture)).empty());
  }
  P_ViewToki* viewer = Open();
  ScratchFolder folder("tavimor-print");
  ASSERT_TRUE(viewer->m_printing && viewer->m_printing->PrintData());
  const struct Order {
    const char* reason;
    bool reverse;
    int copies;
  } orders[] = {
      {"in reverse: the last page first", true, 1},
      {"two collated copies: the pages once, then once again", false, 2},
      {"two collated copies in reverse", true, 2},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.reason);
    const wxString pdf = wxString::FromUTF8(folder.Path()) + wxString::Format("/diary-%d-%d.pdf", order.reverse, order.copies);
    wxPrintData& data = *viewer->m_printing->PrintData();
    data.SetNoCopies(order.copies);
    data.SetCollate(true);
    ASSERT_TRUE(ChoosePrintToFile(data, pdf));
    ASSERT_TRUE(ChooseReverse(data, order.reverse));
    PressPrintInDialog press;
    ProgressStates states;
    size_t most = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&most](wxTimerEvent&) { most = std::max(most, PrintPictures::HeldBitmaps()); });
    watch.Start(5);
    Command(viewer, P_ViewToki::ID_MENUITEM_PRINT);
    watch.Stop();
    ASSERT_TRUE(press.Pressed());

    // The pages told, each once as it came.
    std::vector<int> told;
    int pages = 0;
    for (const ProgressStates::State& state : states.States()) {
      int page = 0;
      int of = 0;
      if (!PageOfPages(state.text, page, of)) continue;
      pages = of;
      if (told.empty() || told.back() != page) told.push_back(page);
    }
    ASSERT_GE(pages, kRecords / 2) << "a record a page, or nearly";
    EXPECT_EQ(PdfPages(pdf), pages * order.copies);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), order.reverse ? pages : 1) << "the first page printed";
    int turns = 0;  // where the order turned back: a copy begun again
    for (size_t at = 1; at < told.size(); ++at)
      if (order.reverse ? told[at] > told[at - 1] : told[at] < told[at - 1]) ++turns;
    EXPECT_EQ(turns, order.copies - 1) << "the pages in the order told";
    EXPECT_GE(WidestPictureIn(pdf), 300) << "the pictures are in it";
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, static_cast<size_t>(PrintPicturesAhead::kPagesAhead)) << "the most pictures held at once, of "
                                                                          << kRecords;
    EXPECT_EQ(PrintPictures::HeldBitmaps(), 0u) << "none once the print is done";
  }
  viewer->Destroy();
  PumpEvents();
}

// Cancel in the print's progress ends the job at the page it was at, here the first, which waits
// for its picture while the decoder holds it: no page is drawn after it, the file the print was to
// write stays as it stood, and a message says so.
TEST_F(TokiViewerTest, CancellingAPrintEndsItsJobAndTheFileStaysAsItStood) {
  SetPagePrinterMaker(nullptr);
  const wxString picture = "20190101_1001_lin.jpg";
  ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 400, 300));
  ASSERT_FALSE(Index().AppendRecord(KeyLines("1001", "2019/01/01 (Tue) 09:00:00", "with picture", "Sun", "", picture,
                                             picture)).empty());
  AddRecords(150);
  ScratchFolder decoderFolder("tavimor-decoder");
  BuiltDecoderAfterwards restore;
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));
  P_ViewToki* viewer = Open();
  ScratchFolder folder("tavimor-print");
  const wxString pdf = wxString::FromUTF8(folder.Path()) + "/diary.pdf";
  ASSERT_TRUE(WriteBytes(pdf, "the print of last week"));
  ASSERT_TRUE(ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf));

  PressPrintInDialog press;
  ProgressStates states;
  WatchProgress cancel(
      [&decoder](wxGenericProgressDialog& progress) {
        return DecoderHolds(decoder) && progress.GetMessage().StartsWith("Printing page 1 of");
      },
      [](wxGenericProgressDialog&) { CancelProgress(); }, [&decoder] { LetDecoderGo(decoder); }, 120000);
  AnswerEveryBox boxes;
  Command(viewer, P_ViewToki::ID_MENUITEM_PRINT);
  ASSERT_TRUE(press.Pressed());
  ASSERT_TRUE(cancel.Acted());
  int last = 0;
  int pages = 0;
  for (const ProgressStates::State& state : states.States()) {
    int page = 0;
    if (PageOfPages(state.text, page, pages)) last = std::max(last, page);
  }
  EXPECT_EQ(last, 1) << "no page after the cancel";
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].message.utf8_string(),
            wxString::Format("The print was cancelled at page 1 of %d; a file chosen for it stands as it was.", pages)
                .utf8_string());
  EXPECT_EQ(ReadBytes(pdf), "the print of last week");
  EXPECT_FALSE(ShownProgressDialog());
  LetDecoderGo(decoder);

  // The preview's Print: cancelled, then given again, it prints the whole set, and no
  // window takes input while a print runs (a command then would take away what it reads).
  {
    AnswerEveryBox yes;
    Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW);
  }
  wxPreviewFrame* preview = ShownPreview();
  ASSERT_TRUE(preview);
  wxWindow* print = preview->FindWindow(wxID_PREVIEW_PRINT);
  ASSERT_TRUE(print);
  {
    PressPrintInDialog pressAgain;
    AnswerEveryBox told;
    WatchProgress cancelWhilePrinting(
        [](wxGenericProgressDialog& progress) { return progress.GetMessage().StartsWith("Printing page"); },
        [](wxGenericProgressDialog&) { CancelProgress(); }, {}, 120000);
    Press(print);
    ASSERT_TRUE(pressAgain.Pressed());
    ASSERT_TRUE(cancelWhilePrinting.Acted());
    ASSERT_EQ(told.Shown().size(), 1u);
    EXPECT_TRUE(told.Shown()[0].message.StartsWith("The print was cancelled at page")) << told.Shown()[0].message;
  }
  EXPECT_EQ(ReadBytes(pdf), "the print of last week");
  bool inputTaken = false;
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { inputTaken = inputTaken || viewer->IsEnabled() || preview->IsEnabled(); });
  look.Start(5);
  PressPrintInDialog pressOnceMore;
  AnswerEveryBox none;
  Press(print);
  look.Stop();
  ASSERT_TRUE(pressOnceMore.Pressed());
  EXPECT_TRUE(none.Shown().empty()) << "no cancel told";
  EXPECT_GT(PdfPages(pdf), 1) << "the whole set printed";
  EXPECT_NE(ReadBytes(pdf).find("/Font"), std::string::npos) << "its pages drawn";
  EXPECT_FALSE(inputTaken);
  preview->Close(true);
  viewer->Destroy();
  PumpEvents();
}

namespace {

// The records a page of a printed file shows, by the numbers of their "record 0007" texts, in order.
std::string RecordsShown(const std::string& pageText) {
  std::string shown;
  for (size_t at = pageText.find("record "); at != std::string::npos; at = pageText.find("record ", at + 1))
    shown += pageText.substr(at + 7, 4) + " ";
  return shown;
}

}  // namespace

// Page ranges typed into GTK's print dialog as a user types them, for a print of the whole set to a
// file: the file holds the pages of those ranges, each as the print of every page holds it, in the
// order chosen ("Reverse": the last first; collated copies: the ranges once, then again), and the
// print's progress goes by the pages the ranges hold. A range that reaches past the last page prints
// up to it; ranges wholly past it print nothing, and a message names the pages the print has while
// the file stands as it was. Each row a choice, the reason per row; the print command's road and the
// preview's Print, whose pages are laid out only once the dialog is answered; in English and in
// Japanese, with the catalogue.
TEST_F(TokiViewerTest, ThePageRangesTypedInThePrintDialogPrintTheirPagesInOrder) {
  SetPagePrinterMaker(nullptr);
  // Records of some lines each, a few to a page.
  const wxString words = wxString::FromUTF8("a walk in the park, and an old friend met 公園を歩いて古い友人に会った ");
  wxDateTime day(1, wxDateTime::Jan, 2019);
  for (int i = 0; i < 100; ++i, day += wxDateSpan::Day()) {
    wxString text = wxString::Format("record %04d ", i);
    for (int line = 0; line < 8; ++line) text << words;
    Add(wxString::Format("%d", 1001 + i), day.Format("%Y/%m/%d (Sun) 10:00:00"), text);
  }
  ScratchFolder folder("tavimor-print");
  const struct Choice {
    const char* reason;
    const char* pages;
    bool reverse;
    int copies;
    std::vector<int> printed;  // of the pages of the whole print; 0: the pages after the one before, to its last
  } choices[] = {
      {"one range", "2-6", false, 1, {2, 3, 4, 5, 6}},
      {"one range, in reverse", "3-7", true, 1, {7, 6, 5, 4, 3}},
      {"a range past page 10 in two collated copies", "11-13", false, 2, {11, 12, 13, 11, 12, 13}},
      {"two ranges, the second one to the end", "1-2, 20-", false, 1, {1, 2, 20, 0}},
      {"a range reaching past the last page", "23-60", false, 1, {23, 0}},
      {"two ranges in reverse, in two collated copies", "4, 16-17", true, 2, {17, 16, 4, 17, 16, 4}},
  };
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    StoreSettings({wxString("GEN_LANGUAGE=") + (wxString(language) == "ja" ? "ja_JP" : "en_GB")});
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language, {"viewers", "ui"});
    P_ViewToki* viewer = Open();
    wxPrintData& data = *viewer->m_printing->PrintData();
    // The whole print, every page of it.
    const wxString whole = wxString::FromUTF8(folder.Path()) + "/whole-" + language + ".pdf";
    {
      ASSERT_TRUE(ChoosePrintToFile(data, whole));
      PressPrintInDialog press;
      Command(viewer, P_ViewToki::ID_MENUITEM_PRINT);
      ASSERT_TRUE(press.Pressed());
    }
    const std::vector<std::string> pages = PdfPageTexts(whole);
    const int last = static_cast<int>(pages.size());
    ASSERT_GE(last, 24) << "a print of many pages";
    ASSERT_EQ(std::set<std::string>(pages.begin(), pages.end()).size(), pages.size()) << "each page its own";
    for (const Choice& choice : choices) {
      SCOPED_TRACE(choice.reason);
      const wxString pdf = wxString::FromUTF8(folder.Path()) + wxString::Format("/%s-%s.pdf", choice.pages, language);
      data.SetNoCopies(choice.copies);
      data.SetCollate(true);
      ASSERT_TRUE(ChoosePrintToFile(data, pdf));
      ASSERT_TRUE(ChooseReverse(data, choice.reverse));
      PressPrintInDialog press(choice.pages);
      ProgressStates states;
      Command(viewer, P_ViewToki::ID_MENUITEM_PRINT);
      ASSERT_TRUE(press.Pressed()) << press.Failure();
      std::vector<std::string> expected;
      for (size_t at = 0; at < choice.printed.size(); ++at) {
        if (choice.printed[at] != 0) {
          expected.push_back(RecordsShown(pages[choice.printed[at] - 1]));
          continue;
        }
        for (int page = choice.printed[at - 1] + 1; page <= last; ++page) expected.push_back(RecordsShown(pages[page - 1]));
      }
      std::vector<std::string> printed;
      for (const std::string& page : PdfPageTexts(pdf)) printed.push_back(RecordsShown(page));
      EXPECT_EQ(printed, expected) << "the records of each page printed";
      ASSERT_FALSE(states.States().empty());
      EXPECT_EQ(states.States().back().range, static_cast<int>(expected.size()) / choice.copies)
          << "the progress goes by the pages of a copy";
    }
    data.SetNoCopies(1);
    ASSERT_TRUE(ChooseReverse(data, false));

    // Ranges wholly past the last page: nothing printed, and the message says so.
    const wxString kept = wxString::FromUTF8(folder.Path()) + "/kept.pdf";
    ASSERT_TRUE(WriteBytes(kept, "the print of last week"));
    ASSERT_TRUE(ChoosePrintToFile(data, kept));
    {
      PressPrintInDialog press("100-110, 200");
      AnswerEveryBox told;
      Command(viewer, P_ViewToki::ID_MENUITEM_PRINT);
      ASSERT_TRUE(press.Pressed()) << press.Failure();
      ASSERT_EQ(told.Shown().size(), 1u);
      EXPECT_EQ(told.Shown()[0].message,
                wxString::Format(_("The pages chosen lie past the last page of the print, which has %d pages; a "
                                   "file chosen for it stands as it was."),
                                 last));
      if (wxString(language) == "ja") {
        EXPECT_FALSE(told.Shown()[0].message.StartsWith("The pages")) << "in the diary's language";
      }
    }
    EXPECT_EQ(ReadBytes(kept), "the print of last week");

    // The preview's Print: its pages are laid out once the dialog is answered.
    {
      AnswerEveryBox yes;
      Command(viewer, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW);
    }
    wxPreviewFrame* preview = ShownPreview();
    ASSERT_TRUE(preview);
    const wxString fromPreview = wxString::FromUTF8(folder.Path()) + "/preview-" + language + ".pdf";
    ASSERT_TRUE(ChoosePrintToFile(data, fromPreview));
    {
      PressPrintInDialog press("21-23");
      Press(preview->FindWindow(wxID_PREVIEW_PRINT));
      ASSERT_TRUE(press.Pressed()) << press.Failure();
    }
    std::vector<std::string> printed;
    for (const std::string& page : PdfPageTexts(fromPreview)) printed.push_back(RecordsShown(page));
    EXPECT_EQ(printed, (std::vector<std::string>{RecordsShown(pages[20]), RecordsShown(pages[21]), RecordsShown(pages[22])}));
    preview->Close(true);
    viewer->Destroy();
    PumpEvents();
  }
}

TEST_F(TokiViewerTest, WithoutMonthFilesThePrintCommandsDoNothing) {
  P_ViewToki* viewer = Open();
  EXPECT_TRUE(m_printerNames.empty());
  for (long id : {P_ViewToki::ID_MENUITEM_PAGE_SETUP, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW,
                  P_ViewToki::ID_MENUITEM_PRINT, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW_PAGE,
                  P_ViewToki::ID_MENUITEM_PRINT_PAGE})
    Command(viewer, id);
  EXPECT_TRUE(m_printCalls.empty());
}

TEST_F(TokiViewerTest, AnAcceptedSettingsDialogReloadsAtTheNewStep) {
  StoreSettings({"VIEW_STEP=3"});
  AddRecords(10);
  P_ViewToki* viewer = Open();
  Tool(viewer, P_ViewToki::ID_TOOL_FIRST_PAGE);
  wxTEST_DIALOG(Tool(viewer, P_ViewToki::ID_TOOL_SETTING),
                ExpectDialog<P_SettingViewToki>([](P_SettingViewToki* dialog) {
                  dialog->m_step->SetValue("4");
                  Press(dialog->m_okButton);
                  return wxID_OK;
                }));
  EXPECT_EQ(Stored("VIEW_STEP="), "4");
  EXPECT_EQ(viewer->m_panes.step, 4);
  EXPECT_EQ(Texts(viewer->m_pane1Records), Numbered(6, 4));
  EXPECT_EQ(Status(viewer, 1), "Display: 4");
  EXPECT_EQ(Status(viewer), "Has been deleted the search criteria");
}

TEST_F(TokiViewerTest, FunctionKeysReachTheirCommands) {
  StoreSettings({"VIEW_STEP=2"});
  AddRecords(10);
  P_ViewToki* viewer = Open();
  ASSERT_TRUE(WaitUntilDrawn(viewer->m_pane1->GetParent(), [viewer] { viewer->Raise(); }));
  viewer->m_pane1->SetFocus();
  PumpEvents();
  wxUIActionSimulator simulator;
  struct Key {
    int key;
    int start1;
  };
  const Key keys[] = {{WXK_F1, 0}, {WXK_F3, 1}, {WXK_F12, 3}, {WXK_F9, 1}, {WXK_F2, 0}, {WXK_F4, 8}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    simulator.Char(k.key);
    EXPECT_TRUE(WaitUntil([viewer, &k] { return viewer->m_panes.start1 == k.start1; }));
  }
  simulator.Char(WXK_F11);
  EXPECT_TRUE(WaitUntil([viewer] { return viewer->m_twoScreens; }));
}

// A generated ten-year diary of long English and Japanese texts in decoration frames, in two panes
// of 292 pixels: each pane's page (and every word and picture on it) stays within the pane, after
// a move and after the frame is resized. A frame keeps the pictures' 550 pixels where the pane has
// room. After the two-pane tool on the latest page, pane 2 shows the page of its own start, past
// the last record; a page back it shows the step's records.
TEST_F(TokiViewerTest, TwoPanesOfAGeneratedDiaryKeepTheirTextWithinThePanes) {
  diarygen::Options options;
  options.years = 10;
  diarygen::Manifest manifest;
  ASSERT_NO_FATAL_FAILURE(OpenGeneratedDiary(m_program, options, manifest));
  P_ViewToki* viewer = Open();
  ASSERT_EQ(static_cast<int>(viewer->m_allRecords.size()), manifest.records);
  ASSERT_EQ(viewer->m_index.GetDesignValue(viewer->m_viewLines, "VIEW_DECORATION"), "YES");
  viewer->SetSize(706, 706);
  Tool(viewer, P_ViewToki::ID_TOOL_TWO_SCREENS);
  ASSERT_TRUE(WaitUntil([&] { return viewer->m_pane2->IsShownOnScreen() && viewer->m_pane2->GetClientSize().x > 0; }));
  PumpEvents();
  EXPECT_EQ(viewer->m_pane2Records.size(), 0u) << "pane 2 starts past the last record";
  EXPECT_EQ(viewer->m_panes.start2, manifest.records);

  const auto expectWithinPanes = [&](const char* when) {
    SCOPED_TRACE(when);
    for (HtmlWindow* pane : {viewer->m_pane1, viewer->m_pane2}) ExpectPageWithin(pane);
  };
  ASSERT_LT(viewer->m_pane1->GetClientSize().x, 300);
  expectWithinPanes("two panes");

  Tool(viewer, P_ViewToki::ID_TOOL_PREVIOUS_PAGE);
  PumpEvents();
  ASSERT_EQ(viewer->m_pane2Records.size(), 10u);
  const wxString firstTheme = Index().GetRecordField(viewer->m_pane2Records[0], "theme");
  EXPECT_NE(viewer->m_pane2->ToText().Find(firstTheme), wxNOT_FOUND) << "pane 2 shows its records";
  expectWithinPanes("a page back");

  viewer->SetSize(900, 706);
  PumpEvents();
  expectWithinPanes("resized wider");
  viewer->SetSize(706, 706);
  PumpEvents();
  expectWithinPanes("resized back");

  // One pane wider than the pictures: the frames keep to their 550 pixels.
  Tool(viewer, P_ViewToki::ID_TOOL_TWO_SCREENS);
  viewer->SetSize(1000, 706);
  PumpEvents();
  const wxHtmlContainerCell* page = viewer->m_pane1->GetInternalRepresentation();
  ASSERT_GT(viewer->m_pane1->GetClientSize().x, 700);
  const int edge = RightmostEdge(page, page);
  EXPECT_LE(edge, 10 + 550) << "the page's margin and a frame";
  EXPECT_GT(edge, 10 + 500) << "the frame's pictures keep their width";
}

// Every built-in design of either language, in a Toki viewer of 800 x 600 with two panes (each
// about 330 pixels wide): each pane's page, with the design's frame and separator pictures, every
// word and picture on it, stays within the pane, for English and for Japanese records. A record
// has the weather, keywords, a moon picture and, for one of them, a picture beside its text.
TEST_F(TokiViewerTest, TwoPanesAt800By600StayWithinThePanesOnEveryBuiltinDesign) {
  const struct {
    const char* language;
    wxString text;
  } languages[] = {
      {"en_GB", "We talked about everything that happened in the garden, and he wrote some very "
                "uncharacteristically verbose sentences about the coffee wind that blew all afternoon. "
                "In the evening we walked along the river and watched the boats go by until it was dark."},
      {"ja_JP", wxString::FromUTF8("今日は朝から雨が降っていた。駅まで歩く途中で古い友人に会い、長い間立ち話をした。"
                                   "帰りに本屋に寄って、ずっと読みたかった小説を買った。夜は静かに読書をして過ごした。")},
  };
  for (const auto& language : languages) {
    StoreSettings({wxString("GEN_LANGUAGE=") + language.language});
    ASSERT_TRUE(wxFileName::Rmdir(DiaryPath("data"), wxPATH_RMDIR_RECURSIVE) || !wxDirExists(DiaryPath("data")));
    const wxString picture = "20190301_1001_lin.png";
    ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 64, 48));
    ASSERT_FALSE(Index()
                     .AppendRecord(KeyLines("1001", "2019/03/01 (Fri) 17:00:00", language.text, "Cloud_then_Rain",
                                            wxString("walk") + record::kItemEnd, picture, picture))
                     .empty());
    for (int i = 1; i < 4; ++i)
      Add(wxString::Format("%d", 1001 + i), wxString::Format("2019/03/0%d (Fri) 17:00:00", i + 1), language.text);
    const wxArrayString designs = Design().LoadBuiltinDesigns();
    ASSERT_GE(designs.size(), 6u) << language.language;
    for (const wxString& design : designs) {
      SCOPED_TRACE(wxString(language.language) + ": " + Index().GetDesignLineValue(design, "VIEW_THEMA"));
      wxArrayString settings = Lines({"VIEW_STEP=2", "VIEW_MOON_AGE=IMAGE", "ViewToki_FrameSizeWidth=800",
                                      "ViewToki_FrameSizeHeight=600"});
      for (const wxString& key : Design::DesignKeys()) settings.Add(key + "=" + Index().GetDesignLineValue(design, key));
      ASSERT_TRUE(Index().SaveSettings(settings));

      P_ViewToki* viewer = Open();
      Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
      Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
      ASSERT_TRUE(WaitUntil([&] { return viewer->m_pane2->IsShownOnScreen() && viewer->m_pane2->GetClientSize().x > 0; }));
      PumpEvents();
      EXPECT_EQ(viewer->GetSize(), wxSize(800, 600));
      EXPECT_LT(viewer->m_pane1->GetClientSize().x, 340);
      EXPECT_EQ(viewer->m_pane2Records.size(), 2u);
      for (HtmlWindow* pane : {viewer->m_pane1, viewer->m_pane2}) ExpectPageWithin(pane);
      viewer->Destroy();
      PumpEvents();
    }
  }
}

// Records with a picture beside their text, whose tenth line beside it would end inside a word:
// the Toki viewer's pane shows each of those words whole (below the picture), none in pieces.
TEST_F(TokiViewerTest, AWordAtTheEndOfTheTextBesideAPictureIsShownWhole) {
  wxString nine;
  for (int i = 0; i < 9; ++i) nine << "l" << record::kLineBreak;
  const char* const texts[] = {"We talked about everything that happened in the garden.",
                               "He wrote some very uncharacteristically verbose sentences.",
                               "In the morning we drank a cup of hot coffee wind and talked."};
  int id = 1001;
  for (const char* text : texts) {
    const wxString picture = wxString::Format("20190301_%d_lin.png", id);
    ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 64, 48));
    const wxArrayString keyLines =
        KeyLines(wxString::Format("%d", id), "2019/03/01 (Fri) 17:00:00", nine + text, "Sun", "", picture, picture);
    ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
    ++id;
  }
  StoreSettings({"VIEW_STEP=3", "ViewToki_FrameSizeWidth=900", "ViewToki_FrameSizeHeight=700"});
  P_ViewToki* viewer = Open();
  ASSERT_EQ(viewer->m_pane1Records.size(), 3u);
  PumpEvents();
  const std::vector<wxString> words = LaidOutWords(viewer->m_pane1);
  for (const char* word : {"the", "garden.", "uncharacteristically", "verbose", "coffee", "wind"})
    EXPECT_TRUE(HasWord(words, word)) << word << " in " << Joined(words);
  for (const char* piece : {"t", "he", "verbo", "se", "w", "ind"})
    EXPECT_FALSE(HasWord(words, piece)) << piece << " in " << Joined(words);
}

// A record whose own picture (200 x 150, the memo's default picture size) stands beside its text,
// in English and in Japanese, in the two panes of a Toki viewer of 800 x 600 with the default
// settings: no pane scrolls sideways, every word stays within its pane, the picture shrinks with
// its proportions, and the text beside it keeps a readable share of the pane, not a sliver.
TEST_F(TokiViewerTest, ARecordsOwnPictureBesideItsTextFitsEachPaneAt800By600) {
  const struct {
    const char* language;
    wxString text;
  } languages[] = {
      {"en_GB", "This morning we walked to the station in the rain and met grandmother, who had brought "
                "her old umbrella and a basket of apples from the garden for everyone."},
      {"ja_JP", wxString::FromUTF8("今朝は雨の中を駅まで歩き、祖母に会った。祖母は古い傘をさして、庭で採れた"
                                   "りんごをかごいっぱいに持ってきてくれた。")},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.language);
    StoreSettings({wxString("GEN_LANGUAGE=") + language.language});
    ASSERT_TRUE(wxFileName::Rmdir(DiaryPath("data"), wxPATH_RMDIR_RECURSIVE) || !wxDirExists(DiaryPath("data")));
    for (int i = 0; i < 2; ++i) {
      const wxString id = wxString::Format("%d", 1001 + i);
      const wxString picture = "20190301_" + id + "_lin.png";
      ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 200, 150));
      // At the left ("Tavimor_Position=L").
      ASSERT_FALSE(Index()
                       .AppendRecord(KeyLines(id, wxString::Format("2019/03/0%d (Fri) 17:00:00", i + 1), language.text,
                                              "Sun", "", picture, picture))
                       .empty());
    }
    StoreSettings({"VIEW_STEP=1", "ViewToki_FrameSizeWidth=800", "ViewToki_FrameSizeHeight=600"});
    P_ViewToki* viewer = Open();
    Command(viewer, P_ViewToki::ID_MENUITEM_FIRST_PAGE);
    Command(viewer, P_ViewToki::ID_MENUITEM_TWO_SCREENS);
    ASSERT_TRUE(WaitUntil([&] { return viewer->m_pane2->IsShownOnScreen() && viewer->m_pane2->GetClientSize().x > 0; }));
    PumpEvents();
    ASSERT_EQ(viewer->m_pane2Records.size(), 1u);
    for (HtmlWindow* pane : {viewer->m_pane1, viewer->m_pane2}) {
      SCOPED_TRACE(pane->GetName());
      const int width = pane->GetClientSize().x;
      ASSERT_LT(width, 400) << "a pane narrower than the picture and a line of text beside it";
      ExpectPageWithin(pane);
      EXPECT_FALSE(ScrollsSideways(pane));
      const wxHtmlContainerCell* page = pane->GetInternalRepresentation();
      std::vector<const wxHtmlCell*> pictures;
      CollectPictureCells(page, pictures);
      const auto own = std::find_if(pictures.begin(), pictures.end(), [](const wxHtmlCell* cell) {
        return cell->GetWidth() > 40 && cell->GetLink();  // not the weather's, but the record's (linked) picture
      });
      ASSERT_NE(own, pictures.end());
      EXPECT_LT((*own)->GetWidth(), 200) << "the picture shrinks in a narrow pane";
      EXPECT_NEAR((*own)->GetHeight() * 4, (*own)->GetWidth() * 3, 8) << "with its proportions";
      EXPECT_GE(WidthOfWordsBeside(*own, page), width * 2 / 5) << "the text beside the picture";
      EXPECT_TRUE(HasWord(LaidOutWords(pane), language.text.StartsWith("This") ? "grandmother," : wxString::FromUTF8("祖")));
    }
    viewer->Destroy();
    PumpEvents();
  }
}

// A window opened while the decoder rests is not left without its pictures: a day whose two
// pictures each ended their decoder (and a fresh one) makes the decoder rest; a Toki viewer opened
// then stands at once with every tool's own picture and the window's icon (the program's own
// pictures wait for no decoder), and answers.
TEST_F(TokiViewerTest, AViewerOpenedDuringTheDecodersRestGetsEveryToolsPicture) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder decoder("tavimor-decoder");
  const ScratchFolder day("tavimor-day");
  const std::string folder = StandInDecoderFolder(decoder, DiesHoldingThePicture(),
                                                  "exec '" TAVIMOR_BUILT_PROGRAM "/" + std::string(pictures::kDecoderName) + "'", 4);
  ASSERT_FALSE(folder.empty());
  pictures::StartDecoder(wxString::FromUTF8(folder));
  const long rests = pictures::CountsSoFar().rests;
  wxString page = "<p>a day</p>";
  for (int i = 0; i < 2; ++i) {
    const std::string picture = day.Path() + "/photo" + std::to_string(i) + ".png";
    ASSERT_TRUE(WriteBytes(wxString::FromUTF8(picture), PngOfSize(30 + i, 20)));
    page += "<img src=\"" + wxString::FromUTF8(picture) + "\">";
  }
  auto* pane = new HtmlWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
  ASSERT_TRUE(pane->SetPage(page));
  ASSERT_TRUE(WaitUntil([&] { return pictures::CountsSoFar().rests > rests && AllPicturesArrived(pane); }, 30000))
      << "the decoder rests";

  P_ViewToki* viewer = Open();
  const auto [tools, shown] = ToolsAndTheirPictures(viewer->m_toolBar);
  EXPECT_EQ(tools, 15);
  EXPECT_EQ(shown, tools) << "each tool's own picture at once";
  EXPECT_FALSE(viewer->GetIcons().IsEmpty()) << "the program's icon at once";
  for (int i = 0; i < static_cast<int>(viewer->m_toolBar->GetToolsCount()); ++i) {
    const wxToolBarToolBase* tool = viewer->m_toolBar->GetToolByPos(i);
    if (!tool->IsSeparator()) {
      EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(22, 22)) << tool->GetLabel();
    }
  }
  bool answered = false;
  viewer->CallAfter([&answered] { answered = true; });
  EXPECT_TRUE(WaitUntil([&answered] { return answered; }));
  viewer->Destroy();
  pane->Destroy();
  PumpEvents();
}
