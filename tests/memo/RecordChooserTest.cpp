// The record chooser: rows show the records' times in the given order, the first selection the
// user makes chooses the record of that position, the close box chooses nothing.

#include "memo/MemoSingleSelect.h"

#include "MemoTestSupport.h"

namespace {

wxArrayString Candidates() {
  wxArrayString lines;
  lines.Add(RecordText("5|1002|2019/09/09 (Mon) 12:00:00|Sun|B|b||L||||\n"));
  lines.Add(RecordText("5|1001|2019/09/02 (Mon) 07:30:00|Sun|A|a||L||||\n"));
  lines.Add(RecordText("5|1003|2019/09/02 (Mon) 07:30:00|Sun|C|c||L||||\n"));  // same time as the row above
  lines.Add(RecordText("1|1004|2010/10/03 (Sun) 12:30:45|Sun|old layout|||||\n"));
  return lines;
}

class RecordChooserTest : public DiaryTest {
 protected:
  void SetUp() override {
    DiaryTest::SetUp();
    wxTranslations::Set(nullptr);
  }
  CallerFrame m_caller;
};

}  // namespace

TEST_F(RecordChooserTest, RowsAreTheTimesInTheGivenOrder) {
  auto* chooser = new MemoSingleSelect(Candidates(), m_caller.frame);
  EXPECT_EQ(chooser->GetTitle(), "Select the records");
  auto* list = Named<wxListBox>(chooser, "ID_LISTBOX");
  const wxArrayString rows = list->GetStrings();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "2019/09/09 (Mon) 12:00:00");
  EXPECT_EQ(rows[1], "2019/09/02 (Mon) 07:30:00");
  EXPECT_EQ(rows[2], rows[1]);
  EXPECT_EQ(rows[3], "2010/10/03 (Sun) 12:30:45");
  EXPECT_FALSE(chooser->m_chosen);
  EXPECT_TRUE(chooser->m_result.empty());
  chooser->Destroy();
}

TEST_F(RecordChooserTest, TheUsersFirstSelectionChoosesByPosition) {
  const struct {
    const char* why;
    int row;
  } cases[] = {{"the second of two equal rows", 2}, {"the first row", 0}, {"a line of an older layout", 3}};
  for (const auto& c : cases) {
    auto* chooser = new MemoSingleSelect(Candidates(), m_caller.frame);
    auto* list = Named<wxListBox>(chooser, "ID_LISTBOX");
    RunModal(*chooser, [&] {
      Mouse(list, wxEVT_LEFT_DOWN, wxPoint(5, 5));
      PickRow(list, c.row);
    });
    EXPECT_TRUE(chooser->m_chosen) << c.why;
    EXPECT_EQ(chooser->m_result, Candidates()[c.row]) << c.why;
    chooser->Destroy();
  }
}

TEST_F(RecordChooserTest, TheCloseBoxAndTheToolkitsOwnSelectionChooseNothing) {
  auto* chooser = new MemoSingleSelect(Candidates(), m_caller.frame);
  auto* list = Named<wxListBox>(chooser, "ID_LISTBOX");
  RunModal(*chooser, [&] {
    // GTK selects the first row of the focused list by itself before the user acts.
    PickRow(list, 0);
    chooser->Close();
  });
  EXPECT_FALSE(chooser->m_chosen);
  EXPECT_TRUE(chooser->m_result.empty());
  chooser->Destroy();
}
