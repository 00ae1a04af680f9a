/*
 * Reads this viewer's settings into string members and derives the frame size, cell sizes and
 * lines per cell from them. FillGrid builds a year table from the records, keeps each column's
 * record positions in m_cellRecords and writes a text into each cell that has a record. A click
 * maps its cell back through m_cellRecords to a position in ShownRecords and runs that mouse
 * button's action on the record found there.
 */
#include "grid/P_ViewGridTextFile.h"

#include "grid/A_ViewGridTextFilerSetting.h"
#include "grid/GridTables.h"
#include "viewers/SettingsDialog.h"

#include <wx/grid.h>
#include <wx/intl.h>

P_ViewGridTextFile::P_ViewGridTextFile(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : GridTableFrame(parent, id, {_("Grid Text Filer"), "Grid Text File", "ID_PANEL_VGT_FILE", true, false, true}) {
  Start();
}

P_ViewGridTextFile::~P_ViewGridTextFile() = default;

void P_ViewGridTextFile::ApplySettings(const wxArrayString& lines) {
  // Each member takes the value of the key at the same position in the list below, so the two
  // lists must keep one order and length; a key the lines lack leaves its member as it was.
  wxString* const members[] = {&m_frameWidth, &m_frameHeight,     &m_cellBackgroundColour, &m_cellWidth,
                               &m_cellHeight, &m_wordSize,        &m_lineSize,             &m_leftClickAction,
                               &m_rightClickAction, &m_cellContents};
  const auto values = ScanSettingValues(
      lines, {kGridTextFileFrameSize.width, kGridTextFileFrameSize.height, "GridTextFiler_CellBackgroundColour=",
              "GridTextFiler_CellSizeWidth=", "GridTextFiler_CellSizeHeight=", "GridTextFiler_WordSize=",
              "GridTextFiler_LineSize=", "GridTextFiler_MouseButtonLeftClick=",
              "GridTextFiler_MouseButtonRightClick=", "GridTextFiler_ContentsOftheCell="});
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) *members[i] = *values[i];
  ApplyFrameSizeOf(*this, m_frameWidth, m_frameHeight);
  ReadCellSizes();
  // Read only after m_lineSize has taken its new value; FillGrid turns it into the lines a cell
  // shows.
  m_linesPerCell = GridSettingNumber(m_lineSize);
}

bool P_ViewGridTextFile::RunSettings(wxArrayString& resultLines) {
  return RunSettingsDialog<A_ViewGridTextFilerSetting>(*this, m_index, m_dialogLines, resultLines);
}

void P_ViewGridTextFile::ClearTable() { ClearGrid(); }

wxString P_ViewGridTextFile::CellText(const wxString& record) {
  const wxString theme = m_index.GetRecordField(record, "theme");
  const wxString diary = m_index.GetRecordField(record, "diary");
  // The theme ends its line; the diary text begins the next.
  const wxString contents = m_cellContents == "Thema&Diary" ? ThemeThenDiary(theme, diary, "\n")
                            : m_cellContents == "Thema"      ? theme
                                                             : diary;
  const wxString date = m_index.ExtractDatePart(m_index.GetRecordField(record, "time"));
  return m_index.WrapFileForGrid(date, contents, m_charsPerLine, m_linesShown, " ");
}

void P_ViewGridTextFile::FillGrid(const wxArrayString& records) {
  // Redrawing is held back until the locker goes out of scope at the end of the fill.
  wxGridUpdateLocker batch(m_grid);
  ClearTable();
  YearTable table = BuildYearTable(m_index, records);
  m_rowCount = table.rowCount;
  m_columnCount = static_cast<int>(table.years.size());
  m_firstRecordYear = table.years.empty() ? 0 : table.years.front();
  m_columnLabels.clear();
  for (int year : table.years) m_columnLabels.push_back(wxString::Format("%d", year));
  // Only the columns are moved out, so table.years stays valid for AppendYearColumns below.
  m_cellRecords = std::move(table.columns);
  // Must be set before the cells are written, because CellText wraps each text to m_linesShown
  // lines.
  m_linesShown = LinesARowHolds(m_rowHeight, m_linesPerCell);

  AppendYearColumns(table.years, m_colWidth, m_colLabelHeight);
  AppendRowsOfHeight(m_rowCount, m_rowHeight);  // the grid's own labels: 1, 2, 3, ...
  m_grid->SetRowLabelSize(m_rowLabelWidth);

  RecordCellLook look(m_cellBackgroundColour);
  for (int column = 0; column < m_columnCount; ++column) {
    const std::vector<int>& cells = m_cellRecords[column];
    // A column holds only as many filled rows as its year has records; the rows below stay empty
    // and take no record look.
    for (size_t row = 0; row < cells.size(); ++row) {
      look.Give(m_grid, static_cast<int>(row), column);
      // cells[row] is the record's position in `records`, and CellToRecordIndex hands back that
      // same position.
      m_grid->SetCellValue(static_cast<int>(row), column, CellText(records[cells[row]]));
    }
  }
}

// Gives -1 for a column outside the table and for a row outside the table or below the column's
// last record.
int P_ViewGridTextFile::CellToRecordIndex(int row, int column) const {
  if (column < 0 || column >= static_cast<int>(m_cellRecords.size()) || row < 0 ||
      row >= static_cast<int>(m_cellRecords[column].size()))
    return -1;
  return m_cellRecords[column][row];
}

void P_ViewGridTextFile::RunCellAction(int row, int column, const wxString& action, GridChildren& children) {
  const int position = CellToRecordIndex(row, column);
  const wxArrayString& shown = ShownRecords();
  // The second test covers a position that lies beyond the list ShownRecords returns at the time
  // of the click.
  if (position < 0 || position >= static_cast<int>(shown.size())) return;
  const wxString& record = shown[position];
  switch (ParseGridClickAction(action)) {
    case GridClickAction::Memo:
      children.OpenStoredInMemo(this, m_index, record);
      break;
    case GridClickAction::MultiViewer:
      children.ShowInMultiViewer(this, wxArrayString(1, &record), m_viewLines);
      break;
    case GridClickAction::TextViewer:
      children.ShowInTextViewer(this, RecordTextBlock(m_index, record));
      break;
    case GridClickAction::None:
      break;
  }
}
