// The record edit frame's save writes only the months whose records changed, and never rewrites a
// month file without the lines that its grid does not show as records (notes, lines of an unknown
// layout, records without an id): such a month is refused by name when its records changed, and
// left as it stands when they did not, also where it is a link to a file outside the diary.

#include "EditFrameFixture.h"

#include "edit/EditSave.h"
#include "edit/PictureRenames.h"
#include "engine/LoadSave.h"
#include "support/CommonDialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kFirst = "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n";
const char* const kSecond = "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n";

bool IsLinkAt(const wxString& path) {
  struct stat info {};
  return lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

class EditSaveUnchangedTest : public EditFrameTest {
 protected:
  LoadSave::FileIdentity IdentityOfMonth(const std::string& name) const {
    return LoadSave::IdentityOf(m_program.Abs(MonthPath(name)));
  }
};

using Rows = std::vector<edit::RowTexts>;

// The grid of a period as the frame fills it and reads it back: one row per line read, the rows
// without an id left out at the save.
Rows RowsOf(Index& index, const edit::PeriodRead& read) {
  Rows rows;
  for (const month_bytes::Line& line : *read.stored) rows.push_back(edit::ShownRow(index, line.text));
  return rows;
}
wxArrayString RecordsOf(Index& index, const Rows& rows) {
  const edit::RowReader reader(index);
  wxArrayString records;
  for (const edit::RowTexts& row : rows)
    if (!row[edit::kId].empty()) records.Add(reader.RecordOfRow(row));
  return records;
}

}  // namespace

TEST_F(EditSaveUnchangedTest, AMonthIsRewrittenOnlyWhenItsRecordsChangedAndNeverWithoutItsOtherLines) {
  enum class Then { Untouched, Rewritten, Refused };
  struct Case {
    const char* why;
    std::string stored;  // readable bytes of 202401.txt
    bool notRecords;     // it holds lines that are no records
    std::function<void(Rows&)> edit;
    Then then;
    std::string after;  // readable bytes once rewritten
  };
  const auto none = [](Rows&) {};
  const auto changeSecond = [](Rows& rows) { rows.back()[edit::kDiary] = "changed"; };
  const std::string both = std::string(kFirst) + kSecond;
  const std::string noted = "a note\n" + both;
  const std::string secondChanged = "5|2|2024/01/06 (Sat) 10:00:00|||changed||L||||\n";
  const Case cases[] = {
      {"records only, the grid as loaded", both, false, none, Then::Untouched, ""},
      {"a diary text changed", both, false, changeSecond, Then::Rewritten, kFirst + secondChanged},
      {"a row removed (its ID cell emptied)", both, false, [](Rows& rows) { rows.front()[edit::kId].clear(); },
       Then::Rewritten, kSecond},
      {"the rows in another order, as a sort leaves them: the file stays in time order", both, false,
       [](Rows& rows) { std::swap(rows.front(), rows.back()); }, Then::Untouched, ""},
      {"a time changed within the month: the record takes its place in time order, its row stays", both, false,
       [](Rows& rows) { rows.front()[edit::kTime] = "2024/01/07 (Sun) 09:00:00"; }, Then::Rewritten,
       std::string(kSecond) + "5|1|2024/01/07 (Sun) 09:00:00|||a||L||||\n"},
      {"a time changed to another record's moment, under the other weekday: the two in their row order", both,
       false, [](Rows& rows) { rows.front()[edit::kTime] = wxString::FromUTF8("2024/01/06 (土) 10:00:00"); },
       Then::Rewritten, "5|1|2024/01/06 (土) 10:00:00|||a||L||||\n" + std::string(kSecond)},
      {"a file out of time order, as an earlier build left it, as loaded", std::string(kSecond) + kFirst, false, none,
       Then::Untouched, ""},
      {"a file out of time order, a record changed: written in time order",
       std::string(kSecond) + kFirst, false, [](Rows& rows) { rows.front()[edit::kDiary] = "changed"; }, Then::Rewritten,
       kFirst + std::string("5|2|2024/01/06 (Sat) 10:00:00|||changed||L||||\n")},
      {"an older layout and an id stored as ID:1, as loaded: not turned into the current layout",
       "4|ID:1|2024/01/05 (Fri) 10:00:00|Sun|a|L||L|tea^||True||\n", false, none, Then::Untouched, ""},
      {"CR LF line ends and a blank line, as loaded", "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\r\n\r\n", false, none,
       Then::Untouched, ""},
      {"an empty file and no row", "", false, none, Then::Untouched, ""},
      {"only lines that are no records (no row holds a record)", "shopping: tea, bread\nnot a record either\n", true,
       none, Then::Untouched, ""},
      {"a note before the records, as loaded", noted, true, none, Then::Untouched, ""},
      {"a note before the records, a record changed", noted, true, changeSecond, Then::Refused, ""},
      {"a note before the records, a row removed", noted, true, [](Rows& rows) { rows.pop_back(); }, Then::Refused, ""},
      {"a line of an unknown layout, a record changed", "6|9|2024/01/09 (Tue) 10:00:00|x|\n" + std::string(kSecond),
       true, changeSecond, Then::Refused, ""},
      {"a record line without an id, a record changed",
       "5||2024/01/07 (Sun) 10:00:00|||c||L||||\n" + std::string(kSecond), true, changeSecond, Then::Refused, ""},
      {"an id of only ID: (its row shows none), a record changed",
       "5|ID:|2024/01/07 (Sun) 10:00:00|||c||L||||\n" + std::string(kSecond), true, changeSecond, Then::Refused, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Month("202401.txt", c.stored);
    Index index;
    edit::PeriodRead read = edit::ReadPeriod(index, Lines({"202401.txt"}));
    Rows rows = RowsOf(index, read);
    c.edit(rows);
    const LoadSave::FileIdentity before = IdentityOfMonth("202401.txt");
    wxArrayString periodFiles = Lines({"202401.txt"});
    edit::PictureRenames renames;
    edit::RowLines moved;
    const edit::PeriodSaved saved = edit::SavePeriod(index, RecordsOf(index, rows), "202401.txt", true, periodFiles,
                                                     moved, read.identities, renames, wxArrayString());
    switch (c.then) {
      case Then::Untouched:
        EXPECT_TRUE(saved.Saved());
        EXPECT_TRUE(IdentityOfMonth("202401.txt") == before) << "not written at all";
        EXPECT_EQ(MonthText("202401.txt"), c.stored);
        break;
      case Then::Rewritten:
        EXPECT_TRUE(saved.Saved());
        EXPECT_EQ(MonthText("202401.txt"), c.after);
        break;
      case Then::Refused:
        EXPECT_FALSE(saved.Saved());
        EXPECT_EQ(saved.stored.withoutRecords, Lines({"202401.txt"}));
        EXPECT_TRUE(IdentityOfMonth("202401.txt") == before);
        EXPECT_EQ(MonthText("202401.txt"), c.stored);
        break;
    }
    EXPECT_EQ(read.withoutRecords, c.notRecords ? Lines({"202401.txt"}) : wxArrayString())
        << "the read tells the months holding lines that are no records";
  }
}

// A record moved out of the period shown into a month that holds a note: the month keeps the note.
TEST_F(EditSaveUnchangedTest, ARecordMovedIntoAMonthWithANoteKeepsTheNote) {
  Month("202401.txt", kFirst);
  Month("202402.txt", "a note\n5|3|2024/02/01 (Thu) 10:00:00|||c||L||||\n");
  Index index;
  edit::PeriodRead read = edit::ReadPeriod(index, Lines({"202401.txt"}));
  wxArrayString periodFiles = Lines({"202401.txt"});
  edit::PictureRenames renames;
  edit::RowLines moved = Lines({RecordText("5|1|2024/02/09 (Fri) 10:00:00|||a||L||||\n")});
  const edit::PeriodSaved saved = edit::SavePeriod(index, wxArrayString(), "202401.txt", true, periodFiles, moved,
                                                   read.identities, renames, wxArrayString());
  EXPECT_TRUE(saved.Saved());
  EXPECT_EQ(MonthText("202401.txt"), "");
  EXPECT_EQ(MonthText("202402.txt"),
            "a note\n5|3|2024/02/01 (Thu) 10:00:00|||c||L||||\n5|1|2024/02/09 (Fri) 10:00:00|||a||L||||\n");
}

// A diary copied from elsewhere: its January is a link to a file outside the diary that holds no
// record. A replace over the year changes other months; the save leaves January and every month
// it did not change as they stand. Once January holds a record the replace changes, the save is
// refused, naming it, and nothing is written.
TEST_F(EditSaveUnchangedTest, AYearSaveLeavesALinkedMonthOfNotesAndEveryUnchangedMonthAsTheyStand) {
  const std::string notes = "shopping: tea, bread\nnot a record either\n";
  ASSERT_TRUE(m_program.WriteFile("elsewhere/202401.txt", notes));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/data/2024"), 0777, wxPATH_MKDIR_FULL));
  const wxString january = m_program.Abs(MonthPath("202401.txt"));
  ASSERT_EQ(symlink("../../../elsewhere/202401.txt", january.fn_str()), 0);
  StoreSettings({"NEW_GEN_DATA_FILE=202401.txt"});
  Month("202402.txt", "5|3|2024/02/01 (Thu) 10:00:00|||green tea||L||||\n");
  Month("202403.txt", "5|4|2024/03/01 (Fri) 10:00:00|||rest||L||||\n");
  const LoadSave::FileIdentity outside = LoadSave::IdentityOf(m_program.Abs("elsewhere/202401.txt"));
  const LoadSave::FileIdentity march = IdentityOfMonth("202403.txt");

  Open();
  ChooseYear("2024");
  EXPECT_EQ(Status(), january + " holds lines that are not records: a save that changes its records is refused");
  Replace("tea", "coffee", false);
  EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"));
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_TRUE(IsLinkAt(january));
  EXPECT_EQ(m_program.ReadFile("elsewhere/202401.txt"), notes);
  EXPECT_TRUE(LoadSave::IdentityOf(m_program.Abs("elsewhere/202401.txt")) == outside) << "not written at all";
  EXPECT_EQ(MonthText("202402.txt"), "5|3|2024/02/01 (Thu) 10:00:00|||green coffee||L||||\n");
  EXPECT_TRUE(IdentityOfMonth("202403.txt") == march) << "a month whose records did not change is not written";

  // January now holds a record among its notes, and the replace changes it and February.
  const std::string withRecord = notes + Bytes("5|1|2024/01/05 (Fri) 10:00:00|||tea time||L||||\n");
  ASSERT_TRUE(m_program.WriteFile("elsewhere/202401.txt", withRecord));
  const LoadSave::FileIdentity refusedOutside = LoadSave::IdentityOf(m_program.Abs("elsewhere/202401.txt"));
  const LoadSave::FileIdentity february = IdentityOfMonth("202402.txt");
  ChooseMonth(0);
  ChooseYear("2024");
  Replace("e", "E", false);
  wxString message;
  wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
  EXPECT_EQ(message, "The month file holds lines that are not records, which the grid does not show; a save would "
                     "lose them, so it is not saved over:\n" +
                         january);
  EXPECT_EQ(Status(), "Not saved");
  EXPECT_TRUE(m_edit->m_edited) << "the edits wait in the grid";
  EXPECT_EQ(m_program.ReadFile("elsewhere/202401.txt"), withRecord);
  EXPECT_TRUE(LoadSave::IdentityOf(m_program.Abs("elsewhere/202401.txt")) == refusedOutside);
  EXPECT_TRUE(IdentityOfMonth("202402.txt") == february) << "nothing of the refused save is written";
  EXPECT_TRUE(IsLinkAt(january));
}
