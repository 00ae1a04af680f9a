// The saved searches of the advanced dialog: loading the grid, choosing a row by its label,
// loading a row into the controls, adding, overriding and deleting rows, and "Save file" with the
// exact bytes it writes, or its report when the file cannot be written.

#include "SearchFixture.h"

#include "search/HtmlViewDetailedSearch.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/stattext.h>

namespace {

const char* const kSearchList = "kestrum/search_list.cfg";

wxGrid* Grid(wxWindow* dialog) { return Named<wxGrid>(dialog, "ID_GRID_SEARCHDB"); }

// The rows of the grid, readable: "name=condition" each.
std::vector<std::string> Rows(wxWindow* dialog) {
  std::vector<std::string> rows;
  wxGrid* grid = Grid(dialog);
  for (int row = 0; grid && row < grid->GetNumberRows(); ++row)
    rows.push_back(Readable(grid->GetCellValue(row, 0) + "=" + grid->GetCellValue(row, 1)));
  return rows;
}

// A click or double click on a row label (-1: a column label).
void ClickLabel(wxWindow* dialog, int row, wxEventType type = wxEVT_GRID_LABEL_LEFT_CLICK) {
  wxGrid* grid = Grid(dialog);
  wxGridEvent event(grid->GetId(), type, grid, row, -1);
  grid->GetEventHandler()->ProcessEvent(event);
}

bool Enabled(wxWindow* dialog, const char* button) { return Named<wxButton>(dialog, button)->IsEnabled(); }

wxString Info(wxWindow* dialog) { return Named<wxStaticText>(dialog, "ID_STATICTEXT_INFO")->GetLabel(); }

class SavedSearchesTest : public SearchDiaryTest {
 protected:
  void WriteList(const std::string& readable) {
    ASSERT_TRUE(m_program.WriteFile(kSearchList, std::string(RecordText(readable).utf8_str())));
  }
  std::string ReadList() const { return Readable(wxString::FromUTF8(m_program.ReadFile(kSearchList).c_str())); }
};

}  // namespace

TEST_F(SavedSearchesTest, GridShowsTheFileRowsInOrder) {
  WriteList("rainy|Rain ~~~~~~~~~|\n||\nonly a name\n|~~~~~~apple~~~|\n");
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  // An empty row makes no row; a line without U+0007 is all name.
  EXPECT_EQ(Rows(&dialog), (std::vector<std::string>{"rainy=Rain ~~~~~~~~~", "only a name=", "=~~~~~~apple~~~"}));
  EXPECT_EQ(Grid(&dialog)->GetColLabelValue(1), "Search content");
  EXPECT_FALSE(Enabled(&dialog, "ID_BUTTON_DB_UPDATE"));
  EXPECT_FALSE(Enabled(&dialog, "ID_BUTTON_DB_DEL"));
}

TEST_F(SavedSearchesTest, MissingFileGivesAnEmptyGridAndIsCreated) {
  if (m_program.Exists(kSearchList)) wxRemoveFile(m_program.Abs(kSearchList));
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  EXPECT_TRUE(Rows(&dialog).empty());
  EXPECT_TRUE(m_program.Exists(kSearchList));
}

TEST_F(SavedSearchesTest, LabelClickChoosesARowAndEnablesItsButtons) {
  WriteList("a|Rain ~~~~~~~~~|\nb|Snow ~~~~~~~~~|\n");
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  ClickLabel(&dialog, -1);  // a column label chooses nothing
  EXPECT_FALSE(Enabled(&dialog, "ID_BUTTON_DB_UPDATE"));
  ClickLabel(&dialog, 1);
  EXPECT_TRUE(Enabled(&dialog, "ID_BUTTON_DB_UPDATE"));
  EXPECT_TRUE(Enabled(&dialog, "ID_BUTTON_DB_DEL"));
  EXPECT_TRUE(Grid(&dialog)->IsInSelection(1, 0));
  EXPECT_FALSE(Grid(&dialog)->IsInSelection(0, 0));
  // The controls are not touched by a single click.
  for (int box = 1; box <= 19; ++box) EXPECT_FALSE(Ticked(&dialog, box));

  Press(&dialog, "ID_BUTTON_DB_DEL");
  EXPECT_EQ(Rows(&dialog), std::vector<std::string>{"a=Rain ~~~~~~~~~"});
  EXPECT_FALSE(Enabled(&dialog, "ID_BUTTON_DB_UPDATE"));
  EXPECT_FALSE(Enabled(&dialog, "ID_BUTTON_DB_DEL"));
  // The file changes only with "Save file".
  EXPECT_EQ(ReadList(), "a|Rain ~~~~~~~~~|\nb|Snow ~~~~~~~~~|\n");
}

TEST_F(SavedSearchesTest, DoubleClickLoadsARowAndOverrideWritesItBack) {
  WriteList("a|Rain ~~~~~~~~~|\nb|Snow ~~~~~~~~~|\nc| (月)  ~2010/1/4~~category ~~~pear~~~|\n");
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  dialog.Show();
  PumpEvents();
  Tick(&dialog, 1);  // cleared by the double click
  ClickLabel(&dialog, 2);
  ClickLabel(&dialog, 2, wxEVT_GRID_LABEL_LEFT_DCLICK);
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_THEMA"), "c");
  for (int box = 1; box <= 19; ++box) EXPECT_EQ(Ticked(&dialog, box), box == 8) << "box " << box;
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_FINDINTIME"), "2010/1/4");
  EXPECT_EQ(SelectedItems(&dialog, "ID_LISTBOX_KEY_ALL"), std::vector<int>{1});
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ALL"), "pear");

  Type(&dialog, "ID_TEXTCTRL_THEMA", "c2");
  Tick(&dialog, 3);
  Press(&dialog, "ID_BUTTON_DB_UPDATE");
  EXPECT_EQ(Rows(&dialog)[2], "c2=Rain  (月)  ~2010/1/4~~category ~~~pear~~~");
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_FALSE(dialog.m_ok);

  // A click into a cell clears the grid's selection: Override and Delete then do nothing.
  Grid(&dialog)->ClearSelection();
  Press(&dialog, "ID_BUTTON_DB_DEL");
  EXPECT_EQ(Rows(&dialog).size(), 3u);
  dialog.Hide();
}

TEST_F(SavedSearchesTest, SaveInDbAddsTheControlsAsARow) {
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  Press(&dialog, "ID_BUTTON_DB_NEWSAVE");  // an empty name is taken as it stands
  Type(&dialog, "ID_TEXTCTRL_THEMA", "snowy");
  Tick(&dialog, 4);
  Press(&dialog, "ID_BUTTON_DB_NEWSAVE");
  EXPECT_EQ(Rows(&dialog), (std::vector<std::string>{"=~~~~~~~~~", "snowy=Snow ~~~~~~~~~"}));
  EXPECT_FALSE(dialog.m_ok);
}

TEST_F(SavedSearchesTest, SaveFileWritesEveryRowAndReloadsTheSame) {
  WriteList("a|Rain ~~~~~~~~~|\n");
  {
    HtmlViewDetailedSearch dialog("", m_records, m_frame);
    wxGrid* grid = Grid(&dialog);
    Type(&dialog, "ID_TEXTCTRL_THEMA", "b");
    Press(&dialog, "ID_BUTTON_DB_NEWSAVE");
    grid->AppendRows(1);  // a row left empty
    grid->AppendRows(1);
    // Cells edited in place, with a pasted line break and U+0007.
    grid->SetCellValue(3, 0, RecordText("two\nlines|"));
    grid->SetCellValue(3, 1, RecordText("Sun ~~~~~~~~~"));
    Press(&dialog, "ID_BUTTON_SAVE");
    EXPECT_EQ(Info(&dialog), "Save completed");
    EXPECT_EQ(ReadList(), "a|Rain ~~~~~~~~~|\nb|~~~~~~~~~|\n||\ntwolines|Sun ~~~~~~~~~|\n");
  }
  HtmlViewDetailedSearch again("", m_records, m_frame);
  EXPECT_EQ(Rows(&again), (std::vector<std::string>{"a=Rain ~~~~~~~~~", "b=~~~~~~~~~", "twolines=Sun ~~~~~~~~~"}));

  // An emptied grid writes an empty file.
  for (int i = 0; i < 3; ++i) {
    ClickLabel(&again, 0);
    Press(&again, "ID_BUTTON_DB_DEL");
  }
  Press(&again, "ID_BUTTON_SAVE");
  EXPECT_EQ(ReadList(), "");
}

TEST_F(SavedSearchesTest, AnUnwritableListIsReportedAndTheRowsStay) {
  WriteList("a|Rain ~~~~~~~~~|\n");
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  Press(&dialog, "ID_BUTTON_DB_NEWSAVE");
  BlockFile(kSearchList);
  Press(&dialog, "ID_BUTTON_SAVE");
  EXPECT_NE(Info(&dialog), "Save completed");
  EXPECT_TRUE(Info(&dialog).Contains("search_list.cfg"));
  EXPECT_EQ(Rows(&dialog).size(), 2u);
  EXPECT_TRUE(wxDirExists(m_program.Abs(kSearchList)));
  UnblockFile(kSearchList);
}
