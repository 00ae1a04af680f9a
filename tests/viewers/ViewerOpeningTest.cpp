// The opening of the diary viewer and the Toki viewer: the window is up at once and every window
// answers while the diary's records are read on a thread beside the windows; meanwhile the viewer
// says so and takes no command; then it shows the page it opens on and answers again. A viewer
// closed meanwhile goes at once, and its reading hands its records to no one.

#include "DiaryViewerFixture.h"

#include "support/Gate.h"
#include "ui/Openers.h"
#include "ui/WorkInBackground.h"
#include "render/HtmlWindow.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// A viewer kind: how the main frame builds it, the id of its "Export" menu item and of its
// "Update the diary" tool.
struct ViewerKind {
  const char* what;
  std::function<ViewerFrame*(wxWindow*)> make;
  long exportId;
  long reloadToolId;
};

// Made when a test runs: the ids are given out as the program starts.
std::vector<ViewerKind> Kinds() {
  return {{"diary viewer", [](wxWindow* parent) -> ViewerFrame* { return new P_ViewDiary(parent); },
           P_ViewDiary::ID_MENUITEM_EXPORT, P_ViewDiary::ID_TOOL_RELOAD},
          {"Toki viewer", [](wxWindow* parent) -> ViewerFrame* { return new P_ViewToki(parent); },
           P_ViewToki::ID_MENUITEM_EXPORT, P_ViewToki::ID_TOOL_RELOAD}};
}

class ViewerOpeningTest : public DiaryViewerTestBase {
 protected:
  void SetUp() override {
    DiaryViewerTestBase::SetUp();
    ui::ExportRecords.Set([this](wxWindow*, const wxArrayString& records) {
      m_exported.push_back(records.size());
      return false;
    });
  }
  void TearDown() override {
    ui::SetWorkForAWindowHook({});
    DiaryViewerTestBase::TearDown();
  }

  // Whether the user can reach the viewer's commands, picker and lists: one answer for all of them,
  // or -1 when they differ.
  static int CommandsEnabled(ViewerFrame* viewer) {
    std::vector<bool> enabled = {viewer->m_toolBar->IsEnabled(), viewer->m_datePicker->IsEnabled(),
                                 viewer->m_oneClickList->IsEnabled(), viewer->m_dateListBox->IsEnabled()};
    for (size_t i = 0; i < viewer->GetMenuBar()->GetMenuCount(); ++i)
      enabled.push_back(viewer->GetMenuBar()->IsEnabledTop(i));
    for (bool each : enabled)
      if (each != enabled.front()) return -1;
    return enabled.front() ? 1 : 0;
  }

  std::vector<size_t> m_exported;  // the records each "Export" handed over
};

}  // namespace

TEST_F(ViewerOpeningTest, TheViewerIsUpAtOnceAndShowsItsPageOnceTheRecordsAreRead) {
  Add("1001", "2019/03/01 (Fri) 10:00:00", "first day");
  Add("1002", "2019/03/02 (Sat) 10:00:00", "second day");
  for (const ViewerKind& kind : Kinds()) {
    SCOPED_TRACE(kind.what);
    m_exported.clear();
    Gate letGo;
    std::atomic<bool> reading{false};
    std::atomic<bool> onWindowThread{true};
    ui::SetWorkForAWindowHook([&] {
      onWindowThread = wxIsMainThread();
      reading = true;
      letGo.Wait();
    });
    ViewerFrame* viewer = kind.make(m_frame);
    viewer->Show();
    ASSERT_TRUE(WaitUntil([&] { return reading.load(); }));
    EXPECT_FALSE(onWindowThread) << "the records are read away from the windows";
    bool answered = false;
    m_frame->CallAfter([&answered] { answered = true; });
    EXPECT_TRUE(WaitUntil([&answered] { return answered; })) << "the caller answers meanwhile";
    EXPECT_TRUE(viewer->IsShown());
    EXPECT_TRUE(viewer->Opening());
    EXPECT_EQ(viewer->m_statusBar->GetStatusText(0), "Reading the records...");
    EXPECT_EQ(CommandsEnabled(viewer), 0);
    EXPECT_EQ(viewer->m_dateListBox->GetCount(), 0u);
    EXPECT_EQ(viewer->m_pane1->ToText().Find("second day"), wxNOT_FOUND);
    ChooseMenuItem(viewer, static_cast<int>(kind.exportId));
    ClickTool(viewer->m_toolBar, static_cast<int>(kind.reloadToolId));
    EXPECT_TRUE(m_exported.empty()) << "a command given meanwhile is not taken";
    EXPECT_EQ(viewer->m_dateListBox->GetCount(), 0u) << "nor a tool's";

    letGo.Open();
    ASSERT_TRUE(WaitUntil([viewer] { return !viewer->Opening(); }));
    EXPECT_EQ(viewer->m_statusBar->GetStatusText(0), "");
    EXPECT_EQ(CommandsEnabled(viewer), 1);
    EXPECT_EQ(viewer->m_dateListBox->GetStrings(), Lines({"2019/03/02", "2019/03/01"}));
    PumpEvents();
    EXPECT_NE(viewer->m_pane1->ToText().Find("second day"), wxNOT_FOUND) << "the newest record's page";
    ChooseMenuItem(viewer, static_cast<int>(kind.exportId));
    EXPECT_EQ(m_exported, std::vector<size_t>{2});
    ui::SetWorkForAWindowHook({});
    viewer->Destroy();
    PumpEvents();
  }
}

// Closed while its records are read, a viewer goes at once; the reading ends by itself and hands
// its records to no one, and the next viewer reads them again.
TEST_F(ViewerOpeningTest, AViewerClosedWhileItsRecordsAreReadGoesAtOnce) {
  Add("1001", "2019/03/01 (Fri) 10:00:00", "the record");
  for (const ViewerKind& kind : Kinds()) {
    SCOPED_TRACE(kind.what);
    Gate letGo;
    std::atomic<int> readings{0};
    ui::SetWorkForAWindowHook([&] {
      if (++readings == 1) letGo.Wait();
    });
    wxWeakRef<wxFrame> viewer(kind.make(m_frame));
    viewer->Show();
    ASSERT_TRUE(WaitUntil([&] { return readings > 0; }));
    viewer->Close();
    PumpEvents();
    EXPECT_FALSE(viewer) << "the viewer went without waiting for its reading";
    letGo.Open();
    ui::WaitForWorkBesideTheWindows();
    PumpEvents();

    ViewerFrame* next = kind.make(m_frame);
    next->Show();
    ASSERT_TRUE(WaitUntil([next] { return !next->Opening(); }));
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(next->m_dateListBox->GetStrings(), Lines({"2019/03/01"}));
    ui::SetWorkForAWindowHook({});
    next->Destroy();
    PumpEvents();
  }
}
