// A set of files put into the diary folder as one step: a move that fails half-way, an undo that
// was itself cut off and runs again, a staging folder taken away under the commit, and the
// program cut off in the staging folder's own life leave every file of the diary as it was (or
// wholly as the commit made it), and no staging folder behind. A commit whose owner is at work is
// never undone.

#include "engine/StagedCommit.h"
#include "support/KilledChild.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>

namespace {

const StagedCommit::Purpose kTestPurpose = {"edit_save_", "commit", "test commit"};

class StagedCommitTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/a.txt", "old a\n"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/b.txt", "old b\n"));
  }
  wxString Diary() const { return m_program.Abs("kestrum"); }
  // A commit that replaces a and b and brings the new file c (two set aside, then three moved in).
  std::unique_ptr<StagedCommit> Staged(const StagedCommit::LifeHook& lifeHook = {}) {
    auto staging = std::make_unique<StagedCommit>(Diary(), kTestPurpose, StagedCommit::NameTaken(), lifeHook);
    EXPECT_TRUE(staging->Usable());
    for (const char* name : {"a", "b", "c"}) {
      const wxString relative = wxString("data/2024/") + name + ".txt";
      EXPECT_TRUE(staging->MakeStagedParent(relative));
      EXPECT_TRUE(m_program.WriteFile(staging->StagedPath(relative).Mid(m_program.Path().length() + 1),
                                      std::string("new ") + name + "\n"));
    }
    return staging;
  }
  // The staging folders in the diary folder (by name).
  wxArrayString StagingFolders() const { return FoldersIn(Diary(), "edit_save_*"); }
  int Recover(wxArrayString* kept = nullptr) { return StagedCommit::RecoverUnfinished(Diary(), "edit_save_", kept); }
  void ExpectAsBefore() {
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "old a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/b.txt"), "old b\n");
    EXPECT_FALSE(wxFileExists(m_program.Abs("kestrum/data/2024/c.txt")));
    EXPECT_TRUE(StagingFolders().empty());
  }
  void ExpectCommitted() {
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "new a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/b.txt"), "new b\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/c.txt"), "new c\n");
    EXPECT_TRUE(StagingFolders().empty());
  }
};

TEST_F(StagedCommitTest, AMoveThatFailsAfterOthersWereDonePutsEveryFileBack) {
  auto staging = Staged();
  // Once a is in place, a folder takes the place where c must go.
  EXPECT_FALSE(staging->Commit(wxArrayString(), [&](size_t moved) {
    if (moved == 3) {
      ASSERT_TRUE(wxMkdir(m_program.Abs("kestrum/data/2024/c.txt")));
    }
  }));
  ASSERT_TRUE(wxRmdir(m_program.Abs("kestrum/data/2024/c.txt")));
  ExpectAsBefore();
}

TEST_F(StagedCommitTest, AStagingFolderLeftWithoutACommitIsRemovedWithTheDiaryAsItWas) {
  Staged();
  ExpectAsBefore();
}

TEST_F(StagedCommitTest, AnUndoCutOffAfterItPutAFileBackKeepsThatFileWhenItRunsAgain) {
  // Cut off with every file moved in and the plan still there.
  ASSERT_TRUE(KillChildAtStep(5, [&](const StopAtStep& stopHere) { Staged()->Commit(wxArrayString(), stopHere); }));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "new a\n");
  // An undo put a back, then was cut off itself.
  const wxArrayString left = StagingFolders();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_TRUE(wxRenameFile(Diary() + "/" + left[0] + "/old/data/2024/a.txt", m_program.Abs("kestrum/data/2024/a.txt")));
  wxArrayString kept;
  EXPECT_EQ(Recover(&kept), 1);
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
  EXPECT_TRUE(StagedCommit::IsStagingFolder(m_program.Abs("kestrum/restore_20241201_000000")));
  wxArrayString kept;
  EXPECT_EQ(StagedCommit::RecoverUnfinished(m_program.Abs("kestrum"), "restore_", &kept), 1);
  EXPECT_TRUE(kept.empty());
  ExpectAsBefore();
  EXPECT_FALSE(m_program.Exists("kestrum/restore_20241201_000000"));
}

TEST_F(StagedCommitTest, ACommitWhoseOwnerIsAtWorkIsNeverUndone) {
  // The recovery runs at every kind of step of a commit that is under way (here in this very
  // process, through another look at the folder, as a change of diary back to this one would).
  auto staging = Staged();
  EXPECT_TRUE(StagedCommit::IsStagingFolder(staging->Folder()));
  EXPECT_EQ(Recover(), 0);  // files staged, no plan yet
  size_t looked = 0;
  EXPECT_TRUE(staging->Commit(wxArrayString(), [&](size_t) {
    wxArrayString kept;
    EXPECT_EQ(Recover(&kept), 0);
    EXPECT_TRUE(kept.empty());
    ++looked;
  }));
  EXPECT_EQ(looked, 6u) << "the plan, two set aside, three moved in";
  ExpectCommitted();
}

TEST_F(StagedCommitTest, ACommitWhoseStagingFolderWasTakenAwayStopsWithoutTouchingTheDiary) {
  // With a set aside, another process undid the commit (a is back) and removed its folder, or
  // put another staging folder of the same name in its place.
  struct Case {
    const char* what;
    bool replaced;
  };
  for (const Case& c : {Case{"removed", false}, Case{"replaced", true}}) {
    SCOPED_TRACE(c.what);
    auto staging = Staged();
    const wxString folder = staging->Folder();
    EXPECT_FALSE(staging->Commit(wxArrayString(), [&](size_t moved) {
      if (moved != 1) return;
      ASSERT_TRUE(wxRenameFile(folder + "/old/data/2024/a.txt", m_program.Abs("kestrum/data/2024/a.txt")));
      ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
      if (c.replaced) {
        ASSERT_TRUE(m_program.WriteFile(folder.Mid(m_program.Path().length() + 1) + "/commit.mark", "other\n"));
      }
    }));
    // b stays where it is, nothing comes in, the folder is not built again (nor the other one touched).
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "old a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/b.txt"), "old b\n");
    EXPECT_FALSE(wxFileExists(m_program.Abs("kestrum/data/2024/c.txt")));
    staging.reset();
    if (c.replaced) {
      EXPECT_EQ(m_program.ReadFile(folder.Mid(m_program.Path().length() + 1) + "/commit.mark"), "other\n");
      EXPECT_FALSE(wxDirExists(folder + "/old"));
      ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
    }
    ExpectAsBefore();
  }
}

TEST_F(StagedCommitTest, SetAsideFilesWithoutAPlanAreNeverDeleted) {
  // As an earlier version left a commit that stood, cut off while its folder was removed: the plan
  // gone, old copies set aside. One month has gone from the diary since, one is there.
  const wxString folder = "kestrum/edit_save_20241201_000000_1";
  ASSERT_TRUE(m_program.WriteFile(folder + "/restore.mark", "Tavimor record edit save in progress\n"));
  ASSERT_TRUE(m_program.WriteFile(folder + "/old/data/2024/a.txt", "older a\n"));
  ASSERT_TRUE(m_program.WriteFile(folder + "/old/data/2024/gone.txt", "gone\n"));
  wxArrayString kept;
  EXPECT_EQ(Recover(&kept), 1);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], m_program.Abs(folder));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/gone.txt"), "gone\n");  // put back where it was missing
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/a.txt"), "old a\n");   // the diary's own stays
  EXPECT_EQ(m_program.ReadFile(folder + "/old/data/2024/a.txt"), "older a\n");
}

TEST_F(StagedCommitTest, AStagingFolderCutOffInItsOwnLifeIsRemovedAtTheNextStart) {
  // Killed with the folder made and no marker yet: nothing of the diary was touched.
  EXPECT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    Staged([&](StagedCommit::LifeStep step) {
      if (step == StagedCommit::LifeStep::FolderMade) stop();
    });
  }));
  ASSERT_EQ(StagingFolders().size(), 1u);
  EXPECT_EQ(Recover(), 0);
  ExpectAsBefore();

  // Killed after each entry removed at the end of a commit that stood (the marker goes last,
  // then the folder): the commit stands and the folder goes. An undo's removal ends as before.
  for (const bool commit : {true, false}) {
    for (size_t stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(testing::Message() << (commit ? "commit " : "undo ") << stopAt);
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/a.txt", "old a\n"));
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/b.txt", "old b\n"));
      if (m_program.Exists("kestrum/data/2024/c.txt")) wxRemoveFile(m_program.Abs("kestrum/data/2024/c.txt"));
      const bool stopped = KillChildAtStop([&](const std::function<void()>& stop) {
        size_t removed = 0;
        auto staging = Staged([&](StagedCommit::LifeStep step) {
          if (step == StagedCommit::LifeStep::EntryRemoved && ++removed == stopAt) stop();
        });
        if (commit) staging->Commit();
      });
      if (!stopped) {
        EXPECT_GT(stopAt, 2u);
        break;
      }
      ASSERT_EQ(StagingFolders().size(), 1u);
      wxArrayString kept;
      Recover(&kept);
      EXPECT_TRUE(kept.empty());
      if (commit)
        ExpectCommitted();
      else
        ExpectAsBefore();
    }
  }
}

}  // namespace
