// The one-click search: one click on a name picks that saved search; entries without a condition,
// Cancel and the close box pick nothing; the list taking the focus picks nothing either.

#include "SearchFixture.h"

#include "search/P_ViewOneCleckSearch.h"

#include <wx/uiaction.h>

namespace {

wxArrayString SavedLines() {
  wxArrayString lines;
  for (const char* line : {"rainy|Rain ~~~~~~~~~|", "same|A~|", "same|B~|", "only a name", "||"})
    lines.Add(RecordText(line));
  return lines;
}

class OneClickSearchTest : public ::testing::Test {
 protected:
  CallerFrame m_caller;
  wxFrame* m_frame = m_caller.frame;
};

}  // namespace

TEST_F(OneClickSearchTest, AClickPicksByPosition) {
  struct Pick {
    int item;
    bool chosen;
    const char* condition;
  };
  const Pick picks[] = {
      {0, true, "Rain ~~~~~~~~~"},
      {1, true, "A~"},  // two entries of one name: each returns its own condition
      {2, true, "B~"},
      {3, false, ""},  // a name without a condition
      {4, false, ""},  // an empty entry
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.item);
    P_ViewOneCleckSearch dialog(m_frame, wxID_ANY);
    dialog.SetList(SavedLines());
    auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX1");
    EXPECT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(list->GetString(3), "only a name");
    RunModal(dialog, [&] { ClickItem(&dialog, "ID_LISTBOX1", pick.item); });
    EXPECT_EQ(dialog.m_chosen, pick.chosen);
    EXPECT_EQ(Readable(dialog.m_condition), pick.condition);
  }
}

TEST_F(OneClickSearchTest, CancelTheCloseBoxAndEscapePickNothing) {
  for (const char* how : {"ID_BUTTON1", "", "escape"}) {
    P_ViewOneCleckSearch dialog(m_frame, wxID_ANY);
    dialog.SetList(SavedLines());
    RunModal(dialog, [&] {
      if (wxString(how) == "escape")
        PressEscape(&dialog, "ID_LISTBOX1");
      else
        PressOrClose(&dialog, how);
    });
    EXPECT_FALSE(dialog.m_chosen) << how;
  }
  P_ViewOneCleckSearch empty(m_frame, wxID_ANY);
  empty.SetList(wxArrayString());
  RunModal(empty, [&] { PressOrClose(&empty, ""); });
  EXPECT_FALSE(empty.m_chosen);
}

TEST_F(OneClickSearchTest, OpeningAndIdlingPicksNothingButAKeyMovePicks) {
  P_ViewOneCleckSearch dialog(m_frame, wxID_ANY);
  dialog.SetList(SavedLines());
  auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX1");
  bool openAfterIdling = false;
  RunModal(dialog, [&] {
    list->SetFocus();
    // Idle for a while: a pick would show within this time, and none must come.
    WaitUntil([&] { return dialog.m_chosen; }, 500);
    openAfterIdling = dialog.IsModal() && !dialog.m_chosen;
    // The first move of the selection with the keyboard picks the newly selected entry.
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    WaitUntil([&] { return dialog.m_chosen; });
    if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
  });
  EXPECT_TRUE(openAfterIdling);
  ASSERT_NE(list->GetSelection(), wxNOT_FOUND);
  EXPECT_TRUE(dialog.m_chosen);
  const char* const conditions[] = {"Rain ~~~~~~~~~", "A~", "B~", "", ""};
  EXPECT_EQ(Readable(dialog.m_condition), conditions[list->GetSelection()]);
}

TEST_F(OneClickSearchTest, PickSavedSearchReleasesTheDialog) {
  wxString condition = "kept";
  auto answer = [] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dialog = dynamic_cast<P_ViewOneCleckSearch*>(window)) {
        if (dialog->IsModal()) ClickItem(dialog, "ID_LISTBOX1", 0);
      }
    }
  };
  m_frame->CallAfter(answer);
  EXPECT_TRUE(PickSavedSearch(m_frame, SavedLines(), condition));
  EXPECT_EQ(Readable(condition), "Rain ~~~~~~~~~");
  PumpEvents();
  for (wxWindow* window : wxTopLevelWindows) EXPECT_FALSE(dynamic_cast<P_ViewOneCleckSearch*>(window));
}
