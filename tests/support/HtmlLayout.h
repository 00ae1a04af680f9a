#pragma once
// What an HTML view laid out: measures over its tree of cells.

#include "render/ShownPictures.h"

#include <gtest/gtest.h>

#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>

#include <algorithm>
#include <climits>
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

// The cells of a laid-out page that draw a picture, in page order (wx gives them no class name of
// their own).
inline void CollectPictureCells(const wxHtmlCell* cell, std::vector<const wxHtmlCell*>& found) {
  for (; cell; cell = cell->GetNext()) {
    if (wxString(cell->GetClassInfo()->GetClassName()) == "wxHtmlCell") found.push_back(cell);
    CollectPictureCells(cell->GetFirstChild(), found);
  }
}

// The picture cells of a laid-out page, in page order.
inline std::vector<PictureCell*> PictureCellsOf(const wxHtmlWindow* view) {
  std::vector<const wxHtmlCell*> cells;
  CollectPictureCells(view->GetInternalRepresentation(), cells);
  std::vector<PictureCell*> pictures;
  for (const wxHtmlCell* cell : cells)
    if (auto* picture = dynamic_cast<PictureCell*>(const_cast<wxHtmlCell*>(cell))) pictures.push_back(picture);
  return pictures;
}

// True once no picture of the view waits for its decoding.
inline bool AllPicturesArrived(const wxHtmlWindow* view) {
  const std::vector<PictureCell*> cells = PictureCellsOf(view);
  return std::all_of(cells.begin(), cells.end(),
                     [](const PictureCell* cell) { return cell->GetState() != PictureCell::State::kWaiting; });
}

// The span [left, right) of the words whose line starts within [top, bottom) on the page.
inline void SpanOfWordsWithin(const wxHtmlCell* cell, const wxHtmlCell* page, int top, int bottom, int& left,
                              int& right) {
  for (; cell; cell = cell->GetNext()) {
    if (cell->GetFirstChild()) SpanOfWordsWithin(cell->GetFirstChild(), page, top, bottom, left, right);
    if (!dynamic_cast<const wxHtmlWordCell*>(cell)) continue;
    const wxPoint word = cell->GetAbsPos(const_cast<wxHtmlCell*>(page));
    if (word.y < top || word.y >= bottom) continue;
    left = std::min(left, word.x);
    right = std::max(right, word.x + cell->GetWidth());
  }
}

// The width that the words beside a picture take: from the leftmost to the right edge of the
// rightmost of the words on the lines within the picture's height.
inline int WidthOfWordsBeside(const wxHtmlCell* picture, const wxHtmlCell* page) {
  const int top = picture->GetAbsPos(const_cast<wxHtmlCell*>(page)).y;
  int left = INT_MAX;
  int right = 0;
  SpanOfWordsWithin(page, page, top, top + picture->GetHeight(), left, right);
  return right > left ? right - left : 0;
}

// A view that can scroll sideways: its page is wider than its client area.
inline bool ScrollsSideways(const wxHtmlWindow* view) {
  return view->GetVirtualSize().x > view->GetClientSize().x || view->HasScrollbar(wxHORIZONTAL);
}
