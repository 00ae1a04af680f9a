// The folder part of a path.

#include "engine/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, FolderOfCutsAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
    const char* why;
  };
  const Case cases[] = {
      {"/home/u/pictures/a.png", "/home/u/pictures", "a chosen picture"},
      {"/d/my.diary.txt", "/d", "dots in the name are not separators"},
      {"/d/kestrum/kestrum.cfg", "/d/kestrum", "a diary's settings file"},
      {"a/", "a", "a trailing separator cuts off nothing but itself"},
      {"a//b", "a/", "only the last of two separators is cut"},
      {"/a.png", "", "a file right under the root has no folder part"},
      {"plainname", "", "a bare name has no folder part"},
      {"", "", "the empty path"},
  };
  for (const Case& c : cases) EXPECT_EQ(paths::FolderOf(c.path), c.folder) << c.why;
}
