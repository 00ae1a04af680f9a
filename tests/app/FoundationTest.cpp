// The shape every GUI test follows: a real window, events sent to it, modal boxes answered by
// wxTEST_DIALOG, outside effects recorded by the seams, HTTP only against the loopback server.

#include "app/Catalogues.h"
#include "app/TavimorMain.h"
#include "engine/Platform.h"
#include "support/Driver.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/protocol/http.h>
#include <wx/sstream.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/translation.h>
#include <wx/url.h>

namespace {

// A window whose button asks a question and, when confirmed, opens a page in the browser.
class AskingFrame : public wxFrame {
 public:
  AskingFrame() : wxFrame(nullptr, wxID_ANY, "asking") {
    button = new wxButton(this, wxID_ANY, "Open");
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (ui::AskYesNo("Open the page?", "Message", this))
        platform::LaunchBrowser("https://example.org/");
    });
  }
  wxButton* button;
};

class FoundationTest : public ProgramFolderTest {
 protected:
  void TearDown() override { wxTranslations::Set(nullptr); }
};

}  // namespace

TEST_F(FoundationTest, ProgramFolderHoldsTheRunTimeTree) {
  for (const char* folder : {"share/tavimor/res", "share/tavimor/design", "share/tavimor/help/en",
                             "share/tavimor/help/ja", "share/tavimor/locale/ja", "share/tavimor/7z"}) {
    EXPECT_TRUE(m_program.Exists(folder)) << folder;
  }
  EXPECT_TRUE(wxFileName::IsFileExecutable(m_program.Abs("share/tavimor/7z/7z")));
}

TEST_F(FoundationTest, MessageBoxAnsweredAndBrowserLaunchRecorded) {
  RecordingBrowser browser;
  auto* frame = new AskingFrame;
  frame->Show();

  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(frame->button), ExpectMessage(&shown, wxID_NO));
  EXPECT_TRUE(browser.targets.empty());

  wxTEST_DIALOG(Press(frame->button), ExpectMessage(&shown, wxID_YES));
  EXPECT_EQ(ShownText(shown), "Open the page?|asking\nOpen the page?|asking");
  ASSERT_EQ(browser.targets.size(), 1u);
  EXPECT_EQ(browser.targets[0], "https://example.org/");
  frame->Destroy();
  PumpEvents();
}

TEST_F(FoundationTest, MainFrameTitleFollowsTheCatalogue) {
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
  auto* japanese = new PA_TavimorMain(nullptr);
  EXPECT_EQ(japanese->GetTitle(), wxString::FromUTF8("Tavimor 日記"));
  // The label shows the diary name once the frame has read the settings; the menus stay translated.
  EXPECT_EQ(japanese->GetMenuBar()->GetMenuLabelText(0), wxString::FromUTF8("ファイル"));
  japanese->Destroy();

  EXPECT_FALSE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "xx_XX"));
  auto* english = new PA_TavimorMain(nullptr);
  EXPECT_EQ(english->GetTitle(), "Tavimor Diary");
  english->Destroy();
  PumpEvents();
}

TEST(LoopbackServer, ServesAFetchOverHttp) {
  LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Ok("hello page"); });
  wxURL url(server.Url("/info.htm"));
  ASSERT_EQ(url.GetError(), wxURL_NOERR);
  url.GetProtocol().SetTimeout(5);
  std::unique_ptr<wxInputStream> in(url.GetInputStream());
  ASSERT_TRUE(in);
  wxString body;
  wxStringOutputStream out(&body);
  in->Read(out);
  EXPECT_EQ(body, "hello page");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("GET /info.htm", 0), 0u);
}
