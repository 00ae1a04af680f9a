#pragma once
// What an HTML view laid out: measures over its tree of cells.

#include <gtest/gtest.h>

#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>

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

// The page a view laid out stays within the view: the page itself, and every word and picture on it.
inline void ExpectPageWithin(const wxHtmlWindow* view) {
  const int width = view->GetClientSize().x;
  const wxHtmlContainerCell* page = view->GetInternalRepresentation();
  ASSERT_NE(page, nullptr) << view->GetName();
  EXPECT_LE(page->GetWidth(), width) << view->GetName();
  EXPECT_LE(RightmostEdge(page, page), width) << view->GetName();
}
