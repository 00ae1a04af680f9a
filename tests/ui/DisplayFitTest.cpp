// Fitting windows to the display: the rectangle arithmetic, and a shown window fitted again when
// the frame around its client area changes after it is shown (as when a window manager tells the
// size of the frame it draws, which the toolkit then adds to the window).

#include "support/Driver.h"
#include "ui/DisplayFit.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/statusbr.h>

TEST(DisplayFit, ARectangleIsMadeNoLargerThanTheAreaAndMovedTheLeastIntoIt) {
  const wxRect area(0, 20, 800, 580);
  struct Case {
    const char* reason;
    wxRect rect;
    wxRect fitted;
  };
  const Case cases[] = {
      {"within the area: kept", {10, 30, 300, 200}, {10, 30, 300, 200}},
      {"past the right edge: moved left", {700, 30, 300, 200}, {500, 30, 300, 200}},
      {"above the area (a panel at the top): moved down", {10, 0, 300, 200}, {10, 20, 300, 200}},
      {"wider than the area: as wide, at its left edge", {-50, 30, 1000, 200}, {0, 30, 800, 200}},
      {"taller than the area, below it: as tall, at its top", {10, 700, 300, 900}, {10, 20, 300, 580}},
  };
  for (const Case& c : cases) {
    const wxRect fitted = ui::RectWithin(c.rect, area);
    EXPECT_EQ(fitted, c.fitted) << c.reason << ": " << fitted.x << "," << fitted.y << " " << fitted.width << "x"
                                << fitted.height;
  }
}

// The program may make a shown window larger than the display (so may a user); that stands. When
// the frame around the window's client area changes afterwards, the window is fitted again.
TEST(DisplayFit, AShownWindowIsFittedAgainWhenItsFrameChangesAndItNoLongerFits) {
  ui::FitWindowsToDisplayWhenShown();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
  frame->Show();
  ASSERT_TRUE(WaitUntilPlaced(frame));
  const wxRect area = ui::DisplayAreaOf(*frame);
  ASSERT_TRUE(area.Contains(frame->GetScreenRect()));

  const wxSize larger(area.width + 60, area.height + 40);
  frame->SetSize(larger);
  ASSERT_TRUE(WaitUntilPlaced(frame));
  EXPECT_EQ(frame->GetSize(), larger) << "a size the program chose is kept while the frame stays the same";

  // A status bar stands in for the desktop's frame: the client area shrinks inside the same window.
  frame->SetStatusBar(new wxStatusBar(frame, wxID_ANY));
  frame->SendSizeEvent();
  EXPECT_TRUE(WaitUntil([&] { return area.Contains(frame->GetScreenRect()); }))
      << frame->GetSize().x << "x" << frame->GetSize().y << " on " << area.width << "x" << area.height;
  frame->Destroy();
  PumpEvents();
}

// A window narrower than its title is widened to show it; a minimum its controls need stays: only a
// minimum narrower than the title grows. (A window sized to almost nothing while it was shown had
// its minimum lowered to the title's width, and could be made smaller than its controls.)
TEST(DisplayFit, WideningToShowTheTitleNeverLowersTheMinimum) {
  const wxString title = "A title of some length, longer than a narrow window";
  wxFrame probe(nullptr, wxID_ANY, title);
  const wxFont bold = probe.GetFont().Bold();
  int titleWidth = 0;
  probe.GetTextExtent(title, &titleWidth, nullptr, nullptr, nullptr, &bold);
  struct Case {
    const char* reason;
    int minimumWidth;
    int expectedMinimum;
  };
  const Case cases[] = {
      {"a minimum wider than the title: kept", titleWidth + 400, titleWidth + 400},
      {"a minimum narrower than the title: grows to show it", 80, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    wxFrame frame(nullptr, wxID_ANY, title);
    // Narrower than its minimum, as a window the toolkit sized to almost nothing is.
    frame.SetSize(wxSize(40, 200));
    frame.SetMinSize(wxSize(c.minimumWidth, 100));
    ASSERT_EQ(frame.GetSize().x, 40);
    ui::WidenToShowTitle(frame);
    const int minimum = frame.GetMinSize().x;
    if (c.expectedMinimum > 0) EXPECT_EQ(minimum, c.expectedMinimum);
    else EXPECT_GT(minimum, titleWidth);
    EXPECT_GE(frame.GetSize().x, std::max(minimum, titleWidth));
    EXPECT_EQ(frame.GetMinSize().y, 100);
  }
}
