/*
 * Shows the diary records as a grid of day rows by year columns, each cell listing its day's
 * records, each as a marker and the record's theme (or its diary text when the theme is empty),
 * wrapped to the lines the row allows. FillGrid builds the day table from the records, works out
 * how many lines each record of a day may take from the row height and the four line-size
 * settings, and fills only the cells that have records. RunCellAction maps a clicked cell back
 * through that same table to its records and opens them in a memo, the multi viewer or the text
 * viewer. The mode tool flips between full year and compression and refills the grid.
 */
#include "grid/P_ViewGridTextDiary.h"

#include "grid/A_ViewGridTextDiarySetting.h"
#include "viewers/SettingsDialog.h"

#include <wx/grid.h>
#include <wx/intl.h>

#include <algorithm>
#include <climits>

namespace {

// The marker when the catalogue has none (it then gives its key back); the catalogues hold the same.
const char* const kMarkerKey = wxTRANSLATE("system:gridtext-marker");
const char* const kMarkerSymbol = "\xE2\x97\x87";  // U+25C7 WHITE DIAMOND

}  // namespace

P_ViewGridTextDiary::P_ViewGridTextDiary(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : GridTableFrame(parent, id, {_("Grid Text Diary"), "Grid Text Diary", "ID_PANEL_VGT_DIARY", true, true, false}) {
  Bind(wxEVT_TOOL, &P_ViewGridTextDiary::OnFullYearOrCompression, this, ID_TOOL_MODE);
  Start();
}

P_ViewGridTextDiary::~P_ViewGridTextDiary() = default;

wxString P_ViewGridTextDiary::GridDayMarker() {
  const wxString marker = wxGetTranslation(kMarkerKey);
  return marker == kMarkerKey ? wxString::FromUTF8(kMarkerSymbol) : marker;
}

void P_ViewGridTextDiary::ApplySettings(const wxArrayString& lines) {
  // Members and keys are paired by position, so both lists must keep the same order and length.
  wxString* const members[] = {&m_frameWidth,    &m_frameHeight,     &m_cellBackgroundColour, &m_cellWidth,
                               &m_cellHeight,    &m_wordSize,        &m_lineSizeOne,          &m_lineSizeTwo,
                               &m_lineSizeThree, &m_lineSizeFour,    &m_leftClickAction,      &m_rightClickAction,
                               &m_fullYearOrCompression};
  const auto values = ScanSettingValues(
      lines, {kGridTextDiaryFrameSize.width, kGridTextDiaryFrameSize.height, "GridTextDiary_CellBackgroundColour=",
              "GridTextDiary_CellSizeWidth=", "GridTextDiary_CellSizeHeight=", "GridTextDiary_WordSize=",
              "GridTextDiary_LineSizeOne=", "GridTextDiary_LineSizeTwo=", "GridTextDiary_LineSizeThree=",
              "GridTextDiary_LineSizeFour=", "GridTextDiary_MouseButtonLeftClick=",
              "GridTextDiary_MouseButtonRightClick=", "GridTextDiary_FullYearorCompression="});
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) *members[i] = *values[i];
  ApplyFrameSizeOf(*this, m_frameWidth, m_frameHeight);
  ReadCellSizes();
  const wxString* const lineSizes[] = {&m_lineSizeOne, &m_lineSizeTwo, &m_lineSizeThree, &m_lineSizeFour};
  // Entry i is the number of lines for each record on a day that has i + 1 records.
  for (int i = 0; i < 4; ++i) m_linesPerRecord[i] = GridSettingNumber(*lineSizes[i]);
  // Any value other than exactly "Full" means compression.
  m_fullYear = m_fullYearOrCompression == "Full";
}

bool P_ViewGridTextDiary::RunSettings(wxArrayString& resultLines) {
  return RunSettingsDialog<A_ViewGridTextDiarySetting>(*this, m_index, m_dialogLines, resultLines);
}

void P_ViewGridTextDiary::ClearTable() { ClearGrid(); }

void P_ViewGridTextDiary::ShowModeName() { SetStatus(m_fullYear ? _("Full year") : _("Compression"), 1); }

wxString P_ViewGridTextDiary::CellText(const wxArrayString& records, const std::vector<int>& positions) {
  // The records of a cell share their day, and so their number of lines.
  const int lines = m_linesShownPerRecord[std::min(m_table.dayCounts[positions.front()], 4) - 1];
  // Only the first shown records of the cell are written; the rest are counted in the "+N more"
  // line.
  const int shown = RecordsADayCellShows(static_cast<int>(positions.size()), lines, m_rowLines);
  const wxString marker = GridDayMarker();
  wxString value;
  for (int i = 0; i < shown; ++i) {
    const wxString& record = records[positions[i]];
    wxString text = m_index.GetRecordField(record, "theme");
    if (text.empty()) text = m_index.GetRecordField(record, "diary");
    // A record with neither still shows its marker: every record a cell counts can be seen.
    value += m_index.WrapForGrid(marker + text, m_charsPerLine, lines);
  }
  const int more = static_cast<int>(positions.size()) - shown;
  // The count line ends with a newline like the wrapped texts before it.
  if (more > 0) value += wxString::Format(_("+%d more"), more) + '\n';
  return value;
}

void P_ViewGridTextDiary::FillGrid(const wxArrayString& records) {
  {
    // Holds off repaints while the whole grid is rebuilt; the block ends before the status is set.
    wxGridUpdateLocker batch(m_grid);
    ClearTable();
    m_table = BuildDayTable(m_index, records, m_fullYear);
    // A day of i + 1 records shares the lines its row holds whole; each record keeps at least one.
    m_rowLines = LinesARowHolds(m_rowHeight, INT_MAX);
    // Example: a row of 6 lines and settings 4, 3, 2, 2 give 4 (min of 4 and 6), 3 (min of 3 and
    // 3), 2 (min of 2 and 2) and 1 (min of 2 and 6 / 4 = 1); a setting of 0 or less gives 0 lines
    // for that count.
    for (int i = 0; i < 4; ++i)
      m_linesShownPerRecord[i] =
          m_linesPerRecord[i] > 0 ? std::min(m_linesPerRecord[i], std::max(m_rowLines / (i + 1), 1)) : 0;
    AppendYearColumns(m_table.years, m_colWidth, m_colLabelHeight);
    AppendRowsOfHeight(static_cast<int>(m_table.rows.size()), m_rowHeight);
    for (size_t row = 0; row < m_table.rows.size(); ++row)
      m_grid->SetRowLabelValue(static_cast<int>(row), DayRowLabel(m_table.rows[row]));
    m_grid->SetRowLabelSize(m_rowLabelWidth);

    RecordCellLook look(m_cellBackgroundColour);
    for (size_t row = 0; row < m_table.cells.size(); ++row) {
      for (size_t column = 0; column < m_table.cells[row].size(); ++column) {
        const std::vector<int>& positions = m_table.cells[row][column];
        // Cells without records get neither the look nor a value and keep the grid's defaults.
        if (positions.empty()) continue;
        look.Give(m_grid, static_cast<int>(row), static_cast<int>(column));
        m_grid->SetCellValue(static_cast<int>(row), static_cast<int>(column), CellText(records, positions));
      }
    }
  }
  ShowModeName();
}

void P_ViewGridTextDiary::RunCellAction(int row, int column, const wxString& action, GridChildren& children) {
  // A row or column outside the day table does nothing.
  if (row < 0 || row >= static_cast<int>(m_table.rows.size()) || column < 0 ||
      column >= static_cast<int>(m_table.years.size()))
    return;
  const std::vector<int>& positions = m_table.cells[row][column];
  const wxArrayString& shown = ShownRecords();
  wxArrayString records;
  // The positions index the shown records, so the table must have been built from that same list.
  for (int position : positions) records.Add(shown[position]);

  switch (ParseGridClickAction(action)) {
    case GridClickAction::Memo:
      OpenInMemo(row, column, positions, children);
      break;
    case GridClickAction::MultiViewer:
      // The multi viewer and the text viewer open nothing for an empty cell; only Memo acts on
      // one.
      if (!records.empty()) children.ShowInMultiViewer(this, records, m_viewLines, true);
      break;
    case GridClickAction::TextViewer: {
      if (records.empty()) break;
      wxString text;
      for (const wxString& record : records) text += RecordTextBlock(m_index, record);
      children.ShowInTextViewer(this, text);
      break;
    }
    case GridClickAction::None:
      break;
  }
}

void P_ViewGridTextDiary::OpenInMemo(int row, int column, const std::vector<int>& positions, GridChildren& children) {
  const int year = m_table.years[column];
  const DayRow& day = m_table.rows[row];
  // 2/29 of a common year names no date: an empty cell opens nothing, a filled one (only imported
  // records can fill it) opens its record at the record's own time.
  const bool realDate = IsRealDate(year, day.month, day.day);
  const wxDateTime cellDate =
      realDate ? wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day.day), static_cast<wxDateTime::Month>(day.month - 1),
                            year, 0, 0, 0)
               : wxDateTime();
  if (positions.empty()) {
    // An empty cell of a real date opens the memo for that date with no record.
    if (realDate) children.OpenInMemo(this, true, cellDate, wxEmptyString);
    return;
  }
  // Clicking the same cell again steps to its next record and wraps around: with three records,
  // clicks open positions 0, 1, 2, 0; a cell with another list starts again at 0.
  m_cyclePosition = positions == m_cycleList ? (m_cyclePosition + 1) % static_cast<int>(positions.size()) : 0;
  m_cycleList = positions;
  const wxString& record = ShownRecords()[positions[m_cyclePosition]];
  if (realDate)
    children.OpenInMemo(this, false, cellDate, record);
  else
    children.OpenStoredInMemo(this, m_index, record);
}

void P_ViewGridTextDiary::OnFullYearOrCompression(wxCommandEvent&) {
  // m_fullYearOrCompression keeps the value that was read, so a later ApplySettings sets the
  // stored mode again.
  m_fullYear = !m_fullYear;
  FillGrid(ShownRecords());
}
