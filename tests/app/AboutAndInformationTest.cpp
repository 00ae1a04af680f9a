// The main frame's about and information pages: both open in one multi viewer that the frame
// keeps, made anew once the user has closed it.

#include "app/Catalogues.h"
#include "app/TavimorMain.h"
#include "render/HtmlWindow.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/HtmlLayout.h"
#include "support/LoopbackHttpServer.h"
#include "viewers/P_MultiViewer.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

namespace {

class AboutAndInformationTest : public DiaryTest {
 protected:
  void SetUp() override {
    // Translations are dropped before the fixture runs, so every page text below is compared in
    // English unless a test installs a catalogue.
    wxTranslations::Set(nullptr);
    DiaryTest::SetUp();
    Index index;
    wxArrayString changes;
    changes.Add("GEN_LANGUAGE=en_GB");
    // Set to NO, yet the information page is still fetched, as the test that counts one request
    // shows.
    changes.Add("GEN_GET_INFO=NO");
    // The viewer's size when About makes it; a viewer made by Information gets a client size of
    // 420 by 315 instead.
    changes.Add("MultiViewer_FrameSizeWidth=640");
    changes.Add("MultiViewer_FrameSizeHeight=560");
    ASSERT_TRUE(index.SaveSettings(changes));
    // Served before the frame is made, so every test starts with a page to fetch.
    ServeInformation("<html><body>Fresh news</body></html>");
    m_frame = new PA_TavimorMain(nullptr);
  }
  void TearDown() override {
    // Destroy only schedules the deletion; the pumped events carry it out before the next test.
    m_frame->Destroy();
    PumpEvents();
  }
  void ServeInformation(const std::string& page) {
    m_page = page;
    const std::string address = m_server.Url("/info.htm");
    // The same address for both languages, so what is fetched does not depend on the language in
    // use.
    ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + address + "\nen=" + address + "\n"));
  }
  // Null once the user has closed the viewer, which AViewerTheUserClosedIsMadeAnew relies on.
  P_MultiViewer* Viewer() const { return static_cast<P_MultiViewer*>(m_frame->m_infoViewer.Alive()); }
  wxString Shown() const { return Viewer()->m_html->ToText(); }
  void About() { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_ABOUT); }
  void Information() { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_INFORMATION); }
  void CloseViewer() {
    Viewer()->Close();
    PumpEvents();
  }

  std::string m_page;
  // Every request gets m_page as it stands when the request arrives, so ServeInformation can
  // change the answer later.
  LoopbackHttpServer m_server{[this](const std::string&) { return LoopbackHttpServer::Ok(m_page); }};
  PA_TavimorMain* m_frame = nullptr;
};

}  // namespace

TEST_F(AboutAndInformationTest, BothPagesShareOneViewer) {
  About();
  P_MultiViewer* viewer = Viewer();
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->IsShown());
  EXPECT_EQ(viewer->GetParent(), m_frame);
  EXPECT_EQ(Shown(), PageText(Index().GetAboutHtml("VersionComment")));
  EXPECT_NE(Shown().Find("4.1.0"), wxNOT_FOUND);

  Information();
  EXPECT_EQ(Viewer(), viewer);
  EXPECT_EQ(Shown(), "Fresh news");
  // Kept at the 640 by 560 that About gave it: switching to Information does not resize a viewer
  // that is alive.
  EXPECT_EQ(viewer->GetSize(), wxSize(640, 560)) << "a viewer found alive keeps its size";
  EXPECT_TRUE(viewer->m_pageHistory.empty());

  About();
  EXPECT_EQ(Viewer(), viewer);
  EXPECT_NE(Shown().Find("4.1.0"), wxNOT_FOUND);
}

// The About page names its logo relative to the program folder, its page's place: the logo shows,
// at its own size, in both languages.
TEST_F(AboutAndInformationTest, TheAboutPageShowsItsLogoInBothLanguages) {
  for (const char* language : {"en_GB", "ja_JP"}) {
    SCOPED_TRACE(language);
    wxArrayString changes;
    changes.Add(wxString("GEN_LANGUAGE=") + language);
    ASSERT_TRUE(Index().SaveSettings(changes));
    About();
    ASSERT_TRUE(Viewer());
    EXPECT_NE(Shown().Find(wxString(language) == "ja_JP" ? wxString::FromUTF8("バージョン") : wxString("Version")),
              wxNOT_FOUND);
    // The logo's cells are counted only once every picture has arrived.
    ASSERT_TRUE(WaitUntil([this] { return AllPicturesArrived(Viewer()->m_html); }));
    const std::vector<PictureCell*> logo = PictureCellsOf(Viewer()->m_html);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0]->GetState(), PictureCell::State::kShown) << logo[0]->GetSource();
    EXPECT_EQ(logo[0]->GetPictureSize(), wxSize(60, 60));
    CloseViewer();
  }
}

TEST_F(AboutAndInformationTest, InformationMakesItsViewerSmallAndFetchesWhateverTheNewsSetting) {
  Information();
  ASSERT_TRUE(Viewer());
  EXPECT_EQ(m_server.Requests().size(), 1u) << "GEN_GET_INFO is NO";
  EXPECT_EQ(Viewer()->GetClientSize(), wxSize(420, 315));
  EXPECT_EQ(Shown(), "Fresh news");

  // A refused fetch reports the network in the same viewer.
  const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedLoopbackPort()) + "/info.htm";
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + refused + "\nen=" + refused + "\n"));
  P_MultiViewer* viewer = Viewer();
  // Resized by hand to show that Information keeps the size of a viewer it finds alive.
  viewer->SetSize(700, 500);
  Information();
  EXPECT_EQ(Viewer(), viewer);
  EXPECT_EQ(viewer->GetSize(), wxSize(700, 500));
  EXPECT_EQ(Shown(), "Could not connect to network.");
}

TEST_F(AboutAndInformationTest, AViewerTheUserClosedIsMadeAnew) {
  About();
  P_MultiViewer* first = Viewer();
  const wxWindowID firstId = first->GetId();
  CloseViewer();
  EXPECT_FALSE(Viewer());
  // The closed viewer's window is gone, not merely hidden.
  EXPECT_FALSE(wxWindow::FindWindowById(firstId));

  Information();
  ASSERT_TRUE(Viewer());
  EXPECT_TRUE(Viewer()->IsShown());
  EXPECT_EQ(Viewer()->GetClientSize(), wxSize(420, 315));
  CloseViewer();

  About();
  ASSERT_TRUE(Viewer());
  EXPECT_EQ(Viewer()->GetSize(), wxSize(640, 560)) << "made by About: the size of its own settings";
}

// The shipped address file is empty: there is no page to fetch, and the viewer says so in the
// program's language without a request.
TEST_F(AboutAndInformationTest, WithoutAnAddressItSaysThereIsNoInformationPage) {
  const struct {
    const char* language;
    const char* shown;
  } languages[] = {
      {"en_GB", "There is no information page to fetch: no address of one is set."},
      {"ja_JP", "取得するお知らせのページはありません（そのアドレスが設定されていません）。"},
  };
  // An empty address file: no request is made in either language, checked after the loop.
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", ""));
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), l.language));
    Information();
    ASSERT_TRUE(Viewer());
    EXPECT_EQ(Shown(), wxString::FromUTF8(l.shown));
  }
  EXPECT_TRUE(m_server.Requests().empty());
  // Reset so that later tests do not run under the last catalogue installed.
  wxTranslations::Set(nullptr);
}
