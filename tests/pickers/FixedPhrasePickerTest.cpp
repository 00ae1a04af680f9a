// The fixed-phrase picker of the memo window: lists the names of the stored list and returns the
// picked entry's stored text, chosen by row.

#include "pickers/A_MemoFinite.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/PickerAnswers.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

// The memo window's fixed-phrase command: the stored breaks become line breaks in the text.
void InsertPhrase(wxWindow* parent, wxTextCtrl* diary) {
  // The picker is built with explicit id, position and size, as the memo window builds it.
  // ShowModal blocks until the picker ends, and only then is m_chosen read.
  auto* dialog = new A_MemoFinite(parent, -1, wxDefaultPosition, wxDefaultSize);
  dialog->ShowModal();
  if (dialog->m_chosen) {
    wxString text = dialog->m_result;
    // Each stored break character in the result becomes "\n". AppendText then adds the result
    // after the existing text with no separator, so picking "Regards\nMe" and then "Hi" leaves
    // "Regards\nMeHi".
    text.Replace(wxString(wxChar(0x0008)), "\n");
    diary->AppendText(text);
  }
}

using FixedPhrasePickerTest = DiaryWindowTest;

// Copies the list's strings in row order, so a whole listing can be compared row by row.
wxArrayString Rows(wxListBox* list) {
  wxArrayString rows;
  for (unsigned int i = 0; i < list->GetCount(); ++i) rows.Add(list->GetString(i));
  return rows;
}

}  // namespace

TEST_F(FixedPhrasePickerTest, RowsShowNamesAndAPickReturnsThatRowsStoredText) {
  // The five lines cover a named entry, an entry with an empty name, two entries sharing the name
  // "Dup", and a line with no '|' fields.
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("Greeting|Good~morning|\n"
                                                      "|Nameless text|\n"
                                                      "Dup|First|\n"
                                                      "Dup|Second|\n"
                                                      "Bare line\n")));
  // Row 2 and row 3 share the name "Dup" but give "First" and "Second", so the picked text is
  // found by row, not by name. A bare line in a list whose other lines carry fields shows its
  // whole line as the row but gives empty text.
  const struct {
    int row;
    const char* text;
  } cases[] = {{0, "Good~morning"}, {1, "Nameless text"}, {2, "First"}, {3, "Second"}, {4, ""}};
  for (const auto& c : cases) {
    // A new picker is built for each case because a pick hides the one that was used.
    A_MemoFinite dialog(m_frame);
    auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX1");
    ASSERT_TRUE(list);
    const wxArrayString rows = Rows(list);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "Greeting");
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], "Dup");
    EXPECT_EQ(rows[3], "Dup");
    EXPECT_EQ(rows[4], "Bare line");
    // Nothing is preselected, so every pick below comes from PickRow alone.
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    dialog.Show();
    PickRow(list, c.row);
    EXPECT_TRUE(dialog.m_chosen);
    // The expected text goes through Bytes and FromUTF8 in the same way as the file content, so
    // both sides hold the same characters.
    EXPECT_EQ(dialog.m_result, wxString::FromUTF8(Bytes(c.text).c_str())) << "row " << c.row;
    EXPECT_FALSE(dialog.IsShown());
  }
}

TEST_F(FixedPhrasePickerTest, AppearingPicksNothingAndAClickPicksTheClickedRow) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\nB|b|\nC|c|\n")));
  A_MemoFinite dialog(m_frame);
  // The picker is shown inside the wait, so the on-screen click below lands on a window that is
  // already drawn. Showing it picks nothing.
  ASSERT_TRUE(WaitUntilDrawn(Named(&dialog, "ID_PANEL1"), [&dialog] { dialog.Show(); }));
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.IsShown());
  auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX1");
  EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
  // A real click on row 1 ("B") picks it and returns "b".
  ASSERT_TRUE(ClickRowOnScreen(list, 1));
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, "b");
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(FixedPhrasePickerTest, PlainListShowsEachLineAsNameAndReturnsItAsText) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), "Alpha\nBeta gamma\n"));
  A_MemoFinite dialog(m_frame);
  auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX1");
  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetString(1), "Beta gamma");
  dialog.Show();
  PickRow(list, 1);
  EXPECT_EQ(dialog.m_result, "Beta gamma");
  // The pick leaves the list file byte for byte as it was written.
  EXPECT_EQ(m_program.ReadFile(FiniteList()), "Alpha\nBeta gamma\n");  // read, never rewritten
}

TEST_F(FixedPhrasePickerTest, MissingListGivesAnEmptyListAndCancelOrCloseBoxPickNothing) {
  ASSERT_FALSE(m_program.Exists(FiniteList()));
  // Both ways out without a pick are covered: ID_BUTTON1 and the close box.
  for (bool closeBox : {false, true}) {
    A_MemoFinite dialog(m_frame);
    EXPECT_EQ(Named<wxListBox>(&dialog, "ID_LISTBOX1")->GetCount(), 0u);
    EXPECT_TRUE(m_program.Exists(FiniteList()));
    dialog.Show();
    if (closeBox)
      dialog.Close();
    else
      Press(&dialog, "ID_BUTTON1");
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
  EXPECT_EQ(m_program.ReadFile(FiniteList()), "");
}

TEST_F(FixedPhrasePickerTest, CallerInsertsTheTextWithItsLineBreaksOnlyWhenChosen) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("Sign-off|Regards~Me|\nShort|Hi|\n")));
  auto* diary = new wxTextCtrl(m_frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  // The value given to wxExpectModal decides the answer. Rows 0 and 1 append their text, while -1
  // and -2 leave the text unchanged.
  wxTEST_DIALOG(InsertPhrase(m_frame, diary), wxExpectModal<A_MemoFinite>(0));
  EXPECT_EQ(diary->GetValue(), "Regards\nMe");
  wxTEST_DIALOG(InsertPhrase(m_frame, diary), wxExpectModal<A_MemoFinite>(-1));
  wxTEST_DIALOG(InsertPhrase(m_frame, diary), wxExpectModal<A_MemoFinite>(-2));
  EXPECT_EQ(diary->GetValue(), "Regards\nMe");
  wxTEST_DIALOG(InsertPhrase(m_frame, diary), wxExpectModal<A_MemoFinite>(1));
  EXPECT_EQ(diary->GetValue(), "Regards\nMeHi");
}
