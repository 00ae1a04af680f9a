// The diary viewer: the opening page, paging through the listed dates in one and two screens, the
// calendar moves, the list of dates (each date once, also after a record written ahead or from a
// month out of order), the record tables (other years, the month cache across searches), the
// searches, "Recording fixes", printing, export, reload and the settings dialog, and the keys F1 to
// F9 and F12.

#include "DiaryViewerFixture.h"

#include "engine/ShownPictures.h"
#include "memo/MemoSave.h"
#include "memo/MemoSingleSelect.h"
#include "memo/TavimorMemo.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "support/HtmlLayout.h"
#include "support/LargePictures.h"
#include "support/OwnedMemo.h"
#include "support/PrintToFile.h"
#include "support/ProgressDialogs.h"
#include "support/ScratchFolder.h"
#include "support/StandInDecoder.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"
#include "viewers/ViewerSettingDialog.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

class DiaryViewerTest : public DiaryViewerTestBase {
 protected:
  P_ViewDiary* Open() {
    auto* viewer = new P_ViewDiary(m_frame, wxID_ANY);
    viewer->Show();
    EXPECT_TRUE(WaitUntil([viewer] { return !viewer->Opening(); })) << "the records arrive";
    return viewer;
  }
  static void Command(P_ViewDiary* viewer, long id) { ChooseMenuItem(viewer, static_cast<int>(id)); }
  static void SetPicker(P_ViewDiary* viewer, const char* date) {
    wxDateTime day;
    ASSERT_TRUE(day.ParseFormat(date, "%Y/%m/%d"));
    viewer->m_datePicker->SetValue(day);
  }
  static wxString Status(P_ViewDiary* viewer) { return viewer->m_statusBar->GetStatusText(0); }
  static wxString NotFoundText() {
    return PageText(Index().WrapPage("The target was not found.", Index().GetViewLines(Index().LoadSettings())));
  }
};

// No window of the program waits for a picture a viewer's page is decoding: a window opened
// meanwhile stands with its own pictures (the program's, decoded without the decoder), and a print
// preview asked for meanwhile opens once its own pictures are ready and gives them back when it
// closes.
class PictureWaitTest : public DiaryViewerTest {
 protected:

  // A record on 2019/03/01 whose picture is a photo large enough that a stand-in decoder holding it
  // holds it for seconds.
  void AddHeldPhoto() {
    const wxString name = "20190301_1001_lin.jpg";
    ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2019/img"), 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteLargeJpeg(std::string(DiaryPath("data/2019/img/" + name).fn_str()), 6000, 4000));
    ASSERT_FALSE(Index().AppendRecord(KeyLines("1001", "2019/03/01 (Fri) 10:00:00", "text", "Sun", "", name, name)).empty());
  }

  // A diary viewer open on a date without pictures, then turned to the held photo's date with a
  // decoder whose first run holds its picture until LetDecoderGo: the pages' decoding thread takes
  // that run; every later one is the built decoder.
  P_ViewDiary* OpenOnTheHeldPhoto(std::string& decoder) {
    AddHeldPhoto();
    AddDates({"2019/03/05"});
    P_ViewDiary* viewer = Open();
    PumpEvents();
    // The viewer stands with its own pictures, which ask no decoder.
    EXPECT_TRUE(WaitUntil([viewer] {
      const auto [tools, own] = ToolsAndTheirPictures(viewer->GetToolBar());
      return tools > 0 && own == tools;
    }));
    decoder = StandInDecoderFolder(m_decoder, HoldsUntilLetGo());
    EXPECT_FALSE(decoder.empty());
    pictures::StartDecoder(wxString::FromUTF8(decoder));
    const long before = pictures::CountsSoFar().requests;
    SetPicker(viewer, "2019/03/01");
    viewer->ShowCurrentPage();
    EXPECT_TRUE(WaitUntil([&] { return pictures::CountsSoFar().requests > before && DecoderHolds(decoder); }, 10000));
    return viewer;
  }

  BuiltDecoderAfterwards m_restore;
  ScratchFolder m_decoder{"tavimor-decoder"};
};

// While the decoder holds the picture of a viewer's page, a second viewer opens with every tool's
// picture: its own pictures did not queue behind the held one, which is neither given up for them
// nor late: let go, it arrives into the first viewer's page.
TEST_F(PictureWaitTest, AWindowOpenedWhileAPagesPictureIsHeldTakesItsOwnPicturesAtOnce) {
  std::string decoder;
  P_ViewDiary* viewer = OpenOnTheHeldPhoto(decoder);
  const long givenUp = pictures::CountsSoFar().givenUp;

  P_ViewDiary* second = Open();
  bool handled = false;
  second->CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([&handled] { return handled; }));
  wxToolBar* tools = second->GetToolBar();
  ASSERT_TRUE(tools);
  ASSERT_GT(tools->GetToolsCount(), 0u);
  const wxToolBarToolBase* first = tools->GetToolByPos(0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(Transparent(first->GetNormalBitmap())) << "the tool's own picture";
  EXPECT_TRUE(DecoderHolds(decoder)) << "still held";
  EXPECT_EQ(pictures::CountsSoFar().givenUp, givenUp) << "the held picture was not given up for the window's";

  PictureCell* photo = nullptr;
  for (PictureCell* cell : PictureCellsOf(viewer->m_pane1))
    if (cell->GetPath().EndsWith("20190301_1001_lin.jpg")) photo = cell;
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->GetState(), PictureCell::State::kWaiting);
  ASSERT_TRUE(LetDecoderGo(decoder));
  EXPECT_TRUE(WaitUntil([&] { return photo->GetState() == PictureCell::State::kShown; }, 30000));
  second->Destroy();
  viewer->Destroy();
  PumpEvents();
}

// The preview of a page whose picture the decoder holds: the viewer answers under the progress
// dialog; let go, the preview frame opens with the picture made ready for it, and once it closes no
// picture of it is held.
TEST_F(PictureWaitTest, APreviewOpensWhenItsPicturesAreReadyAndGivesThemBackWhenItCloses) {
  SetPagePrinterMaker(nullptr);
  std::string decoder;
  P_ViewDiary* viewer = OpenOnTheHeldPhoto(decoder);
  const int alive = PrintPictures::Alive();

  bool answered = false;
  viewer->CallAfter([&] {
    answered = true;
    LetDecoderGo(decoder);
  });
  ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW);
  EXPECT_TRUE(answered) << "the viewer answered while the preview waited";
  wxFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
  ASSERT_TRUE(preview);
  EXPECT_EQ(PrintPictures::Alive(), alive + 1) << "the preview's pictures, held by it";
  preview->Close(true);
  PumpEvents();
  EXPECT_TRUE(WaitUntil([&] { return PrintPictures::Alive() == alive; })) << "given back with the preview";
  viewer->Destroy();
  PumpEvents();
}

}  // namespace

TEST_F(DiaryViewerTest, OpensOnTheNewestDateWithPaneTwoHiddenAndTheDatesNewestFirst) {
  AddDates({"2019/03/01", "2019/03/05", "2019/04/02"});
  P_ViewDiary* viewer = Open();
  EXPECT_EQ(viewer->GetTitle(), "Diary");
  EXPECT_EQ(viewer->PickerDateText(), "2019/04/02");
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2019/04/02");
  EXPECT_TRUE(viewer->m_pane2Records.empty());  // "NO": no date after the last
  EXPECT_FALSE(viewer->m_pane2->IsShown());
  EXPECT_FALSE(viewer->m_twoScreens);
  ASSERT_EQ(viewer->m_dateListBox->GetCount(), 3u);
  EXPECT_EQ(viewer->m_dateListBox->GetString(0), "2019/04/02");
  EXPECT_EQ(viewer->m_dateListBox->GetString(2), "2019/03/01");
  EXPECT_EQ(m_printerNames, std::vector<wxString>{"Print diary"});
  EXPECT_NE(viewer->m_pane1->ToText().Find("text"), wxNOT_FOUND);
}

TEST_F(DiaryViewerTest, ADiaryWithoutRecordsOpensEmptyOnTodayWithoutAPrintObject) {
  P_ViewDiary* viewer = Open();
  EXPECT_EQ(viewer->m_dateListBox->GetCount(), 0u);
  EXPECT_TRUE(viewer->m_pane1Html.empty());
  EXPECT_EQ(viewer->PickerDateText(), wxDateTime::Today().Format("%Y/%m/%d"));
  EXPECT_TRUE(m_printerNames.empty());
  // Paging, the current page and the print commands change nothing.
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_PAGE);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  viewer->ShowCurrentPage();
  Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PAGE_SETUP);
  EXPECT_TRUE(viewer->m_pane1Html.empty());
  EXPECT_TRUE(m_printCalls.empty());
}

// Five listed dates A..E; each row: screens, the picker's date, the command, then the picker's
// date and the dates of pane 1 and pane 2 afterwards ("" = the not-found page).
TEST_F(DiaryViewerTest, PagingOverFiveListedDates) {
  AddDates({"2019/03/01", "2019/03/05", "2019/03/10", "2019/04/02", "2019/04/20"});
  const char *A = "2019/03/01", *B = "2019/03/05", *C = "2019/03/10", *D = "2019/04/02", *E = "2019/04/20";
  enum Move { Next, Previous, Current };
  struct Case {
    bool two;
    const char* picker;
    Move move;
    const char* shownPicker;
    const char* pane1;
    const char* pane2;
    const char* why;
  };
  const Case cases[] = {
      {false, B, Next, C, C, D, "one step forward"},
      {false, E, Next, E, E, "", "the last date holds"},
      {false, B, Previous, A, A, B, "one step back"},
      {false, A, Previous, A, A, B, "the first date holds"},
      {true, A, Next, C, C, D, "two screens step two"},
      {true, C, Next, E, E, "", "two screens end on the last date"},
      {true, E, Previous, C, C, D, "two screens back by two"},
      {true, B, Previous, A, A, B, "two screens stop at the first"},
      {false, "2019/03/07", Next, C, C, D, "between B and C, forward"},
      {true, "2019/03/07", Next, D, D, E, "between B and C, forward, two screens"},
      {false, "2019/03/07", Previous, B, B, C, "between B and C, back"},
      {true, "2019/03/07", Previous, A, A, B, "between B and C, back, two screens"},
      {false, "2019/05/01", Next, A, A, B, "after E forward wraps to A"},
      {false, "2019/02/01", Previous, E, E, "", "before A back wraps to E"},
      {false, "2019/03/07", Current, B, B, C, "the current page between B and C"},
      {true, "2019/03/07", Current, A, A, B, "the current page between B and C, two screens"},
      {false, "2019/03/03", Current, A, A, B, "the current page between A and B"},
      {true, "2019/03/03", Current, A, A, B, "the current page between A and B, two screens"},
      {false, "2019/02/01", Current, A, A, B, "the current page before A takes the first"},
      {false, C, Current, C, C, D, "the current page on a listed date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    P_ViewDiary* viewer = Open();
    if (c.two) Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
    EXPECT_EQ(viewer->m_pane2->IsShown(), c.two);
    SetPicker(viewer, c.picker);
    if (c.move == Next) Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_PAGE);
    if (c.move == Previous) Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
    if (c.move == Current) viewer->ShowCurrentPage();
    EXPECT_EQ(viewer->PickerDateText(), c.shownPicker);
    EXPECT_EQ(PaneDate(viewer->m_pane1Records), c.pane1);
    if (!c.two) {
      // One screen: pane 2 is not built; two screens build it with the page's second date.
      EXPECT_TRUE(viewer->m_pane2Html.empty());
      EXPECT_TRUE(viewer->m_pane2Records.empty());
      Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
      EXPECT_EQ(PaneDate(viewer->m_pane1Records), c.pane1);
    }
    EXPECT_EQ(PaneDate(viewer->m_pane2Records), c.pane2);
    if (!*c.pane2) {
      EXPECT_EQ(PageText(viewer->m_pane2Html), NotFoundText());
    }
    viewer->Destroy();
    PumpEvents();
  }
}

// In one screen pane 2 is hidden and never built, on any road that shows a page: no page of the
// next date, so none of its pictures decoded. Two screens build it when they show it, with the
// date the page gives it; paging with two screens builds both panes; back in one screen, the
// next page lets pane 2 go.
TEST_F(DiaryViewerTest, AHiddenPaneTwoIsNotBuiltUntilTwoScreensShowIt) {
  Add("1001", "2019/03/01 (Fri) 09:00:00", "first day");
  Add("1002", "2019/03/05 (Tue) 09:00:00", "second day");
  Add("1003", "2019/03/10 (Sun) 09:00:00", "third day");
  P_ViewDiary* viewer = Open();
  auto paneTwoIsEmpty = [viewer] {
    return viewer->m_pane2Html.empty() && viewer->m_pane2Records.empty() && viewer->m_pane2->ToText().Trim().empty();
  };
  EXPECT_TRUE(paneTwoIsEmpty()) << "opened on the newest date";
  const struct {
    std::function<void()> road;
    const char* pane1;
    const char* why;
  } roads[] = {
      {[viewer] { Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE); }, "2019/03/05", "a page back"},
      {[viewer] { Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_DAY); }, "", "a calendar day back"},
      {[viewer] { UserPicks(viewer->m_dateListBox, 2); }, "2019/03/01", "a date picked in the list"},
      {[viewer] { Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_PAGE); }, "2019/03/05", "a page forward"},
      {[viewer] { viewer->ShowCurrentPage(); }, "2019/03/05", "the current page again"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.why);
    road.road();
    EXPECT_EQ(PaneDate(viewer->m_pane1Records), road.pane1);
    EXPECT_TRUE(paneTwoIsEmpty());
  }
  Command(viewer, P_ViewDiary::ID_TOOL_TWO_SCREENS);
  EXPECT_EQ(PaneDate(viewer->m_pane2Records), "2019/03/10");
  EXPECT_NE(viewer->m_pane2->ToText().Find("third day"), wxNOT_FOUND);
  EXPECT_NE(viewer->m_pane1->ToText().Find("second day"), wxNOT_FOUND);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2019/03/01");
  EXPECT_NE(viewer->m_pane2->ToText().Find("second day"), wxNOT_FOUND);
  Command(viewer, P_ViewDiary::ID_TOOL_TWO_SCREENS);
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_PAGE);
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2019/03/05");
  EXPECT_TRUE(paneTwoIsEmpty());
}

TEST_F(DiaryViewerTest, CalendarMovesKeepTheDayWithinTheMonthAndShowDaysWithoutRecords) {
  AddDates({"2020/01/31", "2020/02/29", "2020/03/01"});
  P_ViewDiary* viewer = Open();
  struct Case {
    const char* from;
    long command;
    const char* to;
  };
  const Case cases[] = {
      {"2020/01/31", P_ViewDiary::ID_MENUITEM_NEXT_MONTH, "2020/02/29"},
      {"2021/01/31", P_ViewDiary::ID_MENUITEM_NEXT_MONTH, "2021/02/28"},
      {"2020/02/29", P_ViewDiary::ID_MENUITEM_NEXT_YEAR, "2021/02/28"},
      {"2020/02/29", P_ViewDiary::ID_MENUITEM_PREVIOUS_YEAR, "2019/02/28"},
      {"2020/03/31", P_ViewDiary::ID_MENUITEM_PREVIOUS_MONTH, "2020/02/29"},
      {"2020/03/01", P_ViewDiary::ID_MENUITEM_PREVIOUS_WEEK, "2020/02/23"},
      {"2020/02/26", P_ViewDiary::ID_MENUITEM_NEXT_WEEK, "2020/03/04"},
      {"2020/03/01", P_ViewDiary::ID_MENUITEM_PREVIOUS_DAY, "2020/02/29"},
      {"2020/02/28", P_ViewDiary::ID_MENUITEM_NEXT_DAY, "2020/02/29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    SetPicker(viewer, c.from);
    Command(viewer, c.command);
    EXPECT_EQ(viewer->PickerDateText(), c.to);
  }
  // A calendar day shows its own records and gives pane 2 the next calendar day, listed or not.
  SetPicker(viewer, "2020/02/28");
  Command(viewer, P_ViewDiary::ID_TOOL_NEXT_DAY);  // the tool does what the menu item does
  EXPECT_EQ(viewer->PickerDateText(), "2020/02/29");
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2020/02/29");
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_DAY);
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_DAY);
  EXPECT_EQ(viewer->PickerDateText(), "2020/03/02");
  EXPECT_TRUE(viewer->m_pane1Records.empty());
  EXPECT_EQ(PageText(viewer->m_pane1Html), NotFoundText());
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_DAY);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_DAY);
  EXPECT_TRUE(viewer->m_pane2Html.empty());
  // Two screens build pane 2 with the day after the shown day; pane 1 stays.
  const wxString pane1Before = viewer->m_pane1Html;
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  EXPECT_TRUE(viewer->m_pane2->IsShown());
  EXPECT_EQ(PaneDate(viewer->m_pane2Records), "2020/03/01");
  EXPECT_EQ(viewer->m_pane1Html, pane1Before);
}

// A month an earlier build left out of time order: a date that comes back after another is still
// one date, listed once in its place, and its page holds its records from both places.
TEST_F(DiaryViewerTest, AMonthOutOfOrderListsEachDateOnceAndJumpsOnAUserPick) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201903.txt",
                                  Bytes("5|1001|2019/03/01 (Fri) 09:00:00|||first||L||||\n"
                                        "5|1002|2019/03/02 (Sat) 09:00:00|||second||L||||\n"
                                        "5|1003|2019/03/01 (金) 20:00:00|||third||L||||\n")));
  StoreSettings({"NEW_GEN_DATA_FILE=201903.txt"});
  P_ViewDiary* viewer = Open();
  EXPECT_EQ(viewer->m_tables.DateList(), Lines({"2019/03/01", "2019/03/02"}));
  EXPECT_EQ(viewer->m_dateListBox->GetStrings(), Lines({"2019/03/02", "2019/03/01"}));
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/02");

  UserPicks(viewer->m_dateListBox, 1);
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/01");
  EXPECT_EQ(viewer->m_pane1Records.size(), 2u);
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  EXPECT_EQ(PaneDate(viewer->m_pane2Records), "2019/03/02");
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_PAGE);
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/02") << "paging walks each date once";
}

// A month edited by hand, its dates written unpadded ("2025/1/2") beside padded ones of the same
// days: each day is listed once, as the diary writes dates, and its page shows every record of it,
// reached by the list of dates, by paging in one and two screens and by the date picker; the Toki
// viewer's list jumps to the day's first record. In English and in Japanese, with each catalogue.
TEST_F(DiaryViewerTest, AHandWrittenUnpaddedDateIsListedOnceAndItsPageShowsItsRecords) {
  for (const char* language : {"en_GB", "ja_JP"}) {
    SCOPED_TRACE(language);
    const bool japanese = wxString(language) == "ja_JP";
    StoreSettings({wxString("GEN_LANGUAGE=") + language});
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
    translations->SetLanguage(wxString(language).BeforeFirst('_'));
    for (const char* domain : {"engine", "ui", "render", "viewers"}) ASSERT_TRUE(translations->AddCatalog(domain));
    const char* const texts[] = {japanese ? "大晦日の記録" : "new year's eve", japanese ? "朝の散歩" : "a walk in the morning",
                                 japanese ? "夜の読書" : "reading at night", japanese ? "雪の日" : "a day of snow"};
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202412.txt",
                                    Bytes(std::string("5|1000|2024/12/31 (Tue) 22:00:00|||") + texts[0] + "||L||||\n")));
    ASSERT_TRUE(m_program.WriteFile(
        "kestrum/data/2025/202501.txt",
        Bytes(std::string("5|1001|2025/1/2 (") + (japanese ? "木" : "Thu") + ") 09:00:00|||" + texts[1] + "||L||||\n" +
              "5|1002|2025/01/02 (木) 20:00:00|||" + texts[2] + "||L||||\n" + "5|1003|2025/1/5 10:00:00|||" +
              texts[3] + "||L||||\n")));
    StoreSettings({"NEW_GEN_DATA_FILE=202412.txt", "NEW_GEN_DATA_FILE=202501.txt"});
    const auto ids = [](const wxArrayString& records) {
      wxArrayString shown;
      for (const wxString& line : records) shown.Add(Index().GetRecordField(line, "id"));
      return shown;
    };
    const auto shows = [](auto* pane, const char* text) {
      return pane->ToText().Find(wxString::FromUTF8(text)) != wxNOT_FOUND;
    };

    P_ViewDiary* viewer = Open();
    EXPECT_EQ(viewer->m_tables.DateList(), Lines({"2024/12/31", "2025/01/02", "2025/01/05"}));
    EXPECT_EQ(viewer->m_dateListBox->GetStrings(), Lines({"2025/01/05", "2025/01/02", "2024/12/31"}));
    EXPECT_EQ(viewer->PickerDateText(), "2025/01/05");
    EXPECT_EQ(ids(viewer->m_pane1Records), Lines({"1003"})) << "the newest date opens with its record";
    EXPECT_TRUE(shows(viewer->m_pane1, texts[3]));

    Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
    EXPECT_EQ(viewer->PickerDateText(), "2025/01/02");
    EXPECT_EQ(ids(viewer->m_pane1Records), Lines({"1001", "1002"})) << "both forms of the day on its page";
    EXPECT_TRUE(shows(viewer->m_pane1, texts[1]) && shows(viewer->m_pane1, texts[2]));

    UserPicks(viewer->m_dateListBox, 2);
    EXPECT_EQ(ids(viewer->m_pane1Records), Lines({"1000"}));
    Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
    EXPECT_EQ(ids(viewer->m_pane2Records), Lines({"1001", "1002"})) << "the next listed date, across the month";
    EXPECT_TRUE(shows(viewer->m_pane2, texts[1]));
    Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);

    UserPicks(viewer->m_dateListBox, 1);
    EXPECT_EQ(ids(viewer->m_pane1Records), Lines({"1001", "1002"}));
    Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_DAY);
    EXPECT_TRUE(viewer->m_pane1Records.empty());
    EXPECT_TRUE(shows(viewer->m_pane1, japanese ? "対象が見つかりませんでした。" : "Nothing was found."))
        << viewer->m_pane1->ToText();
    SetPicker(viewer, "2025/01/02");
    viewer->ShowCurrentPage();
    EXPECT_EQ(ids(viewer->m_pane1Records), Lines({"1001", "1002"})) << "the picker's day";
    viewer->Destroy();

    auto* toki = new P_ViewToki(m_frame, wxID_ANY);
    toki->Show();
    ASSERT_TRUE(WaitUntil([toki] { return !toki->Opening(); })) << "the records arrive";
    EXPECT_EQ(toki->m_dateListBox->GetStrings(), Lines({"2025/01/05", "2025/01/02", "2024/12/31"}));
    EXPECT_EQ(toki->m_dateIndex.FirstRecordOf(2025, 1, 2), 1);
    UserPicks(toki->m_dateListBox, 1);
    EXPECT_EQ(ids(toki->m_pane1Records).front(), "1001");
    toki->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }
}

// The memo saves a record for tomorrow at a picked time, under the Japanese weekday, then one at the
// present time, under the English one: the month holds them in time order, both viewers list each
// date once, newest first, and the pages show today's records before tomorrow's.
TEST_F(DiaryViewerTest, AfterARecordWrittenAheadBothViewersListEachDateOnceNewestFirst) {
  StoreSettings({"VIEW_STEP=5"});
  const wxDateTime now(1, wxDateTime::Mar, 2019, 20, 0, 0);
  auto save = [&now](const char* diary, const char* pickedTime) {
    Index index;
    MemoRecordContent content;
    content.diary = diary;
    content.position = "L";
    MemoRecordMode mode;
    mode.timeUnchanged = *pickedTime == 0;
    mode.recordTime = wxString::FromUTF8(pickedTime);
    const MemoSaveResult saved = SaveMemoRecord(index, content, mode, 1000, "memo_img_written_ahead", now);
    EXPECT_EQ(static_cast<int>(saved.outcome), static_cast<int>(MemoSaveOutcome::Saved)) << diary;
    return saved.time;
  };
  save("this morning", "2019/03/01 (金) 09:00:00");
  save("tomorrow", "2019/03/02 (土) 08:00:00");
  EXPECT_EQ(save("tonight", ""), "2019/03/01 (Fri) 20:00:00");
  wxArrayString texts;
  for (const wxString& line : Index().ReadMonthFile("201903.txt")) texts.Add(Index().GetRecordField(line, "diary"));
  EXPECT_EQ(texts, Lines({"this morning", "tonight", "tomorrow"}));

  P_ViewDiary* diary = Open();
  EXPECT_EQ(diary->m_tables.DateList(), Lines({"2019/03/01", "2019/03/02"}));
  EXPECT_EQ(diary->m_dateListBox->GetStrings(), Lines({"2019/03/02", "2019/03/01"}));
  EXPECT_EQ(diary->PickerDateText(), "2019/03/02");
  UserPicks(diary->m_dateListBox, 1);
  wxArrayString today;
  for (const wxString& line : diary->m_pane1Records) today.Add(Index().GetRecordField(line, "diary"));
  EXPECT_EQ(today, Lines({"this morning", "tonight"}));

  auto* toki = new P_ViewToki(m_frame, wxID_ANY);
  toki->Show();
  ASSERT_TRUE(WaitUntil([toki] { return !toki->Opening(); })) << "the records arrive";
  EXPECT_EQ(toki->m_dateListBox->GetStrings(), Lines({"2019/03/02", "2019/03/01"}));
  wxArrayString page;
  for (const wxString& line : toki->m_pane1Records) page.Add(Index().GetRecordField(line, "diary"));
  EXPECT_EQ(page, Lines({"this morning", "tonight", "tomorrow"}));
  EXPECT_EQ(toki->m_dateIndex.FirstRecordOf(2019, 3, 1), 0);
  EXPECT_EQ(toki->m_dateIndex.FirstRecordOf(2019, 3, 2), 2);
  toki->Destroy();
}

TEST_F(DiaryViewerTest, ListsActOnlyOnTheUsersSelectionNotOnTakingTheFocus) {
  AddDates({"2019/03/01", "2019/03/05", "2019/03/10"});
  SaveSearches("first|" + std::string(WordsCondition("text").utf8_str().data()) + "|\nsecond|~~~~~~~~~|\n");
  P_ViewDiary* viewer = Open();
  ASSERT_TRUE(WaitUntilDrawn(viewer->m_pane1->GetParent(), [viewer] { viewer->Raise(); }));
  SetPicker(viewer, "2019/03/05");
  viewer->ShowCurrentPage();
  const wxString statusBefore = Status(viewer);

  // A real focus change: each list takes the focus, which selects its first item on GTK.
  for (wxWindow* list : std::initializer_list<wxWindow*>{viewer->m_dateListBox, viewer->m_oneClickList}) {
    list->SetFocus();
    WaitUntil([list] { return list->HasFocus(); }, 1000);
    PumpEvents();
  }
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/05");
  EXPECT_EQ(Status(viewer), statusBefore);  // no search ran

  // A real click picks.
  ASSERT_TRUE(ClickRowOnScreen(viewer->m_dateListBox, 2));
  WaitUntil([viewer] { return viewer->PickerDateText() == "2019/03/01"; });
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/01");

  // Real keys in the list move the selection and open the date; Home goes to the newest.
  wxUIActionSimulator simulator;
  simulator.Char(WXK_UP);
  WaitUntil([viewer] { return viewer->PickerDateText() == "2019/03/05"; });
  EXPECT_EQ(viewer->m_dateListBox->GetSelection(), 1);
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/05");
  simulator.Char(WXK_HOME);
  WaitUntil([viewer] { return viewer->PickerDateText() == "2019/03/10"; });
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/10");
}

TEST_F(DiaryViewerTest, RecordsOutsideTheYearTablesArePagedAndShownThroughTheOtherYears) {
  Add("1001", "1989/12/31 (Sun) 10:00:00", "old");
  Add("1002", "2069/06/01 (Sat) 10:00:00", "late");
  Add("1003", "2070/01/01 (Wed) 10:00:00", "later");
  Add("1004", "2070/01/02 (Thu) 10:00:00", "latest");
  P_ViewDiary* viewer = Open();
  EXPECT_EQ(viewer->m_tables.DateList(),
            Lines({"1989/12/31", "2069/06/01", "2070/01/01", "2070/01/02"}));
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2070/01/02");
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2070/01/01");
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  EXPECT_EQ(PaneDate(viewer->m_pane2Records), "2070/01/02");
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2069/06/01");
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "1989/12/31");
  EXPECT_NE(viewer->m_pane1->ToText().Find("old"), wxNOT_FOUND);
}

TEST_F(DiaryViewerTest, TheMonthCacheFollowsASearchWithHitsAndClearSearch) {
  Add("1001", "2019/03/01 (Fri) 09:00:00", "apple");
  Add("1002", "2019/03/01 (Fri) 10:00:00", "berry");
  Add("1003", "2019/03/02 (Sat) 10:00:00", "apple");
  SaveSearches("apples|" + std::string(WordsCondition("apple").utf8_str().data()) + "|\n");
  P_ViewDiary* viewer = Open();
  SetPicker(viewer, "2019/03/01");
  viewer->ShowCurrentPage();  // the year 2019 is cached with every record
  EXPECT_EQ(viewer->m_pane1Records.size(), 2u);

  UserPicks(viewer->m_oneClickList, 0);
  EXPECT_EQ(Status(viewer), "Number of searches: 2");
  EXPECT_EQ(viewer->m_tables.DateList(), Lines({"2019/03/01", "2019/03/02"}));
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/02");  // the latest hit date
  SetPicker(viewer, "2019/03/01");
  viewer->ShowCurrentPage();
  ASSERT_EQ(viewer->m_pane1Records.size(), 1u);  // only the hit, though 2019 was cached before
  EXPECT_NE(viewer->m_pane1Records[0].Find("apple"), wxNOT_FOUND);
  EXPECT_EQ(viewer->m_oneClickList->GetSelection(), 0);

  Command(viewer, P_ViewDiary::ID_MENUITEM_CLEAR_SEARCH);
  EXPECT_EQ(Status(viewer), "Has been deleted the search criteria");
  EXPECT_EQ(viewer->m_oneClickList->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(viewer->m_pane1Records.size(), 1u);  // no page is shown anew
  viewer->ShowCurrentPage();
  EXPECT_EQ(viewer->m_pane1Records.size(), 2u);  // all of the date's records again
}

TEST_F(DiaryViewerTest, OneClickSearchWithoutHitsOrConditionKeepsTheShownSet) {
  AddDates({"2019/03/01", "2019/03/05"});
  SaveSearches("nothing|" + std::string(WordsCondition("absent").utf8_str().data()) + "|\nno condition line\n");
  P_ViewDiary* viewer = Open();
  EXPECT_EQ(viewer->m_oneClickList->GetStrings(), Lines({"nothing", "no condition line"}));
  const wxArrayString dates = viewer->m_tables.DateList();

  UserPicks(viewer->m_oneClickList, 0);
  EXPECT_EQ(Status(viewer), "Number of searches: 0");
  EXPECT_EQ(viewer->m_pane1->ToText(), PageText(Index().WrapPage("The target was not found.", viewer->m_viewLines)));
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2019/03/05");  // the pane's records stay
  EXPECT_EQ(viewer->m_tables.DateList(), dates);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);  // paging goes on over the shown set
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2019/03/01");

  viewer->SetStatusText("before", 0);
  UserPicks(viewer->m_oneClickList, 1);  // a saved line without U+0007: no condition, nothing runs
  EXPECT_EQ(Status(viewer), "before");
}

TEST_F(DiaryViewerTest, DialogSearchesAndExportGoThroughTheirOpeners) {
  AddDates({"2019/03/01", "2019/03/05", "2019/03/10"});
  P_ViewDiary* viewer = Open();
  wxString shownCondition;
  size_t searched = 0;
  ui::SimpleSearch.Set([&](wxWindow* parent, const wxString& condition, const wxArrayString& records) {
    EXPECT_EQ(parent, viewer);
    shownCondition = condition;
    searched = records.size();
    ui::SearchRun run;
    run.ran = true;
    run.condition = "found";
    run.hits.Add(records[1]);
    return run;
  });
  Command(viewer, P_ViewDiary::ID_TOOL_SIMPLE_SEARCH);
  EXPECT_EQ(searched, 3u);
  EXPECT_EQ(viewer->m_tables.DateList(), Lines({"2019/03/05"}));
  EXPECT_EQ(Status(viewer), "Number of searches: 1");
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_PAGE);  // a single hit date holds
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/05");
  Command(viewer, P_ViewDiary::ID_MENUITEM_SIMPLE_SEARCH);
  EXPECT_EQ(shownCondition, "found");  // the dialog shows the last search again
  EXPECT_EQ(searched, 3u);             // over the whole diary, not within the hits

  wxArrayString exported;
  ui::ExportRecords.Set([&](wxWindow*, const wxArrayString& records) {
    exported = records;
    return true;
  });
  Command(viewer, P_ViewDiary::ID_MENUITEM_EXPORT);
  EXPECT_EQ(exported.size(), 1u);  // the hits of the search in force
  EXPECT_EQ(Status(viewer), "Finished Export");

  // A cancelled advanced search changes nothing and reads the saved searches again only after a run.
  SaveSearches("later|~~~~~~~~~|\n");
  ui::AdvancedSearch.Set([](wxWindow*, const wxString&, const wxArrayString&) { return ui::SearchRun(); });
  Command(viewer, P_ViewDiary::ID_MENUITEM_ADVANCED_SEARCH);
  EXPECT_EQ(viewer->m_oneClickList->GetCount(), 0u);
  EXPECT_EQ(viewer->m_tables.DateList().size(), 1u);

  Command(viewer, P_ViewDiary::ID_MENUITEM_CLEAR_SEARCH);
  Command(viewer, P_ViewDiary::ID_MENUITEM_EXPORT);
  EXPECT_EQ(exported.size(), 3u);  // all records after "Clear Search"
}

TEST_F(DiaryViewerTest, RecordingFixesHandsTheStoredRecordToTheViewersOwnMemoWindow) {
  Add("1001", "2019/03/01 (Fri) 09:00:00", "morning");
  Add("1002", "2019/03/01 (Fri) 20:00:00", "evening");
  Add("1003", "2019/03/02 (Sat) 10:00:00", "next day");
  P_ViewDiary* viewer = Open();
  SetPicker(viewer, "2019/03/02");
  viewer->ShowCurrentPage();

  // One record: straight into a new memo window, child of the viewer.
  Command(viewer, P_ViewDiary::ID_TOOL_RECORDING_FIXES);
  auto* memo = dynamic_cast<P_TavimorMemo*>(viewer->m_memo.Alive());
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->GetParent(), viewer);
  EXPECT_TRUE(memo->IsShown());
  EXPECT_EQ(memo->m_loadedId, "1003");

  // Two screens with records on both panes: the chooser lists pane 1's first, the memo window is reused.
  SetPicker(viewer, "2019/03/01");
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  viewer->ShowCurrentPage();
  wxArrayString offered;
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES),
                ExpectDialog<MemoSingleSelect>([&](MemoSingleSelect* chooser) {
                  offered = Named<wxListBox>(chooser, "ID_LISTBOX")->GetStrings();
                  UserPicks(Named<wxListBox>(chooser, "ID_LISTBOX"), 1);
                  return wxID_OK;
                }));
  EXPECT_EQ(offered.size(), 3u);
  EXPECT_EQ(viewer->m_memo.Alive(), memo);
  EXPECT_EQ(memo->m_loadedId, "1002");

  // A real click on the first row, which the list selected by itself, hands that record over.
  WithShownModal<MemoSingleSelect>([&] { Command(viewer, P_ViewDiary::ID_TOOL_RECORDING_FIXES); },
                                   [](MemoSingleSelect& chooser) { ClickChooserRow(chooser, 0); });
  EXPECT_EQ(viewer->m_memo.Alive(), memo);
  EXPECT_EQ(memo->m_loadedId, "1001");

  // The chooser closed: nothing happens.
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES),
                ExpectDialog<MemoSingleSelect>([](MemoSingleSelect* chooser) {
                  chooser->Close();
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(memo->m_loadedId, "1001");

  // Closed by the user: the next hand-over makes a new one.
  memo->Close();
  PumpEvents();
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  SetPicker(viewer, "2019/03/02");
  viewer->ShowCurrentPage();
  Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES);
  auto* second = dynamic_cast<P_TavimorMemo*>(viewer->m_memo.Alive());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->m_loadedId, "1003");
}

// Twins of one moment from earlier builds (one id, one time, two texts): the record chosen is the one
// the memo window gets, told from its twin by its whole line.
TEST_F(DiaryViewerTest, RecordingFixesHandsTheTwinChosen) {
  Add("1001", "2019/03/01 (Fri) 09:00:00", "first twin");
  Add("1001", "2019/03/01 (Fri) 09:00:00", "second twin");
  P_ViewDiary* viewer = Open();
  SetPicker(viewer, "2019/03/01");
  viewer->ShowCurrentPage();
  for (const int row : {0, 1, 0}) {
    SCOPED_TRACE(row);
    wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES),
                  ExpectDialog<MemoSingleSelect>([&](MemoSingleSelect* chooser) {
                    UserPicks(Named<wxListBox>(chooser, "ID_LISTBOX"), row);
                    return wxID_OK;
                  }));
    auto* memo = dynamic_cast<P_TavimorMemo*>(viewer->m_memo.Alive());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->m_diary->GetValue(), row == 0 ? "first twin" : "second twin");
  }
}

// The memo window of "Recording fixes" goes with the viewer: a record typed into it and not saved
// asks before the viewer's close box closes both; one left as it was loaded closes with it at once.
TEST_F(DiaryViewerTest, ClosingTheViewerAsksItsMemoWindowWithTypedTextFirst) {
  const wxString month = "kestrum/data/2019/201903.txt";
  const auto openMemo = [&](P_ViewDiary** viewer, P_TavimorMemo** memo) {
    ASSERT_TRUE(!m_program.Exists(month) || wxRemoveFile(m_program.Abs(month)));
    Add("1003", "2019/03/02 (Sat) 10:00:00", "next day");
    *viewer = Open();
    SetPicker(*viewer, "2019/03/02");
    (*viewer)->ShowCurrentPage();
    Command(*viewer, P_ViewDiary::ID_TOOL_RECORDING_FIXES);
    *memo = dynamic_cast<P_TavimorMemo*>((*viewer)->m_memo.Alive());
    ASSERT_TRUE(*memo);
    (*memo)->Raise();
  };

  P_ViewDiary* viewer = nullptr;
  P_TavimorMemo* memo = nullptr;
  ASSERT_NO_FATAL_FAILURE(openMemo(&viewer, &memo));
  wxWeakRef<wxWindow> viewerAlive(viewer), memoAlive(memo);
  std::vector<ShownBox> shown;
  EXPECT_NO_DIALOG(CloseOwner([&] { ASSERT_TRUE(CloseByWindowManager(viewer)); }, viewer, shown));
  EXPECT_TRUE(WaitUntil([&] { return !viewerAlive && !memoAlive; })) << "nothing typed: both close at once";

  for (const OwnerCloseAnswer& c : kOwnerCloseAnswers) {
    SCOPED_TRACE(c.why);
    ASSERT_NO_FATAL_FAILURE(openMemo(&viewer, &memo));
    viewerAlive = viewer;
    memoAlive = memo;
    ASSERT_TRUE(TypeIntoField(memo->m_theme, " fixed"));
    shown.clear();
    wxTEST_DIALOG(CloseOwner([&] { ASSERT_TRUE(CloseByWindowManager(viewer)); }, viewer, shown),
                  ExpectMessage(&shown, c.answer));
    EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
    EXPECT_EQ(WaitUntil([&] { return !viewerAlive && !memoAlive; }, c.closes ? 5000 : 200), c.closes);
    EXPECT_EQ(Readable(m_program.ReadFile(month)).find("|theme fixed|") != std::string::npos, c.saved);
    if (viewerAlive) {
      ASSERT_TRUE(memoAlive);
      EXPECT_EQ(memo->m_theme->GetValue(), "theme fixed");
      viewer->Destroy();
      PumpEvents();
    }
  }
}

// "Recording fixes" of another record while the viewer's memo window holds typed text: the memo
// window asks first; Cancel keeps its record and text, No hands the other record over.
TEST_F(DiaryViewerTest, RecordingFixesAsksTheMemoWindowWithTypedTextBeforeHandingItAnotherRecord) {
  Add("1001", "2019/03/01 (Fri) 09:00:00", "morning");
  Add("1003", "2019/03/02 (Sat) 10:00:00", "next day");
  P_ViewDiary* viewer = Open();
  SetPicker(viewer, "2019/03/02");
  viewer->ShowCurrentPage();
  Command(viewer, P_ViewDiary::ID_TOOL_RECORDING_FIXES);
  auto* memo = dynamic_cast<P_TavimorMemo*>(viewer->m_memo.Alive());
  ASSERT_TRUE(memo);
  memo->Raise();
  ASSERT_TRUE(TypeIntoField(memo->m_theme, " fixed"));

  SetPicker(viewer, "2019/03/01");
  viewer->ShowCurrentPage();
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_TOOL_RECORDING_FIXES), ExpectMessage(&shown, wxID_CANCEL));
  EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
  EXPECT_EQ(viewer->m_memo.Alive(), memo);
  EXPECT_EQ(memo->m_loadedId, "1003");
  EXPECT_EQ(memo->m_theme->GetValue(), "theme fixed");

  shown.clear();
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_TOOL_RECORDING_FIXES), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
  EXPECT_EQ(memo->m_loadedId, "1001");
  EXPECT_EQ(memo->m_theme->GetValue(), "theme");
  EXPECT_EQ(Readable(m_program.ReadFile("kestrum/data/2019/201903.txt")).find("fixed"), std::string::npos);
}

TEST_F(DiaryViewerTest, RecordingFixesRefusesOrEndsQuietly) {
  Add("1001", "2019/03/01 (Fri) 09:00:00", "morning");
  P_ViewDiary* viewer = Open();

  // The record edit frame open: the message alone, even with a record on the page.
  OpenEditFrame();
  wxString message;
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES), ExpectMessage(&message));
  EXPECT_EQ(message, "Close [Edit] mode");
  EXPECT_FALSE(viewer->m_memo.Alive());
  m_editFrame->Destroy();
  m_editFrame = nullptr;
  PumpEvents();

  // A control labelled "Edit" is no record edit frame.
  auto* label = new wxFrame(nullptr, wxID_ANY, "other");
  new wxButton(label, wxID_ANY, "Edit");
  // The stored line is gone: nothing opens, nothing is said.
  wxString monthFile = DiaryPath("data/2019/201903.txt");
  ASSERT_TRUE(wxFileExists(monthFile));
  ASSERT_TRUE(wxRemoveFile(monthFile));
  EXPECT_NO_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES));
  EXPECT_FALSE(viewer->m_memo.Alive());
  label->Destroy();

  // No record on the page: the status says so.
  SetPicker(viewer, "2019/03/05");
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_DAY);
  EXPECT_EQ(Status(viewer), "");
  EXPECT_NO_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_RECORDING_FIXES));
  EXPECT_EQ(Status(viewer), "There is no data.");
}

TEST_F(DiaryViewerTest, PrintCommandsHandPaneOnesPageAndReloadMakesANewPrintObject) {
  AddDates({"2019/03/01", "2019/03/05"});
  P_ViewDiary* viewer = Open();
  Command(viewer, P_ViewDiary::ID_MENUITEM_TWO_SCREENS);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PAGE_SETUP);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW);
  Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT);
  ASSERT_EQ(m_printCalls.size(), 3u);
  EXPECT_EQ(m_printCalls[0].what, "setup");
  EXPECT_EQ(m_printCalls[1].what, "preview");
  EXPECT_EQ(m_printCalls[2].what, "print");
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(m_printCalls[i].html, viewer->m_pane1Html);
    EXPECT_TRUE(m_printCalls[i].basePath.empty());
  }
  EXPECT_NE(viewer->m_pane1Html, viewer->m_pane2Html);

  // "Reload" reads the diary again, ends two screens and opens on the newest date.
  AddDates({"2019/03/09"});
  Command(viewer, P_ViewDiary::ID_TOOL_RELOAD);
  EXPECT_EQ(m_printerNames.size(), 2u);
  EXPECT_FALSE(viewer->m_twoScreens);
  EXPECT_FALSE(viewer->m_pane2->IsShown());
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/09");
  EXPECT_EQ(Status(viewer), "Has been deleted the search criteria");
}

// "Print of 1 page" to a file, and the print preview's own Print, through the print dialog's "Print
// to File": the day's page goes into the file under the print's progress, its text as text and its
// picture as a picture (not the page printed as a picture of itself).
TEST_F(DiaryViewerTest, PrintingTheDayToAFileKeepsItsTextAndItsPicture) {
  SetPagePrinterMaker(nullptr);
  ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190301_1001_lin.png"), 500, 200));
  ASSERT_FALSE(Index().AppendRecord(KeyLines("1001", "2019/03/01 (Fri) 09:00:00", "a morning", "Sun", "",
                                             "20190301_1001_lin.png", "20190301_1001_lin.png")).empty());
  AddDates({"2019/03/01"});
  P_ViewDiary* viewer = Open();
  ScratchFolder folder("tavimor-print");
  const struct Road {
    const char* name;
    std::function<void(const wxString& pdf)> print;
  } roads[] = {
      {"the print command",
       [&](const wxString& pdf) {
         ASSERT_TRUE(ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf));
         Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT);
       }},
      {"the preview's Print",
       [&](const wxString& pdf) {
         ASSERT_TRUE(ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf));
         Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW);
         wxPreviewFrame* preview = nullptr;
         for (wxWindow* window : wxTopLevelWindows)
           if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
         ASSERT_TRUE(preview);
         wxWindow* print = preview->FindWindow(wxID_PREVIEW_PRINT);
         ASSERT_TRUE(print);
         Press(print);
         preview->Close(true);
         PumpEvents();
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const wxString pdf = wxString::FromUTF8(folder.Path()) + "/" + road.name + ".pdf";
    PressPrintInDialog press;
    ProgressStates states;
    road.print(pdf);
    ASSERT_TRUE(press.Pressed());
    EXPECT_EQ(PdfPages(pdf), 1);
    bool told = false;
    for (const ProgressStates::State& state : states.States()) told = told || state.text == "Printing page 1 of 1";
    EXPECT_TRUE(told);
    EXPECT_NE(ReadBytes(pdf).find("/Font"), std::string::npos) << "the text printed as text";
    EXPECT_EQ(WidestPictureIn(pdf), 500) << "the picture as itself, no page printed as a picture";
  }
  viewer->Destroy();
  PumpEvents();
}

// A printed link is underlined as a text is: a line under its words some tenths of a point thick,
// not a bar as thick as the font laid out in the printer's pixels wants it (7 points under a 10
// point text). The day's records each with a link, in English and in Japanese, printed to a file.
TEST_F(DiaryViewerTest, APrintedLinkIsUnderlinedAsThinAsText) {
  SetPagePrinterMaker(nullptr);
  for (const char* language : {"en_GB", "ja_JP"}) {
    SCOPED_TRACE(language);
    StoreSettings({wxString("GEN_LANGUAGE=") + language});
    const wxString words = wxString(language) == "ja_JP" ? wxString::FromUTF8("朝の散歩") : wxString("a morning walk");
    for (int i = 0; i < 3; ++i) {
      wxArrayString lines = KeyLines(wxString::Format("%d", m_nextId++),
                                     wxString::Format("2019/03/0%c (Fri) 0%d:00:00", language[0] == 'e' ? '1' : '2', 7 + i), words);
      for (wxString& line : lines)
        if (line.StartsWith("Tavimor_Hyperlink=")) line = "Tavimor_Hyperlink=https://example.org/walk";
      ASSERT_FALSE(Index().AppendRecord(lines).empty());
    }
    P_ViewDiary* viewer = Open();
    ScratchFolder folder("tavimor-print");
    const wxString pdf = wxString::FromUTF8(folder.Path()) + "/links.pdf";
    ASSERT_TRUE(ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf));
    PressPrintInDialog press;
    Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT);
    ASSERT_TRUE(press.Pressed());
    const std::vector<double> filled = FilledRectangleHeights(pdf);
    EXPECT_GE(filled.size(), 3u) << "an underline under each link";
    for (const double height : filled) EXPECT_LT(height, 1.5) << "a filled rectangle of the page, in points";
    viewer->Destroy();
    PumpEvents();
  }
}

TEST_F(DiaryViewerTest, ThePrintPreviewFrameOpensAndCloses) {
  SetPagePrinterMaker(nullptr);
  AddDates({"2019/03/01"});
  P_ViewDiary* viewer = Open();
  Command(viewer, P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW);
  wxFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (window != viewer && window->GetParent() == viewer && dynamic_cast<wxFrame*>(window)) preview = static_cast<wxFrame*>(window);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->GetTitle(), "Diary - Print Preview") << "named by its viewer";
  preview->Close(true);
  PumpEvents();
}

TEST_F(DiaryViewerTest, AnAcceptedSettingsDialogStoresResizesReloadsAndKeepsThePickersDate) {
  AddDates({"2019/03/01", "2019/03/05"});
  P_ViewDiary* viewer = Open();
  SaveSearches("x|~~~~~~~~~|\n");
  SetPicker(viewer, "2019/03/01");
  viewer->ShowCurrentPage();
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_SETTING),
                ExpectDialog<P_SettingViewDiary>([](P_SettingViewDiary* dialog) {
                  dialog->m_widthField->ChangeValue("800");
                  dialog->m_heightField->ChangeValue("600");
                  Press(dialog->m_okButton);
                  return wxID_OK;
                }));
  EXPECT_EQ(Stored("ViewDiary_FrameSizeWidth="), "800");
  EXPECT_EQ(viewer->GetSize(), wxSize(800, 600));
  EXPECT_EQ(viewer->m_oneClickList->GetCount(), 1u);  // the load read the saved searches again
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/01");
  EXPECT_EQ(PaneDate(viewer->m_pane1Records), "2019/03/01");

  // Cancelled: nothing changes. A size below the layout's minimum gives the minimum.
  wxTEST_DIALOG(Command(viewer, P_ViewDiary::ID_MENUITEM_SETTING),
                ExpectDialog<P_SettingViewDiary>([](P_SettingViewDiary* dialog) {
                  Press(dialog->m_cancelButton);
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(viewer->GetSize(), wxSize(800, 600));
  StoreSettings({"ViewDiary_FrameSizeWidth=0", "ViewDiary_FrameSizeHeight=0"});
  Command(viewer, P_ViewDiary::ID_MENUITEM_RELOAD);
  EXPECT_EQ(viewer->GetSize(), viewer->GetMinSize());
  EXPECT_GT(viewer->GetSize().GetWidth(), 0);
}

TEST_F(DiaryViewerTest, FunctionKeysReachTheMoveCommands) {
  AddDates({"2019/03/01", "2019/03/05", "2019/03/10"});
  P_ViewDiary* viewer = Open();
  ASSERT_TRUE(WaitUntilDrawn(viewer->m_pane1->GetParent(), [viewer] { viewer->Raise(); }));
  viewer->m_pane1->SetFocus();
  PumpEvents();
  wxUIActionSimulator simulator;
  SetPicker(viewer, "2019/03/01");
  simulator.Char(WXK_F12);
  EXPECT_TRUE(WaitUntil([viewer] { return viewer->PickerDateText() == "2019/03/05"; }));
  simulator.Char(WXK_F1);
  EXPECT_TRUE(WaitUntil([viewer] { return viewer->PickerDateText() == "2018/03/05"; }));
  simulator.Char(WXK_F9);
  EXPECT_TRUE(WaitUntil([viewer] { return viewer->PickerDateText() == "2019/03/10"; }));  // wraps to the last
}

TEST_F(DiaryViewerTest, SettingThePickerFromCodeRaisesNoDateChangedEvent) {
  AddDates({"2019/03/01", "2019/03/05", "2019/03/10"});
  P_ViewDiary* viewer = Open();
  int changes = 0;
  viewer->m_datePicker->Bind(wxEVT_DATE_CHANGED, [&changes](wxDateEvent& event) {
    ++changes;
    event.Skip();
  });
  Command(viewer, P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE);
  Command(viewer, P_ViewDiary::ID_MENUITEM_NEXT_MONTH);
  UserPicks(viewer->m_dateListBox, 2);
  PumpEvents();
  EXPECT_EQ(viewer->PickerDateText(), "2019/03/01");
  EXPECT_EQ(changes, 0);
}
