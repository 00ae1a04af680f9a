// Creating a diary and changing to another one: the choosers answered by scripted dialogs, the
// outcome read back from current.cfg and the diary folders on disk.

#include "app/DiaryCommands.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/Driver.h"
#include "support/ProgramFolder.h"
#include "support/ShownChooser.h"
#include "support/ShownLanguage.h"
#include "ui/EditFrame.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DiaryCommandsTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    Index index;
    ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
    m_firstSettings = m_program.Abs("kestrum/kestrum.cfg");
    ASSERT_EQ(CurrentCfg(), m_firstSettings);
  }

  wxString CurrentCfg() const { return wxString::FromUTF8(m_program.ReadFile("current.cfg")); }

  // An empty folder beside the program folder's diary.
  wxString MakeFolder(const wxString& name) const {
    const wxString folder = m_program.Abs(name);
    EXPECT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
    return folder;
  }

  wxString m_firstSettings;
};

TEST_F(DiaryCommandsTest, CreatingInAnEmptyFolderMakesTheDiaryAndOpensIt) {
  const wxString folder = MakeFolder("diaries");
  Index index;
  DiaryCommandResult result = DiaryCommandResult::Failed;
  wxString message;
  wxTEST_DIALOG(result = CreateNewDiaryCommand(nullptr, index), ExpectFolder(folder, wxID_OK, &message));

  EXPECT_EQ(result, DiaryCommandResult::Changed);
  EXPECT_EQ(message, "Create a new diary");
  for (const char* made : {"diaries/kestrum", "diaries/kestrum/data", "diaries/kestrum/img"})
    EXPECT_TRUE(wxDirExists(m_program.Abs(made))) << made;
  EXPECT_EQ(CurrentCfg(), folder + "/kestrum/kestrum.cfg");
  // The new diary is the one every fresh facade reads now.
  Index fresh;
  EXPECT_EQ(fresh.m_diaryDir, folder + "/kestrum");
  EXPECT_EQ(fresh.GetSettingFrom("GEN_DIARY_NAME=", fresh.LoadSettings()), "Tavimor");
  EXPECT_TRUE(fresh.GetMonthFileNames(fresh.LoadSettings()).empty());
}

TEST_F(DiaryCommandsTest, CreatingInAFolderThatHoldsADiaryOpensItUnchanged) {
  const wxString folder = MakeFolder("old");
  const std::string stored = "GEN_DIARY_ID=20100901_120000\nGEN_DIARY_NAME=Old days\nGEN_DATA_FILE=201009.txt\n";
  ASSERT_TRUE(m_program.WriteFile("old/kestrum/kestrum.cfg", stored));
  Index index;
  DiaryCommandResult result = DiaryCommandResult::Failed;
  wxTEST_DIALOG(result = CreateNewDiaryCommand(nullptr, index), ExpectFolder(folder));

  EXPECT_EQ(result, DiaryCommandResult::Changed);
  EXPECT_EQ(m_program.ReadFile("old/kestrum/kestrum.cfg"), stored);
  EXPECT_EQ(CurrentCfg(), folder + "/kestrum/kestrum.cfg");
  Index fresh;
  EXPECT_EQ(fresh.GetSettingFrom("GEN_DIARY_NAME=", fresh.LoadSettings()), "Old days");
}

TEST_F(DiaryCommandsTest, ADiaryThatCannotBeMadeLeavesTheOpenDiaryAndSaysSo) {
  // A folder that does not exist, one where "kestrum" is a file, and one that cannot be written.
  ASSERT_TRUE(m_program.WriteFile("blocked/kestrum", "not a folder"));
  ASSERT_TRUE(m_program.WriteFile("readonly/.keep", ""));
  ASSERT_EQ(chmod(m_program.Abs("readonly").fn_str(), 0555), 0);
  std::vector<wxString> folders = {"missing", "blocked"};
  if (geteuid() != 0) folders.push_back("readonly");  // permissions do not stop the superuser
  for (const wxString& folder : folders) {
    SCOPED_TRACE(folder.utf8_str().data());
    Index index;
    wxString message;
    bool created = true;
    wxTEST_DIALOG(created = CreateDiaryIn(index, m_program.Abs(folder)), ExpectMessage(&message));
    EXPECT_FALSE(created);
    EXPECT_EQ(message, "The diary could not be created in this folder:\n" + m_program.Abs(folder) + "/kestrum");
    EXPECT_EQ(CurrentCfg(), m_firstSettings);
    EXPECT_FALSE(wxFileExists(m_program.Abs(folder + "/kestrum/kestrum.cfg")));
  }
  chmod(m_program.Abs("readonly").fn_str(), 0755);
}

TEST_F(DiaryCommandsTest, AFailedCreationFromTheChooserReportsFailed) {
  ASSERT_TRUE(m_program.WriteFile("blocked/kestrum", "not a folder"));
  Index index;
  DiaryCommandResult result = DiaryCommandResult::Changed;
  wxString message;
  wxTEST_DIALOG(result = CreateNewDiaryCommand(nullptr, index), ExpectFolder(m_program.Abs("blocked")),
                ExpectMessage(&message));
  EXPECT_EQ(result, DiaryCommandResult::Failed);
  EXPECT_TRUE(message.StartsWith("The diary could not be created in this folder:")) << message;
  EXPECT_EQ(CurrentCfg(), m_firstSettings);
}

TEST_F(DiaryCommandsTest, CancelledChoosersChangeNothing) {
  Index index;
  DiaryCommandResult created = DiaryCommandResult::Failed;
  DiaryCommandResult changed = DiaryCommandResult::Failed;
  wxTEST_DIALOG(created = CreateNewDiaryCommand(nullptr, index), ExpectFolder("", wxID_CANCEL));
  wxTEST_DIALOG(changed = ChangeDiaryCommand(nullptr, index), ExpectFile("", wxID_CANCEL));
  EXPECT_EQ(created, DiaryCommandResult::Cancelled);
  EXPECT_EQ(changed, DiaryCommandResult::Cancelled);
  EXPECT_EQ(CurrentCfg(), m_firstSettings);
}

TEST_F(DiaryCommandsTest, ChangingToAnotherDiaryReportsAndOpensIt) {
  ASSERT_TRUE(Index().CreateNewDiary(MakeFolder("second")));
  Index().SetCurrentConfigPath(m_firstSettings);
  const wxString second = m_program.Abs("second/kestrum/kestrum.cfg");

  Index index;
  std::vector<wxString> reported;
  DiaryCommandResult result = DiaryCommandResult::Failed;
  ShownFileDialog shown;
  wxTEST_DIALOG(result = ChangeDiaryCommand(nullptr, index, [&](const wxString& text) { reported.push_back(text); }),
                ExpectFile(second, wxID_OK, &shown));

  EXPECT_EQ(result, DiaryCommandResult::Changed);
  EXPECT_EQ(CurrentCfg(), second);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "I changed the configuration file.");
  EXPECT_EQ(shown.message, "Select the setting of diary existing. (Please select \"kestrum.cfg\".)");
  EXPECT_EQ(shown.wildcard,
            "kestrum config file (kestrum.cfg)|[kK][eE][sS][tT][rR][uU][mM].[cC][fF][gG]|Config files (*.cfg)|*.[cC][fF][gG]|"
            "ALL file (*.*)|*");
  // The facade built before the change keeps its snapshot; a fresh one sees the new diary.
  EXPECT_EQ(index.m_diaryDir, m_program.Abs("kestrum"));
  EXPECT_EQ(Index().m_diaryDir, m_program.Abs("second/kestrum"));
}

// The chooser of another diary's settings file, run for real in each language, on a folder copied
// from another system: its first entry lists "KESTRUM.CFG" too, the second every settings file in
// any letter case, the last every file, also one without a dot. Closed without a choice, it changes
// nothing.
TEST_F(DiaryCommandsTest, TheSettingsFileChooserListsTheSettingsInAnyLetterCase) {
  const wxString folder = MakeFolder("copied");
  ASSERT_TRUE(UsersFolder::WriteInto(folder));
  for (const ChooserEntryNames& names : kChooserEntryNames) {
    SCOPED_TRACE(names.language);
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), names.language, {"app", "ui", "engine"});
    DiaryCommandResult result = DiaryCommandResult::Changed;
    Index index;
    CheckChooser([&] { result = ChangeDiaryCommand(nullptr, index, {}); }, folder,
                 {{"the diary's settings file in any case", wxString::FromUTF8(names.settingsFile),
                   wxSplit("KESTRUM.CFG", '|')},
                  {"settings files in any case", wxString::FromUTF8(names.cfg), UsersFolder::Cfgs()},
                  {"every file, also one without a dot", wxString::FromUTF8(names.all), UsersFolder::All()}},
                 wxString());
    EXPECT_EQ(result, DiaryCommandResult::Cancelled);
    EXPECT_EQ(CurrentCfg(), m_firstSettings);
  }
}

TEST_F(DiaryCommandsTest, OnlyADiarySettingsFileIsAccepted) {
  ASSERT_TRUE(m_program.WriteFile("notes/shopping.txt", "milk\nbread\n"));
  ASSERT_TRUE(m_program.WriteFile("notes/plain.cfg", "[section]\nkey=value\n"));
  ASSERT_TRUE(m_program.WriteFile("x/y/renamed.cfg", "# 一般 GEN_\nGEN_DIARY_ID=20190912_134501\n"));
  // A big file is no settings file, whatever its first line says; it is not read whole.
  ASSERT_TRUE(m_program.WriteFile("media/big.cfg",
                                  "GEN_DIARY_ID=20190912_134501\n" + std::string(2 * 1024 * 1024, 'x') + "\n"));
  struct Case {
    const char* file;
    DiaryCommandResult expected;
  } cases[] = {
      {"notes/shopping.txt", DiaryCommandResult::Failed},
      {"notes/plain.cfg", DiaryCommandResult::Failed},
      {"notes/absent.cfg", DiaryCommandResult::Cancelled},  // no file there: nothing happens, silently
      {"x/y/renamed.cfg", DiaryCommandResult::Changed},     // another name, but a diary's settings
      {"media/big.cfg", DiaryCommandResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Index().SetCurrentConfigPath(m_firstSettings);
    Index index;
    wxString message;
    DiaryCommandResult result = DiaryCommandResult::Changed;
    if (c.expected == DiaryCommandResult::Failed) {
      wxTEST_DIALOG(result = ChangeDiaryTo(index, m_program.Abs(c.file)), ExpectMessage(&message));
      EXPECT_TRUE(message.StartsWith("The chosen file is not the settings file of a diary:")) << message;
    } else {
      result = ChangeDiaryTo(index, m_program.Abs(c.file));
    }
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(CurrentCfg(), c.expected == DiaryCommandResult::Changed ? m_program.Abs(c.file) : m_firstSettings);
  }
}

// A running backup or restore still works on the open diary, and a record edit frame the user keeps
// open (Cancel to its question) still holds its records: neither command changes the diary then, and
// the lock stays on the open one.
TEST_F(DiaryCommandsTest, NoChangeOfDiaryWhileTheEditFrameOrAnArchiveCommandWorksOnTheOpenOne) {
  const wxString first = m_program.Abs("kestrum");
  ASSERT_EQ(DiaryLock::OfOpenDiary().Take(first), DiaryLock::Outcome::kTaken);
  ASSERT_TRUE(Index().CreateNewDiary(MakeFolder("second")));
  Index().SetCurrentConfigPath(m_firstSettings);
  const wxString second = m_program.Abs("second/kestrum/kestrum.cfg");

  struct Case {
    const char* why;
    std::function<void()> begin;
    std::function<void()> end;
    const char* refusal;  // nullptr: the user kept the window, and nothing more is said
    DiaryCommandResult changeResult;
  };
  wxFrame* editFrame = nullptr;
  int closesAsked = 0;
  const std::vector<Case> cases = {
      {"the record edit frame (found by its title) kept open by the user",
       [&] {
         editFrame = new wxFrame(nullptr, wxID_ANY, "Edit");
         editFrame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
           ++closesAsked;
           event.Veto();
         });
       },
       [&] { delete editFrame; }, nullptr, DiaryCommandResult::Cancelled},
      {"a backup or restore runs", [] { ui::SetArchiveCommandRunning(true); },
       [] { ui::SetArchiveCommandRunning(false); },
       "The archiver is still at work.\nPlease wait until it has finished.", DiaryCommandResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    c.begin();
    Index index;
    wxString changeRefused;
    wxString createRefused;
    DiaryCommandResult changed = DiaryCommandResult::Changed;
    bool created = true;
    if (c.refusal) {
      wxTEST_DIALOG(changed = ChangeDiaryTo(index, second), ExpectMessage(&changeRefused));
      wxTEST_DIALOG(created = CreateDiaryIn(index, MakeFolder(wxString("new ") + c.why)), ExpectMessage(&createRefused));
    } else {
      EXPECT_NO_DIALOG(changed = ChangeDiaryTo(index, second));
      EXPECT_NO_DIALOG(created = CreateDiaryIn(index, MakeFolder(wxString("new ") + c.why)));
    }
    c.end();
    EXPECT_EQ(changed, c.changeResult);
    EXPECT_EQ(changeRefused, c.refusal ? c.refusal : "");
    EXPECT_FALSE(created);
    EXPECT_EQ(createRefused, c.refusal ? c.refusal : "");
    EXPECT_EQ(CurrentCfg(), m_firstSettings);
    EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(first));
    EXPECT_FALSE(wxDirExists(m_program.Abs(wxString("new ") + c.why + "/kestrum")));
  }
  EXPECT_EQ(closesAsked, 2) << "each command asked the frame to close";
// Afterwards the change goes through and the lock moves with it.
  Index after;
  EXPECT_EQ(ChangeDiaryTo(after, second), DiaryCommandResult::Changed);
  EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(m_program.Abs("second/kestrum")));
  DiaryLock::OfOpenDiary().Release();
}

}  // namespace
