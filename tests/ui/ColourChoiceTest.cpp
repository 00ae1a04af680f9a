// The shared colour procedure: the custom colours read from and written to VIEW_CUSTOM_BGCOLOR, the
// starting colour, storing at once on OK and nothing on Cancel, and one run of the real dialog.

#include "support/ColourAnswer.h"
#include "support/DiaryFixture.h"
#include "support/WriteLimit.h"
#include "ui/ColourChoice.h"

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/testing.h>

namespace {

// Repeats `entry` once per custom slot, each followed by a comma; as every "#RRGGBB," is 8
// characters, Mid(0, n * 8) of the result keeps its first n entries, e.g. 14 * 8 after two others
// makes sixteen.
wxString SixteenTimes(const wxString& entry) {
  wxString value;
  for (int slot = 0; slot < wxColourData::NUM_CUSTOM; ++slot) value << entry << ",";
  return value;
}

// Reads a stored value into the dialog's data and writes it back, so each case sees what reading
// made of every slot in the form that is stored.
wxString CustomColoursOf(const wxString& value) {
  wxColourData data;
  ui::ReadCustomColours(value, data);
  return ui::CustomColoursValue(data);
}


}  // namespace

TEST(ColourChoice, ReadsTheStoredCustomColoursSlotBySlot) {
  struct Case {
    const char* value;
    wxString expected;
    const char* why;
  };
  // The default colour as one stored entry, for a slot that has nothing readable to repeat.
  const wxString teal = "#40BFBF,";
  const Case cases[] = {
      {"", SixteenTimes("#40BFBF"), "nothing stored: the default colour in every slot"},
      {"#FF0000,#00FF00,#0000FF,", "#FF0000,#00FF00," + SixteenTimes("#0000FF").Mid(0, 14 * 8),
       "past the last entry the last colour repeats"},
      {"#FF0000,,nocolour,#00FF00,", "#FF0000,#FF0000,#FF0000," + SixteenTimes("#00FF00").Mid(0, 13 * 8),
       "an empty or unreadable entry repeats the colour before it"},
      {"nocolour,#123456,", teal + SixteenTimes("#123456").Mid(0, 15 * 8),
       "an unreadable first entry takes the default colour"},
      {"#abcdef,", SixteenTimes("#ABCDEF"), "written back in upper case"},
  };
  // The reason is streamed so that a failing case says which rule broke.
  for (const Case& c : cases) EXPECT_EQ(CustomColoursOf(c.value), c.expected) << c.why;
}

TEST(ColourChoice, WritesSixteenEntriesEvenForSlotsWithoutAColour) {
  wxColourData data;
  ui::ReadCustomColours("#010203,", data);
  // An invalid colour in slot 4: writing must still give all sixteen entries, 128 characters, with
  // the default there, while slot 5 keeps the read colour.
  data.SetCustomColour(4, wxColour());
  const wxString value = ui::CustomColoursValue(data);
  EXPECT_EQ(value.length(), 128u);
  EXPECT_EQ(value.Mid(4 * 8, 8), "#40BFBF,");
  EXPECT_EQ(value.Mid(5 * 8, 8), "#010203,");
}

TEST(ColourChoice, ColourTextsBothWays) {
  EXPECT_EQ(ui::ColourText(wxColour(1, 171, 255)), "#01ABFF");
  EXPECT_EQ(ui::ColourText(ui::ColourFromText("#c0c0c0")), "#C0C0C0");
  EXPECT_FALSE(ui::ColourFromText("").IsOk());
  EXPECT_FALSE(ui::ColourFromText("not a colour").IsOk());
}

class PickColourTest : public DiaryTest {
 protected:
  // What the settings hold under VIEW_CUSTOM_BGCOLOR after the procedure ran.
  wxString StoredCustomColours() { return Index().GetCustomBgColor(); }
};

TEST_F(PickColourTest, OkStoresTheCustomColoursAtOnceAndGivesTheColour) {
  // One stored entry fills all sixteen slots; the answer picks #112233 and sets slot 2, so the
  // store expected below is two entries of #102030, #AABBCC, then thirteen of #102030.
  ASSERT_TRUE(Index().SaveSettings(wxArrayString(1, wxString("VIEW_CUSTOM_BGCOLOR=#102030,"))));
  ColourAnswer answer(wxColour(0x11, 0x22, 0x33), {{2, wxColour(0xAA, 0xBB, 0xCC)}});
  wxColour chosen;
  ASSERT_TRUE(ui::PickColour(nullptr, "Select background color", wxColour(5, 6, 7), &chosen));

  EXPECT_EQ(ui::ColourText(chosen), "#112233");
  EXPECT_EQ(answer.title, "Select background color");
  EXPECT_EQ(ui::ColourText(answer.shown.GetColour()), "#050607");
  EXPECT_EQ(ui::ColourText(answer.shown.GetCustomColour(15)), "#102030");
  EXPECT_TRUE(answer.shown.GetChooseFull());
  EXPECT_EQ(StoredCustomColours(), "#102030,#102030,#AABBCC," + SixteenTimes("#102030").Mid(0, 13 * 8));
}

TEST_F(PickColourTest, CancelStoresNothingAndAnInvalidStartTakesTheLastCustomColour) {
  // Slot 15 is the last stored entry repeated, #405060, which an unreadable start colour falls
  // back to.
  ASSERT_TRUE(Index().SaveSettings(wxArrayString(1, wxString("VIEW_CUSTOM_BGCOLOR=#102030,#405060,"))));
  // The whole settings file's bytes, to prove below that Cancel writes nothing at all.
  const std::string before = m_program.ReadFile("kestrum/kestrum.cfg");
  ColourAnswer answer = ColourAnswer::Cancelling();
  wxColour chosen(1, 2, 3);
  EXPECT_FALSE(ui::PickColour(nullptr, "Select background color", ui::ColourFromText("bad"), &chosen));

  EXPECT_EQ(answer.runs, 1);
  EXPECT_EQ(ui::ColourText(answer.shown.GetColour()), "#405060");
  // Cancel leaves the caller's colour as it was.
  EXPECT_EQ(ui::ColourText(chosen), "#010203");
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), before);
}

TEST_F(PickColourTest, ACustomColourStoreThatFailsIsReportedAndTheColourStillCounts) {
  const std::string before = m_program.ReadFile("kestrum/kestrum.cfg");
  ColourAnswer answer(wxColour(0x11, 0x22, 0x33));
  wxColour chosen;
  bool ok = false;
  wxString message;
  {
    // Writes past 16 bytes fail; the inner block lifts the limit before the file is read for
    // comparison.
    const WriteLimit diskFull(16);
    // The failed store's message box is answered by ExpectMessage, which keeps its text;
    // PickColour still returns true with the chosen colour.
    wxTEST_DIALOG(ok = ui::PickColour(nullptr, "Select font color", wxColour(5, 6, 7), &chosen),
                  ExpectMessage(&message));
  }
  EXPECT_TRUE(ok);
  EXPECT_EQ(ui::ColourText(chosen), "#112233");
  EXPECT_TRUE(message.StartsWith("The settings could not be stored in:\n")) << message;
  EXPECT_TRUE(message.Contains(m_program.Abs("kestrum/kestrum.cfg"))) << message;
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), before);
}

// The real GTK dialog, once: it runs modally and its end with OK stores sixteen entries.
TEST_F(PickColourTest, TheRealDialogRunsAndStores) {
  // A shown parent window for the real dialog to run over.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "parent");
  frame->Show();
  wxColour chosen;
  bool ok = false;
  wxTEST_DIALOG(ok = ui::PickColour(frame, "Select background color", wxColour(9, 8, 7), &chosen),
                wxExpectDismissableModal<wxColourDialog>(wxID_OK));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(chosen.IsOk());
  // Sixteen entries of 8 characters each were stored.
  EXPECT_EQ(StoredCustomColours().length(), 128u);
  frame->Destroy();
}
