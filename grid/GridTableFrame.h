#pragma once
// What the year table and the day table add to the grid viewer frame: cells of a set size that
// show a few lines of their records' text, the defaults when the settings lack the viewer's keys,
// and a set of windows for each mouse button.

#include "grid/GridViewerFrame.h"

class GridTableFrame : public GridViewerFrame {
 public:
  ~GridTableFrame() override;

  void RunClickAction(int row, int column, const wxString& action) override;
  void RunRightClickAction(int row, int column, const wxString& action) override;

  // The settings both tables have, as their lines hold them (key taken out).
  wxString m_cellWidth, m_cellHeight, m_cellBackgroundColour, m_wordSize;
  wxString m_leftClickAction, m_rightClickAction, m_frameWidth, m_frameHeight;
  // The sizes read from them; the labels' sizes are fixed.
  int m_colWidth = 0;
  int m_colLabelHeight = 50;
  int m_rowLabelWidth = 50;
  int m_rowHeight = 0;
  int m_charsPerLine = 0;

  // The windows of each mouse button.
  GridChildren m_leftChildren;
  GridChildren m_rightChildren;

 protected:
  using GridViewerFrame::GridViewerFrame;

  void InitGrid() override;
  void AfterFirstSettings() override;
  wxString LeftClickAction() const override { return m_leftClickAction; }
  wxString RightClickAction() const override { return m_rightClickAction; }
  // Reads the sizes of the setting texts above.
  void ReadCellSizes();
  // How many of `lines` lines of the cells' font a row `rowHeight` pixels high shows whole (never
  // fewer than one), so that a cell's text ends at a line's end rather than half a line.
  int LinesARowHolds(int rowHeight, int lines) const;
  // The action on a cell with the windows of the button that clicked it.
  virtual void RunCellAction(int row, int column, const wxString& action, GridChildren& children) = 0;
};
