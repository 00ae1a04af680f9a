// The plan of a staged commit as text, and what a path a staging folder gives may be taken for: a
// place inside the diary reached without passing a link, or a file a link of the diary leads to now.

#include "engine/StagingPlan.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <unistd.h>

namespace {

using staging::LineKind;
using staging::Plan;

// A plan holding one line of each kind, including a target path with non-ASCII characters and a
// blank, must come back equal after writing and reading.
TEST(StagingPlan, WhatTheCommitWritesIsReadBackLineForLine) {
  const Plan written = {{LineKind::NewFolder, "data/2025"},
                        {LineKind::NewFile, "data/2025/202501.txt"},
                        {LineKind::ReplacingFile, "kestrum.cfg"},
                        {LineKind::NewTarget, "/mnt/disk/2025/202502.txt"},
                        {LineKind::ReplacingTarget, wxString::FromUTF8("/mnt/disk/日記 2024/202401.txt")}};
  Plan read;
  // PlanText gives bytes that are decoded as UTF-8 here, so the non-ASCII target has to survive
  // that encoding to compare equal.
  ASSERT_TRUE(staging::ParsePlan(wxString::FromUTF8(staging::PlanText(written).c_str()), read));
  EXPECT_EQ(read, written);
  // An empty text is a valid plan with no lines, and parsing it replaces what read held from the
  // first parse.
  EXPECT_TRUE(staging::ParsePlan("", read));
  EXPECT_TRUE(read.empty());
}

TEST(StagingPlan, ALineThatIsNoneTheCommitWritesFailsThePlan) {
  struct Case {
    const char* line;
    const char* why;
  };
  // The capital marks take diary paths, which must be relative with no "..", "." or empty part;
  // the small marks take targets, which must be full paths that neither climb nor name the root.
  const Case cases[] = {
      {"F ../victim.txt", "a diary path that climbs out of the diary"},
      {"F data/../../victim.txt", "a climb in the middle"},
      {"D ..", "the folder above the diary"},
      {"F /etc/victim", "a diary path given absolute"},
      {"F ./kestrum.cfg", "a \".\" part"},
      {"F data//202401.txt", "an empty part"},
      {"F data/", "a trailing separator: an empty last part"},
      {"F ", "no path at all"},
      {"f victim.txt", "a target that is not a full path (it would be taken in the working folder)"},
      {"f share/tavimor/info_address.cfg", "the program's own file, relative"},
      {"r /mnt/../etc/victim", "a target that climbs"},
      {"r /", "the root is no file"},
      {"X data/a.txt", "an unknown mark"},
      {"Fdata/a.txt", "a mark without its blank"},
      {"", "an empty line in the middle"},
      {"f  /lead/blank", "a target that begins with a blank"},
  };
  for (const Case& c : cases) {
    Plan read;
    wxString fault;
    // Each bad line sits between two valid ones, so the parse must fail on the middle line itself,
    // report exactly that line as the fault, and drop the "D data" line it had already read.
    const wxString text = wxString("D data\n") + c.line + "\nF data/a.txt\n";
    EXPECT_FALSE(staging::ParsePlan(text, read, &fault)) << c.why;
    EXPECT_EQ(fault, c.line) << c.why;
    EXPECT_TRUE(read.empty()) << c.why;
  }
}

// The records a save moves into another year, as its staging folder notes them: read back as written;
// a move whose id could not be read back is never written, and a list holding any line that is none
// a save writes is no list.
TEST(StagingPlan, RecordMovesAreReadBackAndAnyOtherLineFailsTheList) {
  const staging::RecordMoves written = {{"2025/1000", "2024/1036"}, {"2025/0007", wxString::FromUTF8("2026/日記 7")}};
  staging::RecordMoves read;
  // The second list holds a move whose id contains a tab, which a parse could not split at a
  // single tab; read must still equal only the first two moves, so that move is never written.
  ASSERT_TRUE(staging::ParseRecordMoves(
      wxString::FromUTF8((staging::RecordMovesText(written) + staging::RecordMovesText({{"2025/a\tb", "2024/1"}})).c_str()),
      read));
  EXPECT_EQ(read, written);
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"M 2025/1000 2024/1036", "no tab between the two"},
      {"M 2025/1000\t2024/10\t36", "a second tab"},
      {"M 25/1000\t2024/1036", "a year that is not four digits"},
      {"M 2025/\t2024/1036", "no id"},
      {"M 20251000\t2024/1036", "no year at all"},
      {"F data/2025/202501.txt", "a line of the plan"},
      {"", "an empty line in the middle"},
  };
  for (const Case& c : cases) {
    // As with the plan, one bad line among good ones fails the whole list and leaves read empty.
    EXPECT_FALSE(staging::ParseRecordMoves(wxString("M 2025/1\t2024/2\n") + c.line + "\nM 2025/3\t2024/4\n", read))
        << c.why;
    EXPECT_TRUE(read.empty()) << c.why;
  }
}

// The diary is kestrum with a real 2024 folder, a 2025 year folder linked outside, one month
// linked outside, one month linked to a file that does not exist, and a staging folder holding its
// own link to outside/other.txt.
class StagingPathsTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", "a\n"));
    ASSERT_TRUE(m_program.WriteFile("outside/2025/202501.txt", "b\n"));
    ASSERT_TRUE(m_program.WriteFile("outside/month.txt", "c\n"));
    ASSERT_TRUE(m_program.WriteFile("outside/other.txt", "d\n"));
    ASSERT_EQ(symlink(m_program.Abs("outside/2025").fn_str(), m_program.Abs("kestrum/data/2025").fn_str()), 0);
    // The relative target climbs three levels from kestrum/data/2024 to the program folder, so the
    // link reaches outside/month.txt.
    ASSERT_EQ(symlink("../../../outside/month.txt", m_program.Abs("kestrum/data/2024/202402.txt").fn_str()), 0);
    ASSERT_EQ(symlink(m_program.Abs("outside/gone.txt").fn_str(), m_program.Abs("kestrum/data/2024/202403.txt").fn_str()), 0);
    ASSERT_TRUE(m_program.WriteFile("kestrum/edit_save_x/commit.mark", "x\n"));
    ASSERT_EQ(symlink(m_program.Abs("outside/other.txt").fn_str(), m_program.Abs("kestrum/edit_save_x/planted").fn_str()), 0);
  }
  wxString Diary() const { return m_program.Abs("kestrum"); }
};

TEST_F(StagingPathsTest, ADiaryPathIsTakenOnlyWhenNoLinkLiesOnTheWay) {
  struct Case {
    const char* relative;
    bool taken;
    const char* why;
  };
  const Case cases[] = {
      {"data/2024/202401.txt", true, "a month file of the diary"},
      {"data/2024/202402.txt", true, "a linked month file itself: the link is the diary's entry"},
      {"data/2026/202601.txt", true, "a place whose folders are still to be made"},
      {"data/2024/202401.txt/x", true, "below a file: nothing can be reached there"},
      {"data/2025/202501.txt", false, "through a linked year folder"},
      {"data/2025/sub", false, "a folder through a linked one"},
      {"../outside/month.txt", false, "beside the diary"},
      {"/outside/month.txt", false, "absolute"},
      {"", false, "the diary folder itself"},
  };
  // Going by these cases, a link on any folder before the last part refuses the path, while the
  // last part may itself be a link and missing folders count as free of links; an empty path or
  // one that leaves the diary is refused.
  for (const Case& c : cases) EXPECT_EQ(staging::ReachedWithoutLink(Diary(), c.relative), c.taken) << c.why;
}

TEST_F(StagingPathsTest, AFileBehindALinkIsTakenOnlyWhereALinkOfTheDiaryLeadsNow) {
  // The predicate picks out edit_save_x; the other.txt case shows that a target reached only
  // through that folder's link is not taken.
  const staging::DiaryLinks links(Diary(), [](const wxString& name) { return name == "edit_save_x"; });
  struct Case {
    wxString target;
    bool taken;
    const char* why;
  };
  const Case cases[] = {
      {m_program.Abs("outside/month.txt"), true, "a linked month file"},
      {m_program.Abs("outside/gone.txt"), true, "where a dangling link leads: a month still to be written"},
      {m_program.Abs("outside/2025/202501.txt"), true, "a month in a linked year folder"},
      {m_program.Abs("outside/2025/202502.txt"), true, "a month still to come in a linked year folder"},
      {m_program.Abs("outside/other.txt"), false, "only a link in a staging folder leads there"},
      {m_program.Abs("outside/2025"), true, "the linked folder itself"},
      {m_program.Abs("outside/x.txt"), false, "beside a linked file, where no link leads"},
      {m_program.Abs("kestrum/kestrum.cfg"), false, "a file of the diary reached without a link"},
      {m_program.Abs("share/tavimor/info_address.cfg"), false, "the program's own file"},
      {m_program.Abs("outside/2025/../month.txt"), false, "not a plain path"},
      {"share/tavimor/info_address.cfg", false, "not a full path"},
  };
  // Taken are a link's current target, anything below a linked folder even if not yet written, and
  // a dangling link's target; refused are unlinked diary files, paths with "..", relative text and
  // places no link reaches.
  for (const Case& c : cases) EXPECT_EQ(links.LeadTo(c.target), c.taken) << c.why;
}

}  // namespace
