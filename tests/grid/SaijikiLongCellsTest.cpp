// The almanac with month texts far longer than their cells: a month cell draws what wx's wrapping
// renderer draws while wrapping only what the cell shows; a repaint, a click and a typed entry lay
// out only the cells they changed; and a burst typed at the end of a long text and entered is what
// the file then stores.

#include "SaijikiTestSupport.h"

#include "grid/LongTextRenderer.h"
#include "grid/SaijikiFile.h"
#include "support/DrawnCells.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A month's notes of about `characters` characters, far more than a cell shows: Japanese sentences
// without blanks, English ones with commas, a line break now and then.
wxString LongText(int seed, size_t characters = 1200) {
  const wxString sentences[] = {U("朝から雨が降って、傘を持って駅まで歩いた。"), "walked along the river, watched the birds. ",
                                U("夕方に公園を散歩して桜がきれいだった。"), "a quiet evening with an old friend, coffee. "};
  wxString text;
  for (int i = seed; text.length() < characters; ++i) {
    text += sentences[i % 4];
    if (i % 5 == 4) text += '\n';
  }
  return text;
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

TEST_F(SaijikiTest, AMonthCellDrawsWhatWxsWrappingRendererDraws) {
  P_Saijiki* almanac = Open();
  wxGrid* grid = almanac->m_grid;
  const wxGridCellRendererPtr ours(grid->GetCellRenderer(0, 0));
  ASSERT_NE(dynamic_cast<WrappedTextRenderer*>(ours.get()), nullptr)
      << "the cells draw with wx's renderer, which wraps the whole text at every paint";

  wxString japanese;
  for (int i = 0; i < 40; ++i) japanese += U("今日は晴れ、散歩に出た。");
  const struct {
    const char* why;
    wxString text;
  } texts[] = {
      {"Japanese without a blank, far past the cell", japanese},
      {"English words with commas and line breaks", LongText(1, 700)},
      {"a word wider than the cell among short ones", "a b " + wxString('x', 300) + " c d e f g h i j k l m n"},
      {"blank lines, then text", "\n\n\n\n\n\n\n\n\n\n\nfar below"},
      {"lines of their own with blanks and tabs", "first line\n  second\tline  \n\nfourth " + wxString("word ", 60)},
      {"a blank at every break", wxString("ab ", 200)},
      {"pictographs and a combining accent", wxString(U("😀👍🏽 cafe\xCC\x81 "), 1) + wxString(U("雨😀"), 1) + japanese},
      {"the file's own escapes, as typed", "a,b<br>c<comma>d " + LongText(2, 300)},
      {"short", "walk"},
      {"empty", ""},
  };
  struct Size {
    int width;
    int height;
  };
  // The almanac's cell, a narrow one (a character a line), a tall one (many lines shown), one a line
  // high, and ones with no room across or down.
  const Size sizes[] = {{120, 40}, {16, 40}, {120, 300}, {300, 17}, {1, 40}, {120, 1}};
  wxGridCellAutoWrapStringRenderer wxs;
  for (const Size& size : sizes) {
    grid->SetColSize(0, size.width);
    grid->SetRowSize(0, size.height);
    for (const auto& t : texts) {
      SCOPED_TRACE(wxString::Format("%s, %dx%d", t.why, size.width, size.height));
      grid->SetCellValue(0, 0, t.text);
      // Room below the cell, where a line the cut left out would show if it were drawn there.
      for (bool selected : {false, true})
        EXPECT_TRUE(SamePixels(DrawnCell(*ours, grid, 0, 0, selected, 60), DrawnCell(wxs, grid, 0, 0, selected, 60)))
            << (selected ? "selected" : "not selected");
    }
  }

  // Text drawn centred or at the bottom places every line by all the others.
  grid->SetColSize(0, 120);
  grid->SetRowSize(0, 40);
  grid->SetCellValue(0, 0, LongText(3, 500));
  for (const int vertical : {wxALIGN_CENTRE, wxALIGN_BOTTOM}) {
    grid->SetCellAlignment(0, 0, wxALIGN_RIGHT, vertical);
    EXPECT_TRUE(SamePixels(DrawnCell(*ours, grid, 0, 0, false, 60), DrawnCell(wxs, grid, 0, 0, false, 60))) << vertical;
  }
  almanac->Destroy();
}

TEST_F(SaijikiTest, AnActionLaysOutOnlyTheCellsItChanged) {
  // Every shown month holds a long text.
  std::vector<std::string> lines;
  for (int year = ThisYear(); year < ThisYear() + 7; ++year)
    for (int month = 1; month <= 12; ++month) lines.push_back(Utf8(EncodeSaijikiLine(year, month, LongText(month))));
  std::sort(lines.begin(), lines.end());
  std::string file;
  for (const std::string& line : lines) file += line + "\n";
  ASSERT_TRUE(m_program.WriteFile(File(), file));

  P_Saijiki* almanac = Open();
  wxGrid* grid = almanac->m_grid;
  wxWindow* cells = grid->GetGridWindow();
  const auto paintAll = [cells] {
    cells->Refresh();
    cells->Update();
  };
  ASSERT_TRUE(WaitUntilDrawn(cells, [] {}));
  paintAll();
  const long opened = WrappedTextRenderer::Layouts();
  paintAll();
  EXPECT_EQ(WrappedTextRenderer::Layouts(), opened) << "a repaint lays out nothing";

  // A click on a cell moves the cursor there: nothing to lay out anew.
  const int row = 2;
  const int column = 1;
  wxUIActionSimulator user;
  ASSERT_TRUE(MovePointer(user, cells->ClientToScreen(grid->CellToRect(row, column).GetTopLeft() + wxPoint(8, 8))));
  user.MouseClick();
  ASSERT_TRUE(WaitUntil([&] { return grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == column; }));
  paintAll();
  EXPECT_EQ(WrappedTextRenderer::Layouts(), opened) << "a click";

  // A burst typed at the end of the cell's text and entered: that cell alone.
  const wxString before = grid->GetCellValue(row, column);
  wxTextCtrl* field = OpenEditor(almanac, row, column);
  ASSERT_TRUE(field);
  ASSERT_TRUE(TypeIntoField(field, " spring rain"));
  user.Char(WXK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !grid->IsCellEditControlShown(); }));
  EXPECT_EQ(grid->GetCellValue(row, column), before + " spring rain");
  paintAll();
  EXPECT_EQ(WrappedTextRenderer::Layouts(), opened + 1) << "the entered cell and no other";
  almanac->Destroy();
}

TEST_F(SaijikiTest, ABurstTypedIntoALongTextAndEnteredIsStoredExactly) {
  const int year = ThisYear();
  const wxString march = LongText(1, 3000);
  const std::string older = "2,1999/01,older \xFF bytes,";
  const std::string next = Utf8(EncodeSaijikiLine(year + 1, 5, LongText(2, 3000)));
  ASSERT_TRUE(m_program.WriteFile(File(), older + "\n" + Utf8(EncodeSaijikiLine(year, 3, march)) + "\n" + next + "\n"));
  P_Saijiki* almanac = Open();
  wxGrid* grid = almanac->m_grid;
  ASSERT_TRUE(WaitUntilDrawn(grid->GetGridWindow(), [] {}));
  ASSERT_EQ(grid->GetCellValue(2, 0), march);

  wxTextCtrl* field = OpenEditor(almanac, 2, 0);
  ASSERT_TRUE(field);
  ASSERT_TRUE(TypeIntoField(field, " then, a rainbow"));
  wxUIActionSimulator().Char(WXK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !grid->IsCellEditControlShown(); }));
  EXPECT_EQ(grid->GetCellValue(2, 0), march + " then, a rainbow");

  Tool(almanac, P_Saijiki::ID_TOOL_SAVE);
  EXPECT_EQ(Status(almanac), "Save completed");
  EXPECT_EQ(m_program.ReadFile(File()),
            older + "\n" + Utf8(EncodeSaijikiLine(year, 3, march + " then, a rainbow")) + "\n" + next + "\n");
  almanac->Destroy();
}
