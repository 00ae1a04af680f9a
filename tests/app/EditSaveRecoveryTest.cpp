// A record edit frame save that moves records between months, cut off by the end of the program at
// every step: the next start finds it and puts every month file back as it was before the save.
// A save that is at work while another copy of the program starts on its diary goes on to its end,
// and a cut-off save is undone when its diary is opened by a change of diary, before anything is
// written there.

#include "app/DiaryCommands.h"
#include "app/StartUp.h"
#include "edit/EditSave.h"
#include "engine/DiaryLock.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "memo/MemoSave.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/KilledChild.h"
#include "support/ScopedEnv.h"
#include "support/Seams.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/testing.h>
#include <wx/translation.h>

#include <map>
#include <string>

#include <unistd.h>

namespace {

class EditSaveRecoveryTest : public DiaryTest {
 protected:
  void Month(const wxString& name, const wxString& lines) {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/" + name.Left(4) + "/" + name, std::string(lines.utf8_str())));
    StoreSettings({"NEW_GEN_DATA_FILE=" + name});
  }
  // Every month file of the diary by its path, with its bytes.
  std::map<wxString, std::string> Months() const {
    std::map<wxString, std::string> months;
    for (const auto& [path, bytes] : FilesBelow(m_program.Abs("kestrum/data")))
      if (path.EndsWith(".txt")) months[m_program.Abs("kestrum/data/" + path)] = bytes;
    return months;
  }

  // The records of the save below: b moves to March, c to a new May, d is removed.
  const wxString a = Line("1", "2024/01/05 (Fri) 10:00:00", "a");
  const wxString b = Line("2", "2024/01/06 (Sat) 10:00:00", "b");
  const wxString c = Line("3", "2024/03/01 (Fri) 10:00:00", "c");
  const wxString d = Line("4", "2024/04/01 (Mon) 10:00:00", "d");
  const wxArrayString shown = Lines({"202401.txt", "202403.txt", "202404.txt"});
  const wxArrayString edited = Lines({a, Line("2", "2024/03/06 (Wed) 10:00:00", "b"), Line("3", "2024/05/01 (Wed) 10:00:00", "c")});
  // The months of the diary before that save (the plain state, set again each time).
  void MonthsBeforeTheSave() {
    Month("202401.txt", a + b);  // a record line ends with its line end
    Month("202403.txt", c);
    Month("202404.txt", d);
    if (m_program.Exists("kestrum/data/2024/202405.txt")) wxRemoveFile(m_program.Abs("kestrum/data/2024/202405.txt"));
  }
  std::vector<edit::MonthContent> TheSave() {
    Index index;
    const edit::SavePlan plan = edit::PlanSave(index, edited, "2024", false, shown);
    EXPECT_EQ(plan.writes.size(), 4u);
    return edit::ContentsOf(plan, edited);
  }
  // Every record of the save stands once, where it belongs now.
  void ExpectSavedOnce() {
    auto after = Months();
    EXPECT_EQ(after.size(), 4u);
    EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202401.txt")], std::string(a.utf8_str()));
    EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202403.txt")], std::string(edited[1].utf8_str()));
    EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202404.txt")], "");
    EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202405.txt")], std::string(edited[2].utf8_str()));
    EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  }
};

TEST_F(EditSaveRecoveryTest, ASaveCutOffAtAnyStepIsUndoneAtTheNextStart) {
  const wxString a = Line("1", "2024/01/05 (Fri) 10:00:00", "a");
  const wxString b = Line("2", "2024/01/06 (Sat) 10:00:00", "b");
  const wxString c = Line("3", "2024/03/01 (Fri) 10:00:00", "c");
  const wxString d = Line("4", "2024/04/01 (Mon) 10:00:00", "d");
  Month("202401.txt", a + b);  // a record line ends with its line end
  Month("202403.txt", c);
  Month("202404.txt", d);
  const auto before = Months();

  // b moves to March, c to a new May, d is removed: four months change.
  Index index;
  const wxArrayString shown = Lines({"202401.txt", "202403.txt", "202404.txt"});
  const wxArrayString records = Lines({a, Line("2", "2024/03/06 (Wed) 10:00:00", "b"), Line("3", "2024/05/01 (Wed) 10:00:00", "c")});
  const edit::SavePlan plan = edit::PlanSave(index, records, "2024", false, shown);
  ASSERT_EQ(plan.writes.size(), 4u);
  const std::vector<edit::MonthContent> months = edit::ContentsOf(plan, records);

  // The save runs in a child process that stops after the given step (each staged file, the plan,
  // each file set aside or moved in) and is killed there.
  std::map<wxString, std::string> after;
  for (size_t stopAt = 1;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    const bool stopped = KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) {
      edit::SaveMonths(index, months, identities, stopHere);
    });
    if (!stopped) {
      after = Months();
      EXPECT_GT(stopAt, 8u) << "four staged files, the plan, four set aside, four moved in";
      break;
    }

    wxString message;
    wxTEST_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")), ExpectMessage(&message));
    EXPECT_EQ(message,
              "A save of the record edit frame that did not finish was found and undone.\nThe month files are as they were before that save.");
    auto now = Months();
    // The month that the save registered may stand there empty; it held nothing before.
    now.erase(m_program.Abs("kestrum/data/2024/202405.txt"));
    EXPECT_EQ(now, before);
    EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  }

  // The save that ran to its end wrote every record once, where it now belongs.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202401.txt")], std::string(a.utf8_str()));
  EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202403.txt")], std::string(records[1].utf8_str()));
  EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202404.txt")], "");
  EXPECT_EQ(after[m_program.Abs("kestrum/data/2024/202405.txt")], std::string(records[2].utf8_str()));
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  // A start without anything left over says nothing.
  EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
}

TEST_F(EditSaveRecoveryTest, ASaveAtWorkGoesOnWhileAnotherCopyStartsOnItsDiary) {
  const std::vector<edit::MonthContent> months = TheSave();
  const wxString diary = m_program.Abs("kestrum");
  // Steps: four staged files, the plan, four set aside, four moved in.
  struct Pause {
    size_t step;
    const char* what;
  };
  for (const Pause& pause : {Pause{2, "a staged file"}, Pause{5, "the plan"}, Pause{7, "a set-aside month"},
                             Pause{11, "a moved-in month"}}) {
    SCOPED_TRACE(pause.what);
    MonthsBeforeTheSave();
    Index index;
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    // The copy that saves has the diary open (and so its lock) and is held at the step.
    PausedChild saving([&](const std::function<void()>& hold) {
      DiaryLock lock;
      if (lock.Take(diary) != DiaryLock::Outcome::kTaken) return 2;
      const edit::SaveResult result = edit::SaveMonths(index, months, identities, [&](size_t step) {
        if (step == pause.step) hold();
      });
      return result.outcome == edit::SaveOutcome::Saved ? 0 : 1;
    });
    ASSERT_TRUE(saving.Paused());

    // A second copy starts on the diary from another environment: it is refused.
    {
      ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("other-run"), 0700, wxPATH_MKDIR_FULL));
      const ScopedEnv otherRuntime("XDG_RUNTIME_DIR", m_program.Abs("other-run"));
      DiaryLock::OfOpenDiary().Release();
      RecordingExit exit;
      wxLocale locale;
      PA_TavimorMain* frame = nullptr;
      std::vector<ShownBox> refusal;
      wxTEST_DIALOG(frame = RunStartUp(locale), ExpectMessage(&refusal));
      EXPECT_EQ(frame, nullptr);
      EXPECT_EQ(exit.codes, std::vector<int>{0});
      EXPECT_EQ(refusal.size(), 1u);
      wxTranslations::Set(nullptr);
    }
    // Its recovery, run all the same, leaves the save at work alone.
    EXPECT_NO_DIALOG(RecoverOpenedDiary(diary));

    EXPECT_EQ(saving.Resume(), 0) << "the save did not finish as saved";
    // A later start finds nothing to undo.
    EXPECT_NO_DIALOG(RecoverOpenedDiary(diary));
    ExpectSavedOnce();
  }
}

TEST_F(EditSaveRecoveryTest, ARecordWrittenAfterAChangeOfDiaryOntoACutOffSaveOutlivesTheNextStart) {
  // The diary of the cut-off save is not the one open: "other/kestrum".
  const wxString openSettings = m_program.Abs("kestrum/kestrum.cfg");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("other"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(Config().CreateNewDiary(m_program.Abs("other")));
  const wxString otherDiary = m_program.Abs("other/kestrum");
  ASSERT_TRUE(m_program.WriteFile("other/kestrum/data/2024/202401.txt", std::string((a + b).utf8_str())));
  ASSERT_TRUE(m_program.WriteFile("other/kestrum/data/2024/202403.txt", std::string(c.utf8_str())));
  ASSERT_TRUE(m_program.WriteFile("other/kestrum/data/2024/202404.txt", std::string(d.utf8_str())));
  StoreSettings({"NEW_GEN_DATA_FILE=202401.txt", "NEW_GEN_DATA_FILE=202403.txt", "NEW_GEN_DATA_FILE=202404.txt"});
  {
    const std::vector<edit::MonthContent> months = TheSave();
    Index index;
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    // Cut off with January and March set aside: January is missing from the diary.
    ASSERT_TRUE(KillChildAtStep(7, [&](const StopAtStep& stopHere) { edit::SaveMonths(index, months, identities, stopHere); }));
    ASSERT_FALSE(wxFileExists(otherDiary + "/data/2024/202401.txt"));
  }
  ASSERT_TRUE(Index().SetCurrentConfigPath(openSettings));

  // The change of diary finds the save and undoes it before anything is written there.
  Index index;
  wxString message;
  DiaryCommandResult changed = DiaryCommandResult::Failed;
  wxTEST_DIALOG(changed = ChangeDiaryTo(index, otherDiary + "/kestrum.cfg"), ExpectMessage(&message));
  EXPECT_EQ(changed, DiaryCommandResult::Changed);
  EXPECT_EQ(message,
            "A save of the record edit frame that did not finish was found and undone.\nThe month files are as they were before that save.");

  // A record written into January from the memo window.
  MemoRecordContent content;
  content.theme = "later";
  content.diary = "written after the change";
  content.position = "L";
  MemoRecordMode mode;
  mode.timeUnchanged = false;
  mode.recordTime = "2024/01/07 (Sun) 10:00:00";
  const MemoSaveResult written =
      SaveMemoRecord(index, content, mode, 4, m_program.Abs("staged"), wxDateTime(7, wxDateTime::Jan, 2024, 10));
  ASSERT_EQ(written.outcome, MemoSaveOutcome::Saved);

  // The next start has nothing to undo: every record of January stands once.
  EXPECT_NO_DIALOG(RecoverOpenedDiary(otherDiary));
  EXPECT_EQ(m_program.ReadFile("other/kestrum/data/2024/202401.txt"), std::string((a + b + written.line).utf8_str()));
  DiaryLock::OfOpenDiary().Release();
}

// A diary copied from elsewhere with staging folders and kept copies in it that name files
// outside the diary: the opening obeys none of them, tells them once, and nothing anywhere changes.
TEST_F(EditSaveRecoveryTest, PlantedStagingFoldersAreToldAtTheOpeningAndNothingChanges) {
  MonthsBeforeTheSave();
  ASSERT_TRUE(m_program.WriteFile("victim.txt", "beside the diary\n"));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("emptydir"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(m_program.WriteFile("outside/victim.txt", "behind a link\n"));
  ASSERT_EQ(symlink(m_program.Abs("outside").fn_str(), m_program.Abs("kestrum/dl").fn_str()), 0);
  ASSERT_TRUE(m_program.WriteFile("kestrum/edit_save_20240101_000000/commit.mark", "m\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/edit_save_20240101_000000/commit.plan",
                                  "F ../victim.txt\nF dl/victim.txt\nf share/tavimor/info_address.cfg\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/restore_20240101_000000/restore.mark", "m\n"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/restore_20240101_000000/restore.plan", "D ../emptydir\n"));
  // Left by an archiver that outlived its restore, with a set-aside month that may be the diary's.
  ASSERT_TRUE(m_program.WriteFile("kestrum/restore_20240101_000001/old/data/2024/202401.txt", "a month\n"));
  // A kept copy that would put other bytes over a month.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/.202401.txt.tavimor-Ab12Z9Ab12Z9.kept", "planted month\n"));
  const auto before = TreeSnapshot(m_program.Path());

  // The month set aside by the archiver's leftover is named in a question, as the diary holds
  // January again; No leaves it there.
  std::vector<ShownBox> told;
  wxTEST_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")), ExpectMessage(&told), ExpectMessage(&told, wxID_NO));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].message,
            "Files of an unfinished save or restore were found in the diary folder that this installation cannot "
            "tell for its own.\nNothing was done with them; they are kept as they are:\n" +
                m_program.Abs("kestrum/restore_20240101_000000") + "\n" + m_program.Abs("kestrum/edit_save_20240101_000000") +
                "\n" + m_program.Abs("kestrum/data/2024/.202401.txt.tavimor-Ab12Z9Ab12Z9.kept"));
  EXPECT_TRUE(told[1].message.Contains("\ndata/2024/202401.txt: 1 records that the diary's month file lacks, set aside in " +
                                       m_program.Abs("kestrum/restore_20240101_000001") + "\n"))
      << told[1].message;
  EXPECT_EQ(told[1].buttons, "Yes|No");
  EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
}

// A memo save killed after it put the record's new pictures in, before it wrote the line: the
// next opening of the diary puts the old pictures back, which the unchanged line still names.
TEST_F(EditSaveRecoveryTest, PicturesOfAMemoSaveCutOffBeforeItsLineAreTheOldOnesAtTheNextStart) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/img/20240105_1_lin.png", "old display"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/img/20240105_1_org.png", "old original"));
  const std::vector<LoadSave::FileWrite> pictures = {
      {m_program.Abs("kestrum/data/2024/img/20240105_1_lin.png"),
       [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new display"); }},
      {m_program.Abs("kestrum/data/2024/img/20240105_1_org.png"),
       [](const wxString& temp) { return LoadSave::WriteBytesTo(temp, "new original"); }},
  };
  ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    ReplacedFiles replaced;
    if (LoadSave::ReplaceFilesUsing(pictures, LoadSave::kKeepMode, &replaced)) stop();
  }));
  ASSERT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_1_lin.png"), "new display");

  EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_1_lin.png"), "old display");
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_1_org.png"), "old original");
  wxArrayString left;
  wxDir::GetAllFiles(m_program.Abs("kestrum/data/2024/img"), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(left.size(), 2u) << "a kept copy or a temporary was left";
}

}  // namespace
