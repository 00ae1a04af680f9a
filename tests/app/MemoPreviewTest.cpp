// The memo window's preview in a real multi viewer: one page per "Preview", edits rebuild the
// newest page, and a closed preview stays closed.

#include "memo/TavimorMemo.h"
#include "render/HtmlWindow.h"
#include "viewers/Openers.h"
#include "viewers/P_MultiViewer.h"

#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/LargePictures.h"
#include "support/ProgressDialogs.h"
#include "support/StandInDecoder.h"

#include "engine/DiaryLock.h"
#include "engine/Pictures.h"

#include <wx/textctrl.h>
#include <wx/translation.h>

class MemoPreviewTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::SetUp();
    wxArrayString english;
    english.Add("GEN_LANGUAGE=en_GB");
    english.Add("GEN_GET_INFO=NO");
    ASSERT_TRUE(Index().SaveSettings(english));
  }
};

TEST_F(MemoPreviewTest, TheMemoPreviewKeepsOnePageForEveryEditBetweenTwoPreviews) {
  RegisterViewersOpeners();
  auto* memo = new P_TavimorMemo(m_frame);
  memo->Show();
  auto* diary = Named<wxTextCtrl>(memo, "ID_TEXTCTRL_DIARY");

  ChooseMenuItem(memo, static_cast<int>(P_TavimorMemo::ID_MENUITEM_PREVIEW));
  auto* preview = dynamic_cast<P_MultiViewer*>(wxWindow::FindWindowByName("Multi Viewer", memo));
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->GetParent(), memo);

  // A writing session: every keystroke rebuilds the page, the history stays at one page.
  wxString typed;
  for (const char* word : {"Walked ", "to ", "the ", "harbour ", "today."}) {
    typed += word;
    diary->SetValue(typed);
  }
  EXPECT_EQ(preview->m_pageHistory.size(), 1u);
  EXPECT_NE(preview->m_html->ToText().Find("Walked to the harbour today."), wxNOT_FOUND);

  ChooseMenuItem(memo, static_cast<int>(P_TavimorMemo::ID_TOOL_PREVIEW));
  diary->SetValue("Rain.");
  ASSERT_EQ(preview->m_pageHistory.size(), 2u);
  EXPECT_NE(preview->m_pageHistory[0].Find("harbour"), wxNOT_FOUND) << "the older page stays";
  EXPECT_NE(preview->m_html->ToText().Find("Rain."), wxNOT_FOUND);

  preview->Close();
  PumpEvents();
  diary->SetValue("More rain.");
  EXPECT_FALSE(wxWindow::FindWindowByName("Multi Viewer", memo)) << "editing opens no preview";

  memo->Destroy();
  PumpEvents();
  ui::MultiViewerRecords.Set(nullptr);
}

// The preview of a staged picture takes its display copy from the pictures' thread: while a stand-in
// decoder holds it, "Preview" waits under a progress dialog that answers; let go, the preview shows
// the record with its display copy at the record's picture size.
TEST_F(MemoPreviewTest, ThePreviewOfAStagedPictureWaitsForItUnderAProgressDialog) {
  RegisterViewersOpeners();
  // This test's diary is the open one, as in the program: its staged picture is cleared at the end.
  DiaryLock::OfOpenDiary().Release();
  ASSERT_EQ(DiaryLock::OfOpenDiary().Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
  struct Unlock {
    ~Unlock() { DiaryLock::OfOpenDiary().Release(); }
  } unlock;
  BuiltDecoderAfterwards restore;
  ScratchFolder folder{"tavimor-preview-held"};
  auto* memo = new P_TavimorMemo(m_frame);
  memo->Show();
  const std::string photo = folder.Path() + "/held.jpg";
  ASSERT_TRUE(WriteLargeJpeg(photo, 6000, 4000));
  wxTEST_DIALOG(ChooseMenuItem(memo, static_cast<int>(P_TavimorMemo::ID_TOOL_OPEN_IMAGE)),
                ExpectFile(wxString::FromUTF8(photo)));
  ASSERT_TRUE(WaitUntil([memo] { return wxFileExists(memo->m_stagedImageBase + "_org.txt"); }, 30000));

  ScratchFolder decoderFolder{"tavimor-decoder"};
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());
  pictures::StartDecoder(wxString::FromUTF8(decoder));
  bool waitedUnderProgress = false;
  bool held = false;
  bool previewing = true;
  std::function<void()> watch = [&] {
    // The window answers while the decoder holds the picture; once it does, it is let go.
    if (!previewing) return;
    if (!DecoderHolds(decoder)) return memo->CallAfter([&] { watch(); });
    held = true;
    waitedUnderProgress = ShownProgressDialog() != nullptr;
    LetDecoderGo(decoder);
  };
  memo->CallAfter([&] { watch(); });
  ChooseMenuItem(memo, static_cast<int>(P_TavimorMemo::ID_MENUITEM_PREVIEW));
  previewing = false;
  EXPECT_TRUE(held);
  EXPECT_TRUE(waitedUnderProgress);

  auto* preview = dynamic_cast<P_MultiViewer*>(wxWindow::FindWindowByName("Multi Viewer", memo));
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->m_pageHistory.size(), 1u);
  const wxString display = memo->m_stagedImageBase.Lower() + "_dia.jpg";
  EXPECT_NE(preview->m_pageHistory[0].Find(display), wxNOT_FOUND) << preview->m_pageHistory[0];
  EXPECT_EQ(pictures::HeaderSize(display), pictures::FittedSize(wxSize(6000, 4000), 200));

  memo->Destroy();
  PumpEvents();
  ui::MultiViewerRecords.Set(nullptr);
}
