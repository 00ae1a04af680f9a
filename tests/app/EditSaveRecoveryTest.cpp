// A record edit frame save that moves records between months, cut off by the end of the program at
// every step: the next start finds it and puts every month file back as it was before the save.

#include "app/StartUp.h"
#include "edit/EditSave.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/testing.h>

#include <map>
#include <string>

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
    wxArrayString files;
    wxDir::GetAllFiles(m_program.Abs("kestrum/data"), &files, "*.txt");
    for (const wxString& path : files) months[path] = m_program.ReadFile(path.Mid(m_program.Path().length() + 1));
    return months;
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
    wxTEST_DIALOG(UndoUnfinishedSaves(m_program.Abs("kestrum")), ExpectMessage(&message));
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
  EXPECT_NO_DIALOG(UndoUnfinishedSaves(m_program.Abs("kestrum")));
}

}  // namespace
