// The main frame's grid viewers: each command and its tool open a new viewer every time; the
// list viewer never opens at start.

#include "support/Driver.h"

#include "MainFrameDiary.h"
#include "grid/P_ViewGridTextFileList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GridViewerCommandsTest : public MainFrameDiaryTest {
 protected:
  template <class Viewer>
  std::vector<Viewer*> Viewers() const {
    std::vector<Viewer*> found;
    for (wxWindow* child : m_frame->GetChildren())
      if (auto* viewer = dynamic_cast<Viewer*>(child); viewer && !viewer->IsBeingDeleted()) found.push_back(viewer);
    return found;
  }
};

}  // namespace

TEST_F(GridViewerCommandsTest, EveryChoiceOfTheListViewerOpensANewOne) {
  m_frame = new PA_TavimorMain(nullptr);
  EXPECT_TRUE(Viewers<P_ViewGridTextFileList>().empty()) << "never opened at start";
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE_LIST);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE_LIST);
  const auto viewers = Viewers<P_ViewGridTextFileList>();
  ASSERT_EQ(viewers.size(), 2u);
  EXPECT_NE(viewers[0], viewers[1]);
  for (auto* viewer : viewers) EXPECT_TRUE(viewer->IsShown());
}
