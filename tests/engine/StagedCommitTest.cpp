// A set of files put into the diary folder as one step: a move that fails half-way, and an undo
// that was itself cut off and runs again, leave every file of the diary as it was.

#include "engine/StagedCommit.h"
#include "support/ProgramFolder.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

class StagedCommitTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/a.txt", "old a\n"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/b.txt", "old b\n"));
  }
  // A commit that replaces a and b and brings the new file c (two set aside, then three moved in).
  StagedCommit Staged() {
    StagedCommit staging(m_program.Abs("kestrum"), "edit_save_test", "test commit");
    EXPECT_TRUE(staging.Usable());
    for (const char* name : {"a", "b", "c"}) {
      const wxString path = staging.StagedPath(wxString("data/2024/") + name + ".txt");
      EXPECT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL));
      EXPECT_TRUE(m_program.WriteFile(path.Mid(m_program.Path().length() + 1), std::string("new ") + name + "\n"));
    }
    return staging;
  }
  void ExpectAsBefore() {
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "old a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/b.txt"), "old b\n");
    EXPECT_FALSE(wxFileExists(m_program.Abs("kestrum/data/2024/c.txt")));
    EXPECT_FALSE(m_program.Exists("kestrum/edit_save_test"));
  }
};

TEST_F(StagedCommitTest, AMoveThatFailsAfterOthersWereDonePutsEveryFileBack) {
  StagedCommit staging = Staged();
  // Once a is in place, a folder takes the place where c must go.
  EXPECT_FALSE(staging.Commit(wxArrayString(), [&](size_t moved) {
    if (moved == 3) {
      ASSERT_TRUE(wxMkdir(m_program.Abs("kestrum/data/2024/c.txt")));
    }
  }));
  ASSERT_TRUE(wxRmdir(m_program.Abs("kestrum/data/2024/c.txt")));
  ExpectAsBefore();
}

TEST_F(StagedCommitTest, AnUndoCutOffAfterItPutAFileBackKeepsThatFileWhenItRunsAgain) {
  // Cut off with every file moved in and the plan still there.
  ASSERT_TRUE(KillChildAtStep(5, [&](const StopAtStep& stopHere) { Staged().Commit(wxArrayString(), stopHere); }));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "new a\n");
  // An undo put a back, then was cut off itself.
  ASSERT_TRUE(wxRenameFile(m_program.Abs("kestrum/edit_save_test/old/data/2024/a.txt"),
                           m_program.Abs("kestrum/data/2024/a.txt")));
  wxArrayString kept;
  EXPECT_EQ(StagedCommit::RecoverUnfinished(m_program.Abs("kestrum"), "edit_save_", &kept), 1);
  EXPECT_TRUE(kept.empty());
  ExpectAsBefore();
}

TEST_F(StagedCommitTest, ARestoreCutOffByAnEarlierVersionIsUndone) {
  // As the restore of an earlier version left it: a set aside, a and the new c moved in, the plan
  // naming every file with "F ".
  ASSERT_TRUE(m_program.WriteFile("kestrum/restore_20241201_000000/restore.mark", "Tavimor restore in progress\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/restore_20241201_000000/restore.plan", "F data/2024/a.txt\nF data/2024/c.txt\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/restore_20241201_000000/old/data/2024/a.txt", "old a\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/a.txt", "new a\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/c.txt", "new c\n"));
  wxArrayString kept;
  EXPECT_EQ(StagedCommit::RecoverUnfinished(m_program.Abs("kestrum"), "restore_", &kept), 1);
  EXPECT_TRUE(kept.empty());
  ExpectAsBefore();
  EXPECT_FALSE(m_program.Exists("kestrum/restore_20241201_000000"));
}

}  // namespace
