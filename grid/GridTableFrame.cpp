#include "grid/GridTableFrame.h"

#include <wx/grid.h>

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

void GridTableFrame::RunClickAction(int row, int column, const wxString& action) {
  RunCellAction(row, column, action, m_leftChildren);
}

void GridTableFrame::RunRightClickAction(int row, int column, const wxString& action) {
  RunCellAction(row, column, action, m_rightChildren);
}
