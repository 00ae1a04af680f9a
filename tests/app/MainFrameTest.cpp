// The main frame: its menus and tool bar, the settings it keeps, the status line with the news
// from the information page, and the help command.

#include "AppDialogs.h"

#include "app/Catalogues.h"
#include "app/TavimorMain.h"
#include "app/TavimorMainSetting.h"
#include "design/P_DesignEditer.h"
#include "engine/Index.h"
#include "memo/TavimorMemo.h"
#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "support/DiaryFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/weakref.h>

namespace {

// Fixture: a new diary in English with the news check off and a named diary; the frame is only
// built through Open, so a test can change settings before construction reads them.
class MainFrameTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // The translation catalogue is cleared so a catalogue installed by an earlier test cannot
    // change this test's strings.
    wxTranslations::Set(nullptr);
    Index index;
    ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
    StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO", "GEN_DIARY_NAME=My diary"});
  }
  void TearDown() override {
    // Top-level Destroy is deferred; PumpEvents completes it before the catalogue is cleared.
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }
  // Destroys any earlier frame first, so a test that reopens inside a loop never holds two frames;
  // each new frame reads the settings as they stand at that moment.
  PA_TavimorMain* Open() {
    if (m_frame) m_frame->Destroy();
    m_frame = new PA_TavimorMain(nullptr);
    return m_frame;
  }
  // Field 0 is the whole status line, because the frame has a single field (WindowsBearTheirNames
  // checks this).
  wxString Status() const { return m_frame->m_statusBar->GetStatusText(0); }

  PA_TavimorMain* m_frame = nullptr;
};

// The menus as "title: item, item, -, item" ("-" a separator).
std::vector<wxString> DescribeMenus(wxMenuBar* bar) {
  // Besides describing each menu, this checks every item: it must be normal or a separator, have
  // no help text, and have no tab in its label, which means no accelerator.
  std::vector<wxString> menus;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    wxString text = bar->GetMenuLabelText(i) + ":";
    for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems()) {
      // GetItemLabelText drops mnemonic markers, so a label such as "&Quit" is compared as "Quit".
      text += " " + (item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
      EXPECT_EQ(item->GetKind(), item->IsSeparator() ? wxITEM_SEPARATOR : wxITEM_NORMAL);
      EXPECT_TRUE(item->GetHelp().empty()) << item->GetItemLabelText();
      EXPECT_FALSE(item->GetItemLabel().Contains("\t")) << "no accelerator: " << item->GetItemLabelText();
    }
    menus.push_back(text);
  }
  return menus;
}

}  // namespace

TEST_F(MainFrameTest, MenusHoldEveryCommandInOrder) {
  Open();
  const std::vector<wxString> expected = {
      "File: Data Backup Data Recovery - Import Export - Quit",
      "View/Edit: Toki Diary Diary Grid Text File Grid Text Diary Grid Text File List Saijiki - Memo Edit",
      "Environment: Setting Change to a different diary Create a new diary - Select Language - Password setting - "
      "Design editor Fixed phrase editor Keyword editor",
      "Help: This Software is ... Help Infomation",
  };
  // The four menus are compared as one vector, so a failure shows every menu's difference
  // together.
  EXPECT_EQ(DescribeMenus(m_frame->GetMenuBar()), expected);
}

TEST_F(MainFrameTest, WindowsBearTheirNames) {
  Open();
  EXPECT_EQ(m_frame->GetName(), "wxID_ANY");
  EXPECT_EQ(m_frame->GetTitle(), "Tavimor Diary");
  for (const char* name : {"ID_PANEL_PA_TAVIMORMAIN", "ID_STATICLINE1", "ID_STATICTEXT_DIARY_NAME", "ID_TOOLBAR1",
                           "ID_STATUSBAR"})
    EXPECT_NE(wxWindow::FindWindowByName(name, m_frame), nullptr) << name;
  // The member label and the window found by name must be the same object, not just two windows
  // with the same name.
  EXPECT_EQ(wxWindow::FindWindowByName("ID_STATICTEXT_DIARY_NAME", m_frame), m_frame->m_diaryNameLabel);
  EXPECT_EQ(m_frame->m_statusBar->GetFieldsCount(), 1);
  // One field and no size grip.
  EXPECT_FALSE(m_frame->m_statusBar->HasFlag(wxSTB_SIZEGRIP));
}

TEST_F(MainFrameTest, ToolBarHoldsTenToolsWithTheirLabelsAndTooltips) {
  Open();
  struct Tool {
    long id;
    const char* label;
    const char* tooltip;
  };
  // Expected entries are listed in tool position order. Label and short help are checked
  // separately because for some tools the two texts differ.
  const Tool expected[] = {
      {PA_TavimorMain::ID_TOOL_MEMO, "Memo", "Memo"},
      {PA_TavimorMain::ID_TOOL_TOKI_DIARY, "Toki Diary", "Toki Diary"},
      {PA_TavimorMain::ID_TOOL_DIARY, "Diary", "Diary"},
      {PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE, "Grid Text File", "Grid Text Filer"},
      {PA_TavimorMain::ID_TOOL_GRID_TEXT_DIARY, "Grid Text Diary", "Grid Text Diary"},
      {PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE_LIST, "Grid Text File List", "Gri Text File List"},
      {PA_TavimorMain::ID_TOOL_EDIT, "Edit", "Edit"},
      {PA_TavimorMain::ID_TOOL_SAIJIKI, "Duzi Veved, Saijiki", "Duzi Veved, Saijiki"},
      {PA_TavimorMain::ID_TOOL_ENVIRONMENT, "Environment", "Environment"},
      {PA_TavimorMain::ID_TOOL_HELP, "Help", "Help"},
  };
  wxToolBar* bar = m_frame->m_toolBar;
  ASSERT_EQ(m_frame->GetToolBar(), bar);
  // The count must equal the table size (ten), which also keeps GetToolByPos within range in the
  // loop below.
  ASSERT_EQ(bar->GetToolsCount(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(i);
    EXPECT_EQ(tool->GetId(), expected[i].id);
    EXPECT_EQ(tool->GetLabel(), expected[i].label);
    EXPECT_EQ(tool->GetShortHelp(), expected[i].tooltip);
    EXPECT_TRUE(tool->GetLongHelp().empty());
    EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << expected[i].label;
  }
}

TEST_F(MainFrameTest, MenusAndToolsAreTranslated) {
  // Catalogues are installed before Open, because the frame takes its menu and tool texts at
  // construction.
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
  Open();
  EXPECT_EQ(m_frame->GetMenuBar()->GetMenuLabelText(2), wxString::FromUTF8("環境"));
  // Compared against _() of the source text, so the check holds for whatever the catalogue
  // provides. The next line proves that a translation was actually applied.
  EXPECT_EQ(m_frame->m_toolBar->GetToolByPos(5)->GetShortHelp(), _("Gri Text File List"));
  EXPECT_NE(m_frame->m_toolBar->GetToolByPos(5)->GetShortHelp(), "Gri Text File List");
  // The version text in the status line stays untranslated.
  EXPECT_EQ(Status(), wxString::FromUTF8("Tavimor Ver. 4.1.0"));
}

TEST_F(MainFrameTest, HelpToolAndHelpMenuItemRunOneHandler) {
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/help/en/index.htm", "<html></html>"));
  Open();
  RecordingBrowser browser;
  m_frame->m_toolBar->OnLeftClick(PA_TavimorMain::ID_TOOL_HELP, false);
  ASSERT_EQ(browser.targets.size(), 1u);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_HELP);
  ASSERT_EQ(browser.targets.size(), 2u);
  // Both routes produce the same target, which shows they share one handler.
  EXPECT_EQ(browser.targets[0], browser.targets[1]);
  EXPECT_TRUE(browser.targets[0].EndsWith("help/en/index.htm")) << browser.targets[0];
}

TEST_F(MainFrameTest, HelpOpensTheIndexOfTheLanguageElseEnglishElseNothing) {
  struct Case {
    const char* language;
    bool jaIndex;
    bool enIndex;
    const char* opened;  // ending of the path handed to the browser; "" for none
  };
  // The order of preference is the language's index, then English, then nothing. A value not
  // shaped like a language code is never put into a path, so the last case falls back to English
  // even though the ja file exists.
  const Case cases[] = {
      {"ja_JP", true, true, "help/ja/index.htm"},
      {"ja_JP", false, true, "help/en/index.htm"},
      {"ja_JP", false, false, ""},
      // Not a language code: never part of a path, though "../help/ja" would find the ja index.
      {"../help/ja", true, true, "help/en/index.htm"},
  };
  // A single frame serves every case, because the language is saved after Open and each Help
  // command reads it again.
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.language) << " ja:" << c.jaIndex << " en:" << c.enIndex);
    // Both index files are removed first, so each case starts from neither file.
    for (const char* index : {"share/tavimor/help/ja/index.htm", "share/tavimor/help/en/index.htm"}) {
      if (m_program.Exists(index)) {
        ASSERT_TRUE(wxRemoveFile(m_program.Abs(index)));
      }
    }
    if (c.jaIndex) {
      ASSERT_TRUE(m_program.WriteFile("share/tavimor/help/ja/index.htm", "ja"));
    }
    if (c.enIndex) {
      ASSERT_TRUE(m_program.WriteFile("share/tavimor/help/en/index.htm", "en"));
    }
    wxArrayString change;
    change.Add(wxString("GEN_LANGUAGE=") + c.language);
    ASSERT_TRUE(Index().SaveSettings(change));

    RecordingBrowser browser;
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_HELP);
    // An empty ending means no browser call at all.
    if (*c.opened == '\0') {
      EXPECT_TRUE(browser.targets.empty());
    } else {
      ASSERT_EQ(browser.targets.size(), 1u);
      EXPECT_TRUE(browser.targets[0].EndsWith(c.opened)) << browser.targets[0];
    }
  }
}

// wxTEST_DIALOG fails unless a modal of exactly this type comes up; each one is dismissed with
// Cancel.
TEST_F(MainFrameTest, ListAndDesignEditorCommandsOpenTheirEditorsModally) {
  Open();
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_KEYWORD_EDITOR),
                wxExpectDismissableModal<A_KeywordEditor>(wxID_CANCEL));
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_FIXED_PHRASE_EDITOR),
                wxExpectDismissableModal<A_FiniteEditor>(wxID_CANCEL));
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DESIGN_EDITOR),
                wxExpectDismissableModal<P_DesignEditer>(wxID_CANCEL));
}

TEST_F(MainFrameTest, SettingToolAndMenuItemOpenTheGeneralSettings) {
  Open();
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SETTING),
                wxExpectDismissableModal<P_TavimorMainSetting>(wxID_CANCEL));
  // The Environment tool opens the same general settings dialog as the Setting menu item.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_ENVIRONMENT),
                wxExpectDismissableModal<P_TavimorMainSetting>(wxID_CANCEL));
}

TEST_F(MainFrameTest, QuitClosesTheFrame) {
  Open();
  m_frame->Show();
  // The weak reference turns null once the frame is actually destroyed, which only happens after
  // the deferred delete runs in PumpEvents.
  wxWeakRef<wxFrame> frame(m_frame);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT);
  PumpEvents();
  EXPECT_FALSE(frame);
  // Cleared so TearDown does not Destroy a frame that is already gone.
  m_frame = nullptr;
}

TEST_F(MainFrameTest, StartBringsTheSettingsFileUpToDateAndShowsTheDiary) {
  // An older stored version; construction must rewrite the settings file's version to 4.001.000,
  // shown in the status line as "Ver. 4.1.0".
  StoreSettings({"GEN_VERSION=3.000.000"});
  Open();
  const std::string stored = m_program.ReadFile("kestrum/kestrum.cfg");
  EXPECT_NE(stored.find("GEN_VERSION=4.001.000"), std::string::npos);
  EXPECT_EQ(m_frame->m_diaryNameLabel->GetLabel(), "My diary");
  EXPECT_EQ(m_frame->m_version, "4.001.000");
  EXPECT_EQ(Status(), "Tavimor Ver. 4.1.0");
  // The client height is fixed at 128.
  EXPECT_EQ(m_frame->GetClientSize().GetHeight(), 128);
  // At least the designed width, and wide enough that no tool hides behind the overflow arrow.
  EXPECT_GE(m_frame->GetClientSize().GetWidth(), 318);
  // The width is at least the designed 318 and at least the tool bar's best width.
  EXPECT_GE(m_frame->GetClientSize().GetWidth(), m_frame->m_toolBar->GetBestSize().GetWidth());
}

TEST_F(MainFrameTest, ParseSettingsTakesWholeValuesAndKeepsWhatNoLineHolds) {
  Open();
  wxArrayString lines;
  // A value is everything after the first "=", so "Days=and=nights" stays whole. For a repeated
  // key the last line wins (zip then 7z gives 7z). The GEN_DATA_FILE lines set no field checked
  // here.
  for (const char* line : {"GEN_DIARY_NAME=Days=and=nights", "GEN_START_MEMO=on", "GEN_ZIPTYPE=zip",
                           "GEN_ZIPTYPE=7z", "GEN_DATA_FILE=202401.txt", "GEN_DATA_FILE=202402.txt"})
    lines.Add(line);
  m_frame->ParseSettings(lines);
  EXPECT_EQ(m_frame->m_diaryNameLabel->GetLabel(), "Days=and=nights");
  // The value is kept as written ("on"); deciding whether it equals "ON" happens when the start
  // windows open.
  EXPECT_EQ(m_frame->m_startMemo, "on");
  EXPECT_EQ(m_frame->m_zipType, "7z");

  wxArrayString later;
  later.Add("GEN_BACKUP_DIR=/tmp/backups");
  // A later parse that only holds GEN_BACKUP_DIR leaves the diary name from the earlier parse
  // untouched.
  m_frame->ParseSettings(later);
  EXPECT_EQ(m_frame->m_diaryName, "Days=and=nights");
  EXPECT_EQ(m_frame->m_backupDir, "/tmp/backups");

  wxArrayString ampersand;
  ampersand.Add("GEN_DIARY_NAME=Rock & Roll");
  m_frame->ParseSettings(ampersand);
  // GetLabelText shows the text as displayed, so the "&" must not have been taken as a mnemonic.
  EXPECT_EQ(m_frame->m_diaryNameLabel->GetLabelText(), "Rock & Roll");  // no mnemonic eats the "&"
}

TEST_F(MainFrameTest, StatusLineCarriesTheNewsWhenTheCheckIsDue) {
  std::string page;
  // The server answers with whatever page holds at request time, so each case sets page before
  // Open.
  LoopbackHttpServer server([&page](const std::string&) { return LoopbackHttpServer::Ok(page); });
  const std::string address = server.Url("/info.htm");
  // Both the ja and en entries point at the loopback server, so the request goes there whatever
  // the language.
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + address + "\nen=" + address + "\n"));

  struct Case {
    const char* name;
    const char* getInfo;
    const char* runCount;
    const char* infoNumber;
    std::string page;
    const char* status;
    const char* storedRunCount;
    const char* storedInfoNumber;
  };
  // With GEN_RESET_COUNT at 10, run counts of 10 and 12 are due: the page is fetched and the count
  // goes back to 1. A count of 3 is not due and is stored as 4. A page number above the stored one
  // (5 against 3) means announcements, and 4.002.000 above 4.001.000 means a newer version. The
  // "<p>" wrapping and "(new)" still yield 4.001.000 and 7. With nothing new the status ends in
  // one space. With the check off the count stays at 10.
  const Case cases[] = {
      {"both news", "YES", "10", "3", "Kestrum2Version=4.002.000\nInfomationNumber=5\n",
       "Tavimor Ver. 4.1.0  The newest version has been published. There are new announcements.", "1", "5"},
      {"newer version only", "YES", "10", "5", "Kestrum2Version=4.002.000\nInfomationNumber=5\n",
       "Tavimor Ver. 4.1.0  The newest version has been published.", "1", "5"},
      {"announcement only", "YES", "12", "2", "<p>Kestrum2Version=4.001.000</p>\nInfomationNumber=7 (new)\n",
       "Tavimor Ver. 4.1.0  There are new announcements.", "1", "7"},
      {"nothing new", "YES", "10", "9", "Kestrum2Version=4.001.000\nInfomationNumber=9\n", "Tavimor Ver. 4.1.0 ",
       "1", "9"},
      {"not due", "YES", "3", "3", "Kestrum2Version=4.002.000\nInfomationNumber=5\n", "Tavimor Ver. 4.1.0", "4",
       "3"},
      {"check off", "NO", "10", "3", "Kestrum2Version=4.002.000\nInfomationNumber=5\n", "Tavimor Ver. 4.1.0", "10",
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page = c.page;
    wxArrayString changes;
    changes.Add(wxString("GEN_GET_INFO=") + c.getInfo);
    changes.Add(wxString("GEN_RUN_COUNT=") + c.runCount);
    changes.Add("GEN_RESET_COUNT=10");
    changes.Add(wxString("GEN_INFO_NUMBER=") + c.infoNumber);
    ASSERT_TRUE(Index().SaveSettings(changes));
    const size_t requestsBefore = server.Requests().size();

    Open();
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(Index().GetSetting("GEN_RUN_COUNT="), c.storedRunCount);
    EXPECT_EQ(Index().GetSetting("GEN_INFO_NUMBER="), c.storedInfoNumber);
    // The run count back at 1 marks a fetched start; exactly one request must then reach the
    // server, and none otherwise.
    const bool fetched = std::string(c.storedRunCount) == "1";
    EXPECT_EQ(server.Requests().size(), requestsBefore + (fetched ? 1 : 0));
  }
}

TEST_F(MainFrameTest, AFailedNewsFetchLeavesTheVersionAlone) {
  // A port that refuses connections makes the fetch fail.
  const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedLoopbackPort()) + "/info.htm";
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + refused + "\nen=" + refused + "\n"));
  StoreSettings({"GEN_GET_INFO=YES", "GEN_RUN_COUNT=10", "GEN_RESET_COUNT=10"});
  Open();
  // The status keeps just the version. The run count is still reset to 1, because the check was
  // due and was attempted.
  EXPECT_EQ(Status(), "Tavimor Ver. 4.1.0");
  EXPECT_EQ(Index().GetSetting("GEN_RUN_COUNT="), "1");
}

// "Memo" shows the frame's memo window again while it lives and makes a new one once it is closed;
// the memo window opened at start is that same window.
// The program ends with the main frame: each memo window with typed text asks first, whoever
// opened it, and Cancel keeps the program running; unchanged ones close without a word.
TEST_F(MainFrameTest, QuitAsksEveryMemoWindowWithUnsavedTextFirst) {
  Open();
  m_frame->Show();
  wxWeakRef<wxFrame> frame(m_frame);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
  // m_memo holds the frame's own memo window, the one the menu opened.
  wxWeakRef<P_TavimorMemo> own(static_cast<P_TavimorMemo*>(m_frame->m_memo.Alive()));
  ASSERT_TRUE(own);
  // A memo window of another window (a viewer's), and one left as it opened.
  auto* viewer = new wxFrame(m_frame, wxID_ANY, "viewer");
  viewer->Show();
  // Two memo windows whose parent is another frame: one will get typed text and one stays as it
  // opened.
  wxWeakRef<P_TavimorMemo> viewers(new P_TavimorMemo(viewer));
  wxWeakRef<P_TavimorMemo> untouched(new P_TavimorMemo(viewer));
  for (P_TavimorMemo* memo : {own.get(), viewers.get(), untouched.get()}) memo->Show();
  own->Raise();
  ASSERT_TRUE(TypeIntoField(own->m_diary, "first"));
  viewers->Raise();
  ASSERT_TRUE(TypeIntoField(viewers->m_theme, "Second"));

  // No for one, Cancel for the other: the program runs on with the one kept.
  std::vector<ShownBox> shown;
  // The frame's own memo is asked first and answered No; the viewer's memo is answered Cancel. The
  // untouched memo asks nothing, so exactly two boxes appear.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT), ExpectMessage(&shown, wxID_NO),
                ExpectMessage(&shown, wxID_CANCEL));
  PumpEvents();
  ASSERT_EQ(shown.size(), 2u);
  for (const ShownBox& box : shown)
    EXPECT_EQ(box.message, "The record has changes that have not been saved.\nDo you want to save them?");
  ASSERT_TRUE(frame) << "Cancel keeps the program running";
  // No discards the typed text and closes that window, while Cancel stops the quit with the
  // viewer's text intact.
  EXPECT_FALSE(own) << "No closed its window";
  ASSERT_TRUE(viewers);
  EXPECT_EQ(viewers->m_theme->GetValue(), "Second");

  // Yes saves it, then the program ends.
  shown.clear();
  // Only the remaining changed memo asks; Yes saves it and the frame then closes.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT), ExpectMessage(&shown, wxID_YES));
  PumpEvents();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(frame);
  m_frame = nullptr;
  // The saved record goes into the current month's file, kestrum/data/YYYY/YYYYMM.txt. The theme
  // "Second" appears there, and "first" does not because No discarded it.
  const wxString month = "kestrum/data/" + wxDateTime::Now().Format("%Y/%Y%m") + ".txt";
  ASSERT_TRUE(m_program.Exists(month));
  EXPECT_NE(m_program.ReadFile(month).find(Bytes("|Second|")), std::string::npos);
  EXPECT_EQ(m_program.ReadFile(month).find("first"), std::string::npos);
}

TEST_F(MainFrameTest, MemoShowsItsWindowAgainUntilItIsClosed) {
  Open();
  // No memo window exists before the first command.
  EXPECT_EQ(m_frame->m_memo.Alive(), nullptr);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
  wxFrame* first = m_frame->m_memo.Alive();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->GetName(), "Memo");
  EXPECT_EQ(first->GetParent(), m_frame);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_MEMO);
  // While the window is alive the tool shows that same window again instead of making a new one.
  EXPECT_EQ(m_frame->m_memo.Alive(), first);

  const wxWindowID firstId = first->GetId();
  // After Close and the deferred delete, Alive() no longer returns the window, so the next command
  // must create a new one with a different id.
  first->Close();
  PumpEvents();
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_MEMO);
  wxFrame* second = m_frame->m_memo.Alive();
  ASSERT_TRUE(second);
  EXPECT_NE(second->GetId(), firstId);
  EXPECT_TRUE(second->IsShown());
}

TEST_F(MainFrameTest, TheStartSettingOpensTheMemoWindowFirst) {
  for (const char* start : {"OFF", "ON"}) {
    wxArrayString change;
    change.Add(wxString("GEN_START_MEMO=") + start);
    ASSERT_TRUE(Index().SaveSettings(change));
    Open();
    m_frame->OpenStartWindows();
    wxFrame* memo = m_frame->m_memo.Alive();
    // With OFF no memo window opens.
    if (wxString(start) == "OFF") {
      EXPECT_EQ(memo, nullptr);
      continue;
    }
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->IsShown());
    // With ON, the window opened at start is the frame's own memo, so the menu command shows it
    // again rather than opening another.
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
    EXPECT_EQ(m_frame->m_memo.Alive(), memo);
  }
}
