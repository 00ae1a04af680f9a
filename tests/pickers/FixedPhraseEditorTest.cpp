// The fixed-phrase list editor: the exact bytes of finite_list.cfg after "Save file" for the entry
// form, the older plain form and empty rows; row editing through the fields; Cancel writes nothing;
// a list that cannot be written is reported and the edits stay.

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

  Press(editor, "ID_BUTTON_SAVE");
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

  // "Clear" empties the fields only.
  ClickCell(editor, 1, 1);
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

TEST_F(FixedPhraseEditorTest, CancelAndCloseBoxLeaveTheFileAsItWas) {
  const std::string stored = "Alpha\nBeta\n";
  for (bool closeBox : {false, true}) {
    ASSERT_TRUE(m_program.WriteFile(FiniteList(), stored));
    A_FiniteEditor* editor = Open();
    ClickCell(editor, 0, 0);
    Press(editor, "ID_BUTTON_DB_DEL");
    Press(editor, "ID_BUTTON_DB_NEWSAVE");
    if (closeBox)
      editor->Close();
    else
      Press(editor, "ID_BUTTON_CANCEL");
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
  EXPECT_EQ(caption, "Message");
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
