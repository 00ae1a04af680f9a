// The viewers' print previews take the keys at once when they open, under a window manager, as the
// viewers do: the preview's page keys and Escape work without a click into it first, also after
// its own Print, and once the preview is gone the viewer takes its own keys again. The suite runs this program under a window
// manager (tests/CMakeLists.txt); without one a new window has the keyboard anyway and the test is
// skipped.

#include "app/Catalogues.h"
#include "support/Driver.h"
#include "support/PrintToFile.h"
#include "support/ScratchFolder.h"
#include "support/ShownPreview.h"
#include "ui/DisplayFit.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"
#include "viewers/PagePrinter.h"

#include "MainFrameDiary.h"

#include <wx/print.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

class PreviewKeysTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    MainFrameDiaryTest::SetUp();
    if (!WindowManagerRuns()) GTEST_SKIP() << "no window manager keeps the keyboard from a new window";
    ui::FitWindowsToDisplayWhenShown();  // as the start-up does
    SetPagePrinterMaker(nullptr);
    // A day of many records, whose page prints on several pages; a Toki page's records too.
    wxString text;
    for (int i = 0; i < 12; ++i) text << wxString::FromUTF8("a walk in the park 公園を歩いた ");
    for (int i = 0; i < 40; ++i) {
      wxArrayString keyLines;
      keyLines.Add(wxString::Format("Tavimor_Id=%d", 1001 + i));
      keyLines.Add(wxString::Format("Tavimor_Time=2019/03/01 (Fri) %02d:%02d:00", 8 + i / 4, i % 4 * 15));
      keyLines.Add("Tavimor_Diary=" + text);
      ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
    }
  }
  void TearDown() override {
    MainFrameDiaryTest::TearDown();
    InstallCatalogues(m_program.Abs("share/tavimor/locale"), "en");
    wxTranslations::Set(nullptr);
  }

  // The shown window of the main frame that `is` takes, or null.
  wxTopLevelWindow* ShownChild(const std::function<bool(wxWindow*)>& is) const {
    for (wxWindow* child : m_frame->GetChildren())
      if (is(child) && child->IsShown() && !child->IsBeingDeleted()) return static_cast<wxTopLevelWindow*>(child);
    return nullptr;
  }
};

}  // namespace

// Each row a viewer, how it opens from the main frame, its preview command and a move key of its
// own with the move it makes; in English and in Japanese with the program's catalogue. The preview
// opens on the viewer's command, titled by its viewer; Ctrl+Page Down, typed at once, shows its
// second page, and Escape closes it; then the viewer's own key moves it.
TEST_F(PreviewKeysTest, APreviewTakesItsKeysAtOnceAndTheViewerTakesItsOwnAfter) {
  struct Viewer {
    const char* what;
    long open;
    std::function<bool(wxWindow*)> is;
    long preview;
    int moveKey;
    std::function<wxString(wxWindow*)> where;  // what the move changes
    const char* title;  // of the preview, in English and in Japanese
    const char* japaneseTitle;
  };
  const Viewer viewers[] = {
      {"diary viewer, its page", PA_TavimorMain::ID_MENUITEM_DIARY,
       [](wxWindow* window) { return dynamic_cast<P_ViewDiary*>(window) != nullptr; },
       P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW, WXK_F1,  // the year before
       [](wxWindow* window) { return static_cast<P_ViewDiary*>(window)->PickerDateText(); }, "Diary - Print Preview",
       "日記 - 印刷プレビュー"},
      {"Toki viewer, the whole set", PA_TavimorMain::ID_MENUITEM_TOKI_DIARY,
       [](wxWindow* window) { return dynamic_cast<P_ViewToki*>(window) != nullptr; },
       P_ViewToki::ID_MENUITEM_PRINT_PREVIEW, WXK_F1,  // the first page
       [](wxWindow* window) { return wxString::Format("%d", static_cast<P_ViewToki*>(window)->m_panes.start1); },
       "Toki Diary - Print Preview", "時日記 - 印刷プレビュー"},
      {"Toki viewer, its page", PA_TavimorMain::ID_MENUITEM_TOKI_DIARY,
       [](wxWindow* window) { return dynamic_cast<P_ViewToki*>(window) != nullptr; },
       P_ViewToki::ID_MENUITEM_PRINT_PREVIEW_PAGE, WXK_F1,
       [](wxWindow* window) { return wxString::Format("%d", static_cast<P_ViewToki*>(window)->m_panes.start1); },
       "Toki Diary - Print Preview", "時日記 - 印刷プレビュー"},
  };
  for (const char* language : {"en", "ja_JP"}) {
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(m_frame));
    for (const Viewer& v : viewers) {
      SCOPED_TRACE(wxString(language) + ", " + v.what);
      ChooseMenuItem(m_frame, static_cast<int>(v.open));
      wxTopLevelWindow* viewer = ShownChild(v.is);
      ASSERT_TRUE(viewer);
      ASSERT_TRUE(WaitUntilPlaced(viewer));
      ASSERT_TRUE(WaitUntil([&] { return viewer->IsActive() && v.where(viewer) != wxString(); }));

      ChooseMenuItem(static_cast<wxFrame*>(viewer), static_cast<int>(v.preview));
      wxPreviewFrame* preview = ShownPreview();
      ASSERT_TRUE(preview);
      ASSERT_TRUE(WaitUntilPlaced(preview));
      EXPECT_EQ(preview->GetTitle(), wxString::FromUTF8(wxString(language) == "en" ? v.title : v.japaneseTitle))
          << "named by its viewer, in the diary's language";
      wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
      ASSERT_GE(pages->GetMaxPage(), 2) << "a preview of several pages";
      ASSERT_EQ(pages->GetCurrentPage(), 1);
      wxUIActionSimulator keys;
      keys.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
      EXPECT_TRUE(WaitUntil([&] { return pages->GetCurrentPage() == 2; })) << "the next page at once";
      keys.Char(WXK_ESCAPE);
      EXPECT_TRUE(WaitUntil([] { return ShownPreview() == nullptr; })) << "Escape closes the preview at once";
      if (wxPreviewFrame* left = ShownPreview()) left->Close(true);

      const wxString before = v.where(viewer);
      keys.Char(v.moveKey);
      EXPECT_TRUE(WaitUntil([&] { return v.where(viewer) != before; })) << "the viewer's key moves it after the preview";
      viewer->Destroy();
      PumpEvents();
    }
    m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
  }
}

// The preview's own Print, answered in GTK's print dialog: once the page is printed the keys are
// the preview's again, so that Escape closes it at once; in English and in Japanese.
TEST_F(PreviewKeysTest, EscapeClosesThePreviewAfterItsPrint) {
  const ScratchFolder folder("tavimor-preview-print");
  for (const char* language : {"en", "ja_JP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(m_frame));
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DIARY);
    auto* viewer = static_cast<P_ViewDiary*>(ShownChild([](wxWindow* w) { return dynamic_cast<P_ViewDiary*>(w) != nullptr; }));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(WaitUntilPlaced(viewer));
    ASSERT_TRUE(viewer->m_printing && viewer->m_printing->PrintData());
    const wxString pdf = wxString::FromUTF8(folder.Path()) + "/preview-" + language + ".pdf";
    ASSERT_TRUE(ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf));
    ChooseMenuItem(viewer, static_cast<int>(P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW));
    wxPreviewFrame* preview = ShownPreview();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(WaitUntilPlaced(preview));
    {
      PressPrintInDialog press;
      Press(preview->FindWindow(wxID_PREVIEW_PRINT));
      ASSERT_TRUE(press.Pressed()) << press.Failure();
    }
    EXPECT_FALSE(PdfPageTexts(pdf).empty()) << "the page was printed";
    ASSERT_TRUE(WaitUntil([&] { return preview->IsActive(); })) << "the preview is the active window again";
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return ShownPreview() == nullptr; })) << "Escape closes the preview at once";
    if (wxPreviewFrame* left = ShownPreview()) left->Close(true);
    viewer->Destroy();
    m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
  }
}

