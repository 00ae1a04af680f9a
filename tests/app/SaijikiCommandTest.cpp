// The main frame's almanac: the "Saijiki" command and its tool show one almanac again while it
// lives (unsaved edits included) and a new one once it was closed; GEN_START_SAIJIKI "ON" opens it
// at start as that same almanac; the program's end asks about its unsaved notes.

#include "app/TavimorMain.h"
#include "grid/P_Saijiki.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/translation.h>

namespace {

class SaijikiCommandTest : public DiaryTest {
 protected:
  void SetUp() override {
    // Translations are cleared before the fixture's setup so that the boxes shown later can be
    // compared against the English text; TearDown clears them again.
    wxTranslations::Set(nullptr);
    DiaryTest::SetUp();
    StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO"});
  }
  void TearDown() override {
    // A test may leave m_frame null once its frame has ended. Destroy only schedules the deletion,
    // so PumpEvents runs it before the fixture goes.
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }
  // The almanacs that live, children of the frame.
  std::vector<P_Saijiki*> Almanacs() const {
    std::vector<P_Saijiki*> found;
    // A window being deleted stays among the children until its pending deletion runs, so it is
    // skipped. A closed almanac therefore drops out of the count at once.
    for (wxWindow* child : m_frame->GetChildren())
      if (auto* almanac = dynamic_cast<P_Saijiki*>(child); almanac && !almanac->IsBeingDeleted())
        found.push_back(almanac);
    return found;
  }

  // Null until a test builds its frame. It is released only through Destroy, never deleted
  // directly.
  PA_TavimorMain* m_frame = nullptr;
};

}  // namespace

TEST_F(SaijikiCommandTest, TheCommandShowsOneAlmanacAgainAndANewOneAfterItWasClosed) {
  m_frame = new PA_TavimorMain(nullptr);
  // OpenStartWindows is not called here, so the constructor alone must open no almanac.
  EXPECT_TRUE(Almanacs().empty()) << "GEN_START_SAIJIKI is OFF";

  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SAIJIKI);
  ASSERT_EQ(Almanacs().size(), 1u);
  P_Saijiki* first = Almanacs()[0];
  EXPECT_TRUE(first->IsShown());
  // This edit makes the almanac unsaved. Showing it again must keep the edit, and closing it must
  // ask about it.
  first->m_grid->SetCellValue(0, 0, "unsaved");

  ChooseMenuItem(m_frame, PA_TavimorMain::ID_TOOL_SAIJIKI);
  ASSERT_EQ(Almanacs().size(), 1u);
  EXPECT_EQ(Almanacs()[0], first);
  EXPECT_EQ(first->m_grid->GetCellValue(0, 0), "unsaved") << "the almanac shown again keeps its edits";

  // The weak reference turns null only when the frame is really deleted, which happens after Close
  // returns, so the test waits for it.
  wxWeakRef<wxFrame> closed(first);
  std::vector<ShownBox> asked;
  // Answering No drops the edit, so the almanac closes without saving.
  wxTEST_DIALOG(first->Close(), ExpectMessage(&asked, wxID_NO));
  EXPECT_EQ(asked.size(), 1u) << "the unsaved edit is asked about";
  EXPECT_TRUE(WaitUntil([&] { return !closed; }));
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SAIJIKI);
  ASSERT_EQ(Almanacs().size(), 1u);
  EXPECT_EQ(Almanacs()[0]->m_grid->GetCellValue(0, 0), "") << "a new almanac";
  EXPECT_TRUE(Almanacs()[0]->IsShown());
}

// Only the exact uppercase value counts: "on" opens nothing, while "ON" opens one almanac that the
// command then reuses.
TEST_F(SaijikiCommandTest, StartOpensTheAlmanacOnlyForExactlyOn) {
  StoreSettings({"GEN_START_SAIJIKI=on"});
  m_frame = new PA_TavimorMain(nullptr);
  m_frame->OpenStartWindows();
  EXPECT_TRUE(Almanacs().empty());
  // The first frame is fully deleted before m_frame is reassigned, because TearDown destroys only
  // the last one.
  m_frame->Destroy();
  PumpEvents();

  StoreSettings({"GEN_START_SAIJIKI=ON"});
  m_frame = new PA_TavimorMain(nullptr);
  m_frame->OpenStartWindows();
  ASSERT_EQ(Almanacs().size(), 1u);
  P_Saijiki* atStart = Almanacs()[0];
  EXPECT_TRUE(atStart->IsShown());
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SAIJIKI);
  ASSERT_EQ(Almanacs().size(), 1u);
  EXPECT_EQ(Almanacs()[0], atStart) << "the command shows the almanac of the start";
}

TEST_F(SaijikiCommandTest, TheProgramsEndAsksTheAlmanacAboutItsUnsavedNotes) {
  const struct {
    int answer;
    bool ends;
    bool saved;
    const char* why;
  } answers[] = {
      {wxID_CANCEL, false, false, "Cancel keeps the almanac, its note and the program"},
      {wxID_NO, true, false, "No drops the note and the program ends"},
      {wxID_YES, true, true, "Yes saves the note, then the program ends"},
  };
  // Each round builds a fresh frame and almanac, so the rounds share only the settings and the
  // data file.
  for (const auto& c : answers) {
    SCOPED_TRACE(c.why);
    // The file is emptied first, so a ",note," found afterwards can only come from this round's
    // save.
    ASSERT_TRUE(m_program.WriteFile("kestrum/saijiki.dat", ""));
    m_frame = new PA_TavimorMain(nullptr);
    wxWeakRef<PA_TavimorMain> main(m_frame);
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SAIJIKI);
    ASSERT_EQ(Almanacs().size(), 1u);
    wxWeakRef<P_Saijiki> almanac(Almanacs()[0]);
    almanac->m_grid->SetCellValue(0, 0, "note");

    std::vector<ShownBox> shown;
    // Quit raises the almanac's question. ExpectMessage answers it with this round's button and
    // records what was shown.
    wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_QUIT), ExpectMessage(&shown, c.answer));
    EXPECT_EQ(ShownText(shown), "The almanac has notes that have not been saved.\nDo you want to save them?|"
                                "Duzi Veved, Saijiki");
    // An ending program gets 5000 ms to delete both windows. After Cancel, a 200 ms wait is enough
    // to see that neither goes.
    EXPECT_EQ(WaitUntil([&] { return !main && !almanac; }, c.ends ? 5000 : 200), c.ends);
    const std::string file = m_program.ReadFile("kestrum/saijiki.dat");
    EXPECT_EQ(file.find(",note,") != std::string::npos, c.saved) << file;
    // After Cancel the frame still lives, so it is destroyed here before m_frame is reset.
    if (main) {
      ASSERT_TRUE(almanac) << "the program runs on with the almanac";
      EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "note");
      m_frame->Destroy();
      PumpEvents();
    }
    // A frame that ended is already deleted, so m_frame is reset to keep TearDown from destroying
    // it again.
    m_frame = nullptr;
  }
}
