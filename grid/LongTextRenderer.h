#pragma once
// A grid cell renderer for cells that may hold a whole diary on one line (the list viewer's
// "Contents"): it draws what wx's string renderer draws, but hands the toolkit only the start of a
// long one-line text, up to well past the cell's right edge. wx's renderer measured and laid out
// the whole text three or four times for every cell on screen, most of an opening's paint.

#include <wx/grid.h>

class LongTextRenderer : public wxGridCellStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxGridCellRenderer* Clone() const override { return new LongTextRenderer(*this); }

  // The start of a one-line text that reaches at least `width` pixels plus a margin in the dc's
  // font, or the whole text when it is shorter.
  static wxString VisibleStart(const wxDC& dc, const wxString& text, int width);
};
