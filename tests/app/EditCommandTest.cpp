// The main frame's "Edit": one record edit frame, shown again while it lives (the menu item and the
// tool alike), found by its title, and a new one once it was closed.

#include "support/Driver.h"

#include "MainFrameDiary.h"
#include "edit/PX_Edit.h"
#include "ui/EditFrame.h"

#include <wx/grid.h>

namespace {

class EditCommandTest : public MainFrameDiaryTest {
 protected:
  std::vector<PX_Edit*> EditFrames() const {
    std::vector<PX_Edit*> found;
    for (wxWindow* child : m_frame->GetChildren())
      if (auto* edit = dynamic_cast<PX_Edit*>(child); edit && !edit->IsBeingDeleted()) found.push_back(edit);
    return found;
  }
};

}  // namespace

TEST_F(EditCommandTest, EditShowsOneRecordEditFrameAgainAndANewOneAfterItWasClosed) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt",
                                  "5\x07" "1\x07" "2024/01/05 (Fri) 10:00:00\x07\x07\x07text\x07\x07L\x07\x07\x07\x07\n"));
  wxArrayString registry;
  registry.Add("NEW_GEN_DATA_FILE=202401.txt");
  ASSERT_TRUE(Index().SaveSettings(registry));
  m_frame = new PA_TavimorMain(nullptr);
  EXPECT_FALSE(ui::FindRecordEditFrame());

  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EDIT);
  ASSERT_EQ(EditFrames().size(), 1u);
  PX_Edit* first = EditFrames()[0];
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(ui::FindRecordEditFrame(), first);
  EXPECT_EQ(first->m_grid->GetCellValue(0, first->m_colDiary), "text");
  first->m_grid->SetCellValue(0, first->m_colDiary, "typed");
  first->Hide();

  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_EDIT);
  ASSERT_EQ(EditFrames().size(), 1u);
  EXPECT_EQ(EditFrames()[0], first);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->m_grid->GetCellValue(0, first->m_colDiary), "typed") << "the same frame, its grid as it was";

  wxWeakRef<wxFrame> closed(first);
  first->Close();
  EXPECT_TRUE(WaitUntil([&] { return !closed; }));
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EDIT);
  ASSERT_EQ(EditFrames().size(), 1u);
  EXPECT_EQ(EditFrames()[0]->m_grid->GetCellValue(0, EditFrames()[0]->m_colDiary), "text") << "a new frame";
}
