// The keyword list editor: the text starts from keyword_list.cfg, "OK" writes its non-empty lines
// (exact bytes) and hands them back, "Add a keyword previously used" appends the keywords of the
// stored records once each, Clear and Cancel write nothing, a failed write is reported; a changed
// list is asked about before Cancel, Escape or the close box drops it.

#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/KeywordEditorAnswer.h"
#include "support/ShownLanguage.h"

#include <gtest/gtest.h>

#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

class KeywordEditorTest : public DiaryWindowTest {
 protected:
  A_KeywordEditor* Open() {
    auto* editor = new A_KeywordEditor(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    editor->Show();
    m_text = Named<wxTextCtrl>(editor, "ID_TEXTCTRL2");
    return editor;
  }
  wxTextCtrl* m_text = nullptr;
};

// The memo window's keyword command: a confirmed list replaces its own.
struct KeywordCaller {
  wxArrayString keywords;
  void EditKeywords(wxWindow* parent) {
    auto* editor = new A_KeywordEditor(parent, -1, wxDefaultPosition, wxDefaultSize);
    editor->ShowModal();
    if (editor->m_chosen) keywords = editor->m_keywords;
  }
};

wxArrayString List(std::initializer_list<const char*> items) {
  wxArrayString list;
  for (const char* item : items) list.Add(wxString::FromUTF8(item));
  return list;
}

}  // namespace

TEST_F(KeywordEditorTest, TextStartsFromTheStoredListAndOkWritesItsNonEmptyLines) {
  const struct {
    const char* name;
    std::string stored;
    const char* shown;
    const char* typed;  // nullptr: leave the text as loaded
    std::string written;
    wxArrayString keywords;
  } cases[] = {
      {"unchanged list is rewritten", "travel\n\nfood\n", "travel\nfood\n", nullptr, "travel\nfood\n",
       List({"travel", "food"})},
      {"empty lines dropped, blanks kept, duplicates kept", "", "", "a\n\nb\n  \na\n #x", "a\nb\n  \na\n #x\n",
       List({"a", "b", "  ", "a", " #x"})},
      {"empty text writes an empty list", "old\n", "old\n", "", "", List({})},
      {"non-ASCII keywords", "", "", "日記\n旅行", "日記\n旅行\n", List({"日記", "旅行"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_program.WriteFile(KeywordList(), c.stored));
    A_KeywordEditor* editor = Open();
    EXPECT_FALSE(editor->m_chosen);
    EXPECT_TRUE(editor->m_keywords.empty());
    EXPECT_EQ(m_text->GetValue(), wxString::FromUTF8(c.shown));
    if (c.typed) m_text->SetValue(wxString::FromUTF8(c.typed));
    Press(editor, "ID_BUTTON3");
    EXPECT_TRUE(editor->m_chosen);
    EXPECT_EQ(editor->m_keywords, c.keywords);
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(m_program.ReadFile(KeywordList()), c.written);
    editor->Destroy();
  }
}

TEST_F(KeywordEditorTest, MissingListStartsEmptyAndOkWritesAnEmptyFile) {
  ASSERT_FALSE(m_program.Exists(KeywordList()));
  A_KeywordEditor* editor = Open();
  EXPECT_TRUE(m_text->GetValue().empty());
  EXPECT_TRUE(m_program.Exists(KeywordList()));
  Press(editor, "ID_BUTTON3");
  EXPECT_TRUE(editor->m_chosen);
  EXPECT_TRUE(editor->m_keywords.empty());
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "");
}

TEST_F(KeywordEditorTest, UsedKeywordsAreAppendedOnceEachInOrderOfFirstUseOnANewLine) {
  AddRecord("2019/09/12 (Thu) 07:05:09", {"A", "B", "A"});
  AddRecord("2019/09/13 (Fri) 08:00:00", {});
  AddRecord("2019/10/01 (Tue) 09:00:00", {"B", "C", "a"});
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "kept\n"));
  A_KeywordEditor* editor = Open();
  m_text->SetValue("kept\nlast line without end");
  Press(editor, "ID_BUTTON2");
  EXPECT_EQ(m_text->GetValue(), "kept\nlast line without end\nA\nB\nC\na\n");
  EXPECT_TRUE(editor->IsShown());
  EXPECT_FALSE(editor->m_chosen);
  // Pressed again, the series comes again: the text is not consulted.
  Press(editor, "ID_BUTTON2");
  EXPECT_EQ(m_text->GetValue(), "kept\nlast line without end\nA\nB\nC\na\nA\nB\nC\na\n");
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "kept\n");  // nothing written before OK

  m_text->Clear();
  Press(editor, "ID_BUTTON2");
  EXPECT_EQ(m_text->GetValue(), "A\nB\nC\na\n");
}

// A keyword read from a record holding bytes that are no UTF-8 (a hand edit in Latin-1, a record in
// CP932) shows a U+FFFD where such a byte stands: the list would keep that U+FFFD for good, so the
// keyword is not added, and the status names it and its record. A U+FFFD the file holds as its own
// bytes is text, and its keyword is added. In English and in Japanese.
TEST_F(KeywordEditorTest, AKeywordHoldingBytesThatAreNoUtf8IsNotAddedAndTheStatusSaysSo) {
  const wxString replacement(wxUniChar(0xFFFD));
  const struct {
    const char* language;
    const char* status;
  } cases[] = {
      {"en", "These keywords were not added: they hold bytes that are not UTF-8 text (shown as \"\xEF\xBF\xBD\"), "
             "which the list would lose for good: caf\xEF\xBF\xBD, \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDL (records: ID 1 "
             "(2019/09/12 (Thu) 07:05:09), ID 3 (2019/09/14 (Sat) 09:00:00))"},
      {"ja", "次のキーワードは UTF-8 の文字でないバイト(「\xEF\xBF\xBD」と表示されます)を含み、一覧に書くとそのバイトが"
             "失われるため、加えませんでした: caf\xEF\xBF\xBD, \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDL(記録: ID 1 (2019/09/12 "
             "(Thu) 07:05:09), ID 3 (2019/09/14 (Sat) 09:00:00))"},
  };
  // A Latin-1 keyword beside a UTF-8 one; a U+FFFD written as its own bytes in the line of a Latin-1
  // byte; a record in CP932 (its keyword 日記, whose last byte reads as "L", its theme 夏).
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt",
                                  Bytes("5|1|2019/09/12 (Thu) 07:05:09||t\xE9|x|caf\xE9^tea^|L||||\n"
                                        "5|2|2019/09/13 (Fri) 08:00:00||\xE9t\xE9|y|\xEF\xBF\xBD marks^tea^|L||||\n"
                                        "5|3|2019/09/14 (Sat) 09:00:00||\x89\xC4|z|\x93\xFA\x8B\x4C^|L||||\n")));
  StoreSettings({"NEW_GEN_DATA_FILE=201909.txt"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), c.language, {"pickers", "ui"});
    A_KeywordEditor* editor = Open();
    m_text->SetValue("mine\n");
    auto* status = Named<wxTextCtrl>(editor, "ID_TEXTCTRL_STATUS");
    EXPECT_FALSE(status->IsShown());
    EXPECT_NO_DIALOG(Press(editor, "ID_BUTTON2"));
    EXPECT_EQ(m_text->GetValue(), "mine\ntea\n" + replacement + " marks\n");
    EXPECT_TRUE(status->IsShown());
    EXPECT_EQ(status->GetValue().utf8_string(), c.status);
    const wxRect text = status->GetRect();
    EXPECT_TRUE(wxRect(editor->GetClientSize()).Contains(text)) << "the status shows whole";

    Press(editor, "ID_BUTTON3");
    EXPECT_EQ(m_program.ReadFile(KeywordList()), "mine\ntea\n\xEF\xBF\xBD marks\n");
    editor->Destroy();
  }

  // Only such keywords: the status tells what was left out, and nothing else comes up.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt",
                                  Bytes("5|1|2019/09/12 (Thu) 07:05:09||t|x|caf\xE9^|L||||\n")));
  A_KeywordEditor* editor = Open();
  m_text->SetValue("mine\n");
  EXPECT_NO_DIALOG(Press(editor, "ID_BUTTON2"));
  EXPECT_EQ(m_text->GetValue(), "mine\n");
  EXPECT_TRUE(Named<wxTextCtrl>(editor, "ID_TEXTCTRL_STATUS")->GetValue().Contains("caf" + replacement));
  // A press that leaves nothing out takes the status away.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes("5|1|2019/09/12 (Thu) 07:05:09||t|x|cafe^|L||||\n")));
  Press(editor, "ID_BUTTON2");
  EXPECT_EQ(m_text->GetValue(), "mine\ncafe\n");
  EXPECT_FALSE(Named<wxTextCtrl>(editor, "ID_TEXTCTRL_STATUS")->IsShown());
  editor->Destroy();
}

TEST_F(KeywordEditorTest, NoUsedKeywordSaysSoAndLeavesTheText) {
  for (bool withRecords : {false, true}) {
    SCOPED_TRACE(withRecords ? "records without keywords" : "no records");
    if (withRecords) AddRecord("2019/09/12 (Thu) 07:05:09", {});
    A_KeywordEditor* editor = Open();
    m_text->SetValue("mine");
    wxString message, caption;
    wxTEST_DIALOG(Press(editor, "ID_BUTTON2"), ExpectMessage(&message, &caption));
    EXPECT_EQ(message, "Keyword was not found");
    EXPECT_EQ(caption, editor->GetTitle()) << "titled by the window it is shown over";
    EXPECT_EQ(m_text->GetValue(), "mine");
    EXPECT_TRUE(editor->IsShown());
    editor->Destroy();
  }
}

TEST_F(KeywordEditorTest, ClearEmptiesOnlyTheTextUntilOk) {
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "one\ntwo\n"));
  A_KeywordEditor* editor = Open();
  Press(editor, "ID_BITMAPBUTTON1");
  EXPECT_TRUE(m_text->GetValue().empty());
  EXPECT_TRUE(editor->IsShown());
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(editor, "ID_BUTTON4"), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(editor->m_chosen);
  EXPECT_FALSE(editor->IsShown());
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "one\ntwo\n");
  editor->Destroy();

  editor = Open();
  Press(editor, "ID_BITMAPBUTTON1");
  Press(editor, "ID_BUTTON3");
  EXPECT_TRUE(editor->m_chosen);
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "");
}

TEST_F(KeywordEditorTest, AListThatCannotBeWrittenIsReportedAndNothingIsChosen) {
  A_KeywordEditor* editor = Open();
  m_text->SetValue("alpha\nbeta\n");
  BlockFile(KeywordList());
  wxString message, caption;
  wxTEST_DIALOG(Press(editor, "ID_BUTTON3"), ExpectMessage(&message, &caption));
  EXPECT_EQ(caption, editor->GetTitle()) << "titled by the window it is shown over";
  EXPECT_TRUE(message.Contains("could not be saved")) << message;
  EXPECT_FALSE(editor->m_chosen);
  EXPECT_TRUE(editor->m_keywords.empty());
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(m_text->GetValue(), "alpha\nbeta\n");

  UnblockFile(KeywordList());
  Press(editor, "ID_BUTTON3");
  EXPECT_TRUE(editor->m_chosen);
  EXPECT_EQ(editor->m_keywords, List({"alpha", "beta"}));
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "alpha\nbeta\n");
}

TEST_F(KeywordEditorTest, CallerTakesTheListOnlyAfterOk) {
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "start\n"));
  KeywordCaller caller;
  caller.keywords = List({"before"});
  // Cancel and the close box ask about the changed text; No drops it.
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(caller.EditKeywords(m_frame), wxExpectModal<A_KeywordEditor>("ID_BUTTON4", "x\ny"),
                ExpectMessage(&shown, wxID_NO));
  wxTEST_DIALOG(caller.EditKeywords(m_frame), wxExpectModal<A_KeywordEditor>("", "x\ny"),
                ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(caller.keywords, List({"before"}));
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "start\n");

  wxTEST_DIALOG(caller.EditKeywords(m_frame), wxExpectModal<A_KeywordEditor>("ID_BUTTON3", "x\n\ny"));
  EXPECT_EQ(caller.keywords, List({"x", "y"}));
  EXPECT_EQ(m_program.ReadFile(KeywordList()), "x\ny\n");

  // An empty list confirmed empties the caller's list.
  wxTEST_DIALOG(caller.EditKeywords(m_frame), wxExpectModal<A_KeywordEditor>("ID_BUTTON3", ""));
  EXPECT_TRUE(caller.keywords.empty());
}

// The text changed since the list was read: Cancel, the close box and Escape ask, and each answer
// does what it says, in what the caller gets and in keyword_list.cfg.
TEST_F(KeywordEditorTest, EveryRoadThatWouldDropAChangedListAsksAndEachAnswerDoesWhatItSays) {
  const struct {
    const char* what;
    std::function<void(A_KeywordEditor*)> take;
  } roads[] = {
      {"Cancel", [](A_KeywordEditor* e) { Press(e, "ID_BUTTON4"); }},
      {"the close box", [](A_KeywordEditor* e) { e->Close(); }},
      {"Escape", [](A_KeywordEditor* e) { PressEscape(e); }},
  };
  const struct {
    int answer;
    const char* why;
    bool closes;
    bool chosen;
    std::string file;
  } answers[] = {
      {wxID_YES, "Yes saves the list as OK does and hands it over", true, true, "sea\nriver\n"},
      {wxID_NO, "No drops the change and hands nothing over", true, false, "sea\n"},
      {wxID_CANCEL, "Cancel stays with the text", false, false, "sea\n"},
  };
  for (const auto& road : roads) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(road.what) + ": " + a.why);
      ASSERT_TRUE(m_program.WriteFile(KeywordList(), "sea\n"));
      A_KeywordEditor* editor = Open();
      m_text->SetValue("sea\nriver\n");
      std::vector<ShownBox> shown;
      wxTEST_DIALOG(road.take(editor), ExpectMessage(&shown, a.answer));
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].message, "The keyword list has changes that have not been saved.\nDo you want to save them?");
      EXPECT_EQ(shown[0].caption, "Keyword Editor");
      EXPECT_EQ(shown[0].buttons, "Yes|No|Cancel");
      EXPECT_EQ(editor->IsShown(), !a.closes);
      EXPECT_EQ(editor->m_chosen, a.chosen);
      if (a.chosen) {
        EXPECT_EQ(editor->m_keywords, List({"sea", "river"}));
      }
      if (!a.closes) {
        EXPECT_EQ(m_text->GetValue(), "sea\nriver\n");
      }
      EXPECT_EQ(m_program.ReadFile(KeywordList()), a.file);
      editor->Destroy();
    }
  }

  // A text that gives the list as it was (an empty line added) asks nothing.
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "sea\n"));
  A_KeywordEditor* editor = Open();
  m_text->SetValue("sea\n\n");
  EXPECT_NO_DIALOG(Press(editor, "ID_BUTTON4"));
  EXPECT_FALSE(editor->IsShown());
  EXPECT_FALSE(editor->m_chosen);
}
