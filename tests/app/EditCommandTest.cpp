// The main frame's "Edit": one record edit frame, shown again while it lives (the menu item and the
// tool alike), found by its title, and a new one once it was closed; the program's end asks the
// frame about its unsaved edits first.

#include "support/Driver.h"
#include "support/OwnedMemo.h"

#include "MainFrameDiary.h"
#include "edit/PX_Edit.h"
#include "memo/TavimorMemo.h"
#include "ui/EditFrame.h"

#include <wx/grid.h>
#include <wx/weakref.h>

namespace {

const char kMonth[] = "kestrum/data/2024/202401.txt";

class EditCommandTest : public MainFrameDiaryTest {
 protected:
  // A diary with one record in January 2024, and the main frame over it, shown.
  void OpenOnJanuary() {
    ASSERT_TRUE(m_program.WriteFile(kMonth, Bytes("5|1|2024/01/05 (Fri) 10:00:00|||text||L||||\n")));
    wxArrayString registry;
    registry.Add("NEW_GEN_DATA_FILE=202401.txt");
    ASSERT_TRUE(Index().SaveSettings(registry));
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
  }
  // "Edit", then a cell typed into as a user does (Enter).
  PX_Edit* EditACell(const char* text) {
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EDIT);
    if (EditFrames().size() != 1u) return nullptr;
    PX_Edit* edit = EditFrames()[0];
    edit->Raise();
    TypeIntoGridCell(edit->m_grid, 0, edit->m_colDiary, text, true);
    return edit;
  }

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

// The program's end (Quit, or the main frame's close box) with a cell typed into: the record edit
// frame asks as its own close does, and Cancel keeps the frame and the program.
TEST_F(EditCommandTest, TheProgramsEndAsksTheRecordEditFrameAboutItsUnsavedEdits) {
  enum class Road { Quit, CloseBox };
  const struct {
    Road road;
    const char* name;
  } roads[] = {{Road::Quit, "Quit"}, {Road::CloseBox, "the main frame's close box"}};
  const struct {
    int answer;
    bool ends;
    bool saved;
    const char* why;
  } answers[] = {
      {wxID_CANCEL, false, false, "Cancel keeps the frame, its edit and the program"},
      {wxID_NO, true, false, "No drops the edit and the program ends"},
      {wxID_YES, true, true, "Yes writes the month, then the program ends"},
  };
  for (const auto& road : roads) {
    for (const auto& c : answers) {
      SCOPED_TRACE(std::string(road.name) + ": " + c.why);
      ASSERT_NO_FATAL_FAILURE(OpenOnJanuary());
      wxWeakRef<PA_TavimorMain> main(m_frame);
      wxWeakRef<PX_Edit> edit(EditACell("typed"));
      ASSERT_TRUE(edit);
      ASSERT_FALSE(HasFatalFailure());
      std::vector<ShownBox> shown;
      const auto end = [&] {
        if (road.road == Road::CloseBox) ASSERT_TRUE(CloseByWindowManager(m_frame));
        else ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT);
      };
      wxTEST_DIALOG(CloseOwner(end, m_frame, shown), ExpectMessage(&shown, c.answer));
      EXPECT_EQ(ShownText(shown), "Data have been edited. \nDo you want to save?|Attention");
      EXPECT_EQ(WaitUntil([&] { return !main && !edit; }, c.ends ? 5000 : 200), c.ends);
      const std::string written = Readable(m_program.ReadFile(kMonth));
      EXPECT_EQ(written.find("|typed|") != std::string::npos, c.saved) << written;
      if (main) {
        ASSERT_TRUE(edit) << "the program runs on with the frame";
        EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colDiary), "typed");
        m_frame->Destroy();
        PumpEvents();
      }
      m_frame = nullptr;
    }
  }
}

// The memo windows of the record edit frame ask before it, as they do when it closes: a record typed
// into one and saved reaches the grid, which then asks too.
TEST_F(EditCommandTest, TheRecordEditFramesMemoWindowsAskBeforeItAtTheProgramsEnd) {
  ASSERT_NO_FATAL_FAILURE(OpenOnJanuary());
  wxWeakRef<PA_TavimorMain> main(m_frame);
  wxWeakRef<PX_Edit> edit(EditACell("typed"));
  ASSERT_TRUE(edit);
  wxGridEvent doubleClick(edit->m_grid->GetId(), wxEVT_GRID_LABEL_LEFT_DCLICK, edit->m_grid, 0, -1);
  edit->m_grid->GetEventHandler()->ProcessEvent(doubleClick);
  P_TavimorMemo* memo = nullptr;
  for (wxWindow* child : edit->GetChildren())
    if (auto* found = dynamic_cast<P_TavimorMemo*>(child)) memo = found;
  ASSERT_TRUE(memo);
  wxWeakRef<P_TavimorMemo> memoAlive(memo);
  memo->Raise();
  ASSERT_TRUE(TypeIntoField(memo->m_theme, "Title"));

  std::vector<ShownBox> shown;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT), ExpectMessage(&shown, wxID_NO),
                ExpectMessage(&shown, wxID_CANCEL));
  PumpEvents();
  EXPECT_EQ(ShownText(shown),
            wxString(kUnsavedRecordQuestion) + "\nData have been edited. \nDo you want to save?|Attention");
  EXPECT_FALSE(memoAlive) << "No closed the memo window";
  ASSERT_TRUE(main && edit) << "Cancel on the grid keeps the frame and the program";
  EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colDiary), "typed");
  EXPECT_EQ(Readable(m_program.ReadFile(kMonth)).find("Title"), std::string::npos);
}
