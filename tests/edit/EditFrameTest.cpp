// The record edit frame on a real diary: its period lists, loads, find, replace, sort, the save
// commands and their questions, and a row handed to a memo window and back.

#include "EditFrameFixture.h"

#include "support/OwnedMemo.h"
#include "support/ShownLanguage.h"
#include "support/WriteLimit.h"

#include <wx/filename.h>

#include <functional>
#include <optional>

namespace {

// Three January records that several tests share: row 0 holds "tea" in its diary and the keyword
// items "tea" and "green tea", row 1 holds the diary "Tea party" with a capital T and the item
// "teapot", and row 2 has no weather and no keywords. The find and replace cases below count their
// hits from exactly these texts.
const char* const kJanuary =
    "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|green tea time|tea^green tea^|L||||\n"
    "5|1002|2024/01/06 (Sat) 09:00:00|Cloud|Party|Tea party|teapot^|L||||\n"
    "5|1003|2024/01/07 (Sun) 08:00:00||Rest|nothing||L||||\n";

}  // namespace

TEST_F(EditFrameTest, ListsCountEveryMonthAndEveryYearAndTheNewestMonthIsShown) {
  struct Case {
    const char* language;
    std::vector<const char*> months;
    std::vector<const char*> years;
  };
  // Both languages list the same periods, and only the label format follows GEN_LANGUAGE. Each
  // label starts with two spaces, which ChooseYear relies on, and ends with the record count: 2024
  // counts 3 January records plus 1 February record, and 2023 is listed with 0 although no file of
  // it is registered.
  const Case cases[] = {
      {"en_GB", {"  2022/11  (2) ", "  2024/01  (3) ", "  2024/02  (1) "}, {"  2022  (2) ", "  2023  (0) ", "  2024  (4) "}},
      {"ja_JP",
       {"  2022年11月  (2) ", "  2024年01月  (3) ", "  2024年02月  (1) "},
       {"  2022年  (2) ", "  2023年  (0) ", "  2024年  (4) "}},
  };
  // The registrations add up: every file Month writes stays listed, so the frame sees 2022/11,
  // 2024/01 and 2024/02.
  Month("202211.txt", "5|1|2022/11/01 (Tue) 10:00:00|||a||L||||\n5|2|2022/11/02 (Wed) 10:00:00|||b||L||||\n");
  Month("202401.txt", kJanuary);
  Month("202402.txt", "5|1004|2024/02/01 (Thu) 10:00:00|||feb||L||||\n");
  for (const Case& c : cases) {
    // The language is stored before Open, so the frame is built with it; each pass destroys its
    // frame so that the next pass starts fresh.
    StoreSettings({wxString("GEN_LANGUAGE=") + c.language});
    Open();
    ASSERT_EQ(m_edit->m_monthList->GetCount(), c.months.size());
    for (size_t i = 0; i < c.months.size(); ++i)
      EXPECT_EQ(m_edit->m_monthList->GetString(i), wxString::FromUTF8(c.months[i])) << c.language;
    ASSERT_EQ(m_edit->m_yearList->GetCount(), c.years.size());
    for (size_t i = 0; i < c.years.size(); ++i)
      EXPECT_EQ(m_edit->m_yearList->GetString(i), wxString::FromUTF8(c.years[i])) << c.language;
    // On open, the last month entry, 2024/02, is selected and loaded while the year list stays
    // unselected, so the grid holds only the record "feb".
    EXPECT_EQ(m_edit->m_monthList->GetSelection(), 2);
    EXPECT_EQ(m_edit->m_yearList->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Column(m_edit->m_colDiary), "feb");
    // The fixture loads no wx catalog, so the status, the title and the window name stay English
    // under ja_JP too; only the list labels change.
    EXPECT_EQ(Status(1), "Month");
    EXPECT_EQ(m_edit->GetTitle(), "Edit");
    EXPECT_EQ(m_edit->GetName(), "wxID_ANY");
    m_edit->Destroy();
    PumpEvents();
  }

  // This frame opens under ja_JP, the language stored last; ChooseYear still finds "  2023年  (0) "
  // because it matches only the label's start, "  2023".
  Open();
  ChooseYear("2023");
  // A year that holds no records empties the grid and clears the month selection.
  EXPECT_EQ(m_edit->m_grid->GetNumberRows(), 0) << "a year without month files";
  EXPECT_EQ(Status(1), "Year");
  EXPECT_EQ(m_edit->m_monthList->GetSelection(), wxNOT_FOUND);
}

TEST_F(EditFrameTest, ListsGrowPastAHundredEntries) {
  // Registers 110 January files, 1915 through 2024, without writing any of them, and then one
  // February file with one record. That gives 110 + 1 = 111 month entries and 110 year entries,
  // because 2024 holds both files; 2024 counts (1) because its January file holds nothing.
  wxArrayString registry;
  for (int year = 1915; year <= 2024; ++year) registry.Add(wxString::Format("NEW_GEN_DATA_FILE=%d01.txt", year));
  ASSERT_TRUE(Index().SaveSettings(registry));
  Month("202402.txt", "5|1|2024/02/01 (Thu) 10:00:00|||last||L||||\n");
  Open();
  EXPECT_EQ(m_edit->m_monthList->GetCount(), 111u);
  EXPECT_EQ(m_edit->m_yearList->GetCount(), 110u);
  EXPECT_EQ(m_edit->m_yearList->GetString(109), "  2024  (1) ");
  EXPECT_EQ(Column(m_edit->m_colDiary), "last");
}

TEST_F(EditFrameTest, WithoutARegisteredMonthSaveWritesNothingAndSaveAndCloseOnlyCloses) {
  // With no month registered, both lists and the grid stay empty; Save must not leave
  // DataIsChanged.flg, the mark that a written save leaves, as the month save test shows.
  Open();
  EXPECT_EQ(m_edit->m_monthList->GetCount(), 0u);
  EXPECT_EQ(m_edit->m_yearList->GetCount(), 0u);
  EXPECT_EQ(m_edit->m_grid->GetNumberRows(), 0);
  EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"));
  EXPECT_FALSE(m_program.Exists("kestrum/DataIsChanged.flg"));
  EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVEEND"));
  // The frame is destroyed later in the event loop, so its weak reference is polled until it turns
  // null instead of being checked at once.
  EXPECT_TRUE(WaitUntil([&] { return !m_edit; }));
}

TEST_F(EditFrameTest, AYearShowsItsMonthsInOrderAndAMonthOnlyItsFile) {
  Month("202012.txt", "5|1|2020/12/01 (Tue) 10:00:00|||dec||L||||\n");
  Month("202024.txt", "5|2|2020/12/02 (Wed) 10:00:00|||odd name||L||||\n");
  Month("202401.txt", kJanuary);
  Open();
  // 202024.txt lies under kestrum/data/2020 because MonthPath takes the folder from the name's
  // first four characters; year 2020 shows its record after the one in 202012.txt and counts both.
  ChooseYear("2020");
  EXPECT_EQ(Column(m_edit->m_colDiary), "dec / odd name");
  EXPECT_EQ(m_edit->m_recordCount, 2);
  ChooseYear("2024");
  EXPECT_EQ(Column(m_edit->m_colDiary), "green tea time / Tea party / nothing")
      << "a month whose name merely holds the year's digits is no month of it";
  // Choosing a month after a year switches back to a single file: the year selection is cleared
  // and status field 1 reads "Month".
  ChooseMonth(0);
  EXPECT_EQ(Column(m_edit->m_colDiary), "dec");
  EXPECT_EQ(m_edit->m_yearList->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Status(1), "Month");
}

TEST_F(EditFrameTest, RowsShowTheRecordFieldsInTheirColumns) {
  // The first record uses every field. The grid drops the "ID:" prefix from the id, shows '^'
  // between keyword items as ',', and puts the hyperlink field before the position field although
  // the file holds it last. "Hail" is not a weather code the frame knows.
  Month("202401.txt",
        "5|ID:17|2024/01/05 (Fri) 10:00:00|Sun|Walk|a~b|tea^green tea^|C|x_lin.jpg|x_org.jpg|site^http://x^0|\n"
        "5|18|2024/01/06 (Sat) 10:00:00|Hail||||L||||\n");
  Open();
  // No catalog is loaded, so the label shown for "Sun" is its Japanese source text, even under
  // en_GB.
  const wxString first[] = {"17", "2024/01/05 (Fri) 10:00:00", wxString::FromUTF8("晴れ"), "Walk",
                            RecordText("a~b"), "tea,green tea,", RecordText("site^http://x^0"), "C",
                            "x_lin.jpg", "x_org.jpg"};
  for (int column = 0; column < 10; ++column) EXPECT_EQ(Cell(0, column), first[column]) << column;
  EXPECT_EQ(Cell(1, m_edit->m_colWeather), "") << "an unknown weather code";
  const wxString labels[] = {"ID", "Date", "Weather", "Thema", "Diary", "Keyword", "Hyperlink", "Posi-\ntion",
                             "Image of diary", "Image of the \noriginal size"};
  for (int column = 0; column < 10; ++column) EXPECT_EQ(m_edit->m_grid->GetColLabelValue(column), labels[column]);
  // The label row is 50 pixels high, and labels such as "Posi-\ntion" span two lines.
  EXPECT_EQ(m_edit->m_grid->GetColLabelSize(), 50);
}

// A weather label typed into its cell in place is read by the one rule of labels: the other
// language's label, or an English name earlier versions wrote, is saved as its code.
TEST_F(EditFrameTest, AWeatherLabelTypedInPlaceIsSavedAsItsCodeInEitherLanguage) {
  const struct {
    const char* language;
    const char* setting;
    const char* typed;
  } cases[] = {
      {"en", "GEN_LANGUAGE=en_GB", "Many snow"},
      {"ja", "GEN_LANGUAGE=ja_JP", "Heavy snow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // While ShownLanguage lives, for this one pass, the edit, engine and ui catalogs of the
    // language are loaded, so the weather column shows that language's labels while the other
    // label is typed in.
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), c.language, {"edit", "engine", "ui"});
    StoreSettings({c.setting});
    Month("202401.txt", "5|1|2024/01/05 (Fri) 10:00:00|Sun|walk|a||L||||\n");
    Open();
    m_edit->Raise();
    // Typing through the cell editor and ending with Enter is the path a user takes; the typed
    // label must be read as a code, not kept as text.
    ASSERT_NO_FATAL_FAILURE(TypeIntoGridCell(m_edit->m_grid, 0, m_edit->m_colWeather, c.typed, true));
    Press(m_edit, "ID_BUTTON_SAVE");
    // Both passes write the same code, Bigsnow, whichever label was typed, and every other field
    // of the line keeps its bytes.
    EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|Bigsnow|walk|a||L||||\n");
    m_edit->Destroy();
    PumpEvents();
  }
}

TEST_F(EditFrameTest, FindMarksTheHitsOfItsUnitAndReportsThem) {
  // The search cases run one after another on this one frame, so each search must clear the marks
  // the one before it left.
  Month("202401.txt", kJanuary);
  Open();
  const wxColour found("#C8D1FF");
  const wxColour plain("#FFFFFF");
  struct Case {
    const char* why;
    const char* search;
    bool keywordUnit;
    const char* status;
    std::vector<int> hitRows;
  };
  // Worked hits: "tea" in the text unit hits only row 0, because "Tea party" differs in case. In
  // the keyword unit, row 0 hits through "tea" and "green tea", while "teapot" in row 1 only
  // begins with the search. "e" hits rows 0 and 1 but not "nothing". The number in the status is
  // the count of rows hit.
  const Case cases[] = {
      {"text unit, case counts", "tea", false, "1 : It was to find the ID", {0}},
      {"keyword unit, an item or its ending, not a beginning", "tea", true, "1 : It was to find the ID", {0}},
      {"keyword unit, a whole item", "teapot", true, "1 : It was to find the ID", {1}},
      {"text unit, two rows", "e", false, "2 : It was to find the ID", {0, 1}},
      {"nothing found", "zzz", false, "The search was not found", {}},
      {"an empty search text clears the marks and says nothing", "", true, "", {}},
  };
  for (const Case& c : cases) {
    Search(c.search, c.keywordUnit);
    EXPECT_EQ(Status(), c.status) << c.why;
    const int column = c.keywordUnit ? m_edit->m_colKeyword : m_edit->m_colDiary;
    // The month has only three rows, so every row of both the searched column and the other column
    // is checked.
    for (int row = 0; row < 3; ++row) {
      const bool hit = std::find(c.hitRows.begin(), c.hitRows.end(), row) != c.hitRows.end();
      EXPECT_EQ(Colour(row, column), hit ? found : plain) << c.why << ", row " << row;
      // The other unit's column keeps no mark of an earlier search.
      const int other = c.keywordUnit ? m_edit->m_colDiary : m_edit->m_colKeyword;
      EXPECT_EQ(Colour(row, other), plain) << c.why << ", row " << row;
    }
  }
  EXPECT_FALSE(m_edit->m_edited) << "find changes nothing";
  // Status field 2 carries the edit mark, "Edit" once the grid is edited; find leaves it empty.
  EXPECT_EQ(Status(2), "");
}

TEST_F(EditFrameTest, ReplaceChangesTheCellsOfItsUnitAndMarksTheGridEdited) {
  Month("202401.txt", kJanuary);
  const wxColour replaced("#FEE2E8");
  struct Case {
    const char* why;
    const char* search;
    const char* replacement;
    bool keywordUnit;
    const char* status;
    const char* column;  // the unit's column after the replace
    bool edited;
  };
  // Each case opens a fresh frame on the unchanged file, so the replacements do not build on each
  // other. Keyword "tea" to "coffee" turns "tea,green tea," into "coffee,green coffee," and leaves
  // "teapot,". Text "t" to "" touches all three rows but keeps the capital T of "Tea pary". The
  // two units word a failed replace differently.
  const Case cases[] = {
      {"keyword items and endings", "tea", "coffee", true, "1 : It was to replace the ID",
       "coffee,green coffee, / teapot, / ", true},
      {"text", "Tea", "Coffee", false, "1 : It was to replace the ID", "green tea time / Coffee party / nothing", true},
      {"text, deleted", "t", "", false, "3 : It was to replace the ID", "green ea ime / Tea pary / nohing", true},
      {"keyword, none", "zzz", "x", true, "Replacement could not be", "tea,green tea, / teapot, / ", false},
      {"text, none", "zzz", "x", false, "The replacement was not found", "green tea time / Tea party / nothing", false},
  };
  for (const Case& c : cases) {
    Open();
    Replace(c.search, c.replacement, c.keywordUnit);
    const int column = c.keywordUnit ? m_edit->m_colKeyword : m_edit->m_colDiary;
    EXPECT_EQ(Column(column), c.column) << c.why;
    EXPECT_EQ(Status(), c.status) << c.why;
    EXPECT_EQ(m_edit->m_edited, c.edited) << c.why;
    EXPECT_EQ(Status(2), c.edited ? "Edit" : "") << c.why;
    if (c.edited) {
      // Replaced cells turn #FEE2E8; a mark in row 0 or row 1 is enough, since not every case hits
      // both rows.
      EXPECT_TRUE(Colour(0, column) == replaced || Colour(1, column) == replaced) << c.why;
    }
    m_edit->Destroy();
    PumpEvents();
  }
  // Five frames replaced text and were destroyed without a save, and the month file still holds
  // kJanuary byte for byte.
  EXPECT_EQ(MonthText("202401.txt"), kJanuary) << "nothing is written before a save";
}

TEST_F(EditFrameTest, SortRebuildsTheGridFromTheSortedRecordsAndDropsRowsWithoutAnId) {
  // The ids 100, 9 and 10 make text order and number order differ, and records 9 and 10 share a
  // day, so only their times order them by date.
  Month("202401.txt",
        "5|100|2024/01/03 (Wed) 10:00:00|||c||L||||\n"
        "5|9|2024/01/01 (Mon) 23:00:00|||a||L||||\n"
        "5|10|2024/01/01 (Mon) 07:00:00|Hail||b||L||||\n"
        "5|11|2024/01/02 (Tue) 07:00:00|||gone||L||||\n");
  Open();
  m_edit->m_grid->SetCellValue(3, m_edit->m_colId, "");  // emptied in place: no record any more
  Sort(true);
  // Sorting by id compares numbers, giving 9, 10, 100 where text order would give 10, 100, 9; the
  // row that held 11 is gone.
  EXPECT_EQ(Column(m_edit->m_colId), "9 / 10 / 100");
  EXPECT_EQ(Column(m_edit->m_colDiary), "a / b / c");
  // A sort counts as an edit: the mark appears although no cell text changed.
  EXPECT_TRUE(m_edit->m_edited);
  EXPECT_EQ(Status(2), "Edit");
  Sort(false);
  // By date, 10 (01/01 07:00) comes before 9 (01/01 23:00), and then 100 on 01/03.
  EXPECT_EQ(Column(m_edit->m_colId), "10 / 9 / 100");
  EXPECT_EQ(Column(m_edit->m_colTime), "2024/01/01 (Mon) 07:00:00 / 2024/01/01 (Mon) 23:00:00 / 2024/01/03 (Wed) 10:00:00");
}

TEST_F(EditFrameTest, APeriodChangeAsksAfterCommandsOnlyAndYesSavesThePeriodShownSoFar) {
  Month("202312.txt", "5|1|2023/12/01 (Fri) 10:00:00|||december||L||||\n");
  Month("202401.txt", kJanuary);
  Open();

  // Set from code, not through the cell editor: no question, and the text is dropped.
  m_edit->m_grid->SetCellValue(2, m_edit->m_colDiary, "typed");
  EXPECT_NO_DIALOG(ChooseMonth(0));
  // January is read again from its file, and the text that was set from code is not in it.
  ChooseMonth(1);
  EXPECT_EQ(Cell(2, m_edit->m_colDiary), "nothing");

  // After a replace: the question; No loads the other month and loses the change.
  Replace("nothing", "something", false);
  std::vector<ShownBox> shown;
  // No drops January's replace: December is loaded, January's file keeps its bytes, and the edit
  // flag is cleared along with the period.
  wxTEST_DIALOG(ChooseMonth(0), ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(ShownText(shown), "Data have been edited. \nDo you want to save?|Attention");
  EXPECT_EQ(Column(m_edit->m_colDiary), "december");
  EXPECT_EQ(MonthText("202401.txt"), kJanuary);
  EXPECT_FALSE(m_edit->m_edited);

  // Yes saves the month shown so far, then loads the chosen one.
  ChooseMonth(1);
  Replace("nothing", "something", false);
  shown.clear();
  // On the year road the question is also asked once; Yes writes January's replace before 2023
  // loads, and December's file keeps its bytes.
  wxTEST_DIALOG(ChooseYear("2023"), ExpectMessage(&shown, wxID_YES));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_NE(MonthText("202401.txt").find("|something|"), std::string::npos);
  EXPECT_EQ(MonthText("202312.txt"), "5|1|2023/12/01 (Fri) 10:00:00|||december||L||||\n");
  EXPECT_EQ(Status(2), "");

  // After Save nothing is asked.
  Sort(true);
  // The sort marked the 2023 view edited; this save writes it and clears the mark, so the month
  // change below passes without a question.
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_NO_DIALOG(ChooseMonth(1));
}

// The period change asks as a close does: Cancel keeps the period shown with its unsaved edit.
TEST_F(EditFrameTest, CancelAtAPeriodChangeKeepsThePeriodAndItsEdits) {
  Month("202312.txt", "5|1|2023/12/01 (Fri) 10:00:00|||december||L||||\n");
  Month("202401.txt", kJanuary);
  Open();
  Replace("nothing", "something", false);
  const struct {
    std::function<void()> choose;
    const char* why;
  } roads[] = {
      {[this] { ChooseMonth(0); }, "another month chosen"},
      {[this] { ChooseYear("2023"); }, "a year chosen"},
  };
  // Both roads run on the same frame and the same unsaved replace, so each Cancel must leave
  // everything as it was for the next road.
  for (const auto& road : roads) {
    SCOPED_TRACE(road.why);
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(road.choose(), ExpectMessage(&shown, wxID_CANCEL));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, "Yes|No|Cancel");
    // m_period names the file shown; after Cancel, the month list is back on January, index 1.
    EXPECT_EQ(m_edit->m_period, "202401.txt");
    EXPECT_EQ(m_edit->m_monthList->GetSelection(), 1);
    EXPECT_EQ(m_edit->m_yearList->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Cell(2, m_edit->m_colDiary), "something");
    EXPECT_TRUE(m_edit->m_edited);
    EXPECT_EQ(MonthText("202401.txt"), kJanuary);
  }
  // The edit still waits for its save: Save writes it.
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_NE(MonthText("202401.txt").find("|something|"), std::string::npos);
}

// A cell typed into (Enter) and not saved: "Close" and the window manager's close (the close box
// and Alt+F4) ask alike whether to save, with Yes, No and Cancel, and each answer does what it says.
TEST_F(EditFrameTest, EveryCloseRoadAsksAboutTheGridsUnsavedEdits) {
  enum class Road { CloseButton, WindowManager };
  const struct {
    Road road;
    const char* name;
  } roads[] = {
      {Road::CloseButton, "\"Close\" clicked"},
      {Road::WindowManager, "the close box or Alt+F4"},
  };
  const struct {
    int answer;
    bool closes;
    bool saved;
    const char* why;
  } answers[] = {
      {wxID_CANCEL, false, false, "Cancel keeps the frame with its edit"},
      {wxID_NO, true, false, "No closes and drops the edit"},
      {wxID_YES, true, true, "Yes writes the month, then closes"},
  };
  // Both roads are crossed with all three answers, six frames in all, each opened on a freshly
  // written January.
  for (const auto& road : roads) {
    for (const auto& c : answers) {
      SCOPED_TRACE(std::string(road.name) + ": " + c.why);
      Month("202401.txt", kJanuary);
      Open();
      m_edit->Raise();
      // Typing through the cell editor and pressing Enter marks the grid edited; a value set with
      // SetCellValue does not, as the period change test shows.
      ASSERT_NO_FATAL_FAILURE(TypeIntoGridCell(m_edit->m_grid, 2, m_edit->m_colDiary, "typed", true));
      const auto close = [&] {
        if (road.road == Road::WindowManager) ASSERT_TRUE(CloseByWindowManager(m_edit));
        else ASSERT_TRUE(ClickOnScreen(Named(m_edit, "ID_BUTTON_CLOSE")));
      };
      std::vector<ShownBox> shown;
      wxTEST_DIALOG(CloseOwner(close, m_edit, shown), ExpectMessage(&shown, c.answer));
      EXPECT_EQ(ShownText(shown), "Data have been edited. \nDo you want to save?|Attention");
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].buttons, "Yes|No|Cancel");
      // A frame expected to close gets 5000 ms to go and one expected to stay only 200 ms, so the
      // cases that keep the frame do not wait long.
      EXPECT_EQ(WaitUntil([&] { return !m_edit; }, c.closes ? 5000 : 200), c.closes);
      const std::string written = MonthText("202401.txt");
      // The search includes row 2's theme "Rest" before the diary, so a match can only come from
      // that record's line.
      EXPECT_EQ(written.find("|Rest|typed|") != std::string::npos, c.saved) << written;
      EXPECT_EQ(written.find("|Rest|nothing|") != std::string::npos, !c.saved) << written;
      // A frame that stayed still shows the typed text with its edit flag; it is destroyed here so
      // that the next pass opens a fresh one.
      if (m_edit) {
        EXPECT_EQ(Cell(2, m_edit->m_colDiary), "typed");
        EXPECT_TRUE(m_edit->m_edited);
        m_edit->Destroy();
        PumpEvents();
      }
    }
  }
}

// What a close asks besides: nothing without a change, the picture question before the edit
// question, and a Yes whose save is refused keeps the frame with its edits.
TEST_F(EditFrameTest, ACloseAsksThePictureQuestionFirstAndStaysWhenTheSaveIsRefused) {
  Month("202401.txt", kJanuary);
  Open();
  EXPECT_NO_DIALOG(m_edit->Close());
  EXPECT_TRUE(WaitUntil([&] { return !m_edit; })) << "nothing changed: closes at once";

  Open();
  // The sort marks the grid edited, so both flags are set, and the picture question must come
  // before the edit question.
  Sort(true);
  m_edit->m_imageRemoved = true;
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(m_edit->Close(), ExpectMessage(&shown, wxID_CANCEL));
  EXPECT_EQ(ShownText(shown), "Image has been removed. I recommend \nthat you save. Do you want to save?|Attention");
  ASSERT_TRUE(m_edit);
  EXPECT_TRUE(m_edit->m_imageRemoved) << "Cancel keeps what waits for the save";

  // A row moved to another month in place: the save refuses it, and the frame stays.
  m_edit->m_imageRemoved = false;
  m_edit->m_grid->SetCellValue(0, m_edit->m_colTime, "2023/12/01 (Fri) 10:00:00");
  shown.clear();
  // Yes starts the save, and the refusal box, handled by the second ExpectMessage, numbers rows
  // from 1, so grid row 0 is reported as row 1.
  wxTEST_DIALOG(m_edit->Close(), ExpectMessage(&shown, wxID_YES), ExpectMessage(&shown));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].message.StartsWith("The date of row 1 ")) << shown[1].message;
  // Events are pumped so that a close started by Yes would take effect before the frame is
  // checked.
  PumpEvents();
  ASSERT_TRUE(m_edit);
  EXPECT_TRUE(m_edit->m_edited);
  EXPECT_EQ(MonthText("202401.txt"), kJanuary);
}

TEST_F(EditFrameTest, AMonthSaveWritesTheRowsInTimeOrderAndRefusesARowOfAnotherMonth) {
  Month("202401.txt", kJanuary);
  Open();
  // Emptying the id leaves record 1002 out of the written file; keyword items typed with ',' are
  // written with '^'.
  m_edit->m_grid->SetCellValue(1, m_edit->m_colId, "");
  m_edit->m_grid->SetCellValue(2, m_edit->m_colKeyword, "rest,sleep,");
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|green tea time|tea^green tea^|L||||\n"
            "5|1003|2024/01/07 (Sun) 08:00:00||Rest|nothing|rest^sleep^|L||||\n");
  // A written save leaves DataIsChanged.flg in the kestrum folder.
  EXPECT_TRUE(m_program.Exists("kestrum/DataIsChanged.flg"));
  EXPECT_EQ(Status(), "Save completed");

  // A time changed within the month: the month file stands in time order, the grid keeps its rows.
  m_edit->m_grid->SetCellValue(0, m_edit->m_colTime, "2024/01/08 (Mon) 07:00:00");
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1003|2024/01/07 (Sun) 08:00:00||Rest|nothing|rest^sleep^|L||||\n"
            "5|1001|2024/01/08 (Mon) 07:00:00|Sun|Walk|green tea time|tea^green tea^|L||||\n");
  // After a save the grid keeps its row order and its empty-id row; only the file is reordered,
  // with 1003 (01/07) before 1001 (01/08).
  EXPECT_EQ(Column(m_edit->m_colId), "1001 /  / 1003");

  // Sort first drops the empty-id row, so the February date lands on grid row 1, which the refusal
  // calls row 2.
  Sort(true);
  m_edit->m_grid->SetCellValue(1, m_edit->m_colTime, "2024/02/01 (Thu) 10:00:00");
  wxString message;
  wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
  EXPECT_EQ(message, "The date of row 2 (2024/02/01 (Thu) 10:00:00) is not a date of 2024/01.\nNothing was saved.");
  EXPECT_EQ(Status(), "Not saved");
  EXPECT_EQ(Status(2), "Edit") << "the edit mark stays";
  EXPECT_TRUE(m_edit->m_edited);
  // A refused save writes nothing: the month file still holds its two records.
  EXPECT_EQ(Index().ReadMonthFile("202401.txt").size(), 2u);
}

TEST_F(EditFrameTest, AYearSaveWritesTheMonthsItChangedRegistersNewMonthsAndRefusesForeignRows) {
  Month("202401.txt",
        "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n"
        "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n");
  Month("202403.txt", "5|3|2024/03/01 (Fri) 10:00:00|||c||L||||\n");
  Month("202404.txt", "5|4|2024/04/01 (Mon) 10:00:00|||d||L||||\n");
  Open();
  // The year view shows a, b, c and d in rows 0 to 3.
  ChooseYear("2024");
  m_edit->m_grid->SetCellValue(2, m_edit->m_colTime, "2024/05/02 (Thu) 10:00:00");  // c moves to May
  m_edit->m_grid->SetCellValue(3, m_edit->m_colId, "");                             // d goes
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n");
  EXPECT_EQ(MonthText("202403.txt"), "") << "a month whose rows all moved away is emptied";
  EXPECT_EQ(MonthText("202404.txt"), "") << "a month whose rows were all removed is emptied";
  // May had no file: the save writes 202405.txt and registers it, as the registry lookup below
  // checks.
  EXPECT_EQ(MonthText("202405.txt"), "5|3|2024/05/02 (Thu) 10:00:00|||c||L||||\n");
  EXPECT_NE(Index().GetMonthFileNames(Index().LoadSettings()).Index("202405.txt"), wxNOT_FOUND);

  // A second save after May lost its row again empties the month it wrote.
  m_edit->m_grid->SetCellValue(2, m_edit->m_colTime, "2024/03/01 (Fri) 10:00:00");
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(MonthText("202405.txt"), "");
  EXPECT_EQ(MonthText("202403.txt"), "5|3|2024/03/01 (Fri) 10:00:00|||c||L||||\n");

  // One row dated 2025 makes the whole year save fail: January keeps its bytes and no 2025 folder
  // is made.
  m_edit->m_grid->SetCellValue(0, m_edit->m_colTime, "2025/01/05 (Sun) 10:00:00");
  wxString message;
  wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
  EXPECT_EQ(message, "The date of row 1 (2025/01/05 (Sun) 10:00:00) is not a date of 2024.\nNothing was saved.");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n");
  EXPECT_FALSE(m_program.Exists("kestrum/data/2025"));
}

TEST_F(EditFrameTest, ASaveThatCannotWriteNamesTheFileAndKeepsTheFrameOnItsPeriod) {
  Month("202312.txt", "5|1|2023/12/01 (Fri) 10:00:00|||december||L||||\n");
  Month("202401.txt", kJanuary);
  Open();
  Replace("nothing", "something", false);
  // The WriteLimit sits in an optional so that reset can end it later in the test; while it lives,
  // the save fails and status field 0 names the file by its full path.
  std::optional<WriteLimit> fullDisk(std::in_place, 64);
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Could not write " + m_program.Abs("kestrum/data/2024/202401.txt"));
  EXPECT_TRUE(m_edit->m_edited);
  EXPECT_EQ(Status(2), "Edit");

  // Yes to the question cannot save: the frame stays on January, the close does not happen.
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(ChooseMonth(0), ExpectMessage(&shown, wxID_YES));
  EXPECT_EQ(shown.size(), 1u);
  // The failed save keeps the period: m_period, the month selection and the replaced text all stay
  // January's.
  EXPECT_EQ(m_edit->m_period, "202401.txt");
  EXPECT_EQ(m_edit->m_monthList->GetSelection(), 1);
  EXPECT_EQ(Cell(2, m_edit->m_colDiary), "something");
  // Yes to the Close question meets the same failed save, and the frame stays shown.
  wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"), ExpectMessage(&shown, wxID_YES));
  PumpEvents();
  ASSERT_TRUE(m_edit);
  EXPECT_TRUE(m_edit->IsShown());
  // Save and close asks nothing; it tries the save, and when the save fails the frame stays.
  EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVEEND"));
  PumpEvents();
  EXPECT_TRUE(m_edit) << "save and close closes only after a save";

  EXPECT_EQ(MonthText("202401.txt"), kJanuary);
  // Once the limit ends, Save and close writes the replace and the frame goes.
  fullDisk.reset();
  Press(m_edit, "ID_BUTTON_SAVEEND");
  EXPECT_TRUE(WaitUntil([&] { return !m_edit; }));
  EXPECT_NE(MonthText("202401.txt").find("|something|"), std::string::npos);
}

TEST_F(EditFrameTest, ARowEditedInAMemoWindowComesBackIntoTheGridAfterASort) {
  Month("202401.txt",
        "5|1001|2024/01/07 (Sun) 10:00:00|Sun|Walk|green tea time||L||||\n"
        "5|1002|2024/01/05 (Fri) 09:00:00|||b||L||||\n"
        "5|1003|2024/01/06 (Sat) 08:00:00|||c||L||||\n");
  Open();
  // A column label reports row -1, which opens no memo window.
  GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, -1, 2);
  EXPECT_TRUE(MemoWindows().empty()) << "a column label gives no row";

  GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
  ASSERT_EQ(MemoWindows().size(), 1u);
  P_TavimorMemo* memo = MemoWindows()[0];
  EXPECT_TRUE(memo->IsShown());
  EXPECT_EQ(memo->m_diary->GetValue(), "green tea time");
  EXPECT_FALSE(m_edit->m_edited) << "handing a row over changes nothing";

  Sort(false);  // record 1001 moves from the first row to the last
  // This save clears the edit mark the sort set, so any "Edit" seen after the memo window closes
  // comes from the memo window's result alone.
  Press(m_edit, "ID_BUTTON_SAVE");
  memo->m_diary->SetValue("changed in the memo");
  // The memo window's own save writes the record, and that save sets m_changed.
  ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  ASSERT_TRUE(memo->m_changed);

  memo->Close();
  // The frame finds the record by its id in row 2, where the sort moved it, not in row 0, where
  // the window was opened.
  EXPECT_EQ(Cell(2, m_edit->m_colDiary), "changed in the memo");
  EXPECT_EQ(Cell(2, m_edit->m_colId), "1001");
  EXPECT_EQ(Status(), "Change has been applied");
  EXPECT_EQ(Status(2), "Edit");
  Press(m_edit, "ID_BUTTON_SAVE");
  // By date the order is 1002 (01/05), 1003 (01/06), 1001 (01/07), and the saved file holds the
  // records in that order.
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1002|2024/01/05 (Fri) 09:00:00|||b||L||||\n"
            "5|1003|2024/01/06 (Sat) 08:00:00|||c||L||||\n"
            "5|1001|2024/01/07 (Sun) 10:00:00|Sun|Walk|changed in the memo||L||||\n")
      << "the frame's save keeps what the memo window stored";
}

// A year that holds an id twice (twins of one moment from earlier builds): the memo window's result
// goes back to the row it was opened from, told apart from its twin by its whole line, and the
// frame's save keeps both records.
TEST_F(EditFrameTest, AMemoWindowsResultGoesToTheTwinItWasOpenedFrom) {
  Month("202401.txt",
        "5|1001|2024/01/05 (Fri) 10:00:00|||first twin||L||||\n"
        "5|1001|2024/01/05 (Fri) 10:00:00|||second twin||L||||\n");
  // The window opens from row 1; both rows share the id and the moment, so only their whole lines
  // tell them apart.
  P_TavimorMemo* memo = SaveInMemoOfRow(1, "second twin", "second, changed");
  ASSERT_TRUE(memo);
  ASSERT_TRUE(memo->m_changed);
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1001|2024/01/05 (Fri) 10:00:00|||first twin||L||||\n"
            "5|1001|2024/01/05 (Fri) 10:00:00|||second, changed||L||||\n")
      << "the memo window's save replaced its twin alone";
  memo->Close();
  // After the close, grid row 1 takes the new text and row 0 keeps its own.
  EXPECT_EQ(Column(m_edit->m_colDiary), "first twin / second, changed");
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1001|2024/01/05 (Fri) 10:00:00|||first twin||L||||\n"
            "5|1001|2024/01/05 (Fri) 10:00:00|||second, changed||L||||\n");
}

TEST_F(EditFrameTest, ARecordRemovedInAMemoWindowLeavesTheGridBeforeTheNextSaveWithItsPictures) {
  Month("202401.txt",
        "5|1001|2024/01/05 (Fri) 10:00:00|||a||L||||\n"
        "5|1002|2024/01/06 (Sat) 10:00:00|||b||L|20240106_1002_lin.png|20240106_1002_org.png||\n");
  ASSERT_TRUE(MakePicture(DiaryPath("data/2024/img/20240106_1002_lin.png"), 20, 20));
  ASSERT_TRUE(MakePicture(DiaryPath("data/2024/img/20240106_1002_org.png"), 40, 40));
  Open();
  // Row 1 holds 1002, the record that names the two pictures.
  GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 1, -1);
  ASSERT_EQ(MemoWindows().size(), 1u);
  P_TavimorMemo* memo = MemoWindows()[0];
  // The trash command shows one box, which is handled here; m_deleted then records the removal.
  wxTEST_DIALOG(ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
  ASSERT_TRUE(memo->m_deleted);

  // The memo window is still open: the frame's save takes its result first.
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Column(m_edit->m_colId), "1001");
  EXPECT_EQ(MonthText("202401.txt"), "5|1001|2024/01/05 (Fri) 10:00:00|||a||L||||\n");
  // The save deletes both picture files of the removed record from data/2024/img.
  EXPECT_FALSE(wxFileName::FileExists(DiaryPath("data/2024/img/20240106_1002_lin.png")));
  EXPECT_FALSE(wxFileName::FileExists(DiaryPath("data/2024/img/20240106_1002_org.png")));
  EXPECT_FALSE(m_edit->m_imageRemoved) << "the save cleared the flags";

  // Applied once: closing the window afterwards changes nothing more.
  memo->Close();
  EXPECT_EQ(Column(m_edit->m_colId), "1001");
  EXPECT_EQ(Status(2), "");
}

// Twins of an older layout, which the grid shows in the present one: the memo window gets the line as
// the month file holds it, and so finds the very twin it was handed.
TEST_F(EditFrameTest, AnOlderLayoutTwinHandedToAMemoWindowIsSavedAndItsOtherStands) {
  const std::string first = "3|1001|2024/01/05 (Fri) 10:00:00|Sun|first twin|L||L|||\n";
  Month("202401.txt", first + "3|1001|2024/01/05 (Fri) 10:00:00|Sun|second twin|L||L|||\n");
  P_TavimorMemo* memo = SaveInMemoOfRow(1, "second twin", "second, changed");
  ASSERT_TRUE(memo);
  // The memo window reports on its own status bar that its save went through.
  EXPECT_EQ(memo->GetStatusBar()->GetStatusText(0), "Change has been applied");
  // The changed twin is written back in layout 5, with an empty theme and its diary text, while
  // the first twin's line keeps its layout 3 bytes.
  EXPECT_EQ(MonthText("202401.txt"), first + "5|1001|2024/01/05 (Fri) 10:00:00|Sun||second, changed||L||||\n");
}

// Twins of one moment that name the same pictures: the one removed in a memo window leaves them to
// the other, in the diary and through the frame's save.
TEST_F(EditFrameTest, ATwinRemovedInAMemoWindowLeavesThePicturesItsOtherNames) {
  // Both twins name the same two picture files.
  const std::string first = "5|1001|2024/01/05 (Fri) 10:00:00|||first twin||L|20240105_1001_lin.png|"
                            "20240105_1001_org.png||\n";
  Month("202401.txt", first + "5|1001|2024/01/05 (Fri) 10:00:00|||second twin||L|20240105_1001_lin.png|"
                              "20240105_1001_org.png||\n");
  ASSERT_TRUE(MakePicture(DiaryPath("data/2024/img/20240105_1001_lin.png"), 20, 20));
  ASSERT_TRUE(MakePicture(DiaryPath("data/2024/img/20240105_1001_org.png"), 40, 40));
  Open();
  P_TavimorMemo* memo = MemoOfRow(1);
  ASSERT_TRUE(memo);
  ASSERT_EQ(memo->m_diary->GetValue(), "second twin");
  wxTEST_DIALOG(ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
  ASSERT_TRUE(memo->m_deleted);
  // The removal in the memo window already rewrote the file with the first twin alone, before the
  // frame saves.
  EXPECT_EQ(MonthText("202401.txt"), first);
  memo->Close();
  EXPECT_EQ(Column(m_edit->m_colDiary), "first twin");
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(MonthText("202401.txt"), first);
  // The pictures keep the sizes MakePicture gave them, so neither the removal nor the frame's save
  // deleted or replaced them.
  EXPECT_EQ(PictureSize(DiaryPath("data/2024/img/20240105_1001_lin.png")), wxSize(20, 20));
  EXPECT_EQ(PictureSize(DiaryPath("data/2024/img/20240105_1001_org.png")), wxSize(40, 40));
}

TEST_F(EditFrameTest, AMemoWindowThatReportedNothingChangesNothingAndGoesWithTheFrame) {
  Month("202401.txt", kJanuary);
  Open();
  GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
  // Two double clicks on one row open two windows on the same record.
  GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
  ASSERT_EQ(MemoWindows().size(), 2u) << "each double click opens a window";
  wxWeakRef<P_TavimorMemo> memo = MemoWindows()[0];
  // Closing a window that saved nothing leaves the grid unedited and status field 2 empty.
  MemoWindows()[1]->Close();
  EXPECT_FALSE(m_edit->m_edited);
  EXPECT_EQ(Status(2), "");
  EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"));
  // The remaining memo window, held by a weak reference, is destroyed with the frame.
  EXPECT_TRUE(WaitUntil([&] { return !m_edit && !memo; }));
}

// The memo windows go with the frame: a record typed into one and not saved asks before "Close",
// "Save and close" or the close box, each clicked, closes the frame. A record the memo window saves
// on the way is the frame's like any other memo save: "Close" and the close box then ask about the
// frame's edits, and "Save and close" writes it with the grid.
TEST_F(EditFrameTest, ClosingTheFrameAsksItsMemoWindowWithTypedTextFirst) {
  enum class Road { CloseButton, SaveAndCloseButton, CloseBox };
  const struct {
    Road road;
    const char* name;
  } roads[] = {
      {Road::CloseButton, "Close"},
      {Road::SaveAndCloseButton, "Save and close"},
      {Road::CloseBox, "the close box"},
  };
  // " far" is typed after the theme "Walk" in the memo window, so the file shows "|Walk far|" only
  // if that record was saved.
  const std::string january = "5|1001|2024/01/07 (Sun) 10:00:00|Sun|Walk|green tea||L||||\n";
  for (const auto& road : roads) {
    // From their use here, the entries of kOwnerCloseAnswers give each answer with whether the
    // pair closes and whether the record is saved.
    for (const OwnerCloseAnswer& c : kOwnerCloseAnswers) {
      SCOPED_TRACE(std::string(road.name) + ": " + c.why);
      Month("202401.txt", january);
      Open();
      GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
      ASSERT_EQ(MemoWindows().size(), 1u);
      P_TavimorMemo* memo = MemoWindows()[0];
      // The weak reference lets the pass check that the memo window is gone without touching a
      // destroyed window.
      wxWeakRef<wxWindow> memoAlive(memo);
      memo->Raise();
      ASSERT_TRUE(TypeIntoField(memo->m_theme, " far"));
      m_edit->Raise();
      const auto close = [&] {
        if (road.road == Road::CloseBox) {
          ASSERT_TRUE(CloseByWindowManager(m_edit));
        } else {
          const char* button = road.road == Road::CloseButton ? "ID_BUTTON_CLOSE" : "ID_BUTTON_SAVEEND";
          ASSERT_TRUE(ClickOnScreen(Named(m_edit, button)));
        }
      };
      std::vector<ShownBox> shown;
      // A record the memo window saved on the way changed the grid: the frame asks about it then.
      if (road.road != Road::SaveAndCloseButton && c.answer == wxID_YES) {
        // Under Close or the close box, Yes saves the memo window's record and so edits the grid;
        // a second box then asks about the grid, and it is answered No.
        wxTEST_DIALOG(CloseOwner(close, m_edit, shown), ExpectMessage(&shown, c.answer),
                      ExpectMessage(&shown, wxID_NO));
        EXPECT_EQ(ShownText(shown),
                  wxString(kUnsavedRecordQuestion) + "\nData have been edited. \nDo you want to save?|Attention");
      } else {
        // Here only the memo window's question is asked: on the Save and close road, or with an
        // answer other than Yes.
        wxTEST_DIALOG(CloseOwner(close, m_edit, shown), ExpectMessage(&shown, c.answer));
        EXPECT_EQ(ShownText(shown), kUnsavedRecordQuestion);
      }
      EXPECT_EQ(WaitUntil([&] { return !m_edit && !memoAlive; }, c.closes ? 5000 : 200), c.closes);
      const std::string written = MonthText("202401.txt");
      EXPECT_EQ(written.find("|Walk far|") != std::string::npos, c.saved) << written;
      EXPECT_EQ(written.find("|Walk|") != std::string::npos, !c.saved) << written;
      // When the frame stays, its memo window stays too, with the typed theme intact, and both go
      // when the frame is destroyed.
      if (m_edit) {
        ASSERT_TRUE(memoAlive);
        EXPECT_EQ(memo->m_theme->GetValue(), "Walk far");
        m_edit->Destroy();
        PumpEvents();
      }
    }
  }
}
