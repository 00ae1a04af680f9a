// The multi viewer: pages of records in two styles and two header modes, the history of the pages
// shown, ready pages that leave the history alone, the information page served and refused, and
// its frame-size dialog.

#include "ViewerFixture.h"

#include "render/HtmlWindow.h"
#include "support/LoopbackHttpServer.h"
#include "ui/Openers.h"
#include "viewers/Openers.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/SettingsDialog.h"

#include <wx/statusbr.h>

namespace {

// Each test opens at most one viewer into m_viewer, and TearDown destroys it. The settings lines
// are read once in SetUp.
class MultiViewerTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    // The viewer and the expected pages built by Toki and Diary use the same m_lines, so both
    // sides render from identical settings.
    m_lines = Index().LoadSettings();
  }
  void TearDown() override {
    // Destroy only schedules deletion. Pumping events completes it before the base fixture tears
    // down the frame.
    if (m_viewer) m_viewer->Destroy();
    PumpEvents();
    ViewerTest::TearDown();
  }
  P_MultiViewer* Open() {
    m_viewer = new P_MultiViewer(m_frame, wxID_ANY);
    m_viewer->Show();
    return m_viewer;
  }
  void Click(int tool) { ClickTool(m_viewer->m_toolBar, tool); }
  // Pages are compared as the HTML window's text, not as their source, so expected and shown pages
  // match on what the user sees.
  wxString Shown() const { return m_viewer->m_html->ToText(); }
  wxString Status() const { return m_viewer->m_statusBar->GetStatusText(0); }

  // The text of the page that the renderer builds for records in a style.
  wxString Toki(const wxArrayString& records, const char* headerMode = "L") {
    return PageText(Index().BuildMultiTokiPage(records, m_lines, headerMode));
  }
  wxString Diary(const wxArrayString& records) {
    return PageText(Index().BuildMultiDiaryPage(records, m_lines));
  }

  // Four sets of records, each with diary texts of its own.
  const wxArrayString A = Lines({Line("1001", "2024/01/02 (Tue) 08:00:00", "apple text")});
  const wxArrayString B = Lines({Line("1002", "2024/02/03 (Sat) 09:00:00", "berry text"),
                                     Line("1003", "2024/02/04 (Sun) 10:00:00", "banana text")});
  const wxArrayString C = Lines({Line("1004", "2024/03/04 (Mon) 11:00:00", "cherry text")});
  const wxArrayString D = Lines({Line("1005", "2024/04/05 (Fri) 12:00:00", "date text")});
  wxArrayString m_lines;
  P_MultiViewer* m_viewer = nullptr;
};

}  // namespace

// These checks guard the fixture: if styles, header modes or record sets rendered alike, the later
// comparisons could not tell a wrong page from a right one.
TEST_F(MultiViewerTest, TheRecordsFixtureGivesPagesThatTellStylesAndHeadersApart) {
  EXPECT_NE(Toki(B, "L"), Diary(B));
  EXPECT_NE(Toki(B, "L"), Toki(B, "D"));
  EXPECT_NE(Toki(A), Toki(B));
  EXPECT_NE(Toki(B).Find("berry text"), wxNOT_FOUND);
}

TEST_F(MultiViewerTest, OpensUnshownAtItsStoredSizeWithItsNamesAndTools) {
  StoreSettings({"MultiViewer_FrameSizeWidth=640", "MultiViewer_FrameSizeHeight=520"});
  // The viewer is built without Open, so it is still unshown. Its size comes from the stored 640
  // by 520, and its name makes FindWindowByName return it.
  m_viewer = new P_MultiViewer(m_frame, wxID_ANY);
  EXPECT_FALSE(m_viewer->IsShown());
  EXPECT_EQ(m_viewer->GetTitle(), "Multi Viewer");
  EXPECT_EQ(m_viewer->GetName(), "Multi Viewer");
  EXPECT_EQ(wxWindow::FindWindowByName("Multi Viewer"), m_viewer);
  EXPECT_EQ(m_viewer->GetSize(), wxSize(640, 520));
  const std::pair<long, const char*> tools[] = {{P_MultiViewer::ID_TOOL_BACK, "go-previous"},
                                                {P_MultiViewer::ID_TOOL_FORWARD, "go-next"},
                                                {P_MultiViewer::ID_TOOL_CHANGE_STYLE, "ChangeDF"},
                                                {P_MultiViewer::ID_TOOL_CHANGE_TITLE, "ChangeTitle"},
                                                {P_MultiViewer::ID_TOOL_SETTING, "Setting"}};
  // The five tools must come in this exact order, with these labels and no short help.
  ASSERT_EQ(m_viewer->m_toolBar->GetToolsCount(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const wxToolBarToolBase* tool = m_viewer->m_toolBar->GetToolByPos(i);
    EXPECT_EQ(tool->GetId(), tools[i].first);
    EXPECT_EQ(tool->GetLabel(), tools[i].second);
    EXPECT_EQ(tool->GetShortHelp(), "");
  }
}

TEST_F(MultiViewerTest, AStoredSizeOfNothingStillShowsEveryToolAndAPage) {
  // "0", "x" and "-5" are none of them usable sizes. The viewer must still be wide enough for the
  // toolbar's best width and leave a page area of at least kLeastPageArea.
  for (const char* stored : {"0", "x", "-5"}) {
    SCOPED_TRACE(stored);
    StoreSettings({wxString("MultiViewer_FrameSizeWidth=") + stored, wxString("MultiViewer_FrameSizeHeight=") + stored});
    Open();
    PumpEvents();
    EXPECT_GE(m_viewer->GetClientSize().x, m_viewer->m_toolBar->GetBestSize().x) << "every tool is shown";
    EXPECT_GE(m_viewer->m_html->GetSize().x, kLeastPageArea.x);
    EXPECT_GE(m_viewer->m_html->GetSize().y, kLeastPageArea.y);
    // The user cannot make it smaller either.
    m_viewer->SetSize(40, 60);
    EXPECT_GE(m_viewer->GetSize().x, m_viewer->m_toolBar->GetBestSize().x);
    // The viewer is destroyed and nulled each pass, so the next pass opens a fresh one and
    // TearDown does not destroy it a second time.
    m_viewer->Destroy();
    m_viewer = nullptr;
  }
}

// With an empty history the four tools do nothing. A page from SetPage does not enter the history
// either, so the tools still do nothing, and the style flag and header mode keep their starting
// values, Toki and "L".
TEST_F(MultiViewerTest, ANewViewerOrOneWithOnlyReadyPagesIgnoresTheFourTools) {
  Open();
  const wxString empty = Shown();
  for (int tool : {P_MultiViewer::ID_TOOL_BACK, P_MultiViewer::ID_TOOL_FORWARD, P_MultiViewer::ID_TOOL_CHANGE_STYLE,
                   P_MultiViewer::ID_TOOL_CHANGE_TITLE})
    Click(tool);
  EXPECT_EQ(Shown(), empty);
  EXPECT_EQ(Status(), "");

  m_viewer->SetPage("<html><body>a ready page</body></html>");
  for (int tool : {P_MultiViewer::ID_TOOL_BACK, P_MultiViewer::ID_TOOL_FORWARD, P_MultiViewer::ID_TOOL_CHANGE_STYLE,
                   P_MultiViewer::ID_TOOL_CHANGE_TITLE})
    Click(tool);
  EXPECT_EQ(Shown(), "a ready page");
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(m_viewer->m_pageHistory.empty());
  EXPECT_TRUE(m_viewer->m_tokiStyle);
  EXPECT_EQ(m_viewer->m_headerMode, "L");
}

// After A, B and C the viewer stands on C. Trace: back to B, back to A, back again stays on A;
// forward to B, forward to C, forward again stays on C; then back to B and back to A.
TEST_F(MultiViewerTest, TheHistoryGoesBackAndForthAndStopsAtItsEnds) {
  Open();
  m_viewer->ShowRecords(A, m_lines);
  EXPECT_EQ(Shown(), Toki(A));
  m_viewer->ShowRecords(B, m_lines);
  m_viewer->ShowRecords(C, m_lines);
  EXPECT_EQ(Shown(), Toki(C));

  const std::pair<int, wxArrayString> steps[] = {
      {P_MultiViewer::ID_TOOL_BACK, B},    {P_MultiViewer::ID_TOOL_BACK, A},    {P_MultiViewer::ID_TOOL_BACK, A},
      {P_MultiViewer::ID_TOOL_FORWARD, B}, {P_MultiViewer::ID_TOOL_FORWARD, C}, {P_MultiViewer::ID_TOOL_FORWARD, C},
      {P_MultiViewer::ID_TOOL_BACK, B},    {P_MultiViewer::ID_TOOL_BACK, A},
  };
  int step = 0;
  for (const auto& [tool, page] : steps) {
    Click(tool);
    EXPECT_EQ(Shown(), Toki(page)) << "step " << step++;
  }

  // Records shown after going back join the end of the history.
  m_viewer->ShowRecords(D, m_lines);
  EXPECT_EQ(Shown(), Toki(D));
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 4u);
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(C));
}

// ReplaceNewest adds the page when the history is empty. Otherwise it overwrites the last entry
// and shows it, even while the user stands on an older page.
TEST_F(MultiViewerTest, APageInPlaceOfTheNewestLeavesTheOlderPagesAsTheyWere) {
  Open();
  m_viewer->ShowRecords(A, m_lines, ui::HistoryPage::ReplaceNewest);
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 1u) << "an empty history gets the page added";
  m_viewer->ShowRecords(B, m_lines);
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(A));

  // The user stands on the older page; the newest is replaced and shown.
  m_viewer->ShowRecords(C, m_lines, ui::HistoryPage::ReplaceNewest);
  m_viewer->ShowRecords(D, m_lines, ui::HistoryPage::ReplaceNewest);
  EXPECT_EQ(Shown(), Toki(D));
  // C replaced B and then D replaced C, so the history is A, D, and back from D reaches A.
  ASSERT_EQ(m_viewer->m_pageHistory.size(), 2u);
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(A));
}

// Change style rebuilds the records of the most recent ShowRecords, not the page on screen. It
// does not touch the history: its size and position stay where going back left them.
TEST_F(MultiViewerTest, ChangeStyleRebuildsTheLastRecordsOutsideTheHistory) {
  Open();
  m_viewer->ShowRecords(A, m_lines);
  m_viewer->ShowRecords(B, m_lines);
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(A));

  Click(P_MultiViewer::ID_TOOL_CHANGE_STYLE);
  EXPECT_EQ(Shown(), Diary(B)) << "the records of the last ShowRecords, though A was shown";
  EXPECT_EQ(Status(), "Change to Diary Style");
  EXPECT_FALSE(m_viewer->m_tokiStyle);
  Click(P_MultiViewer::ID_TOOL_CHANGE_STYLE);
  EXPECT_EQ(Shown(), Toki(B));
  EXPECT_EQ(Status(), "Change to Toki Style");
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 2u);
  EXPECT_EQ(m_viewer->m_historyPosition, 0u);

  // The style chosen serves the next records, and the history then shows them as built.
  Click(P_MultiViewer::ID_TOOL_CHANGE_STYLE);
  m_viewer->ShowRecords(C, m_lines);
  EXPECT_EQ(Shown(), Diary(C));
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(B));
}

// Change title always builds a Toki page, switching the header mode between "L" and "D", but
// leaves m_tokiStyle unchanged. Neither tool adds a history entry.
TEST_F(MultiViewerTest, ChangeTitleShowsATokiPageWithTheOtherHeaderAndLeavesTheStyle) {
  Open();
  m_viewer->SetDiaryStyle(true);
  m_viewer->ShowRecords(B, m_lines);
  EXPECT_EQ(Shown(), Diary(B));

  Click(P_MultiViewer::ID_TOOL_CHANGE_TITLE);
  EXPECT_EQ(Shown(), Toki(B, "D"));
  EXPECT_EQ(Status(), "Toki Style : Top is Date");
  EXPECT_FALSE(m_viewer->m_tokiStyle);

  Click(P_MultiViewer::ID_TOOL_CHANGE_STYLE);
  // Change style only flips the flag to Toki here. The page rebuilt from it, Toki with header "D",
  // is identical to the one already shown.
  EXPECT_EQ(Shown(), Toki(B, "D")) << "the flag turns to Toki and the page stays";
  EXPECT_EQ(Status(), "Change to Toki Style");

  Click(P_MultiViewer::ID_TOOL_CHANGE_TITLE);
  EXPECT_EQ(Shown(), Toki(B, "L"));
  EXPECT_EQ(Status(), "Toki Style : Top is Title");
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 1u);
}

// SetDiaryStyle changes only the flag that the next ShowRecords reads; the page already shown
// stays as it is.
TEST_F(MultiViewerTest, SetDiaryStyleChoosesTheStyleOfTheNextRecordsOnly) {
  Open();
  m_viewer->ShowRecords(A, m_lines);
  m_viewer->SetDiaryStyle(true);
  EXPECT_EQ(Shown(), Toki(A)) << "the page shown is not rebuilt";
  m_viewer->ShowRecords(B, m_lines);
  EXPECT_EQ(Shown(), Diary(B));
  m_viewer->SetDiaryStyle(false);
  m_viewer->ShowRecords(C, m_lines);
  EXPECT_EQ(Shown(), Toki(C));
}

TEST_F(MultiViewerTest, AReadyPageLeavesTheHistoryAndTheRecords) {
  Open();
  m_viewer->ShowRecords(A, m_lines);
  m_viewer->ShowRecords(B, m_lines);
  // A ready page is shown on top of B, yet the history keeps two entries and the last records stay
  // B. Back therefore reaches A, and Change style rebuilds B.
  m_viewer->SetPage("<html><body>picture page</body></html>");
  EXPECT_EQ(Shown(), "picture page");
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 2u);
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(A));
  Click(P_MultiViewer::ID_TOOL_CHANGE_STYLE);
  EXPECT_EQ(Shown(), Diary(B));
}

// Empty records still produce a page and a history entry. The style and title tools then find
// nothing to rebuild: they leave the page unchanged and set no status.
TEST_F(MultiViewerTest, EmptyRecordsAreShownButGiveTheToolsNothingToRebuild) {
  Open();
  m_viewer->ShowRecords(wxArrayString(), m_lines);
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 1u);
  const wxString shown = Shown();
  Click(P_MultiViewer::ID_TOOL_CHANGE_STYLE);
  Click(P_MultiViewer::ID_TOOL_CHANGE_TITLE);
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(Status(), "");
}

TEST_F(MultiViewerTest, TheInformationPageIsShownWhenServedAndReportedWhenNot) {
  const std::string page =
      "<html><head><meta charset=\"UTF-8\"></head><body>Kestrum2Version=4.1.0<br>News of the week</body></html>";
  // A local server answers every request with the page. The address file lists the same address
  // under ja= and en=, so the result does not depend on which line the viewer reads.
  LoopbackHttpServer server([&page](const std::string&) { return LoopbackHttpServer::Ok(page); });
  const std::string address = server.Url("/info.htm");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + address + "\nen=" + address + "\n"));
  Open();
  m_viewer->ShowRecords(A, m_lines);

  // The page is fetched once, saved to info.htm and shown, and it does not enter the history of
  // record pages.
  m_viewer->ShowInformation();
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(m_program.ReadFile("info.htm"), page);
  EXPECT_EQ(Shown(), "Kestrum2Version=4.1.0\nNews of the week");
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 1u);

  // Here the address is a loopback port that refuses connections. The viewer shows the failure
  // page, info.htm keeps the last page fetched, and back still reaches A.
  const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedLoopbackPort()) + "/info.htm";
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + refused + "\nen=" + refused + "\n"));
  m_viewer->ShowInformation();
  EXPECT_EQ(InformationFailurePage(),
            "<html><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>"
            "Could not connect to network.</body></html>");
  EXPECT_EQ(Shown(), "Could not connect to network.");
  EXPECT_EQ(m_program.ReadFile("info.htm"), page) << "the last page fetched stays";
  EXPECT_EQ(m_viewer->m_pageHistory.size(), 1u);
  Click(P_MultiViewer::ID_TOOL_BACK);
  EXPECT_EQ(Shown(), Toki(A));
}

TEST_F(MultiViewerTest, TheInformationPagePullsInNothingFromTheNetwork) {
  std::string page;
  LoopbackHttpServer server([&page](const std::string&) { return LoopbackHttpServer::Ok(page); });
  // The page is set after the server exists because the image URL needs the server's port. It has
  // exactly one request, for info.htm, even after events are pumped; so the image is never
  // fetched.
  page = "<html><body>News<img src=\"" + server.Url("/tracker.png") + "\"></body></html>";
  const std::string address = server.Url("/info.htm");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + address + "\nen=" + address + "\n"));
  Open();
  m_viewer->ShowInformation();
  PumpEvents();
  EXPECT_NE(Shown().Find("News"), wxNOT_FOUND);
  EXPECT_EQ(Shown().Find("<img"), wxNOT_FOUND) << "shown as a page, not as its source";
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("/info.htm"), std::string::npos);
}

TEST_F(MultiViewerTest, ItsDialogStoresAndAppliesTheFrameSizeFromFreshSettings) {
  Open();
  // Set elsewhere after the viewer opened: the dialog shows what the file says now.
  StoreSettings({"MultiViewer_FrameSizeWidth=650"});
  wxString shownWidth, shownHeight;
  wxTEST_DIALOG(ClickTool(m_viewer->m_toolBar, P_MultiViewer::ID_TOOL_SETTING),
                ExpectDialog<A_MultiViewerSetting>(
                    FrameSizeAnswer{Type("500", "420x"), "ID_BUTTON11", &shownWidth, &shownHeight}));
  EXPECT_EQ(shownWidth, "650");
  EXPECT_EQ(shownHeight, "600");
  // OK stores the typed text as it stands, "420x" included, and the viewer is resized to 500 by
  // 420.
  EXPECT_EQ(Stored("MultiViewer_FrameSizeWidth="), "500");
  EXPECT_EQ(Stored("MultiViewer_FrameSizeHeight="), "420x");
  EXPECT_EQ(m_viewer->GetSize(), wxSize(500, 420));

  // Cancel and the close box leave the settings file byte for byte as it was, and the size
  // unchanged.
  for (const char* button : {"ID_BUTTON13", ""}) {
    SCOPED_TRACE(button);
    const std::string before = m_program.ReadFile("kestrum/kestrum.cfg");
    wxTEST_DIALOG(ClickTool(m_viewer->m_toolBar, P_MultiViewer::ID_TOOL_SETTING),
                  ExpectDialog<A_MultiViewerSetting>(FrameSizeAnswer{Type("300", "300"), button}));
    EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), before);
    EXPECT_EQ(m_viewer->GetSize(), wxSize(500, 420));
  }
}

// The opener keeps one viewer in KeptWindow. Later opens reuse it and pass the history mode
// through. Once that viewer has been closed and events pumped, the next open builds a new viewer
// whose history starts with one page.
TEST_F(MultiViewerTest, TheOpenerOfTheLowerFoldersShowsRecordsInTheViewerTheyKeep) {
  RegisterViewersOpeners();
  KeptWindow kept;
  wxWindow* first = ui::MultiViewerRecords.Open(m_frame, kept, A, m_lines, ui::HistoryPage::Add);
  auto* viewer = dynamic_cast<P_MultiViewer*>(first);
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->IsShown());
  EXPECT_EQ(viewer->GetParent(), m_frame);
  EXPECT_EQ(viewer->m_html->ToText(), Toki(A));

  EXPECT_EQ(ui::MultiViewerRecords.Open(m_frame, kept, B, m_lines, ui::HistoryPage::Add), first);
  EXPECT_EQ(viewer->m_html->ToText(), Toki(B));
  EXPECT_EQ(viewer->m_pageHistory.size(), 2u);
  EXPECT_EQ(ui::MultiViewerRecords.Open(m_frame, kept, C, m_lines, ui::HistoryPage::ReplaceNewest), first);
  EXPECT_EQ(viewer->m_html->ToText(), Toki(C));
  EXPECT_EQ(viewer->m_pageHistory.size(), 2u);

  viewer->Close();
  PumpEvents();
  wxWindow* second = ui::MultiViewerRecords.Open(m_frame, kept, C, m_lines, ui::HistoryPage::ReplaceNewest);
  ASSERT_TRUE(second);
  EXPECT_NE(kept.Alive(), nullptr);
  EXPECT_EQ(static_cast<P_MultiViewer*>(second)->m_pageHistory.size(), 1u) << "a new viewer";
  second->Destroy();
  // The opener is cleared at the end of the test so that later tests do not reuse it.
  ui::MultiViewerRecords.Set(nullptr);
}
