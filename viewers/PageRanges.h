#pragma once
// The pages of a document that a print goes through for the page ranges chosen in the print
// dialog ("2-6", "1-3, 9", "15-"), counted as the toolkit's print counts them, which picks those
// pages itself. Plain code: the print's progress and its tests call it.

#include <vector>

// Pages `first` to `last` of a document, counted from 1; a `last` of 0 or less stands for the
// document's last page (a range typed as "15-").
struct PageRange {
  int first = 1;
  int last = 0;
};

// How many pages one copy of a print of a document of `pages` pages holds: each range cut to the
// document's pages, a range wholly past its last page holding none; every page when no range was
// chosen.
int PagesInRanges(const std::vector<PageRange>& ranges, int pages);
