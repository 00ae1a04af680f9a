// The emoji picker: 55 buttons in a 7 x 8 grid, each returning the code of the picture it shows.

#include "pickers/MemoEmoji.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "support/Driver.h"
#include "support/PickerAnswers.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

// The memo window's emoji command: the tag goes at the end of the diary text.
void InsertEmoji(wxWindow* parent, wxTextCtrl* diary) {
  MemoEmoji dialog(parent, -1, wxDefaultPosition, wxDefaultSize);
  dialog.ShowModal();
  // The m_chosen check keeps a dismissed picker from appending an empty "_[]_" tag. The last test
  // shows this: the empty answer leaves the text unchanged.
  if (dialog.m_chosen) diary->AppendText("_[" + dialog.m_result + "]_");
}

// m_program comes from ProgramFolderTest and holds the emoji pictures. m_frame is initialised from
// m_caller, so it must stay declared after m_caller.
class EmojiPickerTest : public ProgramFolderTest {
 protected:
  CallerFrame m_caller;
  wxFrame* m_frame = m_caller.frame;
};

}  // namespace

TEST_F(EmojiPickerTest, GridHoldsTheButtonsRowByRowWithTheLastCellEmpty) {
  MemoEmoji dialog(m_frame);
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.m_result.empty());
  EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
  auto* first = Named<wxBitmapButton>(&dialog, "ID_BITMAPBUTTONV388");
  ASSERT_TRUE(first);
  auto* grid = dynamic_cast<wxGridSizer*>(first->GetContainingSizer());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->GetRows(), 7);
  EXPECT_EQ(grid->GetCols(), 8);
  // 7 × 8 gives 56 cells for 55 buttons, so one cell is left over. A button's index is (row − 1) ×
  // 8 + (col − 1). For example, row 4, col 6 gives 3 × 8 + 5 = 29, which is v417 = 388 + 29, so
  // the buttons run in number order.
  ASSERT_EQ(grid->GetItemCount(), 55u);  // row 7, column 8 stays empty
  EXPECT_EQ(grid->GetItem(size_t(0))->GetWindow()->GetName(), "ID_BITMAPBUTTONV388");        // row 1, col 1
  EXPECT_EQ(grid->GetItem(size_t(6 * 8 + 6))->GetWindow()->GetName(), "ID_BITMAPBUTTONV442");  // row 7, col 7
  EXPECT_EQ(grid->GetItem(size_t(3 * 8 + 5))->GetWindow()->GetName(), "ID_BITMAPBUTTONV417");  // row 4, col 6
}

TEST_F(EmojiPickerTest, EveryButtonReturnsTheCodeOfThePictureItShows) {
  // Picture v<N> is made (10 + N - 388) pixels wide, so a button's bitmap tells which file it shows;
  // v400 is missing, v401 is not a picture and v402 a damaged GIF that crashes wx's decoder.
  for (int number = 388; number <= 442; ++number) {
    const wxString file = wxString::Format("share/tavimor/res/emoji/v/v%d.gif", number);
    // Removing any existing file first means v400 ends up truly absent and every other picture is
    // the one written here.
    if (m_program.Exists(file)) wxRemoveFile(m_program.Abs(file));
    if (number == 400) continue;
    if (number == 402) {
      ASSERT_TRUE(wxCopyFile(wxString(TAVIMOR_TEST_FIXTURES) + "/gif/lzw40.gif", m_program.Abs(file)));
      continue;
    }
    // The width encodes the number. v388 is 10 pixels wide and v442 is 10 + 54 = 64.
    ASSERT_TRUE(m_program.WriteFile(file, number == 401 ? std::string("GIF8 broken")
                                                        : PngOfSize(10 + number - 388, 9)));
  }
  for (int number = 388; number <= 442; ++number) {
    // A fresh dialog is made for each number because a press hides the dialog and sets m_chosen,
    // which can't be reset.
    MemoEmoji dialog(m_frame);
    dialog.Show();
    auto* button = Named<wxBitmapButton>(&dialog, wxString::Format("ID_BITMAPBUTTONV%d", number));
    ASSERT_TRUE(button);
    // Buttons whose picture is missing, invalid or undecodable have no usable bitmap, yet their
    // press still returns their code.
    if (number >= 400 && number <= 402)
      EXPECT_FALSE(button->GetBitmapLabel().IsOk()) << number;
    else
      EXPECT_EQ(button->GetBitmapLabel().GetWidth(), 10 + number - 388) << number;
    Press(&dialog, button->GetName());
    EXPECT_TRUE(dialog.m_chosen) << number;
    EXPECT_EQ(dialog.m_result, wxString::Format("v%d", number));
    EXPECT_FALSE(dialog.IsShown()) << number;
  }
}

TEST_F(EmojiPickerTest, PositionAndSizeGivenToTheConstructorChangeNothing) {
  MemoEmoji plain(m_frame, -1, wxDefaultPosition, wxDefaultSize);
  MemoEmoji placed(m_frame, -1, wxPoint(10, 20), wxSize(900, 700));
  // Comparing against a default-built dialog shows that the given point and 900 × 700 size are
  // ignored and the dialog keeps its minimum size.
  EXPECT_EQ(placed.GetSize(), plain.GetSize());
  EXPECT_EQ(placed.GetSize(), placed.GetMinSize());
}

TEST_F(EmojiPickerTest, ARealModalRunEndsWithCancelAfterAPress) {
  MemoEmoji dialog(m_frame, -1, wxDefaultPosition, wxDefaultSize);
  // The modal run returns wxID_CANCEL even after a choice, so callers must read m_chosen and
  // m_result rather than the return code.
  EXPECT_EQ(RunModal(dialog, [&dialog] { Press(&dialog, "ID_BITMAPBUTTONV442"); }), wxID_CANCEL);
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, "v442");
}

TEST_F(EmojiPickerTest, CallerAppendsTheTagOnlyWhenAnEmojiWasChosen) {
  auto* diary = new wxTextCtrl(m_frame, wxID_ANY, "Morning walk", wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE);
  // The scripted answer presses v417 during the modal run, so the tag lands after the existing
  // text.
  wxTEST_DIALOG(InsertEmoji(m_frame, diary), wxExpectModal<MemoEmoji>("ID_BITMAPBUTTONV417"));
  EXPECT_EQ(diary->GetValue(), "Morning walk_[v417]_");
  // The empty answer picks nothing, so the text keeps its single tag.
  wxTEST_DIALOG(InsertEmoji(m_frame, diary), wxExpectModal<MemoEmoji>(""));
  EXPECT_EQ(diary->GetValue(), "Morning walk_[v417]_");
}
