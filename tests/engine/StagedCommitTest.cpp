// A set of files put into the diary folder as one step: a move that fails half-way, an undo that
// was itself cut off and runs again, a staging folder taken away under the commit, and the
// program cut off in the staging folder's own life leave every file of the diary as it was (or
// wholly as the commit made it), and no staging folder behind. A commit whose owner is at work is
// never undone.

#include "engine/StagedCommit.h"
#include "engine/Durable.h"
#include "engine/StagingSeal.h"
#include "support/KilledChild.h"
#include "support/LinkedFolder.h"
#include "support/OwnerlessDrive.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

wxArrayString Only(const wxString& folder) {
  wxArrayString list;
  list.Add(folder);
  return list;
}

const StagedCommit::Purpose kTestPurpose = {"edit_save_", "commit", "test commit"};

class StagedCommitTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", "old a\n"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", "old b\n"));
  }
  wxString Diary() const { return m_program.Abs("kestrum"); }
  // A commit that replaces the months a and b and brings the new month c (two set aside, then three
// moved in).
  std::unique_ptr<StagedCommit> Staged(const StagedCommit::LifeHook& lifeHook = {}) {
    auto staging = std::make_unique<StagedCommit>(Diary(), kTestPurpose, StagedCommit::NameTaken(), lifeHook);
    EXPECT_TRUE(staging->Usable());
    for (const auto& [name, month] : {std::pair{"a", "202401"}, {"b", "202402"}, {"c", "202403"}}) {
      const wxString relative = wxString("data/2024/") + month + ".txt";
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
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), "old a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), "old b\n");
    EXPECT_FALSE(wxFileExists(m_program.Abs("kestrum/data/2024/202403.txt")));
    EXPECT_TRUE(StagingFolders().empty());
  }
  void ExpectCommitted() {
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), "new a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), "new b\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202403.txt"), "new c\n");
    EXPECT_TRUE(StagingFolders().empty());
  }
};

// Without a key to seal its marker a commit cannot stand: no staging folder is made for it at all,
// so none is left behind, whatever the file system does with a folder being removed.
TEST_F(StagedCommitTest, ACommitThatCannotHaveItsKeyMakesNoStagingFolder) {
  ASSERT_TRUE(wxMkdir(seal::KeyPath()));
  bool folderMade = false;
  const StagedCommit staging(Diary(), kTestPurpose, StagedCommit::NameTaken(), [&](StagedCommit::LifeStep step) {
    if (step == StagedCommit::LifeStep::FolderMade) folderMade = true;
  });
  EXPECT_FALSE(staging.Usable());
  EXPECT_FALSE(folderMade);
  ExpectAsBefore();
}

// The diary on a drive that keeps no owners or modes (exFAT, as on a USB stick) and keeps a removed
// file that is still open under a hidden name: every way a staging folder ends leaves none behind.
class StagedCommitOnOwnerlessDriveTest : public OnOwnerlessDrive<StagedCommitTest> {};

TEST_F(StagedCommitOnOwnerlessDriveTest, ACommitThereStandsAndEveryEndLeavesNoStagingFolder) {
  {
    auto dropped = Staged();
    ASSERT_TRUE(dropped->Usable()) << "the key made on the drive seals the marker";
  }
  ExpectAsBefore();

  {
    ASSERT_TRUE(wxRemoveFile(seal::KeyPath()));
    ASSERT_TRUE(wxMkdir(seal::KeyPath()));
    const StagedCommit refused(Diary(), kTestPurpose);
    EXPECT_FALSE(refused.Usable());
    ASSERT_TRUE(wxRmdir(seal::KeyPath()));
  }
  ExpectAsBefore();

  {
    // Cut off with every file moved in, then undone by the next opening: what it keeps for the user
    // goes to a kept folder on the drive too.
    ASSERT_TRUE(KillChildAtStep(5, [&](const StopAtStep& stopHere) { Staged()->Commit(wxArrayString(), stopHere); }));
    StagedCommit::Recovered recovered;
    EXPECT_EQ(StagedCommit::RecoverUnfinished(Diary(), "edit_save_", nullptr, nullptr, &recovered,
                                              [](const wxString&, const wxArrayString& files) { return files; }),
              1);
    EXPECT_EQ(recovered.keptNew.size(), 3u) << wxJoin(recovered.keptNew, ' ');
    for (const wxString& kept : recovered.keptNew) EXPECT_TRUE(wxFileExists(kept)) << kept;
  }
  ExpectAsBefore();

  {
    auto staging = Staged();
    EXPECT_EQ(staging->Commit(), StagedCommit::Outcome::kCommitted);
  }
  ExpectCommitted();
}

TEST_F(StagedCommitTest, AMoveThatFailsAfterOthersWereDonePutsEveryFileBack) {
  auto staging = Staged();
  // Once a is in place, a folder takes the place where c must go.
  EXPECT_EQ(staging->Commit(wxArrayString(), [&](size_t moved) {
    if (moved == 3) {
      ASSERT_TRUE(wxMkdir(m_program.Abs("kestrum/data/2024/202403.txt")));
    }
  }), StagedCommit::Outcome::kNotCommitted);
  ASSERT_TRUE(wxRmdir(m_program.Abs("kestrum/data/2024/202403.txt")));
  ExpectAsBefore();
}

TEST_F(StagedCommitTest, AStagingFolderLeftWithoutACommitIsRemovedWithTheDiaryAsItWas) {
  Staged();
  ExpectAsBefore();
}

// Cut off with every file moved in and the plan still there, then changed by an undo cut off
// itself, or by another installation's opening: the undo that runs again ends as the first would
// have, and one whose set-aside file is gone is not undone around it.
TEST_F(StagedCommitTest, AnUndoCutOffAfterItPutAFileBackKeepsThatFileWhenItRunsAgain) {
  struct Case {
    const char* why;
    std::function<void(const wxString& folder)> meanwhile;
    int undone;               // what RecoverUnfinished counts
    bool asBefore;            // the diary as before the commit after it (else as the commit left it)
    wxString commitsVersion;  // the files named as holding the commit's version
  };
  const std::vector<Case> cases = {
      {"an undo put the new a back where it waited, then the set-aside one in its place",
       [&](const wxString& folder) {
         ASSERT_TRUE(wxRenameFile(m_program.Abs("kestrum/data/2024/202401.txt"), folder + "/new/kestrum/data/2024/202401.txt"));
         ASSERT_TRUE(wxRenameFile(folder + "/old/data/2024/202401.txt", m_program.Abs("kestrum/data/2024/202401.txt")));
       },
       1, true, ""},
      {"another installation took a's set-aside version out: b would be undone around it",
       [&](const wxString& folder) { ASSERT_TRUE(wxRemoveFile(folder + "/old/data/2024/202401.txt")); }, 0, false,
       "data/2024/202401.txt"},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    for (const wxString& left : StagingFolders()) wxFileName::Rmdir(Diary() + "/" + left, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", "old a\n"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", "old b\n"));
    wxRemoveFile(m_program.Abs("kestrum/data/2024/202403.txt"));
    ASSERT_TRUE(KillChildAtStep(5, [&](const StopAtStep& stopHere) { Staged()->Commit(wxArrayString(), stopHere); }));
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), "new a\n");
    const wxArrayString left = StagingFolders();
    ASSERT_EQ(left.size(), 1u);
    given.meanwhile(Diary() + "/" + left[0]);
    const auto before = TreeSnapshot(Diary());
    wxArrayString kept;
    wxArrayString untrusted;
    StagedCommit::Recovered recovered;
    EXPECT_EQ(StagedCommit::RecoverUnfinished(Diary(), "edit_save_", &kept, &untrusted, &recovered), given.undone);
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(wxJoin(recovered.commitsVersion, ' '), given.commitsVersion);
    if (given.asBefore) {
      ExpectAsBefore();
    } else {
      EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(Diary())), "");
      EXPECT_TRUE(untrusted.empty()) << "this installation's own folder";
      EXPECT_EQ(recovered.notUndone.size(), 1u) << "left to be settled record by record";
    }
  }
}

// A commit another installation settled record by record: it took every set-aside month out and
// held an earlier one back in the folder. Once nothing is set aside any more, this installation
// clears the folder: what was held back is kept for the user outside it, byte for byte and named,
// and no staging folder is left to be named at every opening (nor taken by every backup).
TEST_F(StagedCommitTest, ASettledCommitsFolderGoesAndWhatWasHeldBackInItIsKeptForTheUser) {
  ASSERT_TRUE(KillChildAtStep(5, [&](const StopAtStep& stopHere) { Staged()->Commit(wxArrayString(), stopHere); }));
  const wxArrayString left = StagingFolders();
  ASSERT_EQ(left.size(), 1u);
  const wxString folder = Diary() + "/" + left[0];
  ASSERT_TRUE(wxRemoveFile(folder + "/old/data/2024/202401.txt"));
  ASSERT_TRUE(wxRemoveFile(folder + "/old/data/2024/202402.txt"));
  ASSERT_TRUE(wxFileName::Mkdir(folder + "/held/data/2024", 0700, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(m_program.WriteFile("kestrum/" + left[0] + "/held/data/2024/202401.txt", "old a, held back\n"));

  StagedCommit::Recovered recovered;
  EXPECT_EQ(StagedCommit::RecoverUnfinished(Diary(), "edit_save_", nullptr, nullptr, &recovered), 0);
  ASSERT_EQ(recovered.notUndone.size(), 1u) << "its months keep the commit's version";
  StagedCommit::Recovered cleared;
  ASSERT_TRUE(StagedCommit::ClearSettled(recovered.notUndone[0], StagedCommit::KeepNew(), cleared));
  const wxString earlier = StagedCommit::KeptEarlierFolderOf(folder) + "/data/2024/202401.txt";
  EXPECT_EQ(wxJoin(cleared.keptEarlier, ' '), earlier);
  EXPECT_EQ(m_program.ReadFile(earlier.Mid(m_program.Path().length() + 1)), "old a, held back\n");
  EXPECT_TRUE(StagingFolders().empty());
  ExpectCommitted();
  StagedCommit::Recovered again;
  EXPECT_EQ(StagedCommit::RecoverUnfinished(Diary(), "edit_save_", nullptr, nullptr, &again), 0);
  EXPECT_TRUE(again.notUndone.empty() && again.keptEarlier.empty());
}

TEST_F(StagedCommitTest, ACommitWhoseOwnerIsAtWorkIsNeverUndone) {
  // The recovery runs at every kind of step of a commit that is under way (here in this very
  // process, through another look at the folder, as a change of diary back to this one would).
  auto staging = Staged();
  EXPECT_TRUE(StagedCommit::IsStagingFolder(staging->Folder()));
  EXPECT_EQ(Recover(), 0);  // files staged, no plan yet
  size_t looked = 0;
  EXPECT_EQ(staging->Commit(wxArrayString(), [&](size_t) {
    wxArrayString kept;
    EXPECT_EQ(Recover(&kept), 0);
    EXPECT_TRUE(kept.empty());
    ++looked;
  }), StagedCommit::Outcome::kCommitted);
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
    EXPECT_EQ(staging->Commit(wxArrayString(), [&](size_t moved) {
      if (moved != 1) return;
      ASSERT_TRUE(wxRenameFile(folder + "/old/data/2024/202401.txt", m_program.Abs("kestrum/data/2024/202401.txt")));
      ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
      if (c.replaced) {
        ASSERT_TRUE(m_program.WriteFile(folder.Mid(m_program.Path().length() + 1) + "/commit.mark", "other\n"));
      }
    }), StagedCommit::Outcome::kNotCommitted);
    // b stays where it is, nothing comes in, the folder is not built again (nor the other one touched).
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), "old a\n");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), "old b\n");
    EXPECT_FALSE(wxFileExists(m_program.Abs("kestrum/data/2024/202403.txt")));
    staging.reset();
    if (c.replaced) {
      EXPECT_EQ(m_program.ReadFile(folder.Mid(m_program.Path().length() + 1) + "/commit.mark"), "other\n");
      EXPECT_FALSE(wxDirExists(folder + "/old"));
      ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
    }
    ExpectAsBefore();
  }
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
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", "old a\n"));
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", "old b\n"));
      if (m_program.Exists("kestrum/data/2024/202403.txt")) wxRemoveFile(m_program.Abs("kestrum/data/2024/202403.txt"));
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

// A diary folder comes from anywhere: a staging folder planted in it says what to delete, move
// or overwrite. Whatever it names outside the diary (beside it, absolute, in the working folder,
// behind a link of the diary), the recovery does nothing at all: every file of the program folder,
// the diary and the staging folder included, stays byte for byte, and the folder is told as kept.
TEST_F(StagedCommitTest, APlantedStagingFolderIsNeitherObeyedNorRemovedButTold) {
  const auto link = [this](const char* to, const char* at) {
    ASSERT_EQ(symlink(m_program.Abs(to).fn_str(), m_program.Abs(at).fn_str()), 0) << at;
  };
  // Around the diary: a file beside it, one given by its absolute path, the program's own files
  // (the working folder), an outside folder that links of the diary lead to, an empty folder.
  ASSERT_TRUE(m_program.WriteFile("victim.txt", "beside the diary\n"));
  ASSERT_TRUE(m_program.WriteFile("abs/victim.txt", "named by its full path\n"));
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "http://127.0.0.1/info\n"));
  ASSERT_TRUE(m_program.WriteFile("outside/victim.txt", "behind a link of the diary\n"));
  ASSERT_TRUE(m_program.WriteFile("outside/kestrum.cfg", "outside settings\n"));
  ASSERT_TRUE(m_program.WriteFile("outside/x", "behind a link\n"));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("outside/sub"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("emptydir"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(m_program.WriteFile("linked/month.txt", "a linked month\n"));
  ASSERT_TRUE(m_program.WriteFile("linked/.month.txt.tavimor-edit_save_x-old", "planted old month\n"));
  ASSERT_TRUE(m_program.WriteFile("abs/.victim.txt.tavimor-edit_save_x-new", "planted beside\n"));
  ASSERT_TRUE(m_program.WriteFile("abs/.victim.txt.tavimor-edit_save_x-old", "planted old\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", "the diary's settings\n"));
  link("outside", "kestrum/dl");
  link("outside", "kestrum/lnk");
  link("outside", "kestrum/lnk2");
  link("linked/month.txt", "kestrum/data/2024/linked.txt");

  struct Case {
    const char* why;
    const char* folder;  // the staging folder, in the diary
    std::vector<std::pair<const char*, const char*>> files;  // planted in it: name, content
    std::vector<std::pair<const char*, const char*>> links;  // planted in it: name, where it leads
  };
  const wxString absVictim = m_program.Abs("abs/victim.txt");
  const std::string fAbsolute = "f " + std::string(absVictim.fn_str()) + "\n";
  const std::string linksAbsolute = std::string(absVictim.fn_str()) + "\n";
  const std::string rElsewhere = "r " + std::string(m_program.Abs("linked/other.txt").fn_str()) + "\n";
  const Case cases[] = {
      {"a plan line beside the diary", "edit_save_x", {{"commit.mark", "m\n"}, {"commit.plan", "F ../victim.txt\n"}}, {}},
      {"a full path no link of the diary leads to", "edit_save_x", {{"commit.mark", "m\n"}, {"commit.plan", fAbsolute.c_str()}}, {}},
      {"a relative target: the working folder", "edit_save_x", {{"commit.mark", "m\n"}, {"commit.plan", "f victim.txt\n"}}, {}},
      {"the program's own file", "edit_save_x",
       {{"commit.mark", "m\n"}, {"commit.plan", "f share/tavimor/info_address.cfg\n"}}, {}},
      {"a diary path through a link to a folder outside", "edit_save_x",
       {{"commit.mark", "m\n"}, {"commit.plan", "F dl/x\n"}}, {}},
      {"a new folder through a link", "edit_save_x", {{"commit.mark", "m\n"}, {"commit.plan", "D dl/sub\n"}}, {}},
      {"a restore plan removing a folder beside the diary", "restore_x",
       {{"restore.mark", "m\n"}, {"restore.plan", "D ../emptydir\n"}}, {}},
      {"a set-aside file put back through a link", "edit_save_x",
       {{"commit.mark", "m\n"}, {"commit.plan", "R lnk/victim.txt\n"}, {"old/lnk/victim.txt", "planted\n"}}, {}},
      {"no plan, a set-aside file that would be made through a link", "edit_save_x",
       {{"commit.mark", "m\n"}, {"old/lnk2/new.txt", "planted\n"}}, {}},
      {"\"old\" itself a link to a folder outside", "restore_x",
       {{"restore.mark", "m\n"}, {"restore.plan", "R kestrum.cfg\n"}}, {{"old", "outside"}}},
      {"\"old\" holding a link", "edit_save_x",
       {{"commit.mark", "m\n"}, {"commit.plan", "R data/2024/202401.txt\n"}}, {{"old/data/2024/202401.txt", "outside/x"}}},
      {"\"new\" itself a link", "edit_save_x", {{"commit.mark", "m\n"}, {"commit.plan", "F data/2024/x\n"}},
       {{"new", "outside"}}},
      {"\"new\" holding a link", "edit_save_x", {{"commit.mark", "m\n"}}, {{"new/kestrum/data", "outside"}}},
      {"a links list naming a file no link of the diary leads to", "edit_save_x",
       {{"commit.mark", "m\n"}, {"commit.done", ""}, {"commit.links", linksAbsolute.c_str()}}, {}},
      {"a replaced file where no link of the diary leads (only one beside it)", "edit_save_x",
       {{"commit.mark", "m\n"}, {"commit.plan", rElsewhere.c_str()}}, {}},
      {"a plan that is a link", "edit_save_x", {{"commit.mark", "m\n"}}, {{"commit.plan", "victim.txt"}}},
      {"a marker that is a link", "edit_save_x", {{"commit.plan", "F ../victim.txt\n"}}, {{"commit.mark", "victim.txt"}}},
      {"an unknown line", "edit_save_x", {{"commit.mark", "m\n"}, {"commit.plan", "F data/2024/202401.txt\nX ../victim.txt\n"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString folder = wxString("kestrum/") + c.folder;
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(folder), 0777, wxPATH_MKDIR_FULL));
    for (const auto& [name, content] : c.files) ASSERT_TRUE(m_program.WriteFile(folder + "/" + name, content));
    for (const auto& [name, to] : c.links) {
      ASSERT_TRUE(wxFileName::Mkdir(wxFileName(m_program.Abs(folder + "/" + name)).GetPath(), 0777, wxPATH_MKDIR_FULL));
      link(to, (folder + "/" + name).utf8_str());
    }
    const auto before = TreeSnapshot(m_program.Path());

    wxArrayString kept;
    const wxString prefix = wxString(c.folder).BeforeLast('_') + "_";
    EXPECT_EQ(StagedCommit::RecoverUnfinished(Diary(), prefix, &kept), 1);
    EXPECT_EQ(kept, Only(m_program.Abs(folder)));
    EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");

    ASSERT_TRUE(wxFileName::Rmdir(m_program.Abs(folder), wxPATH_RMDIR_RECURSIVE));
  }
}

// What a staging folder says is obeyed only where this installation wrote and sealed it. Planted
// in a copied or shared diary with links of the diary that lead out of it (to the program
// folder, to a folder far from the diary), or sealed for another place or with another key, or
// larger than a commit writes, a folder is left as it is and told, never undone or removed: the
// program folder (the diary in it), and a folder far from both, stay byte for byte.
TEST_F(StagedCommitTest, OnlyAStagingFolderThisInstallationSealedIsObeyed) {
  ScratchFolder far("tavimor-far");
  const std::string outside = far.Path();
  const std::string program(m_program.Path().fn_str());
  const auto write = [&](const std::string& at, const std::string& bytes) {
    return at[0] == '/' ? WriteBytes(wxString::FromUTF8(at.c_str()), bytes) : m_program.WriteFile(wxString::FromUTF8(at.c_str()), bytes);
  };
  // Sealed as this installation seals the file of that role in that folder.
  const auto sealed = [](std::string text, const std::string& context) {
    EXPECT_TRUE(seal::Seal(text, context));
    return text;
  };
  const std::string folder = "edit_save_20250101_000001";
  const std::string at = "kestrum/" + folder + "/";
  const std::string marker = sealed("m\n", folder + "/commit.mark");
  const std::string reportedPlan = "f " + program + "/victim.txt\nf " + outside + "/v1\nr " + outside + "/v2\n";
  const auto plantLinks = [&] {
    // The links of the diary the report planted with the folder: each leads to a file it names.
    return wxFileName::Mkdir(m_program.Abs("kestrum/data/2026/img"), 0777, wxPATH_MKDIR_FULL) &&
           wxFileName::Mkdir(m_program.Abs("kestrum/img"), 0777, wxPATH_MKDIR_FULL) &&
           symlink((program + "/victim.txt").c_str(), m_program.Abs("kestrum/data/2026/img/20261201_1_org.jpg").fn_str()) == 0 &&
           symlink((outside + "/v1").c_str(), m_program.Abs("kestrum/img/x.jpg").fn_str()) == 0 &&
           symlink(outside.c_str(), m_program.Abs("kestrum/img/outdir").fn_str()) == 0 &&
           write(outside + "/.v2.tavimor-" + folder + "-old", "planted over v2\n");
  };
  std::string tooLarge = "F data/2024/202401.txt\n";
  while (tooLarge.size() <= staging::kLargestPlan) tooLarge += tooLarge;
  struct Case {
    const char* why;
    std::function<bool()> plant;
    std::vector<std::string> left;  // the staging folders left, by name
  };
  const Case cases[] = {
      {"the reported plan, nothing sealed",
       [&] { return plantLinks() && write(at + "commit.mark", "m\n") && write(at + "commit.plan", reportedPlan); }, {folder}},
      {"the reported plan under a sealed marker",
       [&] { return plantLinks() && write(at + "commit.mark", marker) && write(at + "commit.plan", reportedPlan); }, {folder}},
      {"the reported plan sealed for another staging folder",
       [&] {
         return plantLinks() && write(at + "commit.mark", marker) &&
                write(at + "commit.plan", sealed(reportedPlan, "edit_save_20250101_000002/commit.plan"));
       },
       {folder}},
      {"the reported plan sealed with another key",
       [&] {
         const std::string hash = seal::KeyedHash(std::string(32, 'k'), folder + "/commit.plan" + std::string(1, '\0') + reportedPlan);
         return plantLinks() && write(at + "commit.mark", marker) && write(at + "commit.plan", reportedPlan + "seal " + hash + "\n");
       },
       {folder}},
      {"the diary's settings file named as new to it",
       [&] { return write(at + "commit.mark", marker) && write(at + "commit.plan", "F kestrum.cfg\n"); }, {folder}},
      {"two folders, each replacing a month with a copy in \"old\"",
       [&] {
         for (const std::string name : {"edit_save_a", "edit_save_b"})
           if (!write("kestrum/" + name + "/commit.mark", sealed("m\n", name + "/commit.mark")) ||
               !write("kestrum/" + name + "/commit.plan", "R data/2024/202401.txt\n") ||
               !write("kestrum/" + name + "/old/data/2024/202401.txt", "planted " + name + "\n"))
             return false;
         return true;
       },
       {"edit_save_a", "edit_save_b"}},
      {"a sealed plan whose copy in \"old\" is a second name of a file outside",
       [&] {
         return write(outside + "/secret", "outside bytes\n") && write(at + "commit.mark", marker) &&
                write(at + "commit.plan", sealed("R data/2024/202401.txt\n", folder + "/commit.plan")) &&
                wxFileName::Mkdir(m_program.Abs(at + "old/data/2024"), 0777, wxPATH_MKDIR_FULL) &&
                link((outside + "/secret").c_str(), m_program.Abs(at + "old/data/2024/202401.txt").fn_str()) == 0;
       },
       {folder}},
      {"an unsealed note that the commit stood, over files in \"old\"",
       [&] {
         return write(at + "commit.mark", marker) && write(at + "commit.done", "") &&
                write(at + "old/data/2024/202401.txt", "planted\n");
       },
       {folder}},
      {"a sealed marker with files in \"old\" and no plan",
       [&] { return write(at + "commit.mark", marker) && write(at + "old/data/2024/gone.txt", "planted\n"); }, {folder}},
      {"an unsealed links list naming a file outside that a link of the diary leads to",
       [&] {
         return plantLinks() && write(at + "commit.mark", marker) && write(at + "commit.links", outside + "/v1\n") &&
                write(outside + "/.v1.tavimor-" + folder + "-new", "would be removed\n");
       },
       {folder}},
      {"a plan larger than a commit writes", [&] { return write(at + "commit.mark", marker) && write(at + "commit.plan", tooLarge); },
       {folder}},
      {"a sealed line longer than a path can be",
       [&] {
         std::string longLine = "F data/2024/";
         while (longLine.size() <= staging::kLongestLine) longLine += "aaaaaaaa/";
         return write(at + "commit.mark", marker) && write(at + "commit.plan", sealed(longLine + "x\n", folder + "/commit.plan"));
       },
       {folder}},
      {"a sealed marker that is a second name of a file outside",
       [&] {
         return write(outside + "/m", marker) && wxFileName::Mkdir(m_program.Abs(at), 0777, wxPATH_MKDIR_FULL) &&
                link((outside + "/m").c_str(), m_program.Abs(at + "commit.mark").fn_str()) == 0;
       },
       {folder}},
      {"an earlier version's restore cut off (its files carry no seal)",
       [&] {
         return write("kestrum/restore_20241201_000000/restore.mark", "Tavimor restore in progress\n") &&
                write("kestrum/restore_20241201_000000/restore.plan", "F data/2024/202401.txt\n") &&
                write("kestrum/restore_20241201_000000/old/data/2024/202401.txt", "older a\n");
       },
       {"restore_20241201_000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(write("victim.txt", "the program folder's\n"));
    ASSERT_TRUE(write("kestrum/kestrum.cfg", "the diary's settings\n"));
    ASSERT_TRUE(write(outside + "/v1", "far v1\n"));
    ASSERT_TRUE(write(outside + "/v2", "far v2\n"));
    ASSERT_TRUE(c.plant());
    const auto before = TreeSnapshot(m_program.Path());
    const auto farBefore = TreeSnapshot(wxString::FromUTF8(outside.c_str()));

    wxArrayString kept;
    wxArrayString untrusted;
    int found = 0;
    for (const char* prefix : {"edit_save_", "restore_"}) found += StagedCommit::RecoverUnfinished(Diary(), prefix, &kept, &untrusted);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(kept.empty());
    wxArrayString expected;
    for (const std::string& name : c.left) expected.Add(Diary() + "/" + wxString::FromUTF8(name.c_str()));
    EXPECT_EQ(untrusted, expected);
    EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
    EXPECT_EQ(SnapshotChanges(farBefore, TreeSnapshot(wxString::FromUTF8(outside.c_str()))), "");

    for (const std::string& name : c.left) ASSERT_TRUE(wxFileName::Rmdir(Diary() + "/" + wxString::FromUTF8(name.c_str()), wxPATH_RMDIR_RECURSIVE));
    for (const char* planted : {"kestrum/data/2026", "kestrum/img"}) wxFileName::Rmdir(m_program.Abs(planted), wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(wxString::FromUTF8(outside.c_str()), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxMkdir(wxString::FromUTF8(outside.c_str())));
  }
}

// A diary shared with another login: that user plants a staging folder sealed with a key of its
// own (the program lets every user seal its own saves), whose plan names a file only root may
// touch, reached through a link it planted in the diary. Root's start leaves it as it is.
TEST_F(StagedCommitTest, AStagingFolderAnotherUserSealedIsNotObeyed) {
  if (geteuid() != 0) GTEST_SKIP() << "the other user is played by switching to the user nobody, which needs root";
  ASSERT_TRUE(m_program.WriteFile("rootonly.txt", "root's alone\n"));
  ASSERT_EQ(chmod(m_program.Abs("rootonly.txt").fn_str(), 0600), 0);
  for (const wxString& shared : {m_program.Path(), Diary(), Diary() + "/data", Diary() + "/data/2024"})
    ASSERT_EQ(chmod(shared.fn_str(), 0777), 0);
  const std::string target(m_program.Abs("rootonly.txt").fn_str());
  std::string rootsOwn = "F data/2024/202401.txt\n";
  ASSERT_TRUE(seal::Seal(rootsOwn, "root's own")) << "root has saved before: its key is there";
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const std::string name = "edit_save_20250101_000001";
    std::string marker = "m\n";
    std::string plan = "f " + target + "\n";
    const bool planted = seal::Seal(marker, name + "/commit.mark") && seal::Seal(plan, name + "/commit.plan") &&
                         mkdir((Diary() + "/" + name).fn_str(), 0777) == 0 &&
                         WriteBytes(Diary() + "/" + name + "/commit.mark", marker) &&
                         WriteBytes(Diary() + "/" + name + "/commit.plan", plan) &&
                         symlink(target.c_str(), (Diary() + "/data/2024/x.jpg").fn_str()) == 0;
    _exit(planted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not plant its folder";
  ASSERT_TRUE(m_program.Exists("kestrum/edit_save_20250101_000001/commit.plan"));
  const auto before = TreeSnapshot(m_program.Path());

  wxArrayString kept;
  wxArrayString untrusted;
  EXPECT_EQ(StagedCommit::RecoverUnfinished(Diary(), "edit_save_", &kept, &untrusted), 0);
  EXPECT_EQ(untrusted, Only(m_program.Abs("kestrum/edit_save_20250101_000001")));
  EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
  EXPECT_EQ(m_program.ReadFile("rootonly.txt"), "root's alone\n");
}


// A folder with a staging name and no marker: cut off before its marker was made or after it was
// removed, or refilled by an archiver that outlived its restore.
TEST_F(StagedCommitTest, AStagingNamedFolderWithoutAMarkerGoesOnlyWhenItHoldsNoFileOfTheDiary) {
  struct Case {
    const char* why;
    std::vector<const char*> files;
    bool removed;
  };
  const Case cases[] = {
      {"nothing at all", {}, true},
      {"what an extraction writes", {"new/kestrum/kestrum.cfg", "new/kestrum/data/2024/202401.txt"}, true},
      {"an empty \"old\" beside the extraction", {"new/kestrum/kestrum.cfg", "old/"}, true},
      {"a set-aside file of the diary", {"new/kestrum/kestrum.cfg", "old/data/2024/202401.txt"}, false},
      {"a plan without its marker", {"commit.plan"}, false},
      {"a file of its own outside \"new\"", {"notes.txt"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString folder = "kestrum/edit_save_20241201_000000";
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(folder), 0777, wxPATH_MKDIR_FULL));
    for (const char* name : c.files) {
      const wxString file = name;
      if (file.EndsWith("/")) {
        ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(folder + "/" + file), 0777, wxPATH_MKDIR_FULL));
      } else {
        ASSERT_TRUE(m_program.WriteFile(folder + "/" + file, "x\n"));
      }
    }
    const auto before = TreeSnapshot(m_program.Abs(folder));
    wxArrayString kept;
    EXPECT_EQ(Recover(&kept), c.removed ? 0 : 1);
    EXPECT_EQ(m_program.Exists(folder), !c.removed);
    if (!c.removed) {
      EXPECT_EQ(kept, Only(m_program.Abs(folder)));
      EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Abs(folder))), "");
      ASSERT_TRUE(wxFileName::Rmdir(m_program.Abs(folder), wxPATH_RMDIR_RECURSIVE));
    }
    ExpectAsBefore();
  }
  // A folder holding a link, or a link with a staging folder's name, is never entered: the file
  // it leads to stays, and the user is told.
  ASSERT_TRUE(m_program.WriteFile("outside/x", "outside\n"));
  ASSERT_TRUE(m_program.WriteFile("outside/new/kestrum/y", "outside\n"));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/edit_save_y/new"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink(m_program.Abs("outside").fn_str(), m_program.Abs("kestrum/edit_save_y/new/kestrum").fn_str()), 0);
  ASSERT_EQ(symlink(m_program.Abs("outside").fn_str(), m_program.Abs("kestrum/edit_save_z").fn_str()), 0);
  const auto before = TreeSnapshot(m_program.Path());
  wxArrayString kept;
  EXPECT_EQ(Recover(&kept), 2);
  wxArrayString both = Only(m_program.Abs("kestrum/edit_save_y"));
  both.Add(m_program.Abs("kestrum/edit_save_z"));
  EXPECT_EQ(kept, both);
  EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
}

// A commit reported as made outlives a power cut: the new files, the plan and the staging folder
// reach the disk before the diary changes, and every folder whose entries the moves changed
// (the diary's, the staging folder's, the one beside a file a link names) before it says so.
TEST_F(StagedCommitTest, ACommitSyncsWhatItChangedBeforeItSaysItStands) {
  ASSERT_TRUE(m_program.WriteFile("outside/d.txt", "old d\n"));
  ASSERT_EQ(symlink(m_program.Abs("outside/d.txt").fn_str(), m_program.Abs("kestrum/data/2024/d.txt").fn_str()), 0);
  auto staging = Staged();
  wxString reason;
  const wxString besideTarget = staging->StageFile("data/2024/d.txt", &reason);
  ASSERT_FALSE(besideTarget.empty()) << reason;
  ASSERT_TRUE(m_program.WriteFile(besideTarget.Mid(m_program.Path().length() + 1), "new d\n"));
  const wxString folder = staging->Folder();

  std::vector<wxString> events;
  durable::WatchSyncs([&events](const wxString& path) { events.push_back(path); });
  const StagedCommit::Outcome committed = staging->Commit(wxArrayString(), [&events](size_t moved) {
    events.push_back(wxString::Format("moved %zu", moved));
  });
  durable::WatchSyncs({});
  ASSERT_EQ(committed, StagedCommit::Outcome::kCommitted);
  EXPECT_EQ(m_program.ReadFile("outside/d.txt"), "new d\n");

  const auto planWritten = std::find(events.begin(), events.end(), "moved 0");
  ASSERT_NE(planWritten, events.end());
  const std::set<wxString> beforeMoves(events.begin(), planWritten);
  for (const wxString& path : {folder + "/commit.plan", folder, Diary(), staging->StagedPath("data/2024/202401.txt"),
                               staging->StagedPath("data/2024/202403.txt"), besideTarget})
    EXPECT_EQ(beforeMoves.count(path), 1u) << path;
  // After the last move: the folders of the moves, then the staging folder with the note that the
  // commit stood.
  const auto moved = std::find_if(events.rbegin(), events.rend(), [](const wxString& e) { return e.StartsWith("moved "); });
  ASSERT_NE(moved, events.rend());
  const std::vector<wxString> afterMoves(moved.base(), events.end());
  const std::set<wxString> synced(afterMoves.begin(), afterMoves.end());
  for (const wxString& path : {Diary() + "/data/2024", folder + "/old/data/2024", folder + "/new/kestrum/data/2024",
                               m_program.Abs("outside")})
    EXPECT_EQ(synced.count(path), 1u) << path;
  ASSERT_FALSE(afterMoves.empty());
  EXPECT_EQ(afterMoves.back(), folder);
}

// A diary folder that is a link (the diary kept on another disk): the commit goes through it, and
// every folder it changed is synced where the link leads, each name below the diary folder opened
// without following a link.
TEST_F(StagedCommitTest, ACommitThroughADiaryFolderThatIsALinkSyncsTheFoldersWhereItLeads) {
  const wxString real = m_program.Abs("elsewhere/diary");
  ASSERT_TRUE(MoveAndLeaveLink(Diary(), real));
  auto staging = Staged();
  const wxString folder = real + "/" + staging->Folder().AfterLast('/');
  StagedCommit::Outcome committed;
  {
    WatchedSyncs syncs;
    committed = staging->Commit();
    for (const wxString& path : {real, real + "/data/2024", folder, folder + "/old/data/2024", folder + "/commit.plan"})
      EXPECT_EQ(syncs.Paths().count(path), 1u) << path;
    for (const wxString& path : syncs.Paths()) EXPECT_FALSE(path.StartsWith(Diary())) << path;
  }
  EXPECT_EQ(committed, StagedCommit::Outcome::kCommitted);
  ExpectCommitted();
}

// Syncs fail as a disk error makes them: before the commit stands the diary is put back; after it
// stands (the note is in place) nothing can be undone, and the commit is told as made with the
// disk's error.
TEST_F(StagedCommitTest, ASyncThatFailsIsToldAsUndoneBeforeTheCommitStandsAndAsMadeAfter) {
  struct Case {
    const char* why;
    std::function<bool(const wxString& path)> fails;
    StagedCommit::Outcome expected;
  } cases[] = {
      {"a staged file, before the diary changes",
       [](const wxString& path) { return path.EndsWith("/new/kestrum/data/2024/202401.txt"); },
       StagedCommit::Outcome::kNotCommitted},
      {"the folder the new files were moved into, before the note",
       [this](const wxString& path) { return path == Diary() + "/data/2024"; }, StagedCommit::Outcome::kNotCommitted},
      {"the staging folder with the note in it",
       [](const wxString& path) { return wxFileExists(path + "/commit.done"); },
       StagedCommit::Outcome::kCommittedSyncFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", "old a\n"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", "old b\n"));
    if (wxFileExists(m_program.Abs("kestrum/data/2024/202403.txt"))) {
      ASSERT_TRUE(wxRemoveFile(m_program.Abs("kestrum/data/2024/202403.txt")));
    }
    auto staging = Staged();
    durable::FailSyncs(c.fails);
    const StagedCommit::Outcome committed = staging->Commit();
    durable::FailSyncs({});
    EXPECT_EQ(committed, c.expected);
    staging.reset();
    if (c.expected == StagedCommit::Outcome::kNotCommitted) {
      ExpectAsBefore();
      continue;
    }
    ExpectCommitted();
    // Nothing is left for a later start to undo.
    wxArrayString kept;
    EXPECT_EQ(Recover(&kept), 0);
    EXPECT_TRUE(kept.empty());
    ExpectCommitted();
  }
}

}  // namespace
