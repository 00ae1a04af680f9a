#pragma once
// "Grid Text File List": every record (or a search's result) one per row, its time in "Date" and
// its theme and diary text in "Contents". A clicked row is highlighted and handed to the memo
// window, the multi viewer or the text viewer; the wheel moves the highlight a row at a time and
// the open ones of those windows follow it.

#include "grid/GridViewerFrame.h"

class RecordListTable;
class wxMouseEvent;

class P_ViewGridTextFileList : public GridViewerFrame {
 public:
  // The frame takes the default position and its size from the settings.
  P_ViewGridTextFileList(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);
  ~P_ViewGridTextFileList() override;

  void ApplySettings(const wxArrayString& lines) override;
  // The grid's rows become the records, read in place: `records` must be the viewer's own list
  // (all records or the search's), unchanged until the next fill.
  void FillGrid(const wxArrayString& records) override;
  void RunClickAction(int row, int column, const wxString& action) override;
  void ClearTable();

  // The settings as their lines hold them (key taken out); numbers and colours are read where used.
  wxString m_numberToTransfer;
  wxString m_cellBackgroundColour;
  wxString m_leftClickAction;
  wxString m_rightClickAction;
  wxString m_cellContents;
  wxString m_frameWidth;
  wxString m_frameHeight;
  // The widths of the number, "Date" and "Contents" columns; the date column is never narrower than
  // its widest time, so its width is the least it takes.
  wxString m_colSizeNumber;
  wxString m_colSizeDate;
  wxString m_colSizeContents;

  // The one memo window, multi viewer and text viewer of both mouse buttons.
  GridChildren m_children;
  // The row whose cells last took the highlight colour; 0 after every fill.
  int m_highlightedRow = 0;
  // The grid's cells, read from the shown records; owned by the grid.
  RecordListTable* m_table = nullptr;

 protected:
  void InitGrid() override;
  wxString LeftClickAction() const override { return m_leftClickAction; }
  wxString RightClickAction() const override { return m_rightClickAction; }
  bool RunSettings(wxArrayString& resultLines) override;

 private:
  // The records the multi viewer receives for a row: NumberToTransfer of them from that row on.
  wxArrayString TransferRecords(int row) const;
  // Widens the date column to its widest time where the stored width is narrower.
  void FitDateColumn();
  void PaintHighlightedRow(const wxColour& colour);
  void ResetHighlight();
  void SetHighlight();
  // Resets the highlighted row and highlights `row` instead.
  void MoveHighlight(int row);
  void OnMouseWheel(wxMouseEvent& event);
};
