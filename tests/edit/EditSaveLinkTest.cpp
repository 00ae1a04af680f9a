// The record edit frame's save where the diary reaches a month through a link: a month file that
// is a link, a year folder that is a link (also to another file system), a diary folder that is a
// link. The save writes the file the link names in one step (a save cut off at any step is undone
// at the next start), syncs the folders where the links lead and leaves the link as it is; a month
// whose link leads nowhere is refused with the system's reason.

#include "EditFrameFixture.h"

#include "edit/EditSave.h"
#include "support/DiaryFixture.h"
#include "support/KilledChild.h"
#include "support/LinkedFolder.h"

#include "engine/DiaryLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace {

bool IsLinkAt(const wxString& path) {
  struct stat info {};
  return lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

class EditSaveLinkTest : public DiaryTest {
 protected:
  void Register(const char* name) { StoreSettings({wxString("NEW_GEN_DATA_FILE=") + name}); }
  bool IsLink(const wxString& relative) const { return IsLinkAt(m_program.Abs(relative)); }
  // Moves `moved` from the first month of `shown` to the second (a year save), as the frame would.
  std::vector<edit::MonthContent> MoveRecord(const wxString& year, const wxArrayString& shown, const wxArrayString& records) {
    Index index;
    const edit::SavePlan plan = edit::PlanSave(index, records, year, false, shown);
    return edit::ContentsOf(plan, records);
  }
  edit::SaveResult Save(const std::vector<edit::MonthContent>& months, const wxArrayString& shown,
                        const StagedCommit::MoveHook& afterStep = {}) {
    Index index;
    edit::MonthIdentities identities = edit::ReadPeriod(index, shown).identities;
    return edit::SaveMonths(index, months, identities, afterStep);
  }
  // The save of two months cut off after every step (two staged, the plan, two set aside, two
  // moved in), each time from `setUp`: the next start undoes it wholly, as `asBefore` checks. Cut
  // off once it stood (its staging folder's end), it is only cleared away.
  void ExpectEveryCutOffSaveUndone(const std::vector<edit::MonthContent>& months, const wxArrayString& shown,
                                   const std::function<void()>& setUp, const std::function<void()>& asBefore) {
    for (size_t stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(stopAt);
      setUp();
      ASSERT_TRUE(KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) { Save(months, shown, stopHere); }));
      const wxArrayString left = DiaryFolders("edit_save_*");
      if (left.size() == 1 && wxFileExists(m_program.Abs("kestrum/" + left[0] + "/commit.done"))) {
        EXPECT_GT(stopAt, 7u);
        StagedCommit::Recovered recovered;
        EXPECT_EQ(StagedCommit::RecoverUnfinished(m_program.Abs("kestrum"), StagedCommit::kEditSavePurpose.folderPrefix,
                                                  nullptr, nullptr, &recovered),
                  0);
        EXPECT_EQ(recovered.stood.size(), 1u);
        EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
        break;
      }
      wxArrayString kept;
      EXPECT_EQ(StagedCommit::RecoverUnfinished(m_program.Abs("kestrum"), StagedCommit::kEditSavePurpose.folderPrefix, &kept), 1);
      EXPECT_TRUE(kept.empty());
      asBefore();
      EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
    }
  }
  // Every file in a folder (by name) with its bytes: nothing left beside a target.
  std::map<wxString, std::string> FilesIn(const wxString& relative) const {
    std::map<wxString, std::string> files;
    for (const auto& [path, bytes] : FilesBelow(m_program.Abs(relative)))
      if (path.Find('/') == wxNOT_FOUND) files[path] = bytes;
    return files;
  }

  const wxString a = Line("1", "2024/01/05 (Fri) 10:00:00", "a");
  const wxString b = Line("2", "2024/01/06 (Sat) 10:00:00", "b");
  const wxString c = Line("3", "2024/02/01 (Thu) 10:00:00", "c");
};

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

TEST_F(EditSaveLinkTest, AMonthFileThatIsALinkIsWrittenThroughItAndStaysALink) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", Utf8(c)));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("elsewhere"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink("../../../elsewhere/202401.txt", m_program.Abs("kestrum/data/2024/202401.txt").fn_str()), 0);
  Register("202401.txt");
  Register("202402.txt");
  const wxArrayString shown = Lines({"202401.txt", "202402.txt"});
  // b moves to February.
  const wxString movedB = Line("2", "2024/02/06 (Tue) 10:00:00", "b");
  const std::vector<edit::MonthContent> months = MoveRecord("2024", shown, Lines({a, c, movedB}));
  const auto setUp = [&] {
    ASSERT_TRUE(m_program.WriteFile("elsewhere/202401.txt", Utf8(a + b)));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202402.txt", Utf8(c)));
  };

  ExpectEveryCutOffSaveUndone(months, shown, setUp, [&] {
    EXPECT_TRUE(IsLink("kestrum/data/2024/202401.txt"));
    EXPECT_EQ(FilesIn("elsewhere"), (std::map<wxString, std::string>{{"202401.txt", Utf8(a + b)}}));
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), Utf8(c));
  });

  setUp();
  const edit::SaveResult saved = Save(months, shown);
  EXPECT_EQ(saved.outcome, edit::SaveOutcome::Saved);
  EXPECT_TRUE(IsLink("kestrum/data/2024/202401.txt"));
  EXPECT_EQ(FilesIn("elsewhere"), (std::map<wxString, std::string>{{"202401.txt", Utf8(a)}}));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), Utf8(a));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202402.txt"), Utf8(c + movedB));
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
}

TEST_F(EditSaveLinkTest, AYearFolderThatIsALinkIsSavedThroughItAndASaveCutOffAtAnyStepIsUndone) {
  // The year folder leads outside the diary; the save moves d from January to February.
  const wxString d = Line("4", "2025/01/05 (Sun) 10:00:00", "d");
  const wxString e = Line("5", "2025/02/01 (Sat) 10:00:00", "e");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/data"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("years/2025"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink("../../years/2025", m_program.Abs("kestrum/data/2025").fn_str()), 0);
  Register("202501.txt");
  Register("202502.txt");
  const wxArrayString shown = Lines({"202501.txt", "202502.txt"});
  const wxString movedD = Line("4", "2025/02/05 (Wed) 10:00:00", "d");
  const std::vector<edit::MonthContent> months = MoveRecord("2025", shown, Lines({movedD, e}));
  const auto setUp = [&] {
    ASSERT_TRUE(m_program.WriteFile("years/2025/202501.txt", Utf8(d)));
    ASSERT_TRUE(m_program.WriteFile("years/2025/202502.txt", Utf8(e)));
  };
  const std::map<wxString, std::string> before = {{"202501.txt", Utf8(d)}, {"202502.txt", Utf8(e)}};

  ExpectEveryCutOffSaveUndone(months, shown, setUp, [&] {
    EXPECT_TRUE(IsLink("kestrum/data/2025"));
    EXPECT_EQ(FilesIn("years/2025"), before);
  });
  setUp();
  EXPECT_EQ(Save(months, shown).outcome, edit::SaveOutcome::Saved);
  EXPECT_TRUE(IsLink("kestrum/data/2025"));
  EXPECT_EQ(FilesIn("years/2025"), (std::map<wxString, std::string>{{"202501.txt", ""}, {"202502.txt", Utf8(e + movedD)}}));
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
}

TEST_F(EditSaveLinkTest, AYearFolderLinkedToAnotherFileSystemIsSavedThere) {
  SecondFileSystem disk(m_program.Abs("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "no second file system could be mounted: " << disk.Reason();
  struct stat diary {}, other {};
  ASSERT_EQ(stat(m_program.Abs("kestrum").fn_str(), &diary), 0);
  ASSERT_EQ(stat(m_program.Abs("disk").fn_str(), &other), 0);
  ASSERT_NE(diary.st_dev, other.st_dev);

  const wxString d = Line("4", "2025/01/05 (Sun) 10:00:00", "d");
  const wxString e = Line("5", "2025/02/01 (Sat) 10:00:00", "e");
  ASSERT_TRUE(m_program.WriteFile("disk/2025/202501.txt", Utf8(d)));
  ASSERT_TRUE(m_program.WriteFile("disk/2025/202502.txt", Utf8(e)));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/data"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink(m_program.Abs("disk/2025").fn_str(), m_program.Abs("kestrum/data/2025").fn_str()), 0);
  Register("202501.txt");
  Register("202502.txt");
  const wxArrayString shown = Lines({"202501.txt", "202502.txt"});
  const wxString movedD = Line("4", "2025/02/05 (Wed) 10:00:00", "d");

  const edit::SaveResult saved = Save(MoveRecord("2025", shown, Lines({movedD, e})), shown);
  EXPECT_EQ(saved.outcome, edit::SaveOutcome::Saved) << saved.reason;
  EXPECT_TRUE(IsLink("kestrum/data/2025"));
  EXPECT_EQ(FilesIn("disk/2025"),
            (std::map<wxString, std::string>{{"202501.txt", ""}, {"202502.txt", Utf8(e + movedD)}}));
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
}

TEST_F(EditSaveLinkTest, AMonthWhoseLinkLeadsNowhereIsRefusedWithTheSystemsReason) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/data/2024"), 0777, wxPATH_MKDIR_FULL));
  const std::string nowhere = std::string(m_program.Abs("gone/202401.txt").fn_str());
  ASSERT_EQ(symlink(nowhere.c_str(), m_program.Abs("kestrum/data/2024/202401.txt").fn_str()), 0);
  Register("202401.txt");
  const wxArrayString shown = Lines({"202401.txt"});
  Index index;
  const std::vector<edit::MonthContent> months = edit::ContentsOf(edit::PlanSave(index, Lines({a}), "202401.txt", true, shown), Lines({a}));
  ASSERT_EQ(months.size(), 1u);

  const edit::SaveResult saved = Save(months, shown);
  EXPECT_EQ(saved.outcome, edit::SaveOutcome::Failed);
  EXPECT_EQ(saved.names, shown);
  EXPECT_EQ(saved.reason, wxString(strerror(ENOENT)));
  EXPECT_TRUE(IsLink("kestrum/data/2024/202401.txt")) << "the link is never replaced";
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
}

class EditSaveLinkFrameTest : public EditFrameTest {
 protected:
  // The diary moved to `real` and reached through the program folder's "kestrum", a link to it,
  // locked through the link as the program's start locks it; its year folder 2025 a link again,
  // to a folder beside. The frame saves a month behind both links, then one behind the first: each
  // is written where the links lead, and every folder the save changed is synced there.
  void ExpectSavedThroughALinkedDiaryFolder(const wxString& real) {
    Month("202401.txt", "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n");
    ASSERT_TRUE(m_program.WriteFile("years/2025/202501.txt", Bytes("5|2|2025/01/05 (Sun) 10:00:00|||b||L||||\n")));
    StoreSettings({"NEW_GEN_DATA_FILE=202501.txt"});
    ASSERT_TRUE(MoveAndLeaveLink(m_program.Abs("kestrum"), real));
    ASSERT_EQ(symlink(m_program.Abs("years/2025").fn_str(), (real + "/data/2025").fn_str()), 0);
    ASSERT_EQ(DiaryLock::OfOpenDiary().Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
    struct Unlock {
      ~Unlock() { DiaryLock::OfOpenDiary().Release(); }
    } unlock;

    Open();
    WatchedSyncs syncs;
    ASSERT_EQ(Column(m_edit->m_colDiary), "b");  // the newest month is shown first
    m_edit->m_grid->SetCellValue(0, m_edit->m_colDiary, "y");
    Press(m_edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(Status(), "Save completed");
    EXPECT_EQ(Readable(m_program.ReadFile("years/2025/202501.txt")), "5|2|2025/01/05 (Sun) 10:00:00|||y||L||||\n");
    EXPECT_EQ(syncs.Paths().count(m_program.Abs("years/2025")), 1u);

    ChooseMonth(0);
    ASSERT_EQ(Column(m_edit->m_colDiary), "a");
    m_edit->m_grid->SetCellValue(0, m_edit->m_colDiary, "z");
    Press(m_edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(Status(), "Save completed");
    EXPECT_EQ(Readable(ReadBytes(real + "/data/2024/202401.txt")), "5|1|2024/01/05 (Fri) 10:00:00|||z||L||||\n");
    // The folder the new month was moved into and the diary folder, synced where the link leads.
    EXPECT_EQ(syncs.Paths().count(real + "/data/2024"), 1u);
    EXPECT_EQ(syncs.Paths().count(real), 1u);
    for (const wxString& path : syncs.Paths())
      EXPECT_FALSE(path.StartsWith(m_program.Abs("kestrum"))) << path << ": synced by a path through the link";

    EXPECT_TRUE(IsLinkAt(m_program.Abs("kestrum")));
    EXPECT_TRUE(IsLinkAt(real + "/data/2025"));
    EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  }
};

TEST_F(EditSaveLinkFrameTest, AMonthThatCannotBeWrittenWhereItsLinkLeadsIsRefusedWithTheSystemsReason) {
  SecondFileSystem disk(m_program.Abs("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "no second file system could be mounted: " << disk.Reason();
  ASSERT_TRUE(m_program.WriteFile("disk/2024/202401.txt", Bytes("5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n")));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/data"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink(m_program.Abs("disk/2024").fn_str(), m_program.Abs("kestrum/data/2024").fn_str()), 0);
  StoreSettings({"NEW_GEN_DATA_FILE=202401.txt"});
  Open();
  m_edit->m_grid->SetCellValue(0, m_edit->m_colDiary, "z");
  if (!disk.MakeReadOnly()) GTEST_SKIP() << "the second file system could not be made read-only: " << strerror(errno);

  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Could not write " + m_program.Abs(MonthPath("202401.txt")) + " (" + strerror(EROFS) + ")");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n");
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
}

TEST_F(EditSaveLinkFrameTest, ADiaryFolderThatIsALinkIsSavedWhereItLeads) {
  ExpectSavedThroughALinkedDiaryFolder(m_program.Abs("elsewhere/diary"));
}

TEST_F(EditSaveLinkFrameTest, ADiaryFolderThatIsALinkToAnotherFileSystemIsSavedThere) {
  SecondFileSystem disk(m_program.Abs("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "no second file system could be mounted: " << disk.Reason();
  ExpectSavedThroughALinkedDiaryFolder(m_program.Abs("disk/diary"));
}

}  // namespace
