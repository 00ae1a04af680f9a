// The almanac asks before notes it has not saved go: every road that shows its cells anew (the year
// tools, the wheel, a new cell size or period) or closes it (End, the close box), with each answer,
// and the file on disk after each; no road asks when nothing would be lost.

#include "SaijikiTestSupport.h"

#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

namespace {

// A road that would drop the cells, taken from a period that starts next year.
struct Road {
  const char* name;
  std::function<void(P_Saijiki*)> take;
  // The settings dialog comes up first and is answered with OK after these steps; none for a road
  // without it.
  std::function<void(A_SaijikiSetting*)> settings;
  bool closes;
  int startYearAfter;  // years after this one where the road leads
  int columnsAfter;
};

class SaijikiNotesTest : public SaijikiTest {
 protected:
  static const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = {
        {"Previous year", [](P_Saijiki* a) { Tool(a, P_Saijiki::ID_TOOL_PREVIOUS_YEAR); }, nullptr, false,
         0, 7},
        {"Next year", [](P_Saijiki* a) { Tool(a, P_Saijiki::ID_TOOL_NEXT_YEAR); }, nullptr, false, 2, 7},
        {"This year", [](P_Saijiki* a) { Tool(a, P_Saijiki::ID_TOOL_THIS_YEAR); }, nullptr, false, 0, 7},
        {"a wheel notch back", [](P_Saijiki* a) { Wheel(a, 120); }, nullptr, false, 0, 7},
        {"a wheel notch on", [](P_Saijiki* a) { Wheel(a, -120); }, nullptr, false, 2, 7},
        {"Setting OK with a new period", [](P_Saijiki* a) { Tool(a, P_Saijiki::ID_TOOL_SETTING); },
         TypeFields("910", "605", "120", "40", "3"), false, 0, 3},
        {"Setting OK with a new cell size", [](P_Saijiki* a) { Tool(a, P_Saijiki::ID_TOOL_SETTING); },
         TypeFields("910", "605", "150", "40", "7"), false, 0, 7},
        {"End", [](P_Saijiki* a) { Tool(a, P_Saijiki::ID_TOOL_END); }, nullptr, true, 0, 0},
        {"the close box", [](P_Saijiki* a) { a->Close(); }, nullptr, true, 0, 0},
    };
    return roads;
  }

  // The road taken, with the question answered `answer` when one comes (none expected when 0).
  static void Take(const Road& road, P_Saijiki* almanac, int answer, std::vector<ShownBox>* shown) {
    if (road.settings && answer) {
      wxTEST_DIALOG(road.take(almanac),
                    ExpectDialog<A_SaijikiSetting>(SaijikiSettingAnswer{road.settings, "ID_BUTTON2"}),
                    ExpectMessage(shown, answer));
    } else if (road.settings) {
      wxTEST_DIALOG(road.take(almanac),
                    ExpectDialog<A_SaijikiSetting>(SaijikiSettingAnswer{road.settings, "ID_BUTTON2"}));
    } else if (answer) {
      wxTEST_DIALOG(road.take(almanac), ExpectMessage(shown, answer));
    } else {
      EXPECT_NO_DIALOG(road.take(almanac));
    }
  }
};

const char* const kOtherYear = "2,1999/01,older,\n";

}  // namespace

TEST_F(SaijikiNotesTest, EveryRoadAsksBeforeUnsavedNotesGoAndDoesWhatTheAnswerSays) {
  const int year = ThisYear();
  const std::string saved = wxString::Format("2,1999/01,older,\n2,%d/01,typed<comma> not entered,\n", year + 1)
                                .ToStdString();
  const struct {
    int answer;
    const char* why;
  } answers[] = {{wxID_YES, "Yes saves as Save does, then goes on"},
                 {wxID_NO, "No drops the notes and goes on"},
                 {wxID_CANCEL, "Cancel stays with the notes"}};
  for (const Road& road : Roads()) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(road.name) + ": " + a.why);
      ASSERT_TRUE(m_program.WriteFile(File(), kOtherYear));
      StoreSettings({"Saijiki_APeriodOfYears=7", "Saijiki_CellSizeWidth=120"});
      P_Saijiki* almanac = Open();
      wxWeakRef<wxFrame> alive(almanac);
      EXPECT_NO_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR));  // nothing typed: no question
      // Typed into January of next year, the editor still open.
      TypeWithoutEntering(almanac, 0, 0, "typed, not entered");

      std::vector<ShownBox> shown;
      Take(road, almanac, a.answer, &shown);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].message, "The almanac has notes that have not been saved.\nDo you want to save them?");
      EXPECT_EQ(shown[0].caption, "Duzi Veved, Saijiki");
      EXPECT_EQ(shown[0].buttons, "Yes|No|Cancel");
      EXPECT_EQ(m_program.ReadFile(File()), a.answer == wxID_YES ? saved : std::string(kOtherYear));

      if (a.answer == wxID_CANCEL) {
        ASSERT_TRUE(alive);
        EXPECT_EQ(almanac->m_startDate.GetYear(), year + 1) << "the period stays";
        EXPECT_EQ(almanac->m_grid->GetNumberCols(), 7);
        EXPECT_EQ(almanac->m_grid->GetColSize(0), 120);
        EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "typed, not entered") << "the note stays";
        EXPECT_EQ(Stored("Saijiki_APeriodOfYears="), "7") << "the settings stay as they were";
        EXPECT_EQ(Stored("Saijiki_CellSizeWidth="), "120");
        // The note is still asked about: a second try, answered No, goes on.
        shown.clear();
        Take(road, almanac, wxID_NO, &shown);
        EXPECT_EQ(shown.size(), 1u);
      }
      if (road.closes) {
        EXPECT_TRUE(WaitUntil([&] { return !alive; })) << "the window went";
        continue;
      }
      ASSERT_TRUE(alive);
      EXPECT_EQ(almanac->m_startDate.GetYear(), year + road.startYearAfter);
      EXPECT_EQ(almanac->m_grid->GetNumberCols(), road.columnsAfter);
      if (a.answer == wxID_YES) {
        // The note went into the held lines with the save: a close now has nothing to ask.
        EXPECT_NO_DIALOG(almanac->Close());
        EXPECT_TRUE(WaitUntil([&] { return !alive; }));
        continue;
      }
      almanac->Destroy();
      PumpEvents();
    }
  }
}

TEST_F(SaijikiNotesTest, NoRoadAsksWhenTheCellsHoldNothingUnsaved) {
  const int year = ThisYear();
  ASSERT_TRUE(m_program.WriteFile(File(), wxString::Format("2,%d/06,kept,\n", year + 1).ToStdString()));
  const struct {
    const char* why;
    std::function<void(P_Saijiki*)> touch;
  } cases[] = {
      {"nothing touched", [](P_Saijiki*) {}},
      {"a note changed and changed back", [](P_Saijiki* a) {
         a->m_grid->SetCellValue(5, 0, "changed");
         a->m_grid->SetCellValue(5, 0, "kept");
       }},
      {"line breaks alone, which a save does not write", [](P_Saijiki* a) { a->m_grid->SetCellValue(1, 0, "\n\n"); }},
      {"a note saved", [](P_Saijiki* a) {
         a->m_grid->SetCellValue(2, 0, "saved");
         Tool(a, P_Saijiki::ID_TOOL_SAVE);
       }},
  };
  for (const Road& road : Roads()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(road.name) + ": " + c.why);
      StoreSettings({"Saijiki_APeriodOfYears=7", "Saijiki_CellSizeWidth=120"});
      P_Saijiki* almanac = Open();
      wxWeakRef<wxFrame> alive(almanac);
      Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
      c.touch(almanac);
      Take(road, almanac, 0, nullptr);
      if (road.closes) {
        EXPECT_TRUE(WaitUntil([&] { return !alive; }));
        continue;
      }
      EXPECT_EQ(almanac->m_startDate.GetYear(), year + road.startYearAfter) << "the road was taken";
      almanac->Destroy();
      PumpEvents();
    }
  }
}

// Settings OK that changes only the frame size keeps the cells: nothing to ask.
TEST_F(SaijikiNotesTest, ANewFrameSizeAloneAsksNothing) {
  P_Saijiki* almanac = Open();
  almanac->m_grid->SetCellValue(0, 0, "unsaved");
  // Any question would be a dialog the expectations do not name, and fail.
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                ExpectDialog<A_SaijikiSetting>(
                    SaijikiSettingAnswer{TypeFields("800", "605", "120", "40", "7"), "ID_BUTTON2"}));
  EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "unsaved");
  EXPECT_EQ(Status(almanac), "Change has been applied");
  almanac->Destroy();
}

// "Yes" whose save cannot stand (the file could not be read when the window opened) keeps the
// window and its notes: nothing is lost and nothing is written over.
TEST_F(SaijikiNotesTest, AYesWhoseSaveFailsStays) {
  ASSERT_TRUE(m_program.WriteFile(File(), ""));
  BlockFile(File());
  P_Saijiki* almanac = Open();
  wxWeakRef<wxFrame> alive(almanac);
  almanac->m_grid->SetCellValue(0, 0, "unsaved");
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_END), ExpectMessage(&shown, wxID_YES), ExpectMessage(&shown));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].message.Contains("saijiki.dat")) << shown[1].message;
  PumpEvents();
  ASSERT_TRUE(alive);
  EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "unsaved");
  EXPECT_TRUE(wxDirExists(m_program.Abs(File())));
  almanac->Destroy();
  UnblockFile(File());
}
