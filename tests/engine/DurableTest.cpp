// Syncs below a folder found without links: no name below it is followed when it is a link, so a
// link put in place of a folder of the diary is never synced in its stead.

#include "engine/Durable.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

TEST(SyncBelow, EveryNameBelowTheBaseIsOpenedWithoutFollowingALink) {
  ProgramFolder folder;
  ASSERT_TRUE(folder.WriteFile("base/data/2024/202401.txt", "x"));
  ASSERT_TRUE(folder.WriteFile("outside/2024/202401.txt", "y"));
  ASSERT_EQ(symlink(folder.Abs("outside").fn_str(), folder.Abs("base/linked").fn_str()), 0);
  ASSERT_EQ(symlink(folder.Abs("base").fn_str(), folder.Abs("link-to-base").fn_str()), 0);
  const struct {
    const char* base;
    const char* relative;
    int error;  // 0: synced
    const char* why;
  } cases[] = {
      {"base", "", 0, "the base itself"},
      {"base", "data/2024", 0, "a folder below"},
      {"base", "data/2024/202401.txt", 0, "a file below"},
      // A link where a folder is to be opened reads as no folder.
      {"base", "linked/2024", ENOTDIR, "a link on the way"},
      {"base", "linked", ELOOP, "a link at the end"},
      {"base", "data/2024/202401.txt/x", ENOTDIR, "a file on the way"},
      {"base", "data/2025", ENOENT, "nothing there"},
      {"link-to-base", "data/2024", ENOTDIR, "a base that is a link"},
  };
  for (const auto& c : cases) {
    int error = 0;
    const bool synced = durable::SyncBelow(folder.Abs(c.base), c.relative, &error);
    EXPECT_EQ(synced, c.error == 0) << c.why;
    EXPECT_EQ(error, c.error) << c.why;
  }
}

}  // namespace
