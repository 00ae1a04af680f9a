// The close question of the record edit frame on its own: which question a close asks, and whether
// the frame may go after each answer and the save a Yes starts.

#include "edit/EditClose.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

namespace {

const char kPictureQuestion[] = "Image has been removed. I recommend \nthat you save. Do you want to save?";
const char kEditQuestion[] = "Data have been edited. \nDo you want to save?";

}  // namespace

TEST(EditClose, EachAnswerClosesOnlyWhenNothingIsLostAgainstTheUsersWill) {
  wxTranslations::Set(nullptr);
  const struct {
    bool imageRemoved;
    bool edited;
    ui::Answer answer;
    bool saveStands;
    const char* asked;  // the question asked, empty for none
    bool saves;         // the save was started
    bool closes;
    const char* why;
  } cases[] = {
      {false, false, ui::Answer::Cancel, true, "", false, true, "nothing unsaved: closes, asking nothing"},
      {false, true, ui::Answer::Yes, true, kEditQuestion, true, true, "Yes saves, and the save stood"},
      {false, true, ui::Answer::Yes, false, kEditQuestion, true, false, "Yes whose save failed keeps the frame"},
      {false, true, ui::Answer::No, true, kEditQuestion, false, true, "No closes without saving"},
      {false, true, ui::Answer::Cancel, true, kEditQuestion, false, false, "Cancel keeps the frame"},
      {true, true, ui::Answer::No, true, kPictureQuestion, false, true, "pictures waiting: their question wins"},
      {true, false, ui::Answer::Cancel, true, kPictureQuestion, false, false, "pictures alone ask too"},
      {true, false, ui::Answer::Yes, false, kPictureQuestion, true, false, "and a failed save keeps them"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    wxString asked;
    int questions = 0;
    bool saved = false;
    const bool closes = edit::MayCloseWithUnsavedGrid(
        c.imageRemoved, c.edited,
        [&](const wxString& question) {
          asked = question;
          ++questions;
          return c.answer;
        },
        [&] {
          saved = true;
          return c.saveStands;
        });
    EXPECT_EQ(asked, c.asked);
    EXPECT_LE(questions, 1) << "one question at most";
    EXPECT_EQ(saved, c.saves);
    EXPECT_EQ(closes, c.closes);
  }
}
