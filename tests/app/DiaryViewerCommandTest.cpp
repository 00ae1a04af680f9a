// The main frame's diary viewers: "Diary" and "Toki Diary" open a new viewer each time (their place
// in the start order is checked with the grid viewers'), and the viewers' searches and export reach
// the real dialogs through the openers that the application registers.

#include "AppDialogs.h"
#include "MainFrameDiary.h"
#include "exchange/KestrumExport.h"
#include "exchange/Openers.h"
#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "search/Openers.h"
#include "support/Gate.h"
#include "ui/Openers.h"
#include "ui/WorkInBackground.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <atomic>

#include <vector>

namespace {

class DiaryViewerCommandTest : public MainFrameDiaryTest {
 protected:
  // Each opener is reset before the base teardown, so a registration made by one test, such as the
  // search and exchange openers of the last test, never reaches the next one.
  void TearDown() override {
    ui::SimpleSearch.Set(nullptr);
    ui::AdvancedSearch.Set(nullptr);
    ui::ExportRecords.Set(nullptr);
    MainFrameDiaryTest::TearDown();
  }
  template <class Viewer>
  std::vector<Viewer*> Viewers() const {
    std::vector<Viewer*> viewers;
    for (wxWindow* child : m_frame->GetChildren())
      if (auto* viewer = dynamic_cast<Viewer*>(child)) viewers.push_back(viewer);
    return viewers;
  }
};

}  // namespace

TEST_F(DiaryViewerCommandTest, DiaryAndTokiDiaryOpenANewViewerEachTime) {
  m_frame = new PA_TavimorMain(nullptr);
  EXPECT_TRUE(Viewers<P_ViewDiary>().empty());
  // Each of the two kinds is chosen once by its menu item and once by its tool, so two distinct
  // viewers of each kind are expected.
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DIARY);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_DIARY);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_TOKI_DIARY);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_TOKI_DIARY);
  const auto diaries = Viewers<P_ViewDiary>();
  const auto tokis = Viewers<P_ViewToki>();
  ASSERT_EQ(diaries.size(), 2u);
  ASSERT_EQ(tokis.size(), 2u);
  EXPECT_NE(diaries[0], diaries[1]);
  EXPECT_NE(tokis[0], tokis[1]);
  for (wxFrame* viewer : {static_cast<wxFrame*>(diaries[1]), static_cast<wxFrame*>(tokis[1])})
    EXPECT_TRUE(viewer->IsShown());
}

// While the viewers it opened read the diary's records, the main frame answers, and its "Quit"
// closes it and them at once; their readings end by themselves, handing their records to no one.
TEST_F(DiaryViewerCommandTest, TheMainFrameAnswersAndQuitsWhileItsViewersReadTheDiary) {
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Time=2019/03/01 (Fri) 10:00:00");
  keyLines.Add("Tavimor_Diary=text");
  ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
  m_frame = new PA_TavimorMain(nullptr);
  m_frame->Show();
  // The hook runs on every viewer's background reading: it counts the reading, then blocks until
  // the gate opens, so reading == 2 means both readings have started and are held.
  Gate letGo;
  std::atomic<int> reading{0};
  ui::SetWorkForAWindowHook([&] {
    ++reading;
    letGo.Wait();
  });
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DIARY);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_TOKI_DIARY);
  ASSERT_TRUE(WaitUntil([&] { return reading == 2; }));
  bool answered = false;
  // The queued call runs only if the main frame's event loop keeps turning while both readings are
  // blocked.
  m_frame->CallAfter([&answered] { answered = true; });
  EXPECT_TRUE(WaitUntil([&answered] { return answered; }));
  // Weak references become null when their windows are destroyed, so the frame and both viewers
  // can be checked after Quit without touching freed pointers.
  wxWeakRef<wxFrame> frame(m_frame);
  const wxWeakRef<wxFrame> diary(Viewers<P_ViewDiary>().at(0));
  const wxWeakRef<wxFrame> toki(Viewers<P_ViewToki>().at(0));

  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT);
  PumpEvents();
  EXPECT_FALSE(frame);
  EXPECT_FALSE(diary);
  EXPECT_FALSE(toki);
  // The frame is already destroyed, so the fixture's pointer is cleared.
  m_frame = nullptr;
  // The gate opens only after every window is gone, so the readings finish with no viewer left to
  // take their records; the hook is reset last so that later tests read freely.
  letGo.Open();
  ui::WaitForWorkBesideTheWindows();
  PumpEvents();
  ui::SetWorkForAWindowHook({});
}

TEST_F(DiaryViewerCommandTest, TheViewersSearchesAndExportOpenTheRealDialogs) {
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Time=2019/03/01 (Fri) 10:00:00");
  keyLines.Add("Tavimor_Diary=text");
  ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
  // These openers link the viewer's menu items to the real dialogs; TearDown unregisters them.
  RegisterSearchOpeners();
  RegisterExchangeOpeners();
  m_frame = new PA_TavimorMain(nullptr);
  auto* viewer = new P_ViewDiary(m_frame);
  // The menu items are chosen only after the viewer has finished opening its records.
  ASSERT_TRUE(WaitUntil([viewer] { return !viewer->Opening(); }));

  wxTEST_DIALOG(ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_SIMPLE_SEARCH),
                ExpectDialog<HtmlViewSimpleSearch>([](HtmlViewSimpleSearch* dialog) {
                  Press(dialog, "ID_BUTTON_SEARCH2");
                  return wxID_OK;
                }));
  // The single appended record is the one match, so the status bar reports one search.
  EXPECT_EQ(viewer->m_statusBar->GetStatusText(0), "Number of searches: 1");
  wxTEST_DIALOG(ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_ADVANCED_SEARCH),
                ExpectDialog<HtmlViewDetailedSearch>([](HtmlViewDetailedSearch*) { return wxID_CANCEL; }));
  wxTEST_DIALOG(ChooseMenuItem(viewer, P_ViewDiary::ID_MENUITEM_EXPORT),
                ExpectDialog<KestrumExport>([](KestrumExport* dialog) {
                  EXPECT_EQ(dialog->m_allRecords.size(), 1u);
                  return wxID_CANCEL;
                }));
  // Cancelling the advanced search and the export leaves the status text from the simple search
  // unchanged.
  EXPECT_EQ(viewer->m_statusBar->GetStatusText(0), "Number of searches: 1");
}
