// The saved searches of the advanced dialog: loading the grid, choosing a row by its label,
// loading a row into the controls, adding, overriding and deleting rows, and "Save file" with the
// exact bytes it writes, or its report when the file cannot be written; the question before rows
// the file does not hold are dropped, and before a loaded row replaces a typed condition.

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
  Tick(&dialog, 1);  // cleared by the double click, once the user lets it go
  ClickLabel(&dialog, 2);
  std::vector<ShownBox> asked;
  wxTEST_DIALOG(ClickLabel(&dialog, 2, wxEVT_GRID_LABEL_LEFT_DCLICK), ExpectMessage(&asked, wxID_NO));
  EXPECT_EQ(asked.size(), 1u);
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

namespace {

const char* const kListQuestion =
    "The list of saved searches has changes that are not in the file.\nDo you want to save the file?|Advanced Search";
const char* const kConditionQuestion =
    "The search condition you entered is in no row of the list.\nDo you want to add it to the list before the "
    "chosen row replaces it?|Advanced Search";

// A way the user ends the dialog.
struct Ending {
  const char* name;
  std::function<void(wxDialog*)> end;
  bool searches;  // ends with a search that sets m_ok
};

const Ending kEndings[] = {
    {"Cancel", [](wxDialog* d) { Press(d, "ID_BUTTON_CENCEL"); }, false},
    {"Search at the bottom", [](wxDialog* d) { Press(d, "ID_BUTTON_SEARCH2"); }, true},
    {"Search on the panel", [](wxDialog* d) { Press(d, "ID_BUTTON_FIND"); }, true},
    {"Escape", [](wxDialog* d) { PressEscape(d, "ID_TEXTCTRL_TEXT_ALL"); }, false},
    {"the close box", [](wxDialog* d) { d->Close(); }, false},
};

}  // namespace

// Rows added, overwritten, deleted or typed into change only the grid; ending the dialog with them
// asks whether to write the file: Yes writes it and ends, No ends without it, Cancel stays.
TEST_F(SavedSearchesTest, EndingWithRowsTheFileLacksAsksFirst) {
  const struct {
    const char* why;
    std::function<void(wxDialog*)> change;
    const char* written;  // the file after Yes
  } changes[] = {
      {"Save in DB",
       [](wxDialog* d) {
         Type(d, "ID_TEXTCTRL_THEMA", "snowy");
         Tick(d, 4);
         Press(d, "ID_BUTTON_DB_NEWSAVE");
       },
       "a|Rain ~~~~~~~~~|\nb|Snow ~~~~~~~~~|\nsnowy|Snow ~~~~~~~~~|\n"},
      {"Override on DB",
       [](wxDialog* d) {
         ClickLabel(d, 0);
         Type(d, "ID_TEXTCTRL_THEMA", "a2");
         Press(d, "ID_BUTTON_DB_UPDATE");
       },
       "a2|~~~~~~~~~|\nb|Snow ~~~~~~~~~|\n"},
      {"Delete from DB",
       [](wxDialog* d) {
         ClickLabel(d, 0);
         Press(d, "ID_BUTTON_DB_DEL");
       },
       "b|Snow ~~~~~~~~~|\n"},
      {"a cell typed", [](wxDialog* d) { Grid(d)->SetCellValue(1, 0, "renamed"); },
       "a|Rain ~~~~~~~~~|\nrenamed|Snow ~~~~~~~~~|\n"},
      {"a cell still being typed in",
       [](wxDialog* d) {
         wxGrid* grid = Grid(d);
         grid->SetGridCursor(1, 0);
         grid->EnableCellEditControl();
         ASSERT_TRUE(grid->IsCellEditControlShown());
         wxGridCellEditor* editor = grid->GetCellEditor(1, 0);
         auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
         editor->DecRef();
         ASSERT_TRUE(field);
         field->ChangeValue("being typed");
       },
       "a|Rain ~~~~~~~~~|\nbeing typed|Snow ~~~~~~~~~|\n"},
  };
  const char* const before = "a|Rain ~~~~~~~~~|\nb|Snow ~~~~~~~~~|\n";
  for (const Ending& ending : kEndings) {
    for (const auto& change : changes) {
      for (int answer : {wxID_YES, wxID_NO, wxID_CANCEL}) {
        SCOPED_TRACE(std::string(ending.name) + " after " + change.why + ", answered " +
                     (answer == wxID_YES ? "Yes" : answer == wxID_NO ? "No" : "Cancel"));
        WriteList(before);
        HtmlViewDetailedSearch dialog("", m_records, m_frame);
        std::vector<ShownBox> shown;
        bool stayed = false;
        const int code = RunModal(dialog, [&] {
          change.change(&dialog);
          wxTEST_DIALOG(ending.end(&dialog), ExpectMessage(&shown, answer));
          stayed = dialog.IsModal();
          if (stayed) {
            // Cancel kept the dialog with the rows as Yes would have written them; the user ends it
            // now, dropping them.
            std::string rows;
            for (std::string row : Rows(&dialog)) rows += row.replace(row.find('='), 1, "|") + "|\n";
            EXPECT_EQ(rows, change.written);
            EXPECT_FALSE(dialog.m_ok) << "no search ran";
            EXPECT_EQ(ReadList(), before);
            wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_CENCEL"), ExpectMessage(&shown, wxID_NO));
          }
        });
        EXPECT_NE(code, wxID_ABORT) << "the dialog ended";
        EXPECT_EQ(stayed, answer == wxID_CANCEL);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(ShownText(shown), answer == wxID_CANCEL ? wxString(kListQuestion) + "\n" + kListQuestion
                                                          : wxString(kListQuestion));
        EXPECT_EQ(shown.front().buttons, "Yes|No|Cancel");
        EXPECT_EQ(ReadList(), answer == wxID_YES ? change.written : before);
        EXPECT_EQ(dialog.m_ok, ending.searches && answer != wxID_CANCEL);
      }
    }
  }
}

TEST_F(SavedSearchesTest, EndingAsksNothingWhenTheFileHoldsTheRows) {
  const struct {
    const char* why;
    std::function<void(wxDialog*)> act;
  } cases[] = {
      {"nothing changed", [](wxDialog*) {}},
      {"a row chosen and a condition typed, but no row changed",
       [](wxDialog* d) {
         ClickLabel(d, 0);
         Tick(d, 5);
       }},
      {"a row added, then the file saved", [](wxDialog* d) {
         Press(d, "ID_BUTTON_DB_NEWSAVE");
         Press(d, "ID_BUTTON_SAVE");
       }},
      {"a cell typed and typed back", [](wxDialog* d) {
         Grid(d)->SetCellValue(0, 0, "x");
         Grid(d)->SetCellValue(0, 0, "a");
       }},
  };
  for (const Ending& ending : kEndings) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(ending.name) + ": " + c.why);
      WriteList("a|Rain ~~~~~~~~~|\n");
      HtmlViewDetailedSearch dialog("", m_records, m_frame);
      const int code = RunModal(dialog, [&] {
        c.act(&dialog);
        EXPECT_NO_DIALOG(ending.end(&dialog));
      });
      EXPECT_NE(code, wxID_ABORT);
      EXPECT_EQ(dialog.m_ok, ending.searches);
    }
  }
}

// "Yes" whose file cannot be written keeps the dialog and its rows; the info text says why.
TEST_F(SavedSearchesTest, AYesWhoseWriteFailsStays) {
  WriteList("a|Rain ~~~~~~~~~|\n");
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  bool stayed = false;
  RunModal(dialog, [&] {
    Press(&dialog, "ID_BUTTON_DB_NEWSAVE");
    BlockFile(kSearchList);
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_SEARCH2"), ExpectMessage(nullptr, wxID_YES));
    stayed = dialog.IsModal();
    EXPECT_TRUE(Info(&dialog).Contains("search_list.cfg"));
    EXPECT_EQ(Rows(&dialog).size(), 2u);
    EXPECT_FALSE(dialog.m_ok);
    UnblockFile(kSearchList);
    wxTEST_DIALOG(Press(&dialog, "ID_BUTTON_CENCEL"), ExpectMessage(nullptr, wxID_NO));
  });
  EXPECT_TRUE(stayed);
}

// A double click on a row label loads that row over the controls. A condition typed into them that
// no row holds is asked about first (Yes adds it as a row, No lets it go, Cancel keeps it); a
// double click on a column label loads nothing and leaves the controls alone.
TEST_F(SavedSearchesTest, LoadingARowOverATypedConditionAsksFirst) {
  const char* const list = "a|Rain ~~~~~~~~~|\nb|Snow ~~~~~~~~~|\n";
  struct Case {
    const char* why;
    std::function<void(wxDialog*)> before;
    int answer;  // 0: no question
    bool loads;
    std::vector<std::string> rows;
  };
  const std::vector<std::string> fileRows = {"a=Rain ~~~~~~~~~", "b=Snow ~~~~~~~~~"};
  const auto typeCondition = [](wxDialog* d) {
    Type(d, "ID_TEXTCTRL_THEMA", "mine");
    Tick(d, 1);
    Type(d, "ID_TEXTCTRL_TEXT_ALL", "pear");
  };
  const Case cases[] = {
      {"nothing typed: the opener's condition is loaded over", [](wxDialog*) {}, 0, true, fileRows},
      {"typed, Yes: kept as a new row, then the row loaded", typeCondition, wxID_YES, true,
       {"a=Rain ~~~~~~~~~", "b=Snow ~~~~~~~~~", "mine=Sun Cloud ~~~~~~pear~~~"}},
      {"typed, No: the row loaded over it", typeCondition, wxID_NO, true, fileRows},
      {"typed, Cancel: the controls keep it", typeCondition, wxID_CANCEL, false, fileRows},
      {"typed and added with Save in DB: nothing to lose",
       [&typeCondition](wxDialog* d) {
         typeCondition(d);
         Press(d, "ID_BUTTON_DB_NEWSAVE");
       },
       0, true, {"a=Rain ~~~~~~~~~", "b=Snow ~~~~~~~~~", "mine=Sun Cloud ~~~~~~pear~~~"}},
      {"typed, then cleared with Clear",
       [&typeCondition](wxDialog* d) {
         typeCondition(d);
         Press(d, "ID_BUTTON_CLEAR");
       },
       0, true, fileRows},
      {"a row loaded and left as it was", [](wxDialog* d) { ClickLabel(d, 0, wxEVT_GRID_LABEL_LEFT_DCLICK); }, 0, true,
       fileRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WriteList(list);
    // The opener's last condition: the dialog opens on it.
    HtmlViewDetailedSearch dialog(RecordText("Cloud ~~~~~~~~~"), m_records, m_frame);
    c.before(&dialog);
    std::vector<ShownBox> shown;
    ClickLabel(&dialog, 1);
    if (c.answer) {
      wxTEST_DIALOG(ClickLabel(&dialog, 1, wxEVT_GRID_LABEL_LEFT_DCLICK), ExpectMessage(&shown, c.answer));
      EXPECT_EQ(ShownText(shown), kConditionQuestion);
    } else {
      EXPECT_NO_DIALOG(ClickLabel(&dialog, 1, wxEVT_GRID_LABEL_LEFT_DCLICK));
    }
    EXPECT_EQ(Rows(&dialog), c.rows);
    if (c.loads) {
      EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_THEMA"), "b");
      for (int box = 1; box <= 19; ++box) EXPECT_EQ(Ticked(&dialog, box), box == 4) << "box " << box;
      EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ALL"), "");
    } else {
      EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_THEMA"), "mine");
      EXPECT_TRUE(Ticked(&dialog, 1));
      EXPECT_TRUE(Ticked(&dialog, 2)) << "the opener's condition stays too";
      EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ALL"), "pear");
    }
  }

  // A column label or the corner names no row: nothing is asked, loaded or emptied.
  WriteList(list);
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  typeCondition(&dialog);
  EXPECT_NO_DIALOG(ClickLabel(&dialog, -1, wxEVT_GRID_LABEL_LEFT_DCLICK));
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_THEMA"), "mine");
  EXPECT_TRUE(Ticked(&dialog, 1));
  EXPECT_EQ(FieldText(&dialog, "ID_TEXTCTRL_TEXT_ALL"), "pear");
}

// "Override on DB" with a start date that is no date tells it, and the chosen row keeps its name and
// condition.
TEST_F(SavedSearchesTest, OverrideWithADateThatIsNoDateIsToldAndTheRowStays) {
  WriteList("rainy|Rain ~~~~~~~~~|\n");
  HtmlViewDetailedSearch dialog("", m_records, m_frame);
  dialog.Show();
  ClickLabel(&dialog, 0);
  ASSERT_TRUE(Enabled(&dialog, "ID_BUTTON_DB_UPDATE"));
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_THEMA")->ChangeValue("snowy");
  Type(&dialog, "ID_TEXTCTRL_FINDINTIME", "5.1.2010");
  AnswerEveryBox boxes;
  Press(&dialog, "ID_BUTTON_DB_UPDATE");
  EXPECT_EQ(ShownText(boxes.Shown()),
            "The start date \"5.1.2010\" is not a date.\nPlease enter it as year/month/day, such as 2024/03/01, or "
            "leave the field empty.|Advanced Search");
  EXPECT_EQ(Rows(&dialog), std::vector<std::string>{"rainy=Rain ~~~~~~~~~"});
}
