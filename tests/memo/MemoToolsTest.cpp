// The memo window's tools: the weather, emoji and fixed-phrase pickers, the keyword and
// fixed-phrase editors, the link file, the text import and the preview.

#include "MemoTestSupport.h"

#include "pickers/A_FiniteEditor.h"
#include "support/KeywordEditorAnswer.h"
#include "support/PickerAnswers.h"
#include "ui/KeptWindow.h"
#include "ui/Openers.h"
#include "engine/RecordFormat.h"

#include <wx/grid.h>
#include <wx/stattext.h>

namespace {

// The preview as the multi viewer's opener sees it: each page it is asked for, and a plain frame
// kept as the preview window (a new one once the user closed it).
class RecordingPreview {
 public:
  // One call of the opener: the first record it was handed (an empty string when the array was
  // empty) and the history place it was asked to put it at.
  struct Page {
    wxString record;
    ui::HistoryPage place;
  };

  // Installs this object as the multi viewer's opener for the test's lifetime; the lambda captures
  // `this`, so the destructor must take it away again before the object goes.
  RecordingPreview() {
    // The second array (the view lines) is ignored here; the design test further down records it
    // instead.
    ui::MultiViewerRecords.Set([this](wxWindow* parent, KeptWindow& kept, const wxArrayString& records,
                                      const wxArrayString&, ui::HistoryPage place) -> wxWindow* {
      // Only the first record is kept; a page is recorded on every call, whether it adds a page or
      // replaces the newest, so the tests can count calls by `pages.size()`.
      pages.push_back({records.empty() ? wxString() : records[0], place});
      // `made` grows only when the factory runs, so a test tells a reused preview window (count
      // unchanged) from a newly built one (count up by one).
      wxFrame* frame = kept.Reuse([this, parent] {
        ++made;
        return new wxFrame(parent, wxID_ANY, "preview");
      });
      // Shown on every request, whether the frame was reused or just built.
      frame->Show();
      return frame;
    });
  }
  // Clears the opener, otherwise a later call would run a lambda whose captured `this` no longer
  // exists.
  ~RecordingPreview() { ui::MultiViewerRecords.Set(nullptr); }

  // Pages in call order; `back()` is the newest request.
  std::vector<Page> pages;
  // How many preview frames the factory built.
  int made = 0;
};

// Reads one named field of a record line through the index; an empty result means the record has
// no such field value.
wxString RecordField(const wxString& record, const char* field) { return Index().GetRecordField(record, field); }

// Adds only a shortcut to the diary text control to the memo window fixture.
class MemoToolsTest : public MemoWindowTest {
 protected:
  // The diary text control, found by its control name.
  wxTextCtrl* Diary(P_TavimorMemo* memo) { return Field(memo, "ID_TEXTCTRL_DIARY"); }
};

}  // namespace

// Both pickers write into the diary text through its caret or selection; each case resets the text
// so the cases do not see each other's insertions.
TEST_F(MemoToolsTest, EmojiAndPhrasesGoInAtTheCaretOrInPlaceOfTheSelection) {
  // One phrase list entry; the expected values show the stored break between its two words
  // arriving in the diary as a newline.
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), "Greeting\x07Good\x08morning\x07\n"));
  P_TavimorMemo* memo = Open();
  // One insertion: where the caret or selection is, which picker is used and the diary text
  // expected after it.
  struct Case {
    const char* why;
    long from, to;  // the selection; equal: the caret
    bool emoji;
    const char* expected;
  };
  // Worked on "abcd": caret at 2 puts the emoji between "ab" and "cd"; the selection 1..3 replaces
  // "bc", leaving "a" and "d" around it; 0..4 replaces the whole text.
  const Case cases[] = {
      {"emoji at the caret", 2, 2, true, "ab_[v417]_cd"},
      {"emoji over a selection", 1, 3, true, "a_[v417]_d"},
      {"phrase at the caret, its break a line break", 4, 4, false, "abcdGood\nmorning"},
      {"phrase over a selection", 0, 4, false, "Good\nmorning"},
  };
  // ChangeValue sets the text without sending a text-changed event, so only the picker's insertion
  // counts as an edit.
  for (const Case& c : cases) {
    Diary(memo)->ChangeValue("abcd");
    // Equal ends place the caret without selecting anything.
    Diary(memo)->SetSelection(c.from, c.to);
    if (c.emoji) {
      // The emoji picker is reached from the menu item and answered with the button of one emoji.
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_EMOJI), wxExpectModal<MemoEmoji>("ID_BITMAPBUTTONV417"));
    } else {
      // Index 0 picks the first entry of the phrase list written above.
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_FIXED_PHRASE), wxExpectModal<A_MemoFinite>(0));
    }
    EXPECT_EQ(Diary(memo)->GetValue(), c.expected) << c.why;
  }

  // Closed or cancelled pickers change nothing.
  Diary(memo)->ChangeValue("abcd");
  // An empty button name answers the picker as closed without choosing any emoji.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_EMOJI), wxExpectModal<MemoEmoji>(""));
  // Two answers that are not an index of the list (-1 and -2); neither may insert anything.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_FIXED_PHRASE), wxExpectModal<A_MemoFinite>(-1));
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_FIXED_PHRASE), wxExpectModal<A_MemoFinite>(-2));
  // The text set before the three unanswered pickers is still there unchanged.
  EXPECT_EQ(Diary(memo)->GetValue(), "abcd");
}

// The weather picked is kept in `m_weather` by its code and shown by its display name after the
// date.
TEST_F(MemoToolsTest, TheChosenWeatherJoinsTheDateLabelAndTheRecord) {
  P_TavimorMemo* memo = Open();
  auto* label = Named<wxStaticText>(memo, "ID_STATICTEXT_DATE");
  const wxString plain = label->GetLabelText();
  // The display name of the code "Sun"; it must not be empty, else the label checks below would
  // pass or fail for no reason (every string contains the empty string).
  const wxString sunny = Index().GetWeatherName("Sun");
  ASSERT_FALSE(sunny.empty());

  // The first weather button gives the code "Sun", as the next check shows.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_WEATHER), wxExpectModal<MemoWeather>("ID_BITMAPBUTTON1"));
  EXPECT_EQ(memo->m_weather, "Sun");
  // The name is joined to the date label with a single space.
  EXPECT_TRUE(label->GetLabelText().EndsWith(" " + sunny)) << label->GetLabelText();

  // Cancel and the close box keep the weather.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_WEATHER), wxExpectModal<MemoWeather>("ID_BUTTON2"));
  // Closing the picker without a button leaves the weather as it was.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_WEATHER), wxExpectModal<MemoWeather>(""));
  EXPECT_EQ(memo->m_weather, "Sun");

  // "Not record the weather" takes it away.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_WEATHER), wxExpectModal<MemoWeather>("ID_BUTTON3"));
  // "Not record the weather" sets the code to the empty string.
  EXPECT_EQ(memo->m_weather, "");
  // The weather name is gone from the label too.
  EXPECT_FALSE(label->GetLabelText().Contains(sunny));
}

// Each weather name in turn is appended to the longest date text while the frame is at its minimum
// size; neither the label nor the controls to its right may be cut off.
TEST_F(MemoToolsTest, TheDateLabelShowsWholeWithAnyWeatherAtTheSmallestFrame) {
  // The Japanese date is the longer one.
  StoreSettings({"GEN_LANGUAGE=ja_JP"});
  // The language setting is stored before the window opens, so the date is formatted in it.
  P_TavimorMemo* memo = Open();
  auto* label = Named<wxStaticText>(memo, "ID_STATICTEXT_DATE");
  // Weather buttons are numbered from 1 up to and including `record::kWeatherCount`.
  for (int weather = 1; weather <= record::kWeatherCount; ++weather) {
    // Back to the minimum size before every pick, so each weather is measured at the smallest
    // frame.
    memo->SetSize(memo->GetMinSize());
    // Lets the pending layout events run before the next pick.
    PumpEvents();
    const wxString button = wxString::Format("ID_BITMAPBUTTON%d", weather);
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_WEATHER), wxExpectModal<MemoWeather>(button));
    PumpEvents();
    const wxString text = label->GetLabelText();
    // The label is at least as wide as the text it shows, so no part of it is clipped.
    EXPECT_GE(label->GetSize().x, label->GetTextExtent(text).x) << text.utf8_str().data();
    // The controls to its right stay inside the window.
    wxWindow* portrait = Named(memo, "ID_STATICBITMAP_PORTRATE");
    // Its right edge must not pass the client width of the label's parent.
    EXPECT_LE(portrait->GetPosition().x + portrait->GetSize().x, label->GetParent()->GetClientSize().x)
        << text.utf8_str().data();
  }
}

// After the keyword editor's OK the list takes the edited order, and each keyword that was
// selected stays selected at its new row.
TEST_F(MemoToolsTest, TheKeywordEditorGivesTheListItsNewOrderKeepingTheChosenKeywords) {
  // A start keyword list, each keyword followed by a comma; "sea" is selected when the window
  // opens.
  StoreSettings({"MEMO_START_KEYWORD=sea,"});
  // The keyword list file, one keyword per line: "sea" is row 0 and "hill" row 1.
  WriteKeywords("sea\nhill\n");
  P_TavimorMemo* memo = Open();
  auto* list = Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD");
  // The list allows several selections: selecting row 1 adds "hill" to "sea", giving rows 0 and 1.
  list->SetSelection(1);

  // Cancel, its question answered No, keeps the list and the selection.
  std::vector<ShownBox> shown;
  // The editor answers with a button and its text; Cancel raises a question, and the second
  // expectation answers it No.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_KEYWORD_EDITOR),
                wxExpectModal<A_KeywordEditor>("ID_BUTTON4", "river\nsea\n"), ExpectMessage(&shown, wxID_NO));
  // Exactly one question was asked on Cancel.
  EXPECT_EQ(shown.size(), 1u);
  // The list keeps its two rows: the edited text was not applied.
  EXPECT_EQ(list->GetCount(), 2u);
  // Both rows selected before the editor are still selected.
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{0, 1}));

  // OK: the chosen keywords stay chosen in their new places.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_KEYWORD_EDITOR),
                wxExpectModal<A_KeywordEditor>("ID_BUTTON3", "hill\nriver\nsea\n"));
  // Three rows after the edit: hill, river and sea.
  ASSERT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(0), "hill");
  EXPECT_EQ(list->GetString(2), "sea");
  // The two keywords selected before the edit stay selected in their new rows.
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{0, 2}));
  // The window's keyword array follows the list's new length.
  EXPECT_EQ(memo->m_keywords.size(), 3u);

  // A start keyword the user took off stays off; a chosen keyword the editor deleted is gone.
  list->Deselect(2);
  // "hill" at row 1 is chosen again, then deleted by the editor below.
  list->SetSelection(1);
  // The edit keeps "sea", adds "cloud" and drops "hill".
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_KEYWORD_EDITOR),
                wxExpectModal<A_KeywordEditor>("ID_BUTTON3", "sea\nriver\ncloud\n"));
  // Still three rows: sea, river and cloud.
  ASSERT_EQ(list->GetCount(), 3u);
  // "sea" stays off, "hill" is gone, and "river" keeps the selection it had at row 1.
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{1})) << "river alone";

  // An empty editor text empties the list.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_KEYWORD_EDITOR),
                wxExpectModal<A_KeywordEditor>("ID_BUTTON3", ""));
  // No keywords remain after the empty edit.
  EXPECT_EQ(list->GetCount(), 0u);
}

// A phrase stored in the editor is what the phrase picker offers next, without reopening the
// window.
TEST_F(MemoToolsTest, TheFixedPhraseEditorStoresTheListThePickerReadsNext) {
  P_TavimorMemo* memo = Open();
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_FIXED_PHRASE_EDITOR),
                ExpectDialog<A_FiniteEditor>([](A_FiniteEditor* editor) {
                  // The entry's title goes in the THEMA field.
                  Named<wxTextCtrl>(editor, "ID_TEXTCTRL_THEMA")->SetValue("Bye");
                  // The phrase text itself goes in the EDIT field.
                  Named<wxTextCtrl>(editor, "ID_TEXTCTRL_EDIT")->SetValue("See you");
                  // The first button adds the entry to the list, the second stores the list.
                  Press(editor, "ID_BUTTON_DB_NEWSAVE");
                  Press(editor, "ID_BUTTON_SAVE");
                }));
  // An empty diary makes the inserted phrase the whole text, so it can be compared exactly.
  Diary(memo)->ChangeValue("");
  // Index 0 yields the phrase just stored, as the check below shows.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_FIXED_PHRASE), wxExpectModal<A_MemoFinite>(0));
  // The picker inserted the stored phrase text, not its title.
  EXPECT_EQ(Diary(memo)->GetValue(), "See you");
}

// A picked file becomes the link point as a URL, and its bare name becomes the link name.
TEST_F(MemoToolsTest, AFileBecomesTheLinkPointAndItsNameTheLinkName) {
  P_TavimorMemo* memo = Open();
  // The file is written after the window opened; the dialog below picks it by its absolute path.
  ASSERT_TRUE(m_program.WriteFile("notes/a.txt", "x"));
  ShownFileDialog shown;
  // ExpectFile answers the file dialog with the path and records the dialog's message and
  // wildcard.
  wxTEST_DIALOG(Press(memo, "ID_BITMAPBUTTON_OPENLINKFILE"), ExpectFile(m_program.Abs("notes/a.txt"), wxID_OK, &shown));
  EXPECT_EQ(shown.message, "Appoint a file for hyperlinks");
  // The pattern "*" rather than "*.*" also lists names that have no dot.
  EXPECT_EQ(shown.wildcard, "ALL file (*.*)|*") << "also the names without a dot";
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue(), "file://" + m_program.Abs("notes/a.txt"));
  // The absolute path begins with "/", so the URL holds exactly three slashes and not four.
  EXPECT_TRUE(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue().StartsWith("file:///"));
  EXPECT_FALSE(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue().StartsWith("file:////"));
  // The link name is the file name without its folder.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRLLINKNAME")->GetValue(), "a.txt");

  // Cancelling the dialog changes neither link field.
  wxTEST_DIALOG(Press(memo, "ID_BITMAPBUTTON_OPENLINKFILE"), ExpectFile("", wxID_CANCEL));
  EXPECT_EQ(Field(memo, "ID_TEXTCTRLLINKNAME")->GetValue(), "a.txt");
}

// The text file's bytes are decoded in the encoding named by the settings and replace the diary
// text, after a question whenever the text is not empty.
TEST_F(MemoToolsTest, OpenTextReplacesTheDiaryTextInTheEncodingOfTheSettings) {
  // U+FFFD, the character a byte that cannot be decoded turns into.
  const wxString fffd(wxUniChar(0xFFFD));
  // One encoding case: why it is tested, the encoding setting, the file's bytes and the diary text
  // expected.
  struct Case {
    const char* why;
    const char* encoding;
    std::string bytes;
    wxString expected;
  };
  // The explicit lengths keep bytes that a C string would stop at: the UTF-16 case holds zero
  // bytes; "\r\n" and "\n" both become "\n", and the final line break is dropped.
  const Case cases[] = {
      {"CP932, its lines kept", "CP932", std::string("\x93\xFA\x8B\x4C\r\nb\nc\n", 10), wxString::FromUTF8("日記\nb\nc")},
      {"UTF-8", "UTF8", "\xE6\x97\xA5\xE8\xA8\x98\nb", wxString::FromUTF8("日記\nb")},
      {"UTF-16LE with its mark, automatic", "AUTO", std::string("\xFF\xFE" "a\0\n\0b\0", 8), "a\nb"},
      {"a bad byte", "UTF8", "a\xFF" "b", "a" + fffd + "b"},
  };
  // Each case stores its encoding and opens a new window, destroyed at the end of the case.
  for (const Case& c : cases) {
    // The setting key is spelled as the program reads it.
    StoreSettings({(std::string("MEMO_TEXT_ENCORD=") + c.encoding).c_str()});
    // The same file name is rewritten for every case.
    ASSERT_TRUE(m_program.WriteFile("in.txt", c.bytes));
    P_TavimorMemo* memo = Open();
    // A non-empty text, so the replace question is asked.
    Diary(memo)->ChangeValue("old text");
    ShownFileDialog shown;
    std::vector<ShownBox> asked;
    // The two expectations run in order: the file dialog first, then the question answered Yes.
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_TEXT), ExpectFile(m_program.Abs("in.txt"), wxID_OK, &shown),
                  ExpectMessage(&asked, wxID_YES));
    // The encoding name is put directly in front of the dialog message, with no space between
    // them.
    EXPECT_EQ(shown.message, wxString(c.encoding) + "Open the text") << c.why;
    ASSERT_EQ(asked.size(), 1u) << c.why << ": the typed text is replaced only after a question";
    // The question names the file by its absolute path.
    EXPECT_EQ(asked[0].message, "The diary text in this window is replaced by the text of\n" + m_program.Abs("in.txt") +
                                    "\n\nReplace it?");
    // The diary holds the decoded text of the case.
    EXPECT_EQ(Diary(memo)->GetValue(), c.expected) << c.why;
    // The status bar reports the opened text.
    EXPECT_EQ(Status(memo), "Opened the text") << c.why;
    // Each case ends with its own window destroyed.
    memo->Destroy();
  }

  // No keeps the typed text; an empty diary text is replaced without a question.
  P_TavimorMemo* kept = Open();
  // Typed text makes the replace question appear.
  Diary(kept)->ChangeValue("typed text");
  // No keeps what was typed.
  wxTEST_DIALOG(Choose(kept, P_TavimorMemo::ID_TOOL_OPEN_TEXT), ExpectFile(m_program.Abs("in.txt")),
                ExpectMessage(nullptr, wxID_NO));
  // The typed text is unchanged after No.
  EXPECT_EQ(Diary(kept)->GetValue(), "typed text");
  // An empty diary text replaced.
  Diary(kept)->ChangeValue("");
  // Only the file dialog is expected; a question would find no expectation to answer it.
  wxTEST_DIALOG(Choose(kept, P_TavimorMemo::ID_TOOL_OPEN_TEXT), ExpectFile(m_program.Abs("in.txt")));
  // The text of the last case's file, its bad byte turned into U+FFFD.
  EXPECT_EQ(Diary(kept)->GetValue(), "a" + fffd + "b");
  kept->Destroy();

  // A file that does not exist reports the failure on the status bar and leaves the text.
  P_TavimorMemo* memo = Open();
  Diary(memo)->ChangeValue("old text");
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_TEXT), ExpectFile(m_program.Abs("missing.txt")));
  // The status bar reports the failed opening.
  EXPECT_EQ(Status(memo), "Can not open a text");
  // The diary text is unchanged after the failed opening.
  EXPECT_EQ(Diary(memo)->GetValue(), "old text");
  // Cancelling the file dialog changes nothing either.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_TEXT), ExpectFile("", wxID_CANCEL));
  // The diary text is still unchanged after the cancelled dialog.
  EXPECT_EQ(Diary(memo)->GetValue(), "old text");
}

// The preview opens only on "Preview"; after that each edit rebuilds its newest page, until the
// user closes it.
TEST_F(MemoToolsTest, ThePreviewOpensOnlyByPreviewFollowsEditsAndStaysClosedOnceClosed) {
  // Installed before the window opens, so every call of the opener is recorded.
  RecordingPreview preview;
  P_TavimorMemo* memo = Open();
  // A typed title and a picked weather come before any "Preview".
  Type(memo, "ID_TEXTCTRL_THEME", "Walk");
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_WEATHER), wxExpectModal<MemoWeather>("ID_BITMAPBUTTON1"));
  // Editing alone called the opener zero times.
  EXPECT_TRUE(preview.pages.empty()) << "editing opens no preview";

  // The menu's "Preview" calls the opener once, adding a page.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_PREVIEW);
  // Exactly one page was requested.
  ASSERT_EQ(preview.pages.size(), 1u);
  // The factory built one frame.
  EXPECT_EQ(preview.made, 1);
  // The first page is added to the history.
  EXPECT_EQ(preview.pages[0].place, ui::HistoryPage::Add);
  // A record not saved yet has an empty id.
  EXPECT_EQ(RecordField(preview.pages[0].record, "id"), "");
  // The typed title is in the previewed record.
  EXPECT_EQ(RecordField(preview.pages[0].record, "theme"), "Walk");
  // The first weather button's code "Sun" is in the previewed record.
  EXPECT_EQ(RecordField(preview.pages[0].record, "weather"), "Sun");

  // Each edit rebuilds the preview's newest page.
  Type(memo, "ID_TEXTCTRL_DIARY", "line one\nline two");
  Type(memo, "ID_TEXTCTRLLINKNAME", "Home");
  // One page per edit after the first "Preview".
  ASSERT_EQ(preview.pages.size(), 3u);
  // Edits replace the newest page rather than adding one.
  EXPECT_EQ(preview.pages[2].place, ui::HistoryPage::ReplaceNewest);
  // The diary is read in its text form, as its line break is stored differently in the record
  // line.
  EXPECT_EQ(Index().GetRecordFieldText(preview.pages[2].record, "diary"), "line one\nline two");
  // No new frame was built for the edits.
  EXPECT_EQ(preview.made, 1);

  // "Preview" again adds a page to the same window.
  Choose(memo, P_TavimorMemo::ID_TOOL_PREVIEW);
  EXPECT_EQ(preview.pages.back().place, ui::HistoryPage::Add);
  // Still one frame: the kept window was reused.
  EXPECT_EQ(preview.made, 1);

  // A staged picture is previewed through its display copy in the working folder.
  ASSERT_TRUE(MakePicture(m_program.Abs("pic.png"), 300, 100));
  // The picture is picked through the file dialog.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(m_program.Abs("pic.png")));
  // The picture and its display copy arrive after the pick, and the preview takes them.
  ASSERT_TRUE(WaitUntil([&] { return !RecordField(preview.pages.back().record, "image").empty(); }));
  // The picture, like any edit, replaced the newest page.
  EXPECT_EQ(preview.pages.back().place, ui::HistoryPage::ReplaceNewest);
  const wxString display = RecordField(preview.pages.back().record, "image");
  // The display copy is named after the window's staging base with "_dia." and an extension.
  EXPECT_TRUE(display.StartsWith(memo->m_stagedImageBase + "_dia.")) << display;
  // Worked: 300 by 100 with a long side limited to 200 gives 200 by 66, as 100 times 200 over 300
  // is 66.7 taken down to 66.
  EXPECT_EQ(PictureSize(display), wxSize(200, 66)) << "limited to the picture size";

  // Closed, it stays closed whatever is edited.
  wxWindow* shownPreview = wxWindow::FindWindowByLabel("preview", memo);
  // The preview frame must be found before it is closed.
  ASSERT_TRUE(shownPreview);
  // Close, then pump events so the close is handled before the edits below.
  shownPreview->Close();
  PumpEvents();
  // The page count before three kinds of edit.
  const size_t before = preview.pages.size();
  // A diary edit after the preview is closed.
  Type(memo, "ID_TEXTCTRL_DIARY", "more");
  // An emoji inserted after the preview is closed.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_EMOJI), wxExpectModal<MemoEmoji>("ID_BITMAPBUTTONV400"));
  // Keywords cleared after the preview is closed.
  Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_KEYWORD);
  // None of the three edits called the opener.
  EXPECT_EQ(preview.pages.size(), before);

  // "Preview" again makes the factory build a second frame.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_PREVIEW);
  // The count rises to 2, as a new frame was built.
  EXPECT_EQ(preview.made, 2) << "a new preview";
}

// A design the editor made current reaches the next preview; an editor left without it re-reads nothing.
TEST_F(MemoToolsTest, ADesignMadeCurrentReachesTheNextPreview) {
  // The view lines handed to the last preview.
  wxArrayString previewedViewLines;
  // This opener builds no window and only keeps the view lines handed to it.
  ui::MultiViewerRecords.Set([&](wxWindow*, KeptWindow&, const wxArrayString&, const wxArrayString& viewLines,
                                 ui::HistoryPage) -> wxWindow* {
    // The view lines are copied so they can be read after the call.
    previewedViewLines = viewLines;
    // No preview window is built.
    return nullptr;
  });
  // What the stub design editor answers: whether its design was made current.
  bool madeCurrent = false;
  // The stub always stores a new background colour, but only reports it made current when
  // `madeCurrent` is true.
  ui::DesignEditor.Set([&](wxWindow*) {
    // The new background colour is saved to the settings.
    Index().SaveSettings(wxArrayString(1, wxString("VIEW_COLOR_BACK=#102030")));
    // The stub's answer tells the window whether to re-read its view lines.
    return madeCurrent;
  });
  // The window opens after both stubs are installed.
  P_TavimorMemo* memo = Open();
  // Opens a preview and reads the background colour out of the view lines it was handed.
  auto previewedBack = [&] {
    Choose(memo, P_TavimorMemo::ID_MENUITEM_PREVIEW);
    // The colour is read from the lines handed to the opener, not from the stored settings.
    return Index().GetSettingFrom("VIEW_COLOR_BACK", previewedViewLines);
  };

  // First pass: the editor saves the colour but reports it not made current.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_DESIGN_EDITOR);
  // Still the colour the window held from before the editor ran.
  EXPECT_EQ(previewedBack(), "white") << "not made current: the window keeps the lines it read";
  // Second pass: the editor reports its design made current.
  madeCurrent = true;
  Choose(memo, P_TavimorMemo::ID_MENUITEM_DESIGN_EDITOR);
  // The colour the editor saved now reaches the preview.
  EXPECT_EQ(previewedBack(), "#102030");

  // Both stubs capture locals by reference and must be cleared before they go out of scope.
  ui::DesignEditor.Set(nullptr);
  ui::MultiViewerRecords.Set(nullptr);
}
