#pragma once
// Grid cell renderers for cells that may hold far more text than they show. Each draws what wx's
// own renderer draws, but hands the toolkit only the text the cell can show: wx's renderers measure
// and lay out the whole text of every cell on screen at every paint.
//
// LongTextRenderer: a whole diary on one line (the list viewer's "Contents", every cell of the record
// edit frame); only the start of a long one-line text, up to well past where the cell shows it (its
// right edge, or the edge of the empty cells it runs into), is measured and drawn, also when the
// grid asks a cell's best size.
// WrappedTextRenderer: a wrapped text of many lines (the almanac's months); only the lines that
// fill the cell are wrapped, and kept until the cell's text, size or font changes, so that a
// repaint lays out nothing.

#include <wx/font.h>
#include <wx/grid.h>

class LongTextRenderer : public wxGridCellStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  // wx's best size of the text, a long line measured only as far as the grid's columns from this
  // one to the last can show it (so that sizing a column or row never lays out a whole diary).
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override { return new LongTextRenderer(*this); }

  // The start of a one-line text that reaches at least `width` pixels plus a margin in the dc's
  // font, or the whole text when it is shorter.
  static wxString VisibleStart(const wxDC& dc, const wxString& text, int width);

  // How many characters of cell texts these renderers have handed the toolkit to measure or draw
  // in this process (a text drawn by wx's own renderer counts whole).
  static unsigned long long CharactersLaidOut();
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
