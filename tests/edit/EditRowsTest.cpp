// The record edit frame's plain logic: a record as a row and back, find and replace in one cell,
// the sort order, and what a save writes or refuses.

#include "edit/EditRows.h"
#include "support/DiaryFixture.h"
#include "support/ShownLanguage.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

namespace {

// Puts a '#' before every cell but the first, so {"a", "", "b"} gives "a##b" and an empty cell
// still shows as an empty place between separators.
wxString Joined(const edit::RowTexts& row) {
  wxString text;
  for (size_t i = 0; i < row.size(); ++i) text << (i ? "#" : "") << row[i];
  return text;
}

class EditRowsTest : public DiaryTest {
 protected:
  // Removes any translation catalogue before the base setup runs, so a language chosen in an
  // earlier test does not carry into this one; the weather test installs its own language for each
  // case.
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryTest::SetUp();
  }
  // Each test gets its own fixture, so this index starts fresh for every test.
  Index m_index;
};

}  // namespace

TEST_F(EditRowsTest, ARecordShowsAsTenCellsAndComesBackUnchangedButForTheIdPrefix) {
  struct Case {
    const char* why;
    const char* record;
    const char* shown;  // the ten cells joined by '#'
    const char* back;   // the record line the row gives back
  };
  const Case cases[] = {
      {"every field in its column, the hyperlink after the picture columns in the record",
       "5|1005|2024/01/05 (Fri) 10:00:00|Sun|Walk|line one~line two|tea^green tea^|C|a_lin.jpg|a_org.jpg|site^http://x^0|\n",
       "1005#2024/01/05 (Fri) 10:00:00#晴れ#Walk#line one~line two#tea,green tea,#site^http://x^0#C#a_lin.jpg#a_org.jpg",
       "5|1005|2024/01/05 (Fri) 10:00:00|Sun|Walk|line one~line two|tea^green tea^|C|a_lin.jpg|a_org.jpg|site^http://x^0|\n"},
      {"an old id with ID: shows and saves its digits alone", "5|ID:77|2024/01/05 (Fri) 10:00:00|||t||||||\n",
       "77#2024/01/05 (Fri) 10:00:00###t#####", "5|77|2024/01/05 (Fri) 10:00:00|||t||||||\n"},
      {"a weather code outside the table shows and saves empty", "5|8|2024/01/05 (Fri) 10:00:00|Hail||||||||\n",
       "8#2024/01/05 (Fri) 10:00:00########", "5|8|2024/01/05 (Fri) 10:00:00|||||||||\n"},
      {"a two-field compound weather code", "5|9|2024/01/05 (Fri) 10:00:00|Cloud_part_Rain||||||||\n",
       "9#2024/01/05 (Fri) 10:00:00#曇り時々雨#######", "5|9|2024/01/05 (Fri) 10:00:00|Cloud_part_Rain||||||||\n"},
  };
  // Each case is checked both ways: the record is turned into a row, and that same row is turned
  // back into a record line.
  for (const Case& c : cases) {
    const edit::RowTexts shown = edit::ShownRow(m_index, RecordText(c.record));
    EXPECT_EQ(Joined(shown).utf8_string(), RecordText(c.shown).utf8_string()) << c.why;
    // The row given back is the one just shown, so a prefix dropped on the way in, as "ID:77"
    // becoming "77", stays dropped in the saved line.
    EXPECT_EQ(edit::RowReader(m_index).RecordOfRow(shown).utf8_string(), RecordText(c.back).utf8_string()) << c.why;
  }
}

// Only four cells are set; the rest stay empty and come back as empty fields, while the row still
// gives the leading "5|".
TEST_F(EditRowsTest, CellsTypedInPlaceAreReadBackAsStoredValues) {
  edit::RowTexts typed;
  typed[edit::kId] = "12";
  typed[edit::kTime] = "2024/02/01 (Thu) 08:00:00";
  typed[edit::kWeather] = "sunny";  // no label: an empty weather
  typed[edit::kKeyword] = "tea,coffee";  // a comma typed in place separates keywords
  EXPECT_EQ(edit::RowReader(m_index).RecordOfRow(typed),
            RecordText("5|12|2024/02/01 (Thu) 08:00:00||||tea^coffee|||||\n"));
}

// A weather cell is read by the one rule of labels, whichever language runs: its own labels, the
// other language's, and the English names earlier versions wrote.
TEST_F(EditRowsTest, AWeatherLabelOfEitherLanguageIsReadBackIntoItsCode) {
  const struct {
    const char* running;
    const char* label;
    const char* code;
  } cases[] = {
      {"en", "Rainy and cloudy", "Rain_part_Cloud"},
      {"en", "雨時々曇り", "Rain_part_Cloud"},
      {"en", "Many snow", "Bigsnow"},
      {"en", "rainy and cloudy", ""},
      {"ja", "大雪", "Bigsnow"},
      {"ja", "Heavy snow", "Bigsnow"},
      {"ja", "Sunny, then cloudy", "Sun_then_Cloud"},
      {"ja", "Sunny,then cloudy", ""},
  };
  // Label matching is exact: "rainy and cloudy" differs from its label only in case, and
  // "Sunny,then cloudy" only in a missing space, and both give an empty code.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.running) + ": " + c.label);
    // The language is built inside the loop, so each case runs under its own language, and it ends
    // with the iteration; the reader is built after it, under that language.
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), c.running, {"edit", "engine"});
    const edit::RowReader reader(m_index);
    edit::RowTexts typed;
    typed[edit::kWeather] = wxString::FromUTF8(c.label);
    // Only the weather cell of the stored row is compared.
    EXPECT_EQ(reader.StoredRow(typed)[edit::kWeather], c.code);
  }
}

TEST_F(EditRowsTest, FindAndReplaceInOneCell) {
  using edit::Unit;
  struct Case {
    const char* why;
    Unit unit;
    const char* cell;
    const char* search;
    const char* replacement;
    // Both calls must give this value, so ReplaceInCell reports a change exactly when CellHolds
    // finds the search text.
    bool holds;
    const char* after;
  };
  const Case cases[] = {
      {"a keyword equal to the text", Unit::Keyword, "tea,green tea,", "tea", "coffee", true, "coffee,green coffee,"},
      {"a keyword that merely begins with it", Unit::Keyword, "teapot,", "tea", "coffee", false, "teapot,"},
      {"an empty replacement removes the item", Unit::Keyword, "tea,milk,", "tea", "", true, "milk,"},
      {"a keyword typed without its closing comma is no item", Unit::Keyword, "tea", "tea", "x", false, "tea"},
      {"text: every occurrence", Unit::Text, "tea and tea", "tea", "milk", true, "milk and milk"},
      {"text: case counts", Unit::Text, "tea time", "Tea", "milk", false, "tea time"},
      {"text: an empty replacement deletes", Unit::Text, "a tea b", " tea", "", true, "a b"},
      {"an empty search text finds nothing", Unit::Text, "tea", "", "x", false, "tea"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit::CellHolds(c.unit, c.cell, c.search), c.holds) << c.why;
    // A copy is needed because ReplaceInCell changes the cell in place; where nothing is found,
    // the copy must come back as it was.
    wxString cell = c.cell;
    EXPECT_EQ(edit::ReplaceInCell(c.unit, cell, c.search, c.replacement), c.holds) << c.why;
    EXPECT_EQ(cell, c.after) << c.why;
  }
}

// The id sort reads "ID:10" as 10, so its record at position 2 sorts after every 9 and before 100
// at position 0, giving the last two places of the expected order.
TEST_F(EditRowsTest, SortOrderByIdNumberAndByDateAndTimeWhateverLanguageWroteTheWeekday) {
  wxArrayString records;
  for (const char* id : {"100", "9", "ID:10", "x", "9", "9", "9", "9", "9", "9", "9"})
    records.Add(Line(id, "2024/01/01 (Mon) 10:00:00"));
  // The id "x" reads as 0; the eight 9s (positions 1 and 4..10) follow "10" < "4" < ... < "9" as texts.
  const std::vector<size_t> expected = {3, 1, 10, 4, 5, 6, 7, 8, 9, 2, 0};
  // Passing true sorts by id number, and passing false at the second call sorts by date and time.
  EXPECT_EQ(edit::SortOrder(m_index, records, true), expected);

  // A month of both languages: the day's morning record written in Japanese comes first, and
  // records of one moment keep their row order.
  wxArrayString times;
  for (const char* time : {"2024/01/04 (Thu) 20:30:00", "2024/01/04 (Thu) 20:15:00", "2024/01/04 (木) 09:31:00",
                           "2024/01/03 (Wed) 23:00:00", "2024/01/04 (Thu) 09:31:00"})
    times.Add(Line("1", wxString::FromUTF8(time)));
  // Trace of the date sort: position 3 (the 3rd) comes first. Positions 2 and 4 are the same
  // moment, 09:31 on the 4th, and keep their row order. Then come 20:15 at position 1 and 20:30 at
  // position 0.
  EXPECT_EQ(edit::SortOrder(m_index, times, false), (std::vector<size_t>{3, 2, 4, 1, 0}));
}

// A period named as a month file is checked in month mode, and a bare year in year mode. In every
// case, record 0 lies in January 2024 and only record 1 varies.
TEST_F(EditRowsTest, ASaveRefusesARecordOutsideThePeriodShown) {
  struct Case {
    const char* why;
    const char* period;
    bool monthMode;
    const char* time;
    // The last cases show that the date is read from the start of the text and must be a real day:
    // February 30th is refused even in year mode.
    bool refused;
  };
  const Case cases[] = {
      {"month mode, its month", "202401.txt", true, "2024/01/31 (Wed) 10:00:00", false},
      {"month mode, another month of the year", "202401.txt", true, "2024/02/01 (Thu) 10:00:00", true},
      {"month mode, a hand-written month of one digit", "202401.txt", true, "2024/1/5 10:00", false},
      {"month mode, a hand-written time of another month", "202401.txt", true, "2024/2/5 10:00", true},
      {"year mode, any month of the year", "2024", false, "2024/12/31 (Tue) 23:59:59", false},
      {"year mode, another year", "2024", false, "2025/01/01 (Wed) 00:00:00", true},
      {"year mode, a hand-written month of one digit", "2024", false, "2024/3/5", false},
      {"a day the month lacks", "2024", false, "2024/02/30 (Fri) 10:00:00", true},
      {"no date at all", "2024", false, "soon", true},
      {"the year only somewhere in the text", "2024", false, "1999/01/01 2024/01/01", true},
  };
  for (const Case& c : cases) {
    wxArrayString records;
    records.Add(Line("1", "2024/01/10 (Wed) 10:00:00"));
    records.Add(Line("2", c.time));
    // No months are passed as already read, so this plan tests only the period check.
    const edit::SavePlan plan = edit::PlanSave(m_index, records, c.period, c.monthMode, wxArrayString());
    // Position 1 is the record that varies; -1 means nothing was refused. A refusal also leaves no
    // writes at all, so no month is written in part.
    EXPECT_EQ(plan.refusedRecord, c.refused ? 1 : -1) << c.why;
    EXPECT_EQ(plan.writes.empty(), c.refused) << c.why;
    if (c.refused) {
      EXPECT_EQ(plan.refusedTime, c.time) << c.why;
    }
  }
}

// Writes come in month-name order. 202401 was read but none of its rows remain, 202403 takes
// records 0 and 2, and 202405 was never read and so is written unregistered.
TEST_F(EditRowsTest, AYearSaveWritesEveryMonthItReadAndMarksNewMonths) {
  wxArrayString records;
  records.Add(Line("1", "2024/03/01 (Fri) 10:00:00"));
  records.Add(Line("2", "2024/05/01 (Wed) 10:00:00"));
  records.Add(Line("3", "2024/03/02 (Sat) 10:00:00"));
  const edit::SavePlan plan = edit::PlanSave(m_index, records, "2024", false, Lines({"202401.txt", "202403.txt"}));
  ASSERT_EQ(plan.writes.size(), 3u);
  EXPECT_EQ(plan.writes[0].name, "202401.txt");
  EXPECT_TRUE(plan.writes[0].records.empty()) << "a month read whose rows are gone is emptied";
  EXPECT_EQ(plan.writes[1].name, "202403.txt");
  EXPECT_EQ(plan.writes[1].records, (std::vector<size_t>{0, 2}));
  // LinesOf turns a write's positions back into lines, so its second line is the record at
  // position 2.
  EXPECT_EQ(edit::LinesOf(plan.writes[1], records)[1], records[2]);
  EXPECT_EQ(plan.writes[2].name, "202405.txt");
  EXPECT_FALSE(plan.writes[2].registered);
}

// Matching goes by the first four digits of the name: "202024.txt" holds "2024" only from its
// third digit and is left out, as is "202012.txt".
TEST_F(EditRowsTest, AMonthBelongsToAYearOnlyByItsYear) {
  EXPECT_EQ(edit::MonthFilesOfYear(m_index, Lines({"202012.txt", "202024.txt", "202401.txt", "202402.txt"}), "2024"),
            Lines({"202401.txt", "202402.txt"}));
}
