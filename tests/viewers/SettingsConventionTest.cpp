// The pieces of the settings convention that every viewer shares: the key scan, the present-size
// lines, the frame size read from setting lines and applied to a frame (never below its layout).

#include "ViewerFixture.h"

#include <wx/frame.h>
#include <wx/sizer.h>

// Each line is given to the first key, in key order, that it contains anywhere. Its value is the
// line with every copy of that key removed, and a later line of the same key replaces an earlier
// one. So "B_KEY=A_KEY=7" belongs to A_KEY, which comes first in the list, and keeps "B_KEY=7".
TEST(SettingsConvention, TheScanTakesTheFirstKeyALineHoldsAndTheLastLineOfEachKey) {
  // The keys end in "=", so a bare "A_KEY" matches none, and "A_KEY_LONG=9" holds no "A_KEY="
  // because "_" follows the name.
  const std::vector<wxString> keys = {"A_KEY=", "B_KEY=", "A_KEY_LONG="};
  struct Case {
    const char* why;
    std::vector<wxString> lines;
    // One entry per key, in the order of keys: std::nullopt where no line held the key, an empty
    // string where a line held it with nothing after.
    std::vector<std::optional<wxString>> values;
  };
  const Case cases[] = {
      {"no lines, no values", {}, {std::nullopt, std::nullopt, std::nullopt}},
      {"a plain line each", {"A_KEY=1", "B_KEY=2"}, {wxString("1"), wxString("2"), std::nullopt}},
      {"a later line wins", {"A_KEY=1", "A_KEY=3"}, {wxString("3"), std::nullopt, std::nullopt}},
      {"an empty value is a value", {"B_KEY="}, {std::nullopt, wxString(""), std::nullopt}},
      {"the key anywhere, every copy removed", {"#A_KEY=5A_KEY=6"}, {wxString("#56"), std::nullopt, std::nullopt}},
      {"the first key in key order decides the line", {"B_KEY=A_KEY=7"},
       {wxString("B_KEY=7"), std::nullopt, std::nullopt}},
      {"a longer key is a key of its own", {"A_KEY_LONG=9"}, {std::nullopt, std::nullopt, wxString("9")}},
      {"lines without a key pass", {"C_KEY=1", "", "A_KEY"}, {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    wxArrayString lines;
    for (const wxString& line : c.lines) lines.Add(line);
    EXPECT_EQ(ScanSettingValues(lines, keys), c.values);
  }
}

// The number is read from the start of the value: leading blanks and one sign are taken, then
// digits up to the first other character. A value with no digits, or no line at all, gives 0, and
// "48 0" reads as 48.
TEST(SettingsConvention, TheFrameSizeIsReadByLeadingWholeNumbers) {
  struct Case {
    const char* why;
    std::vector<wxString> lines;
    wxSize size;
  };
  const Case cases[] = {
      {"the defaults", {"TextViewer_FrameSizeWidth=600", "TextViewer_FrameSizeHeight=600"}, {600, 600}},
      {"a letter ends the number", {"TextViewer_FrameSizeWidth=640a", "TextViewer_FrameSizeHeight=48 0"}, {640, 48}},
      {"blanks and a sign before the digits", {"TextViewer_FrameSizeWidth= +700", "TextViewer_FrameSizeHeight=-5"},
       {700, -5}},
      {"empty or no number is 0", {"TextViewer_FrameSizeWidth=", "TextViewer_FrameSizeHeight=wide"}, {0, 0}},
      {"no line is 0", {}, {0, 0}},
      {"the later line wins", {"TextViewer_FrameSizeWidth=300", "TextViewer_FrameSizeWidth=400"}, {400, 0}},
      {"another window's keys are not read", {"MultiViewer_FrameSizeWidth=300"}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    wxArrayString lines;
    for (const wxString& line : c.lines) lines.Add(line);
    // Only the keys named by kTextViewerFrameSize are looked at.
    EXPECT_EQ(FrameSizeFromLines(lines, kTextViewerFrameSize), c.size);
  }
}

// Each side is raised to the minimum's side, so {-5, 480} against {200, 100} gives 200 wide and
// keeps 480 high.
TEST(SettingsConvention, AFrameSizeIsNeverBelowTheLayoutsMinimum) {
  EXPECT_EQ(FrameSizeWithinMinimum({640, 480}, {200, 100}), wxSize(640, 480));
  EXPECT_EQ(FrameSizeWithinMinimum({0, 0}, {200, 100}), wxSize(200, 100));
  EXPECT_EQ(FrameSizeWithinMinimum({-5, 480}, {200, 100}), wxSize(200, 480));
  // A minimum side of wxDefaultCoord sets no floor, so the width stays 150 while the height of 50
  // rises to 100.
  EXPECT_EQ(FrameSizeWithinMinimum({150, 50}, {wxDefaultCoord, 100}), wxSize(150, 100)) << "an unset side is free";
}

class FrameSizeOnAFrame : public ViewerTest {
 protected:
  // A frame whose layout needs at least 400 x 250 pixels of client area (more than the least page).
  wxFrame* MakeFrame() {
    auto* frame = new wxFrame(m_frame, wxID_ANY, "sized");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The child asks for 400 x 250 and SetSizeHints copies the sizer's minimum onto the frame, so
    // the frame's own minimum is at least that. The caller destroys the frame.
    sizer->Add(new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 250)), 1, wxEXPAND);
    frame->SetSizer(sizer);
    sizer->SetSizeHints(frame);
    frame->Show();
    return frame;
  }
};

TEST_F(FrameSizeOnAFrame, ApplyingSetsTheOuterSizeAndKeepsThePosition) {
  wxFrame* frame = MakeFrame();
  frame->Move(40, 60);
  // The position is read back after the move rather than taken as 40, 60, so the check holds
  // wherever the window manager placed the frame.
  const wxPoint position = frame->GetPosition();
  ApplyFrameSize(*frame, Lines({"TextViewer_FrameSizeWidth=640", "TextViewer_FrameSizeHeight=480"}),
                 kTextViewerFrameSize);
  // GetSize is the outer size, borders included, and CurrentSizeLines reports that same outer
  // size.
  EXPECT_EQ(frame->GetSize(), wxSize(640, 480));
  EXPECT_EQ(frame->GetPosition(), position);
  EXPECT_EQ(CurrentSizeLines(*frame), Lines({"Current_FrameSizeWidth=640", "Current_FrameSizeHeight=480"}));
  frame->Destroy();
}

TEST_F(FrameSizeOnAFrame, AnEmptyOrZeroSizeGivesTheLayoutsMinimum) {
  wxFrame* frame = MakeFrame();
  const wxSize minimum = frame->GetMinSize();
  ASSERT_GE(minimum.GetWidth(), 400);
  ASSERT_GE(minimum.GetHeight(), 250);
  for (const wxArrayString& lines : {Lines({"TextViewer_FrameSizeWidth=", "TextViewer_FrameSizeHeight=0"}),
                                     Lines({"TextViewer_FrameSizeWidth=x", "TextViewer_FrameSizeHeight=-30"}),
                                     wxArrayString()}) {
    // The frame is enlarged before each apply, so a pass cannot come from the size the previous
    // set left.
    frame->SetSize(700, 700);
    ApplyFrameSize(*frame, lines, kTextViewerFrameSize);
    EXPECT_EQ(frame->GetSize(), minimum);
  }
  frame->Destroy();
}
