// Windows opened just after others closed, under a window manager: each opens at its stored size.
// The manager takes a closing window's frame away and tells it so (a frame of nought); the toolkit
// took that for the frame of every window of the kind and opened the next window at its smallest.
// The suite runs this program under a window manager (tests/CMakeLists.txt); without one the
// fault cannot arise and the test is skipped.

#include "app/DiaryWindows.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFileList.h"
#include "memo/TavimorMemo.h"
#include "support/Driver.h"
#include "ui/DisplayFit.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include "MainFrameDiary.h"

#include <wx/display.h>
#include <wx/weakref.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// A kind of window the main frame opens, the command that opens it and the size stored for it
// (each different from the defaults and from the others, all within a screen of 1280 x 1024).
struct Kind {
  const char* what;
  long command;
  std::function<bool(wxWindow*)> is;
  wxSize stored;
};

template <class Window>
std::function<bool(wxWindow*)> IsA() {
  return [](wxWindow* window) { return dynamic_cast<Window*>(window) != nullptr; };
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"memo", PA_TavimorMain::ID_MENUITEM_MEMO, IsA<P_TavimorMemo>(), wxSize(760, 430)},
      {"diary viewer", PA_TavimorMain::ID_MENUITEM_DIARY, IsA<P_ViewDiary>(), wxSize(716, 690)},
      {"Toki viewer", PA_TavimorMain::ID_MENUITEM_TOKI_DIARY, IsA<P_ViewToki>(), wxSize(698, 680)},
      {"grid list", PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE_LIST, IsA<P_ViewGridTextFileList>(), wxSize(640, 670)},
      {"day table", PA_TavimorMain::ID_MENUITEM_GRID_TEXT_DIARY, IsA<P_ViewGridTextDiary>(), wxSize(650, 660)},
  };
  return kinds;
}

class ReopenedWindowsTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    MainFrameDiaryTest::SetUp();
    if (!WindowManagerRuns()) GTEST_SKIP() << "no window manager frames the windows";
    ui::FitWindowsToDisplayWhenShown();  // as the start-up does
    StoreSettings({"GEN_GET_INFO=NO", "MEMO_FRAME_SIZE_WIDTH=760", "MEMO_FRAME_SIZE_HEIGHT=430",
                   "ViewDiary_FrameSizeWidth=716", "ViewDiary_FrameSizeHeight=690", "ViewToki_FrameSizeWidth=698",
                   "ViewToki_FrameSizeHeight=680", "GridTextFileList_FrameSizeWidth=640",
                   "GridTextFileList_FrameSizeHeight=670", "GridTextDiary_FrameSizeWidth=650",
                   "GridTextDiary_FrameSizeHeight=660"});
    ASSERT_GE(wxDisplay(0u).GetClientArea().height, 700) << "the stored sizes need a screen of 1280 x 1024";
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(m_frame));
  }

  // The shown window of the kind that the main frame owns, or null.
  wxTopLevelWindow* Shown(const Kind& kind) const {
    for (wxWindow* child : m_frame->GetChildren())
      if (kind.is(child) && child->IsShown() && !child->IsBeingDeleted()) return static_cast<wxTopLevelWindow*>(child);
    return nullptr;
  }

  // Opens the kind through the main frame's command and checks the size the display server gives
  // the new window, frame included, once the manager has placed it.
  void OpenAndCheck(const Kind& kind, const wxString& when) {
    SCOPED_TRACE(wxString(kind.what) + " " + when);
    ASSERT_EQ(Shown(kind), nullptr);
    ChooseMenuItem(m_frame, kind.command);
    wxTopLevelWindow* window = Shown(kind);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilPlaced(window));
    const wxRect onServer = FramedRectOnServer(window);
    EXPECT_EQ(onServer.GetSize(), kind.stored)
        << kind.what << " " << when << ": " << onServer.width << "x" << onServer.height << " at " << onServer.x << ","
        << onServer.y << " where " << kind.stored.x << "x" << kind.stored.y << " is stored";
  }

  // Closes the windows as the user's close box does and waits until they are gone.
  void CloseByManager(const std::vector<wxTopLevelWindow*>& windows) {
    std::vector<wxWeakRef<wxTopLevelWindow>> closing(windows.begin(), windows.end());
    for (wxTopLevelWindow* window : windows) ASSERT_TRUE(CloseByWindowManager(window));
    ASSERT_TRUE(WaitUntil([&] {
      for (const auto& window : closing)
        if (window) return false;
      return true;
    }));
  }
};

}  // namespace

// Each round opens every kind, closes two or three of them with their close boxes and opens those
// kinds again, then closes every window of the diary as a change of diary and a restore do and
// opens every kind again; the closed ones differ from round to round.
TEST_F(ReopenedWindowsTest, EachKindOpensAtItsStoredSizeAfterOtherWindowsClosed) {
  const std::vector<std::set<size_t>> closedByHand = {{0, 1}, {2, 3, 4}, {1, 3}, {0, 2, 4}, {3, 4}, {0, 1, 2}};
  for (const auto& kind : Kinds()) OpenAndCheck(kind, "at first");
  for (size_t round = 0; round < closedByHand.size(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round + 1);
    std::vector<wxTopLevelWindow*> closing;
    for (size_t k : closedByHand[round]) closing.push_back(Shown(Kinds()[k]));
    CloseByManager(closing);
    for (size_t k : closedByHand[round]) OpenAndCheck(Kinds()[k], "after closing two or three windows");
    ASSERT_TRUE(CloseWindowsOfTheDiary(m_frame));
    ASSERT_TRUE(WaitUntil([&] {
      for (wxWindow* child : m_frame->GetChildren())
        for (const auto& kind : Kinds())
          if (kind.is(child)) return false;
      return true;
    })) << "the windows of the diary are gone";
    // Each kind in its turn is the first window opened after the others closed.
    for (size_t k = 0; k < Kinds().size(); ++k)
      OpenAndCheck(Kinds()[(k + round) % Kinds().size()], "after every window of the diary closed");
  }
}
