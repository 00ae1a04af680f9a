// The read-only view of a long text: its lines, how far it scrolls, and the selection the user makes
// with the mouse and copies.

#include "support/Driver.h"
#include "ui/LargeTextView.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

TEST(LinedText, FindsEveryLineAndTheWidestByColumns) {
  struct Case {
    const char* text;
    std::vector<size_t> starts;  // without the entry one past the end
    size_t widest;
    const char* why;
  };
  const Case cases[] = {
      {"", {0}, 0, "an empty text is one empty line"},
      {"ab\ncd", {0, 3}, 0, "no line feed at the end: the last line is there all the same"},
      {"ab\n", {0, 3}, 0, "a line feed at the end begins an empty last line, as a text field shows it"},
      {"abc\n\xe6\x97\xa5\xe6\x97\xa5\n", {0, 4, 7}, 1, "two wide characters are four columns, more than three letters"},
      {"abcde\n\xe6\x97\xa5\xe6\x97\xa5\n", {0, 6, 9}, 0, "five letters are wider than two wide characters"},
      {"\n\n\n", {0, 1, 2, 3}, 0, "empty lines"},
  };
  for (const Case& c : cases) {
    wxString text = wxString::FromUTF8(c.text);
    const size_t length = text.length();
    const ui::LinedText lined(text);
    std::vector<size_t> starts = c.starts;
    starts.push_back(length + 1);
    EXPECT_EQ(lined.lineStarts, starts) << c.why;
    EXPECT_EQ(lined.widestLine, c.widest) << c.why;
    EXPECT_EQ(lined.text, wxString::FromUTF8(c.text)) << c.why;
    EXPECT_TRUE(text.empty()) << "the text is taken, not copied: " << c.why;
  }
}

class LargeTextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), wxSize(400, 300));
    m_view = new ui::LargeTextView(m_frame, wxID_ANY, wxSize(380, 260), "view");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Show();
    m_frame->Raise();
    ASSERT_TRUE(WaitUntilDrawn(m_view, [] {}));
  }
  void TearDown() override {
    m_frame->Destroy();
    PumpEvents();
  }
  int LineHeight() {
    wxClientDC dc(m_view);
    dc.SetFont(m_view->GetFont());
    return dc.GetTextExtent(wxString::FromUTF8("Ag\xe6\x97\xa5")).GetHeight();
  }
  // The point of the view's window just right of where `before` ends on a line (the line in sight,
  // the view not scrolled sideways).
  wxPoint PointBefore(size_t line, const wxString& before) {
    wxClientDC dc(m_view);
    dc.SetFont(m_view->GetFont());
    int x = 0;
    int y = 0;
    m_view->GetViewStart(&x, &y);
    const int height = LineHeight();
    return wxPoint(3 + dc.GetTextExtent(before).GetWidth() + 1, (static_cast<int>(line) - y) * height + height / 2);
  }
  // Scrolls as far as it goes one way, as a user drags the scroll bar to its end until it moves no
  // more (a wider line than the view knew makes room as it comes in sight).
  void ScrollToEnd(bool sideways) {
    wxPoint last(-1, -1);
    for (int i = 0; i < 20; ++i) {
      int x = 0;
      int y = 0;
      m_view->GetViewStart(&x, &y);
      if (wxPoint(x, y) == last) return;
      last = wxPoint(x, y);
      m_view->Scroll(sideways ? 1 << 20 : x, sideways ? y : 1 << 20);
      m_view->Update();
      PumpEvents();
    }
    ADD_FAILURE() << "the view never stopped scrolling";
  }

  wxFrame* m_frame = nullptr;
  ui::LargeTextView* m_view = nullptr;
};

// Every line can be scrolled to and every line's end reached: the view lays out none of them, so
// it must know how far it goes. The widest line by columns is not always the widest on screen.
TEST_F(LargeTextViewTest, ScrollsToTheLastLineAndToTheEndOfTheWidestLine) {
  wxString text;
  text << wxString('W', 700) << "\n";  // wider on screen than the next, with fewer columns
  text << wxString(wxUniChar(0x65E5), 400) << "\n";
  for (int i = 0; i < 3000; ++i) text << "line " << i << "\n";
  text << "the last line";
  m_view->SetText(text);
  ASSERT_EQ(m_view->GetNumberOfLines(), 3003u);

  ScrollToEnd(false);
  int x = 0;
  int y = 0;
  m_view->GetViewStart(&x, &y);
  EXPECT_GE(y + m_view->GetClientSize().y / LineHeight(), 3003) << "the last line is in sight, whole";
  const size_t lastStart = m_view->GetValue().length() - wxString("the last line").length();
  EXPECT_EQ(m_view->PositionAt(wxPoint(1, m_view->GetClientSize().y - 2)), lastStart);

  m_view->Scroll(0, 0);
  ScrollToEnd(true);
  EXPECT_EQ(m_view->PositionAt(wxPoint(m_view->GetClientSize().x - 2, PointBefore(0, "").y)), 700u)
      << "the end of the widest line is in sight";
}

// The user selects by dragging and by Shift with a click, copies with Ctrl+C and selects all with
// Ctrl+A; a new text comes without the old selection, from its top.
TEST_F(LargeTextViewTest, TheMouseSelectsAndTheKeysCopyAndSelectAll) {
  const wxString text = wxString::FromUTF8("first line\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe8\xa1\x8c\nthird line\n");
  m_view->SetText(text);
  PumpEvents();
  wxUIActionSimulator user;
  ASSERT_TRUE(MovePointer(user, m_view->ClientToScreen(PointBefore(0, "fir"))));
  user.MouseDown();
  ASSERT_TRUE(MovePointer(user, m_view->ClientToScreen(PointBefore(1, wxString::FromUTF8("\xe6\x97\xa5\xe6\x9c\xac")))));
  user.MouseUp();
  ASSERT_TRUE(WaitUntil([&] { return !m_view->HasCapture(); }));
  EXPECT_EQ(m_view->GetStringSelection(), wxString::FromUTF8("st line\n\xe6\x97\xa5\xe6\x9c\xac"));

  user.Char('C', wxMOD_CONTROL);
  ASSERT_TRUE(WaitUntil([] {
    if (!wxTheClipboard->Open()) return false;
    wxTextDataObject copied;
    const bool got = wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    return got && copied.GetText() == wxString::FromUTF8("st line\n\xe6\x97\xa5\xe6\x9c\xac");
  })) << "Ctrl+C copies the selection";

  // Shift with a click moves the selection's end, its start stays.
  ASSERT_TRUE(MovePointer(user, m_view->ClientToScreen(PointBefore(2, "thi"))));
  user.KeyDown(WXK_SHIFT);
  user.MouseClick();
  user.KeyUp(WXK_SHIFT);
  ASSERT_TRUE(WaitUntil([&] { return m_view->GetStringSelection().EndsWith("thi"); }));
  EXPECT_EQ(m_view->GetStringSelection(),
            wxString::FromUTF8("st line\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe8\xa1\x8c\nthi"));

  user.Char('A', wxMOD_CONTROL);
  ASSERT_TRUE(WaitUntil([&] { return m_view->GetStringSelection() == text; })) << "Ctrl+A selects all";

  wxString many;
  for (int i = 0; i < 200; ++i) many << "row " << i << "\n";
  m_view->Scroll(0, 150);
  m_view->SetText(many);
  int x = -1;
  int y = -1;
  m_view->GetViewStart(&x, &y);
  EXPECT_EQ(wxPoint(x, y), wxPoint(0, 0));
  EXPECT_EQ(m_view->GetStringSelection(), "");

  // The keys scroll it as they scroll a text field.
  const auto top = [this] {
    int left = 0;
    int first = 0;
    m_view->GetViewStart(&left, &first);
    return first;
  };
  user.Char(WXK_END, wxMOD_CONTROL);
  ASSERT_TRUE(WaitUntil([&] { return top() + m_view->GetClientSize().y / LineHeight() >= 201; }))
      << "Ctrl+End shows the last line";
  user.Char(WXK_HOME, wxMOD_CONTROL);
  ASSERT_TRUE(WaitUntil([&] { return top() == 0; })) << "Ctrl+Home the first";
  user.Char(WXK_PAGEDOWN);
  EXPECT_TRUE(WaitUntil([&] { return top() > 0; })) << "Page Down a page further";
}

// Ctrl+End shows where the text ends, as in a text field: the last line, and sideways its end,
// whatever the widest line's width (scrolled to the widest line's end, a short last line would stand
// out of sight, the view an empty field).
TEST_F(LargeTextViewTest, ControlEndShowsTheEndOfTheLastLine) {
  const struct {
    const char* why;
    wxString last;
  } cases[] = {
      {"a short last line", "the end"},
      {"a last line wider than the view", wxString('m', 150) + "the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    wxString text = wxString('W', 2000) + "\n";
    for (int i = 0; i < 500; ++i) text << "row " << i << "\n";
    text << c.last;
    m_view->SetText(text);
    m_view->SetFocus();
    ASSERT_TRUE(WaitUntil([this] { return wxWindow::FindFocus() == m_view; }));
    wxUIActionSimulator user;
    user.Char(WXK_END, wxMOD_CONTROL);
    // On the last row in sight the last line's end is in sight: the view's left edge stands before
    // it, its right edge at it or past it.
    ASSERT_TRUE(WaitUntil([&] {
      const int y = (m_view->GetClientSize().y / LineHeight() - 1) * LineHeight() + 1;
      return m_view->PositionAt(wxPoint(1, y)) < text.length() &&
             m_view->PositionAt(wxPoint(m_view->GetClientSize().x - 2, y)) == text.length();
    })) << "the last line's end is in sight";
  }
}

}  // namespace
