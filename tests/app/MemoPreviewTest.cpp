// The memo window's preview in a real multi viewer: one page per "Preview", edits rebuild the
// newest page, and a closed preview stays closed.

#include "memo/TavimorMemo.h"
#include "render/HtmlWindow.h"
#include "viewers/Openers.h"
#include "viewers/P_MultiViewer.h"

#include "support/DiaryFixture.h"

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
