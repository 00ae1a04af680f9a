// The memo window: how it is built, its start in new-record mode, opening a stored record,
// saving (new, at a picked time, stored), removing, the guard of the record edit frame with its
// exemption, Change Time and the news check.

#include "MemoTestSupport.h"

#include "support/FailingDecoder.h"
#include "support/KilledChild.h"
#include "support/LoopbackHttpServer.h"
#include "support/TreeSnapshot.h"
#include "support/WriteLimit.h"

#include "engine/DiaryLock.h"
#include "engine/StagingSeal.h"
#include "memo/MemoDnDFile.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// The menus as "title: item|item|-|item", labels with their accelerators.
std::vector<wxString> DescribeMenus(wxMenuBar* bar) {
  // One string per menu: its title, a colon, then each item's label separated by spaces.
  std::vector<wxString> menus;
  // The menus in the order the menu bar holds them.
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    // The menu title without its mnemonic marks, followed by a colon.
    wxString text = bar->GetMenuLabelText(i) + ":";
    // Every item of the menu, separators included.
    for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems()) {
      // A separator appears as "-".
      wxString label = item->IsSeparator() ? wxString("-") : item->GetItemLabel();
      // A tab separates a label from its accelerator; as a space it gives, for example, "New
      // Ctrl+N".
      label.Replace("\t", " ");
      text += " " + label;
      // No item may carry help text.
      EXPECT_TRUE(item->GetHelp().empty());
    }
    menus.push_back(text);
  }
  return menus;
}

}  // namespace

// The window's title, name, parent, menus, tools, status bar, size and its state before any record
// is loaded.
TEST_F(MemoWindowTest, IsBuiltAsTheMemoFrameInNewRecordMode) {
  // The window is opened with the default settings.
  P_TavimorMemo* memo = Open();
  EXPECT_EQ(memo->GetTitle(), "Memo");
  EXPECT_EQ(memo->GetName(), "Memo");
  // The window belongs to the fixture's calling frame.
  EXPECT_EQ(memo->GetParent(), m_caller.frame);

  // Each entry is a menu in the form DescribeMenus builds, labels as the window shows them.
  const std::vector<wxString> menus = {
      "Operations: New Ctrl+N Save Ctrl+S Trash Ctrl+D Preview Ctrl+P Weather Ctrl+W Fixed phrase Ctrl+F "
      "Emoji Ctrl+E Keyword Clear Ctrl+K - Image Size up Ctrl+Up Image Size down Ctrl+Down "
      "Position Rigth Side Ctrl+Right Position Left Side Ctrl+Left - End Ctrl+Q",
      "Environment: Setting - Design editor Fixed phrase editor Keyword editor",
  };
  // Compared as whole menus, so an added, dropped or moved item shows up.
  EXPECT_EQ(DescribeMenus(memo->GetMenuBar()), menus);

  // The tool bar holds the tools in order, one per label below.
  wxToolBar* tools = memo->GetToolBar();
  // Fifteen tools, checked by position below.
  ASSERT_EQ(tools->GetToolsCount(), 15u);
  const char* const labels[] = {"End",         "Save",       "Trash",        "New",     "Clear Text",
                                "Clear Photo", "Clear Keyword", "Change Time", "Open Text", "Open image",
                                "Weather",     "Fixed phrase", "Emoji",       "Preview", "Setting"};
  // Each tool's label is also its tooltip and has a usable bitmap.
  for (size_t i = 0; i < 15; ++i) {
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    EXPECT_EQ(tool->GetLabel(), labels[i]);
    EXPECT_EQ(tool->GetShortHelp(), labels[i]);
    EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << labels[i];
  }
  // The status bar has a single field.
  EXPECT_EQ(memo->GetStatusBar()->GetFieldsCount(), 1);
  // The starting status text.
  EXPECT_EQ(Status(memo), "My diary ...Tavimor Diary Ver. 4.1.0");

  // The settings' size; the fitted minimum fits within it.
  EXPECT_LE(memo->GetMinSize().x, 740);
  EXPECT_LE(memo->GetMinSize().y, 400);
  // The frame takes exactly the size from the settings.
  EXPECT_EQ(memo->GetSize(), wxSize(740, 400));

  // New-record mode with the start values.
  EXPECT_TRUE(memo->m_isNew && memo->m_timeUnchanged);
  // The picture position starts at left.
  EXPECT_EQ(Position(memo), "L");
  // The picture size field starts at 200.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "200");
  // The title starts empty.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), "");
  // The diary text starts empty.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "");
  // No picture is shown.
  EXPECT_FALSE(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetBitmap().IsOk());
  // Nothing is saved or removed yet.
  EXPECT_FALSE(memo->m_changed || memo->m_deleted);
  // Nothing has been saved by this window.
  EXPECT_TRUE(memo->m_savedLine.empty());
  // Today's date heading of the language, without the time.
  EXPECT_EQ(Named<wxStaticText>(memo, "ID_STATICTEXT_DATE")->GetLabel(),
            Index().FormatDateForLanguage(wxDateTime::Now(), "en_GB"));
}

// Each MEMO_START_* setting and the frame size from the settings fill the window as it opens.
TEST_F(MemoWindowTest, StartsWithTheStartValuesOfTheSettings) {
  // "cat" and "category" share a prefix, so a start keyword must match a whole line and not just
  // its start.
  WriteKeywords("cat\ncategory\ndog\n");
  StoreSettings({"MEMO_START_TITLE=Morning", "MEMO_START_TEXT=Dear diary", "MEMO_START_KEYWORD=category,dog,",
         "MEMO_START_IMAGE_POSITION=R", "MEMO_START_IMAGE_SIZE=240", "MEMO_FRAME_SIZE_WIDTH=900",
         "MEMO_FRAME_SIZE_HEIGHT=600"});
  // The window is opened after the settings are stored.
  P_TavimorMemo* memo = Open();
  // The start title.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), "Morning");
  // The start diary text.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "Dear diary");
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{1, 2}));  // "cat" is not selected by "category"
  // 240 is above the fixed size 200: Center, with Left and Right disabled.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "240");
  EXPECT_EQ(Position(memo), "C");
  // Left is disabled at this size.
  EXPECT_FALSE(Named<wxRadioButton>(memo, "ID_RADIOBUTTON_LEFT")->IsEnabled());
  // The frame size comes from MEMO_FRAME_SIZE_WIDTH and MEMO_FRAME_SIZE_HEIGHT.
  EXPECT_EQ(memo->GetSize(), wxSize(900, 600));
}

// Staged pictures are named after the window's id, so two windows never share a name, and a window
// removes its own when it is destroyed.
TEST_F(MemoWindowTest, EachWindowStagesUnderItsOwnNameAndRemovesItWhenItGoes) {
  // A file of another window's kind that merely ends like a staged name is left alone.
  ASSERT_TRUE(m_program.WriteFile("_org.jpg", "x"));
  // The first of two windows open at once.
  P_TavimorMemo* first = Open();
  // The second window, open beside the first.
  P_TavimorMemo* second = Open();
  // Each window has its own id.
  EXPECT_NE(first->GetId(), second->GetId());
  // The staging base begins with "memo_img", the window id and "_run".
  EXPECT_TRUE(first->m_stagedImageBase.StartsWith(wxString::Format("memo_img%d_run", first->GetId())))
      << first->m_stagedImageBase;
  // Two windows get different bases.
  EXPECT_NE(first->m_stagedImageBase, second->m_stagedImageBase);
  // The file that only ends like a staged name was not removed.
  EXPECT_TRUE(m_program.Exists("_org.jpg"));

  // A 60 by 40 picture to stage.
  ASSERT_TRUE(MakePicture(m_program.Abs("photo.png"), 60, 40));
  // Staging under the first window's base writes its original copy as base + "_org" with the
  // source's extension.
  ASSERT_TRUE(Index().StageImage(m_program.Abs("photo.png"), first->m_stagedImageBase));
  // The staged original's file name.
  const wxString staged = first->m_stagedImageBase + "_org.png";
  // The staged original exists.
  ASSERT_TRUE(m_program.Exists(staged));
  // wxWidgets destroys top-level windows at idle time, so events are pumped before checking that
  // the staged file is gone.
  first->Destroy();
  PumpEvents();
  // The staged file went with its window.
  EXPECT_FALSE(m_program.Exists(staged));
}

// A copy of the program killed while its memo window held a staged picture leaves it in the program
// folder; the next memo window to open clears it.
TEST_F(MemoWindowTest, OpeningClearsThePicturesAKilledCopyStaged) {
  // A 60 by 40 picture for the child process to stage.
  ASSERT_TRUE(MakePicture(m_program.Abs("photo.png"), 60, 40));
  // The lambda runs in a child process, which is killed once it calls `stop`, so its staged files
  // are never cleaned up by it.
  ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    // A separate index inside the child.
    Index index;
    // The base of a window id that no window of this test has, so only the child's files match the
    // pattern below.
    index.StageImage(m_program.Abs("photo.png"), index.StagedImageBaseOfWindow(-31001));
    stop();
  }));
  // Counts the files left in the program folder under that window's base.
  const auto stagedByTheKilledCopy = [this] {
    wxArrayString left;
    // Files matching the killed window's base.
    wxDir::GetAllFiles(m_program.Path(), &left, "memo_img-31001_run*", wxDIR_FILES);
    // How many such files are left.
    return left.size();
  };
  // The killed child left two staged files.
  ASSERT_EQ(stagedByTheKilledCopy(), 2u);
  // Opening a window is what clears them.
  Open();
  // Opening a window left none of them.
  EXPECT_EQ(stagedByTheKilledCopy(), 0u);
}

// A new record is saved as one line in the month file of its time, then the window starts a new
// record.
TEST_F(MemoWindowTest, SavesANewRecordAndReturnsToNewRecordMode) {
  // Keywords for the selection saved with the record.
  WriteKeywords("cat\ncategory\ndog\n");
  // A start title the window returns to after the save.
  StoreSettings({"MEMO_START_TITLE=Morning"});
  P_TavimorMemo* memo = Open();
  // The typed title.
  Type(memo, "ID_TEXTCTRL_THEME", "Walk");
  // The typed diary text spans two lines.
  Type(memo, "ID_TEXTCTRL_DIARY", "line one\nline two");
  // An empty link name with a link point set.
  Type(memo, "ID_TEXTCTRLLINKNAME", "");
  // The link point of the record.
  Type(memo, "ID_TEXTCTRL_LINKPOINT", "http://example.org/");
  // The keyword list.
  auto* keywords = Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD");
  // Selecting rows 2 and then 0 in the multi-selection list keeps both, so "cat" and "dog" are
  // saved.
  keywords->SetSelection(2);
  // Row 0 added to row 2.
  keywords->SetSelection(0);

  // The tool bar's Save.
  Choose(memo, P_TavimorMemo::ID_TOOL_SAVE);
  // The record's time, as the save wrote it.
  const wxString time = Index().GetRecordField(memo->m_savedLine, "time");
  // The status bar shows the time followed by " Save completed".
  EXPECT_EQ(Status(memo), time + " Save completed");
  // A record was saved.
  EXPECT_TRUE(memo->m_changed);
  // Nothing was removed.
  EXPECT_FALSE(memo->m_deleted);
  const wxString year = time.Left(4);
  // Worked: a time of "2019/09/01 ..." gives "2019" and "09", so the month file is "201909.txt".
  const wxString month = time.Left(4) + time.Mid(5, 2) + ".txt";
  // The month file holds exactly the saved line, as it was a new month file.
  EXPECT_EQ(Month(month), std::string(memo->m_savedLine.utf8_str()));
  // Fields in order: 5, the id 1000, the time, no weather, title, diary with its line break stored
  // as "~", each keyword followed by "^", position L, two empty picture names, and a link whose
  // empty name is filled with its point.
  EXPECT_EQ(memo->m_savedLine,
            RecordText("5|1000|") + time +
                RecordText("||Walk|line one~line two|cat^dog^|L|||0~http://example.org/~http://example.org/~^|\n"));
  // The last id handed out is stored in the settings.
  EXPECT_EQ(Index().GetSetting("GEN_DATA_LAST_ID="), "1000");

  // Back in new-record mode with the start texts; the keyword selection stays.
  EXPECT_TRUE(memo->m_isNew && memo->m_timeUnchanged);
  // The title is the start title again.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), "Morning");
  // The link point is empty again.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue(), "");
  // The keyword selection stays.
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{0, 2}));

  // Saving again adds a second record with the next id.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The next id after 1000.
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "id"), "1001");
  // Two records now stand in the month.
  EXPECT_EQ(Index().ReadMonthFile(month).size(), 2u);
}

// Change Time offers the record's time plus ten seconds and, once accepted, turns the loaded
// content into a new record at the picked day.
TEST_F(MemoWindowTest, ChangeTimeMakesANewRecordAtThePickedTime) {
  // A window opened before the stored record exists.
  P_TavimorMemo* memo = Open();
  // The stored record, in its stored bytes.
  const std::string stored = Bytes("5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L||||\n");
  // The record is written to its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", stored));
  // The stored record is loaded into the window.
  memo->EditRecord(RecordText("5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L||||\n"));

  // Released: nothing changes but the report.
  wxString offered;
  // Each answer is a button of the dialog; the third argument receives the time the dialog
  // offered.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CHANGE_TIME),
                wxExpectModal<EditDateTime>("ID_BUTTON3", wxDefaultDateTime, &offered));
  EXPECT_EQ(offered, "2019/09/01 10:00:10");  // the record's time plus ten seconds
  // The status bar reports the cancelled change.
  EXPECT_EQ(Status(memo), "Changing the date and time has been canceled.");
  // Still the stored record.
  EXPECT_FALSE(memo->m_isNew);
  // The loaded line is still held.
  EXPECT_FALSE(memo->m_loadedLine.empty());

  // Cancelled: nothing at all.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CHANGE_TIME), wxExpectModal<EditDateTime>("ID_BUTTON2"));
  // The status bar reports the cancelled change again.
  EXPECT_EQ(Status(memo), "Changing the date and time has been canceled.");
  // Still the stored record after Cancel.
  EXPECT_FALSE(memo->m_isNew);

  // Accepted: the content becomes a new record at the picked time.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CHANGE_TIME),
                wxExpectModal<EditDateTime>("ID_BUTTON1", wxDateTime(3, wxDateTime::Sep, 2019)));
  // The content is now a new record.
  EXPECT_TRUE(memo->m_isNew);
  // Its time was picked.
  EXPECT_FALSE(memo->m_timeUnchanged);
  // The loaded line is dropped, so a save adds a record instead of replacing one.
  EXPECT_TRUE(memo->m_loadedLine.empty());
  // The new record's time.
  EXPECT_EQ(memo->m_recordTime, "2019/09/03 (Tue) 10:00:10");
  // The status bar reports the changed time.
  EXPECT_EQ(Status(memo),
            "The date and time has been changed to 2019/09/03 (Tue) 10:00:10. This is valid until to save. ");
  // The date label shows the picked day and the loaded record's weather.
  EXPECT_EQ(Named<wxStaticText>(memo, "ID_STATICTEXT_DATE")->GetLabel(),
            Index().FormatDateForLanguage(wxDateTime(3, wxDateTime::Sep, 2019), "en_GB") + " " +
                Index().GetWeatherName("Sun"));

  // Saving the copy at the picked time.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The status bar reports the save at the picked time.
  EXPECT_EQ(Status(memo), "2019/09/03 (Tue) 10:00:10 Save completed");
  // The stored record stays; the copy is appended and the month sorted.
  EXPECT_EQ(Month("201909.txt"), stored + Bytes("5|1001|2019/09/03 (Tue) 10:00:10|Sun|Old|text||L||||\n"));
}

// A stored record loads into every control; its save replaces the stored line in place, keeps the
// month sorted, and rewrites its pictures.
TEST_F(MemoWindowTest, OpensAStoredRecordAndSavesItsChange) {
  // Keywords for the loaded selection.
  WriteKeywords("cat\ncategory\ndog\n");
  // A display picture of 130 pixels, an original beside it, a hyperlink of style "1" and two items.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_lin.png", 130, 60));
  // A 260 by 120 original.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_org.png", 260, 120));
  // The diary holds "~" for its line break, the keyword "category^", position R, both picture
  // names and two link items.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Old|first~second|category^|R|"
                           "20190901_1005_lin.png|20190901_1005_org.png|1~Home~http://h/~^0~B~http://b/~^|\n";
  // A later record is stored first, so the save's sorting has something to move.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt",
                                  Bytes("5|1009|2019/09/09 (Mon) 09:00:00|Sun|Later|x||L||||\n" + line)));
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  // The record is loaded from its readable form.
  memo->EditRecord(RecordText(line));

  // The window holds a stored record.
  EXPECT_FALSE(memo->m_isNew);
  // The id of the loaded record.
  EXPECT_EQ(memo->m_loadedId, "1005");
  // The record's title.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), "Old");
  // The stored "~" comes back as a line break.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "first\nsecond");
  // "category^" selects only "category" at row 1, not "cat".
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{1}));
  // The link fields show the first link item.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRLLINKNAME")->GetValue(), "Home");
  // The first link item's point.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue(), "http://h/");
  // The position of the loaded record.
  EXPECT_EQ(Position(memo), "R");
  // The picture size field of the loaded record.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "160");
  // The display picture is shown.
  EXPECT_TRUE(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetBitmap().IsOk());
  // The original is staged under the window's base as soon as the record loads.
  EXPECT_TRUE(m_program.Exists(memo->m_stagedImageBase + "_org.png"));
  // The record's date and the name of its weather.
  EXPECT_EQ(Named<wxStaticText>(memo, "ID_STATICTEXT_DATE")->GetLabel(),
            Index().FormatDateForLanguage(wxDateTime(1, wxDateTime::Sep, 2019), "en_GB") + " " +
                Index().GetWeatherName("Rain"));

  // The diary is changed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "changed");
  // The menu's Save.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The status bar reports the replaced record.
  EXPECT_EQ(Status(memo), "Change has been applied");
  // A record was saved.
  EXPECT_TRUE(memo->m_changed);
  // The original is larger than the size shown: both pictures are written anew as JPEG.
  const std::string saved = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Old|changed|category^|R|"
                            "20190901_1005_lin.jpg|20190901_1005_org.jpg|1~Home~http://h/~^|\n";
  // Only the first link item is kept in the saved line.
  EXPECT_EQ(memo->m_savedLine, RecordText(saved));
  // Replaced and sorted; the picture kept at the size shown; the style kept.
  EXPECT_EQ(Month("201909.txt"), Bytes(saved + "5|1009|2019/09/09 (Mon) 09:00:00|Sun|Later|x||L||||\n"));
  // Worked: 260 by 120 fitted to 160 wide gives 120 times 160 over 260, that is 73.8, stored as
  // 73.
  EXPECT_EQ(PictureSize(Pictures("2019") + "20190901_1005_lin.jpg"), wxSize(160, 73));
  // The original keeps its own 260 by 120.
  EXPECT_EQ(PictureSize(Pictures("2019") + "20190901_1005_org.jpg"), wxSize(260, 120));
  // Back to a new record after the save.
  EXPECT_TRUE(memo->m_isNew && memo->m_timeUnchanged);
}

// Only the display picture exists on disk; the save keeps the record's picture names and writes
// the original from the display picture.
TEST_F(MemoWindowTest, AStoredRecordWithoutItsOriginalKeepsItsDisplayPicture) {
  // A 100 by 50 display picture, with no original on disk.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_lin.png", 100, 50));
  // The line names an original that does not exist.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L|20190901_1005_lin.png|"
                           "20190901_1005_org.png||\n";
  // The record is stored in its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  // The record is loaded.
  memo->EditRecord(RecordText(line));
  // The display picture is still shown.
  EXPECT_TRUE(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetBitmap().IsOk());
  // The menu's Save.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The status bar reports the replaced record.
  EXPECT_EQ(Status(memo), "Change has been applied");
  // The display picture keeps its name.
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "image"), "20190901_1005_lin.png");
  // The original keeps its name.
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "imageorg"), "20190901_1005_org.png");
  // The original now exists, at the 100 by 50 size of the display picture.
  EXPECT_EQ(PictureSize(Pictures("2019") + "20190901_1005_org.png"), wxSize(100, 50));
}

// Picture fields holding folder parts are not followed out of the picture folder: nothing is
// shown.
TEST_F(MemoWindowTest, PictureFieldsThatAreNoPlainNamesAreNeverRead) {
  // A picture outside the diary, written in the program folder.
  ASSERT_TRUE(MakePicture(m_program.Abs("outside.png"), 100, 50));
  // Both picture fields point up out of the picture folder.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L|../../../outside.png|"
                           "../../../outside.png||\n";
  // The record is stored in its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  // The record is loaded.
  memo->EditRecord(RecordText(line));
  // Neither field was followed: no picture is shown.
  EXPECT_FALSE(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetBitmap().IsOk());
  EXPECT_FALSE(m_program.Exists(memo->m_stagedImageBase + "_org.txt"));
}

// A loaded record that is in no month file cannot be replaced; the window keeps the record and the
// typed text.
TEST_F(MemoWindowTest, AStoredRecordThatVanishedCannotBeSaved) {
  // A record line that is never written to disk.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L||||\n";
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  memo->EditRecord(RecordText(line));  // not in any month file
  // The diary is changed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "kept");
  // The menu's Save.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The save is refused.
  EXPECT_EQ(Status(memo), "Can not save!");
  // No record was saved.
  EXPECT_FALSE(memo->m_changed);
  // No line was saved.
  EXPECT_TRUE(memo->m_savedLine.empty());
  // Still the stored record.
  EXPECT_FALSE(memo->m_isNew);
  // The typed text stays.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "kept");
}

// When the month file cannot be read, no id can be chosen, so the new record and the id counter
// both stay as they were.
TEST_F(MemoWindowTest, ANewRecordWhoseMonthCannotBeWrittenKeepsEverything) {
  // A window opened before the month is blocked.
  P_TavimorMemo* memo = Open();
  // A counter value the refused save must leave alone.
  StoreSettings({"GEN_DATA_LAST_ID=1010"});
  // The save is of today's record, so the month of today is blocked.
  const wxDateTime now = wxDateTime::Now();
  // A folder made at the month file's path, so it can be neither read nor written as a file.
  ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/" + now.Format("%Y") + "/" + now.Format("%Y%m") + ".txt"), 0777,
                                wxPATH_MKDIR_FULL));
  // Text typed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "kept");
  // The month cannot be read either: the record's id cannot be chosen, and the box says why.
  wxString message;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&message));
  // The message names the month file by its full path and says the text stays.
  EXPECT_EQ(message, "The month file \"" + DiaryPath("data/" + now.Format("%Y") + "/" + now.Format("%Y%m") + ".txt") +
                         "\" could not be read, so no id could be chosen that the record's year does not hold yet. "
                         "The record was not saved; its text stays in this window.");
  // The status bar reports the refused save.
  EXPECT_EQ(Status(memo), "Can not save!");
  // No record was saved.
  EXPECT_FALSE(memo->m_changed);
  // Still a new record.
  EXPECT_TRUE(memo->m_isNew);
  // The typed text stays.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "kept");
  // The id counter is still 1010.
  EXPECT_EQ(Index().GetSetting("GEN_DATA_LAST_ID="), "1010");
}

// A save while another program copy holds the diary lock is refused with one box and touches no
// file; once that copy ends, the same save goes through.
TEST_F(MemoWindowTest, ASaveAfterTheLockWentToAnotherCopyIsRefusedWithOneMessage) {
  // The diary folder in the program folder.
  const wxString diary = m_program.Abs("kestrum");
  // This process takes the lock before the window opens.
  ASSERT_EQ(DiaryLock::OfOpenDiary().Take(diary), DiaryLock::Outcome::kTaken);
  // The window is opened while this process holds the lock.
  P_TavimorMemo* memo = Open();
  // Text typed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "kept");
  // The lock file is removed, and another copy starts on the diary and stays at work.
  ASSERT_TRUE(wxRemoveFile(diary + "/" + kDiaryLockFileName));
  // The child exits with 1 if it cannot take the lock, else pauses holding it and exits with 0
  // when resumed.
  PausedChild otherCopy([&](const std::function<void()>& pause) {
    DiaryLock lock;
    // A child that cannot take the lock ends with 1.
    if (lock.Take(diary) != DiaryLock::Outcome::kTaken) return 1;
    // The child waits here while holding the lock.
    pause();
    return 0;
  });
  // The child is now paused while holding the lock.
  ASSERT_TRUE(otherCopy.Paused());
  // Every file of the program folder, for checking that the refused save changed none.
  const Snapshot before = TreeSnapshot(m_program.Path());

  // The boxes shown during the save.
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
  // Message and caption joined by "|".
  EXPECT_EQ(ShownText(shown), "The data is already available|Overlapping start");
  // The status bar is left empty.
  EXPECT_EQ(Status(memo), "");
  // No file was written, removed or changed.
  EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
  // Still a new record.
  EXPECT_TRUE(memo->m_isNew);
  // No record was saved.
  EXPECT_FALSE(memo->m_changed);
  // The typed text stays.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "kept");
  // Exit status 0 confirms the child really held the lock during the refused save.
  EXPECT_EQ(otherCopy.Resume(), 0);

  // Once the other copy has ended, the same save goes through.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The same save now went through.
  EXPECT_TRUE(memo->m_changed);
  // The status bar reports the save.
  EXPECT_TRUE(Status(memo).EndsWith("Save completed")) << Status(memo);
  // The lock taken at the start is given back.
  DiaryLock::OfOpenDiary().Release();
}

// Trash first asks; OK removes the record line and both its pictures, Cancel nothing.
TEST_F(MemoWindowTest, TrashRemovesTheOpenedRecordAfterAsking) {
  // The display picture of the record.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_lin.png", 100, 50));
  // The original of the record.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_org.png", 100, 50));
  // The record names both pictures.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L|20190901_1005_lin.png|"
                           "20190901_1005_org.png||\n";
  // The record is the only line of its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();

  // With no stored record loaded, Trash only reports on the status bar.
  Choose(memo, P_TavimorMemo::ID_TOOL_TRASH);  // nothing stored is open
  EXPECT_EQ(Status(memo), "I can't find the target file.");

  // The record is loaded.
  memo->EditRecord(RecordText(line));
  std::vector<ShownBox> shown;
  // Cancel answers the question.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(&shown, wxID_CANCEL));
  // One question was shown.
  ASSERT_EQ(shown.size(), 1u);
  // The question's text.
  EXPECT_EQ(shown[0].message, "Remove it. Are you ready?");
  // The question's caption.
  EXPECT_EQ(shown[0].caption, "Remove:Edit");
  // The month is unchanged after Cancel.
  EXPECT_EQ(Month("201909.txt"), Bytes(line));
  // Nothing was changed by Cancel.
  EXPECT_FALSE(memo->m_changed);

  // OK answers the question.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(&shown, wxID_OK));
  // The month file is left empty.
  EXPECT_EQ(Month("201909.txt"), "");
  // The display picture is removed.
  EXPECT_FALSE(wxFileExists(Pictures("2019") + "20190901_1005_lin.png"));
  // The original is removed.
  EXPECT_FALSE(wxFileExists(Pictures("2019") + "20190901_1005_org.png"));
  // The record was changed and removed.
  EXPECT_TRUE(memo->m_changed && memo->m_deleted);
  // The status bar reports the removal.
  EXPECT_EQ(Status(memo), "Remove it.");
  // The loaded line is dropped.
  EXPECT_TRUE(memo->m_loadedLine.empty());

  // Still in stored-record mode: a save finds nothing to replace.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // A save after Trash finds nothing to replace.
  EXPECT_EQ(Status(memo), "Can not save!");
}

// While a frame titled exactly "Edit" is open, a save shows one box and changes no record.
TEST_F(MemoWindowTest, NothingIsSavedWhileTheRecordEditFrameIsOpen) {
  // The stored record.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L||||\n";
  // It is written to its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // A frame titled "Edit" is open.
  Frame("Edit");
  Frame("Edit mode");  // only the exact title counts
  // A window opened while the frame is open.
  P_TavimorMemo* memo = Open();
  // The record is loaded.
  memo->EditRecord(RecordText(line));
  // The diary is changed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "changed");
  std::vector<ShownBox> shown;
  // The boxes shown during the save.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
  // Exactly one box.
  ASSERT_EQ(shown.size(), 1u);
  // The box's text.
  EXPECT_EQ(shown[0].message, "Edit Mode has been opened. Can not be saved.\nPlease close the Edit Mode.");
  EXPECT_EQ(shown[0].caption, "Memo") << "titled by the window it is shown over";
  // The month file is unchanged.
  EXPECT_EQ(Month("201909.txt"), Bytes(line));
  // No record was saved.
  EXPECT_FALSE(memo->m_changed);
  // The diary's change flag file is present after the refused save.
  EXPECT_TRUE(m_program.Exists("kestrum/DataIsChanged.flg"));
}

// A window the record edit frame opened itself, marked as such, may replace the record it was
// handed, but not save a new one.
TEST_F(MemoWindowTest, TheWindowTheRecordEditFrameOpenedSavesTheRecordItWasHanded) {
  // The stored record.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L||||\n";
  // It is written to its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // The open "Edit" frame is the window's parent.
  wxFrame* editFrame = Frame("Edit");
  // The window is opened from the frame.
  P_TavimorMemo* memo = Open(editFrame);
  // Marked before the record is handed in, as the frame does.
  memo->MarkOpenedByRecordEditFrame();
  // The record is handed in.
  memo->EditRecord(RecordText(line));
  // The diary is changed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "changed");
  // The menu's Save.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The status bar reports the replaced record.
  EXPECT_EQ(Status(memo), "Change has been applied");
  // A record was saved.
  EXPECT_TRUE(memo->m_changed);
  // The saved line holds the changed diary.
  EXPECT_EQ(memo->m_savedLine, RecordText("5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|changed||L||||\n"));

  // Now in new-record mode: a new record is refused while the frame is open.
  std::vector<ShownBox> shown;
  // A second save is now of a new record and is refused.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
  // Exactly one box.
  EXPECT_EQ(shown.size(), 1u);
  // Still one record in the month.
  EXPECT_EQ(Index().ReadMonthFile("201909.txt").size(), 1u);
}

// A stored record of September 2019 with both its pictures, for saves that write pictures.
class MemoPictureSaveTest : public MemoWindowTest {
 protected:
  // Both picture names end in ".bmp"; the stored pictures match them.
  static constexpr char kRecordWithPictures[] =
      "5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||L|20190901_1005_lin.bmp|20190901_1005_org.bmp||\n";
  // Writes the month file and both pictures, 150 by 100 each, under the diary's picture folder of
  // 2019.
  void StoreRecordWithPictures() {
    // The record is the only line of its month file.
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(kRecordWithPictures)));
    // The original, 150 by 100.
    ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190901_1005_org.bmp"), 150, 100));
    // The display picture, 150 by 100.
    ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190901_1005_lin.bmp"), 150, 100));
  }
};

// A picture that cannot be written stops the whole save; the month line and the stored pictures
// stay, and a later save with room works.
TEST_F(MemoPictureSaveTest, ASaveWhosePictureCannotBeWrittenSaysSoAndKeepsTheRecord) {
  // The stored line.
  const std::string line = kRecordWithPictures;
  // The record and both pictures are stored.
  ASSERT_NO_FATAL_FAILURE(StoreRecordWithPictures());
  // The original's bytes, compared after the failed save.
  const std::string original = m_program.ReadFile("kestrum/data/2019/img/20190901_1005_org.bmp");
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  // The record is loaded.
  memo->EditRecord(RecordText(line));
  // The diary is changed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "changed");
  // The boxes shown during the save.
  std::vector<ShownBox> shown;
  {
    // Room for the flag file and the month file, none for a picture.
    const WriteLimit full(original.size() / 2);
    // The save runs while the write limit is in force; the limit ends with the scope.
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
  }
  // One box, message and caption joined by "|".
  EXPECT_EQ(ShownText(shown), "The picture could not be written into the diary's picture folder (is the disk "
                              "full?), so the record was not saved.|Memo");
  // The status bar reports the refused save.
  EXPECT_EQ(Status(memo), "Can not save!");
  // The month file is unchanged.
  EXPECT_EQ(Month("201909.txt"), Bytes(line));
  // The stored original is byte for byte the same.
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/20190901_1005_org.bmp"), original);
  // The window still holds the stored record and what was typed: a save with room goes through.
  EXPECT_FALSE(memo->m_isNew);
  // No record was saved.
  EXPECT_FALSE(memo->m_changed);
  // Without the limit the save goes through.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // The status bar reports the replaced record.
  EXPECT_EQ(Status(memo), "Change has been applied");
  // The record keeps its ".bmp" picture names.
  EXPECT_EQ(Month("201909.txt"),
            Bytes("5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|changed||L|20190901_1005_lin.bmp|20190901_1005_org.bmp||\n"));
}

// The record's old pictures are kept only under a sealed name: with a key file others may read,
// the save tells why once (in place of its own failure) and stores nothing.
TEST_F(MemoPictureSaveTest, ASaveWithPicturesWithoutAKeyToTrustTellsWhyAndKeepsTheRecord) {
  // The stored line.
  const std::string line = kRecordWithPictures;
  // The record and both pictures are stored.
  ASSERT_NO_FATAL_FAILURE(StoreRecordWithPictures());
  // The picture folder before the save.
  const auto pictures = FilesBelow(DiaryPath("data/2019/img"));
  // A key file of 32 bytes.
  ASSERT_TRUE(WriteBytes(seal::KeyPath(), std::string(32, 'k')));
  // Mode 0644 lets the file's group and all other users read it.
  ASSERT_EQ(chmod(seal::KeyPath().fn_str(), 0644), 0);
  // The window is opened after the key file is written.
  P_TavimorMemo* memo = Open();
  // The record is loaded.
  memo->EditRecord(RecordText(line));
  // The diary is changed before the save.
  Type(memo, "ID_TEXTCTRL_DIARY", "changed");
  // The boxes shown during the save.
  std::vector<ShownBox> shown;
  // The menu's Save.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
  // Exactly one box.
  ASSERT_EQ(shown.size(), 1u);
  // The box begins by naming the key file's path.
  EXPECT_TRUE(shown[0].message.StartsWith("Tavimor's key file cannot be used:\n" + seal::KeyPath() + "\n"))
      << shown[0].message;
  // The status bar reports the refused save.
  EXPECT_EQ(Status(memo), "Can not save!");
  // The month file is unchanged.
  EXPECT_EQ(Month("201909.txt"), Bytes(line));
  // No picture file was added, removed or renamed.
  EXPECT_EQ(FilesBelow(DiaryPath("data/2019/img")), pictures);
}

// New clears the record to a new one but keeps the selected keywords.
TEST_F(MemoWindowTest, NewKeepsTheKeywordsAndReportsIt) {
  // Keywords for the loaded selection.
  WriteKeywords("cat\ndog\n");
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  // A loaded record with the keyword "dog" and position C.
  memo->EditRecord(RecordText("5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text|dog^|C||||\n"));
  // The tool bar's New.
  Choose(memo, P_TavimorMemo::ID_TOOL_NEW);
  // The status text begins with a space.
  EXPECT_EQ(Status(memo), " New file");
  // A new record whose time is not yet picked.
  EXPECT_TRUE(memo->m_isNew && memo->m_timeUnchanged);
  // The loaded line is dropped.
  EXPECT_TRUE(memo->m_loadedLine.empty());
  // The diary text is cleared.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "");
  // The position goes back to L.
  EXPECT_EQ(Position(memo), "L");
  // "dog", row 1, stays selected.
  EXPECT_EQ(SelectedRows(memo), (std::vector<int>{1}));
}

// OpenRecord with `true` and a date makes a new record at that date: the start values fill the
// window while the held line is only kept.
TEST_F(MemoWindowTest, OpenRecordOfANewRecordAtADate) {
  // A window opened before OpenRecord.
  P_TavimorMemo* memo = Open();
  // A held line whose values must not fill the window.
  const wxString held = RecordText("5|1005|2019/09/01 (Sun) 10:00:00|Sun|Old|text||C||||\n");
  // A new record at midnight of 2020/10/05.
  memo->OpenRecord(true, wxDateTime(5, wxDateTime::Oct, 2020, 0, 0, 0), held);
  // The window holds a new record.
  EXPECT_TRUE(memo->m_isNew);
  // Its time was picked.
  EXPECT_FALSE(memo->m_timeUnchanged);
  // Midnight of the date, with its weekday.
  EXPECT_EQ(memo->m_recordTime, "2020/10/05 (Mon) 00:00:00");
  // The held line is kept as the loaded line.
  EXPECT_EQ(memo->m_loadedLine, held);
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), "");  // the defaults, not the held line
  // The start position, not the held line's C.
  EXPECT_EQ(Position(memo), "L");
  // The menu's Save.
  Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  // Saved at the handed date and time.
  EXPECT_EQ(Status(memo), "2020/10/05 (Mon) 00:00:00 Save completed");
}

// The news check runs when the window opens: when it is due it fetches the news address, resets
// the run counter and stores the announcement number.
TEST_F(MemoWindowTest, TheNewsCheckRunsWhenDue) {
  // A local server answering every request with a newer version and announcement number 5.
  LoopbackHttpServer server(
      [](const std::string&) { return LoopbackHttpServer::Ok("Kestrum2Version=4.002.000\nInfomationNumber=5\n"); });
  // The news address on the local server.
  const std::string address = server.Url("/info.htm");
  // One address per language, both pointing at the local server.
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg", "ja=" + address + "\nen=" + address + "\n"));
  // One run of the check: its settings, the status expected and the settings stored afterwards.
  const struct {
    const char* why;
    const char* getInfo;
    const char* runCount;
    const char* status;
    const char* storedRunCount;
    const char* storedInfoNumber;
    size_t requests;
  } cases[] = {
      {"due", "YES", "10",
       "My diary ...Tavimor Diary Ver. 4.1.0  The newest version has been published. There are new announcements.",
       "1", "5", 1},
      {"not due: the counter advances", "YES", "3", "My diary ...Tavimor Diary Ver. 4.1.0", "4", "0", 0},
      {"off: nothing touched", "NO", "10", "My diary ...Tavimor Diary Ver. 4.1.0", "10", "0", 0},
  };
  // The server counts requests over all cases, so the expected total is summed case by case.
  size_t requests = 0;
  // Each case stores its settings and opens a new window.
  for (const auto& c : cases) {
    // The settings stored before the window opens.
    wxArrayString changes;
    changes.Add(wxString("GEN_GET_INFO=") + c.getInfo);
    changes.Add(wxString("GEN_RUN_COUNT=") + c.runCount);
    // The reset count 10 is what the run count 10 meets in the due case.
    changes.Add("GEN_RESET_COUNT=10");
    // The stored announcement number starts at 0.
    changes.Add("GEN_INFO_NUMBER=0");
    // Stored before Open, as the check runs while the window opens.
    ASSERT_TRUE(Index().SaveSettings(changes));
    // The window opens and runs the check.
    P_TavimorMemo* memo = Open();
    // The status bar of the case.
    EXPECT_EQ(Status(memo), c.status) << c.why;
    // Worked: run count 10 at reset 10 is due and restarts at 1; 3 is not due and becomes 4; with
    // the check off it stays 10.
    EXPECT_EQ(Index().GetSetting("GEN_RUN_COUNT="), c.storedRunCount) << c.why;
    // Only the due case stores the server's announcement number 5.
    EXPECT_EQ(Index().GetSetting("GEN_INFO_NUMBER="), c.storedInfoNumber) << c.why;
    // Requests made by this case added to the total.
    requests += c.requests;
    // The server received the total number of requests so far.
    EXPECT_EQ(server.Requests().size(), requests) << c.why;
  }
}

// "Clear Text" empties the title, the diary text and the link; it asks first whenever one of them
// holds text, the question's Cancel keeping all four. Keywords stay.
TEST_F(MemoWindowTest, ClearTextAsksWheneverAFieldItEmptiesHoldsText) {
  // One keyword, selected in each case to show Clear Text leaves it.
  WriteKeywords("cat\n");
  // The four fields Clear Text empties.
  const char* const fields[] = {"ID_TEXTCTRL_THEME", "ID_TEXTCTRL_DIARY", "ID_TEXTCTRLLINKNAME", "ID_TEXTCTRL_LINKPOINT"};
  const struct {
    const char* filled;  // the one field typed into; nullptr for none
    const char* why;
  } cases[] = {
      {nullptr, "nothing to lose: cleared without a question"},
      {"ID_TEXTCTRL_THEME", "a title alone"},
      {"ID_TEXTCTRL_DIARY", "the diary text alone"},
      {"ID_TEXTCTRLLINKNAME", "a link name alone"},
      {"ID_TEXTCTRL_LINKPOINT", "a link point alone"},
  };
  // Each case opens its own window and destroys it at the end.
  for (const auto& c : cases) {
    // The case's description labels its failures.
    SCOPED_TRACE(c.why);
    // A new window for the case.
    P_TavimorMemo* memo = Open();
    // Row 0 selected before the clearing.
    Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD")->SetSelection(0);
    if (!c.filled) {
      // With every field empty no box may appear.
      EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_TEXT));
    } else {
      // Text in one field only.
      Type(memo, c.filled, "typed");
      // The boxes shown by Clear Text.
      std::vector<ShownBox> shown;
      // Cancel answers the question.
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_TEXT), ExpectMessage(&shown, wxID_CANCEL));
      // Message and caption joined by "|".
      EXPECT_EQ(ShownText(shown), "Delete the sentence. Are you ready?|Attention");
      EXPECT_EQ(Field(memo, c.filled)->GetValue(), "typed") << "Cancel keeps it";
      // OK then clears.
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_TEXT), ExpectMessage(&shown, wxID_OK));
    }
    // All four fields are empty.
    for (const char* field : fields) EXPECT_EQ(Field(memo, field)->GetValue(), "") << field;
    EXPECT_EQ(SelectedRows(memo), (std::vector<int>{0}));  // keywords stay
    // The window is destroyed at the end of the case.
    memo->Destroy();
    PumpEvents();
  }

  // The link's own clear buttons empty one field each, without a question.
  P_TavimorMemo* memo = Open();
  // A link name to clear.
  Type(memo, "ID_TEXTCTRLLINKNAME", "Home");
  // A link point to clear.
  Type(memo, "ID_TEXTCTRL_LINKPOINT", "http://h/");
  // Each button acts at once.
  EXPECT_NO_DIALOG(Press(memo, "ID_BITMAPBUTTON_LINKNAMECLEAR"));
  // The name is empty.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRLLINKNAME")->GetValue(), "");
  // The point is untouched by the name's button.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue(), "http://h/");
  // The point's button acts at once.
  EXPECT_NO_DIALOG(Press(memo, "ID_BITMAPBUTTON_LINKPOINTCLEAR"));
  // The point is empty.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_LINKPOINT")->GetValue(), "");
}

namespace {

// What the user types, through the display server, into a field of a shown window.
void TypeKeys(wxTextCtrl* field, const char* text) { ASSERT_TRUE(TypeIntoField(field, text)) << text; }

// A real click on the tool bar's "End" tool, its first tool.
void ClickEndTool(P_TavimorMemo* memo) { ASSERT_TRUE(ClickToolOnScreen(memo->GetToolBar(), 0)); }

// Ctrl+Q, the menu item "End"'s key, typed.
void PressEndKey(P_TavimorMemo*) {
  // Sends the keys to the focused window; callers raise the memo window first so the keys reach
  // it.
  wxUIActionSimulator keys;
  // Ctrl with "q".
  keys.Char('q', wxMOD_CONTROL);
}

// The close box or Alt+F4.
void CloseBoxClicked(P_TavimorMemo* memo) { ASSERT_TRUE(CloseByWindowManager(memo)); }

// Closes the window by one of the user's roads and lets the events run until it is gone or a
// question was answered (`shown` holds the questions of the enclosing wxTEST_DIALOG).
void CloseBy(void (*road)(P_TavimorMemo*), P_TavimorMemo* memo, const std::vector<ShownBox>& shown) {
  // The weak reference becomes null once the window is destroyed.
  wxWeakRef<wxWindow> alive(memo);
  // The road's action.
  road(memo);
  // Stops waiting when the window is gone or the enclosing wxTEST_DIALOG recorded a question.
  WaitUntil([&] { return !alive || !shown.empty(); });
  // Lets the events of the close or the answer run.
  PumpEvents();
}

// Message and caption joined by "|", as ShownText writes a box.
const char kQuestion[] = "The record has changes that have not been saved.\nDo you want to save them?|Memo";

}  // namespace

// Typed in a new record, then closed with "End": the question and its three answers, and the
// records that never ask: nothing typed, saved, or begun anew.
TEST_F(MemoWindowTest, ClosingWithTypedTextAsksWhetherToSaveIt) {
  // What was done before the close.
  enum class Before { Nothing, Typed, TypedAndSaved, TypedThenNew };
  // One close: what came before it, the answer given, whether the edit frame is open, and whether
  // the window closes and the record is saved.
  const struct {
    Before before;
    int answer;           // to the question; 0 for no question
    bool recordEditFrame; // open, so that a save is refused
    bool closes;
    bool saved;
    const char* why;
  } cases[] = {
      {Before::Nothing, 0, false, true, false, "nothing changed: closes at once, as always"},
      {Before::TypedAndSaved, 0, false, true, true, "saved: nothing left to lose"},
      {Before::TypedThenNew, 0, false, true, false, "New began another record, its question answered No"},
      {Before::Typed, wxID_YES, false, true, true, "Yes saves as Save does, then closes"},
      {Before::Typed, wxID_NO, false, true, false, "No closes without saving"},
      {Before::Typed, wxID_CANCEL, false, false, false, "Cancel keeps the window with the text"},
      {Before::Typed, wxID_YES, true, false, false, "a save refused keeps the window"},
  };
  // Today's month file, relative to the program folder; new records are saved there.
  const wxString month = "kestrum/data/" + wxDateTime::Now().Format("%Y/%Y%m") + ".txt";
  // Each case runs on its own window.
  for (const auto& c : cases) {
    // The case's description labels its failures.
    SCOPED_TRACE(c.why);
    // Removed before every case, so a save found in it belongs to that case.
    ASSERT_TRUE(!m_program.Exists(month) || wxRemoveFile(m_program.Abs(month)));
    // The frame is opened before the window, so a save is refused.
    wxFrame* editFrame = c.recordEditFrame ? Frame("Edit") : nullptr;
    // A new window for the case.
    P_TavimorMemo* memo = Open();
    // Raised so the simulated keys and clicks reach it.
    memo->Raise();
    // Becomes null once the window is destroyed.
    wxWeakRef<wxWindow> alive(memo);
    // Every case but Nothing types a title and a diary text.
    if (c.before != Before::Nothing) {
      // The title typed by real keys.
      TypeKeys(Field(memo, "ID_TEXTCTRL_THEME"), "Walk");
      // The diary text typed by real keys.
      TypeKeys(Field(memo, "ID_TEXTCTRL_DIARY"), "to the river");
    }
    // The saved case saves before the close.
    if (c.before == Before::TypedAndSaved) Choose(memo, P_TavimorMemo::ID_TOOL_SAVE);
    if (c.before == Before::TypedThenNew) {
      // New asks too: No drops the typed record for the new one.
      std::vector<ShownBox> askedByNew;
      // New on typed text asks too; No lets it drop the text for a new record.
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_NEW), ExpectMessage(&askedByNew, wxID_NO));
    }

    // The boxes shown during the close.
    std::vector<ShownBox> shown;
    // An answer of 0: no box may appear.
    if (c.answer == 0) {
      EXPECT_NO_DIALOG(CloseBy(ClickEndTool, memo, shown));
    } else if (c.recordEditFrame) {
      // The close question is answered first; the save's refusal box is the second box.
      wxTEST_DIALOG(CloseBy(ClickEndTool, memo, shown), ExpectMessage(&shown, c.answer), ExpectMessage(&shown));
      // Two boxes: the question and the refusal.
      ASSERT_EQ(shown.size(), 2u);
      // The second box is the refusal.
      EXPECT_EQ(shown[1].message, "Edit Mode has been opened. Can not be saved.\nPlease close the Edit Mode.");
    } else {
      // Only the close question.
      wxTEST_DIALOG(CloseBy(ClickEndTool, memo, shown), ExpectMessage(&shown, c.answer));
      // At least one box was shown.
      ASSERT_FALSE(shown.empty());
      // The first box is the close question.
      EXPECT_EQ(ShownText({shown[0]}), kQuestion);
    }
    // Waits up to 5000 ms when the window should close and only 200 ms when it should stay; the
    // wait's failure must match `!c.closes`.
    EXPECT_EQ(!WaitUntil([&] { return !alive; }, c.closes ? 5000 : 200), !c.closes);
    // An empty string when no month file was written.
    const std::string written = m_program.Exists(month) ? m_program.ReadFile(month) : "";
    // The record's title and text are found in the month only when it was saved.
    EXPECT_EQ(written.find(Bytes("|Walk|to the river|")) != std::string::npos, c.saved) << written;
    // A window still open keeps the typed text.
    if (alive) {
      EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "to the river");
      // A window still open is destroyed here.
      memo->Destroy();
    }
    // The frame is destroyed after the window.
    if (editFrame) editFrame->Destroy();
    // Lets the destructions run before the next case.
    PumpEvents();
  }
}

// The close box, Alt+F4 (both the window manager's request), "End" and its key ask alike.
TEST_F(MemoWindowTest, EveryCloseRoadAsks) {
  // One road: the action that closes the window and its name.
  const struct {
    void (*road)(P_TavimorMemo*);
    const char* name;
  } roads[] = {
      {ClickEndTool, "the End tool clicked"},
      {PressEndKey, "Ctrl+Q typed"},
      {CloseBoxClicked, "the window manager's close"},
  };
  // Each road runs on its own window.
  for (const auto& road : roads) {
    // The road's name labels its failures.
    SCOPED_TRACE(road.name);
    // A new window for the road.
    P_TavimorMemo* memo = Open();
    // Raised so the simulated keys and clicks reach it.
    memo->Raise();
    // Becomes null once the window is destroyed.
    wxWeakRef<wxWindow> alive(memo);
    // Real typing makes the window hold unsaved text.
    TypeKeys(Field(memo, "ID_TEXTCTRL_DIARY"), "unsaved");
    // The boxes shown during the close.
    std::vector<ShownBox> shown;
    // Cancel answers the question.
    wxTEST_DIALOG(CloseBy(road.road, memo, shown), ExpectMessage(&shown, wxID_CANCEL));
    // The close question was asked.
    EXPECT_EQ(ShownText(shown), kQuestion);
    // Cancel kept the window.
    ASSERT_TRUE(alive);
    // The focus goes back to the window, so the keys of the second try reach it.
    Field(memo, "ID_TEXTCTRL_DIARY")->SetFocus();
    // Emptied so CloseBy waits for the next question and not the old one.
    shown.clear();
    // No answers the second question.
    wxTEST_DIALOG(CloseBy(road.road, memo, shown), ExpectMessage(&shown, wxID_NO));
    // The close question was asked again.
    EXPECT_EQ(ShownText(shown), kQuestion);
    // No closed the window.
    EXPECT_TRUE(WaitUntil([&] { return !alive; }));
  }
}

// A stored record opened and left as it was closes at once, whatever its picture, keywords, link
// and size; each thing a save would write differently asks, and a change taken back does not.
TEST_F(MemoWindowTest, AStoredRecordAsksOnlyOnceSomethingASaveWritesChanged) {
  // Keywords for the loaded selection.
  WriteKeywords("cat\ndog\n");
  // The display picture of the record.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_lin.png", 130, 60));
  // The original of the record.
  ASSERT_TRUE(MakePicture(Pictures("2019") + "20190901_1005_org.png", 260, 120));
  // A different picture for the drop case.
  ASSERT_TRUE(MakePicture(m_program.Abs("other.png"), 50, 50));
  // The record has a picture, a keyword, a position, two link items and a diary text of two lines.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Old|first~second|dog^|R|"
                           "20190901_1005_lin.png|20190901_1005_org.png|1~Name~http://h/~^0~B~http://b/~^|\n";
  // The record is the only line of its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // One action on the loaded record and whether the close must then ask.
  const struct {
    std::function<void(P_TavimorMemo*)> act;
    bool asks;
    const char* why;
  } cases[] = {
      {[](P_TavimorMemo*) {}, false, "opened and closed"},
      {[](P_TavimorMemo* memo) {
         // Typing "x" and deleting it with Backspace leaves the text as loaded.
         TypeKeys(Field(memo, "ID_TEXTCTRL_DIARY"), "x");
         // The simulator for the Backspace key.
         wxUIActionSimulator keys;
         // Backspace takes the typed letter back.
         keys.Char(WXK_BACK);
         // Waits until the text is exactly as loaded.
         WaitUntil([&] { return Field(memo, "ID_TEXTCTRL_DIARY")->GetValue() == "first\nsecond"; });
       },
       false, "a letter typed and taken back"},
      {[](P_TavimorMemo* memo) { TypeKeys(Field(memo, "ID_TEXTCTRL_THEME"), "!"); }, true, "the title typed"},
      {[](P_TavimorMemo* memo) {
         // The keyword list.
         auto* list = Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD");
         // Waits for the list to be laid out taller than 40 pixels, so row 0 has a point on
         // screen.
         ASSERT_TRUE(WaitUntil([&] { return list->GetClientSize().y > 40; }));
         // Where row 0 is.
         wxPoint at;
         // The point of row 0 in the list.
         ASSERT_TRUE(ItemPoint(list, 0, &at));
         // A click on "cat" adds it to the loaded "dog".
         Mouse(list, wxEVT_LEFT_DOWN, at);
         // Rows 0 and 1 are both selected.
         ASSERT_EQ(SelectedRows(memo), (std::vector<int>{0, 1}));
       },
       true, "a keyword clicked"},
      {[](P_TavimorMemo* memo) { ClickRadio(Named<wxRadioButton>(memo, "ID_RADIOBUTTON_LEFT")); }, true,
       "another position"},
      {[](P_TavimorMemo* memo) { Choose(memo, P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_UP); }, true,
       "the picture's size"},
      {[](P_TavimorMemo* memo) { Choose(memo, P_TavimorMemo::ID_TOOL_CLEAR_PHOTO); }, true, "the picture cleared"},
      {[this](P_TavimorMemo* memo) {
         // The photo control's drop target; dropping is driven by calling it directly.
         auto* drop = dynamic_cast<MemoDnDFile*>(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetDropTarget());
         // The control has a drop target.
         ASSERT_TRUE(drop);
         // The dropped file list.
         wxArrayString files;
         // The other picture.
         files.Add(m_program.Abs("other.png"));
         // The drop at a point inside the control.
         drop->OnDropFiles(5, 5, files);
       },
       true, "another picture dropped"},
      {[](P_TavimorMemo* memo) {
         // Accepting a picked day changes the record's time.
         wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_CHANGE_TIME),
                       wxExpectModal<EditDateTime>("ID_BUTTON1", wxDateTime(3, wxDateTime::Sep, 2019)));
       },
       true, "the time changed"},
  };
  // Each case opens its own window.
  for (const auto& c : cases) {
    // The case's description labels its failures.
    SCOPED_TRACE(c.why);
    // A new window for the case.
    P_TavimorMemo* memo = Open();
    // Raised so the simulated keys and clicks reach it.
    memo->Raise();
    // The record is loaded.
    memo->EditRecord(RecordText(line));
    // Becomes null once the window is destroyed.
    wxWeakRef<wxWindow> alive(memo);
    // The case's action.
    c.act(memo);
    // The boxes shown during the close.
    std::vector<ShownBox> shown;
    // A case that must not ask closes without a box.
    if (!c.asks) {
      // No box may appear.
      EXPECT_NO_DIALOG(CloseBy(ClickEndTool, memo, shown));
      // The window closed.
      EXPECT_TRUE(WaitUntil([&] { return !alive; }));
      continue;
    }
    // Cancel keeps the window, which is then destroyed without saving.
    wxTEST_DIALOG(CloseBy(ClickEndTool, memo, shown), ExpectMessage(&shown, wxID_CANCEL));
    // The close question was asked.
    EXPECT_EQ(ShownText(shown), kQuestion);
    // Cancel kept the window.
    ASSERT_TRUE(alive);
    // Destroyed without saving.
    memo->Destroy();
    // Lets the destruction run.
    PumpEvents();
  }
  // Checked once after all cases: none of them saved.
  EXPECT_EQ(Month("201909.txt"), Bytes(line)) << "nothing was saved";
}

// Yes on a stored record replaces it as Save does; the record edit frame, which reads the results
// when its memo window closes, sees that save.
TEST_F(MemoWindowTest, YesOnAStoredRecordReplacesItBeforeTheWindowGoes) {
  // The stored record.
  const std::string line = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Old|first||L||||\n";
  // It is written to its month file.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(line)));
  // A window opened before the record is loaded.
  P_TavimorMemo* memo = Open();
  // Raised so the simulated keys and clicks reach it.
  memo->Raise();
  // The record is loaded.
  memo->EditRecord(RecordText(line));
  // `m_changed` as the close handler sees it.
  bool changedWhenClosed = false;
  // Bound after the window's own handlers and skipped on, so it records what the other handlers
  // see during the close.
  memo->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    // Read while the window is being closed.
    changedWhenClosed = memo->m_changed;
    // Lets the close go on.
    event.Skip();
  });
  // Becomes null once the window is destroyed.
  wxWeakRef<wxWindow> alive(memo);
  // Appended to "first" by real typing.
  TypeKeys(Field(memo, "ID_TEXTCTRL_DIARY"), " and more");
  // The boxes shown during the close.
  std::vector<ShownBox> shown;
  // Yes answers the close question.
  wxTEST_DIALOG(CloseBy(ClickEndTool, memo, shown), ExpectMessage(&shown, wxID_YES));
  // The close question was asked.
  EXPECT_EQ(ShownText(shown), kQuestion);
  // The window closed.
  EXPECT_TRUE(WaitUntil([&] { return !alive; }));
  EXPECT_TRUE(changedWhenClosed) << "the save came before the close's other handlers";
  // The record was replaced in place with the typed text appended.
  EXPECT_EQ(Month("201909.txt"), Bytes("5|1005|2019/09/01 (Sun) 10:00:00|Rain|Old|first and more||L||||\n"));
}

// A window holding typed text asks before it takes another record or a new one, as a close does:
// Cancel keeps its record and text, No drops them for the other one, Yes saves first and goes on
// only when the save stood. Each road by which another record comes in asks alike.
TEST_F(MemoWindowTest, AnotherRecordOrANewOneAsksFirstWhenTheWindowHoldsChanges) {
  // The record loaded first.
  const std::string first = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Old|first||L||||\n";
  // The other record, taken in place of the first.
  const std::string second = "5|1006|2019/09/02 (Mon) 10:00:00|Sun|Other|second||L||||\n";
  // One road by which another record comes in.
  const struct {
    const char* name;
    std::function<bool(P_TavimorMemo*)> road;  // true when the window took the other record
    wxString takenTheme;                       // the theme field once the other record is in
  } roads[] = {
      {"a stored record handed in (EditRecord)", [&](P_TavimorMemo* memo) { return memo->EditRecord(RecordText(second)); },
       "Other"},
      {"a new record at a date handed in (OpenRecord)",
       [](P_TavimorMemo* memo) { return memo->OpenRecord(true, wxDateTime(2, wxDateTime::Sep, 2019), wxString()); },
       ""},
      {"New", [](P_TavimorMemo* memo) {
         // New reports nothing, so whether the window took the new record is read from `m_isNew`.
         Choose(memo, P_TavimorMemo::ID_TOOL_NEW);
         // True once the window holds a new record.
         return memo->m_isNew;
       },
       ""},
  };
  // One answer to the question and its outcome.
  const struct {
    int answer;
    bool recordEditFrame;  // open, so that a save is refused
    bool taken;
    bool saved;
    const char* why;
  } answers[] = {
      {wxID_CANCEL, false, false, false, "Cancel keeps the record and its text"},
      {wxID_NO, false, true, false, "No drops the text and takes the other"},
      {wxID_YES, false, true, true, "Yes saves the text, then takes the other"},
      {wxID_YES, true, false, false, "a Yes whose save is refused keeps the record and its text"},
  };
  // Every road is tried with every answer.
  for (const auto& road : roads) {
    // Each answer on its own window.
    for (const auto& c : answers) {
      // The road and the answer label failures.
      SCOPED_TRACE(std::string(road.name) + ": " + c.why);
      // Both records stored afresh, so each combination starts from the same month.
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(first + second)));
      // A new window for the combination.
      P_TavimorMemo* memo = Open();
      // Raised so the simulated keys and clicks reach it.
      memo->Raise();
      // The first record is loaded.
      ASSERT_TRUE(memo->EditRecord(RecordText(first)));
      // " typed" appended by real typing gives "first typed".
      TypeKeys(Field(memo, "ID_TEXTCTRL_DIARY"), " typed");
      // Opened after the typing, so only the save is refused, not the load.
      wxFrame* editFrame = c.recordEditFrame ? Frame("Edit") : nullptr;
      // The boxes shown while the other record comes in.
      std::vector<ShownBox> shown;
      // Whether the window took the other record.
      bool taken = false;
      // With the frame open the refusal box comes after the question.
      if (c.recordEditFrame) {
        // The question is answered first; the refusal is the second box.
        wxTEST_DIALOG(taken = road.road(memo), ExpectMessage(&shown, c.answer), ExpectMessage(&shown));
      } else {
        // Only the question.
        wxTEST_DIALOG(taken = road.road(memo), ExpectMessage(&shown, c.answer));
      }
      // At least one box was shown.
      ASSERT_FALSE(shown.empty());
      // The first box is the close question.
      EXPECT_EQ(ShownText({shown[0]}), kQuestion);
      // The road's result matches the answer's outcome.
      EXPECT_EQ(taken, c.taken);
      // A taken record shows its title.
      if (c.taken) {
        // The theme of the record taken.
        EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), road.takenTheme);
      } else {
        // Not taken: still record 1005.
        EXPECT_EQ(memo->m_loadedId, "1005");
        // Its title.
        EXPECT_EQ(Field(memo, "ID_TEXTCTRL_THEME")->GetValue(), "Old");
        // Its typed text.
        EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "first typed");
      }
      // The month in readable form.
      const std::string written = Readable(Month("201909.txt"));
      // The typed text is in the month only when saved.
      EXPECT_EQ(written.find("|Old|first typed|") != std::string::npos, c.saved) << written;
      // The other record stays as stored.
      EXPECT_NE(written.find("|Other|second|"), std::string::npos) << "the other record stays as stored";
      // The window is destroyed.
      memo->Destroy();
      // The frame is destroyed after the window.
      if (editFrame) editFrame->Destroy();
      // Lets the destructions run.
      PumpEvents();
    }
  }
}

// The window opens with the focus in the record's text: the first typing goes there.
TEST_F(MemoWindowTest, OpensWithTheFocusInTheDiaryText) {
  // A new window.
  P_TavimorMemo* memo = Open();
  // Raised so the simulated keys reach it.
  memo->Raise();
  // The diary text control.
  wxTextCtrl* diary = Field(memo, "ID_TEXTCTRL_DIARY");
  // The focus is set when the window shows, which may happen after Open returns.
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == diary; }));
  // The simulator for the typed text.
  wxUIActionSimulator keys;
  // Typed without choosing a field first.
  keys.Text("first");
  // The typed text arrived in the diary.
  EXPECT_TRUE(WaitUntil([&] { return diary->GetValue() == "first"; }));
  // The picture size field keeps its start value 200.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "200") << "the picture size took nothing";
}

// The diary and link point take a tab as text; the title passes it on as a move to the next
// control.
TEST_F(MemoWindowTest, TabIsTypedInTheDiaryAndTheLinkPointOnly) {
  // A new window.
  P_TavimorMemo* memo = Open();
  // Raised so the simulated keys reach it.
  memo->Raise();
  // The simulator for the Tab key.
  wxUIActionSimulator keys;
  // The three fields in turn.
  for (const char* name : {"ID_TEXTCTRL_DIARY", "ID_TEXTCTRL_LINKPOINT", "ID_TEXTCTRL_THEME"}) {
    // The field to test.
    wxTextCtrl* field = Field(memo, name);
    // The field gets the focus.
    field->SetFocus();
    // Waits until it holds the focus.
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == field; })) << name;
    // One Tab key.
    keys.Char(WXK_TAB);
    // All but the title take the tab as text.
    const bool typed = wxString(name) != "ID_TEXTCTRL_THEME";
    // A field that takes the tab as text.
    if (typed) {
      // The field holds a single tab.
      EXPECT_TRUE(WaitUntil([&] { return field->GetValue() == "\t"; })) << name;
    } else {
      // The focus moved away from the title.
      EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() != field; })) << name;
      // Nothing was typed into the title.
      EXPECT_EQ(field->GetValue(), "") << name;
    }
  }
}

// A picture that cannot be fitted when the record is saved (here the decoder fails after the pick,
// as on a loaded machine) stops the save with a message that names the picture, on Save and on the
// close question's Yes: the window stays open with its text and nothing is stored. Once the
// decoder works, the same save stores the record and its picture.
TEST_F(MemoWindowTest, ASaveWhosePictureCannotBeFittedNamesItAndKeepsTheText) {
  // The picture to pick.
  const wxString photo = m_program.Abs("photo.png");
  // 900 by 600, larger than the record's picture size, so the save must make it smaller.
  ASSERT_TRUE(MakePicture(photo, 900, 600));
  // The id counter before the refused saves.
  const wxString counter = Index().GetSetting("GEN_DATA_LAST_ID=");
  // Today's month file, relative to the program folder.
  const wxString month = "kestrum/data/" + wxDateTime::Now().Format("%Y/%Y%m") + ".txt";
  // A new window.
  P_TavimorMemo* memo = Open();
  // Raised so the simulated keys and clicks reach it.
  memo->Raise();
  // Becomes null once the window is destroyed.
  wxWeakRef<wxWindow> alive(memo);
  // The picture is picked through the file dialog.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), ExpectFile(photo));
  // The pick is finished once the original is staged under the window's base.
  ASSERT_TRUE(WaitUntil([&] { return m_program.Exists(memo->m_stagedImageBase + "_org.png"); }));
  // Typed by real keys.
  TypeKeys(Field(memo, "ID_TEXTCTRL_DIARY"), "by the sea");
  // The message names the picked file by its full path; its caption follows "|".
  const wxString refusal = "The picture \"" + photo +
                           "\" could not be read or made smaller to the record's picture size, so the record was "
                           "not saved.\nIts text stays in this window: choose another picture, or \"Clear Photo\", "
                           "and save again.|Memo";
  {
    // The decoder fails for as long as this object lives, which covers both saves in this scope.
    const FailingDecoder failing;
    // The boxes shown during the save.
    std::vector<ShownBox> shown;
    // The menu's Save.
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
    // One box: the refusal.
    EXPECT_EQ(ShownText(shown), refusal);
    // The status bar reports the refused save.
    EXPECT_EQ(Status(memo), "Can not save!");
    // Emptied so CloseBy waits for the close's question.
    shown.clear();
    // The close question answered Yes, then the refusal of the save that Yes started.
    wxTEST_DIALOG(CloseBy(ClickEndTool, memo, shown), ExpectMessage(&shown, wxID_YES), ExpectMessage(&shown));
    // Two boxes: the question and the refusal.
    ASSERT_EQ(shown.size(), 2u);
    // The first box is the close question.
    EXPECT_EQ(ShownText({shown[0]}), kQuestion);
    // The second box is the refusal.
    EXPECT_EQ(ShownText({shown[1]}), refusal);
    // Waits 200 ms; the window must still be there.
    EXPECT_FALSE(WaitUntil([&] { return !alive; }, 200)) << "the window closed";
  }
  // The window survived both refusals.
  ASSERT_TRUE(alive);
  // The typed text stays.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), "by the sea");
  // No id was handed out.
  EXPECT_EQ(Index().GetSetting("GEN_DATA_LAST_ID="), counter);
  // An empty string when no month file was written.
  const std::string written = m_program.Exists(month) ? m_program.ReadFile(month) : "";
  // The typed text is not in the month.
  EXPECT_EQ(written.find("by the sea"), std::string::npos) << written;
  // The year of today's month.
  const wxString year = wxDateTime::Now().Format("%Y");
  // The files of the year's picture folder.
  wxArrayString pictures;
  // The year's picture folder may not exist yet; that counts as no picture.
  if (wxDirExists(Pictures(year))) wxDir::GetAllFiles(Pictures(year), &pictures, wxEmptyString, wxDIR_FILES);
  // No picture was written.
  EXPECT_EQ(pictures.size(), 0u);

  // With the decoder back the same save shows no box.
  EXPECT_NO_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE));
  // The saved line holds the typed text.
  EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "diary"), "by the sea");
  // The display picture's name in the saved line.
  const wxString display = Index().GetRecordField(memo->m_savedLine, "image");
  // The display picture is written as JPEG.
  EXPECT_TRUE(display.EndsWith("_lin.jpg")) << display;
  // The size of the stored display picture.
  const wxSize size = PictureSize(Pictures(year) + display);
  // The longer side, 900, was brought down to the window's picture size, and the other side scaled
  // with it.
  EXPECT_EQ(std::max(size.x, size.y), memo->m_imageSize);
}
