/*
 * Sums the pages of each range after clamping it to the document's pages.
 */
#include "viewers/PageRanges.h"

#include <algorithm>

int PagesInRanges(const std::vector<PageRange>& ranges, int pages) {
  if (pages <= 0) return 0;
  if (ranges.empty()) return pages;
  int held = 0;
  for (const PageRange& range : ranges) {
    const int first = std::max(range.first, 1);
    const int last = range.last <= 0 ? pages : std::min(range.last, pages);
    // For example, "15-" in a 12-page document gives first 15 and last 12, so it adds nothing.
    held += std::max(last - first + 1, 0);
  }
  return held;
}
