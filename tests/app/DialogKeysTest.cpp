// The keys a keyboard user reaches for, pressed at the keyboard through the display server under a
// window manager, where the window that has the keys decides where they go: Return takes a
// dialog's default button (the password's OK, the time dialog's OK, the simple search's Search).
// The suite runs this program's keys under a window manager (tests/CMakeLists.txt, dialog_keys);
// without one, what has the keys is not what a desktop gives them to, and the tests are skipped.

#include "MainFrameDiary.h"

#include "app/KestrumSetPW.h"
#include "app/TavimorMain.h"
#include "exchange/ImportRecords.h"
#include "exchange/KestrumInport.h"
#include "pickers/EditDateTime.h"
#include "search/HtmlViewSimpleSearch.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/Gate.h"
#include "support/ProgressDialogs.h"
#include "support/ShownChooser.h"
#include "support/ShownLanguage.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <atomic>
#include <vector>

namespace {

class DialogKeysTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFrameDiaryTest::SetUp());
    if (!WindowManagerRuns()) GTEST_SKIP() << "no window manager gives the keys to a window";
  }
  void TearDown() override {
    SetImportStepHook({});
    MainFrameDiaryTest::TearDown();
  }
};

// Gives the keys to a control of a shown dialog, as a user's click or Tab does, and waits until the
// dialog has them from the window manager.
bool KeysTo(wxDialog& dialog, wxWindow* control) {
  if (!WaitUntil([&] { return dialog.IsActive(); })) return false;
  control->SetFocus();
  return WaitUntil([&] {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == control || control->IsDescendant(const_cast<wxWindow*>(focus)));
  });
}

// Presses a key at the keyboard and waits until the dialog's modal run has ended, or a while.
bool PressEnds(wxDialog& dialog, int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator keyboard;
  keyboard.Char(key, modifiers);
  return WaitUntil([&] { return !dialog.IsModal(); }, 3000);
}

struct Language {
  const char* code;
  const char* incorrectInput;  // the password dialog's answer to entries it does not take
};
const Language kLanguages[] = {{"en", "Incorrect input"}, {"ja", "入力が正しくありません"}};

}  // namespace

// Return in the password dialog: in the first entry it goes on to the confirmation (the password is
// not confirmed yet: no box, nothing chosen), in the confirmation it takes OK, which accepts equal
// entries and refuses others with its message, the dialog staying open for a correction.
TEST_F(DialogKeysTest, ReturnInThePasswordsConfirmationTakesOk) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"app", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    KestrumSetPW dialog(wxGetTranslation("Currently, password is not set"), caller.frame);
    AnswerEveryBox boxes;
    bool movedOn = false, refused = false, stayed = false;
    RunModal(dialog, [&] {
      ASSERT_TRUE(KeysTo(dialog, dialog.m_passwordEntry));
      ASSERT_TRUE(TypeIntoField(dialog.m_passwordEntry, "abc1"));
      wxUIActionSimulator keyboard;
      keyboard.Char(WXK_RETURN);
      movedOn = WaitUntil([&] { return wxWindow::FindFocus() == dialog.m_confirmEntry; });
      stayed = dialog.IsModal() && boxes.Shown().empty();

      ASSERT_TRUE(TypeIntoField(dialog.m_confirmEntry, "abc2"));
      keyboard.Char(WXK_RETURN);
      refused = WaitUntil([&] { return boxes.Shown().size() == 1; }) && dialog.IsModal();

      // Corrected: the confirmation typed anew.
      dialog.m_confirmEntry->ChangeValue(wxString());
      ASSERT_TRUE(TypeIntoField(dialog.m_confirmEntry, "abc1"));
      PressEnds(dialog, WXK_RETURN);
    });
    EXPECT_TRUE(movedOn) << "Return in the first entry goes on to the confirmation";
    EXPECT_TRUE(stayed) << "and asks nothing, the dialog staying";
    EXPECT_TRUE(refused) << "entries that differ are refused with the dialog's message";
    ASSERT_GE(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].message, wxString::FromUTF8(language.incorrectInput));
    EXPECT_EQ(boxes.Shown().size(), 1u) << ShownText(boxes.Shown());
    EXPECT_TRUE(dialog.m_chosen) << "Return in the confirmation took OK";
    EXPECT_EQ(dialog.m_result, "abc1");
  }
}

// Return in the time dialog (the memo's "Change Time" and the edit frame's time column open it)
// takes OK from wherever the keys are but a button: the date picker, the
// lists of hours, minutes and seconds (whose own Return would only open the list); the time shown is
// the result, also one changed with the keyboard first. A button with the keys keeps Return: Cancel
// cancels.
TEST_F(DialogKeysTest, ReturnInTheTimeDialogTakesOkFromItsPickerAndLists) {
  const struct {
    const char* why;
    const char* control;  // the window name of what has the keys
    int keyBefore;        // a key pressed there first (0: none)
    bool chosen;
    int minute;  // of the time chosen
  } cases[] = {
      {"the date picker, which has the keys when the dialog opens", "ID_DATEPICKERCTRL", 0, true, 20},
      {"the list of whole hours", "ID_CHOICE1", 0, true, 20},
      {"the list of minutes, a minute later with the arrow key", "ID_CHOICE3", WXK_DOWN, true, 21},
      {"the list of seconds", "ID_CHOICE4", 0, true, 20},
      {"the Cancel button keeps Return for itself", "ID_BUTTON2", 0, false, 0},
  };
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"pickers", "engine", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      EditDateTime dialog(Index().FormatDateTimeWithWeekday(wxDateTime(1, wxDateTime::Mar, 2024, 10, 20, 30)),
                          caller.frame);
      bool ended = false;
      RunModal(dialog, [&] {
        ASSERT_TRUE(KeysTo(dialog, Named(&dialog, c.control)));
        wxUIActionSimulator keyboard;
        if (c.keyBefore) {
          auto* list = Named<wxChoice>(&dialog, c.control);
          const int before = list->GetSelection();
          keyboard.Char(c.keyBefore);
          ASSERT_TRUE(WaitUntil([&] { return list->GetSelection() != before; }));
        }
        ended = PressEnds(dialog, WXK_RETURN);
      });
      EXPECT_TRUE(ended) << "Return ended the dialog";
      EXPECT_EQ(dialog.m_chosen, c.chosen);
      EXPECT_EQ(dialog.m_result, c.chosen ? Index().FormatDateTimeWithWeekday(
                                                 wxDateTime(1, wxDateTime::Mar, 2024, 10, c.minute, 30))
                                           : wxString());
    }
  }
}

// Return in a field of the simple search takes Search: the dates and the words typed are the
// condition, and the records that match are its hits.
TEST_F(DialogKeysTest, ReturnInTheSimpleSearchsFieldsTakesSearch) {
  wxArrayString records;
  const auto add = [&](const char* id, int day, const char* diary) {
    records.Add(Index().MakeRecordLine(
        Lines({wxString("Tavimor_Id=") + id,
               "Tavimor_Time=" + Index().FormatDateTimeWithWeekday(wxDateTime(day, wxDateTime::Mar, 2024, 10)),
               "Tavimor_Weather=Sun", "Tavimor_Theme=day", wxString("Tavimor_Diary=") + diary})));
  };
  add("1", 1, "A walk in the rain.");
  add("2", 2, "The sea was calm.");
  add("3", 3, "More rain, and the sea.");
  const struct {
    const char* why;
    const char* field;
    const char* typed;
    std::vector<int> hits;  // the records found, by their place
  } cases[] = {
      {"a word all records must hold", "ID_TEXTCTRL_TEXT_ALL", "sea", {1, 2}},
      {"words of which one will do", "ID_TEXTCTRL_TEXT_ANY", "walk calm", {0, 1}},
      {"a word no record found may hold", "ID_TEXTCTRL_Text_NOT", "rain", {1}},
      {"the first day", "ID_TEXTCTRL_FINDINTIME", "2024/03/02", {1, 2}},
      {"the last day", "ID_TEXTCTRL_FINDOUTTIME", "2024/03/01", {0}},
  };
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"search", "pickers", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      HtmlViewSimpleSearch dialog(wxString(), records, caller.frame);
      bool ended = false;
      RunModal(dialog, [&] {
        auto* field = Named<wxTextCtrl>(&dialog, c.field);
        ASSERT_TRUE(KeysTo(dialog, field));
        ASSERT_TRUE(TypeIntoField(field, c.typed));
        ended = PressEnds(dialog, WXK_RETURN);
      });
      EXPECT_TRUE(ended) << "Return ended the dialog";
      EXPECT_TRUE(dialog.m_ok) << "Return took Search";
      wxArrayString expected;
      for (int hit : c.hits) expected.Add(records[hit]);
      EXPECT_EQ(dialog.m_hits, expected);
    }
  }
}
