// The fixed-phrase list editor: the exact bytes of finite_list.cfg after "Save file" for the entry
// form, the older plain form and empty rows; row editing through the fields; Cancel writes nothing
// unless told to; a list that cannot be written is reported and the edits stay; a typed phrase or a
// changed list is asked about before a road drops it.

#include "pickers/A_FiniteEditor.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/PickerAnswers.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using Cells = std::vector<std::pair<wxString, wxString>>;

class FixedPhraseEditorTest : public DiaryWindowTest {
 protected:
  A_FiniteEditor* Open() {
    auto* editor = new A_FiniteEditor(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    editor->Show();
    m_grid = Named<wxGrid>(editor, "ID_GRID_FINITEDB");
    m_name = Named<wxTextCtrl>(editor, "ID_TEXTCTRL_THEMA");
    m_text = Named<wxTextCtrl>(editor, "ID_TEXTCTRL_EDIT");
    return editor;
  }
  // A click on a cell as the grid reports it.
  void ClickCell(A_FiniteEditor* editor, int row, int col, wxEventType type = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent event(m_grid->GetId(), type, m_grid, row, col);
    m_grid->GetEventHandler()->ProcessEvent(event);
    (void)editor;
  }
  Cells GridCells() const {
    Cells cells;
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
      cells.emplace_back(m_grid->GetCellValue(row, 0), m_grid->GetCellValue(row, 1));
    return cells;
  }
  bool Enabled(A_FiniteEditor* editor, const char* name) { return Named(editor, name)->IsEnabled(); }

  wxGrid* m_grid = nullptr;
  wxTextCtrl* m_name = nullptr;
  wxTextCtrl* m_text = nullptr;
};

}  // namespace

TEST_F(FixedPhraseEditorTest, StoredFormsLoadIntoTheGridAndSaveBackAsEntries) {
  const struct {
    const char* name;
    std::string stored;
    Cells grid;
    std::string saved;
  } cases[] = {
      {"entry form with breaks", Bytes("A|one~two~three|\nB|plain|\n"),
       {{"A", "one;two;three"}, {"B", "plain"}}, Bytes("A|one~two~three|\nB|plain|\n")},
      {"older plain form", "Alpha\nBeta gamma\n", {{"Alpha", "Alpha"}, {"Beta gamma", "Beta gamma"}},
       Bytes("Alpha|Alpha|\nBeta gamma|Beta gamma|\n")},
      {"empty entries dropped, lines after them kept", Bytes("||\nX|Y|\n\n||trailing\nZ||\n"),
       {{"X", "Y"}, {"Z", ""}}, Bytes("X|Y|\nZ||\n")},
      {"bare line in the entry form, text after the second mark", Bytes("N|T|extra\nBare\n"),
       {{"N", "T"}, {"Bare", ""}}, Bytes("N|T|\nBare||\n")},
      {"empty file", "", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_program.WriteFile(FiniteList(), c.stored));
    A_FiniteEditor* editor = Open();
    EXPECT_EQ(GridCells(), c.grid);
    EXPECT_FALSE(Enabled(editor, "ID_BUTTON_DB_UPDATE"));
    EXPECT_FALSE(Enabled(editor, "ID_BUTTON_DB_DEL"));
    Press(editor, "ID_BUTTON_SAVE");
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(m_program.ReadFile(FiniteList()), c.saved);
    editor->Destroy();
  }
}

// Whether a field shows a frame on screen: its leftmost column, halfway down, is clearly darker
// than its middle.
bool FrameDrawn(wxWindow* field) {
  wxScreenDC screen;
  const wxSize size = screen.GetSize();
  wxBitmap shot(size.x, size.y);
  {
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  }
  const wxImage image = shot.ConvertToImage();
  const wxRect area = field->GetScreenRect().Intersect(wxRect(size));
  if (area.IsEmpty()) return false;
  const int y = area.y + area.height / 2;
  auto brightness = [&](int x) { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y); };
  return brightness(area.x) + 60 < brightness(area.x + area.width / 2);
}

TEST_F(FixedPhraseEditorTest, ThePhraseFieldShowsAFrameLikeTheNameField) {
  A_FiniteEditor* editor = Open();
  // The screen is read only once the editor's page has been painted: a read before the window is
  // mapped leaves the toolkit's screen context blank for the rest of the run.
  bool painted = false;
  m_name->GetParent()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    painted = true;
    event.Skip();
  });
  editor->Move(0, 0);
  editor->Refresh();
  ASSERT_TRUE(WaitUntil([&] { return painted; })) << "the editor was never drawn";
  // The name field has always shown its frame: once that is on screen, the phrase field is too.
  ASSERT_TRUE(WaitUntil([&] { return FrameDrawn(m_name); })) << "the editor never reached the screen";
  EXPECT_TRUE(FrameDrawn(m_text)) << "the phrase field is drawn as bare background";
}

TEST_F(FixedPhraseEditorTest, MissingFileStartsEmptyAndSavesAnEmptyFile) {
  A_FiniteEditor* editor = Open();
  EXPECT_EQ(m_grid->GetNumberRows(), 0);
  Press(editor, "ID_BUTTON_SAVE");
  EXPECT_TRUE(m_program.Exists(FiniteList()));
  EXPECT_EQ(m_program.ReadFile(FiniteList()), "");
}

TEST_F(FixedPhraseEditorTest, ClickFillsTheFieldsAndOverrideWritesTheRowBack) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|one~two~three|\nB|b|\n")));
  A_FiniteEditor* editor = Open();
  ClickCell(editor, 0, 1);
  EXPECT_EQ(m_name->GetValue(), "A");
  EXPECT_EQ(m_text->GetValue(), "one\ntwo\nthree");
  EXPECT_TRUE(Enabled(editor, "ID_BUTTON_DB_UPDATE"));
  EXPECT_TRUE(Enabled(editor, "ID_BUTTON_DB_DEL"));
  EXPECT_TRUE(m_grid->IsInSelection(0, 0) && m_grid->IsInSelection(0, 1));

  m_name->SetValue("A2");
  m_text->SetValue("first\nsecond;third");  // a typed ";" is a line break too
  Press(editor, "ID_BUTTON_DB_UPDATE");
  EXPECT_EQ(GridCells(), (Cells{{"A2", "first;second;third"}, {"B", "b"}}));

  // A right click selects a row as well; an empty field stops the override.
  ClickCell(editor, 1, 0, wxEVT_GRID_CELL_RIGHT_CLICK);
  EXPECT_EQ(m_name->GetValue(), "B");
  m_text->Clear();
  m_name->SetValue("lost");
  Press(editor, "ID_BUTTON_DB_UPDATE");
  EXPECT_EQ(GridCells()[1], std::make_pair(wxString("B"), wxString("b")));

  // The refused "lost" is still only in the fields: closing after the save asks about it.
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(editor, "ID_BUTTON_SAVE"), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("A2|first~second~third|\nB|b|\n"));
}

TEST_F(FixedPhraseEditorTest, AppendKeepsTheFieldsAndAnEmptyRowIsDroppedOnTheNextOpening) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\n")));
  A_FiniteEditor* editor = Open();
  Press(editor, "ID_BUTTON_DB_NEWSAVE");  // both fields empty: accepted
  m_name->SetValue("New");
  m_text->SetValue("two\nlines");
  Press(editor, "ID_BUTTON_DB_NEWSAVE");
  EXPECT_EQ(m_name->GetValue(), "New");
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"", ""}, {"New", "two;lines"}}));
  Press(editor, "ID_BUTTON_SAVE");
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("A|a|\n||\nNew|two~lines|\n"));
  editor->Destroy();

  editor = Open();
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"New", "two;lines"}}));
}

TEST_F(FixedPhraseEditorTest, DeleteRemovesTheClickedRowAndDisablesUntilTheNextClick) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\nB|b|\nC|c|\n")));
  A_FiniteEditor* editor = Open();
  ClickCell(editor, 1, 0);
  Press(editor, "ID_BUTTON_DB_DEL");
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"C", "c"}}));
  EXPECT_FALSE(Enabled(editor, "ID_BUTTON_DB_DEL"));
  EXPECT_FALSE(Enabled(editor, "ID_BUTTON_DB_UPDATE"));
  EXPECT_TRUE(m_name->GetValue().empty());
  EXPECT_TRUE(m_text->GetValue().empty());

  // Without a selection in the grid (the cursor moved by keyboard) neither button acts.
  ClickCell(editor, 0, 0);
  m_grid->ClearSelection();
  m_text->SetValue("changed");
  Press(editor, "ID_BUTTON_DB_UPDATE");
  Press(editor, "ID_BUTTON_DB_DEL");
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"C", "c"}}));

  // "Clear" empties the fields only (the "changed" left in them is dropped on No).
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(ClickCell(editor, 1, 1), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(shown.size(), 1u);
  Press(editor, "ID_BUTTON_CLEAR");
  EXPECT_TRUE(m_name->GetValue().empty());
  EXPECT_TRUE(m_text->GetValue().empty());
  Press(editor, "ID_BUTTON_DB_DEL");
  Press(editor, "ID_BUTTON_SAVE");
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("A|a|\n"));
}

TEST_F(FixedPhraseEditorTest, ACellEditedInPlaceIsSavedEvenWhileItsEditorIsOpen) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\n")));
  A_FiniteEditor* editor = Open();
  m_grid->SetGridCursor(0, 1);
  m_grid->EnableCellEditControl();
  ASSERT_TRUE(m_grid->IsCellEditControlShown());
  wxGridCellEditor* cellEditor = m_grid->GetCellEditor(0, 1);
  auto* control = dynamic_cast<wxTextCtrl*>(cellEditor->GetControl());
  cellEditor->DecRef();
  ASSERT_TRUE(control);
  control->SetValue("x;y");
  Press(editor, "ID_BUTTON_SAVE");
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("A|x~y|\n"));
}

TEST_F(FixedPhraseEditorTest, CancelAndCloseBoxLeaveTheFileAsItWasAfterNo) {
  const std::string stored = "Alpha\nBeta\n";
  for (bool closeBox : {false, true}) {
    ASSERT_TRUE(m_program.WriteFile(FiniteList(), stored));
    A_FiniteEditor* editor = Open();
    ClickCell(editor, 0, 0);
    Press(editor, "ID_BUTTON_DB_DEL");
    Press(editor, "ID_BUTTON_DB_NEWSAVE");
    std::vector<ShownBox> shown;
    if (closeBox) {
      wxTEST_DIALOG(editor->Close(), ExpectMessage(&shown, wxID_NO));
    } else {
      wxTEST_DIALOG(Press(editor, "ID_BUTTON_CANCEL"), ExpectMessage(&shown, wxID_NO));
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message,
              "The list of fixed phrases has changes that have not been saved to the file.\nDo you want to save them?");
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(m_program.ReadFile(FiniteList()), stored);
    editor->Destroy();
  }
}

TEST_F(FixedPhraseEditorTest, AListThatCannotBeWrittenIsReportedAndTheEditsStay) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\n")));
  A_FiniteEditor* editor = Open();
  m_name->SetValue("B");
  m_text->SetValue("b");
  Press(editor, "ID_BUTTON_DB_NEWSAVE");
  BlockFile(FiniteList());

  wxString message, caption;
  wxTEST_DIALOG(Press(editor, "ID_BUTTON_SAVE"), ExpectMessage(&message, &caption));
  EXPECT_EQ(caption, editor->GetTitle()) << "titled by the window it is shown over";
  EXPECT_TRUE(message.Contains("could not be saved")) << message;
  EXPECT_TRUE(message.Contains(m_program.Abs(FiniteList()))) << message;
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"B", "b"}}));

  UnblockFile(FiniteList());
  Press(editor, "ID_BUTTON_SAVE");
  EXPECT_FALSE(editor->IsShown());
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("A|a|\nB|b|\n"));
}

TEST_F(FixedPhraseEditorTest, MainFrameCommandOpensItOnTheHeapAndTheListIsItsOnlyOutput) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), "Alpha\n"));
  auto openEditor = [this] {
    auto* editor = new A_FiniteEditor(m_frame, -1, wxDefaultPosition, wxDefaultSize);
    EXPECT_EQ(editor->ShowModal(), wxID_CANCEL);
  };
  wxTEST_DIALOG(openEditor(), ExpectDialog<A_FiniteEditor>([](A_FiniteEditor* editor) {
                  Named<wxTextCtrl>(editor, "ID_TEXTCTRL_THEMA")->SetValue("Sign");
                  Named<wxTextCtrl>(editor, "ID_TEXTCTRL_EDIT")->SetValue("Yours\nMe");
                  Press(editor, "ID_BUTTON_DB_NEWSAVE");
                  Press(editor, "ID_BUTTON_SAVE");
                }));
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("Alpha|Alpha|\nSign|Yours~Me|\n"));
}

// A name and a content typed into the fields, no row clicked: every road that would put other
// values into the fields, or close the editor, asks first, and each answer does what it says, in
// the fields, the grid and finite_list.cfg.
TEST_F(FixedPhraseEditorTest, EveryRoadThatWouldDropATypedPhraseAsksAndEachAnswerDoesWhatItSays) {
  const std::string stored = Bytes("A|a|\nB|b|\n");
  const std::string withTyped = Bytes("A|a|\nB|b|\nNew|typed~text|\n");
  const Cells storedCells{{"A", "a"}, {"B", "b"}};
  const Cells withTypedCells{{"A", "a"}, {"B", "b"}, {"New", "typed;text"}};
  const struct Road {
    const char* what;
    std::function<void(A_FiniteEditor*)> take;
    bool closes;
    Cells fieldsAfter;  // the fields once the road went on: {name, text}
  } roads[] = {
      {"a click on another row's cell", [this](A_FiniteEditor* e) { ClickCell(e, 1, 1); }, false, {{"B", "b"}}},
      {"a right click on a row", [this](A_FiniteEditor* e) { ClickCell(e, 0, 0, wxEVT_GRID_CELL_RIGHT_CLICK); },
       false, {{"A", "a"}}},
      {"Clear", [](A_FiniteEditor* e) { Press(e, "ID_BUTTON_CLEAR"); }, false, {{"", ""}}},
      {"Cancel", [](A_FiniteEditor* e) { Press(e, "ID_BUTTON_CANCEL"); }, true, {}},
      {"the close box", [](A_FiniteEditor* e) { e->Close(); }, true, {}},
      {"Escape", [](A_FiniteEditor* e) { PressEscape(e); }, true, {}},
      // The list is written as pressed; the question is about the phrase in the fields.
      {"Save file", [](A_FiniteEditor* e) { Press(e, "ID_BUTTON_SAVE"); }, true, {}},
  };
  const struct {
    int answer;
    const char* why;
  } answers[] = {
      {wxID_YES, "the phrase goes into the list (and, on a close, into the file)"},
      {wxID_NO, "the phrase is dropped, the road goes on"},
      {wxID_CANCEL, "nothing happens: the editor stays with the phrase"},
  };
  for (const Road& road : roads) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(road.what) + ": " + a.why);
      ASSERT_TRUE(m_program.WriteFile(FiniteList(), stored));
      A_FiniteEditor* editor = Open();
      m_name->SetValue("New");
      m_text->SetValue("typed\ntext");

      std::vector<ShownBox> shown;
      wxTEST_DIALOG(road.take(editor), ExpectMessage(&shown, a.answer));
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].buttons, "Yes|No|Cancel");
      EXPECT_EQ(shown[0].caption, "Fixed phrase");
      EXPECT_TRUE(shown[0].message.StartsWith("The phrase in the fields has changes")) << shown[0].message;

      const bool wentOn = a.answer != wxID_CANCEL;
      EXPECT_EQ(editor->IsShown(), !(road.closes && wentOn));
      if (!wentOn || !road.closes) {
        const Cells fields = wentOn ? road.fieldsAfter : Cells{{"New", "typed\ntext"}};
        EXPECT_EQ(m_name->GetValue(), fields[0].first);
        EXPECT_EQ(m_text->GetValue(), fields[0].second);
      }
      if (!road.closes) {
        EXPECT_EQ(GridCells(), a.answer == wxID_YES ? withTypedCells : storedCells);
      }
      EXPECT_EQ(m_program.ReadFile(FiniteList()), road.closes && a.answer == wxID_YES ? withTyped : stored);
      editor->Destroy();
    }
  }
}

TEST_F(FixedPhraseEditorTest, AnEditedRowGoesBackIntoItsOwnRowAndDeleteKeepsTypedFields) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\nB|b|\nC|c|\n")));
  A_FiniteEditor* editor = Open();
  // Loaded rows, untouched, and emptied fields ask nothing.
  EXPECT_NO_DIALOG(ClickCell(editor, 0, 0));
  EXPECT_NO_DIALOG(ClickCell(editor, 1, 0));
  m_name->Clear();
  m_text->Clear();
  EXPECT_NO_DIALOG(ClickCell(editor, 2, 0));

  // Yes puts an edited row back where it came from.
  m_text->SetValue("c2");
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(ClickCell(editor, 0, 1), ExpectMessage(&shown, wxID_YES));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"B", "b"}, {"C", "c2"}}));
  EXPECT_EQ(m_text->GetValue(), "a");

  // Deleting the row of an edited phrase keeps the fields: the phrase now belongs to no row, and
  // Yes on closing adds it as a new one.
  m_text->SetValue("a2");
  Press(editor, "ID_BUTTON_DB_DEL");
  EXPECT_EQ(GridCells(), (Cells{{"B", "b"}, {"C", "c2"}}));
  EXPECT_EQ(m_name->GetValue(), "A");
  EXPECT_EQ(m_text->GetValue(), "a2");
  shown.clear();
  wxTEST_DIALOG(Press(editor, "ID_BUTTON_CANCEL"), ExpectMessage(&shown, wxID_YES));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].message.StartsWith("The phrase in the fields and the list of fixed phrases")) << shown[0].message;
  EXPECT_FALSE(editor->IsShown());
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("B|b|\nC|c2|\nA|a2|\n"));
}

TEST_F(FixedPhraseEditorTest, YesOnAListThatCannotBeWrittenStaysWithTheWork) {
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("A|a|\n")));
  A_FiniteEditor* editor = Open();
  m_name->SetValue("B");
  m_text->SetValue("b");
  BlockFile(FiniteList());
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(editor, "ID_BUTTON_CANCEL"), ExpectMessage(&shown, wxID_YES), ExpectMessage(&shown));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].message.Contains("could not be saved")) << shown[1].message;
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(GridCells(), (Cells{{"A", "a"}, {"B", "b"}}));
  EXPECT_EQ(m_name->GetValue(), "B");
  UnblockFile(FiniteList());
}

// After "Add to the list" the fields belong to no row: what is typed over them next is a new
// entry on every road that asks, and only a row the user loaded is written over, by name.
TEST_F(FixedPhraseEditorTest, APhraseTypedAfterAddingIsANewEntryAndOnlyALoadedRowIsWrittenOver) {
  const struct {
    const char* what;
    std::function<void(A_FiniteEditor*)> road;
    bool closes;
  } roads[] = {
      {"Cancel", [](A_FiniteEditor* e) { Press(e, "ID_BUTTON_CANCEL"); }, true},
      {"a click on another row", [this](A_FiniteEditor* e) { ClickCell(e, 0, 0); }, false},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("P1|one|\nP2|two|\n")));
    A_FiniteEditor* editor = Open();
    m_name->SetValue("P3");
    m_text->SetValue("three");
    Press(editor, "ID_BUTTON_DB_NEWSAVE");
    EXPECT_FALSE(Enabled(editor, "ID_BUTTON_DB_UPDATE")) << "no row was chosen to be overwritten";
    m_name->SetValue("P4");
    m_text->SetValue("four");

    std::vector<ShownBox> shown;
    wxTEST_DIALOG(r.road(editor), ExpectMessage(&shown, wxID_YES));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].message.EndsWith("\n\nYes adds them to the list as a new row.")) << shown[0].message;
    const Cells fourRows{{"P1", "one"}, {"P2", "two"}, {"P3", "three"}, {"P4", "four"}};
    if (r.closes) {
      EXPECT_FALSE(editor->IsShown());
      EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("P1|one|\nP2|two|\nP3|three|\nP4|four|\n"));
    } else {
      EXPECT_EQ(GridCells(), fourRows);
      EXPECT_EQ(m_name->GetValue(), "P1");
      editor->Destroy();
    }
  }

  // A row the user loaded and changed goes back into that row, and the question says which.
  ASSERT_TRUE(m_program.WriteFile(FiniteList(), Bytes("P1|one|\nP2|two|\n")));
  A_FiniteEditor* editor = Open();
  ClickCell(editor, 1, 1);
  m_text->SetValue("two, changed");
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(editor, "ID_BUTTON_CANCEL"), ExpectMessage(&shown, wxID_YES));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].message.EndsWith("\n\nYes writes them over row 2 (\"P2\").")) << shown[0].message;
  EXPECT_EQ(m_program.ReadFile(FiniteList()), Bytes("P1|one|\nP2|two, changed|\n"));
}
