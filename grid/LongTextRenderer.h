#pragma once
// Grid cell renderers for cells that may hold far more text than they show. Each draws what wx's
// own renderer draws, but hands the toolkit only the text the cell can show: wx's renderers measure
// and lay out the whole text of every cell on screen at every paint.
//
// LongTextRenderer: a whole diary on one line (the list viewer's "Contents"); only the start of a
// long one-line text, up to well past the cell's right edge, is drawn.
// WrappedTextRenderer: a wrapped text of many lines (the almanac's months); only the lines that
// fill the cell are wrapped, and kept until the cell's text, size or font changes, so that a
// repaint lays out nothing.

#include <wx/font.h>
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

class WrappedTextRenderer : public wxGridCellAutoWrapStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxGridCellRenderer* Clone() const override { return new WrappedTextRenderer; }

  // The lines into which wx's wrapping renderer breaks `text` at `width` pixels in the dc's font,
  // from the first up to the line that fills `height` pixels (every line when `height` is
  // negative).
  static wxArrayString ShownLines(wxDC& dc, const wxString& text, int width, int height);

  // How many times a cell's text has been wrapped by these renderers in this process.
  static long Layouts();

 private:
  // The lines of the last drawing and what they were wrapped from.
  struct Laid {
    bool valid = false;
    wxString text;
    wxSize size;
    wxFont font;
    bool topAligned = true;
    wxArrayString lines;
  };
  Laid m_laid;
};
