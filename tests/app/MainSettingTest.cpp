// The general settings dialog: what it shows for given setting lines, the fourteen lines it hands
// back, its folder and diary buttons, and the main frame's "Setting" command that stores them.

#include "app/TavimorMainSetting.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/Driver.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// Copies the brace list into a wxArrayString in the same order, so Lines({"A=1", "B=2"}) holds
// "A=1" then "B=2"; the dialog reads its input from this type.
wxArrayString Lines(std::initializer_list<wxString> items) {
  wxArrayString lines;
  for (const wxString& item : items) lines.Add(item);
  return lines;
}

// Copies into std::vector so a whole list of result lines can be compared with one EXPECT_EQ.
std::vector<wxString> Vector(const wxArrayString& lines) { return std::vector<wxString>(lines.begin(), lines.end()); }

// The user clicks a check box: its state flips and the toolkit reports the new state.
void Click(wxCheckBox* box) {
  // wxCheckBox::SetValue sends no event, so the click's event is built and processed by hand; the
  // value is flipped first so the handler already reads the new state from the box.
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(box->GetValue() ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(event);
}

// The fourteen lines OK hands back after "Set default", in the order the dialog always writes
// them: tests index this order, with 1 the backup folder, 2 the news check, 3 the count and 4 the
// archive type.
const std::vector<wxString> kDefaultResult = {
    "GEN_DIARY_NAME=Tavimor",     "GEN_BACKUP_DIR=",          "GEN_GET_INFO=YES",
    "GEN_RESET_COUNT=10",         "GEN_ZIPTYPE=zip",          "GEN_START_MEMO=OFF",
    "GEN_START_TOKI=OFF",         "GEN_START_DIARY=OFF",      "GEN_START_RENYO=OFF",
    "GEN_START_VGT_FILE=OFF",     "GEN_START_VGT_DIARY=OFF",  "GEN_START_VGT_FILELIST=OFF",
    "GEN_START_VGT_DIARYLIST=OFF", "GEN_START_SAIJIKI=OFF",
};

// Every test starts with a diary created inside "home", so the dialog's diary folder is
// home/kestrum and the diary's settings file is home/kestrum/kestrum.cfg.
class MainSettingTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // The folder must exist before the diary is created in it; a fatal failure here skips the test
    // body.
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("home"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(Index().CreateNewDiary(m_program.Abs("home")));
  }

  // The dialog built and filled as the main frame does it, never shown.
  std::unique_ptr<P_TavimorMainSetting, void (*)(P_TavimorMainSetting*)> Dialog(const wxArrayString& lines) {
    // No parent and never shown, so buttons can be pressed and fields read straight from the
    // object; the deleter calls Destroy because wx top-level windows are torn down that way rather
    // than by delete.
    auto* dialog = new P_TavimorMainSetting(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    dialog->SetValues(lines);
    return {dialog, [](P_TavimorMainSetting* d) { d->Destroy(); }};
  }

  // Uses EXPECT rather than ASSERT so that, if OK did not close the dialog as chosen, the lines
  // are still returned and compared.
  std::vector<wxString> PressOK(P_TavimorMainSetting* dialog) {
    Press(dialog->m_okButton);
    EXPECT_TRUE(dialog->m_chosen);
    return Vector(dialog->m_resultLines);
  }
};

// The input mixes keys the dialog shows with keys it does not, such as GEN_DIARY_ID,
// GEN_BACKUP_DIR_2 and GEN_DATA_FILE; none of the latter appear in the fourteen lines it hands
// back.
TEST_F(MainSettingTest, ShowsTheSettingsAndHandsBackFourteenLines) {
  auto dialog = Dialog(Lines({
      "GEN_DIARY_ID=20240101_000000",
      "GEN_DIARY_NAME=Garden=Book",  // "=" inside the name stays
      "GEN_BACKUP_DIR=/old/backup",
      "GEN_BACKUP_DIR_2=/second/backup",
      "GEN_GET_INFO=NO",
      "GEN_RESET_COUNT=42",
      "GEN_ZIPTYPE=7z",
      "GEN_START_MEMO=ON",
      "GEN_START_TOKI=OFF",
      "GEN_START_DIARY=ON",
      "GEN_START_RENYO=ON",
      "GEN_START_VGT_FILE=ON",
      "GEN_START_VGT_DIARY=on",
      "GEN_START_VGT_FILELIST=ON",
      "GEN_START_VGT_DIARYLIST=ON",
      "GEN_START_SAIJIKI=ON",
      "GEN_BACKUP_DIR=/new/backup",  // a later line wins
      "GEN_DATA_FILE=202401.txt",
  }));

  EXPECT_EQ(dialog->GetTitle(), "Setting");
  EXPECT_EQ(dialog->m_notebook->GetPageText(0), "General");
  // Only the first "=" splits key from value, so "GEN_DIARY_NAME=Garden=Book" shows "Garden=Book".
  EXPECT_EQ(dialog->m_diaryName->GetValue(), "Garden=Book");
  // The diary folder comes from the open diary, not from any line, and cannot be edited.
  EXPECT_EQ(dialog->m_diaryFolder->GetValue(), m_program.Abs("home/kestrum"));
  EXPECT_FALSE(dialog->m_diaryFolder->IsEditable());
  EXPECT_EQ(dialog->m_backupFolder->GetValue(), "/new/backup");
  // GEN_GET_INFO=NO leaves the box unchecked and greys out the count together with its two labels,
  // while the count still holds 42.
  EXPECT_FALSE(dialog->m_getInfo->GetValue());
  EXPECT_FALSE(dialog->m_resetCount->IsEnabled());
  EXPECT_FALSE(dialog->m_infoText1->IsEnabled());
  EXPECT_FALSE(dialog->m_infoText2->IsEnabled());
  EXPECT_EQ(dialog->m_resetCount->GetValue(), 42);
  EXPECT_TRUE(dialog->m_sevenZip->GetValue());
  // Until OK is pressed nothing counts as chosen and the result list stays empty.
  EXPECT_FALSE(dialog->m_chosen);
  EXPECT_TRUE(dialog->m_resultLines.empty());

  EXPECT_EQ(PressOK(dialog.get()), (std::vector<wxString>{
                                       "GEN_DIARY_NAME=Garden=Book",
                                       "GEN_BACKUP_DIR=/new/backup",
                                       "GEN_GET_INFO=NO",
                                       "GEN_RESET_COUNT=42",
                                       "GEN_ZIPTYPE=7z",
                                       "GEN_START_MEMO=ON",
                                       "GEN_START_TOKI=OFF",
                                       "GEN_START_DIARY=ON",
                                       "GEN_START_RENYO=OFF",
                                       "GEN_START_VGT_FILE=ON",
                                       "GEN_START_VGT_DIARY=OFF",
                                       "GEN_START_VGT_FILELIST=OFF",
                                       "GEN_START_VGT_DIARYLIST=OFF",
                                       "GEN_START_SAIJIKI=ON",
                                   }));
}

// Every value given here differs from its default, so the result proves "Set default" replaced
// each one, including clearing the backup folder.
TEST_F(MainSettingTest, SetDefaultShowsTheDefaultsAndOKHandsThemBack) {
  auto dialog = Dialog(Lines({"GEN_DIARY_NAME=Mine", "GEN_BACKUP_DIR=/b", "GEN_GET_INFO=NO", "GEN_RESET_COUNT=3",
                              "GEN_ZIPTYPE=7z", "GEN_START_MEMO=ON", "GEN_START_SAIJIKI=ON"}));
  Press(dialog->m_setDefaultButton);
  EXPECT_FALSE(dialog->m_chosen) << "Set default keeps the dialog open";
  EXPECT_TRUE(dialog->m_getInfo->GetValue());
  EXPECT_TRUE(dialog->m_resetCount->IsEnabled());
  EXPECT_EQ(PressOK(dialog.get()), kDefaultResult);
}

// Each case traces how a value the controls cannot show is coerced: "ZIP" or an empty type picks
// 7z (only the exact "zip" picks zip); " 12abc" reads as 12, 250 is held to 100, and "abc" or a
// missing count becomes 1; of two type lines the later one wins.
TEST_F(MainSettingTest, UnusualValuesAreShownAsTheControlsAllow) {
  struct Case {
    wxArrayString lines;
    const char* expectedType;
    const char* expectedCount;
  } cases[] = {
      {Lines({"GEN_ZIPTYPE=zip", "GEN_RESET_COUNT=7"}), "GEN_ZIPTYPE=zip", "GEN_RESET_COUNT=7"},
      {Lines({"GEN_ZIPTYPE=ZIP", "GEN_RESET_COUNT= 12abc"}), "GEN_ZIPTYPE=7z", "GEN_RESET_COUNT=12"},
      {Lines({"GEN_ZIPTYPE=", "GEN_RESET_COUNT=250"}), "GEN_ZIPTYPE=7z", "GEN_RESET_COUNT=100"},
      {Lines({"GEN_RESET_COUNT=abc"}), "GEN_ZIPTYPE=7z", "GEN_RESET_COUNT=1"},
      {Lines({"GEN_ZIPTYPE=zip", "GEN_ZIPTYPE=7z"}), "GEN_ZIPTYPE=7z", "GEN_RESET_COUNT=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedType);
    auto dialog = Dialog(c.lines);
    const std::vector<wxString> result = PressOK(dialog.get());
    // Checked fatally first so the indexing below never reads past the end.
    ASSERT_EQ(result.size(), 14u);
    EXPECT_EQ(result[4], c.expectedType);
    EXPECT_EQ(result[3], c.expectedCount);
    // A missing GEN_GET_INFO line leaves the check off, so every case hands back NO.
    EXPECT_EQ(result[2], "GEN_GET_INFO=NO");
  }
}

// The check only greys out the count: a value set while it was enabled survives unchecking and is
// written out.
TEST_F(MainSettingTest, TheNewsCheckSwitchesTheCountAndTheCountIsKept) {
  auto dialog = Dialog(Lines({"GEN_GET_INFO=YES", "GEN_RESET_COUNT=10"}));
  EXPECT_TRUE(dialog->m_resetCount->IsEnabled());
  // First click turns YES off, the second on again, the third off, so the final state is NO with
  // the count 33.
  Click(dialog->m_getInfo);
  EXPECT_FALSE(dialog->m_resetCount->IsEnabled());
  EXPECT_FALSE(dialog->m_infoText1->IsEnabled());
  EXPECT_FALSE(dialog->m_infoText2->IsEnabled());
  dialog->m_resetCount->SetValue(33);
  Click(dialog->m_getInfo);
  EXPECT_TRUE(dialog->m_resetCount->IsEnabled());
  EXPECT_TRUE(dialog->m_infoText1->IsEnabled());
  Click(dialog->m_getInfo);
  const std::vector<wxString> result = PressOK(dialog.get());
  EXPECT_EQ(result[2], "GEN_GET_INFO=NO");
  EXPECT_EQ(result[3], "GEN_RESET_COUNT=33");
}

// Cancel after "Set default" hands back neither the defaults nor the earlier values.
TEST_F(MainSettingTest, CancelHandsBackNothing) {
  auto dialog = Dialog(Lines({"GEN_DIARY_NAME=Mine"}));
  Press(dialog->m_setDefaultButton);
  Press(dialog->m_cancelButton);
  EXPECT_FALSE(dialog->m_chosen);
  EXPECT_TRUE(dialog->m_resultLines.empty());
}

// "Select" takes the chosen folder as it is; "New" appends "/backup" to it and creates that folder
// at once, before OK.
TEST_F(MainSettingTest, BackupFolderButtons) {
  const wxString chosen = m_program.Abs("disk");
  ASSERT_TRUE(wxFileName::Mkdir(chosen, 0777, wxPATH_MKDIR_FULL));
  auto dialog = Dialog(Lines({"GEN_BACKUP_DIR="}));

  wxString message;
  wxTEST_DIALOG(Press(dialog->m_selectBackupButton), ExpectFolder(chosen, wxID_OK, &message));
  // The message passed to the folder chooser is compared character for character, spaces included.
  EXPECT_EQ(message, "Select the existed backup filder. (select /backup)");
  EXPECT_EQ(dialog->m_backupFolder->GetValue(), chosen);

  wxTEST_DIALOG(Press(dialog->m_newBackupButton), ExpectFolder(chosen, wxID_OK, &message));
  EXPECT_EQ(message, "Select a new backup folder.  (automake  newfolder/backup) ");
  EXPECT_EQ(dialog->m_backupFolder->GetValue(), chosen + "/backup");
  EXPECT_TRUE(wxDirExists(chosen + "/backup"));
  // Neither folder button closes the dialog.
  EXPECT_FALSE(dialog->m_chosen);
  EXPECT_EQ(PressOK(dialog.get())[1], "GEN_BACKUP_DIR=" + chosen + "/backup");
}

// A backup folder inside the diary is refused both from the buttons and from a typed path.
TEST_F(MainSettingTest, ABackupFolderInsideTheDiaryIsRefused) {
  const wxString diary = m_program.Abs("home/kestrum");
  auto dialog = Dialog(Lines({"GEN_BACKUP_DIR=/old/backup"}));
  const wxString refusal = "The backup folder lies inside the diary folder:\n";

  // Chosen with a button: the field keeps the folder it had, and no folder is made in the diary.
  wxString message;
  // Expectations follow the order the dialogs appear: the folder chooser first, then the refusal
  // message.
  wxTEST_DIALOG(Press(dialog->m_selectBackupButton), ExpectFolder(diary + "/data", wxID_OK), ExpectMessage(&message));
  EXPECT_TRUE(message.StartsWith(refusal + diary + "/data")) << message;
  wxTEST_DIALOG(Press(dialog->m_newBackupButton), ExpectFolder(diary, wxID_OK), ExpectMessage(&message));
  // For "New" the refused path is the chosen folder plus "/backup", and it is checked before
  // anything is created.
  EXPECT_TRUE(message.StartsWith(refusal + diary + "/backup")) << message;
  EXPECT_FALSE(wxDirExists(diary + "/backup"));
  EXPECT_EQ(dialog->m_backupFolder->GetValue(), "/old/backup");

  // Typed, also with dots in the way: OK keeps the dialog open.
  dialog->m_backupFolder->ChangeValue(m_program.Abs("home/other/../kestrum/img"));
  wxTEST_DIALOG(Press(dialog->m_okButton), ExpectMessage(&message));
  EXPECT_TRUE(message.StartsWith(refusal)) << message;
  // A refused OK leaves the dialog unchosen, so the user can correct the field.
  EXPECT_FALSE(dialog->m_chosen);
  // Beside the diary is fine.
  dialog->m_backupFolder->ChangeValue(m_program.Abs("home/kestrum-backup"));
  EXPECT_EQ(PressOK(dialog.get())[1], "GEN_BACKUP_DIR=" + m_program.Abs("home/kestrum-backup"));
}

TEST_F(MainSettingTest, ChangingDiaryInsideShowsTheOtherDiarysValues) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("other"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(Index().CreateNewDiary(m_program.Abs("other")));
  // The save lands in the newly created "other" diary, whose name appears after the change, so
  // home must be made current again afterwards for the dialog to open on home.
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Other diary", "GEN_ZIPTYPE=7z"})));
  ASSERT_TRUE(Index().SetCurrentConfigPath(m_program.Abs("home/kestrum/kestrum.cfg")));

  auto dialog = Dialog(Index().LoadSettings());
  EXPECT_EQ(dialog->m_diaryName->GetValue(), "Tavimor");
  // The file chooser opened by the button is answered with the other diary's settings file.
  wxTEST_DIALOG(Press(dialog->m_changeDiaryButton), ExpectFile(m_program.Abs("other/kestrum/kestrum.cfg")));
  EXPECT_TRUE(dialog->m_diaryChanged);
  EXPECT_EQ(dialog->m_diaryName->GetValue(), "Other diary");
  EXPECT_TRUE(dialog->m_sevenZip->GetValue());
  EXPECT_EQ(dialog->m_diaryFolder->GetValue(), m_program.Abs("other/kestrum"));
  // current.cfg in the program folder is rewritten as soon as the diary changes, before any OK.
  EXPECT_EQ(wxString::FromUTF8(m_program.ReadFile("current.cfg")), m_program.Abs("other/kestrum/kestrum.cfg"));
}

// A new diary's values are its own defaults (name Tavimor, empty backup folder, zip), not those of
// the diary open before (Mine, /mine/backup, 7z).
TEST_F(MainSettingTest, CreatingDiaryInsideShowsTheNewDiarysValues) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("fresh"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Mine", "GEN_BACKUP_DIR=/mine/backup", "GEN_ZIPTYPE=7z"})));
  auto dialog = Dialog(Index().LoadSettings());
  wxString message;
  wxTEST_DIALOG(Press(dialog->m_createDiaryButton), ExpectFolder(m_program.Abs("fresh"), wxID_OK, &message));
  EXPECT_EQ(message, "Create a new diary");
  EXPECT_TRUE(dialog->m_diaryChanged);
  EXPECT_TRUE(wxFileExists(m_program.Abs("fresh/kestrum/kestrum.cfg")));
  EXPECT_EQ(dialog->m_diaryName->GetValue(), "Tavimor");
  EXPECT_EQ(dialog->m_backupFolder->GetValue(), "");
  EXPECT_TRUE(dialog->m_zip->GetValue());
  EXPECT_EQ(dialog->m_diaryFolder->GetValue(), m_program.Abs("fresh/kestrum"));
  // Creating a diary does not close the dialog.
  EXPECT_FALSE(dialog->m_chosen);
}

// ---- the main frame's "Setting" command ----

TEST_F(MainSettingTest, SettingCommandStoresOnOKAndReports) {
  // Stores keys the dialog never shows, to check that saving through it keeps them.
  ASSERT_TRUE(Index().SaveSettings(Lines({"NEW_GEN_DATA_FILE=202401.txt", "MEMO_FONT=14"})));
  Index frameIndex;
  std::vector<wxString> reports;
  bool reload = false;
  // RunGeneralSettings runs the dialog modally and returns whether the frame should reload;
  // ExpectDialog acts on the dialog while it is open.
  wxTEST_DIALOG(reload = RunGeneralSettings(nullptr, frameIndex, frameIndex.LoadSettings(),
                                            [&](const wxString& text) { reports.push_back(text); }),
                ExpectDialog<P_TavimorMainSetting>([](P_TavimorMainSetting* dialog) {
                  dialog->m_diaryName->ChangeValue("Travel notes");
                  dialog->m_startMemo->SetValue(true);
                  Press(dialog->m_okButton);
                }));
  EXPECT_TRUE(reload);
  // A successful store sends exactly one report through the callback.
  EXPECT_EQ(reports, std::vector<wxString>{"Change has been applied"});
  Index fresh;
  const wxArrayString stored = fresh.LoadSettings();
  // A new Index reads from disk, so these values prove the settings were written, not only held in
  // frameIndex.
  EXPECT_EQ(fresh.GetSettingFrom("GEN_DIARY_NAME=", stored), "Travel notes");
  EXPECT_EQ(fresh.GetSettingFrom("GEN_START_MEMO=", stored), "ON");
  // Keys the dialog does not show keep their stored values, months stay registered.
  EXPECT_EQ(fresh.GetSettingFrom("MEMO_FONT=", stored), "14");
  // The NEW_GEN_DATA_FILE line survives the store and still yields its month file name.
  EXPECT_EQ(Vector(fresh.GetMonthFileNames(stored)), std::vector<wxString>{"202401.txt"});
}

TEST_F(MainSettingTest, SettingCommandAfterCreatingADiaryStoresTheNewDiarysOwnValues) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("fresh"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Mine", "GEN_BACKUP_DIR=/mine/backup", "GEN_ZIPTYPE=7z"})));
  const std::string before = m_program.ReadFile("home/kestrum/kestrum.cfg");
  Index frameIndex;
  // No reporter is passed; the folder chooser raised by the create button is answered by the last
  // expectation.
  wxTEST_DIALOG(RunGeneralSettings(nullptr, frameIndex, frameIndex.LoadSettings(), {}),
                ExpectDialog<P_TavimorMainSetting>([](P_TavimorMainSetting* dialog) {
                  Press(dialog->m_createDiaryButton);
                  Press(dialog->m_okButton);
                }),
                ExpectFolder(m_program.Abs("fresh")));
  Index fresh;
  // Checked fatally so the reads below come from the new diary's file.
  ASSERT_EQ(fresh.m_settingsFilePath, m_program.Abs("fresh/kestrum/kestrum.cfg"));
  EXPECT_EQ(fresh.GetSetting("GEN_DIARY_NAME="), "Tavimor");
  EXPECT_EQ(fresh.GetSetting("GEN_BACKUP_DIR="), "");
  EXPECT_EQ(fresh.GetSetting("GEN_ZIPTYPE="), "zip");
  // The old diary's settings file is left byte for byte as it was.
  EXPECT_EQ(m_program.ReadFile("home/kestrum/kestrum.cfg"), before);
}

TEST_F(MainSettingTest, SettingCommandAfterSetDefaultAndCancelStoresNothing) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Mine"})));
  const std::string before = m_program.ReadFile("home/kestrum/kestrum.cfg");
  Index frameIndex;
  std::vector<wxString> reports;
  // Starts true so a false result can only come from the return value.
  bool reload = true;
  wxTEST_DIALOG(reload = RunGeneralSettings(nullptr, frameIndex, frameIndex.LoadSettings(),
                                            [&](const wxString& text) { reports.push_back(text); }),
                ExpectDialog<P_TavimorMainSetting>([](P_TavimorMainSetting* dialog) {
                  Press(dialog->m_setDefaultButton);
                  Press(dialog->m_cancelButton);
                }));
  EXPECT_FALSE(reload);
  EXPECT_TRUE(reports.empty());
  // Cancel leaves the stored file byte for byte as it was, even after "Set default".
  EXPECT_EQ(m_program.ReadFile("home/kestrum/kestrum.cfg"), before);
}

TEST_F(MainSettingTest, SettingsThatCannotBeStoredAreReportedAsAnError) {
  Index frameIndex;
  const wxArrayString settings = frameIndex.LoadSettings();
  std::vector<wxString> reports;
  wxString message;
  // Starts false so a true result can only come from the return value.
  bool reload = false;
  wxTEST_DIALOG(reload = RunGeneralSettings(nullptr, frameIndex, settings,
                                            [&](const wxString& text) { reports.push_back(text); }),
                ExpectDialog<P_TavimorMainSetting>([this](P_TavimorMainSetting* dialog) {
                  // The diary's settings file vanishes while the dialog is open.
                  ASSERT_TRUE(wxRemoveFile(m_program.Abs("home/kestrum/kestrum.cfg")));
                  Press(dialog->m_okButton);
                }),
                ExpectMessage(&message));
  // The reload is still asked for when the store fails; the failure shows as a message box, not as
  // a report.
  EXPECT_TRUE(reload);
  EXPECT_TRUE(reports.empty()) << "no success is reported";
  EXPECT_TRUE(message.StartsWith("The settings could not be stored in:")) << message;
}

TEST_F(MainSettingTest, SettingCommandCancelledAfterAChangeOfDiaryStillAsksForAReload) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("other"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(Index().CreateNewDiary(m_program.Abs("other")));
  // Home is made current again after creating "other", so the dialog opens on home.
  ASSERT_TRUE(Index().SetCurrentConfigPath(m_program.Abs("home/kestrum/kestrum.cfg")));
  Index frameIndex;
  bool reload = false;
  wxTEST_DIALOG(reload = RunGeneralSettings(nullptr, frameIndex, frameIndex.LoadSettings(), {}),
                ExpectDialog<P_TavimorMainSetting>([](P_TavimorMainSetting* dialog) {
                  Press(dialog->m_changeDiaryButton);
                  Press(dialog->m_cancelButton);
                }),
                ExpectFile(m_program.Abs("other/kestrum/kestrum.cfg")));
  // Cancel after changing diary still asks for a reload, since the change of current diary was
  // stored as soon as it was made.
  EXPECT_TRUE(reload);
}

}  // namespace
