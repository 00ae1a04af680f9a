// A right click on a cell of the record edit frame: each column's dialog applied to the row (or to
// every row), the removal and the new time with their picture files, and a record moved out of
// the period shown.

#include "EditFrameFixture.h"
#include "edit/EditKeyword.h"
#include "edit/EditPhotoPosition.h"
#include "edit/P_EditPhoto.h"
#include "pickers/EditDateTime.h"
#include "pickers/MemoWeather.h"
#include "support/ShownLanguage.h"
#include "support/WriteLimit.h"

#include "MissingPictures.h"

#include <wx/datectrl.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <map>
#include <vector>

namespace {

class EditCellTest : public EditFrameTest {
 protected:
  wxString Img(const wxString& name) const { return DiaryPath("data/2024/img/" + name); }
  void RightClick(int row, int column) { GridAction(wxEVT_GRID_CELL_RIGHT_CLICK, row, column); }
  // The time picker's user: picks the date (the time stays) and presses OK, or Release.
  static ExpectDialog<EditDateTime> PickDate(const wxDateTime& date) {
    return ExpectDialog<EditDateTime>([date](EditDateTime* picker) {
      Named<wxDatePickerCtrl>(picker, "ID_DATEPICKERCTRL")->SetValue(date);
      Press(picker, "ID_BUTTON1");
    });
  }
  // The user picks a choice of the scope box.
  static void Scope(wxWindow* dialog, int choice) {
    ChooseRadioBoxItem(Named<wxRadioBox>(dialog, "ID_RADIOBOX_AREA"), choice);
  }
  // January with record 1001's two pictures.
  void JanuaryWithPictures(const std::string& month) {
    Month("202401.txt", month);
    ASSERT_TRUE(MakePicture(Img("20240105_1001_lin.png"), 20, 20));
    ASSERT_TRUE(MakePicture(Img("20240105_1001_org.png"), 40, 40));
  }
  // A right click of the user's mouse on a cell of the shown grid, through the display server;
  // true once the grid has handled it (the dialogs it opened answered).
  bool RightClickOnScreen(int row, int column) {
    wxGrid* grid = m_edit->m_grid;
    const wxRect cell = grid->CellToRect(row, column);
    const wxPoint at =
        grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(8, 8));
    bool handled = false;
    const auto seen = [&handled](wxGridEvent& event) {
      handled = true;
      event.Skip();
    };
    grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, seen);
    wxUIActionSimulator user;
    // From outside the cell, so that the grid sees the pointer come in.
    bool done = MovePointer(user, at - wxPoint(4, 4)) && MovePointer(user, at);
    if (done) {
      user.MouseClick(wxMOUSE_BTN_RIGHT);
      done = WaitUntil([&handled] { return handled; });
    }
    grid->Unbind(wxEVT_GRID_CELL_RIGHT_CLICK, seen);
    PumpEvents();
    return done;
  }
};

const char* const kWithPictures =
    "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.PNG|20240105_1001_org.png||\n"
    "5|1002|2024/01/06 (Sat) 10:00:00|||b||L|||\n"
    "5|1003|2024/01/07 (Sun) 10:00:00|||c||R|../../outside.png|../../outside.png||\n";

}  // namespace

TEST_F(EditCellTest, ARightClickOnAThemaCellOnlyEmptiesTheStatus) {
  Month("202401.txt", kWithPictures);
  Open();
  Search("a", false);
  EXPECT_NE(Status(), "");
  EXPECT_NO_DIALOG(RightClick(0, m_edit->m_colTheme));
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(m_edit->m_edited);
}

TEST_F(EditCellTest, RemovingARecordDeletesBothPicturesWithTheSaveAndNothingOutsideThePictureFolder) {
  Month("202401.txt", kWithPictures);
  ASSERT_TRUE(MakePicture(Img("20240105_1001_lin.PNG"), 20, 20));
  ASSERT_TRUE(MakePicture(Img("20240105_1001_org.png"), 40, 40));
  ASSERT_TRUE(MakePicture(DiaryPath("data/outside.png"), 20, 20));
  Open();
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(RightClick(0, m_edit->m_colId), ExpectMessage(&shown, wxID_CANCEL));
  EXPECT_EQ(ShownText(shown), "1001Remove it. Are you ready?|Remove:Edit");
  EXPECT_EQ(m_edit->m_grid->GetNumberRows(), 3);

  wxTEST_DIALOG(RightClick(0, m_edit->m_colId), ExpectMessage(&shown, wxID_OK));
  EXPECT_EQ(Column(m_edit->m_colId), "1002 / 1003");
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_lin.PNG"))) << "the pictures wait for the save";
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_org.png")));
  EXPECT_TRUE(m_edit->m_imageRemoved);
  EXPECT_TRUE(m_edit->m_edited);
  EXPECT_EQ(MonthText("202401.txt"), kWithPictures) << "the month file waits for a save";

  wxTEST_DIALOG(RightClick(1, m_edit->m_colId), ExpectMessage(&shown, wxID_OK));
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  // The record the save does not change stands as its line was.
  EXPECT_EQ(MonthText("202401.txt"), "5|1002|2024/01/06 (Sat) 10:00:00|||b||L|||\n");
  EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_lin.PNG")));
  EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_org.png")));
  EXPECT_TRUE(wxFileName::FileExists(DiaryPath("data/outside.png"))) << "a name with a path is no picture name";
}

// The close asks about removed pictures only where a removed record had one, whether the row went
// by its id cell or by a memo window's Trash.
TEST_F(EditCellTest, ARemovedRecordWithoutAPictureMakesTheCloseAskTheEditQuestion) {
  const char kPictureQuestion[] = "Image has been removed. I recommend \nthat you save. Do you want to save?|Attention";
  const char kEditQuestion[] = "Data have been edited. \nDo you want to save?|Attention";
  const struct {
    int row;
    bool byMemo;
    bool picturesOnDisk;
    const char* asked;
    const char* why;
  } cases[] = {
      {1, false, true, kEditQuestion, "a record without pictures removed by its id cell"},
      {1, true, true, kEditQuestion, "a record without pictures removed in a memo window"},
      {0, false, false, kEditQuestion, "a record whose pictures are gone from its folder"},
      {0, false, true, kPictureQuestion, "a record with its pictures removed by its id cell"},
      {0, true, true, kPictureQuestion, "a record with its pictures removed in a memo window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Month("202401.txt", kWithPictures);
    if (c.picturesOnDisk) {
      ASSERT_TRUE(MakePicture(Img("20240105_1001_lin.PNG"), 20, 20));
      ASSERT_TRUE(MakePicture(Img("20240105_1001_org.png"), 40, 40));
    }
    Open();
    if (c.byMemo) {
      GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, c.row, -1);
      ASSERT_EQ(MemoWindows().size(), 1u);
      P_TavimorMemo* memo = MemoWindows()[0];
      wxTEST_DIALOG(ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
      memo->Close();
    } else {
      wxTEST_DIALOG(RightClick(c.row, m_edit->m_colId), ExpectMessage(nullptr, nullptr));
    }
    ASSERT_EQ(m_edit->m_grid->GetNumberRows(), 2);
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"), ExpectMessage(&shown, wxID_NO));
    EXPECT_EQ(ShownText(shown), c.asked);
    ASSERT_TRUE(WaitUntil([&] { return !m_edit; }));
    for (const char* name : {"20240105_1001_lin.PNG", "20240105_1001_org.png"})
      if (wxFileName::FileExists(Img(name))) wxRemoveFile(Img(name));
  }
}

TEST_F(EditCellTest, ANewTimeInThePeriodRenamesThePicturesAndOneOutsideMovesTheRecord) {
  Month("202401.txt", kWithPictures);
  ASSERT_TRUE(MakePicture(Img("20240105_1001_lin.PNG"), 20, 20));
  ASSERT_TRUE(MakePicture(Img("20240105_1001_org.png"), 40, 40));
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
  EXPECT_EQ(Cell(0, m_edit->m_colTime), "2024/01/20 (Sat) 10:00:00");
  EXPECT_EQ(Cell(0, m_edit->m_colImage), "20240120_1001_lin.png");
  EXPECT_EQ(Cell(0, m_edit->m_colImageOrg), "20240120_1001_org.png");
  EXPECT_TRUE(m_edit->m_imageRemoved);
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_lin.PNG"))) << "the new names wait for the save";
  EXPECT_FALSE(wxFileName::FileExists(Img("20240120_1001_lin.png")));
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_TRUE(wxFileName::FileExists(Img("20240120_1001_lin.png")));
  EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_lin.PNG")));

  // Another month of the year, in month mode: the record moves with the save, with its pictures.
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(3, wxDateTime::Mar, 2025)),
                ExpectMessage(&shown));
  EXPECT_EQ(ShownText(shown), "After you save, please restart!|Tavimor");
  EXPECT_EQ(Column(m_edit->m_colId), "1002 / 1003");
  EXPECT_FALSE(m_program.Exists(MonthPath("202503.txt")));
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202503.txt"),
            "5|1001|2025/03/03 (Mon) 10:00:00|Sun|Walk|a||L|20250303_1001_lin.png|20250303_1001_org.png||\n");
  EXPECT_NE(Index().GetMonthFileNames(Index().LoadSettings()).Index("202503.txt"), wxNOT_FOUND);
  EXPECT_TRUE(wxFileName::FileExists(DiaryPath("data/2025/img/20250303_1001_org.png"))) << "the new year's folders made";
  EXPECT_FALSE(wxFileName::FileExists(Img("20240120_1001_org.png")));

  // Year mode: another month of the same year only changes the cell.
  EXPECT_NO_DIALOG(ChooseYear("2024"));
  wxTEST_DIALOG(RightClick(1, m_edit->m_colTime), PickDate(wxDateTime(9, wxDateTime::Apr, 2024)));
  EXPECT_EQ(Cell(1, m_edit->m_colTime), "2024/04/09 (Tue) 10:00:00");
  EXPECT_EQ(m_edit->m_grid->GetNumberRows(), 2);
}

// A hand-written time ("2024/1/5", a month of one digit) is January's, as its month file holds it: a
// new time within January keeps the row in the grid, in month mode as in year mode, with no word of
// a move, and the save writes it into January's file in time order.
TEST_F(EditCellTest, AHandWrittenTimeChangedWithinItsMonthStaysInTheGrid) {
  const struct {
    const char* language;
    const char* setting;
    bool yearMode;
    const char* newTime;
  } cases[] = {
      {"en", "GEN_LANGUAGE=en_GB", false, "2024/01/20 (Sat) 10:00:00"},
      {"ja", "GEN_LANGUAGE=ja_JP", true, "2024/01/20 (土) 10:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), c.language, {"edit", "engine", "pickers", "ui"});
    StoreSettings({c.setting});
    Month("202401.txt",
          "5|1|2024/1/5 (Fri) 10:00:00|||a||L||||\n"
          "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n");
    Open();
    if (c.yearMode) EXPECT_NO_DIALOG(ChooseYear("2024"));
    // Only the time dialog comes up: a move would tell to restart.
    wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
    EXPECT_EQ(Column(m_edit->m_colId), "1 / 2");
    EXPECT_EQ(Cell(0, m_edit->m_colTime), wxString::FromUTF8(c.newTime));
    EXPECT_TRUE(m_edit->m_movedOut.lines.empty());
    Press(m_edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(MonthText("202401.txt"), "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n5|1|" + std::string(c.newTime) +
                                           "|||a||L||||\n");
    m_edit->Destroy();
    PumpEvents();
  }
}

// Twins of earlier builds hold one id: a new time that puts one of them on the other's day takes no
// name of the other's pictures, which its save would write over. Its pictures take names of an id no
// record of the year holds, nor names yet (a third twin's new names waiting for the save), and after
// the save each twin names its own pictures, byte for byte.
TEST_F(EditCellTest, ATwinsNewTimeOnItsOthersDayTakesNoNameOfTheOthersPictures) {
  const std::string twin =
      "5|1001|2024/01/20 (Sat) 10:00:00|Sun|Walk|b||L|20240120_1001_lin.png|20240120_1001_org.png||\n";
  JanuaryWithPictures("5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n"
                      "5|1001|2024/01/07 (Sun) 10:00:00|Sun|Walk|c||L|20240107_1001_lin.png|20240107_1001_org.png||\n" +
                      twin);
  ASSERT_TRUE(MakePicture(Img("20240107_1001_lin.png"), 15, 15));
  ASSERT_TRUE(MakePicture(Img("20240107_1001_org.png"), 30, 30));
  ASSERT_TRUE(MakePicture(Img("20240120_1001_lin.png"), 25, 25));
  ASSERT_TRUE(MakePicture(Img("20240120_1001_org.png"), 50, 50));
  const std::string twinsLin = m_program.ReadFile("kestrum/data/2024/img/20240120_1001_lin.png");
  const std::string twinsOrg = m_program.ReadFile("kestrum/data/2024/img/20240120_1001_org.png");
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
  EXPECT_EQ(Cell(0, m_edit->m_colImage), "20240120_1002_lin.png");
  EXPECT_EQ(Cell(0, m_edit->m_colImageOrg), "20240120_1002_org.png");
  wxTEST_DIALOG(RightClick(1, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
  EXPECT_EQ(Cell(1, m_edit->m_colImage), "20240120_1003_lin.png");
  EXPECT_EQ(Cell(1, m_edit->m_colImageOrg), "20240120_1003_org.png");
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240120_1001_lin.png"), twinsLin);
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240120_1001_org.png"), twinsOrg);
  EXPECT_EQ(PictureSize(Img("20240120_1002_lin.png")), wxSize(20, 20));
  EXPECT_EQ(PictureSize(Img("20240120_1002_org.png")), wxSize(40, 40));
  EXPECT_EQ(PictureSize(Img("20240120_1003_lin.png")), wxSize(15, 15));
  EXPECT_EQ(PictureSize(Img("20240120_1003_org.png")), wxSize(30, 30));
  EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_lin.png")));
  const std::string month = MonthText("202401.txt");
  EXPECT_NE(month.find(twin), std::string::npos) << month;
  EXPECT_NE(month.find("|a||L|20240120_1002_lin.png|20240120_1002_org.png||"), std::string::npos) << month;
}

// A record moved into a year that holds its id takes, with the save, the first id upward that the
// year does not hold and under which no picture of its new day stands; its pictures take names of
// that id, and it stands in its new month in time order. A record moved into another month of its
// own year keeps its id. After each save the lists count the records where they now are.
TEST_F(EditCellTest, ARecordMovedIntoAYearThatHoldsItsIdTakesAFreeOneAndTheListsCountIt) {
  Month("202401.txt", kWithPictures);
  ASSERT_TRUE(MakePicture(Img("20240105_1001_lin.PNG"), 20, 20));
  ASSERT_TRUE(MakePicture(Img("20240105_1001_org.png"), 40, 40));
  Month("202503.txt",
        "5|1001|2025/03/01 (Sat) 09:00:00|||x||L||||\n"
        "5|1002|2025/03/05 (Wed) 10:00:00|||y||L||||\n");
  const wxString march = DiaryPath("data/2025/img/");
  ASSERT_TRUE(MakePicture(march + "20250303_1003_org.jpg", 8, 8));  // no record names it, yet it stands
  Open();
  const auto labels = [](wxComboBox* list) {
    wxString joined;
    for (unsigned i = 0; i < list->GetCount(); ++i) joined << (i ? "|" : "") << list->GetString(i);
    return joined;
  };
  EXPECT_EQ(labels(m_edit->m_monthList), "  2024/01  (3) |  2025/03  (2) ");
  EXPECT_EQ(labels(m_edit->m_yearList), "  2024  (3) |  2025  (2) ");
  ChooseMonth(0);
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(3, wxDateTime::Mar, 2025)), ExpectMessage());
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202503.txt"),
            "5|1001|2025/03/01 (Sat) 09:00:00|||x||L||||\n"
            "5|1004|2025/03/03 (Mon) 10:00:00|Sun|Walk|a||L|20250303_1004_lin.png|20250303_1004_org.png||\n"
            "5|1002|2025/03/05 (Wed) 10:00:00|||y||L||||\n");
  EXPECT_EQ(PictureSize(march + "20250303_1004_lin.png"), wxSize(20, 20));
  EXPECT_EQ(PictureSize(march + "20250303_1004_org.png"), wxSize(40, 40));
  EXPECT_EQ(PictureSize(march + "20250303_1003_org.jpg"), wxSize(8, 8));
  EXPECT_FALSE(wxFileName::FileExists(march + "20250303_1001_org.png"));
  EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_org.png")));
  EXPECT_EQ(labels(m_edit->m_monthList), "  2024/01  (2) |  2025/03  (3) ");
  EXPECT_EQ(labels(m_edit->m_yearList), "  2024  (2) |  2025  (3) ");
  EXPECT_EQ(m_edit->m_monthList->GetSelection(), 0) << "the month shown stays chosen";

  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(10, wxDateTime::Feb, 2024)), ExpectMessage());
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(MonthText("202402.txt"), "5|1002|2024/02/10 (Sat) 10:00:00|||b||L||||\n");
  EXPECT_EQ(labels(m_edit->m_monthList), "  2024/01  (1) |  2024/02  (1) |  2025/03  (3) ");
  EXPECT_EQ(labels(m_edit->m_yearList), "  2024  (2) |  2025  (3) ");
  EXPECT_EQ(m_edit->m_monthList->GetSelection(), 0);

  // A removal saved by the Yes of a period change: the lists count it, and the month chosen is shown.
  wxTEST_DIALOG(RightClick(0, m_edit->m_colId), ExpectMessage(nullptr, wxID_OK));
  wxTEST_DIALOG(ChooseMonth(2), ExpectMessage(nullptr, wxID_YES));
  EXPECT_EQ(MonthText("202401.txt"), "");
  EXPECT_EQ(labels(m_edit->m_monthList), "  2024/01  (0) |  2024/02  (1) |  2025/03  (3) ");
  EXPECT_EQ(labels(m_edit->m_yearList), "  2024  (1) |  2025  (3) ");
  EXPECT_EQ(m_edit->m_monthList->GetSelection(), 2);
  EXPECT_EQ(Column(m_edit->m_colId), "1001 / 1004 / 1002");
}

// In a diary kept in Japanese, a record whose time the frame changes gets its weekday in Japanese,
// among records written earlier in English: by the date dialog, moved out of the month or not, and
// typed into its cell as any reader reads a time (a text that is no real time stays as typed).
TEST_F(EditCellTest, ANewTimeTakesItsWeekdayInTheDiarysLanguage) {
  StoreSettings({"GEN_LANGUAGE=ja_JP"});
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
  translations->SetLanguage("ja");
  for (const char* domain : {"edit", "engine", "pickers"}) ASSERT_TRUE(translations->AddCatalog(domain)) << domain;
  Month("202401.txt",
        "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n"
        "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n"
        "5|3|2024/01/07 (Sun) 10:00:00|||c||L||||\n");
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
  EXPECT_EQ(Cell(0, m_edit->m_colTime), wxString::FromUTF8("2024/01/20 (土) 10:00:00"));

  const auto type = [this](const wxString& text) {
    m_edit->m_grid->SetCellValue(1, m_edit->m_colTime, text);
    GridAction(wxEVT_GRID_CELL_CHANGED, 1, m_edit->m_colTime);
    return Cell(1, m_edit->m_colTime);
  };
  EXPECT_EQ(type("2024/01/32 (Fri) 10:00:00"), "2024/01/32 (Fri) 10:00:00");
  EXPECT_EQ(type("2024/1/21 (Sun) 9:30"), wxString::FromUTF8("2024/01/21 (日) 09:30:00"));

  wxTEST_DIALOG(RightClick(2, m_edit->m_colTime), PickDate(wxDateTime(3, wxDateTime::Feb, 2024)), ExpectMessage());
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/20 (土) 10:00:00|||a||L||||\n"
                                     "5|2|2024/01/21 (日) 09:30:00|||b||L||||\n");
  EXPECT_EQ(MonthText("202402.txt"), "5|3|2024/02/03 (土) 10:00:00|||c||L||||\n");
}

TEST_F(EditCellTest, AMoveThatCannotBeSavedChangesNoFile) {
  Month("202401.txt", kWithPictures);
  ASSERT_TRUE(MakePicture(Img("20240105_1001_lin.PNG"), 20, 20));
  ASSERT_TRUE(MakePicture(Img("20240105_1001_org.png"), 40, 40));
  ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2024/202402.txt"), 0777, wxPATH_MKDIR_FULL));
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(2, wxDateTime::Feb, 2024)), ExpectMessage());
  EXPECT_EQ(Column(m_edit->m_colId), "1002 / 1003");
  wxString message;
  wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
  EXPECT_EQ(message, "The month file could not be read, so it is not saved over:\n" + DiaryPath("data/2024/202402.txt"));
  EXPECT_EQ(Status(), "Not saved");
  EXPECT_EQ(MonthText("202401.txt"), kWithPictures);
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_lin.PNG"))) << "no picture took its new name";
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_org.png")));
  EXPECT_FALSE(wxFileName::FileExists(Img("20240202_1001_org.png")));
  m_edit->Destroy();
  PumpEvents();
  Open();

  // A picture whose new name is taken by a folder keeps its name, and the flag stays clear.
  ASSERT_TRUE(wxMkdir(Img("20240120_1001_org.png")));
  ASSERT_TRUE(wxFileName::Mkdir(Img("20240120_1001_lin.png"), 0777));
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
  EXPECT_EQ(Cell(0, m_edit->m_colTime), "2024/01/20 (Sat) 10:00:00");
  EXPECT_EQ(Cell(0, m_edit->m_colImage), "20240105_1001_lin.PNG");
  EXPECT_EQ(Cell(0, m_edit->m_colImageOrg), "20240105_1001_org.png");
  EXPECT_FALSE(m_edit->m_imageRemoved);
}

// The cell editing writes no file before the frame's save: a record whose new time leaves the
// period shown, a new time within it (its pictures take new names) and a removed record (its
// pictures go) all wait. Close answered No leaves every file as it was; Save writes the months and
// the pictures, each record once and every line naming pictures that are there. The edits are
// made with the user's mouse on the grid.
TEST_F(EditCellTest, CellEditsWriteNoFileBeforeTheSaveAndAllWithIt) {
  const std::string january =
      "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n"
      "5|1002|2024/01/06 (Sat) 10:00:00|||b||L||||\n";
  const std::string second = "5|1002|2024/01/06 (Sat) 10:00:00|||b||L||||\n";
  enum class Edit { TimeOutOfThePeriod, TimeInThePeriod, RemoveRow };
  struct Case {
    const char* why;
    Edit edit;
    bool save;  // else Close, answered No
    std::map<std::string, std::string> months;  // after a save, by name ("" for none)
    std::vector<const char*> picturesThere;      // after a save
  };
  const Case cases[] = {
      {"a new time in another year, closed without saving", Edit::TimeOutOfThePeriod, false, {}, {}},
      {"a new time in another year, saved: the record in its new month once, its pictures renamed",
       Edit::TimeOutOfThePeriod, true,
       {{"202401.txt", second},
        {"202503.txt",
         "5|1001|2025/03/03 (Mon) 10:00:00|Sun|Walk|a||L|20250303_1001_lin.png|20250303_1001_org.png||\n"}},
       {"data/2025/img/20250303_1001_lin.png", "data/2025/img/20250303_1001_org.png"}},
      {"a new time in the month, closed without saving", Edit::TimeInThePeriod, false, {}, {}},
      {"a new time in the month, saved: the pictures renamed, the record in its place in time order",
       Edit::TimeInThePeriod, true,
       {{"202401.txt",
         second + "5|1001|2024/01/20 (Sat) 10:00:00|Sun|Walk|a||L|20240120_1001_lin.png|20240120_1001_org.png||\n"},
        {"202503.txt", ""}},
       {"data/2024/img/20240120_1001_lin.png", "data/2024/img/20240120_1001_org.png"}},
      {"a row removed, closed without saving: its pictures still there", Edit::RemoveRow, false, {}, {}},
      {"a row removed, saved: its pictures gone", Edit::RemoveRow, true, {{"202401.txt", second}, {"202503.txt", ""}},
       {}},
  };
  const char* const oldPictures[] = {"data/2024/img/20240105_1001_lin.png", "data/2024/img/20240105_1001_org.png"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    JanuaryWithPictures(january);
    Open();
    ChooseMonth(0);  // a save before may have registered a newer month
    ASSERT_EQ(m_edit->m_period, "202401.txt");
    m_edit->Raise();
    ASSERT_TRUE(WaitUntilDrawn(m_edit->m_grid->GetGridWindow(), [] {}));
    const auto before = FilesBelow(m_program.Path());

    switch (c.edit) {
      case Edit::TimeOutOfThePeriod:
        wxTEST_DIALOG(ASSERT_TRUE(RightClickOnScreen(0, m_edit->m_colTime)),
                      PickDate(wxDateTime(3, wxDateTime::Mar, 2025)), ExpectMessage());
        EXPECT_EQ(Column(m_edit->m_colId), "1002");
        break;
      case Edit::TimeInThePeriod:
        wxTEST_DIALOG(ASSERT_TRUE(RightClickOnScreen(0, m_edit->m_colTime)),
                      PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
        EXPECT_EQ(Cell(0, m_edit->m_colImage), "20240120_1001_lin.png");
        break;
      case Edit::RemoveRow:
        wxTEST_DIALOG(ASSERT_TRUE(RightClickOnScreen(0, m_edit->m_colId)), ExpectMessage(nullptr, wxID_OK));
        EXPECT_EQ(Column(m_edit->m_colId), "1002");
        break;
    }
    EXPECT_EQ(FilesBelow(m_program.Path()), before) << "nothing is written before the save";

    if (c.save) {
      Press(m_edit, "ID_BUTTON_SAVE");
      EXPECT_EQ(Status(), "Save completed");
      for (const auto& [name, text] : c.months) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_program.Exists(MonthPath(name)) ? MonthText(name) : std::string(), text);
      }
      for (const char* picture : c.picturesThere) EXPECT_TRUE(wxFileName::FileExists(DiaryPath(picture))) << picture;
      for (const char* picture : oldPictures) EXPECT_FALSE(wxFileName::FileExists(DiaryPath(picture))) << picture;
      EXPECT_EQ(wxJoin(MissingPictures(DiaryPath("data")), ','), "");
      m_edit->Destroy();
    } else {
      std::vector<ShownBox> shown;
      wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"), ExpectMessage(&shown, wxID_NO));
      EXPECT_EQ(ShownText(shown), "Image has been removed. I recommend \nthat you save. Do you want to save?|Attention");
      EXPECT_TRUE(WaitUntil([&] { return !m_edit; }));
      EXPECT_EQ(FilesBelow(m_program.Path()), before) << "Close answered No leaves every file as it was";
    }
    PumpEvents();
    // The next case starts from the same diary.
    for (const char* name : {"202401.txt", "202503.txt"}) {
      if (m_program.Exists(MonthPath(name))) {
        ASSERT_TRUE(wxRemoveFile(m_program.Abs(MonthPath(name))));
      }
    }
    wxArrayString pictures;
    wxDir::GetAllFiles(DiaryPath("data"), &pictures, "*.png");
    for (const wxString& picture : pictures) ASSERT_TRUE(wxRemoveFile(picture));
  }
}

// A row whose pictures wait for the names of a new time, handed to the picture dialog: the dialog
// finds the files where they stand now (no "File does not exist"), and whatever it does, the save
// leaves the line naming pictures that are there and no old file behind.
TEST_F(EditCellTest, ThePictureDialogFindsPicturesThatWaitForTheirNewNames) {
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "the pictures removed in the dialog" : "the dialog saved as it opened");
    JanuaryWithPictures("5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n");
    Open();
    wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
    wxString shownPath;
    const auto useDialog = [&](P_EditPhoto* dialog) {
      shownPath = dialog->m_orgPathText->GetLabel();
      if (remove) Press(dialog, "ID_BUTTON_DELETE");
      Press(dialog, "ID_BUTTON_OK");
    };
    if (remove) {
      wxTEST_DIALOG(RightClick(0, m_edit->m_colImage), ExpectDialog<P_EditPhoto>(useDialog), ExpectMessage());
    } else {
      wxTEST_DIALOG(RightClick(0, m_edit->m_colImage), ExpectDialog<P_EditPhoto>(useDialog));
    }
    EXPECT_EQ(shownPath, "data/2024/img/20240105_1001_org.png");
    Press(m_edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(Status(), "Save completed");
    EXPECT_EQ(MonthText("202401.txt"),
              remove ? "5|1001|2024/01/20 (Sat) 10:00:00|Sun|Walk|a||L||||\n"
                     : "5|1001|2024/01/20 (Sat) 10:00:00|Sun|Walk|a||L|20240120_1001_lin.png|20240120_1001_org.png||\n");
    EXPECT_EQ(wxJoin(MissingPictures(DiaryPath("data")), ','), "");
    EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_lin.png")));
    EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_org.png")));
    EXPECT_EQ(wxFileName::FileExists(Img("20240120_1001_org.png")), !remove);
    m_edit->Destroy();
    PumpEvents();
    for (const char* name : {"20240120_1001_lin.png", "20240120_1001_org.png"})
      if (wxFileName::FileExists(Img(name))) wxRemoveFile(Img(name));
  }
}

// A row whose pictures wait for their new names opens in the memo window with the files as they
// stand: the new names exist only after the save.
TEST_F(EditCellTest, TheMemoWindowFindsPicturesThatWaitForTheirNewNames) {
  JanuaryWithPictures("5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n");
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colTime), PickDate(wxDateTime(20, wxDateTime::Jan, 2024)));
  GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
  ASSERT_EQ(MemoWindows().size(), 1u);
  P_TavimorMemo* memo = MemoWindows()[0];
  EXPECT_EQ(Index().GetRecordField(memo->m_loadedLine, "imageorg"), "20240105_1001_org.png");
  const wxString staged = Index().ReadFirstLine(memo->m_stagedImageBase + "_org.txt");
  ASSERT_FALSE(staged.empty()) << "the memo window holds the record's picture";
  std::string stagedBytes, orgBytes;
  EXPECT_TRUE(LoadSave::ReadFileBytes(staged, stagedBytes));
  EXPECT_TRUE(LoadSave::ReadFileBytes(Img("20240105_1001_org.png"), orgBytes));
  EXPECT_EQ(stagedBytes, orgBytes);
  memo->Close();
  PumpEvents();
}

TEST_F(EditCellTest, KeywordsAndPositionsForEveryRowAndTheCentreForLargePictures) {
  Month("202401.txt",
        "5|1|2024/01/05 (Fri) 10:00:00|||a|x^|L|20240105_1_lin.png|20240105_1_lin.png||\n"
        "5|2|2024/01/06 (Sat) 10:00:00|||b||L|20240106_2_lin.png|20240106_2_lin.png||\n"
        "5|3|2024/01/07 (Sun) 10:00:00|||c||R|20240107_3_lin.png|20240107_3_lin.png||\n"
        "5|4|2024/01/08 (Mon) 10:00:00|||d||R|||\n");
  // The first small enough for any position, the second above the limit, the third missing.
  ASSERT_TRUE(MakePicture(Img("20240105_1_lin.png"), 200, 100));
  ASSERT_TRUE(MakePicture(Img("20240106_2_lin.png"), 100, 201));
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "tea\nrain\n"));
  Open();
  wxTEST_DIALOG(RightClick(3, m_edit->m_colKeyword), ExpectDialog<EditKeyword>([](EditKeyword* dialog) {
                  dialog->m_list->SetSelection(1);
                  Scope(dialog, 1);
                  Press(dialog, "ID_BUTTON_OK");
                }));
  EXPECT_EQ(Column(m_edit->m_colKeyword), "rain, / rain, / rain, / rain,");
  EXPECT_TRUE(m_edit->m_edited);

  bool offeredCentreOnly = true;
  wxTEST_DIALOG(RightClick(0, m_edit->m_colPosition), ExpectDialog<EditPhotoPosition>([&](EditPhotoPosition* dialog) {
                  offeredCentreOnly = dialog->m_centerOnly;
                  Scope(dialog, 1);
                  ClickRadio(dialog->m_right);
                  Press(dialog, "ID_BUTTON_OK");
                }));
  EXPECT_FALSE(offeredCentreOnly) << "200 pixels is not above the limit";
  EXPECT_EQ(Column(m_edit->m_colPosition), "R / C / R / R");

  wxTEST_DIALOG(RightClick(1, m_edit->m_colPosition), ExpectDialog<EditPhotoPosition>([&](EditPhotoPosition* dialog) {
                  offeredCentreOnly = dialog->m_centerOnly;
                  Press(dialog, "ID_BUTTON_OK");
                }));
  EXPECT_TRUE(offeredCentreOnly);
  EXPECT_EQ(Cell(1, m_edit->m_colPosition), "C");
  EXPECT_EQ(Status(2), "") << "only the picture columns show the edit mark";
}

// The record's year folder has no picture folder yet: the picture dialog's save makes it.
TEST_F(EditCellTest, WeatherAndThePictureDialogChangeTheirRow) {
  Month("202401.txt", kWithPictures);
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colWeather),
                ExpectDialog<MemoWeather>([](MemoWeather* picker) { Press(picker, "ID_BUTTON2"); }));
  EXPECT_EQ(Cell(0, m_edit->m_colWeather), wxString::FromUTF8("晴れ")) << "Cancel changes nothing";
  EXPECT_FALSE(m_edit->m_edited);
  wxTEST_DIALOG(RightClick(0, m_edit->m_colWeather),
                ExpectDialog<MemoWeather>([](MemoWeather* picker) { Press(picker, "ID_BITMAPBUTTON8"); }));
  EXPECT_EQ(Cell(0, m_edit->m_colWeather), wxString::FromUTF8("曇り"));
  wxTEST_DIALOG(RightClick(0, m_edit->m_colWeather),
                ExpectDialog<MemoWeather>([](MemoWeather* picker) { Press(picker, "ID_BUTTON3"); }));
  EXPECT_EQ(Cell(0, m_edit->m_colWeather), "") << "no weather";

  ASSERT_TRUE(MakePicture(m_program.Abs("new.png"), 30, 30));
  wxTEST_DIALOG(RightClick(1, m_edit->m_colImageOrg), ExpectDialog<P_EditPhoto>([&](P_EditPhoto* dialog) {
                  Press(dialog, "ID_BUTTON1");
                  Press(dialog, "ID_BUTTON_OK");
                }),
                ExpectFile(m_program.Abs("new.png")));
  EXPECT_EQ(Cell(1, m_edit->m_colImage), "20240106_1002_lin.png");
  EXPECT_EQ(Cell(1, m_edit->m_colImageOrg), "20240106_1002_org.png");
  EXPECT_TRUE(wxFileName::FileExists(Img("20240106_1002_org.png")));
  EXPECT_EQ(Status(2), "Edit");
  EXPECT_FALSE(m_edit->m_imageRemoved);
}

// Twins of one moment from earlier builds name the same pictures: a new picture for one takes names
// no other record names, and a removed one leaves the files to the other, which stands byte for byte.
TEST_F(EditCellTest, ATwinsNewPictureOrRemovalLeavesThePicturesItsOtherNames) {
  const std::string first =
      "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|first||L|20240105_1001_lin.png|20240105_1001_org.png||\n";
  const std::string second =
      "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|second||L|20240105_1001_lin.png|20240105_1001_org.png||\n";
  ASSERT_TRUE(MakePicture(m_program.Abs("new.png"), 30, 30));
  for (const bool replace : {true, false}) {
    SCOPED_TRACE(replace ? "a new picture for the second" : "the second removed");
    JanuaryWithPictures(first + second);
    const std::string lin = m_program.ReadFile("kestrum/data/2024/img/20240105_1001_lin.png");
    const std::string org = m_program.ReadFile("kestrum/data/2024/img/20240105_1001_org.png");
    Open();
    if (replace) {
      wxTEST_DIALOG(RightClick(1, m_edit->m_colImageOrg), ExpectDialog<P_EditPhoto>([&](P_EditPhoto* dialog) {
                      Press(dialog, "ID_BUTTON1");
                      Press(dialog, "ID_BUTTON_OK");
                    }),
                    ExpectFile(m_program.Abs("new.png")));
    } else {
      std::vector<ShownBox> shown;
      wxTEST_DIALOG(RightClick(1, m_edit->m_colId), ExpectMessage(&shown, wxID_OK));
    }
    Press(m_edit, "ID_BUTTON_SAVE");
    EXPECT_EQ(Status(), "Save completed");
    const std::string month = MonthText("202401.txt");
    EXPECT_EQ(month.substr(0, first.size()), first);
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_1001_lin.png"), lin);
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2024/img/20240105_1001_org.png"), org);
    if (replace) {
      const wxString line = RecordText(month.substr(first.size()));
      EXPECT_EQ(Index().GetRecordField(line, "diary"), "second");
      for (const char* field : {"image", "imageorg"}) {
        const wxString picture = Index().GetRecordField(line, field);
        EXPECT_FALSE(picture.StartsWith("20240105_1001_")) << picture;
        EXPECT_EQ(PictureSize(Img(picture)), wxSize(30, 30)) << picture;
      }
    } else {
      EXPECT_EQ(month, first);
    }
    m_edit->Destroy();
    PumpEvents();
  }
}

// The picture dialog replaces a record's pictures by files of other names, or removes them: the
// old files go only with the frame's save that writes the line no longer naming them. Closing the
// frame asks first, and without the save the month file and the files it names stay together.
TEST_F(EditCellTest, OldPicturesGoOnlyWithTheSaveThatStopsNamingThem) {
  const std::string stored =
      "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n";
  ASSERT_TRUE(MakePicture(m_program.Abs("new.jpg"), 60, 30));
  struct Case {
    bool replace;  // a new picture opened; else the picture removed
    int answer;    // to the question at Close
    std::string month;
    const char* why;
  };
  const Case cases[] = {
      {true, wxID_YES, "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.jpg|20240105_1001_org.jpg||\n",
       "a new picture, saved at Close"},
      {true, wxID_NO, stored, "a new picture, not saved"},
      {false, wxID_YES, "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L||||\n", "removed, saved at Close"},
      {false, wxID_NO, stored, "removed, not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    JanuaryWithPictures(stored);
    Open();
    if (c.replace) {
      wxTEST_DIALOG(RightClick(0, m_edit->m_colImage), ExpectDialog<P_EditPhoto>([&](P_EditPhoto* dialog) {
                      Press(dialog, "ID_BUTTON1");
                      Press(dialog, "ID_BUTTON_OK");
                    }),
                    ExpectFile(m_program.Abs("new.jpg")));
    } else {
      wxTEST_DIALOG(RightClick(0, m_edit->m_colImage), ExpectDialog<P_EditPhoto>([&](P_EditPhoto* dialog) {
                      Press(dialog, "ID_BUTTON_DELETE");
                      Press(dialog, "ID_BUTTON_OK");
                    }),
                    ExpectMessage());
    }
    EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_lin.png")));
    EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_org.png")));
    EXPECT_TRUE(m_edit->m_imageRemoved);
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"), ExpectMessage(&shown, c.answer));
    EXPECT_EQ(ShownText(shown), "Image has been removed. I recommend \nthat you save. Do you want to save?|Attention");
    EXPECT_TRUE(WaitUntil([&] { return !m_edit; }));
    EXPECT_EQ(MonthText("202401.txt"), c.month);
    // Every picture the month file names is there; the old ones are gone once it names others.
    const bool kept = c.answer == wxID_NO;
    EXPECT_EQ(wxFileName::FileExists(Img("20240105_1001_lin.png")), kept);
    EXPECT_EQ(wxFileName::FileExists(Img("20240105_1001_org.png")), kept);
    if (c.replace) {
      EXPECT_EQ(PictureSize(Img("20240105_1001_org.jpg")), wxSize(60, 30));
    }
  }

  // A save that cannot write the month file removes nothing; the next one that can does.
  JanuaryWithPictures(stored);
  Open();
  wxTEST_DIALOG(RightClick(0, m_edit->m_colImage), ExpectDialog<P_EditPhoto>([&](P_EditPhoto* dialog) {
                  Press(dialog, "ID_BUTTON_DELETE");
                  Press(dialog, "ID_BUTTON_OK");
                }),
                ExpectMessage());
  {
    const WriteLimit full(10);
    Press(m_edit, "ID_BUTTON_SAVE");
  }
  EXPECT_EQ(MonthText("202401.txt"), stored);
  EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_org.png")));
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_FALSE(wxFileName::FileExists(Img("20240105_1001_org.png")));
}

// The picture dialog writes a new picture under the names of the record's own (they come from its
// id and date): the old files stay aside until the frame's save. Dropping the edits (Close
// answered No, or the frame going without a question as at the program's end) brings the old
// picture back, also after a save that failed or a second replacement; a save lets it go; a memo
// window that stored the record meanwhile keeps what it stored. No file is left over.
TEST_F(EditCellTest, PicturesReplacedUnderTheirOwnNamesComeBackUnlessTheFrameSaves) {
  const std::string stored =
      "5|1001|2024/01/05 (Fri) 10:00:00|Sun|Walk|a||L|20240105_1001_lin.png|20240105_1001_org.png||\n";
  // Below the dialog's size of 40, so that both files are plain copies under the same names.
  ASSERT_TRUE(MakePicture(m_program.Abs("first.png"), 30, 30));
  ASSERT_TRUE(MakePicture(m_program.Abs("second.png"), 36, 20));
  // Above it: written as JPEG files, under other names.
  ASSERT_TRUE(MakePicture(m_program.Abs("large.png"), 60, 60));
  const std::string firstBytes = m_program.ReadFile("first.png");
  const std::string secondBytes = m_program.ReadFile("second.png");
  enum class End { Save, CloseAnsweredNo, FrameDestroyed };
  struct Case {
    const char* why;
    std::vector<const char*> pictures;  // opened in the dialog, one run of it each
    bool failedSave;                    // a save on a full disk first
    bool memoSaves;                     // a memo window opened from the row stores the record
    End end;
    const std::string* after;  // the bytes of both files at the end; none: as before
  };
  const Case cases[] = {
      {"replaced, closed without saving", {"first.png"}, false, false, End::CloseAnsweredNo, nullptr},
      {"replaced, saved", {"first.png"}, false, false, End::Save, &firstBytes},
      {"replaced, the frame gone without a question", {"first.png"}, false, false, End::FrameDestroyed, nullptr},
      {"replaced twice, closed without saving: the first picture", {"first.png", "second.png"}, false, false,
       End::CloseAnsweredNo, nullptr},
      {"replaced twice, saved: the second picture", {"first.png", "second.png"}, false, false, End::Save,
       &secondBytes},
      {"replaced, then replaced under other names, closed without saving: no new file stays",
       {"first.png", "large.png"}, false, false, End::CloseAnsweredNo, nullptr},
      {"a save that failed lets nothing go", {"first.png"}, true, false, End::CloseAnsweredNo, nullptr},
      {"a save that failed, then one that worked", {"first.png"}, true, false, End::Save, &firstBytes},
      {"a memo window stored the record with the new picture", {"first.png"}, false, true, End::CloseAnsweredNo,
       &firstBytes},
      {"a memo window stored the record, still open when the frame goes", {"first.png"}, false, true,
       End::FrameDestroyed, &firstBytes},
  };
  const wxString lin = Img("20240105_1001_lin.png");
  const wxString org = Img("20240105_1001_org.png");
  const wxString orgInProgram = "kestrum/data/2024/img/20240105_1001_org.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    JanuaryWithPictures(stored);
    Open();
    // The diary's months and pictures: a save and the memo window write settings as well.
    const auto before = FilesBelow(DiaryPath("data"));
    for (const char* picture : c.pictures) {
      wxTEST_DIALOG(RightClick(0, m_edit->m_colImage), ExpectDialog<P_EditPhoto>([&](P_EditPhoto* dialog) {
                      Press(dialog, "ID_BUTTON1");
                      Press(dialog, "ID_BUTTON_OK");
                    }),
                    ExpectFile(m_program.Abs(picture)));
      if (wxString(picture) == "large.png") {
        EXPECT_EQ(Cell(0, m_edit->m_colImageOrg), "20240105_1001_org.jpg");
        EXPECT_TRUE(wxFileName::FileExists(Img("20240105_1001_org.jpg"))) << "the dialog writes at once";
      } else {
        EXPECT_EQ(Cell(0, m_edit->m_colImageOrg), "20240105_1001_org.png");
        EXPECT_EQ(m_program.ReadFile(orgInProgram), m_program.ReadFile(picture)) << "the dialog writes at once";
      }
    }
    if (c.failedSave) {
      const WriteLimit full(10);
      Press(m_edit, "ID_BUTTON_SAVE");
      EXPECT_NE(Status(), "Save completed");
    }
    if (c.memoSaves) {
      GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
      ASSERT_EQ(MemoWindows().size(), 1u);
      P_TavimorMemo* memo = MemoWindows()[0];
      ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
      ASSERT_TRUE(memo->m_changed);
      if (c.end != End::FrameDestroyed) memo->Close();
      PumpEvents();
    }
    switch (c.end) {
      case End::Save:
        Press(m_edit, "ID_BUTTON_SAVE");
        EXPECT_EQ(Status(), "Save completed");
        m_edit->Destroy();
        break;
      case End::CloseAnsweredNo:
        wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"), ExpectMessage(nullptr, wxID_NO));
        break;
      case End::FrameDestroyed:
        m_edit->Destroy();
        break;
    }
    EXPECT_TRUE(WaitUntil([&] { return !m_edit; }));
    auto expected = before;
    if (c.after) expected["2024/img/20240105_1001_lin.png"] = expected["2024/img/20240105_1001_org.png"] = *c.after;
    EXPECT_EQ(MonthText("202401.txt"), stored);
    EXPECT_EQ(FilesBelow(DiaryPath("data")), expected) << "the pictures as they should be, and no other file";
  }
}

