#include "grid/GridTableFrame.h"

#include <wx/grid.h>

#include <algorithm>

GridTableFrame::~GridTableFrame() = default;

void GridTableFrame::InitGrid() {
  m_colLabelHeight = 50;
  m_rowLabelWidth = 50;
  InitTableGrid();
  // Rows take any height the settings give, however small.
  m_grid->SetRowMinimalAcceptableHeight(1);
}

void GridTableFrame::AfterFirstSettings() {
  // A settings file without the viewer's keys: the defaults.
  if (m_cellWidth.empty()) ApplySettings(m_index.GetDefaultSettings());
}

void GridTableFrame::ReadCellSizes() {
  m_colWidth = GridSettingNumber(m_cellWidth);
  m_rowHeight = GridSettingNumber(m_cellHeight);
  m_charsPerLine = GridSettingNumber(m_wordSize);
}

int GridTableFrame::LinesARowHolds(int rowHeight, int lines) const {
  // Measured with a wide character too: its fallback font may make a line taller.
  int width = 0, lineHeight = 0;
  const wxFont font = m_grid->GetDefaultCellFont();
  m_grid->GetGridWindow()->GetTextExtent(wxString::FromUTF8("Ay\xE6\x97\xA5"), &width, &lineHeight, nullptr, nullptr,
                                         &font);
  // The cell's text is drawn inside a margin of a pixel on each side, above the grid line.
  const int room = rowHeight - 3;
  if (lineHeight <= 0) return lines;
  return std::min(lines, std::max(room / lineHeight, 1));
}

void GridTableFrame::RunClickAction(int row, int column, const wxString& action) {
  RunCellAction(row, column, action, m_leftChildren);
}

void GridTableFrame::RunRightClickAction(int row, int column, const wxString& action) {
  RunCellAction(row, column, action, m_rightChildren);
}
