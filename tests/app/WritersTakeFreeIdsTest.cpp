// Every writer of records gives a record that enters a year an id that year does not hold, with
// its pictures under that id, whatever the id counter says: the memo window at the present time
// and back-dated, the memo window after an import (opened before it), the record edit frame moving
// a record into another year, and the import. Each writer works through its own window, as the
// user does, on a diary of three years whose ids start anew each year and whose counter is behind.

#include "edit/PX_Edit.h"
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
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <functional>
#include <map>
#include <set>

namespace {

class WritersTakeFreeIdsTest : public DiaryWindowTest {
 public:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::SetUp();
  }
  void TearDown() override {
    for (const wxWeakRef<wxWindow>& window : m_windows)
      if (window) window->Destroy();
    PumpEvents();
  }

  static wxString Year(int offset) { return wxString::Format("%d", wxDateTime::Now().GetYear() + offset); }
  static wxString Time(const wxString& year, int month, int day, int hour) {
    long number = 0;
    year.ToLong(&number);
    return Index().FormatDateTimeWithWeekday(
        wxDateTime(wxDateTime::wxDateTime_t(day), wxDateTime::Month(month - 1), int(number), wxDateTime::wxDateTime_t(hour)));
  }
  static wxString Date(const wxString& time) {
    wxString date = time.BeforeFirst(' ');
    date.Replace("/", "");
    return date;
  }
  wxString Img(const wxString& year, const wxString& name) const { return DiaryPath("data/" + year + "/img/" + name); }

  // A record of the diary, its pictures (of a size of its own) named by its date and id.
  struct Stored {
    wxString id;
    wxString time;
    int pictureWidth;  // 0: no picture
  };
  void Store(const std::vector<Stored>& records) {
    std::map<wxString, wxArrayString> months;
    for (const Stored& rec : records) {
      const wxString stem = Date(rec.time) + "_" + rec.id;
      const wxString year = rec.time.Left(4);
      wxString lin, org;
      if (rec.pictureWidth > 0) {
        lin = stem + "_lin.png";
        org = stem + "_org.png";
        ASSERT_TRUE(MakePicture(Img(year, lin), rec.pictureWidth, 10));
        ASSERT_TRUE(MakePicture(Img(year, org), rec.pictureWidth, 10));
      }
      months[record::MonthFileNameOfTime(rec.time)].Add(Line(rec.id, rec.time, "stored " + rec.id, "Sun", "", lin, org));
    }
    for (const auto& [name, lines] : months) {
      ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/" + name.Left(4)), 0777, wxPATH_MKDIR_FULL));
      ASSERT_TRUE(Index().WriteMonthFile(name, lines));
      StoreSettings({"NEW_GEN_DATA_FILE=" + name});
    }
  }

  // A fresh diary: two years ago 1000 to 1002 (1000 with pictures 10 wide), last year 1000 to
  // 1002 (1000 with pictures 30 wide), this year 1000 and 1001 on the first of January; the
  // counter says 1000.
  void FreshDiary() {
    wxFileName::Rmdir(m_program.Abs("kestrum"), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(Config().CreateNewDiary(m_program.Path()));
    StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO", "GEN_DATA_LAST_ID=1000"});
    Store({{"1000", Time(Year(-2), 12, 1, 10), 10},
           {"1001", Time(Year(-2), 12, 2, 10), 0},
           {"1002", Time(Year(-2), 12, 30, 10), 0},
           {"1000", Time(Year(-1), 1, 5, 10), 30},
           {"1001", Time(Year(-1), 1, 6, 10), 0},
           {"1002", Time(Year(-1), 6, 1, 10), 0},
           {"1000", Time(Year(0), 1, 1, 0), 0},
           {"1001", Time(Year(0), 1, 1, 0).BeforeLast(':') + ":01", 0}});
  }

  // Every id of the year stands once, and every picture a record names is named by its date and
  // id and stands in the year's picture folder; the year holds `records` records (any number for
  // kAnyNumber). The ids of the year's records, by their diary text.
  static constexpr size_t kAnyNumber = size_t(-1);
  std::map<wxString, wxString> ExpectEveryIdOnce(const wxString& year, size_t records) {
    std::set<wxString> ids;
    std::map<wxString, wxString> idOf;
    for (int month = 1; month <= 12; ++month) {
      for (const wxString& line : Index().ReadMonthFile(year + wxString::Format("%02d.txt", month))) {
        SCOPED_TRACE(Readable(line));
        const wxString id = Index().GetRecordField(line, "id");
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice in " << year;
        idOf[Index().GetRecordField(line, "diary")] = id;
        const wxString stem = Date(Index().GetRecordField(line, "time")) + "_" + id + "_";
        for (const char* field : {"image", "imageorg"}) {
          const wxString name = Index().GetRecordField(line, field);
          if (name.empty()) continue;
          EXPECT_TRUE(name.StartsWith(stem)) << name << " is not named by " << stem;
          EXPECT_TRUE(wxFileName::FileExists(Img(year, name))) << name;
        }
      }
    }
    if (records != kAnyNumber) {
      EXPECT_EQ(ids.size(), records) << "records of " << year;
    }
    return idOf;
  }

  P_TavimorMemo* OpenMemo() {
    auto* memo = new P_TavimorMemo(m_frame);
    memo->Show();
    m_windows.push_back(memo);
    return memo;
  }
  // Picks a picture in the memo window and types the record's text.
  void Write(P_TavimorMemo* memo, const wxString& text, int pictureWidth) {
    const wxString photo = m_program.Abs(wxString::Format("photo%d.png", pictureWidth));
    ASSERT_TRUE(MakePicture(photo, pictureWidth, 10));
    wxTEST_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_TOOL_OPEN_IMAGE)), ExpectFile(photo));
    ASSERT_TRUE(WaitUntil([&] { return Index().HasStagedImage(memo->m_stagedImageBase); }));
    Named<wxTextCtrl>(memo, "ID_TEXTCTRL_DIARY")->SetValue(text);
  }
  void Save(P_TavimorMemo* memo) {
    EXPECT_NO_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_MENUITEM_SAVE)));
    EXPECT_TRUE(memo->GetStatusBar()->GetStatusText(0).EndsWith("Save completed"))
        << memo->GetStatusBar()->GetStatusText(0);
  }

  // Imports a native file of these records (their pictures in a folder beside it) with the import
  // dialog, pictures included.
  void Import(const std::vector<Stored>& records) {
    const wxString folder = m_program.Abs("exported");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
    wxString text;
    for (const Stored& rec : records) {
      const wxString stem = Date(rec.time) + "_" + rec.id;
      ASSERT_TRUE(MakePicture(folder + "/" + stem + "_lin.png", rec.pictureWidth, 10));
      ASSERT_TRUE(MakePicture(folder + "/" + stem + "_org.png", rec.pictureWidth, 10));
      text << Line(rec.id, rec.time, "imported " + rec.id, "Sun", "", stem + "_lin.png", stem + "_org.png");
    }
    ASSERT_TRUE(m_program.WriteFile("exported.txt", std::string(text.utf8_str())));
    auto* dialog = new KestrumInport(m_frame, -1);
    m_windows.push_back(dialog);
    dialog->Show();
    ChooseComboItem(Named<wxComboBox>(dialog, "ID_COMBOBOX1"), "Tavimor-Format");
    wxTEST_DIALOG(Press(dialog, "ID_BUTTON3"), ExpectFile(m_program.Abs("exported.txt")));
    ClickCheckBox(Named<wxCheckBox>(dialog, "ID_CHECKBOX1"), true);
    Named<wxTextCtrl>(dialog, "ID_TEXTCTRL4")->ChangeValue(folder);
    AnswerEveryBox boxes;
    Press(dialog, "ID_BUTTON1");
    EXPECT_TRUE(dialog->m_imported) << ShownText(boxes.Shown());
    dialog->Destroy();
  }

  // Moves the first record of last year's January to the last day of the year before with the
  // record edit frame's date dialog, and saves.
  void MoveWithTheEditFrame() {
    auto* edit = new PX_Edit(m_frame);
    m_windows.push_back(edit);
    edit->Show();
    const wxString january = "  " + Year(-1) + "/01";
    for (unsigned i = 0; i < edit->m_monthList->GetCount(); ++i)
      if (edit->m_monthList->GetString(i).StartsWith(january)) ChooseComboItem(edit->m_monthList, edit->m_monthList->GetString(i));
    ASSERT_EQ(edit->m_grid->GetCellValue(0, edit->m_colId), "1000");
    long year = 0;
    Year(-2).ToLong(&year);
    wxGridEvent click(edit->m_grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, edit->m_grid, 0, edit->m_colTime);
    wxTEST_DIALOG(edit->m_grid->GetEventHandler()->ProcessEvent(click), ExpectDialog<EditDateTime>([year](EditDateTime* picker) {
                    Named<wxDatePickerCtrl>(picker, "ID_DATEPICKERCTRL")->SetValue(wxDateTime(31, wxDateTime::Dec, int(year)));
                    Press(picker, "ID_BUTTON1");
                  }),
                  ExpectMessage());
    Press(edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(edit->GetStatusBar()->GetStatusText(0), "Save completed");
  }

  std::vector<wxWeakRef<wxWindow>> m_windows;
};

}  // namespace

TEST_F(WritersTakeFreeIdsTest, EveryIdOfAYearOnceWithThePicturesUnderTheRecordsId) {
  const struct Writer {
    const char* name;
    std::function<void(WritersTakeFreeIdsTest&)> write;
    int yearOffset;        // the year the record entered
    size_t records;        // the records of that year afterwards
    const char* text;      // the diary text of a record that entered
    const char* id;        // the id it took
    int pictureWidth;      // the width of its pictures
  } writers[] = {
      {"the memo window at the present time: the counter's next id, 1001, is held",
       [](WritersTakeFreeIdsTest& t) {
         P_TavimorMemo* memo = t.OpenMemo();
         t.Write(memo, "new", 40);
         t.Save(memo);
       },
       0, 3, "new", "1002", 40},
      {"the memo window back-dated into last year, which holds 1000 to 1002",
       [](WritersTakeFreeIdsTest& t) {
         P_TavimorMemo* memo = t.OpenMemo();
         long year = 0;
         Year(-1).ToLong(&year);
         wxTEST_DIALOG(ChooseMenuItem(memo, int(P_TavimorMemo::ID_TOOL_CHANGE_TIME)),
                       ExpectDialog<EditDateTime>([year](EditDateTime* picker) {
                         Named<wxDatePickerCtrl>(picker, "ID_DATEPICKERCTRL")->SetValue(wxDateTime(15, wxDateTime::Jun, int(year)));
                         Press(picker, "ID_BUTTON1");
                       }));
         t.Write(memo, "back-dated", 50);
         t.Save(memo);
       },
       -1, 4, "back-dated", "1003", 50},
      {"the memo window opened before an import that stored 1002 and 1003 this year",
       [](WritersTakeFreeIdsTest& t) {
         P_TavimorMemo* memo = t.OpenMemo();
         t.Import({{"1002", Time(Year(0), 1, 1, 0).BeforeLast(':') + ":02", 60},
                   {"1003", Time(Year(0), 1, 1, 0).BeforeLast(':') + ":03", 70}});
         t.Write(memo, "after the import", 80);
         t.Save(memo);
         t.Write(memo, "and once more", 90);
         t.Save(memo);
       },
       0, 6, "and once more", "1005", 90},
      {"the record edit frame moving last year's 1000 into the year before, which holds 1000",
       [](WritersTakeFreeIdsTest& t) { t.MoveWithTheEditFrame(); }, -2, 4, "stored 1000", "1003", 30},
      {"the import of last year's 1000 and 1001 of another diary",
       [](WritersTakeFreeIdsTest& t) {
         t.Import({{"1000", Time(Year(-1), 2, 1, 10), 60}, {"1001", Time(Year(-1), 2, 2, 10), 70}});
       },
       -1, 5, "imported 1001", "1004", 70},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    ASSERT_NO_FATAL_FAILURE(FreshDiary());
    writer.write(*this);
    for (const wxWeakRef<wxWindow>& window : m_windows)
      if (window) window->Destroy();
    m_windows.clear();
    PumpEvents();

    // Every year is left with each of its ids once, the years the writer did not enter too.
    for (int offset : {-2, -1, 0})
      if (offset != writer.yearOffset) ExpectEveryIdOnce(Year(offset), kAnyNumber);
    const wxString year = Year(writer.yearOffset);
    const std::map<wxString, wxString> idOf = ExpectEveryIdOnce(year, writer.records);
    const auto entered = idOf.find(writer.text);
    ASSERT_NE(entered, idOf.end());
    EXPECT_EQ(entered->second, wxString(writer.id));
    wxString image;
    for (int month = 1; month <= 12; ++month)
      for (const wxString& line : Index().ReadMonthFile(year + wxString::Format("%02d.txt", month)))
        if (Index().GetRecordField(line, "diary") == writer.text) image = Index().GetRecordField(line, "imageorg");
    EXPECT_EQ(PictureSize(Img(year, image)).x, writer.pictureWidth) << "the record's own picture under its id";
    // The record that held the id before keeps its own pictures.
    if (year == Year(-2)) {
      EXPECT_EQ(PictureSize(Img(year, Date(Time(year, 12, 1, 10)) + "_1000_org.png")).x, 10);
    } else if (year == Year(-1)) {
      EXPECT_EQ(PictureSize(Img(year, Date(Time(year, 1, 5, 10)) + "_1000_org.png")).x, 30);
    }
  }
}
