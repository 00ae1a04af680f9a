// A record edit frame save that moves records between months, cut off by the end of the program at
// every step: the next start finds it and puts every month file back as it was before the save.
// A save that is at work while another copy of the program starts on its diary goes on to its end,
// and a cut-off save is undone when its diary is opened by a change of diary, before anything is
// written there.

#include "app/DiaryCommands.h"
#include "app/StartUp.h"
#include "app/TavimorMain.h"
#include "edit/EditSave.h"
#include "edit/PictureRenames.h"
#include "engine/DiaryLock.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "engine/SealKey.h"
#include "memo/MemoSave.h"
#include "StartedProgram.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/KilledChild.h"
#include "support/RecoveryKinds.h"
#include "support/ScopedEnv.h"
#include "support/Seams.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/testing.h>
#include <wx/translation.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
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
  // A record of 7 January written from the memo window into the diary open now.
  wxString WriteIntoJanuary() {
    MemoRecordContent content;
    content.theme = "later";
    content.diary = "written into January";
    content.position = "L";
    MemoRecordMode mode;
    mode.timeUnchanged = false;
    mode.recordTime = "2024/01/07 (Sun) 10:00:00";
    Index index;
    const MemoSaveResult written =
        SaveMemoRecord(index, content, mode, 4, m_program.Abs("staged"), wxDateTime(7, wxDateTime::Jan, 2024, 10));
    EXPECT_EQ(written.outcome, MemoSaveOutcome::Saved);
    return written.line;
  }
  // The save run by another copy of the program, which has the diary open (and so its lock) and
  // is held after the step; its exit code 0 when it saved.
  std::unique_ptr<PausedChild> SaveHeldAfter(size_t pauseStep) {
    const std::vector<edit::MonthContent> months = TheSave();
    const wxString diary = m_program.Abs("kestrum");
    Index index;
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    return std::make_unique<PausedChild>([&](const std::function<void()>& hold) {
      DiaryLock lock;
      if (lock.Take(diary) != DiaryLock::Outcome::kTaken) return 2;
      const edit::SaveResult result = edit::SaveMonths(index, months, identities, [&](size_t step) {
        if (step == pauseStep) hold();
      });
      return result.outcome == edit::SaveOutcome::Saved ? 0 : 1;
    });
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
  // each file set aside or moved in) and is killed there. Past these steps the save stood (the
  // cut-off start test below tells those apart).
  std::map<wxString, std::string> after;
  for (size_t stopAt = 1;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    if (stopAt > 12) {
      ASSERT_EQ(edit::SaveMonths(index, months, identities).outcome, edit::SaveOutcome::Saved);
      after = Months();
      break;
    }
    ASSERT_TRUE(KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) {
      edit::SaveMonths(index, months, identities, stopHere);
    }));

    for (const wxString& kept : DiaryFolders("kept_edit_save_*"))
      wxFileName::Rmdir(m_program.Abs("kestrum/" + kept), wxPATH_RMDIR_RECURSIVE);
    AnswerEveryBox answers;
    RecoverOpenedDiary(m_program.Abs("kestrum"));
    const std::vector<ShownBox>& told = answers.Shown();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0].message,
              "A save of the record edit frame that did not finish was found and undone.\nThe month files are as they were before that save.");
    auto now = Months();
    // The month that the save registered may stand there empty; it held nothing before.
    now.erase(m_program.Abs("kestrum/data/2024/202405.txt"));
    EXPECT_EQ(now, before);
    EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
    // The edits the save had written are kept aside and named, byte for byte: the new March (b) and
    // May (c) add to the diary; January (a alone) and April (empty) add nothing and go.
    std::map<wxString, std::string> keptEdits;
    for (const wxString& kept : DiaryFolders("kept_edit_save_*"))
      for (const auto& [path, bytes] : FilesBelow(m_program.Abs("kestrum/" + kept + "/new")))
        keptEdits[path.AfterLast('/')] = bytes;
    EXPECT_EQ(keptEdits.count("202401.txt") + keptEdits.count("202404.txt"), 0u);
    if (keptEdits.count("202403.txt")) {
      EXPECT_EQ(keptEdits["202403.txt"], std::string(records[1].utf8_str()));
    }
    if (keptEdits.count("202405.txt")) {
      EXPECT_EQ(keptEdits["202405.txt"], std::string(records[2].utf8_str()));
    }
    EXPECT_EQ(RecoveryKinds(told), keptEdits.empty() ? "undone" : "undone, kept edits");
    if (told.size() > 1) {
      const wxString named = told[1].message + told[1].list;
      for (const auto& [month, bytes] : keptEdits) EXPECT_TRUE(named.Contains("/new/data/2024/" + month)) << named;
    }
    // Once the save staged its last month, both edited months are kept, also one it had moved in.
    if (stopAt >= 4) {
      EXPECT_EQ(keptEdits.size(), 2u);
    }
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

// The same save killed before each file-system call of the writer that makes its staged months and
// its plan: the next start undoes it and keeps, of what it staged, only whole months with the user's
// edits; a temporary the writer was filling holds no one's edits and is neither kept nor left.
TEST_F(EditSaveRecoveryTest, ASaveKilledBeforeAnyFileCallKeepsNoTemporaryOfItsWriter) {
  const std::vector<edit::MonthContent> months = TheSave();
  MonthsBeforeTheSave();
  const auto before = Months();
  const auto prepare = [&] {
    for (const char* pattern : {"edit_save_*", "kept_edit_save_*"})
      for (const wxString& folder : DiaryFolders(pattern))
        wxFileName::Rmdir(m_program.Abs("kestrum/" + folder), wxPATH_RMDIR_RECURSIVE);
    MonthsBeforeTheSave();
  };
  size_t keptTemporaries = 0;
  size_t keptMonths = 0;
  const size_t calls = KillChildAtEveryCall(
      prepare,
      [&](const std::function<void()>& call) {
        LoadSave::SetFileCallHook(call);
        Index index;
        edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
        edit::SaveMonths(index, months, identities);
      },
      [&](size_t n) {
        SCOPED_TRACE(n);
        AnswerEveryBox answers;
        RecoverOpenedDiary(m_program.Abs("kestrum"));
        auto now = Months();
        now.erase(m_program.Abs("kestrum/data/2024/202405.txt"));  // registered by the save, empty
        EXPECT_EQ(now, before);
        for (const auto& [path, bytes] : FilesBelow(m_program.Abs("kestrum"))) {
          const bool temporary = LoadSave::IsLeftoverTempName(path.AfterLast('/'));
          EXPECT_FALSE(temporary) << path;
          if (path.StartsWith("kept_edit_save_")) (temporary ? keptTemporaries : keptMonths) += 1;
        }
      });
  // Four staged months and the plan, each written through a temporary; a month kept whole now and then.
  EXPECT_GE(calls, 20u);
  EXPECT_EQ(keptTemporaries, 0u);
  EXPECT_GT(keptMonths, 0u);
}

// The same save cut off at each step (each staged file, the plan, each month set aside or moved in,
// each entry its staging folder loses once it stood), then the program started as a user starts it:
// from this program folder, from another one (another installation, whose key cannot check the
// save's seals), from this one with its key moved away, and from the other one, answering No, then
// from this one. 2023 holds a record with b's id (ids start anew each year), and 2024's February,
// which the save does not write, another record under b's id (twins that earlier versions wrote).
// At every step each record stands once, none is lost, and what the start tells is what the diary
// holds.
class EditSaveCutOffStartTest : public StartedProgramOn<EditSaveRecoveryTest> {
 protected:
  // How often each record stands in the diary's month files: by its year and id, and its text,
  // which tells the twins apart (a save here moves records and keeps their texts).
  std::map<wxString, int> RecordsInDiary() const {
    std::map<wxString, int> records;
    for (const auto& [path, bytes] : Months())
      for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n', '\0'))
        if (!line.empty())
          ++records[path.AfterLast('/').Left(4) + "/" + record::IdOfRecordLine(line) + " " +
                    Config().GetRecordField(line, "diary")];
    return records;
  }
  // Starts the program as it stands, answering every box (`answer` to a question): what it showed.
  std::vector<ShownBox> StartAnswering(int answer = wxID_YES) {
    AnswerEveryBox answers(answer);
    Start();
    EXPECT_NE(m_frame, nullptr);
    return answers.Shown();
  }
};

TEST_F(EditSaveCutOffStartTest, ASaveCutOffAtAnyStepLeavesEveryRecordOnceAndTheStartTellsWhatTheDiaryHolds) {
  StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO"});
  Month("202301.txt", Line("2", "2023/01/06 (Fri) 10:00:00", "2023's own record 2"));
  Month("202402.txt", Line("2", "2024/02/10 (Sat) 10:00:00", "b's twin"));
  const std::map<wxString, int> once = {{"2023/2 2023's own record 2", 1}, {"2024/1 a", 1}, {"2024/2 b", 1},
                                        {"2024/2 b's twin", 1}, {"2024/3 c", 1}, {"2024/4 d", 1}};
  std::map<wxString, int> saved = once;
  saved.erase("2024/4 d");  // removed by the save
  MonthsBeforeTheSave();
  const auto before = Months();
  const std::vector<edit::MonthContent> months = TheSave();
  enum class Opener { kThis, kAnother, kWithoutKey, kAnotherSaysNoThenThis };
  struct Row {
    size_t first, last;       // the steps the save was cut off after
    wxString thisOne;         // what this installation's start tells
    bool saves;               // its diary holds the save's version after it (else the one before)
    wxString another;         // what another installation's start tells (the same without the key)
    bool dRemoved;            // after that: d, which the save removed, is gone (else back after Yes)
    wxString afterNo;         // what this installation tells after another's start was answered No
  };
  // Steps: 1-4 staged files, 5 the plan, 6-8 January, March and April set aside, 9-12 January,
  // March, April and May moved in, 13-16 the staging folder's new files, set-aside files, marker
  // and note that the save stood removed. From step 2 on this installation's undo keeps the save's
  // edited months aside for the user and names them.
  // After another installation's No: where it had left nothing set aside (it put back what was,
  // and moved the rest aside as it was) nothing is left to tell; where it had left January's earlier
  // file set aside, the save is undone; where it had taken January's out, January keeps the save's
  // version and the rest is settled record by record, the question asked again.
  const std::vector<Row> table = {
      {1, 1, "undone", false, "kept", false, ""},
      {2, 5, "undone, kept edits", false, "kept", false, ""},
      {6, 8, "undone, kept edits", false, "put back, kept new", false, ""},
      {9, 9, "undone, kept edits", false, "put back, kept new, question, added", false, "undone, kept edits"},
      {10, 10, "undone, kept edits", false, "put back, replaced, kept new, question, added", false,
       "commit's version, kept new, question, added, kept edits"},
      {11, 11, "undone, kept edits", false, "replaced, kept new, question, added", false,
       "commit's version, kept new, question, added, kept edits"},
      {12, 13, "undone, kept edits", false, "replaced, question, added", false, "commit's version, question, added"},
      {14, 15, "finished", true, "kept", true, ""},
      {16, 16, "", true, "", true, ""},
  };
  // Rows 12-13 differ for this installation: 13 is after the note that the save stood.
  const auto thisTells = [&](const Row& row, size_t step) { return step == 13 ? wxString("finished") : row.thisOne; };
  const auto afterNoTells = [&](const Row& row, size_t step) { return step == 13 ? wxString("finished") : row.afterNo; };
  const auto savesAt = [&](const Row& row, size_t step) { return step == 13 || row.saves; };
  const wxString key = seal::KeyPath();
  size_t stopAt = 1;
  for (const Row& row : table) {
    for (size_t step = row.first; step <= row.last; ++step, ++stopAt) {
      for (const Opener opener :
           {Opener::kThis, Opener::kAnother, Opener::kWithoutKey, Opener::kAnotherSaysNoThenThis}) {
        SCOPED_TRACE(wxString::Format("step %zu, %s", step,
                                      opener == Opener::kThis          ? "this installation"
                                      : opener == Opener::kAnother     ? "another installation"
                                      : opener == Opener::kWithoutKey  ? "without the key"
                                                                       : "another installation, No, then this one"));
        End();
        for (const wxString& left : DiaryFolders("edit_save_*"))
          wxFileName::Rmdir(m_program.Abs("kestrum/" + left), wxPATH_RMDIR_RECURSIVE);
        for (const wxString& kept : DiaryFolders("kept_edit_save_*"))
          wxFileName::Rmdir(m_program.Abs("kestrum/" + kept), wxPATH_RMDIR_RECURSIVE);
        MonthsBeforeTheSave();
        Index index;
        edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
        ASSERT_TRUE(KillChildAtStep(step, [&](const StopAtStep& stopHere) {
          edit::SaveMonths(index, months, identities, stopHere);
        }));
        std::optional<ProgramFolder> other;
        if (opener == Opener::kAnother || opener == Opener::kAnotherSaysNoThenThis) {
          other.emplace();
          ASSERT_TRUE(Index().SetCurrentConfigPath(m_program.Abs("kestrum/kestrum.cfg")));
        }
        if (opener == Opener::kWithoutKey) {
          ASSERT_EQ(rename(key.fn_str(), (key + ".away").fn_str()), 0);
        }
        wxString expected = opener == Opener::kThis ? thisTells(row, step) : row.another;
        if (opener == Opener::kAnotherSaysNoThenThis) {
          wxString afterNo = row.another;
          afterNo.Replace("question, added", "question, left set aside");
          EXPECT_EQ(RecoveryKinds(StartAnswering(wxID_NO)), afterNo);
          End();
          other.reset();
          expected = afterNoTells(row, step);
        }
        const std::vector<ShownBox> told = StartAnswering();
        // An opening that cannot check the save's seals cannot tell whether it finished (a save
        // killed while it cleared up leaves what one killed before may leave): it never says it did not.
        if (opener == Opener::kAnother || opener == Opener::kWithoutKey) {
          EXPECT_FALSE(ShownText(told).Contains("did not finish") || ShownText(told).Contains("unfinished"))
              << ShownText(told);
        }
        if (opener == Opener::kWithoutKey) {
          ASSERT_EQ(rename((key + ".away").fn_str(), key.fn_str()), 0);
        }
        EXPECT_EQ(std::string(RecoveryKinds(told).utf8_str()), std::string(expected.utf8_str())) << ShownText(told);
        // Every record once, by its id within its year; none lost.
        if (opener == Opener::kThis) {
          EXPECT_EQ(RecordsInDiary(), savesAt(row, step) ? saved : once);
          // Undone, every month is as before the save, byte for byte.
          auto now = Months();
          now.erase(m_program.Abs("kestrum/data/2024/202405.txt"));  // registered by the save, empty
          if (!savesAt(row, step)) {
            EXPECT_EQ(now, before);
          }
          EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
          EXPECT_EQ(DiaryFolders("kept_edit_save_*").size(), expected.Contains("kept edits") ? 1u : 0u);
        } else if (opener == Opener::kAnotherSaysNoThenThis) {
          EXPECT_EQ(RecordsInDiary(), savesAt(row, step) ? saved : once);
          EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
        } else {
          EXPECT_EQ(RecordsInDiary(), row.dRemoved ? saved : once);
        }
        // A new version never put in is kept and named, never removed unread: in the save's folder
        // while a month of it is offered back, else moved aside as it is.
        if (expected.Contains("kept new") && opener != Opener::kAnotherSaysNoThenThis) {
          EXPECT_EQ(DiaryFolders("edit_save_*").size(), expected.Contains("question") ? 1u : 0u);
          EXPECT_EQ(DiaryFolders("kept_edit_save_*").size(), expected.Contains("question") ? 0u : 1u);
        }
        other.reset();
      }
    }
  }
  // The save that ran to its end stands; the next start has nothing to tell.
  End();
  for (const wxString& left : DiaryFolders("edit_save_*"))
    wxFileName::Rmdir(m_program.Abs("kestrum/" + left), wxPATH_RMDIR_RECURSIVE);
  MonthsBeforeTheSave();
  Index index;
  edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
  EXPECT_FALSE(KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) { edit::SaveMonths(index, months, identities, stopHere); }));
  EXPECT_EQ(stopAt, 17u);
  EXPECT_NO_DIALOG(Start());
  EXPECT_EQ(RecordsInDiary(), saved);
}

TEST_F(EditSaveRecoveryTest, ASaveAtWorkGoesOnWhileAnotherCopyStartsOnItsDiary) {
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
    const std::unique_ptr<PausedChild> held = SaveHeldAfter(pause.step);
    PausedChild& saving = *held;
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
  std::vector<ShownBox> keptEdits;
  wxTEST_DIALOG(changed = ChangeDiaryTo(index, otherDiary + "/kestrum.cfg"), ExpectMessage(&message),
                ExpectListedMessage(&keptEdits));
  EXPECT_EQ(changed, DiaryCommandResult::Changed);
  EXPECT_EQ(message,
            "A save of the record edit frame that did not finish was found and undone.\nThe month files are as they were before that save.");
  // The save's edited months, never put in, are kept aside and named.
  EXPECT_EQ(RecoveryKinds(keptEdits), "kept edits");

  const wxString written = WriteIntoJanuary();

  // The next start has nothing to undo: every record of January stands once.
  EXPECT_NO_DIALOG(RecoverOpenedDiary(otherDiary));
  EXPECT_EQ(m_program.ReadFile("other/kestrum/data/2024/202401.txt"), std::string((a + b + written).utf8_str()));
  DiaryLock::OfOpenDiary().Release();
}

// A diary copied from elsewhere with staging folders and kept copies in it that name files
// outside the diary: the opening obeys none of them and tells them once, moving each aside as it
// is into a kept folder of the diary that it names; nothing else changes, and no later opening
// tells them again.
TEST_F(EditSaveRecoveryTest, PlantedStagingFoldersAreToldOnceAndKeptAsideAsTheyAre) {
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

  // The month set aside by the archiver's leftover holds no record: it is named and kept.
  std::vector<ShownBox> told;
  {
    AnswerEveryBox answers;
    RecoverOpenedDiary(m_program.Abs("kestrum"));
    told = answers.Shown();
  }
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].message,
            "These set-aside month files hold lines that are no records (the diary's month files hold every record of "
            "them); they are kept as they are:\n" +
                m_program.Abs("kestrum/kept_restore_20240101_000001/old/data/2024/202401.txt"));
  const wxString movedAside =
      "Files of a save or restore were found in the diary folder that this installation cannot tell for its own, nor "
      "whether that save or restore finished.\nNothing in them was used or removed: they were moved aside as they are, "
      "and are kept here:\n";
  const wxArrayString keptFiles = DiaryFolders("kept_files_*");
  ASSERT_EQ(keptFiles.size(), 1u);
  // Its entries are long: the box names them shortened, its list holds them whole.
  EXPECT_TRUE(told[1].message.StartsWith(movedAside)) << told[1].message;
  EXPECT_EQ(told[1].list, m_program.Abs("kestrum/kept_restore_20240101_000000") + "\n" +
                              m_program.Abs("kestrum/kept_edit_save_20240101_000000") + "\n" +
                              m_program.Abs("kestrum/" + keptFiles[0] + "/data/2024/.202401.txt.tavimor-Ab12Z9Ab12Z9.kept"));
  // Each moved as it is; nothing in them removed, nothing else changed (nor outside the diary).
  Snapshot asMoved = before;
  for (const char* name : {"edit_save_20240101_000000", "restore_20240101_000000", "restore_20240101_000001"})
    asMoved = Renamed(asMoved, std::string("kestrum/") + name, std::string("kestrum/kept_") + name);
  const std::string keptCopy = "data/2024/.202401.txt.tavimor-Ab12Z9Ab12Z9.kept";
  const std::string into = "kestrum/" + std::string(keptFiles[0].utf8_str());
  asMoved = Renamed(asMoved, "kestrum/" + keptCopy, into + "/" + keptCopy);
  EXPECT_EQ(SnapshotChanges(asMoved, TreeSnapshot(m_program.Path())),
            "new: " + into + "\nnew: " + into + "/data\nnew: " + into + "/data/2024\n");
  EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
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

// Two installations of the program for one user (an installed program folder and one on a stick;
// or one whose key was lost and made again): each seals what its saves leave with its own key.
// A save cut off by one while months were set aside, and the diary then opened by the other.
class AnotherInstallationTest : public EditSaveRecoveryTest {
 protected:
  void SetUp() override {
    EditSaveRecoveryTest::SetUp();
    StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO"});
    MonthsBeforeTheSave();
    m_before = Months();
    m_runtimeDir.emplace("XDG_RUNTIME_DIR", MadeFolder(m_program.Abs("run")));
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
    m_locale.reset();
    wxTranslations::Set(nullptr);
    EditSaveRecoveryTest::TearDown();
  }
  static wxString MadeFolder(const wxString& path) {
    wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL);
    return path;
  }

  // The save of this program folder, killed after `step` (the plan is step 5; January, March and
  // April are set aside at 6, 7 and 8).
  void CutOffTheSave(size_t step) {
    const std::vector<edit::MonthContent> months = TheSave();
    Index index;
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    ASSERT_TRUE(KillChildAtStep(step, [&](const StopAtStep& stopHere) { edit::SaveMonths(index, months, identities, stopHere); }));
  }
  // The other program folder becomes the working folder, with a key of its own.
  void MoveToTheOtherProgramFolder() {
    m_other.emplace();
    ASSERT_EQ(seal::TroubleWithKey(), seal::KeyTrouble::kNone);
    ASSERT_NE(seal::KeyPath(), m_program.Abs(seal::KeyPath().AfterLast('/')));
  }

  // How the other installation opens this diary.
  enum class Road { Start, ChangeOfDiary };
  // Opens the diary by `road` from the other program folder: at its start (its current.cfg names
  // this diary) or by "Change to a different diary" from a diary of its own.
  void OpenBy(Road road) {
    const wxString settings = m_program.Abs("kestrum/kestrum.cfg");
    if (road == Road::Start) {
      ASSERT_TRUE(Index().SetCurrentConfigPath(settings));
      DiaryLock::OfOpenDiary().Release();
      m_locale = std::make_unique<wxLocale>();
      m_frame = RunStartUp(*m_locale);
      EXPECT_NE(m_frame, nullptr);
    } else {
      ASSERT_TRUE(Config().CreateNewDiary(m_other->Path()));
      Index index;
      EXPECT_EQ(ChangeDiaryTo(index, settings), DiaryCommandResult::Changed);
    }
  }
  static const char* NameOf(Road road) { return road == Road::Start ? "start" : "change of diary"; }

  // Every month as before the save; the month it registered may stand there empty.
  std::map<wxString, std::string> MonthsButMay() const {
    auto now = Months();
    const wxString may = m_program.Abs("kestrum/data/2024/202405.txt");
    if (now.count(may) && now[may].empty()) now.erase(may);
    return now;
  }

  const wxString m_putBack =
      "A save or restore with a mark this installation cannot check (another installation's, or one of a key lost "
      "since) had set files of the diary aside; whether it finished, this installation cannot tell.\nThe files the "
      "diary lacked were put back:";
  std::map<wxString, std::string> m_before;
  std::optional<ScopedEnv> m_runtimeDir;
  std::unique_ptr<wxLocale> m_locale;
  PA_TavimorMain* m_frame = nullptr;
  std::optional<ProgramFolder> m_other;  // declared last: gone first, the working folder given back
};

TEST_F(AnotherInstallationTest, MonthsSetAsideByACutOffSaveComeBackWhicheverInstallationOpensTheDiary) {
  for (const Road road : {Road::Start, Road::ChangeOfDiary}) {
    SCOPED_TRACE(NameOf(road));
    // January and March are out of the diary, in the cut-off save's folder.
    CutOffTheSave(7);
    ASSERT_FALSE(m_program.Exists("kestrum/data/2024/202401.txt"));
    ASSERT_FALSE(m_program.Exists("kestrum/data/2024/202403.txt"));
    const wxString outside = m_program.Abs("share");
    const auto outsideBefore = TreeSnapshot(outside);
    MoveToTheOtherProgramFolder();

    std::vector<ShownBox> told;
    {
      AnswerEveryBox answers;
      OpenBy(road);
      told = answers.Shown();
    }
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].message, m_putBack + "\ndata/2024/202401.txt\ndata/2024/202403.txt");
    // The save's new March and May, which it had not put in, are kept and named (its January adds
    // nothing, its April is empty: kept beside them, untold), with the save's folder moved aside as
    // it is: nothing of it is left to undo.
    EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
    const wxArrayString keptAside = DiaryFolders("kept_edit_save_*");
    ASSERT_EQ(keptAside.size(), 1u);
    const wxString staged = m_program.Abs("kestrum/" + keptAside[0] + "/new/kestrum/data/2024/");
    EXPECT_EQ(RecoveryKinds({told[1]}), "kept new");
    EXPECT_EQ(told[1].list, staged + "202403.txt\n" + staged + "202405.txt");
    EXPECT_EQ(MonthsButMay(), m_before);
    EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(outside)), "");

    // A record written into January now joins the records put back: every record once.
    const wxString written = WriteIntoJanuary();
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), std::string((a + b + written).utf8_str()));
    // What was kept is told no more, by either installation: every month is as before the save, the
    // written record beside.
    EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
    if (m_frame) m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
    wxTranslations::Set(nullptr);
    m_other.reset();
    EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), std::string((a + b + written).utf8_str()));
    EXPECT_EQ(DiaryFolders("kept_edit_save_*"), keptAside);
    wxFileName::Rmdir(m_program.Abs("kestrum/" + keptAside[0]), wxPATH_RMDIR_RECURSIVE);
    StoreSettings({"NEW_GEN_DATA_FILE=202401.txt"});
    MonthsBeforeTheSave();
  }
}

TEST_F(AnotherInstallationTest, ARecordWrittenIntoASetAsideMonthIsAskedAboutAndEveryRecordStandsOnceAfterEitherAnswer) {
  struct Case {
    const char* why;
    int answer;
  };
  for (const Case& given : {Case{"Yes adds the set-aside records to January", wxID_YES},
                            Case{"No leaves them, and the next opening asks again", wxID_NO}}) {
    SCOPED_TRACE(given.why);
    CutOffTheSave(7);
    // Written while January was out of the diary: it starts a January of its own.
    const wxString written = WriteIntoJanuary();
    ASSERT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), std::string(written.utf8_str()));
    const wxArrayString leftovers = DiaryFolders("edit_save_*");
    ASSERT_EQ(leftovers.size(), 1u);
    const wxString leftover = m_program.Abs("kestrum/" + leftovers[0]);
    MoveToTheOtherProgramFolder();

    std::vector<ShownBox> told;
    {
      AnswerEveryBox answers(given.answer);
      OpenBy(Road::ChangeOfDiary);
      told = answers.Shown();
    }
    // Yes or No is followed by what came of it; the save's new months, never put in, are named too,
    // and beside the question which of them holds another version of a record it offers.
    EXPECT_EQ(RecoveryKinds(told),
              given.answer == wxID_YES ? "put back, kept new, question, added" : "put back, kept new, question, left set aside");
    ASSERT_EQ(told.size(), 4u);
    EXPECT_TRUE(told[0].message.StartsWith(m_putBack + "\ndata/2024/202403.txt\n\n")) << told[0].message;
    EXPECT_EQ(told[2].buttons, "Yes|No");
    const wxString question = told[2].message + "\n" + told[2].list;
    EXPECT_TRUE(question.Contains("data/2024/202401.txt: 2 records of the earlier file are not in the diary (set aside in " +
                                  leftover + ")"))
        << question;
    EXPECT_TRUE(question.Contains("data/2024/202401.txt: the record 2 (2024) stands in the version that save or restore "
                                  "wrote, kept in " + leftover + "/new/kestrum/data/2024/202403.txt"))
        << question;
    const std::string everyRecordOnce = std::string((a + b + written).utf8_str());
    if (given.answer == wxID_NO) {
      EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), std::string(written.utf8_str()));
      EXPECT_TRUE(wxFileExists(leftover + "/old/data/2024/202401.txt")) << "what was set aside is kept";
      // The next opening names the month again; Yes now.
      AnswerEveryBox answers(wxID_YES);
      RecoverOpenedDiary(m_program.Abs("kestrum"));
      EXPECT_EQ(RecoveryKinds(answers.Shown()), "kept new, question, added");
      told = answers.Shown();
    }
    EXPECT_EQ(told.back().message,
              "The records of the earlier files that the diary lacked were added to these month files, in time order; "
              "where a month file held a record's ID, the diary's version stands:\ndata/2024/202401.txt");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), everyRecordOnce);
    auto months = MonthsButMay();
    months.erase(m_program.Abs("kestrum/data/2024/202401.txt"));
    auto before = m_before;
    before.erase(m_program.Abs("kestrum/data/2024/202401.txt"));
    EXPECT_EQ(months, before);
    // What is left is the save's new months: the next opening names them once more, moved aside as
    // they are, and no later one tells them again.
    EXPECT_TRUE(FilesBelow(leftover + "/old").empty());
    {
      AnswerEveryBox again;
      RecoverOpenedDiary(m_program.Abs("kestrum"));
      EXPECT_EQ(RecoveryKinds(again.Shown()), "kept");
      EXPECT_FALSE(wxDirExists(leftover));
      EXPECT_TRUE(FilesBelow(m_program.Abs("kestrum/kept_" + leftover.AfterLast('/') + "/new")).size() > 0);
    }
    EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
    wxFileName::Rmdir(m_program.Abs("kestrum/kept_" + leftover.AfterLast('/')), wxPATH_RMDIR_RECURSIVE);

    DiaryLock::OfOpenDiary().Release();
    m_other.reset();
    MonthsBeforeTheSave();
  }
}

// The save stood (its note that it had finished written) and was killed while it cleared up; the
// diary is then started by the other installation, which cannot check the save's seals. What it
// finds is what a save killed before it stood may leave too, so what it tells says that it cannot
// tell whether the save finished, never that it did not, and its question offers the record the
// save removed all the same: Yes brings it back into April, No leaves it set aside and the next
// opening asks again. Killed a step later, the leftover is kept aside and told the same way. In
// English and in Japanese, as each catalogue shows it.
TEST_F(AnotherInstallationTest, ASaveKilledWhileItClearedUpIsToldAsOneWhoseEndCannotBeTold) {
  struct Language {
    const char* code;
    const char* replaced;  // what the boxes begin with
    const char* question;
    const char* added;
    const char* leftSetAside;
    const char* kept;
    std::vector<const char*> notFinished;  // words that would say the save did not finish
  };
  const Language languages[] = {
      {"en_GB",
       "A save or restore with a mark this installation cannot check had replaced these month files; whether it "
       "finished, this installation cannot tell. Every record of the earlier files stands in them",
       "A save or restore with a mark this installation cannot check had replaced these month files, and records of "
       "the earlier files are not in the diary; whether it finished, and so meant them to go, this installation "
       "cannot tell:",
       "The records of the earlier files that the diary lacked were added to these month files",
       "These months stay as that save or restore left them:",
       "Files of a save or restore were found in the diary folder that this installation cannot tell for its own, nor "
       "whether that save or restore finished.",
       {"did not finish", "unfinished"}},
      {"ja_JP",
       "このインストールでは印を確かめられない保存または復元が、次の月ファイルを置き換えていました。その保存または"
       "復元が完了したかどうかは分かりません。",
       "このインストールでは印を確かめられない保存または復元が次の月ファイルを置き換えており、前のファイルの記録が日記"
       "にありません。その保存または復元が完了していて、それらの記録を意図して除いたのかどうかは分かりません:",
       "日記になかった前のファイルの記録を、時刻の順に次の月ファイルに加えました。",
       "次の月は、その保存または復元が残した状態のままです。",
       "このインストールが書いたものと確認できない保存または復元のファイルが日記フォルダーに見つかりました。その保存"
       "または復元が完了したかどうかも分かりません。",
       {"完了しなかった", "終わらなかった"}},
  };
  struct Row {
    size_t step;  // the save killed after it: 13 the note that it stood, 14 its new files gone
    int answer;
    bool asked;
    const char* why;
  };
  const Row rows[] = {
      {13, wxID_YES, true, "its set-aside months still there: Yes adds the record the save removed"},
      {13, wxID_NO, true, "No leaves it set aside, and the next opening asks again"},
      {14, wxID_YES, false, "a step later: the leftover is kept aside as it is"},
  };
  for (const Language& language : languages) {
    for (const Row& row : rows) {
      SCOPED_TRACE(wxString::Format("%s, step %zu: %s", language.code, row.step, row.why));
      StoreSettings({wxString("GEN_LANGUAGE=") + language.code});
      CutOffTheSave(row.step);
      const wxArrayString leftovers = DiaryFolders("edit_save_*");
      ASSERT_EQ(leftovers.size(), 1u);
      const wxString leftover = m_program.Abs("kestrum/" + leftovers[0]);
      MoveToTheOtherProgramFolder();

      std::vector<ShownBox> told;
      {
        AnswerEveryBox answers(row.answer);
        OpenBy(Road::Start);
        told = answers.Shown();
      }
      const auto begins = [](const ShownBox& box, const char* start) {
        return box.message.StartsWith(wxString::FromUTF8(start));
      };
      for (const ShownBox& box : told)
        for (const char* words : language.notFinished)
          EXPECT_FALSE(box.message.Contains(wxString::FromUTF8(words))) << box.message;
      const std::string april = m_program.ReadFile("kestrum/data/2024/202404.txt");
      if (row.asked) {
        ASSERT_EQ(told.size(), 3u) << ShownText(told);
        EXPECT_TRUE(begins(told[0], language.replaced)) << told[0].message;
        EXPECT_TRUE(told[0].message.EndsWith(":\ndata/2024/202401.txt\ndata/2024/202403.txt")) << told[0].message;
        EXPECT_TRUE(begins(told[1], language.question)) << told[1].message;
        // The month and its earlier file's place, in the box or (a long one) in its list.
        const wxString asked = told[1].message + "\n" + told[1].list;
        EXPECT_NE(asked.Find("\ndata/2024/202404.txt: "), wxNOT_FOUND) << asked;
        EXPECT_NE(asked.Find(leftover), wxNOT_FOUND) << asked;
        EXPECT_EQ(told[1].buttons, wxString(language.code) == "ja_JP" ? wxString::FromUTF8("はい(Y)|いいえ(N)") : wxString("Yes|No"));
        EXPECT_TRUE(begins(told[2], row.answer == wxID_YES ? language.added : language.leftSetAside))
            << told[2].message;
        EXPECT_EQ(april, std::string((row.answer == wxID_YES ? d : wxString()).utf8_str()));
      } else {
        ASSERT_EQ(told.size(), 1u) << ShownText(told);
        EXPECT_TRUE(begins(told[0], language.kept)) << told[0].message;
        EXPECT_EQ(april, "") << "the save's April stands";
      }
      // What the save wrote stands: January without b, which stands in March, c in May.
      EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), std::string(a.utf8_str()));
      EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202403.txt"), std::string(edited[1].utf8_str()));
      EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202405.txt"), std::string(edited[2].utf8_str()));
      if (row.answer == wxID_NO) {
        EXPECT_TRUE(wxFileExists(leftover + "/old/data/2024/202404.txt")) << "what was set aside is kept";
        AnswerEveryBox again(wxID_YES);
        RecoverOpenedDiary(m_program.Abs("kestrum"));
        EXPECT_EQ(again.Shown().size(), 2u) << ShownText(again.Shown());
        EXPECT_TRUE(!again.Shown().empty() && begins(again.Shown()[0], language.question)) << ShownText(again.Shown());
        EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202404.txt"), std::string(d.utf8_str()));
      }

      if (m_frame) m_frame->Destroy();
      m_frame = nullptr;
      PumpEvents();
      DiaryLock::OfOpenDiary().Release();
      m_locale.reset();
      wxTranslations::Set(nullptr);
      m_other.reset();
      for (const wxString& folder : DiaryFolders("edit_save_*"))
        wxFileName::Rmdir(m_program.Abs("kestrum/" + folder), wxPATH_RMDIR_RECURSIVE);
      for (const wxString& folder : DiaryFolders("kept_edit_save_*"))
        wxFileName::Rmdir(m_program.Abs("kestrum/" + folder), wxPATH_RMDIR_RECURSIVE);
      MonthsBeforeTheSave();
    }
  }
}

// A year save of the record edit frame that edited a record in each of the twelve months, killed
// after six of them moved in, and the diary opened by the other installation: the months the save
// had replaced hold its versions, the six others come back as they were, and that is told. Records
// are compared by id, so no edited record comes back in its old version beside its new one; a
// record the save removed is the one offered back. Every id stands once after either answer.
TEST_F(AnotherInstallationTest, AYearSaveCutOffHalfWayLeavesEveryRecordOnceWhicheverInstallationOpensTheDiary) {
  const auto idOf = [](int month, int nth) { return wxString::Format("%d", month * 10 + nth); };
  const auto record = [&](int month, int nth, const wxString& text) {
    return Line(idOf(month, nth), wxString::Format("2024/%02d/%02d (Mon) 10:00:00", month, nth), text);
  };
  const auto monthName = [](int month) { return wxString::Format("2024%02d.txt", month); };
  // How often each id stands in the diary's month files.
  const auto idsInDiary = [&] {
    std::map<wxString, int> ids;
    for (const auto& [path, bytes] : Months())
      for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n', '\0'))
        if (!line.empty()) ++ids[record::IdOfRecordLine(line)];
    return ids;
  };
  struct Case {
    const char* why;
    bool removesOne;  // the save also removes the second record of January
    int answer;       // to the question that then comes
  };
  for (const Case& given : {Case{"edited records only: nothing to ask", false, wxID_OK},
                            Case{"a removed record, asked about, Yes brings it back", true, wxID_YES},
                            Case{"a removed record, asked about, No leaves it set aside", true, wxID_NO}}) {
    SCOPED_TRACE(given.why);
    // Three records a month; the save edits the first of each.
    wxArrayString shownMonths;
    wxArrayString edited;
    for (int month = 1; month <= 12; ++month) {
      Month(monthName(month), record(month, 1, "first") + record(month, 2, "second") + record(month, 3, "third"));
      shownMonths.Add(monthName(month));
      edited.Add(record(month, 1, "first, edited"));
      if (!(given.removesOne && month == 1)) edited.Add(record(month, 2, "second"));
      edited.Add(record(month, 3, "third"));
    }
    {
      Index index;
      const edit::SavePlan plan = edit::PlanSave(index, edited, "2024", false, shownMonths);
      ASSERT_EQ(plan.writes.size(), 12u);
      const std::vector<edit::MonthContent> months = edit::ContentsOf(plan, edited);
      edit::MonthIdentities identities = edit::ReadPeriod(index, shownMonths).identities;
      // Twelve staged files, the plan, twelve set aside, then six of twelve moved in.
      ASSERT_TRUE(KillChildAtStep(12 + 1 + 12 + 6, [&](const StopAtStep& stopHere) {
        edit::SaveMonths(index, months, identities, stopHere);
      }));
    }
    for (int month = 1; month <= 12; ++month) {
      ASSERT_EQ(m_program.Exists("kestrum/data/2024/" + monthName(month)), month <= 6) << month;
    }
    const wxArrayString leftovers = DiaryFolders("edit_save_*");
    ASSERT_EQ(leftovers.size(), 1u);
    const wxString leftover = m_program.Abs("kestrum/" + leftovers[0]);
    MoveToTheOtherProgramFolder();

    std::vector<ShownBox> told;
    {
      AnswerEveryBox answers(given.answer);
      RecoverOpenedDiary(m_program.Abs("kestrum"));
      told = answers.Shown();
    }
    EXPECT_EQ(RecoveryKinds(told), given.removesOne ? (given.answer == wxID_YES ? "put back, replaced, kept new, question, added"
                                                                               : "put back, replaced, kept new, question, left set aside")
                                                    : "put back, replaced, kept new");
    // The six new months it had not moved in, with the edits of their first records, are kept and
    // named; no record stands twice in the diary for them.
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(wxSplit(told[2].list, '\n').size(), 6u) << told[2].list;
    told.erase(told.begin() + 2);
    // The six months it had not moved in are back as they were, and the user reads that the
    // others hold what it wrote: the save stands half done.
    ASSERT_GE(told.size(), 2u);
    EXPECT_TRUE(told[0].message.StartsWith(m_putBack)) << told[0].message;
    EXPECT_TRUE(told[0].message.Contains("so it stands half done")) << told[0].message;
    EXPECT_EQ(told[0].list, "data/2024/202407.txt\ndata/2024/202408.txt\ndata/2024/202409.txt\ndata/2024/202410.txt\n"
                            "data/2024/202411.txt\ndata/2024/202412.txt");
    const wxString replaced =
        "A save or restore with a mark this installation cannot check had replaced these month files; whether it "
        "finished, this installation cannot tell. Every record of the earlier files stands in them, in the version "
        "that save or restore wrote, so the earlier files were removed:";
    EXPECT_TRUE(told[1].message.StartsWith(replaced)) << told[1].message;
    if (!given.removesOne) {
      EXPECT_EQ(told[1].list, "data/2024/202401.txt\ndata/2024/202402.txt\ndata/2024/202403.txt\ndata/2024/202404.txt\n"
                              "data/2024/202405.txt\ndata/2024/202406.txt");
    } else {
      ASSERT_EQ(told.size(), 4u);
      EXPECT_EQ(told[1].message, replaced + "\ndata/2024/202402.txt\ndata/2024/202403.txt\ndata/2024/202404.txt\n"
                                            "data/2024/202405.txt\ndata/2024/202406.txt");
      EXPECT_EQ(told[2].buttons, "Yes|No");
      EXPECT_TRUE(told[2].message.Contains("\ndata/2024/202401.txt: 1 record of the earlier file is not in the diary "
                                           "(set aside in " + leftover + ")\n"))
          << told[2].message;
      EXPECT_EQ(told[3].message,
                given.answer == wxID_YES
                    ? "The records of the earlier files that the diary lacked were added to these month files, in "
                      "time order; where a month file held a record's ID, the diary's version stands:\n"
                      "data/2024/202401.txt"
                    : "These months stay as that save or restore left them: the records of their earlier files "
                      "named before are not in the diary. They stay set aside, and the next opening asks again:\n"
                      "data/2024/202401.txt");
    }

    // Every id once: edited in the first half, as before in the second; the removed record is back
    // after Yes, and after No it is missing and still set aside.
    const bool removedStaysOut = given.removesOne && given.answer == wxID_NO;
    std::map<wxString, int> expected;
    for (int month = 1; month <= 12; ++month)
      for (int nth = 1; nth <= 3; ++nth)
        if (!(removedStaysOut && month == 1 && nth == 2)) expected[idOf(month, nth)] = 1;
    EXPECT_EQ(idsInDiary(), expected);
    for (int month = 1; month <= 12; ++month) {
      const std::string bytes = m_program.ReadFile("kestrum/data/2024/" + monthName(month));
      EXPECT_EQ(bytes.find("first, edited") != std::string::npos, month <= 6) << month;
    }
    if (given.removesOne && given.answer == wxID_YES) {
      EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"),
                std::string((record(1, 1, "first, edited") + record(1, 2, "second") + record(1, 3, "third")).utf8_str()))
          << "the record comes back in its place in time";
    }
    // The new months it had not put in are kept: in its folder while a month is offered back, else
    // moved aside with it.
    EXPECT_EQ(DiaryFolders("edit_save_*").size(), given.removesOne ? 1u : 0u);
    EXPECT_EQ(DiaryFolders("kept_edit_save_*").size(), given.removesOne ? 0u : 1u);

    DiaryLock::OfOpenDiary().Release();
    m_other.reset();
    wxFileName::Rmdir(leftover, wxPATH_RMDIR_RECURSIVE);
    for (const wxString& kept : DiaryFolders("kept_edit_save_*"))
      wxFileName::Rmdir(m_program.Abs("kestrum/" + kept), wxPATH_RMDIR_RECURSIVE);
  }
}

// The save cut off once January, March and April of its own were in; the other installation opened
// the diary and took January's earlier version out (every record of it stands: b in the new March),
// and its question about March and April was answered No. This installation's start, which can
// check the save's seals, does not undo the save around the January it cannot put back (b would be
// nowhere): it names January as holding the save's version and settles the rest record by record,
// so that every record stands once.
TEST_F(AnotherInstallationTest, AfterAnotherInstallationsNoTheStartNamesTheMonthsThatKeepTheSavesVersion) {
  CutOffTheSave(11);
  MoveToTheOtherProgramFolder();
  {
    AnswerEveryBox answers(wxID_NO);
    RecoverOpenedDiary(m_program.Abs("kestrum"));
    EXPECT_EQ(RecoveryKinds(answers.Shown()), "replaced, kept new, question, left set aside");
  }
  DiaryLock::OfOpenDiary().Release();
  m_other.reset();

  AnswerEveryBox answers(wxID_YES);
  RecoverOpenedDiary(m_program.Abs("kestrum"));
  const std::vector<ShownBox>& told = answers.Shown();
  // Once settled, the save's folder goes; its May, never put in, is kept aside and named again where
  // it is now.
  EXPECT_EQ(std::string(RecoveryKinds(told).utf8_str()), "commit's version, kept new, question, added, kept edits")
      << ShownText(told);
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  const wxArrayString keptFolders = DiaryFolders("kept_edit_save_*");
  ASSERT_EQ(keptFolders.size(), 1u);
  EXPECT_TRUE(m_program.Exists("kestrum/" + keptFolders[0] + "/new/data/2024/202405.txt"));
  EXPECT_TRUE(told.back().message.Contains(keptFolders[0] + "/new/data/2024/202405.txt")) << told.back().message;
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(told[0].message.EndsWith(":\ndata/2024/202401.txt\n\nIts other months were compared with the diary record by "
                                       "record."))
      << told[0].message;
  // a and the save's b stand in January and March, c and d come back as the question offered them.
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), std::string(a.utf8_str()));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202403.txt"), std::string((c + edited[1]).utf8_str()));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202404.txt"), std::string(d.utf8_str()));
  EXPECT_FALSE(m_program.Exists("kestrum/data/2024/202405.txt") &&
               !m_program.ReadFile("kestrum/data/2024/202405.txt").empty())
      << "May was never put in: the save's version of c is kept aside";
}

// A year save that moved a record from December into January and removed another, cut off at each
// step; the diary then opened by another installation, whose question is answered No, then by this
// one. Where the other had put December back without the record (it stood in the save's January)
// and this one's undo takes January back to its earlier file, the record goes back into December:
// at every step each record stands once, and what this installation tells is what the diary holds.
TEST_F(AnotherInstallationTest, ARecordMovedToAnEarlierMonthStandsOnceAfterAnotherInstallationsNoAndThisOnesUndo) {
  const wxString j1 = Line("1001", "2025/01/10 (Fri) 10:00:00", "January's");
  const wxString j2 = Line("1002", "2025/01/11 (Sat) 10:00:00", "removed by the save");
  const wxString d1 = Line("1550", "2025/12/20 (Sat) 10:00:00", "December's");
  const wxString r = Line("1551", "2025/12/24 (Wed) 10:00:00", "moved to January");
  const wxString d1Edited = Line("1550", "2025/12/20 (Sat) 10:00:00", "December's, edited");
  const wxString rMoved = Line("1551", "2025/01/20 (Mon) 10:00:00", "moved to January");
  const wxArrayString shownMonths = Lines({"202501.txt", "202512.txt"});
  const wxArrayString edited = Lines({j1, rMoved, d1Edited});
  // How often each id of 2025 stands in the diary's month files.
  const auto idsIn2025 = [&] {
    std::map<wxString, int> ids;
    for (const auto& [path, bytes] : Months())
      if (path.AfterLast('/').StartsWith("2025"))
        for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n', '\0'))
          if (!line.empty()) ++ids[record::IdOfRecordLine(line)];
    return ids;
  };
  const std::map<wxString, int> once = {{"1001", 1}, {"1002", 1}, {"1550", 1}, {"1551", 1}};
  std::map<wxString, int> saved = once;
  saved.erase("1002");
  struct Row {
    size_t first, last;  // the steps the save was cut off after
    wxString another;    // what the other installation tells, answered No
    wxString thisOne;    // what this installation tells then
    bool saves;          // the diary holds the save's version after it (else the one before)
  };
  // Steps: 1-2 staged files, 3 the plan, 4-5 January and December set aside, 6-7 moved in, 8-11 the
  // staging folder's entries removed once the save stood.
  // At 6 the other installation puts December back without the record, which stands in the save's
  // January, and holds its earlier December back; this one's undo puts the record back there. At 7
  // it had taken the earlier December out (every record of it stood in the save's months): the save
  // cannot be undone around it, and the rest is settled record by record. From 8 on the save stood,
  // which the other installation cannot tell: its question is about a record the save removed.
  const std::vector<Row> table = {
      {1, 3, "kept", "", false},
      {4, 5, "put back, kept new", "", false},
      {6, 6, "put back, held back, kept new, question, left set aside", "undone, kept edits", false},
      {7, 7, "replaced, question, left set aside", "commit's version, question, added", false},
      {8, 8, "replaced, question, left set aside", "finished", true},
      {9, 10, "kept", "", true},
      {11, 11, "", "", true},
  };
  for (const Row& row : table) {
    for (size_t step = row.first; step <= row.last; ++step) {
      SCOPED_TRACE(wxString::Format("step %zu", step));
      for (const char* pattern : {"edit_save_*", "kept_*"})
        for (const wxString& folder : DiaryFolders(pattern))
          wxFileName::Rmdir(m_program.Abs("kestrum/" + folder), wxPATH_RMDIR_RECURSIVE);
      Month("202501.txt", j1 + j2);
      Month("202512.txt", d1 + r);
      const auto before = Months();
      {
        Index index;
        const edit::SavePlan plan = edit::PlanSave(index, edited, "2025", false, shownMonths);
        ASSERT_EQ(plan.writes.size(), 2u);
        const std::vector<edit::MonthContent> months = edit::ContentsOf(plan, edited);
        edit::MonthIdentities identities = edit::ReadPeriod(index, shownMonths).identities;
        ASSERT_TRUE(KillChildAtStep(step, [&](const StopAtStep& stopHere) {
          edit::SaveMonths(index, months, identities, stopHere);
        }));
      }
      MoveToTheOtherProgramFolder();
      {
        AnswerEveryBox answers(wxID_NO);
        RecoverOpenedDiary(m_program.Abs("kestrum"));
        EXPECT_EQ(std::string(RecoveryKinds(answers.Shown()).utf8_str()), std::string(row.another.utf8_str()))
            << ShownText(answers.Shown());
      }
      DiaryLock::OfOpenDiary().Release();
      m_other.reset();

      std::vector<ShownBox> told;
      {
        AnswerEveryBox answers(wxID_YES);
        RecoverOpenedDiary(m_program.Abs("kestrum"));
        told = answers.Shown();
      }
      EXPECT_EQ(std::string(RecoveryKinds(told).utf8_str()), std::string(row.thisOne.utf8_str())) << ShownText(told);
      EXPECT_EQ(idsIn2025(), row.saves ? saved : once);
      // Undone, the months are as they were before the save, byte for byte.
      if (row.thisOne.StartsWith("undone")) {
        EXPECT_EQ(Months(), before);
      }
      EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
      // Nothing is left to tell.
      EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
      DiaryLock::OfOpenDiary().Release();
    }
  }
}

// A year save of 2025 that moved a record into December 2024, where it took an id 2024 lacked (its
// own is held there), cut off at each step; the diary then opened by the other installation or by
// this one with its key away (every question answered Yes), then by this one. The save noted the
// move; wherever the diary bears it out (the record stands in December under its new id, as it was)
// the moved record stands once. Moved and edited on its way, it cannot be told for the same: it may
// then stand twice, and the opening names it by its time and id; no opening tells that each record
// stands once, and no record is lost. Where the other installation's question was answered No, this
// one, which can check the save's seals, settles what it left the same way.
TEST_F(AnotherInstallationTest, ARecordMovedIntoAnotherYearStandsOnceOrIsNamedWhicheverInstallationOpensTheDiary) {
  const wxString d1 = Line("1000", "2024/12/20 (Fri) 10:00:00", "December's");
  const wxString d2 = Line("1001", "2024/12/24 (Tue) 10:00:00", "Christmas Eve");
  const wxString r = Line("1000", "2025/01/05 (Sun) 10:00:00", "moved into 2024");
  const wxString j = Line("1001", "2025/01/10 (Fri) 10:00:00", "January's");
  // How often each record stands in the diary's month files, by its text.
  const auto recordsInDiary = [&] {
    std::map<wxString, int> records;
    for (const auto& [path, bytes] : Months())
      for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n', '\0'))
        if (!line.empty()) ++records[Config().GetRecordField(line, "diary")];
    return records;
  };
  enum class Opener { kAnother, kWithoutKey, kThis, kAnotherSaysNoThenThis };
  struct Row {
    size_t first, last;  // the steps the save was cut off after
    wxString moved;      // what the other installation (or this one without its key) tells
    wxString edited;     // the same when the record was edited on its way
    wxString thisOne;    // what this installation tells, by itself
    wxString afterNo;    // what it tells after the other's No to its question about the edited record
  };
  // Steps: 1-2 staged files, 3 the plan, 4-5 December and January set aside, 6-7 moved in, 8-12 the
  // staging folder's new files, set-aside files, note of the move, marker and note that it stood
  // removed. At 6 January goes back without the moved record, which stands in the save's December;
  // at 7 and 8 the save's January stands and the earlier one is kept. Edited, the record goes back
  // (6) or is offered back (7-8) and is named as it may stand twice.
  const std::vector<Row> table = {
      {1, 1, "kept", "kept", "undone", ""},
      {2, 3, "kept", "kept", "undone, kept edits", ""},
      {4, 5, "put back, kept new", "put back, kept new", "undone, kept edits", ""},
      {6, 6, "put back, replaced, held back", "put back, replaced, may stand twice", "undone, kept edits", ""},
      {7, 7, "replaced, moved", "replaced, question, added, may stand twice", "undone, kept edits",
       "commit's version, question, added, may stand twice"},
      {8, 8, "replaced, moved", "replaced, question, added, may stand twice", "finished", "finished"},
      {9, 11, "kept", "kept", "finished", ""},
      {12, 12, "", "", "", ""},
  };
  const wxString key = seal::KeyPath();
  for (const bool editedOnItsWay : {false, true}) {
    const wxString text = editedOnItsWay ? "moved into 2024, edited" : "moved into 2024";
    const wxString rMoved = Line("1002", "2024/12/30 (Mon) 10:00:00", text);
    for (const Row& row : table) {
      for (size_t step = row.first; step <= row.last; ++step) {
        for (const Opener opener :
             {Opener::kAnother, Opener::kWithoutKey, Opener::kThis, Opener::kAnotherSaysNoThenThis}) {
          SCOPED_TRACE(wxString::Format("%s, step %zu, %s", editedOnItsWay ? "edited" : "as it was", step,
                                        opener == Opener::kAnother      ? "another installation"
                                        : opener == Opener::kWithoutKey ? "without the key"
                                        : opener == Opener::kThis       ? "this installation"
                                                                        : "another installation, No, then this one"));
          for (const char* pattern : {"edit_save_*", "kept_*"})
            for (const wxString& folder : DiaryFolders(pattern))
              wxFileName::Rmdir(m_program.Abs("kestrum/" + folder), wxPATH_RMDIR_RECURSIVE);
          Month("202412.txt", d1 + d2);
          Month("202501.txt", r + j);
          {
            // The frame's year 2025 with the record moved out of it, saved as the frame saves.
            Index index;
            wxArrayString periodFiles = Lines({"202501.txt"});
            edit::MonthIdentities read = edit::ReadPeriod(index, periodFiles).identities;
            edit::RowLines moved = Lines({Line("1000", "2024/12/30 (Mon) 10:00:00", text)});
            edit::PictureRenames renames;
            ASSERT_TRUE(KillChildAtStep(step, [&](const StopAtStep& stopHere) {
              edit::SavePeriod(index, Lines({j}), "2025", false, periodFiles, moved, read, renames, wxArrayString(), {},
                               stopHere);
            }));
          }
          if (opener == Opener::kAnother || opener == Opener::kAnotherSaysNoThenThis) MoveToTheOtherProgramFolder();
          if (opener == Opener::kWithoutKey) {
            ASSERT_EQ(rename(key.fn_str(), (key + ".away").fn_str()), 0);
          }
          wxString expected = opener == Opener::kThis ? row.thisOne : editedOnItsWay ? row.edited : row.moved;
          std::vector<ShownBox> toldBefore;
          if (opener == Opener::kAnotherSaysNoThenThis) {
            expected.Replace("question, added, may stand twice", "question, left set aside");
            AnswerEveryBox answers(wxID_NO);
            RecoverOpenedDiary(m_program.Abs("kestrum"));
            toldBefore = answers.Shown();
            EXPECT_EQ(std::string(RecoveryKinds(toldBefore).utf8_str()), std::string(expected.utf8_str()))
                << ShownText(toldBefore);
            DiaryLock::OfOpenDiary().Release();
            m_other.reset();
            expected = editedOnItsWay ? row.afterNo : wxString();
          }
          std::vector<ShownBox> told;
          {
            AnswerEveryBox answers(wxID_YES);
            RecoverOpenedDiary(m_program.Abs("kestrum"));
            told = answers.Shown();
          }
          if (opener == Opener::kWithoutKey) {
            ASSERT_EQ(rename((key + ".away").fn_str(), key.fn_str()), 0);
          }
          EXPECT_EQ(std::string(RecoveryKinds(told).utf8_str()), std::string(expected.utf8_str())) << ShownText(told);
          // All that was told, by either opening, with the whole lists.
          toldBefore.insert(toldBefore.end(), told.begin(), told.end());
          wxString all = ShownText(toldBefore);
          for (const ShownBox& box : toldBefore) all << "\n" << box.list;
          EXPECT_FALSE(all.Contains("stands there once")) << all;
          // Every record stands; the moved one once, or twice where it is named with its time and id.
          const std::map<wxString, int> records = recordsInDiary();
          const auto times = [&records](const wxString& record) {
            const auto found = records.find(record);
            return found == records.end() ? 0 : found->second;
          };
          EXPECT_EQ(times("December's"), 1);
          EXPECT_EQ(times("Christmas Eve"), 1);
          EXPECT_EQ(times("January's"), 1);
          const int standing = times("moved into 2024") + times("moved into 2024, edited");
          if (standing == 2) {
            EXPECT_TRUE(RecoveryKinds(toldBefore).Contains("may stand twice"));
            EXPECT_TRUE(all.Contains("the record 1000 (2025) of 2025/01/05 (Sun) 10:00:00 in data/2025/202501.txt, "
                                     "which may stand as 1002 (2024) in data/2024/202412.txt"))
                << all;
          } else {
            EXPECT_EQ(standing, 1);
          }
          // Where it went into December, it went there under its new id.
          const std::string december = m_program.ReadFile("kestrum/data/2024/202412.txt");
          EXPECT_EQ(december.find(std::string(rMoved.utf8_str())) != std::string::npos,
                    december != std::string((d1 + d2).utf8_str()))
              << december;
          // Then this installation finds nothing more to tell, and every record stands as before.
          DiaryLock::OfOpenDiary().Release();
          m_other.reset();
          EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
          EXPECT_EQ(recordsInDiary(), records);
          EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
          DiaryLock::OfOpenDiary().Release();
        }
      }
    }
  }
}

// Leftovers without this installation's seal, planted or left by anything: only a set-aside plain
// file of the diary goes back, and only under a name the diary lacks. Each of these is told once and
// kept: the leftover is moved aside as it is, into a kept folder of the diary, and nothing outside
// the diary (nor anything else in it) changes.
TEST_F(AnotherInstallationTest, HostileLeftoversWithoutASealAreKeptAsideAndToldOnceAndNothingIsTouched) {
  const wxString leftover = "kestrum/edit_save_20240101_000000";
  const wxString keptAside = "kestrum/kept_edit_save_20240101_000000";
  const wxString old = leftover + "/old";
  const wxString outside = m_program.Abs("outside");
  struct Case {
    const char* why;
    std::function<void()> plant;
    wxString told;  // the entry the message names, relative to the program folder
  };
  const std::vector<Case> cases = {
      {"a link set aside would put a link into the diary",
       [&] { ASSERT_EQ(symlink((outside + "/victim.txt").fn_str(), m_program.Abs(old + "/data/2024/202402.txt").fn_str()), 0); },
       old + "/data/2024/202402.txt"},
      {"a folder of set-aside files that is a link leads outside",
       [&] {
         ASSERT_TRUE(m_program.WriteFile("outside/data/2024/202402.txt", "outside\n"));
         wxFileName::Rmdir(m_program.Abs(old), wxPATH_RMDIR_RECURSIVE);
         ASSERT_EQ(symlink(outside.fn_str(), m_program.Abs(old).fn_str()), 0);
       },
       leftover},
      {"a name reached through a link of the diary lies outside it",
       [&] {
         ASSERT_EQ(symlink(outside.fn_str(), m_program.Abs("kestrum/dl").fn_str()), 0);
         ASSERT_TRUE(m_program.WriteFile(old + "/dl/planted.txt", "planted\n"));
       },
       old + "/dl/planted.txt"},
      {"a link with the folder's name leads outside: the link is moved aside, never followed",
       [&] {
         ASSERT_TRUE(m_program.WriteFile("outside/data/2024/202402.txt", "outside\n"));
         wxFileName::Rmdir(m_program.Abs(leftover), wxPATH_RMDIR_RECURSIVE);
         ASSERT_EQ(symlink(outside.fn_str(), m_program.Abs(leftover).fn_str()), 0);
       },
       leftover},
      {"a named pipe is no file of the diary",
       [&] { ASSERT_EQ(mkfifo(m_program.Abs(old + "/data/2024/202402.txt").fn_str(), 0600), 0); },
       old + "/data/2024/202402.txt"},
      {"a file with a second name outside may be that file",
       [&] { ASSERT_EQ(link((outside + "/victim.txt").fn_str(), m_program.Abs(old + "/data/2024/202402.txt").fn_str()), 0); },
       old + "/data/2024/202402.txt"},
      {"a name the diary has that is no month is never written over",
       [&] { ASSERT_TRUE(m_program.WriteFile(old + "/kestrum.cfg", "GEN_DIARY_NAME=planted\n")); },
       old + "/kestrum.cfg"},
      {"a month the diary reaches through a link is never written through",
       [&] {
         wxRemoveFile(m_program.Abs("kestrum/data/2024/202401.txt"));
         ASSERT_TRUE(m_program.WriteFile("outside/january.txt", std::string(a.utf8_str())));
         ASSERT_EQ(symlink((outside + "/january.txt").fn_str(), m_program.Abs("kestrum/data/2024/202401.txt").fn_str()), 0);
         ASSERT_TRUE(m_program.WriteFile(old + "/data/2024/202401.txt", std::string((a + b).utf8_str())));
       },
       old + "/data/2024/202401.txt"},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    unlink(m_program.Abs(leftover).fn_str());
    wxFileName::Rmdir(m_program.Abs(leftover), wxPATH_RMDIR_RECURSIVE);
    unlink(m_program.Abs(keptAside).fn_str());
    wxFileName::Rmdir(m_program.Abs(keptAside), wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(outside, wxPATH_RMDIR_RECURSIVE);
    unlink(m_program.Abs("kestrum/dl").fn_str());
    unlink(m_program.Abs("kestrum/data/2024/202401.txt").fn_str());  // a link a row made
    MonthsBeforeTheSave();
    ASSERT_TRUE(m_program.WriteFile("outside/victim.txt", "beside the diary\n"));
    ASSERT_TRUE(m_program.WriteFile(leftover + "/commit.mark", "Tavimor record edit save in progress\nseal 00\n"));
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(old + "/data/2024"), 0777, wxPATH_MKDIR_FULL));
    given.plant();
    const auto before = TreeSnapshot(m_program.Path());

    std::vector<ShownBox> told;
    wxTEST_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")), ExpectMessage(&told));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message,
              "Files of a save or restore were found in the diary folder that this installation cannot tell for its "
              "own, nor whether that save or restore finished.\nNothing in them was used or removed: they were moved "
              "aside as they are, and are kept here:\n" +
                  m_program.Abs(keptAside + given.told.Mid(leftover.length())));
    EXPECT_EQ(SnapshotChanges(Renamed(before, std::string(leftover.utf8_str()), std::string(keptAside.utf8_str())),
                              TreeSnapshot(m_program.Path())),
              "");
    EXPECT_NO_DIALOG(RecoverOpenedDiary(m_program.Abs("kestrum")));
  }
}

// The other installation opens the diary while this one's save is at work in another process,
// months set aside: it leaves that save alone, which goes on to its end.
TEST_F(AnotherInstallationTest, ASaveAtWorkIsLeftToItsOwnerByAnotherInstallationsOpening) {
  const wxString diary = m_program.Abs("kestrum");
  const std::unique_ptr<PausedChild> held = SaveHeldAfter(7);
  PausedChild& saving = *held;
  ASSERT_TRUE(saving.Paused());
  ASSERT_FALSE(m_program.Exists("kestrum/data/2024/202401.txt"));
  MoveToTheOtherProgramFolder();

  EXPECT_NO_DIALOG(RecoverOpenedDiary(diary));
  EXPECT_FALSE(m_program.Exists("kestrum/data/2024/202401.txt")) << "a month of the save at work was put back";
  EXPECT_EQ(DiaryFolders("edit_save_*").size(), 1u);

  EXPECT_EQ(saving.Resume(), 0) << "the save did not finish as saved";
  EXPECT_NO_DIALOG(RecoverOpenedDiary(diary));
  ExpectSavedOnce();
}

}  // namespace
