// The fixed-phrase chooser: shows the caller's non-empty texts, the first selection picks the text
// itself (never a position), Cancel and the close box pick nothing.

#include "pickers/MemoFinite.h"
#include "support/Seams.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/testing.h>

// A scripted user: picks a row (-1: presses Cancel, -2: closes the box).
template <>
class wxExpectModal<MemoFinite> : public wxExpectModalBase<MemoFinite> {
 public:
  explicit wxExpectModal(int row) : m_row(row) {}

 protected:
  int OnInvoked(MemoFinite* dialog) const override {
    PickRowCancelOrClose(dialog, "ID_LISTBOX", "ID_BUTTON_CANCEL", m_row);
    // Whatever row is scripted, ShowModal returns wxID_CANCEL, matching the dialog's own
    // behaviour. The pick is read from m_result instead.
    return wxID_CANCEL;
  }

 private:
  int m_row;
};

namespace {

wxArrayString Texts(std::initializer_list<const char*> texts) {
  wxArrayString list;
  // Converting from UTF-8 keeps non-ASCII texts such as "日記" intact.
  for (const char* text : texts) list.Add(wxString::FromUTF8(text));
  return list;
}

// The diary-text dialog of the record edit frame: hands in the names, looks the pick up itself.
struct PhraseCaller {
  // names and contents are parallel arrays: the position of the returned name in names selects the
  // content at the same position.
  wxArrayString names = Texts({"Greeting", "Weather", "Close"});
  wxArrayString contents = Texts({"Good morning", "Fine today", "See you"});
  wxString inserted;
  void Insert(wxWindow* parent) {
    MemoFinite* dialog = new MemoFinite(names, parent, -1, wxDefaultPosition, wxDefaultSize);
    dialog->ShowModal();
    // A picked "Weather" is found at index 1 and inserts "Fine today". An empty result from Cancel
    // or the close box matches no name, so nothing is inserted.
    const int at = names.Index(dialog->m_result);
    if (at != wxNOT_FOUND) inserted += contents[at];
  }
};

class FixedPhraseChooserTest : public ::testing::Test {
 protected:
  CallerFrame m_caller;
  // m_frame is initialised from m_caller, so its declaration must follow m_caller's.
  wxFrame* m_frame = m_caller.frame;
};

}  // namespace

TEST_F(FixedPhraseChooserTest, ShowsTheNonEmptyTextsAndReturnsThePickedTextItself) {
  // The three empty texts are dropped, leaving four rows: Alpha, Beta, Alpha, 日記. The duplicate is
  // kept, so rows 0 and 2 both return "Alpha", which shows the result is the text and not a
  // position.
  const wxArrayString given = Texts({"", "Alpha", "", "Beta", "Alpha", "日記"});
  struct Case {
    int row;
    const char* expected;
  } cases[] = {{0, "Alpha"}, {1, "Beta"}, {2, "Alpha"}, {3, "日記"}};
  for (const Case& c : cases) {
    // Each case needs a new dialog because the first pick hides it.
    MemoFinite dialog(given, m_frame);
    auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetString(2), "Alpha");
    // Nothing is selected before the user acts, so no row counts as chosen on construction.
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    dialog.Show();
    PickRow(list, c.row);
    EXPECT_TRUE(dialog.m_chosen);
    EXPECT_EQ(dialog.m_result, wxString::FromUTF8(c.expected)) << "row " << c.row;
    EXPECT_FALSE(dialog.IsShown());
  }
}

TEST_F(FixedPhraseChooserTest, DoubleClickPicksTooAndCancelOrCloseBoxPickNothing) {
  {
    MemoFinite dialog(Texts({"one", "two"}), m_frame);
    dialog.Show();
    PickRow(Named<wxListBox>(&dialog, "ID_LISTBOX"), 1, wxEVT_LISTBOX_DCLICK);
    EXPECT_TRUE(dialog.m_chosen);
    EXPECT_EQ(dialog.m_result, "two");
  }
  for (bool closeBox : {false, true}) {
    MemoFinite dialog(Texts({"", ""}), m_frame);
    // All-empty input leaves an empty list, which still has to close cleanly with no result.
    EXPECT_EQ(Named<wxListBox>(&dialog, "ID_LISTBOX")->GetCount(), 0u);
    dialog.Show();
    if (closeBox)
      dialog.Close();
    else
      Press(&dialog, "ID_BUTTON_CANCEL");
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
}

TEST_F(FixedPhraseChooserTest, AppearingPicksNothingAndAClickPicksTheClickedRow) {
  MemoFinite dialog(Texts({"first", "second", "third"}), m_frame);
  // The dialog must be painted before a real on-screen click can land on a row; appearing alone
  // must not pick the first row.
  ASSERT_TRUE(WaitUntilDrawn(Named(&dialog, "ID_PANEL1"), [&dialog] { dialog.Show(); }));
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.IsShown());
  auto* list = Named<wxListBox>(&dialog, "ID_LISTBOX");
  EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
  ASSERT_TRUE(ClickRowOnScreen(list, 2));
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, "third");
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(FixedPhraseChooserTest, TakesTheCallersPlaceAndClientSizeOnlyWhenGiven) {
  // An explicit point and size are honoured, the size as client size.
  MemoFinite placed(Texts({"a"}), m_frame, -1, wxPoint(10, 20), wxSize(180, 280));
  EXPECT_EQ(placed.GetPosition(), wxPoint(10, 20));
  EXPECT_EQ(placed.GetClientSize(), wxSize(180, 280));

  MemoFinite plain(Texts({"a"}), m_frame, -1, wxDefaultPosition, wxDefaultSize);
  // With defaults, the dialog takes its minimum size but stays resizable.
  EXPECT_EQ(plain.GetSize(), plain.GetMinSize());
  EXPECT_TRUE(plain.HasFlag(wxRESIZE_BORDER));
}

TEST_F(FixedPhraseChooserTest, CallerLooksThePickedNameUpAndIgnoresAnEmptyResult) {
  PhraseCaller caller;
  // Row 1 is "Weather", whose content "Fine today" is appended.
  wxTEST_DIALOG(caller.Insert(m_frame), wxExpectModal<MemoFinite>(1));
  EXPECT_EQ(caller.inserted, "Fine today");
  // Cancel and the close box both return an empty result, so the inserted text is unchanged.
  wxTEST_DIALOG(caller.Insert(m_frame), wxExpectModal<MemoFinite>(-1));
  wxTEST_DIALOG(caller.Insert(m_frame), wxExpectModal<MemoFinite>(-2));
  EXPECT_EQ(caller.inserted, "Fine today");
  // Row 2 is "Close", so "See you" is appended directly after the earlier text.
  wxTEST_DIALOG(caller.Insert(m_frame), wxExpectModal<MemoFinite>(2));
  EXPECT_EQ(caller.inserted, "Fine todaySee you");
}
