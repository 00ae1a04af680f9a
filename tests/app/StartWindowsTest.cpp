// The windows the start settings open, under a window manager, as the first windows of the
// process: the main frame is on screen first, then each start window opens at the size stored for
// it, as it does from the menu. Shown before the toolkit knew any frame of the desktop, the start
// windows opened at their least size whatever was stored. The suite runs this program alone under a
// window manager (tests/CMakeLists.txt), so that nothing was shown before; without a manager the
// fault cannot arise and the test is skipped.

#include "StartedProgram.h"

#include "grid/P_Saijiki.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "memo/TavimorMemo.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <wx/display.h>

#include <functional>
#include <vector>

namespace {

// A window the start settings open, and the size it opens at, frame included.
struct StartWindow {
  const char* what;
  std::function<bool(wxWindow*)> is;
  wxSize size;
};

template <class Window>
std::function<bool(wxWindow*)> IsA() {
  return [](wxWindow* window) { return dynamic_cast<Window*>(window) != nullptr; };
}

class StartWindowsTest : public StartedProgramTest {
 protected:
  // The shown window of the kind the main frame owns, or null.
  wxTopLevelWindow* Shown(const StartWindow& kind) const {
    for (wxWindow* child : m_frame->GetChildren())
      if (kind.is(child) && child->IsShown()) return static_cast<wxTopLevelWindow*>(child);
    return nullptr;
  }
};

}  // namespace

TEST_F(StartWindowsTest, TheMainFrameShowsFirstThenEachStartWindowAtItsStoredSize) {
  if (!WindowManagerRuns()) GTEST_SKIP() << "no window manager frames the windows";
  ASSERT_GE(wxDisplay(0u).GetClientArea().height, 720) << "the stored sizes need a screen of 1280 x 1024";
  ASSERT_TRUE(Index().CreateNewDiary(m_program.Path()));
  // The memo keeps the size a new diary stores for it; the others each have one of their own.
  StoreSettings({"GEN_GET_INFO=NO", "GEN_LANGUAGE=en_GB", "GEN_START_MEMO=ON", "GEN_START_TOKI=ON",
                 "GEN_START_DIARY=ON", "GEN_START_VGT_FILE=ON", "GEN_START_VGT_DIARY=ON", "GEN_START_SAIJIKI=ON",
                 "ViewToki_FrameSizeWidth=698", "ViewToki_FrameSizeHeight=680", "ViewDiary_FrameSizeWidth=716",
                 "ViewDiary_FrameSizeHeight=690", "GridTextFiler_FrameSizeWidth=640",
                 "GridTextFiler_FrameSizeHeight=670", "GridTextDiary_FrameSizeWidth=650",
                 "GridTextDiary_FrameSizeHeight=660", "Saijiki_FrameSizeWidth=900", "Saijiki_FrameSizeHeight=610"});
  const std::vector<StartWindow> kinds = {
      {"memo", IsA<P_TavimorMemo>(), wxSize(740, 400)},
      {"Toki viewer", IsA<P_ViewToki>(), wxSize(698, 680)},
      {"diary viewer", IsA<P_ViewDiary>(), wxSize(716, 690)},
      {"year table", IsA<P_ViewGridTextFile>(), wxSize(640, 670)},
      {"day table", IsA<P_ViewGridTextDiary>(), wxSize(650, 660)},
      {"almanac", IsA<P_Saijiki>(), wxSize(900, 610)},
  };

  ASSERT_NE(Start(), nullptr);
  EXPECT_TRUE(m_frame->IsShown());
  for (const StartWindow& kind : kinds) EXPECT_EQ(Shown(kind), nullptr) << kind.what << " before the main frame";
  ASSERT_TRUE(WaitUntil([&] {
    for (const StartWindow& kind : kinds)
      if (!Shown(kind)) return false;
    return true;
  })) << "every start window opens";
  for (const StartWindow& kind : kinds) {
    SCOPED_TRACE(kind.what);
    wxTopLevelWindow* window = Shown(kind);
    ASSERT_TRUE(WaitUntilPlaced(window));
    const wxRect onServer = FramedRectOnServer(window);
    EXPECT_EQ(onServer.GetSize(), kind.size) << kind.what << ": " << onServer.width << "x" << onServer.height;
  }
}
