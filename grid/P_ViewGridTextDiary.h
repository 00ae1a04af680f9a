#pragma once
// "Grid Text Diary": one row per calendar day and one column per year, so that the same day of
// different years stands side by side. A cell shows the records of its day in its year, each as a
// marker and its theme (its diary text when the theme is empty), with fewer lines per record the
// more records the day has; a cell too small for all of its records says how many more it holds.
// "Full year" shows every day and every year from the first to the last
// that has records, "Compression" only the days and years that have records; the eighth tool
// switches between them for this window only. A click hands the cell's records to the memo window
// (one record at a time, the next at each click on the same cell; a new record at an empty cell's
// date), the multi viewer or the text viewer, each mouse button to its own set of them.

#include "grid/GridTables.h"
#include "grid/GridTableFrame.h"

#include <vector>

class P_ViewGridTextDiary : public GridTableFrame {
 public:
  // The frame takes the default position and its size from the settings.
  P_ViewGridTextDiary(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);
  ~P_ViewGridTextDiary() override;

  void ApplySettings(const wxArrayString& lines) override;
  // Fills the table in the present mode and names the mode in status field 1.
  void FillGrid(const wxArrayString& records) override;
  void ClearTable();

  // The marker in front of each record's text in a cell.
  static wxString GridDayMarker();

  // Its own settings beside those of both tables, as their lines hold them, and their values.
  wxString m_lineSizeOne, m_lineSizeTwo, m_lineSizeThree, m_lineSizeFour, m_fullYearOrCompression;
  int m_linesPerRecord[4] = {0, 0, 0, 0};  // for a day of one, two, three, four or more records
  // The lines each record shows: those of the setting that a row holds whole for the day's records.
  int m_linesShownPerRecord[4] = {0, 0, 0, 0};
  // The lines a row shows whole; a cell whose records need more ends with how many more there are.
  int m_rowLines = 0;
  bool m_fullYear = true;

  // The table of the last fill: its years, its days and each cell's records.
  DayTable m_table;
  // The records of the cell last opened in a memo window, and which of them was opened.
  std::vector<int> m_cycleList;
  int m_cyclePosition = 0;

 protected:
  bool RunSettings(wxArrayString& resultLines) override;
  void RunCellAction(int row, int column, const wxString& action, GridChildren& children) override;

 private:
  wxString CellText(const wxArrayString& records, const std::vector<int>& positions);
  void OpenInMemo(int row, int column, const std::vector<int>& positions, GridChildren& children);
  void ShowModeName();
  void OnFullYearOrCompression(wxCommandEvent& event);
};
