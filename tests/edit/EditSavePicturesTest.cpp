// The record edit frame's save with the picture files of its edits (new names for a new time, a
// record moved to another year, a removed record), cut off by the end of the program at every
// step: after the next start's recovery every record stands once, wholly before the save or
// wholly after it, and every line of a month file names pictures that are there.

#include "edit/EditSave.h"
#include "edit/PictureRenames.h"
#include "support/DiaryFixture.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <map>
#include <string>

namespace {

class EditSavePicturesTest : public DiaryTest {
 protected:
  wxString Img(const wxString& year, const wxString& name) const { return DiaryPath("data/" + year + "/img/" + name); }
  // Every month file of the diary by its path, with its bytes (an empty file as none).
  std::map<wxString, std::string> Months() const {
    std::map<wxString, std::string> months;
    wxArrayString files;
    wxDir::GetAllFiles(DiaryPath("data"), &files, "??????.txt");
    for (const wxString& path : files) {
      const std::string bytes = m_program.ReadFile(path.Mid(m_program.Path().length() + 1));
      if (!bytes.empty()) months[path] = bytes;
    }
    return months;
  }
  // The pictures that lines of the month files name but that are not there.
  wxArrayString MissingPictures() const {
    wxArrayString lines;
    for (const auto& month : Months())
      for (const wxString& line : wxSplit(wxString::FromUTF8(month.second), '\n'))
        if (!line.empty()) lines.Add(line);
    ::Index index;
    wxArrayString missing;
    for (const wxString& path : edit::PicturesNamedBy(index, lines))
      if (!wxFileName::FileExists(path)) missing.Add(path);
    return missing;
  }
};

TEST_F(EditSavePicturesTest, ASaveCutOffAtAnyStepLeavesEveryLineNamingPicturesThatAreThere) {
  const wxString a = Line("1", "2024/01/05 (Fri) 10:00:00", "a", "Sun", "", "20240105_1_lin.png", "20240105_1_org.png");
  const wxString b = Line("2", "2024/01/06 (Sat) 10:00:00", "b", "Sun", "", "20240106_2_lin.png", "20240106_2_org.png");
  const wxString c = Line("3", "2024/01/07 (Sun) 10:00:00", "c", "Sun", "", "20240107_3_lin.png", "20240107_3_org.png");
  const auto prepare = [&] {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", std::string((a + b + c).utf8_str())));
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
  };

  // Record 1 takes a new day of the month, 2 moves to March 2025, 3 is removed: the frame's edits.
  Index index;
  const wxString a2 = Line("1", "2024/01/20 (Sat) 10:00:00", "a", "Sun", "", "20240120_1_lin.png", "20240120_1_org.png");
  const wxString b2 = Line("2", "2025/03/03 (Mon) 10:00:00", "b", "Sun", "", "20250303_2_lin.png", "20250303_2_org.png");
  const wxArrayString records(1, &a2);
  const wxArrayString moved(1, &b2);
  wxArrayString saved = records;
  saved.Add(b2);
  const wxArrayString named = edit::PicturesNamedBy(index, saved);
  const auto save = [&](const StopAtStep& stopHere) {
    edit::PictureRenames renames;
    for (const auto& [from, to] : std::map<wxString, wxString>{{"2024/20240105_1_lin.png", "2024/20240120_1_lin.png"},
                                                               {"2024/20240105_1_org.png", "2024/20240120_1_org.png"},
                                                               {"2024/20240106_2_lin.png", "2025/20250303_2_lin.png"},
                                                               {"2024/20240106_2_org.png", "2025/20250303_2_org.png"}})
      renames.Rename(Img(from.BeforeFirst('/'), from.AfterFirst('/')), Img(to.BeforeFirst('/'), to.AfterFirst('/')));
    wxArrayString removals;
    removals.Add(Img("2024", "20240107_3_lin.png"));
    removals.Add(Img("2024", "20240107_3_org.png"));
    edit::MonthIdentities read = edit::ReadPeriod(index, wxArrayString(1, "202401.txt")).identities;
    const wxArrayString shown(1, "202401.txt");
    std::vector<edit::MonthContent> months =
        edit::ContentsOf(edit::PlanSave(index, records, "202401.txt", true, shown), records);
    EXPECT_TRUE(edit::AddMovedRecords(index, moved, months, read).empty());
    wxString pictureNotWritten;
    return edit::SaveMonthsAndPictures(index, months, read, renames, removals, named, pictureNotWritten, stopHere);
  };

  prepare();
  const auto before = Months();
  ASSERT_EQ(save([](size_t) {}).outcome, edit::SaveOutcome::Saved);
  const auto after = Months();
  EXPECT_EQ(after.at(DiaryPath("data/2024/202401.txt")), std::string(a2.utf8_str()));
  EXPECT_EQ(after.at(DiaryPath("data/2025/202503.txt")), std::string(b2.utf8_str()));
  EXPECT_EQ(wxJoin(MissingPictures(), ','), "");
  for (const char* gone : {"20240105_1_lin.png", "20240106_2_org.png", "20240107_3_lin.png", "20240107_3_org.png"})
    EXPECT_FALSE(wxFileName::FileExists(Img("2024", gone))) << gone;

  for (size_t stopAt = 1;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    prepare();
    if (!KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) { save(stopHere); })) {
      EXPECT_GT(stopAt, 10u) << "four copies, staged months and their moves, six removals";
      break;
    }
    wxArrayString kept;
    edit::RecoverUnfinishedSaves(DiaryPath(""), &kept);
    EXPECT_TRUE(kept.empty());
    const auto now = Months();
    EXPECT_TRUE(now == before || now == after) << "every record once, wholly before or wholly after";
    EXPECT_EQ(wxJoin(MissingPictures(), ','), "");
  }
}

}  // namespace
