#include "grid/LongTextRenderer.h"

#include <wx/dc.h>

namespace {

constexpr size_t kShortText = 64;  // characters measured at first; most cells end here

}  // namespace

wxString LongTextRenderer::VisibleStart(const wxDC& dc, const wxString& text, int width) {
  // Past the edge by a few characters' height, so that no glyph on screen is shaped differently
  // for the cut.
  const int reach = width + 4 * dc.GetCharHeight();
  for (size_t length = kShortText; length < text.length(); length *= 2) {
    const wxString start = text.Left(length);
    if (dc.GetTextExtent(start).x > reach) return start;
  }
  return text;
}

void LongTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rectCell, int row, int col,
                            bool isSelected) {
  int horizontal = wxALIGN_LEFT;
  int vertical = wxALIGN_TOP;
  attr.GetAlignment(&horizontal, &vertical);
  const wxGridFitMode fit = attr.GetFitMode();
  const bool lastColumn = col + 1 >= grid.GetNumberCols();
  const wxString text = grid.GetCellValue(row, col);
  const bool oneLeftTopLine = horizontal == wxALIGN_LEFT && vertical == wxALIGN_TOP &&
                              (fit.IsClip() || (fit.IsOverflow() && lastColumn)) && text.find('\n') == wxString::npos;
  SetTextColoursAndFont(grid, attr, dc, isSelected);  // the font the start is measured in
  const wxString start = oneLeftTopLine ? VisibleStart(dc, text, rectCell.width) : text;
  // Anything but a long, left- and top-aligned single line that neither overflows into a next
  // column nor ends in an ellipsis is drawn by wx as it is.
  if (start.length() == text.length()) {
    wxGridCellStringRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
    return;
  }
  wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);  // the background
  wxRect rect = rectCell;
  rect.Inflate(-1);
  // wx's renderer lets a text wider than the last column overflow into nothing, a pixel more.
  if (fit.IsOverflow()) {
    rect.width++;
    rect.height++;
  }
  grid.DrawTextRectangle(dc, start, rect, attr);
}
