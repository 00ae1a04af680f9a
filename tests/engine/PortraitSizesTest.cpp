// The sizes of the medium and small portrait pictures.

#include "engine/Memo.h"

#include <gtest/gtest.h>

TEST(PortraitSizesTest, TheMediumIs200OnItsLongerSideAndTheSmall28OnItsShorter) {
  struct Case {
    const char* why;
    int width, height;
    wxSize medium, small;
  };
  // Both sizes keep the picture's proportions: 400x300 gives a medium of 200 by 300*200/400 = 150,
  // and a small of 28 by 400*28/300 = 37.3, read as 37; a side that would shrink below one pixel
  // keeps 1.
  const Case cases[] = {
      {"wide", 400, 300, {200, 150}, {37, 28}},
      {"tall", 300, 400, {150, 200}, {28, 37}},
      {"square counts as tall", 50, 50, {200, 200}, {28, 28}},
      {"more than seven times as wide: the small one is the wider", 1600, 200, {200, 25}, {224, 28}},
      {"a very long picture keeps one pixel", 1024, 2, {200, 1}, {14336, 28}},
      {"a very high picture keeps one pixel", 2, 1024, {1, 200}, {28, 14336}},
  };
  for (const Case& c : cases) {
    wxSize medium;
    wxSize small;
    PortraitSizes(c.width, c.height, medium, small);
    // The case's why text names which case failed.
    EXPECT_EQ(medium, c.medium) << c.why;
    EXPECT_EQ(small, c.small) << c.why;
  }
}
