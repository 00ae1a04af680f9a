// The record edit frame's save with the picture files of its edits (new names for a new time, a
// record moved to another year, a removed record), cut off by the end of the program at every
// step: after the next start's recovery every record stands once, wholly before the save or
// wholly after it, and every line of a month file names pictures that are there.

#include "MissingPictures.h"
#include "edit/EditSave.h"
#include "edit/PictureRenames.h"
#include "support/DiaryFixture.h"
#include "support/KilledChild.h"
#include "support/WriteLimit.h"

#include <gtest/gtest.h>

#include <optional>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <functional>
#include <map>
#include <string>

namespace {

class EditSavePicturesTest : public DiaryTest {
 protected:
  wxString Img(const wxString& year, const wxString& name) const { return DiaryPath("data/" + year + "/img/" + name); }
  // Every month file of the diary by its path, with its bytes (an empty file as none).
  std::map<wxString, std::string> Months() const {
    std::map<wxString, std::string> months;
    for (const auto& [path, bytes] : FilesBelow(DiaryPath("data")))
      if (wxMatchWild("??????.txt", wxFileName(path).GetFullName()) && !bytes.empty())
        months[DiaryPath("data/" + path)] = bytes;
    return months;
  }
  // The picture files of the diary, sorted and joined.
  wxString Pictures() const {
    wxArrayString pictures;
    wxDir::GetAllFiles(DiaryPath("data"), &pictures, "*.png");
    pictures.Sort();
    return wxJoin(pictures, ',');
  }
  // January with records 1, 2 and 3 and their pictures; nothing else.
  void Prepare() {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", std::string((m_a + m_b + m_c).utf8_str())));
    StoreSettings({"NEW_GEN_DATA_FILE=202401.txt"});
    if (m_program.Exists("kestrum/data/2025/202503.txt")) {
      ASSERT_TRUE(wxRemoveFile(DiaryPath("data/2025/202503.txt")));
    }
    wxArrayString pictures;
    wxDir::GetAllFiles(DiaryPath("data"), &pictures, "*.png");
    for (const wxString& picture : pictures) ASSERT_TRUE(wxRemoveFile(picture));
    for (const char* name : {"20240105_1_lin.png", "20240105_1_org.png", "20240106_2_lin.png", "20240106_2_org.png",
                             "20240107_3_lin.png", "20240107_3_org.png"})
      ASSERT_TRUE(MakePicture(Img("2024", name), 10, 10));
  }
  // The frame's save of its edits: record 1 takes a new day of the month, 2 moves to March 2025,
  // 3 is removed. `meanwhile` runs after the months were read.
  edit::SaveResult Save(const StopAtStep& stopHere, const std::function<void()>& meanwhile = {}) {
    ::Index index;
    edit::PictureRenames renames;
    for (const auto& [from, to] : std::map<wxString, wxString>{{"2024/20240105_1_lin.png", "2024/20240120_1_lin.png"},
                                                               {"2024/20240105_1_org.png", "2024/20240120_1_org.png"},
                                                               {"2024/20240106_2_lin.png", "2025/20250303_2_lin.png"},
                                                               {"2024/20240106_2_org.png", "2025/20250303_2_org.png"}})
      renames.Rename(Img(from.BeforeFirst('/'), from.AfterFirst('/')), Img(to.BeforeFirst('/'), to.AfterFirst('/')));
    wxArrayString removals;
    removals.Add(Img("2024", "20240107_3_lin.png"));
    removals.Add(Img("2024", "20240107_3_org.png"));
    const wxArrayString shown(1, "202401.txt");
    edit::MonthIdentities read = edit::ReadPeriod(index, shown).identities;
    const wxArrayString records(1, &m_a2);
    std::vector<edit::MonthContent> months =
        edit::ContentsOf(edit::PlanSave(index, records, "202401.txt", true, shown), records);
    EXPECT_FALSE(edit::AddMovedRecords(index, wxArrayString(1, &m_b2), months, read).Refused());
    if (meanwhile) meanwhile();
    wxArrayString saved = records;
    saved.Add(m_b2);
    return edit::SaveMonthsAndPictures(index, months, read, renames, removals, edit::PicturesNamedBy(index, saved),
                                       stopHere);
  }

  const wxString m_a = Line("1", "2024/01/05 (Fri) 10:00:00", "a", "Sun", "", "20240105_1_lin.png", "20240105_1_org.png");
  const wxString m_b = Line("2", "2024/01/06 (Sat) 10:00:00", "b", "Sun", "", "20240106_2_lin.png", "20240106_2_org.png");
  const wxString m_c = Line("3", "2024/01/07 (Sun) 10:00:00", "c", "Sun", "", "20240107_3_lin.png", "20240107_3_org.png");
  // Longer than a picture: a disk can take the pictures' copies but not this month.
  const wxString m_a2 =
      Line("1", "2024/01/20 (Sat) 10:00:00", wxString('a', 300), "Sun", "", "20240120_1_lin.png", "20240120_1_org.png");
  const wxString m_b2 = Line("2", "2025/03/03 (Mon) 10:00:00", "b", "Sun", "", "20250303_2_lin.png", "20250303_2_org.png");
};

TEST_F(EditSavePicturesTest, ASaveCutOffAtAnyStepLeavesEveryLineNamingPicturesThatAreThere) {
  Prepare();
  const auto before = Months();
  const wxString picturesBefore = Pictures();
  ASSERT_EQ(Save([](size_t) {}).outcome, edit::SaveOutcome::Saved);
  const auto after = Months();
  EXPECT_EQ(after.at(DiaryPath("data/2024/202401.txt")), std::string(m_a2.utf8_str()));
  EXPECT_EQ(after.at(DiaryPath("data/2025/202503.txt")), std::string(m_b2.utf8_str()));
  EXPECT_EQ(wxJoin(MissingPictures(DiaryPath("data")), ','), "");
  for (const char* gone : {"20240105_1_lin.png", "20240106_2_org.png", "20240107_3_lin.png", "20240107_3_org.png"})
    EXPECT_FALSE(wxFileName::FileExists(Img("2024", gone))) << gone;

  for (size_t stopAt = 1;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    Prepare();
    if (!KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) { Save(stopHere); })) {
      EXPECT_GT(stopAt, 10u) << "four copies, staged months and their moves, six removals";
      break;
    }
    wxArrayString kept;
    StagedCommit::RecoverUnfinished(DiaryPath(""), StagedCommit::kEditSavePurpose.folderPrefix, &kept);
    EXPECT_TRUE(kept.empty());
    kept::RecoverWorkingFiles(DiaryPath(""));
    const auto now = Months();
    EXPECT_TRUE(now == before || now == after) << "every record once, wholly before or wholly after";
    EXPECT_EQ(wxJoin(MissingPictures(DiaryPath("data")), ','), "");
    // Undone, the save leaves no copy under a new name that no record names.
    if (now == before) {
      EXPECT_EQ(Pictures(), picturesBefore);
    }
  }
}

// A file's size and a digest of its bytes ("none" when it is not there).
std::string Digest(const wxString& path) {
  std::string bytes;
  if (!LoadSave::ReadFileBytes(path, bytes)) return "none";
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>()(bytes));
}

// The pictures that January's lines name, by name, with their digests.
std::map<wxString, std::string> NamedPictures() {
  ::Index index;
  std::map<wxString, std::string> named;
  for (const wxString& path : edit::PicturesNamedBy(index, index.ReadMonthFile("202401.txt")))
    named[wxFileName(path).GetFullName()] = Digest(path);
  return named;
}

// A save whose records keep pictures that the picture dialog wrote over and pictures that take a
// new name over a file standing there, killed before each file-system call up to the moment the
// frame would let the old files go: after the next opening's recovery the month holds the old lines
// with the old pictures whole or the new lines with the new ones, the file that stood at the new
// name is back when the save did not stand, and no working file is left.
TEST_F(EditSavePicturesTest, ASaveKilledBeforeAnyFileCallLeavesEveryLineWithItsOwnPictures) {
  const wxString a2 = Line("1", "2024/01/20 (Sat) 10:00:00", "a", "Sun", "", "20240120_1_lin.png", "20240120_1_org.png");
  const wxString b2 = Line("2", "2024/01/06 (Sat) 10:00:00", "b rewritten", "Sun", "", "20240106_2_lin.png",
                           "20240106_2_org.png");
  const wxString standing = Img("2024", "20240120_1_lin.png");
  const auto prepare = [&] {
    Prepare();
    ASSERT_TRUE(MakePicture(standing, 7, 7));
    ASSERT_TRUE(MakePicture(m_program.Abs("dialog.png"), 14, 6));
  };
  const auto save = [&](const std::function<void()>& call) {
    LoadSave::SetFileCallHook(call);
    ::Index index;
    const wxArrayString shown(1, "202401.txt");
    edit::MonthIdentities read = edit::ReadPeriod(index, shown).identities;
    // The picture dialog's Save: the record's files written over at once, the old ones kept.
    ReplacedFiles dialog;
    const std::vector<LoadSave::FileWrite> over = {
        {Img("2024", "20240106_2_lin.png"), LoadSave::CopyOf(m_program.Abs("dialog.png"))},
        {Img("2024", "20240106_2_org.png"), LoadSave::CopyOf(m_program.Abs("dialog.png"))}};
    if (!LoadSave::ReplaceFilesUsing(over, LoadSave::kKeepMode, &dialog)) return edit::SaveResult();
    edit::PictureRenames renames;
    renames.Rename(Img("2024", "20240105_1_lin.png"), Img("2024", "20240120_1_lin.png"));
    renames.Rename(Img("2024", "20240105_1_org.png"), Img("2024", "20240120_1_org.png"));
    const wxArrayString records = Lines({a2, b2, m_c});
    const std::vector<edit::MonthContent> months =
        edit::ContentsOf(edit::PlanSave(index, records, "202401.txt", true, shown), records);
    const edit::SaveResult saved =
        edit::SaveMonthsAndPictures(index, months, read, renames, wxArrayString(), edit::PicturesNamedBy(index, records),
                                    [&](size_t) { call(); }, {&dialog});
    // Where the frame lets go of what it holds.
    call();
    return saved;
  };

  ASSERT_NO_FATAL_FAILURE(prepare());
  const auto monthsBefore = Months();
  const auto picturesBefore = NamedPictures();
  const std::string standingBefore = Digest(standing);
  ASSERT_EQ(save([] {}).outcome, edit::SaveOutcome::Saved);
  LoadSave::SetFileCallHook({});
  const auto monthsAfter = Months();
  const auto picturesAfter = NamedPictures();
  ASSERT_EQ(picturesAfter.at("20240106_2_org.png"), Digest(m_program.Abs("dialog.png")));
  ASSERT_EQ(picturesAfter.at("20240120_1_lin.png"), picturesBefore.at("20240105_1_lin.png"));

  const size_t calls = KillChildAtEveryCall(prepare, save, [&](size_t n) {
    SCOPED_TRACE(n);
    wxArrayString kept;
    StagedCommit::RecoverUnfinished(DiaryPath(""), StagedCommit::kEditSavePurpose.folderPrefix, &kept);
    EXPECT_TRUE(kept.empty());
    kept::RecoverWorkingFiles(DiaryPath(""));
    if (Months() == monthsBefore) {
      EXPECT_EQ(NamedPictures(), picturesBefore) << "the old lines with other pictures";
      EXPECT_EQ(Digest(standing), standingBefore) << "the file at the new name is not as it stood";
    } else {
      EXPECT_EQ(Months(), monthsAfter);
      EXPECT_EQ(NamedPictures(), picturesAfter) << "the new lines with other pictures";
    }
    wxArrayString working;
    for (const wxString& file : LoadSave::FilesBelow(DiaryPath("")))
      if (file.Contains(".tavimor-")) working.Add(file);
    EXPECT_EQ(wxJoin(working, ','), "");
  });
  EXPECT_GT(calls, 20u) << "the dialog's files, the copies, the months and the removals";
}

// A save that is refused (a month changed since it was read) or fails (a picture copy or a month
// that the disk cannot take) leaves every file as it was: no new name stays behind, no old file
// goes, and a file that stood at a new name already is there as it was.
TEST_F(EditSavePicturesTest, ARefusedOrFailedSaveLeavesEveryPictureAsItWas) {
  struct Case {
    const char* why;
    std::function<void()> meanwhile;
    edit::SaveOutcome outcome;
    bool pictureNamed;     // the failure names the picture that could not be copied
    bool newNameTaken = false;  // a file stands at a new name before the save
  };
  std::optional<WriteLimit> fullDisk;
  const Case cases[] = {
      {"another program wrote the month after it was read",
       [&] { ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", std::string((m_a + m_b).utf8_str()))); },
       edit::SaveOutcome::Changed, false},
      {"a file stood at a new name and another program wrote the month",
       [&] { ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", std::string((m_a + m_b).utf8_str()))); },
       edit::SaveOutcome::Changed, false, true},
      {"the disk takes no picture copy", [&] { fullDisk.emplace(10); }, edit::SaveOutcome::Failed, true},
      {"the disk takes the picture copies but not the month", [&] { fullDisk.emplace(200); },
       edit::SaveOutcome::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Prepare();
    const wxString taken = Img("2024", "20240120_1_lin.png");
    if (c.newNameTaken) {
      ASSERT_TRUE(MakePicture(taken, 20, 20));
    }
    std::string takenBytes;
    LoadSave::ReadFileBytes(taken, takenBytes);
    const wxString before = Pictures();
    const edit::SaveResult result = Save([](size_t) {}, c.meanwhile);
    fullDisk.reset();
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.outcome == edit::SaveOutcome::Failed && result.names.size() == 1 &&
                  result.names[0].StartsWith(DiaryPath("data/")) && result.names[0].EndsWith(".png"),
              c.pictureNamed);
    EXPECT_EQ(Pictures(), before);
    std::string takenAfter;
    LoadSave::ReadFileBytes(taken, takenAfter);
    EXPECT_EQ(takenAfter, takenBytes);
  }
}

}  // namespace
