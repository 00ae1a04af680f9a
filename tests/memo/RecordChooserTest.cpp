// The record chooser: rows show the records' times in the given order, the row the user clicks,
// double-clicks, presses Enter on or first moves to with a key chooses the record of that position
// (the first row too, which the list selects by itself), the close box chooses nothing.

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
  // Wide enough for its title in bold beside the close box.
  const wxFont bold = chooser->GetFont().Bold();
  int titleWidth = 0;
  chooser->GetTextExtent(chooser->GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
  EXPECT_GE(chooser->GetSize().x, titleWidth + 80);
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

namespace {

// The ways a user chooses a row, all through the display server.
enum class RowAct { Click, DoubleClick, Enter, ArrowDown };

// Runs the chooser as its callers run it and acts on a row for real once GTK has selected the
// first row of the focused list by itself (the state a user meets); the chooser's run ends by
// itself when the act chose.
void ActOnShownChooser(MemoSingleSelect& chooser, int row, RowAct act) {
  auto* list = Named<wxListBox>(&chooser, "ID_LISTBOX");
  RunModal(chooser, [&] {
    list->SetFocus();
    EXPECT_TRUE(WaitUntil([&] { return list->GetSelection() == 0 && wxWindow::FindFocus() == list; }));
    wxUIActionSimulator simulator;
    wxPoint at;
    if (!RowOnScreen(list, row, &at) || !MovePointer(simulator, at)) {
      ADD_FAILURE() << "row " << row << " is not on the screen";
    } else if (act == RowAct::Click) {
      simulator.MouseClick();
    } else if (act == RowAct::DoubleClick) {
      simulator.MouseDblClick();
    } else if (act == RowAct::Enter) {
      simulator.Char(WXK_RETURN);
    } else {
      simulator.Char(WXK_DOWN);
    }
    WaitUntil([&] { return !chooser.IsModal(); });
  });
}

}  // namespace

TEST_F(RecordChooserTest, ARowTheUserActsOnChoosesItsRecordByPosition) {
  const struct {
    const char* why;
    int row;
    RowAct act;
  } cases[] = {
      {"a click on the first row, which the list selected by itself", 0, RowAct::Click},
      {"a double click on the first row", 0, RowAct::DoubleClick},
      {"Enter on the first row, which the list selected by itself", 0, RowAct::Enter},
      {"a click on the second of two equal rows", 2, RowAct::Click},
      {"a click on a line of an older layout", 3, RowAct::Click},
      {"a double click on a later row", 1, RowAct::DoubleClick},
      {"the first move of the selection with a key", 1, RowAct::ArrowDown},
  };
  for (const auto& c : cases) {
    MemoSingleSelect chooser(Candidates(), m_caller.frame);
    ActOnShownChooser(chooser, c.row, c.act);
    EXPECT_TRUE(chooser.m_chosen) << c.why;
    EXPECT_EQ(chooser.m_result, Candidates()[c.row]) << c.why;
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
