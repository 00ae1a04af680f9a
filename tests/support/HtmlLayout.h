#pragma once
// What an HTML view laid out: measures over its tree of cells.

#include <gtest/gtest.h>

#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>

#include <algorithm>
#include <vector>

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

// The words the view laid out, in order: each word cell's text (a word keeps the blank after it).
inline void CollectWords(const wxHtmlCell* cell, std::vector<wxString>& words) {
  for (; cell; cell = cell->GetNext()) {
    if (cell->GetFirstChild()) {
      CollectWords(cell->GetFirstChild(), words);
    } else if (dynamic_cast<const wxHtmlWordCell*>(cell)) {
      words.push_back(cell->ConvertToText(nullptr));
    }
  }
}

inline wxString Joined(const std::vector<wxString>& words) {
  wxString text;
  for (const wxString& word : words) text << word;
  return text;
}

// The words a view laid out, each without the blank after it.
inline std::vector<wxString> LaidOutWords(const wxHtmlWindow* view) {
  std::vector<wxString> words;
  CollectWords(view->GetInternalRepresentation(), words);
  for (wxString& word : words) word.Trim();
  return words;
}

inline bool HasWord(const std::vector<wxString>& words, const wxString& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}
