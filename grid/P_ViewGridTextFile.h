#pragma once
// "Grid Text Filer": the records as a table by year, one column per year that has records (oldest
// at the left), that year's records from the top down in their order, one record per cell. A cell
// shows the record's month and day and the start of its theme or diary text in a fixed number of
// lines; a click hands the cell's record to the memo window, the multi viewer or the text viewer,
// each mouse button to its own set of them.

#include "grid/GridTableFrame.h"

#include <vector>

class P_ViewGridTextFile : public GridTableFrame {
 public:
  // The frame takes the default position and its size from the settings.
  P_ViewGridTextFile(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
  ~P_ViewGridTextFile() override;

  void ApplySettings(const wxArrayString& lines) override;
  void FillGrid(const wxArrayString& records) override;
  void ClearTable();
  // The position in the shown records of the record in the cell; -1 for a cell without one.
  int CellToRecordIndex(int row, int column) const;

  // Its own settings beside those of both tables, as their lines hold them, and the lines per cell.
  wxString m_lineSize, m_cellContents;
  int m_linesPerCell = 0;
  // The lines a cell shows: those of the setting that its row holds whole.
  int m_linesShown = 0;

  // The table of the last fill.
  int m_rowCount = 0;
  int m_columnCount = 0;
  int m_firstRecordYear = 0;                  // the year of column 0; 0 without columns
  std::vector<wxString> m_columnLabels;       // the year of each column as "%d"
  std::vector<std::vector<int>> m_cellRecords;  // [column][row]: the cell's record in the shown records

 protected:
  bool RunSettings(wxArrayString& resultLines) override;
  void RunCellAction(int row, int column, const wxString& action, GridChildren& children) override;

 private:
  wxString CellText(const wxString& record);
};
