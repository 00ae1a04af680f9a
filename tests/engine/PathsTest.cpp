// The folder part of a path, what stands at a path, and the one resolver of links.

#include "engine/Paths.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// What stands at a path is told without following a link at its end, with the names it has.
TEST(Paths, AnEntryIsToldWithoutFollowingALinkAtItsEnd) {
  ProgramFolder program;
  ASSERT_TRUE(program.WriteFile("f", "x"));
  ASSERT_EQ(link(program.Abs("f").fn_str(), program.Abs("second").fn_str()), 0);
  ASSERT_EQ(symlink(program.Abs("f").fn_str(), program.Abs("l").fn_str()), 0);
  ASSERT_EQ(mkfifo(program.Abs("p").fn_str(), 0600), 0);
  struct Case {
    const char* path;
    paths::Kind kind;
    unsigned long long links;
    int error;
    const char* why;
  };
  const Case cases[] = {
      {"f", paths::Kind::File, 2, 0, "a file with a second name"},
      {"l", paths::Kind::Link, 1, 0, "a link to that file is a link"},
      {"share", paths::Kind::Folder, 0, 0, "a folder (its names not asked for)"},
      {"p", paths::Kind::Other, 1, 0, "a pipe"},
      {"missing", paths::Kind::Missing, 0, ENOENT, "nothing there"},
      {"f/below", paths::Kind::Missing, 0, ENOTDIR, "a file on the way"},
  };
  for (const Case& c : cases) {
    const paths::Entry entry = paths::EntryAt(program.Abs(c.path));
    EXPECT_EQ(entry.kind, c.kind) << c.why;
    if (c.kind != paths::Kind::Folder) {
      EXPECT_EQ(entry.links, c.links) << c.why;
    }
    EXPECT_EQ(entry.error, c.error) << c.why;
  }
}

// The one resolver: every link on the way followed; a last name where nothing stands kept only
// when asked for (a file about to be made behind a link), and never past a folder that is missing.
TEST(Paths, ALinkIsResolvedTheOneWay) {
  ProgramFolder program;
  ASSERT_TRUE(program.WriteFile("real/f", "x"));
  const wxString real = program.Abs("real");
  ASSERT_EQ(symlink(real.fn_str(), program.Abs("dl").fn_str()), 0);
  ASSERT_EQ(symlink("dl/f", program.Abs("chain").fn_str()), 0);
  ASSERT_EQ(symlink(program.Abs("real/none").fn_str(), program.Abs("dangling").fn_str()), 0);
  ASSERT_EQ(symlink("loop", program.Abs("loop").fn_str()), 0);
  const wxString base = paths::RealPathOf(program.Path());
  struct Case {
    const char* path;
    const char* mustExist;     // relative to the program folder, without links ("" for none)
    const char* mayBeMissing;
    int error;                 // of the MayBeMissing look, when it gives none
    const char* why;
  };
  const Case cases[] = {
      {"dl/f", "real/f", "real/f", 0, "a folder that is a link"},
      {"chain", "real/f", "real/f", 0, "a link to a link through a linked folder"},
      {"dl/new", "", "real/new", 0, "a file about to be made behind a link"},
      {"dangling", "", "real/none", 0, "a link that leads nowhere names its place"},
      {"dl/none/f", "", "", ENOENT, "a missing folder on the way"},
      {"loop", "", "", ELOOP, "a link that leads to itself"},
  };
  for (const Case& c : cases) {
    const wxString path = program.Abs(c.path);
    const wxString expected = *c.mustExist ? base + "/" + c.mustExist : wxString();
    EXPECT_EQ(paths::RealPathOf(path), expected) << c.why;
    int error = 0;
    const wxString found = paths::RealPathOf(path, &error, paths::LastName::MayBeMissing);
    EXPECT_EQ(found, *c.mayBeMissing ? base + "/" + c.mayBeMissing : wxString()) << c.why;
    if (found.empty()) {
      EXPECT_EQ(error, c.error) << c.why;
    }
  }
}
