// The main frame's grid viewers: each command and its tool open a new viewer every time; the year
// and day tables also open at start when their start settings are exactly "ON", the list never. The
// start settings open every window in one order, checked here once.

#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include "MainFrameDiary.h"
#include "grid/P_Saijiki.h"
#include "memo/TavimorMemo.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "grid/P_ViewGridTextFileList.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture over MainFrameDiaryTest, so each test gets a fresh diary with the news check off; the
// base class's TearDown destroys whatever frame the test leaves in m_frame.
class GridViewerCommandsTest : public MainFrameDiaryTest {
 protected:
  // Collects the frame's direct children of the given viewer type, in the order GetChildren holds
  // them, so a count reflects how many such viewers are live right now.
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
  // The frame is built without OpenStartWindows, so no start setting can have opened anything yet.
  m_frame = new PA_TavimorMain(nullptr);
  EXPECT_TRUE(Viewers<P_ViewGridTextFileList>().empty()) << "never opened at start";
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE_LIST);
  // The menu item and the tool are chosen once each; every choice is expected to create its own
  // window rather than reuse one.
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE_LIST);
  const auto viewers = Viewers<P_ViewGridTextFileList>();
  ASSERT_EQ(viewers.size(), 2u);
  EXPECT_NE(viewers[0], viewers[1]);
  for (auto* viewer : viewers) EXPECT_TRUE(viewer->IsShown());
}

TEST_F(GridViewerCommandsTest, EveryChoiceOfTheTablesOpensANewOne) {
  m_frame = new PA_TavimorMain(nullptr);
  EXPECT_TRUE(Viewers<P_ViewGridTextFile>().empty() && Viewers<P_ViewGridTextDiary>().empty());
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_DIARY);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_GRID_TEXT_DIARY);
  EXPECT_EQ(Viewers<P_ViewGridTextFile>().size(), 2u);
  EXPECT_EQ(Viewers<P_ViewGridTextDiary>().size(), 2u);
  for (auto* viewer : Viewers<P_ViewGridTextDiary>()) EXPECT_TRUE(viewer->IsShown());
}

TEST_F(GridViewerCommandsTest, TheStartSettingsOpenTheWindowsInTheirOrder) {
  // The values "on" and "On" are not exactly "ON", so neither table may open even though
  // OpenStartWindows is called.
  StoreSettings({"GEN_START_VGT_FILE=on", "GEN_START_VGT_DIARY=On"});
  m_frame = new PA_TavimorMain(nullptr);
  m_frame->OpenStartWindows();
  EXPECT_TRUE(Viewers<P_ViewGridTextFile>().empty() && Viewers<P_ViewGridTextDiary>().empty()) << "only ON opens";
  // Top-level Destroy is deferred, so PumpEvents lets the first frame and its children go before
  // the second frame is built and counted.
  m_frame->Destroy();
  PumpEvents();

  // The settings are listed in the reverse of the expected order, so the resulting order must come
  // from the frame's code and not from the settings file.
  StoreSettings({"GEN_START_SAIJIKI=ON", "GEN_START_VGT_DIARY=ON", "GEN_START_VGT_FILE=ON", "GEN_START_DIARY=ON",
         "GEN_START_TOKI=ON", "GEN_START_MEMO=ON"});
  m_frame = new PA_TavimorMain(nullptr);
  m_frame->OpenStartWindows();
  std::vector<std::string> order;
  // GetChildren keeps children in the order they were added, so this sequence is the order in
  // which the windows were opened.
  for (wxWindow* child : m_frame->GetChildren()) {
    if (dynamic_cast<P_TavimorMemo*>(child)) order.push_back("memo");
    if (dynamic_cast<P_ViewToki*>(child)) order.push_back("toki");
    if (dynamic_cast<P_ViewDiary*>(child)) order.push_back("diary");
    if (dynamic_cast<P_ViewGridTextFile*>(child)) order.push_back("year table");
    if (dynamic_cast<P_ViewGridTextDiary*>(child)) order.push_back("day table");
    if (dynamic_cast<P_Saijiki*>(child)) order.push_back("almanac");
  }
  EXPECT_EQ(order, std::vector<std::string>({"memo", "toki", "diary", "year table", "day table", "almanac"}));
  // The list viewer has no start setting, so it stays closed even with every start setting ON.
  EXPECT_TRUE(Viewers<P_ViewGridTextFileList>().empty());
}
