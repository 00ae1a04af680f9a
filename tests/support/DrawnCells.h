#pragma once
// The pixels a grid cell renderer draws, for comparing ours with wx's own: a cell drawn on a white
// bitmap of its size (and, where given, room below it, where a text running past the cell would
// show), or at its own place in its row, where a text running into the cells after it shows there;
// and whether two drawings are the same pixel for pixel.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>

// The grid's own look of a cell (its attributes merged with the grid's defaults), as its renderers
// receive it, which wx keeps to itself and its heirs.
struct GridAccess : wxGrid {
  static wxGridCellAttrPtr AttrOf(const wxGrid* grid, int row, int column) {
    wxGridCellAttrPtr (wxGrid::*attrOf)(int, int) const = &GridAccess::GetCellAttrPtr;
    return (grid->*attrOf)(row, column);
  }
};

inline wxImage DrawnCell(wxGridCellRenderer& renderer, wxGrid* grid, int row, int column, bool selected,
                         int roomBelow = 0) {
  const wxRect rect(0, 0, grid->GetColSize(column), grid->GetRowSize(row));
  wxBitmap bitmap(std::max(rect.width, 1), std::max(rect.height + roomBelow, 1), 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    renderer.Draw(*grid, *GridAccess::AttrOf(grid, row, column), dc, rect, row, column, selected);
  }
  return bitmap.ConvertToImage();
}

// The cell drawn at its place in the grid (unscrolled), on a white bitmap as wide as the grid's
// columns and as high as the cell's bottom: the cells it runs into are drawn there by the grid.
inline wxImage DrawnInRow(wxGridCellRenderer& renderer, wxGrid* grid, int row, int column, bool selected) {
  const wxRect rect = grid->CellToRect(row, column);
  int width = 0;
  for (int c = 0; c < grid->GetNumberCols(); ++c) width += grid->GetColSize(c);
  wxBitmap bitmap(std::max(width + 1, 1), std::max(rect.GetBottom() + 1, 1), 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    renderer.Draw(*grid, *GridAccess::AttrOf(grid, row, column), dc, rect, row, column, selected);
  }
  return bitmap.ConvertToImage();
}

inline bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.GetSize() == b.GetSize() &&
         std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}
