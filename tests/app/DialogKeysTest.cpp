// The keys a keyboard user reaches for, pressed at the keyboard through the display server under a
// window manager, where the window that has the keys decides where they go: Return takes a
// dialog's default button (the password's OK, the time dialog's OK, both searches' Search, the
// hyperlink dialog's OK, the settings' OK, the export's Export, the language dialog's OK); the
// search dialogs and the language dialog open with the keys where a user types first; a search date
// that is no date is told; Alt+F4 while an import works is the main frame's close, asked about at
// once; Escape closes the import dialog after its "Open" road (the chooser, then the read under its
// progress); F10 opens a frame's menu bar; the Menu key on a cell of the edit frame is its right
// click.
// The suite runs this program's keys under a window manager (tests/CMakeLists.txt, dialog_keys);
// without one, what has the keys is not what a desktop gives them to, and the tests are skipped.

#include "MainFrameDiary.h"

#include "app/KestrumLanguage.h"
#include "app/KestrumSetPW.h"
#include "app/TavimorMain.h"
#include "app/TavimorMainSetting.h"
#include "edit/EditKeyword.h"
#include "edit/KestrumHyperlink.h"
#include "edit/PX_Edit.h"
#include "exchange/ImportRecords.h"
#include "exchange/KestrumExport.h"
#include "exchange/KestrumInport.h"
#include "memo/A_TavimorMemoSetting.h"
#include "memo/TavimorMemo.h"
#include "pickers/EditDateTime.h"
#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/Gate.h"
#include "support/ProgressDialogs.h"
#include "support/ScopedEnv.h"
#include "support/ShownChooser.h"
#include "support/ShownLanguage.h"
#include "ui/KeysAfterDialogs.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

class DialogKeysTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFrameDiaryTest::SetUp());
    if (!WindowManagerRuns()) GTEST_SKIP() << "no window manager gives the keys to a window";
    ui::GiveKeysBackWhenDialogsEnd();  // as the start-up does
  }
  void TearDown() override {
    SetImportStepHook({});
    MainFrameDiaryTest::TearDown();
  }
  // A new main frame, placed by the window manager.
  void ShowMainFrame() {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
    ASSERT_TRUE(WaitUntilPlaced(m_frame));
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

// Three records for the search dialogs: 1 March 2024 "A walk in the rain.", 2 March "The sea was
// calm.", 3 March "More rain, and the sea.".
wxArrayString ThreeDaysOfMarch() {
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
  return records;
}

// The records of these places.
wxArrayString RecordsAt(const wxArrayString& records, const std::vector<int>& places) {
  wxArrayString chosen;
  for (int place : places) chosen.Add(records[place]);
  return chosen;
}

// Runs `act` with each search dialog, built as a viewer builds it over the records, with no search
// before.
void ForEachSearchDialog(const wxArrayString& records, wxWindow* caller,
                         const std::function<void(const char* kind, SearchDialog& dialog)>& act) {
  {
    HtmlViewSimpleSearch dialog(wxString(), records, caller);
    act("simple search", dialog);
  }
  {
    HtmlViewDetailedSearch dialog(wxString(), records, caller);
    act("advanced search", dialog);
  }
}

// Types into whatever field has the keys, through the display server; true once `field` shows
// `expected`.
bool TypeWhereTheKeysAre(wxTextCtrl* field, const char* text, const wxString& expected) {
  wxUIActionSimulator keyboard;
  keyboard.Text(text);
  return WaitUntil([&] { return field->GetValue() == expected; });
}

// Cancels every file chooser that comes up, keeping its message: what a user does who only wanted
// to see which command Return took.
class CancelFileChoosers : public wxModalDialogHook {
 public:
  CancelFileChoosers() { Register(); }
  ~CancelFileChoosers() override { Unregister(); }
  const std::vector<wxString>& Messages() const { return m_messages; }

 protected:
  int Enter(wxDialog* dialog) override {
    auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
    if (!chooser) return wxID_NONE;
    m_messages.push_back(chooser->GetMessage());
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<wxString> m_messages;
};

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
  const wxArrayString records = ThreeDaysOfMarch();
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
      EXPECT_EQ(dialog.m_hits, RecordsAt(records, c.hits));
    }
  }
}

// Alt+F4 while an import stores (held at its second record of three) goes the way of the main
// frame's close box, wherever the window manager hands it: the question comes at once, titled
// "Quit"; OK stops the import before its writes and the program ends once the dialog has told that
// the diary stands as it was; Cancel lets the import store every record and the program stays.
TEST_F(DialogKeysTest, AltF4WhileAnImportStoresAsksAtOnceAndItsAnswerStands) {
  ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00\n\nfirst\n\n2020/01/06 10:00:00\n\nsecond\n\n"
                                            "2020/01/07 10:00:00\n\nthird\n\n"));
  const struct {
    const char* why;
    bool onTheImportDialog;  // the import dialog given the keys first, as a user's click on it does
    int answer;
  } cases[] = {
      {"the progress dialog has the keys; OK: the import stops, the program ends", false, wxID_OK},
      {"the progress dialog has the keys; Cancel: the import stores every record", false, wxID_CANCEL},
      {"the import dialog has the keys; OK", true, wxID_OK},
      {"the import dialog has the keys; Cancel", true, wxID_CANCEL},
  };
  for (const Language& language : kLanguages) {
    for (const auto& c : cases) {
      SCOPED_TRACE(wxString(language.code) + ": " + c.why);
      ASSERT_TRUE(!wxFileExists(m_program.Abs("kestrum/data/2020/202001.txt")) ||
                  wxRemoveFile(m_program.Abs("kestrum/data/2020/202001.txt")));
      StoreSettings({"GEN_GET_INFO=NO", wxString("GEN_LANGUAGE=") + (language.code == std::string("ja") ? "ja_JP" : "en_GB")});
      const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"app", "exchange", "ui"});
      if (m_frame) m_frame->Destroy();
      PumpEvents();
      m_frame = new PA_TavimorMain(nullptr);
      const wxWeakRef<PA_TavimorMain> frame(m_frame);
      m_frame->Show();
      ASSERT_TRUE(WaitUntilPlaced(m_frame));

      Gate secondRecord;
      std::atomic<int> steps{0};
      std::atomic<bool> held{false};
      AnswerEveryBox boxes(wxID_YES, c.answer);
      bool pressed = false;
      const WatchProgress closing(
          [&](wxGenericProgressDialog& progress) { return held && progress.IsActive(); },
          [&](wxGenericProgressDialog&) {
            if (c.onTheImportDialog) {
              KestrumInport* dialog = nullptr;
              for (wxWindow* window : wxTopLevelWindows)
                if (auto* import = dynamic_cast<KestrumInport*>(window)) dialog = import;
              ASSERT_NE(dialog, nullptr);
              dialog->Raise();
              ASSERT_TRUE(WaitUntil([&] { return dialog->IsActive(); })) << "the import dialog took the keys";
            }
            wxUIActionSimulator keyboard;
            keyboard.Char(WXK_F4, wxMOD_ALT);
            pressed = true;
          },
          [&] { secondRecord.Open(); });
      // Asked at once: the worker still waits at the second record when the question comes, and
      // goes on once it is answered.
      const WatchProgress asked([&](wxGenericProgressDialog&) { return !boxes.Shown().empty(); },
                                [&](wxGenericProgressDialog&) { secondRecord.Open(); }, [&] { secondRecord.Open(); });
      WithShownModal<KestrumInport>([&] { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT); },
                                    [&](KestrumInport& dialog) {
                                      ASSERT_TRUE(dialog.LoadInputFile(m_program.Abs("in.txt")));
                                      SetImportStepHook([&] {
                                        if (wxIsMainThread() || ++steps != 5) return;
                                        held = true;
                                        secondRecord.Wait();
                                      });
                                      Press(&dialog, "ID_BUTTON6");
                                    },
                                    30000);
      SetImportStepHook({});
      PumpEvents();
      EXPECT_TRUE(pressed);
      EXPECT_TRUE(asked.Acted()) << "Alt+F4 asked nothing while the import worked";
      ASSERT_GE(boxes.Shown().size(), 2u) << ShownText(boxes.Shown());
      EXPECT_EQ(boxes.Shown()[0].message,
                wxGetTranslation("The import is still at work.\n\nQuit and stop the import? The diary then stays as it "
                                 "was before the import."));
      EXPECT_EQ(boxes.Shown()[0].caption, wxGetTranslation("Quit"));
      EXPECT_EQ(boxes.Shown().size(), 2u) << "asked once, then told what stood: " << ShownText(boxes.Shown());
      const size_t stored = Index().ReadMonthFile("202001.txt").size();
      if (c.answer == wxID_OK) {
        EXPECT_EQ(stored, 0u) << "the import stopped before its writes";
        EXPECT_FALSE(frame) << "the program ends";
        m_frame = nullptr;
      } else {
        EXPECT_EQ(stored, 3u) << "the import went on to its end";
        EXPECT_TRUE(frame) << "the program stays";
      }
    }
  }
}

// Escape after the import dialog's "Open" road: "Open" clicked, a file chosen in the chooser as a
// user does (its path typed, then Return), the file read under its progress dialog, which the window
// manager gives the keys meanwhile; once the read is done the keys are back in the import dialog,
// and Escape closes it without a Tab first. The toolkit's own way gave the keys to no control while
// the manager had not yet handed the dialog back its focus.
TEST_F(DialogKeysTest, EscapeClosesTheImportDialogAfterItsOpenRoad) {
  ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00\n\nfirst\n\n"));
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"app", "exchange", "ui"});
    ASSERT_NO_FATAL_FAILURE(ShowMainFrame());

    // The read goes on until its progress dialog, which took the keys, stands framed where it
    // stays (as a long file's read does), the dialog's own turns waiting meanwhile.
    Gate read;
    SetImportStepHook([&] {
      if (!wxIsMainThread()) read.Wait();
    });
    const WatchProgress reading([](wxGenericProgressDialog& progress) { return progress.IsActive(); },
                                [&](wxGenericProgressDialog& progress) {
                                  EXPECT_TRUE(WaitUntilPlaced(&progress));
                                  read.Open();
                                },
                                [&] { read.Open(); });
    // The user at the chooser: its path typed where GTK takes one (Ctrl+L), then Return.
    NativeDialogsRunForReal real;
    bool typed = false;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (typed || !ShownChooser().Found()) return;
      typed = true;
      wxUIActionSimulator keyboard;
      keyboard.Char('l', wxMOD_CONTROL);
      keyboard.Text(m_program.Abs("in.txt").utf8_str().data());
      keyboard.Char(WXK_RETURN);
    });
    bool closedByEscape = false;
    wxString input;
    WithShownModal<KestrumInport>(
        [&] { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT); },
        [&](KestrumInport& dialog) {
          ASSERT_TRUE(WaitUntilPlaced(&dialog));
          dialog.Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
            closedByEscape = true;
            event.Skip();
          });
          user.Start(20);
          ASSERT_TRUE(ClickOnScreen(Named(&dialog, "ID_BUTTON3")));
          ASSERT_TRUE(WaitUntil([&] { return !Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL2")->IsEmpty(); }, 20000))
              << "the chosen file was read";
          input = Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL2")->GetValue();
          ASSERT_TRUE(WaitUntil([&] { return dialog.IsActive() && !ShownProgressDialog(); }));
          PressEnds(dialog, WXK_ESCAPE);
          if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        },
        30000);
    user.Stop();
    SetImportStepHook({});
    EXPECT_TRUE(reading.Acted()) << "the read's progress dialog had the keys";
    EXPECT_EQ(input, m_program.Abs("in.txt"));
    EXPECT_TRUE(closedByEscape) << "Escape closed the import dialog";
  }
}

// Each search dialog opens with the keys in the field of the words every record found holds: words
// typed at once go there, and Return searches by them (the advanced dialog's Return too).
TEST_F(DialogKeysTest, TheSearchDialogsTakeWordsTypedAtOnceAndReturnSearches) {
  const wxArrayString records = ThreeDaysOfMarch();
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"search", "pickers", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    ForEachSearchDialog(records, caller.frame, [&](const char* kind, SearchDialog& dialog) {
      SCOPED_TRACE(kind);
      bool keysInWords = false, typed = false, ended = false;
      RunModal(dialog, [&] {
        auto* words = Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_TEXT_ALL");
        keysInWords = WaitUntil([&] { return dialog.IsActive() && wxWindow::FindFocus() == words; });
        typed = TypeWhereTheKeysAre(words, "sea", "sea");
        ended = PressEnds(dialog, WXK_RETURN);
      });
      EXPECT_TRUE(keysInWords) << "the words field has the keys when the dialog opens";
      EXPECT_TRUE(typed) << "what is typed at once goes into it";
      EXPECT_TRUE(ended && dialog.m_ok) << "Return took Search";
      EXPECT_EQ(dialog.m_hits, RecordsAt(records, {1, 2}));
    });
  }
}

// A date field holding a text that is no date (its parts joined by "-", a month 13, a word) is told
// when Return asks for the search, the field named and the text quoted; the dialog stays with the
// text as typed and gives the keys to that field. Corrected there, Return searches from the date.
TEST_F(DialogKeysTest, ADateThatIsNoDateIsToldAndWaitsForItsCorrection) {
  const wxArrayString records = ThreeDaysOfMarch();
  const struct {
    const char* field;
    const char* typed;
    bool start;  // told as the start date, else as the end date
    const char* corrected;
    std::vector<int> hits;
  } cases[] = {
      {"ID_TEXTCTRL_FINDINTIME", "2024-03-02", true, "2024/03/02", {1, 2}},
      {"ID_TEXTCTRL_FINDOUTTIME", "2024/13/01", false, "2024/03/01", {0}},
      {"ID_TEXTCTRL_FINDINTIME", "March", true, "2024/3/3", {2}},
  };
  const struct {
    const char* code;
    const char* start;  // how the message of each field begins
    const char* end;
  } languages[] = {{"en", "The start date \"", "The end date \""}, {"ja", "開始日「", "終了日「"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"search", "pickers", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      ForEachSearchDialog(records, caller.frame, [&](const char* kind, SearchDialog& dialog) {
        SCOPED_TRACE(kind);
        AnswerEveryBox boxes;
        bool told = false, keysBack = false, ended = false;
        wxString kept;
        RunModal(dialog, [&] {
          auto* field = Named<wxTextCtrl>(&dialog, c.field);
          ASSERT_TRUE(KeysTo(dialog, field));
          ASSERT_TRUE(TypeIntoField(field, c.typed));
          // Return from the words field, where the dialog opened.
          ASSERT_TRUE(KeysTo(dialog, Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_TEXT_ALL")));
          wxUIActionSimulator keyboard;
          keyboard.Char(WXK_RETURN);
          told = WaitUntil([&] { return boxes.Shown().size() == 1; }) && dialog.IsModal();
          keysBack = WaitUntil([&] { return wxWindow::FindFocus() == field; });
          kept = field->GetValue();
          field->ChangeValue(wxString());
          ASSERT_TRUE(TypeIntoField(field, c.corrected));
          ended = PressEnds(dialog, WXK_RETURN);
        });
        EXPECT_TRUE(told) << "told, the dialog staying";
        ASSERT_EQ(boxes.Shown().size(), 1u) << ShownText(boxes.Shown());
        const wxString message = boxes.Shown()[0].message;
        EXPECT_TRUE(message.StartsWith(wxString::FromUTF8(c.start ? language.start : language.end))) << message;
        EXPECT_NE(message.Find(c.typed), wxNOT_FOUND) << message;
        EXPECT_EQ(kept, c.typed) << "the text stays as typed";
        EXPECT_TRUE(keysBack) << "its field has the keys";
        EXPECT_TRUE(ended && dialog.m_ok) << "the corrected date searched";
        EXPECT_EQ(dialog.m_hits, RecordsAt(records, c.hits));
      });
    }
  }
}

// Return in either field of the edit frame's hyperlink dialog takes OK: the link typed is the
// result, no Clear button having emptied a field. With the name missing, OK's own message asks for
// it, the dialog staying with the link as typed.
TEST_F(DialogKeysTest, ReturnInTheHyperlinkDialogTakesOkWithTheLinkTyped) {
  const wxString sep(wxChar(0x0008));
  const struct {
    const char* why;
    const char* name;
    const char* returnIn;  // the field that has the keys at Return
    bool taken;
  } cases[] = {
      {"Return in the link name", "home", "ID_TEXTCTRL_LINKNAME", true},
      {"Return in the link", "home", "ID_TEXTCTRL_LINKPOINT", true},
      {"a link without a name", "", "ID_TEXTCTRL_LINKPOINT", false},
  };
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"edit", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      KestrumHyperlink dialog(wxString(), caller.frame);
      AnswerEveryBox boxes;
      bool endedByReturn = false, stayed = false;
      wxString nameKept, linkKept;
      RunModal(dialog, [&] {
        ASSERT_TRUE(KeysTo(dialog, dialog.m_name));
        ASSERT_TRUE(TypeIntoField(dialog.m_name, c.name));
        ASSERT_TRUE(TypeIntoField(dialog.m_link, "https://example.org/a"));
        ASSERT_TRUE(KeysTo(dialog, Named(&dialog, c.returnIn)));
        if (c.taken) {
          endedByReturn = PressEnds(dialog, WXK_RETURN);
          return;
        }
        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_RETURN);
        stayed = WaitUntil([&] { return boxes.Shown().size() == 1; }) && dialog.IsModal();
        nameKept = dialog.m_name->GetValue();
        linkKept = dialog.m_link->GetValue();
        PressEnds(dialog, WXK_ESCAPE);
      });
      if (c.taken) {
        EXPECT_TRUE(endedByReturn);
        EXPECT_TRUE(dialog.m_ok);
        EXPECT_EQ(dialog.m_result, "0" + sep + "home" + sep + "https://example.org/a" + sep + wxString(wxChar(0x000B)));
        EXPECT_TRUE(boxes.Shown().empty()) << ShownText(boxes.Shown());
      } else {
        EXPECT_TRUE(stayed) << "asked for the name, the dialog staying";
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].message,
                  wxGetTranslation("Please enter the link name.\nTo have no hyperlink, press \"Release\"."));
        EXPECT_EQ(linkKept, "https://example.org/a");
        EXPECT_EQ(nameKept, "");
        EXPECT_FALSE(dialog.m_ok);
      }
    }
  }
}

// Return in the memo window's link name and link fields empties neither: the memo has no button
// that Return would take.
TEST_F(DialogKeysTest, ReturnInTheMemosLinkFieldsKeepsWhatWasTyped) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"memo", "ui", "engine"});
    CallerFrame caller;
    auto* memo = new P_TavimorMemo(caller.frame);
    memo->Show();
    ASSERT_TRUE(WaitUntilPlaced(memo));
    ASSERT_TRUE(WaitUntil([&] { return memo->IsActive(); }));
    for (wxTextCtrl* field : {memo->m_linkName, memo->m_linkPoint}) {
      SCOPED_TRACE(field->GetName());
      ASSERT_TRUE(TypeIntoField(field, "abc"));
      wxUIActionSimulator keyboard;
      keyboard.Char(WXK_RETURN);
      // A key typed after Return shows once Return has been handled.
      keyboard.Char('d');
      EXPECT_TRUE(WaitUntil([&] { return field->GetValue() == "abcd"; })) << field->GetValue();
    }
    memo->Destroy();
    PumpEvents();
  }
}

// Return takes "OK" in the memo settings and in the general settings, from a field typed into, and
// the export's "Export", also from its list of formats (whose own Return would only open it).
TEST_F(DialogKeysTest, ReturnTakesOkInTheSettingsAndExportInTheExport) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code,
                              {"app", "memo", "exchange", "viewers", "ui"});
    CallerFrame caller;
    ASSERT_TRUE(WaitUntilPlaced(caller.frame));
    // Types into the field over what it held, as a user does, and presses Return there: true once
    // the dialog has ended.
    const auto typeAndReturn = [](wxDialog& dialog, const char* field, const char* typed) {
      bool ended = false;
      RunModal(dialog, [&] {
        auto* text = Named<wxTextCtrl>(&dialog, field);
        ASSERT_TRUE(KeysTo(dialog, text));
        text->ChangeValue(wxString());
        ASSERT_TRUE(TypeIntoField(text, typed));
        ended = PressEnds(dialog, WXK_RETURN);
      });
      return ended;
    };
    {
      A_TavimorMemoSetting dialog(caller.frame);
      EXPECT_TRUE(typeAndReturn(dialog, "ID_TEXTCTRL_STARTTITLE", "Morning") && dialog.m_chosen)
          << "Return took the memo settings' OK";
      EXPECT_NE(dialog.m_resultLines.Index("MEMO_START_TITLE=Morning"), wxNOT_FOUND);
      EXPECT_NE(Index().LoadSettings().Index("MEMO_START_TITLE=Morning"), wxNOT_FOUND) << "and OK stored it";
    }
    {
      P_TavimorMainSetting dialog(caller.frame);
      dialog.SetValues(Index().LoadSettings());
      EXPECT_TRUE(typeAndReturn(dialog, "ID_TEXTCTRL_DIARY_NAME", "Notes") && dialog.m_chosen)
          << "Return took the general settings' OK";
      EXPECT_NE(dialog.m_resultLines.Index("GEN_DIARY_NAME=Notes"), wxNOT_FOUND);
    }
    {
      SCOPED_TRACE("export");
      const wxArrayString records = ThreeDaysOfMarch();
      KestrumExport dialog(records, caller.frame);
      CancelFileChoosers choosers;
      bool asked = false;
      RunModal(dialog, [&] {
        ASSERT_TRUE(KeysTo(dialog, Named(&dialog, "ID_COMBOBOX_FORMAT")));
        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_RETURN);
        asked = WaitUntil([&] { return choosers.Messages().size() == 1; });
        PressEnds(dialog, WXK_ESCAPE);
      });
      EXPECT_TRUE(asked) << "Return in the list of formats took Export, which asks for the file";
      ASSERT_EQ(choosers.Messages().size(), 1u);
      EXPECT_EQ(choosers.Messages()[0], wxGetTranslation("A directory and file name to save"));
      EXPECT_FALSE(dialog.m_exported);
    }
  }
}

// The language dialog (the first start's and the menu's) opens with the entry of the system's
// language chosen, or the first entry where the list has none of it, and the keys in the list:
// Return takes the entry chosen, also one the arrow key chose.
TEST_F(DialogKeysTest, TheLanguageDialogOpensOnTheSystemsLanguageAndReturnTakesIt) {
  const struct {
    const char* why;
    const char* system;  // the languages the system asks for
    int key;             // pressed before Return (0: none)
    const char* result;
  } cases[] = {
      {"Japanese", "ja", 0, "ja_JP"},
      {"English", "en_US", 0, "en_GB"},
      {"German, which has no catalogue: the first entry", "de", 0, "en_GB"},
      {"English, then the entry below", "en_GB", WXK_DOWN, "ja_JP"},
  };
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"app", "ui"});
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      const ScopedEnv system("LANGUAGE", c.system);
      KestrumLanguage dialog(nullptr);
      bool keysInList = false, ended = false;
      RunModal(dialog, [&] {
        keysInList = WaitUntil([&] { return dialog.IsActive() && wxWindow::FindFocus() == dialog.m_languageList; });
        wxUIActionSimulator keyboard;
        if (c.key) {
          const int before = dialog.m_languageList->GetSelection();
          keyboard.Char(c.key);
          ASSERT_TRUE(WaitUntil([&] { return dialog.m_languageList->GetSelection() != before; }));
        }
        ended = PressEnds(dialog, WXK_RETURN);
      });
      EXPECT_TRUE(keysInList) << "the list has the keys";
      EXPECT_TRUE(ended && dialog.m_chosen) << "Return took the entry chosen";
      EXPECT_EQ(dialog.m_result, c.result);
    }
  }
}

// F10 opens the menu bar of every frame that has one, whatever holds the keys there: the main
// frame; the memo window's diary text, a one-line field and its keyword list; each viewer's HTML
// page, list of dates, one-click list and date picker (where F10 was the next page). Escape closes
// the menu again.
TEST_F(DialogKeysTest, F10OpensTheMenuBarWhateverHoldsTheKeys) {
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Time=2019/03/01 (Fri) 10:00:00");
  keyLines.Add("Tavimor_Diary=text");
  ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code,
                              {"app", "memo", "viewers", "render", "engine", "ui"});
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
    auto* memo = new P_TavimorMemo(m_frame);
    memo->Show();
    auto* diary = new P_ViewDiary(m_frame);
    diary->Show();
    auto* toki = new P_ViewToki(m_frame);
    toki->Show();
    for (wxTopLevelWindow* window : std::initializer_list<wxTopLevelWindow*>{m_frame, memo, diary, toki})
      ASSERT_TRUE(WaitUntilPlaced(window));
    ASSERT_TRUE(WaitUntil([&] { return !diary->Opening() && !toki->Opening(); }));
    const struct {
      wxFrame* frame;
      const char* holder;  // the window name of what has the keys (none: as the frame opened)
    } cases[] = {
        {m_frame, nullptr},
        {memo, "ID_TEXTCTRL_DIARY"},
        {memo, "ID_TEXTCTRLLINKNAME"},
        {memo, "ID_LISTBOX_KEYWORD"},
        {diary, "ID_HTMLWINDOW1"},
        {diary, "ID_LISTBOX1"},
        {diary, "ID_LISTBOX_KEYWORD"},
        {diary, "ID_DATEPICKERCTRL_CURRENTDATE"},
        {toki, "ID_HTMLWINDOW1"},
        {toki, "ID_LISTBOX1"},
        {toki, "ID_DATEPICKERCTRL1"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.frame->GetTitle() + " " + (c.holder ? c.holder : "(as opened)"));
      c.frame->Raise();
      ASSERT_TRUE(WaitUntil([&] { return c.frame->IsActive(); }));
      if (c.holder) {
        wxWindow* holder = Named(c.frame, c.holder);
        ASSERT_TRUE(holder);
        holder->SetFocus();
        ASSERT_TRUE(WaitUntil([&] {
          wxWindow* focus = wxWindow::FindFocus();
          return focus && (focus == holder || holder->IsDescendant(focus));
        }));
      }
      bool opened = false, closed = false;
      const auto open = [&](wxMenuEvent& event) {
        opened = true;
        event.Skip();
      };
      const auto close = [&](wxMenuEvent& event) {
        closed = opened;
        event.Skip();
      };
      c.frame->Bind(wxEVT_MENU_OPEN, open);
      c.frame->Bind(wxEVT_MENU_CLOSE, close);
      wxUIActionSimulator keyboard;
      keyboard.Char(WXK_F10);
      EXPECT_TRUE(WaitUntil([&] { return opened; })) << "F10 opened the menu bar";
      keyboard.Char(WXK_ESCAPE);
      EXPECT_TRUE(WaitUntil([&] { return closed; })) << "Escape closed it";
      c.frame->Unbind(wxEVT_MENU_OPEN, open);
      c.frame->Unbind(wxEVT_MENU_CLOSE, close);
    }
  }
}

// A dialog that ends just after another ended over it gives the keys back to the window it was
// shown over: after the export's Export (its chooser, then the write under its progress dialog, then
// the dialog's own end) F10 opens the main frame's menu at once. The window manager alone handed the
// keys to the export dialog, which was gone before it took them, and then to no window at all.
TEST_F(DialogKeysTest, TheMainFrameHasTheKeysOnceTheExportEnded) {
  ASSERT_FALSE(Index().AppendRecord(Lines({"Tavimor_Time=2019/03/01 (Fri) 10:00:00", "Tavimor_Diary=text"})).empty());
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code, {"app", "exchange", "ui"});
    ASSERT_NO_FATAL_FAILURE(ShowMainFrame());
    const wxString written = m_program.Abs(wxString("export-") + language.code + ".txt");

    // The user at the chooser: the file's name typed and Save pressed.
    NativeDialogsRunForReal real;
    bool saved = false;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      const ShownChooser chooser;
      if (saved || !chooser.Found()) return;
      saved = true;
      EXPECT_TRUE(chooser.SaveAs(written));
    });
    bool exported = false;
    WithShownModal<KestrumExport>(
        [&] { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT); },
        [&](KestrumExport& dialog) {
          ASSERT_TRUE(KeysTo(dialog, Named(&dialog, "ID_COMBOBOX_FORMAT")));
          user.Start(20);
          exported = PressEnds(dialog, WXK_RETURN) || WaitUntil([&] { return !dialog.IsModal(); }, 10000);
          if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        },
        20000);
    user.Stop();
    ASSERT_TRUE(exported) << "the export wrote its file and ended";
    EXPECT_TRUE(wxFileExists(written));
    EXPECT_TRUE(WaitUntil([&] { return m_frame->IsActive(); })) << "the main frame has the keys";
    bool opened = false;
    const auto open = [&](wxMenuEvent& event) {
      opened = true;
      event.Skip();
    };
    m_frame->Bind(wxEVT_MENU_OPEN, open);
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_F10);
    EXPECT_TRUE(WaitUntil([&] { return opened; })) << "F10 opened the main frame's menu";
    keyboard.Char(WXK_ESCAPE);
    m_frame->Unbind(wxEVT_MENU_OPEN, open);
    PumpEvents();
  }
}

// The Menu key and Shift+F10 on a cell of the record edit frame do what a right click on it does,
// once a key: on the hyperlink cell the hyperlink dialog comes up on the row's link (Return there
// takes the name typed into the cell), on the keyword cell the keyword dialog. While a cell is
// being edited the keys stay with its text: no dialog.
TEST_F(DialogKeysTest, TheMenuKeyAndShiftF10OnACellDoWhatARightClickDoes) {
  const wxString sep(wxChar(0x0008));
  const wxString end(wxChar(0x000B));
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Time=2019/03/01 (Fri) 10:00:00");
  keyLines.Add("Tavimor_Diary=text");
  keyLines.Add("Tavimor_Hyperlink=0" + sep + "old" + sep + "https://example.org/" + sep + end);
  ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language.code,
                              {"edit", "pickers", "engine", "ui"});
    CallerFrame caller;
    auto* edit = new PX_Edit(caller.frame);
    edit->Show();
    ASSERT_TRUE(WaitUntilPlaced(edit));
    ASSERT_EQ(edit->m_grid->GetNumberRows(), 1);
    int rightClicks = 0;
    edit->m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [&](wxGridEvent& event) {
      ++rightClicks;
      event.Skip();
    });
    // The keys on a cell of the grid, as a click or the arrow keys put them there.
    const auto keysOnCell = [&](int column) {
      edit->m_grid->SetFocus();
      edit->m_grid->SetGridCursor(0, column);
      return WaitUntil([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return edit->IsActive() && focus && (focus == edit->m_grid || edit->m_grid->IsDescendant(focus));
      });
    };
    const struct {
      const char* why;
      int key;
      int modifiers;
      const char* typedName;
    } links[] = {{"the Menu key", WXK_MENU, wxMOD_NONE, "menu"}, {"Shift+F10", WXK_F10, wxMOD_SHIFT, "shift"}};
    for (const auto& c : links) {
      SCOPED_TRACE(c.why);
      ASSERT_TRUE(keysOnCell(edit->m_colHyperlink));
      const int before = rightClicks;
      wxString shownLink;
      bool up = false;
      WithShownModal<KestrumHyperlink>(
          [&] {
            wxUIActionSimulator keyboard;
            keyboard.Char(c.key, c.modifiers);
            WaitUntil([&] { return up; });
          },
          [&](KestrumHyperlink& dialog) {
            up = true;
            shownLink = dialog.m_link->GetValue();
            ASSERT_TRUE(KeysTo(dialog, dialog.m_name));
            dialog.m_name->ChangeValue(wxString());
            ASSERT_TRUE(TypeIntoField(dialog.m_name, c.typedName));
            PressEnds(dialog, WXK_RETURN);
          });
      EXPECT_TRUE(up) << "the hyperlink dialog came up";
      EXPECT_EQ(rightClicks, before + 1) << "as one right click";
      EXPECT_EQ(shownLink, "https://example.org/");
      EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colHyperlink),
                "0" + sep + c.typedName + sep + "https://example.org/" + sep + end);
    }

    ASSERT_TRUE(keysOnCell(edit->m_colKeyword));
    bool keywordsUp = false;
    WithShownModal<EditKeyword>(
        [&] {
          wxUIActionSimulator keyboard;
          keyboard.Char(WXK_F10, wxMOD_SHIFT);
          WaitUntil([&] { return keywordsUp; });
        },
        [&](EditKeyword& dialog) {
          keywordsUp = true;
          PressEnds(dialog, WXK_ESCAPE);
        });
    EXPECT_TRUE(keywordsUp) << "Shift+F10 on the keyword cell brought up the keyword dialog";

    ASSERT_TRUE(keysOnCell(edit->m_colTheme));
    const int before = rightClicks;
    edit->m_grid->EnableCellEditControl();
    ASSERT_TRUE(WaitUntil([&] { return edit->m_grid->IsCellEditControlShown(); }));
    wxUIActionSimulator keyboard;
    for (const auto& c : links) {
      keyboard.Char(c.key, c.modifiers);
      keyboard.Char(WXK_ESCAPE);  // the text's own menu, closed again
    }
    keyboard.Char('z');
    EXPECT_TRUE(WaitUntil([&] {
      wxGridCellEditor* editor = edit->m_grid->GetCellEditor(0, edit->m_colTheme);
      const bool typed = static_cast<wxTextCtrl*>(editor->GetControl())->GetValue().EndsWith("z");
      editor->DecRef();
      return typed;
    })) << "the keys went on to the cell's text";
    EXPECT_EQ(rightClicks, before) << "no dialog while the cell is edited";
    edit->m_grid->DisableCellEditControl();
    edit->Destroy();
    PumpEvents();
  }
}
