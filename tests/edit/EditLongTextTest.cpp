// The record edit frame's cells with texts far longer than they show: every column draws what wx's
// own renderer draws, a text running into the empty cells after it as wx lets it; a record whose
// diary text is megabytes long opens, repaints and has its row and column sized laying out only
// what the cells show, in English and in Japanese, shows its beginning, and its other cells still
// take typed text in place.

#include "EditFrameFixture.h"
#include "grid/LongTextRenderer.h"
#include "support/DrawnCells.h"
#include "support/ShownLanguage.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Sentences repeated to about `characters` characters, on one line.
std::string Repeated(const char* sentence, size_t characters) {
  std::string text;
  for (size_t length = 0; length < characters; length += wxString::FromUTF8(sentence).length()) text += sentence;
  return text;
}

const char kEnglish[] = "walked along the river in the morning, watched the herons and came home for tea. ";
const char kJapanese[] = "朝から雨が降って、傘を持って駅まで歩いた。夕方には晴れて桜がきれいだった。";

class EditLongTextTest : public EditFrameTest {};

}  // namespace

TEST_F(EditLongTextTest, EveryColumnDrawsWhatWxsOwnRendererDraws) {
  const std::string english = Repeated(kEnglish, 3000);
  const std::string japanese = Repeated(kJapanese, 3000);
  // A long diary running into five empty cells; one stopped by its keywords; long keywords running
  // into the empty hyperlink cell up to the position; long texts in every other column; short ones.
  Month("202401.txt",
        "5|1|2024/01/05 (Fri) 10:00:00|Sun|" + japanese + "|" + english + "|tea^|||||\n"
        "5|2|2024/01/06 (Sat) 10:00:00|Rain|walk|" + japanese + "|milk^|L||||\n"
        "5|3|2024/01/07 (Sun) 10:00:00||rest|a|" + Repeated("green tea^", 600) + "|L||||\n"
        "5|" + english + "|" + english + "|Sun|" + english + "|b||" + english + "|" + english + "|" + japanese + "|" +
        english + "|\n"
        "5|5|2024/01/08 (Mon) 10:00:00|Snow|short|short text|tea^|R|a_lin.jpg|a_org.jpg|site^http://x^0|\n");
  Open();
  // The keyword emptied by a replace: the diary runs into a cell coloured as replaced.
  Replace("tea", "", true);
  ASSERT_EQ(Cell(0, m_edit->m_colKeyword), "");
  wxGrid* grid = m_edit->m_grid;
  wxGridCellStringRenderer wxs;
  for (const bool selected : {false, true}) {
    if (selected) grid->SelectRow(0);
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
      for (int column = 0; column < grid->GetNumberCols(); ++column) {
        SCOPED_TRACE(wxString::Format("row %d, column %d%s", row, column, selected ? ", selected" : ""));
        const wxGridCellRendererPtr ours(grid->GetCellRenderer(row, column));
        ASSERT_NE(dynamic_cast<LongTextRenderer*>(ours.get()), nullptr)
            << "wx's renderer measures and lays out the whole text at every paint";
        const bool inSelection = selected && grid->IsInSelection(row, column);
        EXPECT_TRUE(SamePixels(DrawnInRow(*ours, grid, row, column, inSelection),
                               DrawnInRow(wxs, grid, row, column, inSelection)));
      }
    }
  }
}

TEST_F(EditLongTextTest, AMegabytesLongDiaryOpensAndRepaintsLayingOutOnlyWhatShows) {
  const struct {
    const char* language;
    const char* setting;
    const char* sentence;
    const char* typed;
  } cases[] = {
      {"en", "GEN_LANGUAGE=en_GB", kEnglish, "typed theme"},
      {"ja", "GEN_LANGUAGE=ja_JP", kJapanese, "typed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), c.language, {"edit", "engine", "ui"});
    StoreSettings({c.setting});
    const std::string diary = Repeated(c.sentence, 2'000'000);
    const std::string later = "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n";
    Month("202401.txt", "5|1|2024/01/05 (Fri) 10:00:00|Sun|walk|" + diary + "||L||||\n" + later);
    const size_t characters = wxString::FromUTF8(diary).length();

    const unsigned long long before = LongTextRenderer::CharactersLaidOut();
    Open();
    wxGrid* grid = m_edit->m_grid;
    const wxGridCellRendererPtr ours(grid->GetCellRenderer(0, m_edit->m_colDiary));
    ASSERT_NE(dynamic_cast<LongTextRenderer*>(ours.get()), nullptr) << "wx's renderer lays out the whole text";
    int columnsFromDiary = 0;
    for (int column = m_edit->m_colDiary; column < grid->GetNumberCols(); ++column)
      columnsFromDiary += grid->GetColSize(column);
    ASSERT_TRUE(WaitUntilDrawn(grid->GetGridWindow(), [] {}));
    ASSERT_TRUE(WaitUntilDrawn(grid->GetGridWindow(), [] {})) << "a repaint";
    grid->AutoSizeColumn(m_edit->m_colDiary, false);
    grid->AutoSizeRow(0, false);
    ASSERT_TRUE(WaitUntilDrawn(grid->GetGridWindow(), [] {})) << "a repaint after the sizing";
    const unsigned long long laidOut = LongTextRenderer::CharactersLaidOut() - before;
    EXPECT_LT(laidOut, characters / 100) << "of " << characters << " characters, " << laidOut << " laid out";
    // Sized to what the grid's columns from it to the last show of it, never to the whole text.
    EXPECT_GT(grid->GetColSize(m_edit->m_colDiary), columnsFromDiary);
    EXPECT_LT(grid->GetColSize(m_edit->m_colDiary), 3 * columnsFromDiary);

    // The cell shows the text's beginning: as wx draws a beginning longer than the grid is wide.
    wxGridTableBase* table = grid->GetTable();
    const wxString whole = table->GetValue(0, m_edit->m_colDiary);
    const wxImage drawn = DrawnInRow(*ours, grid, 0, m_edit->m_colDiary, false);
    table->SetValue(0, m_edit->m_colDiary, whole.Left(2000));
    wxGridCellStringRenderer wxs;
    EXPECT_TRUE(SamePixels(drawn, DrawnInRow(wxs, grid, 0, m_edit->m_colDiary, false)));
    table->SetValue(0, m_edit->m_colDiary, whole);

    // Another cell of the row takes typed text in place; the save keeps the diary byte for byte.
    m_edit->Raise();
    ASSERT_NO_FATAL_FAILURE(TypeIntoGridCell(grid, 0, m_edit->m_colTheme, c.typed, true));
    Press(m_edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(Status(), U(c.language == std::string("en") ? "Save completed" : "保存しました"));
    const std::string stored = MonthText("202401.txt");
    const std::string expected =
        "5|1|2024/01/05 (Fri) 10:00:00|Sun|" + std::string(c.typed) + "|" + diary + "||L||||\n" + later;
    EXPECT_TRUE(stored == expected) << "the month file as it should be, the typed theme in it";
    m_edit->Destroy();
    PumpEvents();
  }
}
