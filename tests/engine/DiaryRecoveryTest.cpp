// A month that a leftover without this installation's seal set aside, while the diary holds a month
// file of that name again: what the question offers, and what taking it back does when the files
// stayed as asked about and when they changed since.

#include "engine/DiaryRecovery.h"
#include "support/DiaryFixture.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class DiaryRecoveryTest : public DiaryTest {
 protected:
  const wxString a = Line("1", "2024/01/05 (Fri) 10:00:00", "a");
  const wxString b = Line("2", "2024/01/06 (Sat) 10:00:00", "b");
  const wxString later = Line("3", "2024/01/07 (Sun) 10:00:00", "later");
  const wxString leftover = "kestrum/edit_save_20240101_000000";
  const wxString setAside = leftover + "/old/data/2024/202401.txt";

  static std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }
};

TEST_F(DiaryRecoveryTest, ASetAsideMonthTheDiaryHoldsAgainIsTakenBackOnlyAsItWasAskedAbout) {
  struct Case {
    const char* why;
    std::function<void()> meanwhile;  // what changes between the question and the answer
    std::string january;              // the diary's January after the answer
    bool setAsideStays;
  };
  const wxString outside = m_program.Abs("outside.txt");
  const std::vector<Case> cases = {
      {"as asked: the lacking records join in time order, none twice", [] {}, Utf8(a + b + later), false},
      {"the records came in meanwhile: nothing is added twice",
       [&] { ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(a + b + later))); },
       Utf8(a + b + later), false},
      {"the month became a link meanwhile: nothing is written through it",
       [&] {
         ASSERT_TRUE(WriteBytes(outside, Utf8(later)));
         unlink(DiaryPath("data/2024/202401.txt").fn_str());
         ASSERT_EQ(symlink(outside.fn_str(), DiaryPath("data/2024/202401.txt").fn_str()), 0);
       },
       Utf8(later), true},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.why);
    wxFileName::Rmdir(m_program.Abs(leftover), wxPATH_RMDIR_RECURSIVE);
    unlink(DiaryPath("data/2024/202401.txt").fn_str());
    unlink(outside.fn_str());
    ASSERT_TRUE(m_program.WriteFile(leftover + "/commit.mark", "Tavimor record edit save in progress\n"));
    ASSERT_TRUE(m_program.WriteFile(setAside, Utf8(a + b)));
    // Written while January was set aside: a January of its own.
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", Utf8(later)));

    const recovery::Report report = recovery::RecoverDiary(DiaryPath(""));
    EXPECT_TRUE(report.messages.empty()) << wxJoin(report.messages, '|');
    ASSERT_EQ(report.offered.size(), 1u);
    EXPECT_EQ(report.offered[0].relative, "data/2024/202401.txt");
    EXPECT_EQ(report.offered[0].lacking, 2u);
    EXPECT_TRUE(report.question.Contains("data/2024/202401.txt: 2 records")) << report.question;
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/202401.txt"), Utf8(later)) << "changed before the answer";

    given.meanwhile();
    const auto outsideBefore = ReadBytes(outside);
    const wxString told = recovery::TakeBackMonths(DiaryPath(""), report.offered);
    EXPECT_EQ(ReadBytes(given.setAsideStays ? outside : DiaryPath("data/2024/202401.txt")), given.january);
    EXPECT_EQ(ReadBytes(outside), outsideBefore);
    EXPECT_EQ(m_program.Exists(setAside), given.setAsideStays);
    EXPECT_EQ(m_program.Exists(leftover), given.setAsideStays) << "the folder goes with the last set-aside file";
    EXPECT_EQ(told, given.setAsideStays
                        ? "These months could not be taken back and stay set aside:\ndata/2024/202401.txt"
                        : "The set-aside records were added to these month files:\ndata/2024/202401.txt");
  }
}

}  // namespace
