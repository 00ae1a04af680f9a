// Every road that writes a month file leaves the bytes of the records it does not change as they
// stood, bytes that are no UTF-8 included: a month holding a hand edit in Latin-1, a record written
// in CP932 and a last line without a line end, written through the memo window (a new record, a
// change, Trash), the record edit frame (a cell typed, a record moved into another month and into
// another year) and the import dialog, each as the user takes it, in English and in Japanese. A
// change that reaches such bytes is refused with a message naming the month file, which stands as
// it was.

#include "app/Catalogues.h"
#include "edit/EditJournal.h"
#include "edit/PX_Edit.h"
#include "engine/LoadSave.h"
#include "exchange/KestrumInport.h"
#include "memo/TavimorMemo.h"
#include "pickers/EditDateTime.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string B = "\x07";

std::string Rec(const std::string& id, const std::string& time, const std::string& theme, const std::string& diary) {
  return "5" + B + id + B + time + B + B + theme + B + diary + B + B + "L" + B + B + B + B;
}

// A hand edit in Latin-1 (the é of "café" as the one byte E9), a record written in CP932 ("日記を書く"),
// a record in UTF-8 that the roads change, and a last line without a line end.
const std::string kLatin1 = Rec("1001", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait");
const std::string kCp932 = Rec("1002", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98",
                               "\x93\xFA\x8B\x4C\x82\xF0\x8F\x91\x82\xAD");
const std::string kPlain = Rec("1003", "2024/01/07 (Sun) 10:00:00", "change me", "\xE5\xA4\x89\xE3\x81\x88\xE3\x82\x8B");
const std::string kLast = Rec("1004", "2024/01/08 (Mon) 10:00:00", "end", "the last line");
// The year before holds 1002 too: a record moved there takes another id.
const std::string kLastYear = Rec("1002", "2023/12/01 (Fri) 10:00:00", "last year", "old");

std::vector<std::string> Split(const std::string& bytes, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = bytes.find(separator, from)) != std::string::npos; from = at + 1)
    parts.push_back(bytes.substr(from, at - from));
  parts.push_back(bytes.substr(from));
  return parts;
}

// A record's bytes with another id and time, every other byte as it was.
std::string WithIdAndTime(const std::string& record, const wxString& id, const wxString& time) {
  std::vector<std::string> fields = Split(record, '\x07');
  fields[1] = std::string(id.utf8_str());
  fields[2] = std::string(time.utf8_str());
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i ? B : "") + fields[i];
  return joined;
}

class WritesKeepBytesTest : public DiaryWindowTest {
 public:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::SetUp();
  }
  void TearDown() override {
    CloseWindows();
    wxTranslations::Set(nullptr);
  }

  static wxString January() { return "data/2024/202401.txt"; }
  std::string File(const wxString& relative) const { return m_program.ReadFile("kestrum/" + relative); }
  // The month's lines as bytes (a line end after the last line makes no line).
  std::vector<std::string> LinesOf(const wxString& relative) const {
    std::vector<std::string> lines = Split(File(relative), '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  // A fresh diary in the language (`ja`: Japanese, its catalogues shown) with the month above and
  // December of the year before, both registered.
  void FreshDiary(bool ja) {
    CloseWindows();
    wxTranslations::Set(nullptr);
    wxFileName::Rmdir(m_program.Abs("kestrum"), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(Config().CreateNewDiary(m_program.Path()));
    StoreSettings({ja ? "GEN_LANGUAGE=ja_JP" : "GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO", "GEN_DATA_LAST_ID=1004"});
    if (ja) {
      ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
    }
    ASSERT_TRUE(m_program.WriteFile("kestrum/" + January(), kLatin1 + "\n" + kCp932 + "\n" + kPlain + "\n" + kLast));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2023/202312.txt", kLastYear + "\n"));
    StoreSettings({"NEW_GEN_DATA_FILE=202312.txt", "NEW_GEN_DATA_FILE=202401.txt"});
  }

  void CloseWindows() {
    for (const wxWeakRef<wxWindow>& window : m_windows)
      if (window) window->Destroy();
    m_windows.clear();
    PumpEvents();
  }

  // ---- the memo window ----
  P_TavimorMemo* OpenMemo(const std::string& stored = std::string()) {
    auto* memo = new P_TavimorMemo(m_frame);
    memo->Show();
    m_windows.push_back(memo);
    // A viewer's "Recording fixes" hands over the record as the engine read it.
    if (!stored.empty()) {
      EXPECT_TRUE(memo->EditRecord(LoadSave::DecodeBytes(stored, true)));
    }
    return memo;
  }
  static wxTextCtrl* Field(P_TavimorMemo* memo, const char* name) { return Named<wxTextCtrl>(memo, name); }
  static wxString Status(wxFrame* frame) { return frame->GetStatusBar()->GetStatusText(0); }
  void SaveMemo(P_TavimorMemo* memo, const wxString& expectedStatus) {
    EXPECT_NO_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_MENUITEM_SAVE)));
    EXPECT_TRUE(Status(memo).EndsWith(expectedStatus)) << Status(memo);
  }
  void TrashInMemo(const std::string& stored) {
    P_TavimorMemo* memo = OpenMemo(stored);
    wxTEST_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_MENUITEM_TRASH)), ExpectMessage());
    EXPECT_EQ(Status(memo), _("Remove it."));
  }

  // ---- the record edit frame, on January ----
  PX_Edit* OpenEditFrame() {
    auto* edit = new PX_Edit(m_frame);
    m_windows.push_back(edit);
    edit->Show();
    // It opens on the newest month.
    EXPECT_EQ(edit->m_period, "202401.txt");
    EXPECT_EQ(edit->m_grid->GetNumberRows(), 4);
    return edit;
  }
  static int RowOf(PX_Edit* edit, const wxString& id) {
    for (int row = 0; row < edit->m_grid->GetNumberRows(); ++row)
      if (edit->m_grid->GetCellValue(row, edit->m_colId) == id) return row;
    ADD_FAILURE() << "no row " << id;
    return 0;
  }
  // The date dialog of the row's time, given a new date (the row leaves the month: told to restart).
  // Within the month shown (`leaves` false) the row stays and nothing is told.
  static void MoveRow(PX_Edit* edit, const wxString& id, const wxDateTime& date, bool leaves = true) {
    wxGridEvent click(edit->m_grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, edit->m_grid, RowOf(edit, id), edit->m_colTime);
    const auto pick = ExpectDialog<EditDateTime>([date](EditDateTime* picker) {
      Named<wxDatePickerCtrl>(picker, "ID_DATEPICKERCTRL")->SetValue(date);
      Press(picker, "ID_BUTTON1");
    });
    if (leaves) {
      wxTEST_DIALOG(edit->m_grid->GetEventHandler()->ProcessEvent(click), pick, ExpectMessage());
    } else {
      wxTEST_DIALOG(edit->m_grid->GetEventHandler()->ProcessEvent(click), pick);
    }
  }
  static void SaveEditFrame(PX_Edit* edit) {
    EXPECT_NO_DIALOG(Press(edit, "ID_BUTTON_SAVE"));
    EXPECT_EQ(Status(edit), _("Save completed"));
  }

  // ---- the import dialog ----
  void Import(const std::string& records) {
    ASSERT_TRUE(m_program.WriteFile("exported.txt", records));
    auto* dialog = new KestrumInport(m_frame, -1);
    m_windows.push_back(dialog);
    dialog->Show();
    ChooseComboItem(Named<wxComboBox>(dialog, "ID_COMBOBOX1"), "Tavimor-Format");
    wxTEST_DIALOG(Press(dialog, "ID_BUTTON3"), ExpectFile(m_program.Abs("exported.txt")));
    AnswerEveryBox boxes;
    Press(dialog, "ID_BUTTON1");
    EXPECT_TRUE(dialog->m_imported) << ShownText(boxes.Shown());
  }

  std::vector<wxWeakRef<wxWindow>> m_windows;
};

}  // namespace

TEST_F(WritesKeepBytesTest, EveryRoadThatWritesAMonthLeavesTheRecordsItDoesNotChangeByteForByte) {
  const std::string chaud = Rec("1001", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait chaud");
  const std::string creme = Rec("1001", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9 cr\xC3\xA8me", "caf\xE9 au lait");
  struct Road {
    const char* name;
    std::function<void(WritesKeepBytesTest&)> write;
    std::vector<std::string> standing;  // records of January as they stood, byte for byte
    std::vector<std::string> gone;      // records of January no more there
    size_t records;                     // January's records afterwards
  };
  const Road roads[] = {
      {"the memo window's new record dated into January: the month is written whole in time order",
       [](WritesKeepBytesTest& t) {
         P_TavimorMemo* memo = t.OpenMemo();
         wxTEST_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_TOOL_CHANGE_TIME)),
                       ExpectDialog<EditDateTime>([](EditDateTime* picker) {
                         Named<wxDatePickerCtrl>(picker, "ID_DATEPICKERCTRL")->SetValue(wxDateTime(6, wxDateTime::Jan, 2024));
                         Press(picker, "ID_BUTTON1");
                       }));
         Field(memo, "ID_TEXTCTRL_DIARY")->SetValue(wxString::FromUTF8("新しい記録"));
         t.SaveMemo(memo, _("Save completed"));
       },
       {kLatin1, kCp932, kPlain, kLast}, {}, 5},
      {"the memo window's change of another record",
       [](WritesKeepBytesTest& t) {
         P_TavimorMemo* memo = t.OpenMemo(kPlain);
         Field(memo, "ID_TEXTCTRL_THEME")->SetValue("changed");
         t.SaveMemo(memo, _("Change has been applied"));
       },
       {kLatin1, kCp932, kLast}, {kPlain}, 4},
      {"the memo window's change of the Latin-1 record in a field its byte is not in: the byte stays",
       [](WritesKeepBytesTest& t) {
         P_TavimorMemo* memo = t.OpenMemo(kLatin1);
         Field(memo, "ID_TEXTCTRL_THEME")->SetValue(wxString::FromUTF8("café crème"));
         t.SaveMemo(memo, _("Change has been applied"));
       },
       {creme, kCp932, kPlain, kLast}, {kLatin1}, 4},
      {"the memo window's change of the Latin-1 record's text after its byte, typed at its end",
       [](WritesKeepBytesTest& t) {
         P_TavimorMemo* memo = t.OpenMemo(kLatin1);
         ASSERT_TRUE(TypeIntoField(Field(memo, "ID_TEXTCTRL_DIARY"), " chaud"));
         t.SaveMemo(memo, _("Change has been applied"));
       },
       {chaud, kCp932, kPlain, kLast}, {kLatin1}, 4},
      {"the memo window's Trash of another record", [](WritesKeepBytesTest& t) { t.TrashInMemo(kPlain); },
       {kLatin1, kCp932, kLast}, {kPlain}, 3},
      {"the memo window's Trash of the CP932 record: its removal is meant",
       [](WritesKeepBytesTest& t) { t.TrashInMemo(kCp932); }, {kLatin1, kPlain, kLast}, {kCp932}, 3},
      {"the edit frame's save of a theme typed into another record's cell",
       [](WritesKeepBytesTest& t) {
         PX_Edit* edit = t.OpenEditFrame();
         TypeIntoGridCell(edit->m_grid, RowOf(edit, "1003"), edit->m_colTheme, "typed", true);
         SaveEditFrame(edit);
       },
       {kLatin1, kCp932, kLast}, {kPlain}, 4},
      {"the edit frame's save of the Latin-1 record moved into February",
       [](WritesKeepBytesTest& t) {
         PX_Edit* edit = t.OpenEditFrame();
         MoveRow(edit, "1001", wxDateTime(5, wxDateTime::Feb, 2024));
         SaveEditFrame(edit);
       },
       {kCp932, kPlain, kLast}, {kLatin1}, 3},
      {"the edit frame's save of the CP932 record moved into the year before, which holds its id",
       [](WritesKeepBytesTest& t) {
         PX_Edit* edit = t.OpenEditFrame();
         MoveRow(edit, "1002", wxDateTime(31, wxDateTime::Dec, 2023));
         SaveEditFrame(edit);
       },
       {kLatin1, kPlain, kLast}, {kCp932}, 3},
      {"the import dialog's records of January",
       [](WritesKeepBytesTest& t) {
         t.Import(Rec("7", "2024/01/06 (Sat) 12:00:00", "imported", "\xE5\x8F\x96\xE3\x82\x8A\xE8\xBE\xBC\xE3\x81\xBF") +
                  "\n" + Rec("8", "2024/01/09 (Tue) 12:00:00", "imported", "second") + "\n");
       },
       {kLatin1, kCp932, kPlain, kLast}, {}, 6},
  };
  for (const bool ja : {false, true}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (ja ? " (Japanese)" : " (English)"));
      ASSERT_NO_FATAL_FAILURE(FreshDiary(ja));
      road.write(*this);
      CloseWindows();

      const std::vector<std::string> january = LinesOf(January());
      EXPECT_EQ(january.size(), road.records) << Readable(File(January()));
      for (const std::string& record : road.standing)
        EXPECT_EQ(std::count(january.begin(), january.end(), record), 1) << Readable(record);
      for (const std::string& record : road.gone)
        EXPECT_EQ(std::count(january.begin(), january.end(), record), 0) << Readable(record);
      EXPECT_TRUE(File(January()).back() == '\n');
    }
  }
}

TEST_F(WritesKeepBytesTest, ARecordMovedByTheEditFrameTakesItsBytesIntoItsNewMonth) {
  const struct {
    const char* name;
    const char* id;
    wxDateTime date;
    wxString month;
    const std::string& record;
    size_t records;  // of the new month
  } moves[] = {
      {"into February: a new month file", "1001", wxDateTime(5, wxDateTime::Feb, 2024), "data/2024/202402.txt", kLatin1, 1},
      {"into the year before, which holds its id: another id", "1002", wxDateTime(31, wxDateTime::Dec, 2023),
       "data/2023/202312.txt", kCp932, 2},
  };
  for (const bool ja : {false, true}) {
    for (const auto& move : moves) {
      SCOPED_TRACE(std::string(move.name) + (ja ? " (Japanese)" : " (English)"));
      ASSERT_NO_FATAL_FAILURE(FreshDiary(ja));
      PX_Edit* edit = OpenEditFrame();
      MoveRow(edit, move.id, move.date);
      SaveEditFrame(edit);
      CloseWindows();

      const std::vector<std::string> lines = LinesOf(move.month);
      ASSERT_EQ(lines.size(), move.records) << Readable(File(move.month));
      const std::string& moved = lines.back();
      const wxString text = LoadSave::DecodeBytes(moved, true);
      const wxString time = Index().GetRecordField(text, "time");
      EXPECT_TRUE(time.StartsWith(move.date.Format("%Y/%m/%d"))) << time;
      // The id and time are new; every other byte, the one that is no UTF-8 too, as it stood.
      EXPECT_EQ(Readable(moved), Readable(WithIdAndTime(move.record, Index().GetRecordField(text, "id"), time)));
      if (move.records == 2) {
        EXPECT_EQ(lines[0], kLastYear);
        EXPECT_NE(Index().GetRecordField(text, "id"), "1002");
      }
    }
  }
}

TEST_F(WritesKeepBytesTest, ARecordTheEditFrameDoesNotChangeStandsAsItWasWhenItsMonthIsSaved) {
  // Each record's row, read back, would be another line: the save writes the line as it stood.
  const struct {
    std::string record;
    const char* why;
  } others[] = {
      // Layout 3 (id, time, weather, text, position, picture, title, keywords, hyperlink).
      {"3" + B + "1005" + B + "2024/01/09 (Tue) 10:00:00" + B + B + "na\xEFve" + B + "L" + B + B + "title" + B + B + B,
       "an older layout whose text is a hand edit in Latin-1 (its ï as EF alone): a U+FFFD of "
       "its own in the present layout"},
      {"3" + B + "1005" + B + "2024/01/09 (Tue) 10:00:00" + B + B + "plain text" + B + "L" + B + B + "title" + B + B + B,
       "an older layout in UTF-8: rebuilt in the present layout"},
      {"5" + B + "1005" + B + "2024/01/09 (Tue) 10:00:00" + B + "77" + B + "title" + B + "text" + B + B + "L" + B + B + B + B,
       "a weather code no label names: its row shows no weather, which reads back as none"},
  };
  for (const auto& other : others) {
    for (const bool ja : {false, true}) {
      SCOPED_TRACE(std::string(other.why) + (ja ? ", Japanese" : ", English"));
      ASSERT_NO_FATAL_FAILURE(FreshDiary(ja));
      ASSERT_TRUE(m_program.WriteFile("kestrum/" + January(), kPlain + "\n" + other.record + "\n"));
      auto* edit = new PX_Edit(m_frame);
      m_windows.push_back(edit);
      edit->Show();
      ASSERT_EQ(edit->m_grid->GetNumberRows(), 2);
      TypeIntoGridCell(edit->m_grid, RowOf(edit, "1003"), edit->m_colTheme, "typed", true);
      SaveEditFrame(edit);
      CloseWindows();
      const std::vector<std::string> january = LinesOf(January());
      ASSERT_EQ(january.size(), 2u) << Readable(File(January()));
      EXPECT_EQ(Readable(january[1]), Readable(other.record));
      EXPECT_EQ(Index().GetRecordField(LoadSave::DecodeBytes(january[0], true), "theme"), "typed");
    }
  }
}

// Records whose texts read alike (each byte that is no UTF-8 shows as the same U+FFFD): four
// written in CP932 ("晴れ。", "洗濯。", "出張。", "出勤") and two hand edits in Latin-1 that differ in
// one accented letter ("café", "cafè"), each followed by " note".
const std::string kFine = Rec("9011", "2024/01/05 (Fri) 10:00:00", "t", "\x90\xB0\x82\xEA\x81\x42 note");
const std::string kWashing = Rec("9012", "2024/01/05 (Fri) 11:00:00", "t", "\x90\xF4\x91\xF3\x81\x42 note");
const std::string kTrip = Rec("9013", "2024/01/06 (Sat) 10:00:00", "t", "\x8F\x6F\x92\xA3\x81\x42 note");
const std::string kWork = Rec("9014", "2024/01/06 (Sat) 11:00:00", "t", "\x8F\x6F\x8B\xCE note");
const std::string kAcute = Rec("9015", "2024/01/07 (Sun) 09:00:00", "t", "caf\xE9 note");
const std::string kGrave = Rec("9016", "2024/01/08 (Mon) 10:00:00", "t", "caf\xE8 note");

// A record's bytes with one field replaced (1 id, 2 time, 4 theme, 5 diary), every other byte as it was.
std::string WithField(const std::string& record, size_t field, const std::string& value) {
  std::vector<std::string> fields = Split(record, '\x07');
  fields[field] = value;
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i ? B : "") + fields[i];
  return joined;
}

TEST_F(WritesKeepBytesTest, EachRecordTheEditFrameSavesKeepsItsOwnBytesWhenOthersReadAlike) {
  const std::vector<std::string> all = {kFine, kWashing, kTrip, kWork, kAcute, kGrave};
  std::vector<std::string> noted;
  for (const std::string& record : all) {
    std::string diary = Split(record, '\x07')[5];
    diary.replace(diary.size() - 5, 5, " Note");
    noted.push_back(WithField(record, 5, diary));
  }
  // The moved record's time, whose weekday the date dialog writes in the diary's language: its date.
  const std::string movedDate = "2024/01/07 ";
  const struct {
    const char* name;
    std::function<void(PX_Edit*)> edit;
    std::vector<std::string> january;
  } roads[] = {
      {"the first removed and the second's theme typed: the second stays itself",
       [](PX_Edit* edit) {
         wxGridEvent click(edit->m_grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, edit->m_grid, RowOf(edit, "9011"),
                           edit->m_colId);
         wxTEST_DIALOG(edit->m_grid->GetEventHandler()->ProcessEvent(click), ExpectMessage(nullptr, wxID_OK));
         TypeIntoGridCell(edit->m_grid, RowOf(edit, "9012"), edit->m_colTheme, "laundry", true);
         TypeIntoGridCell(edit->m_grid, RowOf(edit, "9016"), edit->m_colTheme, "grave", true);
       },
       {WithField(kWashing, 4, "laundry"), kTrip, kWork, kAcute, WithField(kGrave, 4, "grave")}},
      {"a word replaced in every row's text", 
       [](PX_Edit* edit) {
         edit->m_searchText->ChangeValue(" note");
         edit->m_replaceText->ChangeValue(" Note");
         ClickRadio(edit->m_stringUnit);
         Press(edit, "ID_BUTTON_REPLACE");
       },
       noted},
      {"the first moved past four others within the month, the rows sorted by date, the second's theme typed",
       [](PX_Edit* edit) {
         MoveRow(edit, "9011", wxDateTime(7, wxDateTime::Jan, 2024), false);
         ClickRadio(edit->m_sortByDate);
         Press(edit, "ID_BUTTON_SORT");
         EXPECT_EQ(RowOf(edit, "9011"), 4) << "the sort moved its row";
         TypeIntoGridCell(edit->m_grid, RowOf(edit, "9012"), edit->m_colTheme, "laundry", true);
       },
       {WithField(kWashing, 4, "laundry"), kTrip, kWork, kAcute, WithField(kFine, 2, movedDate), kGrave}},
  };
  for (const bool ja : {false, true}) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (ja ? " (Japanese)" : " (English)"));
      ASSERT_NO_FATAL_FAILURE(FreshDiary(ja));
      std::string month;
      for (const std::string& record : all) month += record + "\n";
      ASSERT_TRUE(m_program.WriteFile("kestrum/" + January(), month));
      auto* edit = new PX_Edit(m_frame);
      m_windows.push_back(edit);
      edit->Show();
      ASSERT_EQ(edit->m_grid->GetNumberRows(), 6);
      road.edit(edit);
      SaveEditFrame(edit);
      CloseWindows();
      const std::vector<std::string> january = LinesOf(January());
      ASSERT_EQ(january.size(), road.january.size()) << Readable(File(January()));
      for (size_t i = 0; i < january.size(); ++i) {
        std::string expected = road.january[i];
        const std::string time = Split(january[i], '\x07')[2];
        // A moved record: every byte as it stood but its new time, on the date it was moved to.
        if (Split(expected, '\x07')[2] == movedDate && time.rfind(movedDate, 0) == 0 && time.size() > movedDate.size())
          expected = WithField(expected, 2, time);
        EXPECT_EQ(Readable(january[i]), Readable(expected)) << i;
      }
    }
  }
}

TEST_F(WritesKeepBytesTest, AChangeThatReachesBytesThatAreNoUtf8IsRefusedNamingItsRecord) {
  for (const bool ja : {false, true}) {
    SCOPED_TRACE(ja ? "Japanese" : "English");
    const std::string before = kLatin1 + "\n" + kCp932 + "\n" + kPlain + "\n" + kLast;
    const wxString path = DiaryPath(January());
    const wxString mark(wxUniChar(0xFFFD));

    // The memo window: the text's mark moved to its front and another put at its end, which cannot
    // tell which of them is the byte.
    ASSERT_NO_FATAL_FAILURE(FreshDiary(ja));
    P_TavimorMemo* memo = OpenMemo(kLatin1);
    wxTextCtrl* diary = Field(memo, "ID_TEXTCTRL_DIARY");
    EXPECT_EQ(diary->GetValue(), "caf" + mark + " au lait");
    const wxString typed = mark + "caf au lait" + mark;
    diary->SetValue(typed);
    std::vector<ShownBox> boxes;
    wxTEST_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_MENUITEM_SAVE)), ExpectMessage(&boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message,
              wxString::Format(_("This record holds bytes that are not UTF-8 text (they show as \"%s\") where the "
                                 "change reaches them; a save would replace them for good, so the month file \"%s\" is "
                                 "not saved over. The change stays in this window."),
                               mark, path));
    EXPECT_EQ(Status(memo), _("Can not save!"));
    EXPECT_EQ(diary->GetValue(), typed);
    EXPECT_EQ(File(January()), before);
    if (ja) {
      EXPECT_TRUE(boxes[0].message.Contains(wxString::FromUTF8("上書き保存しません"))) << boxes[0].message;
    }

    // The record edit frame: the same change through the diary dialog, with a word replaced in every
    // row (which alone saves, the marks kept): the box names the one record, and nothing is written.
    ASSERT_NO_FATAL_FAILURE(FreshDiary(ja));
    PX_Edit* edit = OpenEditFrame();
    edit->m_searchText->ChangeValue("a");
    edit->m_replaceText->ChangeValue("A");
    ClickRadio(edit->m_stringUnit);
    Press(edit, "ID_BUTTON_REPLACE");
    wxGridEvent click(edit->m_grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, edit->m_grid, RowOf(edit, "1001"),
                      edit->m_colDiary);
    wxTEST_DIALOG(edit->m_grid->GetEventHandler()->ProcessEvent(click), ExpectDialog<EditJournal>([&](EditJournal* dialog) {
                    Named<wxTextCtrl>(dialog, "ID_TEXTCTRL1")->SetValue(typed);
                    Press(dialog, "ID_BUTTON1");
                  }));
    boxes.clear();
    wxTEST_DIALOG(Press(edit, "ID_BUTTON_SAVE"), ExpectMessage(&boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message,
              wxString::Format(_("These records hold bytes that are not UTF-8 text (they show as \"%s\") where the "
                                 "changes in the grid reach them; a save would replace them for good, so the month "
                                 "files stand as they were and the changes stay in the grid:%s"),
                               mark, "\n" + wxString::Format(_("ID %s (%s) in %s"), "1001", "2024/01/05 (Fri) 10:00:00", path)));
    EXPECT_EQ(Status(edit), _("Not saved"));
    EXPECT_TRUE(edit->m_edited) << "the changes stay in the grid";
    EXPECT_EQ(File(January()), before);
    if (ja) {
      EXPECT_TRUE(boxes[0].message.Contains(wxString::FromUTF8("元のまま"))) << boxes[0].message;
    }

    // Without that change, the replace alone saves: every record keeps its marks' bytes.
    edit->m_grid->SetCellValue(RowOf(edit, "1001"), edit->m_colDiary, "cAf" + mark + " Au lAit");
    SaveEditFrame(edit);
    CloseWindows();
    const std::vector<std::string> january = LinesOf(January());
    ASSERT_EQ(january.size(), 4u);
    EXPECT_EQ(Readable(january[0]), Readable(WithField(kLatin1, 5, "cAf\xE9 Au lAit")));
    EXPECT_EQ(Readable(january[1]), Readable(kCp932)) << "no \"a\" in its text";
  }
}
