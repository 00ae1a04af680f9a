#pragma once
// What an HTML view laid out: measures over its tree of cells.

#include <wx/html/htmlcell.h>

#include <algorithm>

// The right edge of the rightmost cell that draws something (a word, a picture, a rule), from the
// page's left. Containers only hold cells: they take the width they are given, whatever they hold.
inline int RightmostEdge(const wxHtmlCell* cell, const wxHtmlCell* page) {
  int edge = 0;
  for (; cell; cell = cell->GetNext()) {
    if (dynamic_cast<const wxHtmlContainerCell*>(cell))
      edge = std::max(edge, RightmostEdge(cell->GetFirstChild(), page));
    else if (cell->GetWidth() > 0)
      edge = std::max(edge, cell->GetAbsPos(const_cast<wxHtmlCell*>(page)).x + cell->GetWidth());
  }
  return edge;
}
