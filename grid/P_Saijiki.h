#pragma once
// The seasonal-word almanac: a grid of 12 month rows by a period of years, one free text per cell,
// kept in the diary's saijiki.dat. The period starts at the present year and moves a year at a time
// by the tools or the mouse wheel; "Save" writes the shown cells into the file, keeping the texts of
// every other year. Before a move of the period, a new cell size or period, or a close drops notes
// that are not saved, the user is asked whether to save them.

#include "engine/Index.h"
#include "grid/SaijikiFile.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/frame.h>

#include <string>
#include <vector>

class wxCloseEvent;
class wxGrid;
class wxMouseEvent;
class wxPanel;
class wxStatusBar;
class wxToolBar;

class P_Saijiki : public wxFrame {
 public:
  // The frame takes a new id at the default position; its size comes from the settings.
  P_Saijiki(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
  ~P_Saijiki() override;

  // The label under a year's column label with the Japanese language: its era and era year.
  wxString GetEraYearLabel(int year);

  static const long ID_PANEL_P_SAIJIKI;
  static const long ID_GRID_P_SAIJIKI;
  static const long ID_TOOLBAR1;
  static const long ID_TOOL_END;
  static const long ID_TOOL_SAVE;
  static const long ID_TOOL_PREVIOUS_YEAR;
  static const long ID_TOOL_THIS_YEAR;
  static const long ID_TOOL_NEXT_YEAR;
  static const long ID_TOOL_SETTING;
  static const long ID_STATUSBAR1;

  Index m_index;
  wxString m_language;      // GEN_LANGUAGE as read when the window was built
  wxDateTime m_startDate;   // its year is the first shown year
  // The settings as their lines hold them (key taken out), and the numbers read from them.
  wxString m_frameWidthText, m_frameHeightText, m_cellWidthText, m_cellHeightText;
  wxString m_columnLabelText, m_rowLabelText, m_periodText, m_eraList;
  int m_cellWidth = 0, m_cellHeight = 0, m_columnLabelHeight = 0, m_rowLabelWidth = 0, m_period = 0;
  // The lines of saijiki.dat as read when the window was built or as written by its last save,
  // and the bytes of each, with which a save writes back the lines it does not change.
  wxArrayString m_heldLines;
  std::vector<std::string> m_heldBytes;
  // False when saijiki.dat stood there but could not be read: then it is never written over.
  bool m_fileReadable = true;

  wxPanel* m_panel = nullptr;
  wxGrid* m_grid = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

 private:
  void BuildToolBar();
  void InitGrid();
  // Takes the almanac's values from setting lines (a key that no line holds keeps its value) and
  // gives the frame its size.
  void ApplySettings(const wxArrayString& lines);
  void BuildMonthRows();
  // Shows the period that starts in the year of the date: a column per year, filled from the
  // held lines.
  void ShowYears(const wxDateTime& date);
  void RebuildGrid();
  // Reads the file into the held lines, unless something unreadable stands in its place.
  void ReadFile();
  // Ends an edit still open in a cell, keeping its text in the cell.
  void CommitOpenEdit();
  // Shows the period from the date's year anew, the cells as the held lines give them, once the
  // notes not saved may go; false when the user chose to stay.
  bool ShowPeriodFrom(const wxDateTime& date);
  // Whether the cells may be shown anew or the window go: yes when they hold no note that is not
  // saved, else as the user answers (Yes saves first and goes on only when the save stood, No drops
  // the notes, Cancel stays).
  bool MayDropNotes();
  // Writes the shown cells into the file; false, and the user told why, when it could not.
  bool SaveNotes();
  // Whether setting lines change what the grid is built from (cell size or period).
  bool RebuildsGrid(const wxArrayString& lines) const;
  // The start date a number of years later (earlier when negative).
  wxDateTime StartMovedBy(int years) const;
  // The texts of the shown cells, by year and month.
  SaijikiPeriod ShownCells() const;
  void SetStatus(const wxString& text);

  void OnEnd(wxCommandEvent& event);
  void SaveSaijiki(wxCommandEvent& event);
  void OnPreviousYear(wxCommandEvent& event);
  void OnThisYear(wxCommandEvent& event);
  void OnNextYear(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnClose(wxCloseEvent& event);
};
