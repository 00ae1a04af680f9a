// The password dialog's entry rule and outcomes, and the main frame's "Password setting" command.

#include "AppDialogs.h"

#include "app/Catalogues.h"
#include "app/KestrumSetPW.h"
#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

namespace {

// Each test gets a new diary in the program folder with English settings and a new main frame; the
// status text shown at start is kept so tests can show that a refused or cancelled command leaves
// it unchanged.
class PasswordTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // Drops any catalogue an earlier test installed, so messages and labels compare as their
    // English source text.
    wxTranslations::Set(nullptr);
    Index index;
    // The diary and its settings are written before the frame is built, so the frame starts with
    // them.
    ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
    wxArrayString changes;
    changes.Add("GEN_LANGUAGE=en_GB");
    changes.Add("GEN_GET_INFO=NO");
    ASSERT_TRUE(index.SaveSettings(changes));
    m_frame = new PA_TavimorMain(nullptr);
    m_startStatus = Status();
  }
  void TearDown() override {
    // A top-level window's Destroy only schedules deletion; pumping events lets it finish before
    // the next test builds its own frame.
    m_frame->Destroy();
    PumpEvents();
  }
  wxString Status() const { return m_frame->m_statusBar->GetStatusText(0); }
  // Goes through the menu as a user does; each dialog the command opens must be answered by a
  // wxTEST_DIALOG expectation, or the test fails.
  void RunCommand() { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_PASSWORD_SETTING); }

  PA_TavimorMain* m_frame = nullptr;
  wxString m_startStatus;
};

// Returns "(missing)" rather than a null pointer, so a dialog without the label fails the
// comparison with a readable value.
wxString DialogMessage(KestrumSetPW* dialog) {
  auto* text = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("ID_STATICTEXT3", dialog));
  return text ? text->GetLabel() : wxString("(missing)");
}

}  // namespace

// Each case gets a new dialog. ChangeValue sets an entry without sending text events. For example,
// "abcd1234" (eight characters) is accepted and "abcd12345" (nine) is refused; "abc"/"ABC" differ
// only in case; " ", "+", "-1", "a.b" and the non-ASCII entries are refused for their characters.
TEST_F(PasswordTest, OkAcceptsOnlyEqualEntriesOfAtMostEightAsciiLettersAndDigits) {
  struct Case {
    const char* first;  // UTF-8
    const char* second;
    bool accepted;
  };
  const Case cases[] = {
      {"", "", false},  // an empty password would let anyone in
      {"abcd1234", "abcd1234", true},
      {"Z9", "Z9", true},
      {"abcd12345", "abcd12345", false},
      {"abc", "ABC", false},
      {"abc", "abd", false},
      {"ab c", "ab c", false},
      {" ", " ", false},
      {"+", "+", false},
      {"-1", "-1", false},
      {"a.b", "a.b", false},
      {"pässwd", "pässwd", false},
      {"パス", "パス", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    KestrumSetPW dialog("message", m_frame);
    dialog.m_passwordEntry->ChangeValue(wxString::FromUTF8(c.first));
    dialog.m_confirmEntry->ChangeValue(wxString::FromUTF8(c.second));
    if (c.accepted) {
      EXPECT_NO_DIALOG(Press(dialog.m_okButton));
      EXPECT_TRUE(dialog.m_chosen);
      EXPECT_EQ(dialog.m_result, wxString::FromUTF8(c.first));
    } else {
      std::vector<ShownBox> box;
      // A refusal shows exactly one box, whose message and caption ShownText joins with "|".
      wxTEST_DIALOG(Press(dialog.m_okButton), ExpectMessage(&box));
      EXPECT_EQ(ShownText(box), "Incorrect input|Setting a Password");
      EXPECT_FALSE(dialog.m_chosen);
      EXPECT_TRUE(dialog.m_result.empty());
      EXPECT_EQ(dialog.m_passwordEntry->GetValue(), wxString::FromUTF8(c.first));  // kept for correcting
    }
    // OK never marks the password as released, whether it accepts or refuses.
    EXPECT_FALSE(dialog.m_released);
  }
}

// After a refusal the dialog stays open with its entries, so correcting only the confirmation and
// pressing OK again is accepted.
TEST_F(PasswordTest, ACorrectedEntryIsAcceptedInTheSameRun) {
  KestrumSetPW dialog("message", m_frame);
  dialog.m_passwordEntry->ChangeValue("abc");
  dialog.m_confirmEntry->ChangeValue("abd");
  wxTEST_DIALOG(Press(dialog.m_okButton), wxExpectModal<wxMessageDialog>(wxOK));
  dialog.m_confirmEntry->ChangeValue("abc");
  Press(dialog.m_okButton);
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, "abc");
}

// The refusal box is answered and the dialog cancelled: nothing is stored and the status keeps its
// start text.
TEST_F(PasswordTest, AnEmptyEntrySetsNoPassword) {
  std::vector<ShownBox> boxes;
  wxTEST_DIALOG(RunCommand(), ExpectDialog<KestrumSetPW>([](KestrumSetPW* dialog) {
                  Press(dialog->m_okButton);  // both entries left empty
                  Press(dialog->m_cancelButton);
                }),
                ExpectMessage(&boxes));
  EXPECT_EQ(ShownText(boxes), "Incorrect input|Setting a Password");
  EXPECT_FALSE(Index().IsPasswordSet());
  EXPECT_EQ(Status(), m_startStatus);
}

// With no password set, OK stores the new one without a prompt for a current password, since no
// prompt is expected here.
TEST_F(PasswordTest, SettingAPasswordWhenNoneIsSet) {
  wxString message;
  wxTEST_DIALOG(RunCommand(), ExpectDialog<KestrumSetPW>([&](KestrumSetPW* dialog) {
                  message = DialogMessage(dialog);
                  dialog->m_passwordEntry->ChangeValue("secret1");
                  dialog->m_confirmEntry->ChangeValue("secret1");
                  Press(dialog->m_okButton);
                }));
  EXPECT_EQ(message, "Currently, password is not set");
  EXPECT_EQ(Status(), "I set a password.");
  Index index;
  EXPECT_TRUE(index.IsPasswordSet());
  EXPECT_TRUE(index.CheckPassword("secret1"));
  EXPECT_FALSE(index.CheckPassword("secret2"));
}

// Once a password is set, OK first opens a prompt for the current one. The expectations follow the
// order the dialogs appear in: the set-password dialog, the prompt its OK opens, then the refusal
// box.
TEST_F(PasswordTest, ChangingAPasswordAsksForTheCurrentOneFirst) {
  ASSERT_TRUE(Index().SetPassword("old1"));
  wxString message;
  std::vector<ShownBox> refusal;
  // A wrong current password changes nothing; the dialog stays until cancelled.
  wxTEST_DIALOG(RunCommand(), ExpectDialog<KestrumSetPW>([&](KestrumSetPW* dialog) {
                  message = DialogMessage(dialog);
                  dialog->m_passwordEntry->ChangeValue("new1");
                  dialog->m_confirmEntry->ChangeValue("new1");
                  Press(dialog->m_okButton);
                  EXPECT_FALSE(dialog->m_chosen);
                  Press(dialog->m_cancelButton);
                }),
                AnswerPasswordPrompt("old2", true), ExpectMessage(&refusal));
  EXPECT_EQ(message, "Password set. You can change or release.");
  EXPECT_EQ(ShownText(refusal), "Incorrect password.|Setting a Password");
  EXPECT_EQ(Status(), m_startStatus);
  EXPECT_TRUE(Index().CheckPassword("old1"));

  // With the right current password the new one replaces the old, which no longer checks.
  wxTEST_DIALOG(RunCommand(), AnswerSetPassword("new1", "new1", AnswerSetPassword::kOK),
                AnswerPasswordPrompt("old1", true));
  EXPECT_EQ(Status(), "I set a password.");
  EXPECT_TRUE(Index().CheckPassword("new1"));
  EXPECT_FALSE(Index().CheckPassword("old1"));
}

TEST_F(PasswordTest, ReleasingAPasswordAsksForItAndRemovesTheFile) {
  ASSERT_TRUE(Index().SetPassword("old1"));
  // The path is read while the file exists, so its removal can be checked afterwards.
  const wxString passwordFile = Index().m_passwordFilePath;

  std::vector<ShownBox> refusal;
  wxTEST_DIALOG(RunCommand(), ExpectDialog<KestrumSetPW>([&](KestrumSetPW* dialog) {
                  Press(dialog->m_releaseButton);
                  EXPECT_FALSE(dialog->m_released);
                  Press(dialog->m_cancelButton);
                }),
                AnswerPasswordPrompt("nope", true), ExpectMessage(&refusal));
  EXPECT_EQ(ShownText(refusal), "Incorrect password.|Setting a Password");
  EXPECT_TRUE(wxFileExists(passwordFile));
  EXPECT_EQ(Status(), m_startStatus);

  wxTEST_DIALOG(RunCommand(), AnswerSetPassword("", "", AnswerSetPassword::kRelease),
                AnswerPasswordPrompt("old1", true));
  EXPECT_FALSE(wxFileExists(passwordFile));
  EXPECT_EQ(Status(), "The password has been released.");
}

// The prompt that "Release" opens names its buttons in the diary's language, and they do what they
// say when the user clicks them or presses Escape: OK with the password releases it, Cancel and
// Escape keep it without a word.
TEST_F(PasswordTest, TheReleasePromptsButtonsReadInTheDiarysLanguageAndWork) {
  // Installs the Japanese catalogue, so the prompt's button labels come from it.
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
  ASSERT_TRUE(Index().SetPassword("old1"));
  // The OK row comes last because it releases the password; the rows before it need a password
  // still set.
  const struct {
    const char* press;  // a button's label, or Escape
    bool released;
  } rows[] = {{"キャンセル", false}, {"Escape", false}, {"OK", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.press);
    KestrumSetPW dialog(wxString::FromUTF8("パスワード"), m_frame);
    // Shown modelessly, so pressing Release opens the modal prompt that WithShownModal hands to
    // the second lambda.
    dialog.Show();
    wxString buttons;
    AnswerEveryBox boxes;
    WithShownModal<wxPasswordEntryDialog>(
        [&] { Press(dialog.m_releaseButton); },
        [&](wxPasswordEntryDialog& prompt) {
          buttons = ButtonRowLabels(&prompt);
          wxTextCtrl* field = nullptr;
          wxButton* pressed = nullptr;
          // "Escape" matches no button label, so that row leaves pressed null and sends the Escape
          // key instead.
          for (wxWindow* child : prompt.GetChildren()) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(child)) field = text;
            auto* button = dynamic_cast<wxButton*>(child);
            if (button && button->GetLabelText() == wxString::FromUTF8(row.press)) pressed = button;
          }
          // The right password is typed in every row, so only the button or key pressed decides
          // the outcome.
          ASSERT_TRUE(field && TypeIntoField(field, "old1"));
          if (pressed) {
            // A real click on the screen, not an event sent to the button, checks that the label
            // the user sees belongs to the working button.
            EXPECT_TRUE(ClickOnScreen(pressed));
          } else {
            wxUIActionSimulator().Char(WXK_ESCAPE);
          }
        });
    // AnswerEveryBox records every box shown; none is expected after any of the three.
    EXPECT_EQ(ShownText(boxes.Shown()), "") << "no word after any of them";
    EXPECT_EQ(buttons, wxString::FromUTF8("キャンセル|OK"));
    EXPECT_EQ(dialog.m_released, row.released);
    EXPECT_EQ(Index().IsPasswordSet(), !row.released);
  }
  // Drops the Japanese catalogue so later tests see English text.
  wxTranslations::Set(nullptr);
}

// Release with no password set is refused with its own box; Cancel discards entries that would
// have been valid.
TEST_F(PasswordTest, ReleaseWithoutAPasswordAndCancelChangeNothing) {
  std::vector<ShownBox> box;
  wxTEST_DIALOG(RunCommand(), AnswerSetPassword("", "", AnswerSetPassword::kRelease), ExpectMessage(&box));
  EXPECT_EQ(ShownText(box), "Password is not set|Setting a Password");
  EXPECT_EQ(Status(), m_startStatus);

  wxTEST_DIALOG(RunCommand(), AnswerSetPassword("abc", "abc", AnswerSetPassword::kCancel));
  EXPECT_EQ(Status(), m_startStatus);
  EXPECT_FALSE(Index().IsPasswordSet());
}

TEST_F(PasswordTest, APasswordThatCouldNotBeStoredIsReportedAsSuch) {
  // The design folder replaced by a file: the password file cannot be written there.
  const wxString design = m_program.Abs("share/tavimor/design");
  // A file put where the design folder was makes storing the password fail. The box is captioned
  // with the frame's title, not the dialog's.
  ASSERT_TRUE(wxFileName::Rmdir(design, wxPATH_RMDIR_RECURSIVE));
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/design", "not a folder"));
  std::vector<ShownBox> box;
  wxTEST_DIALOG(RunCommand(), AnswerSetPassword("abc", "abc", AnswerSetPassword::kOK), ExpectMessage(&box));
  EXPECT_EQ(ShownText(box), "The password could not be stored.|" + m_frame->GetTitle());
  EXPECT_EQ(Status(), m_startStatus);
}

// Built directly rather than through the command, so only the dialog's own fixed texts, entries
// and initial flags are checked.
TEST_F(PasswordTest, TheDialogShowsItsRuleEntriesAndButtons) {
  KestrumSetPW dialog("Currently, password is not set", m_frame);
  EXPECT_EQ(dialog.GetTitle(), "Setting a Password");
  EXPECT_EQ(dialog.GetName(), "id");
  const std::pair<const char*, const char*> labels[] = {
      {"ID_STATICTEXT3", "Currently, password is not set"},
      {"ID_STATICTEXT1",
       "Please enter your password.\nCharacters allowed in password is \n8 alphanumeric characters. [0-9][A-Z][a-z]"},
      {"ID_STATICTEXT2", "Please enter again to confirmation."},
      {"ID_BUTTON_CLEAR", "Release"},
      {"ID_BUTTON_CANCEL", "Cancel"},
      {"ID_BUTTON_OK", "OK"},
  };
  for (const auto& label : labels) {
    SCOPED_TRACE(label.first);
    wxWindow* window = wxWindow::FindWindowByName(label.first, &dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), label.second);
  }
  // Both entries hide their input and start empty.
  for (const char* name : {"ID_TEXTCTRL1", "ID_TEXTCTRL2"}) {
    auto* entry = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, &dialog));
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_TRUE(entry->HasFlag(wxTE_PASSWORD)) << name;
    EXPECT_TRUE(entry->GetValue().empty()) << name;
  }
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_FALSE(dialog.m_released);
  EXPECT_TRUE(dialog.m_result.empty());
}
