// The record edit frame's columns show their texts whole: dates, weather labels and the labels of
// the columns, in the language's own texts and the grid's fonts.

#include "EditFrameFixture.h"

#include <wx/dcclient.h>

namespace {

// Times with the widest weekdays and figures, and the weather of the longest English labels.
const char* const kWideRecords =
    "5|1|2026/12/10 (Thu) 02:57:58|Sun||||L||||\n"
    "5|2|2026/12/09 (Wed) 22:58:58|Cloud_then_Sun||||L||||\n"
    "5|3|2026/12/28 (Mon) 08:48:08|Sun_part_Snow||||L||||\n"
    "5|4|2026/12/29 (Tue) 00:00:00|Snow_then_Rain||||L||||\n";

// The width a text needs in a font: its widest line, and the 2 pixels the grid leaves on each side.
int Needed(wxGrid* grid, const wxFont& font, const wxString& text) {
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(font);
  int widest = 0;
  for (const wxString& line : wxSplit(text, '\n', '\0')) widest = std::max(widest, dc.GetTextExtent(line).x);
  return widest + 4;
}

}  // namespace

TEST_F(EditFrameTest, DatesWeatherAndColumnLabelsShowWholeInTheGridsFonts) {
  Month("202612.txt", kWideRecords);
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
    translations->SetLanguage(language);
    // The column labels are the frame's texts, the weather labels the engine's.
    for (const char* domain : {"edit", "engine"}) ASSERT_TRUE(translations->AddCatalog(domain)) << domain;
    Open();
    wxGrid* grid = m_edit->m_grid;
    ASSERT_EQ(grid->GetNumberRows(), 4);
    ASSERT_EQ(Cell(0, m_edit->m_colWeather), wxGetTranslation(wxString::FromUTF8("晴れ")));

    // The system's fonts differ by language and desktop: larger ones here, and the month read again.
    grid->SetDefaultCellFont(grid->GetDefaultCellFont().Scaled(1.3f));
    grid->SetLabelFont(grid->GetLabelFont().Scaled(1.3f));
    ChooseMonth(0);
    ASSERT_EQ(grid->GetNumberRows(), 4);

    for (int column = 0; column < grid->GetNumberCols(); ++column) {
      const wxString label = grid->GetColLabelValue(column);
      EXPECT_GE(grid->GetColSize(column), Needed(grid, grid->GetLabelFont(), label)) << label.utf8_str().data();
    }
    for (int column : {m_edit->m_colTime, m_edit->m_colWeather})
      for (int row = 0; row < grid->GetNumberRows(); ++row)
        EXPECT_GE(grid->GetColSize(column), Needed(grid, grid->GetDefaultCellFont(), Cell(row, column)))
            << Cell(row, column).utf8_str().data();
    // The diary text is free text: its column keeps its width.
    EXPECT_EQ(grid->GetColSize(m_edit->m_colDiary), 300);

    m_edit->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }
}
