// A diary opened for reading only (another user owns or may write a folder of it) refuses the save
// of every window that writes into it with the reason its opening told, word for word, and writes
// nothing; a diary whose folder others came to be able to change after it was opened is refused
// the same way at the next save, before a link planted meanwhile can lead a write outside.

#include "app/Backup.h"
#include "app/StartUp.h"
#include "app/TavimorMain.h"
#include "design/P_DesignEditer.h"
#include "edit/EditSave.h"
#include "edit/PX_Edit.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "exchange/KestrumInport.h"
#include "grid/P_Saijiki.h"
#include "memo/TavimorMemo.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/ProgramFolder.h"
#include "support/ScopedEnv.h"
#include "support/TreeSnapshot.h"
#include "ui/SettingsDialog.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

const uid_t kNobody = 65534;
const char kJanuary[] = "1\x07" "1\x07" "2024/01/02 (Tue) 10:00:00\x07Sun\x07theme\x07text\x07\x07L\x07\x07\x07\x07\n";

class ReadOnlyDiaryTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    const wxString runtimeDir = m_program.Abs("run");
    wxFileName::Mkdir(runtimeDir, 0700, wxPATH_MKDIR_FULL);
    m_runtimeDir.emplace("XDG_RUNTIME_DIR", runtimeDir);
    ASSERT_TRUE(Index().CreateNewDiary(m_program.Path()));
    StoreSettings({"GEN_GET_INFO=NO", "GEN_LANGUAGE=en_GB", "NEW_GEN_DATA_FILE=202401.txt"});
    ASSERT_TRUE(wxFileName::Mkdir(Diary() + "/data/2024", 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", kJanuary));
    ASSERT_TRUE(m_program.WriteFile("restore.zip", "not read"));
  }
  void TearDown() override {
    for (wxWindow* window : m_windows)
      if (window) window->Destroy();
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
    m_locale.reset();
    wxTranslations::Set(nullptr);
    m_runtimeDir.reset();
  }

  wxString Diary() const { return m_program.Abs("kestrum"); }

  // Starts the program as a user starts it, its opening showing no message.
  void Start() {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    m_locale.reset();
    DiaryLock::OfOpenDiary().Release();
    m_locale = std::make_unique<wxLocale>();
    m_frame = RunStartUp(*m_locale);
  }
  // Starts the program; the message its opening shows.
  std::vector<ShownBox> StartTold() {
    std::vector<ShownBox> told;
    wxTEST_DIALOG(Start(), ExpectMessage(&told));
    return told;
  }
  // A window of the test, destroyed at its end.
  template <class Window>
  Window* Keep(Window* window) {
    m_windows.push_back(window);
    window->Show();
    return window;
  }

  // The save of each window that writes into the diary, as the user starts it.
  struct Road {
    const char* window;
    std::function<void()> save;
  };
  std::vector<Road> Roads() {
    return {
        {"the memo window's Save",
         [this] {
           auto* memo = Keep(new P_TavimorMemo(m_frame));
           Named<wxTextCtrl>(memo, "ID_TEXTCTRL_DIARY")->ChangeValue("typed");
           ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
         }},
        {"the edit frame's Save over a month",
         [this] {
           auto* edit = Keep(new PX_Edit(m_frame));
           ChooseComboItem(edit->m_monthList, edit->m_monthList->GetString(0));
           edit->m_grid->SetCellValue(0, edit->m_colTheme, "changed");
           Press(edit, "ID_BUTTON_SAVE");
         }},
        {"the import's Force",
         [this] {
           auto* import = Keep(new KestrumInport(m_frame, -1));
           ASSERT_TRUE(m_program.WriteFile("in.txt", "2024/01/05\nimported\n\n"));
           wxTEST_DIALOG(Press(import, "ID_BUTTON3"), ExpectFile(m_program.Abs("in.txt")));
           Press(import, "ID_BUTTON6");
         }},
        {"the almanac's Save",
         [this] {
           auto* almanac = Keep(new P_Saijiki(m_frame, wxID_ANY));
           almanac->m_grid->SetCellValue(0, 0, "plum");
           ClickTool(almanac->m_toolBar, P_Saijiki::ID_TOOL_SAVE);
         }},
        {"the design editor's Save file",
         [this] {
           auto* editor = Keep(new P_DesignEditer(m_frame, -1, wxDefaultPosition, wxDefaultSize));
           Press(editor, "ID_BUTTON1");
         }},
        {"a settings dialog's OK (the one road of every settings dialog)",
         [this] {
           Index index;
           wxArrayString lines;
           lines.Add("GEN_DIARY_NAME=changed");
           StoreSettingLines(index, lines, m_frame);
         }},
        {"Data Recovery (a restore), before it asks",
         [this] { RestoreDiaryFrom(m_program.Abs("restore.zip"), m_frame, {}); }},
    };
  }

  std::unique_ptr<wxLocale> m_locale;
  PA_TavimorMain* m_frame = nullptr;
  std::vector<wxWeakRef<wxWindow>> m_windows;
  std::optional<ScopedEnv> m_runtimeDir;
};

}  // namespace

TEST_F(ReadOnlyDiaryTest, EverySaveIsRefusedWithTheReasonToldAtOpening) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* why;
    const char* folder;  // in the diary
    mode_t mode;
    bool toNobody;
  };
  const Case cases[] = {
      {"every user may write the data folder", "data", 0777, false},
      {"every user may write the year folder, the sticky bit set", "data/2024", 01777, false},
      {"another user owns the year folder", "data/2024", 0755, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.toNobody && !root) {
      std::cout << "skipped (giving a folder to another user needs root): " << c.why << "\n";
      continue;
    }
    const wxString folder = Diary() + "/" + c.folder;
    struct stat was {};
    ASSERT_EQ(stat(folder.fn_str(), &was), 0);
    ASSERT_EQ(chmod(folder.fn_str(), c.mode), 0);
    if (c.toNobody) {
      ASSERT_EQ(chown(folder.fn_str(), kNobody, was.st_gid), 0);
    }
    const Snapshot before = TreeSnapshot(Diary());

    const std::vector<ShownBox> opening = StartTold();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_EQ(opening.size(), 1u) << ShownText(opening);
    const wxString reason = opening[0].message;
    EXPECT_TRUE(reason.StartsWith("This diary is opened for reading only: another user can change this folder of "
                                  "it:\n" + folder + "\n"))
        << reason;

    for (const Road& road : Roads()) {
      SCOPED_TRACE(road.window);
      std::vector<ShownBox> shown;
      wxTEST_DIALOG(road.save(), ExpectMessage(&shown));
      ASSERT_EQ(shown.size(), 1u) << ShownText(shown);
      EXPECT_EQ(shown[0].message, reason) << "the refusal tells the reason told at opening, word for word";
      EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(Diary())), "");
    }
    for (wxWindow* window : m_windows)
      if (window) window->Destroy();
    m_windows.clear();
    PumpEvents();

    ASSERT_EQ(chmod(folder.fn_str(), was.st_mode & 07777), 0);
    if (c.toNobody) {
      ASSERT_EQ(chown(folder.fn_str(), was.st_uid, was.st_gid), 0);
    }
  }
}

namespace {

// The month file swapped for a link to a file outside the diary, as another user may once its
// folder lets them.
void SwapForLink(const wxString& month, const wxString& outsideFile) {
  ASSERT_EQ(unlink(month.fn_str()), 0);
  ASSERT_EQ(symlink(outsideFile.fn_str(), month.fn_str()), 0);
}

// A snapshot of the diary without the save's staging folder.
Snapshot WithoutStaging(Snapshot snapshot) {
  for (auto entry = snapshot.begin(); entry != snapshot.end();)
    entry = entry->first.rfind("edit_save_", 0) == 0 ? snapshot.erase(entry) : std::next(entry);
  return snapshot;
}

}  // namespace

// Opened as this user's alone, then a year folder is opened to every user and another user swaps
// its month file for a link to a file of theirs: the edit frame's save refuses, naming the folder,
// and writes nothing there nor through the link.
TEST_F(ReadOnlyDiaryTest, AFolderOpenedToOthersAfterOpeningRefusesTheEditFramesSave) {
  Start();
  ASSERT_NE(m_frame, nullptr);
  const wxString year = Diary() + "/data/2024";
  const wxString month = year + "/202401.txt";
  const wxString outside = m_program.Abs("outside");
  ASSERT_TRUE(wxFileName::Mkdir(outside, 0755, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(m_program.WriteFile("outside/theirs.txt", "a file of another user\n"));
  auto* edit = Keep(new PX_Edit(m_frame));
  ChooseComboItem(edit->m_monthList, edit->m_monthList->GetString(0));
  edit->m_grid->SetCellValue(0, edit->m_colTheme, "changed");

  ASSERT_EQ(chmod(year.fn_str(), 0777), 0);
  SwapForLink(month, outside + "/theirs.txt");
  const Snapshot diaryBefore = TreeSnapshot(Diary());
  const Snapshot outsideBefore = TreeSnapshot(outside);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(edit, "ID_BUTTON_SAVE"), ExpectMessage(&shown));
  chmod(year.fn_str(), 0755);
  ASSERT_EQ(shown.size(), 1u) << ShownText(shown);
  EXPECT_TRUE(shown[0].message.StartsWith("This diary is opened for reading only: another user can change this folder "
                                          "of it:\n" + year + "\n\nEvery user of this computer may write it."))
      << shown[0].message;
  EXPECT_EQ(edit->m_statusBar->GetStatusText(0), "Not saved");
  EXPECT_EQ(SnapshotChanges(diaryBefore, TreeSnapshot(Diary())), "");
  EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(outside)), "");
}

// The year save's own road, without the window's first check: a folder opened to others before the
// save began is found when its staging is made, one opened while it stages right before its commit.
TEST_F(ReadOnlyDiaryTest, TheYearSaveLooksAtTheFoldersAgainRightBeforeItsCommit) {
  struct Case {
    const char* why;
    bool whileStaging;
  };
  const Case cases[] = {
      {"opened to others and the month swapped before the save began", false},
      {"opened to others and the month swapped after its new text was staged", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Start();
    ASSERT_NE(m_frame, nullptr);
    const wxString year = Diary() + "/data/2024";
    const wxString month = year + "/202401.txt";
    const wxString outside = m_program.Abs("outside");
    ASSERT_TRUE(wxFileName::Mkdir(outside, 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(m_program.WriteFile("outside/theirs.txt", "a file of another user\n"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", kJanuary));
    const Snapshot outsideBefore = TreeSnapshot(outside);

    Index index;
    edit::MonthIdentities read;
    read["202401.txt"] = LoadSave::IdentityOf(month);
    wxArrayString lines;
    lines.Add(wxString(kJanuary).BeforeLast('\n'));
    std::vector<edit::MonthContent> months = {{"202401.txt", lines, true}};
    bool swapped = false;
    const auto openToOthers = [&] {
      swapped = true;
      ASSERT_EQ(chmod(year.fn_str(), 0777), 0);
      SwapForLink(month, outside + "/theirs.txt");
    };
    Snapshot diaryBefore;
    if (!c.whileStaging) {
      openToOthers();
      read["202401.txt"] = LoadSave::IdentityOf(month);
      diaryBefore = TreeSnapshot(Diary());
    }
    edit::SaveResult saved;
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(saved = edit::SaveMonths(index, months, read,
                                           [&](size_t) {
                                             if (swapped) return;
                                             openToOthers();
                                             diaryBefore = WithoutStaging(TreeSnapshot(Diary()));
                                           }),
                  ExpectMessage(&shown));
    chmod(year.fn_str(), 0755);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(saved.outcome, edit::SaveOutcome::Failed);
    ASSERT_EQ(shown.size(), 1u) << ShownText(shown);
    EXPECT_TRUE(shown[0].message.StartsWith("This diary is opened for reading only: another user can change this "
                                            "folder of it:\n" + year + "\n"))
        << shown[0].message;
    EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(outside)), "") << "nothing written through the link";
    // The diary as the swap left it: its staging folder (and what it staged) gone.
    EXPECT_EQ(SnapshotChanges(diaryBefore, TreeSnapshot(Diary())), "");
    ASSERT_EQ(unlink(month.fn_str()), 0);
  }
}
