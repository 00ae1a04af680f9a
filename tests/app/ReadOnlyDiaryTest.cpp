// A diary opened for reading only (another user owns or may write a folder of it) refuses the save
// of every window that writes into it with the reason its opening told, word for word, and writes
// nothing; a diary whose folder others came to be able to change after it was opened is refused
// the same way at the next save, before a link planted meanwhile can lead a write outside.

#include "StartedProgram.h"
#include "app/Backup.h"
#include "app/TavimorMain.h"
#include "design/P_DesignEditer.h"
#include "edit/EditSave.h"
#include "edit/PX_Edit.h"
#include "edit/P_EditPhoto.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "exchange/KestrumInport.h"
#include "grid/P_Saijiki.h"
#include "memo/TavimorMemo.h"
#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "support/CommonDialogs.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/TreeSnapshot.h"
#include "ui/SettingsDialog.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

namespace {

const uid_t kNobody = 65534;
const char kJanuary[] = "1\x07" "1\x07" "2024/01/02 (Tue) 10:00:00\x07Sun\x07theme\x07text\x07\x07L\x07\x07\x07\x07\n";

class ReadOnlyDiaryTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    ASSERT_TRUE(Index().CreateNewDiary(m_program.Path()));
    StoreSettings({"GEN_GET_INFO=NO", "GEN_LANGUAGE=en_GB", "NEW_GEN_DATA_FILE=202401.txt"});
    ASSERT_TRUE(wxFileName::Mkdir(Diary() + "/data/2024", 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", kJanuary));
    ASSERT_TRUE(m_program.WriteFile("restore.zip", "not read"));
  }
  void TearDown() override {
    for (wxWindow* window : m_windows)
      if (window) window->Destroy();
    StartedProgramTest::TearDown();
  }

  wxString Diary() const { return m_program.Abs("kestrum"); }
  wxString Year() const { return Diary() + "/data/2024"; }
  wxString Month() const { return Year() + "/202401.txt"; }
  wxString Outside() const { return m_program.Abs("outside"); }

  // Opens the year folder to every user and lets another user swap its month file for a link to
  // a file of theirs outside the diary.
  void OpenToOthersAndSwapTheMonth() {
    ASSERT_TRUE(wxFileName::Mkdir(Outside(), 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(m_program.WriteFile("outside/theirs.txt", "a file of another user\n"));
    ASSERT_EQ(chmod(Year().fn_str(), 0777), 0);
    ASSERT_EQ(unlink(Month().fn_str()), 0);
    ASSERT_EQ(symlink((Outside() + "/theirs.txt").fn_str(), Month().fn_str()), 0);
  }
  // The start of the message that tells that the year folder is open to every user.
  wxString YearOpenToOthers() const {
    return "This diary is opened for reading only: another user can change this folder of it:\n" + Year() +
           "\n\nEvery user of this computer may write it.";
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

  // The save of each window that writes into the diary, as the user starts it; the messages it
  // shows go to `shown`.
  struct Road {
    const char* window;
    std::function<void(std::vector<ShownBox>& shown)> save;
    bool choosesAFile = false;  // opens the toolkit's file chooser on its way
  };
  std::vector<Road> Roads() {
    return {
        {"the memo window's Save",
         [this](std::vector<ShownBox>& shown) {
           auto* memo = Keep(new P_TavimorMemo(m_frame));
           Named<wxTextCtrl>(memo, "ID_TEXTCTRL_DIARY")->ChangeValue("typed");
           wxTEST_DIALOG(ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE), ExpectMessage(&shown));
         }},
        {"the edit frame's Save over a month",
         [this](std::vector<ShownBox>& shown) {
           PX_Edit* edit = OpenEditFrame();
           edit->m_grid->SetCellValue(0, edit->m_colTheme, "changed");
           wxTEST_DIALOG(Press(edit, "ID_BUTTON_SAVE"), ExpectMessage(&shown));
         }},
        {"the edit frame's picture dialog, a picture chosen and OK pressed",
         [this](std::vector<ShownBox>& shown) {
           PX_Edit* edit = OpenEditFrame();
           if (!m_program.Exists("new.png")) {
             ASSERT_TRUE(m_program.WriteFile("new.png", PngOfSize(30, 30)));
           }
           wxGridEvent click(edit->m_grid->GetId(), wxEVT_GRID_CELL_RIGHT_CLICK, edit->m_grid, 0, edit->m_colImageOrg);
           wxTEST_DIALOG(edit->m_grid->GetEventHandler()->ProcessEvent(click),
                         ExpectDialog<P_EditPhoto>([](P_EditPhoto* dialog) {
                           Press(dialog, "ID_BUTTON1");
                           Press(dialog, "ID_BUTTON_OK");
                         }),
                         ExpectFile(m_program.Abs("new.png")), ExpectMessage(&shown));
           EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colImageOrg), "") << "the row names no picture";
         },
         true},
        {"the import's Force",
         [this](std::vector<ShownBox>& shown) {
           auto* import = Keep(new KestrumInport(m_frame, -1));
           if (!m_program.Exists("in.txt")) {
             ASSERT_TRUE(m_program.WriteFile("in.txt", "2024/01/05\nimported\n\n"));
           }
           wxTEST_DIALOG(Press(import, "ID_BUTTON3"), ExpectFile(m_program.Abs("in.txt")));
           wxTEST_DIALOG(Press(import, "ID_BUTTON6"), ExpectMessage(&shown));
           EXPECT_FALSE(import->m_imported);
         },
         true},
        {"the almanac's Save",
         [this](std::vector<ShownBox>& shown) {
           auto* almanac = Keep(new P_Saijiki(m_frame, wxID_ANY));
           almanac->m_grid->SetCellValue(0, 0, "plum");
           wxTEST_DIALOG(ClickTool(almanac->m_toolBar, P_Saijiki::ID_TOOL_SAVE), ExpectMessage(&shown));
         }},
        {"the design editor's Save file",
         [this](std::vector<ShownBox>& shown) {
           auto* editor = Keep(new P_DesignEditer(m_frame, -1, wxDefaultPosition, wxDefaultSize));
           wxTEST_DIALOG(Press(editor, "ID_BUTTON1"), ExpectMessage(&shown));
         }},
        {"the fixed-phrase editor's Save file",
         [this](std::vector<ShownBox>& shown) {
           auto* editor = Keep(new A_FiniteEditor(m_frame));
           wxTEST_DIALOG(Press(editor, "ID_BUTTON_SAVE"), ExpectMessage(&shown));
         }},
        {"the keyword editor's OK",
         [this](std::vector<ShownBox>& shown) {
           auto* editor = Keep(new A_KeywordEditor(m_frame));
           wxTEST_DIALOG(Press(editor, "ID_BUTTON3"), ExpectMessage(&shown));
         }},
        {"a settings dialog's OK (the one road of every settings dialog)",
         [this](std::vector<ShownBox>& shown) {
           Index index;
           wxArrayString lines;
           lines.Add("GEN_DIARY_NAME=changed");
           bool stored = true;
           wxTEST_DIALOG(stored = StoreSettingLines(index, lines, m_frame), ExpectMessage(&shown));
           EXPECT_FALSE(stored);
         }},
        {"Data Recovery (a restore), refused before it asks",
         [this](std::vector<ShownBox>& shown) {
           bool started = true;
           wxTEST_DIALOG(started = RestoreDiaryFrom(m_program.Abs("restore.zip"), m_frame, {}), ExpectMessage(&shown));
           EXPECT_FALSE(started);
         }},
    };
  }
  // Each road's save (but those `passedOver` names) refused with `reason` alone, word for word as
  // the opening told it, and nothing of the diary changed; their windows closed after.
  void EveryRoadIsRefusedWith(const wxString& reason, const Snapshot& before,
                              const std::function<bool(const Road&)>& passedOver = {}) {
    for (const Road& road : Roads()) {
      if (passedOver && passedOver(road)) continue;
      SCOPED_TRACE(road.window);
      std::vector<ShownBox> shown;
      road.save(shown);
      EXPECT_EQ(shown.size(), 1u) << ShownText(shown);
      if (!shown.empty()) {
        EXPECT_EQ(shown[0].message, reason) << "the refusal tells the reason told at opening, word for word";
      }
      EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(Diary())), "");
    }
    for (wxWindow* window : m_windows)
      if (window) window->Destroy();
    m_windows.clear();
  }
  PX_Edit* OpenEditFrame() {
    auto* edit = Keep(new PX_Edit(m_frame));
    ChooseComboItem(edit->m_monthList, edit->m_monthList->GetString(0));
    return edit;
  }

  std::vector<wxWeakRef<wxWindow>> m_windows;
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

    EveryRoadIsRefusedWith(reason, before);
    PumpEvents();

    ASSERT_EQ(chmod(folder.fn_str(), was.st_mode & 07777), 0);
    if (c.toNobody) {
      ASSERT_EQ(chown(folder.fn_str(), was.st_uid, was.st_gid), 0);
    }
  }
}

// The diary's own user took the write right away from all of it (chmod -R a-w) after it had been
// opened once, so that its lock file is there: it opens for reading with the reason told, as the
// roads above, and every save tells that reason in a box. Run as root, the test takes the diary's
// owner's place once (the tests' own user passes every right), and once stays root, which could
// write past the modes: the folder's modes refuse it the same.
TEST_F(ReadOnlyDiaryTest, ADiaryItsOwnUserMadeReadOnlyOpensWithTheReasonAndEverySaveTellsIt) {
  const bool root = geteuid() == 0;
  const struct {
    bool borrowTheOwner;  // as root: the diary given to another user, whose file-system user this thread takes
    const char* why;
  } cases[] = {
      {true, "the owner's own copy"},
      {false, "a copy that could write past the modes (root in its own diary)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const bool borrowed = root && c.borrowTheOwner;
    Start();
    ASSERT_NE(m_frame, nullptr);
    End();
    ASSERT_TRUE(wxFileExists(Diary() + "/" + kDiaryLockFileName));
    struct Undo {
      std::vector<std::pair<wxString, struct stat>> entries;
      bool dropped = false;
      ~Undo() {
        if (dropped) setfsuid(0);
        for (const auto& [path, was] : entries) {
          if (chown(path.fn_str(), was.st_uid, was.st_gid) != 0) std::cout << "not given back: " << path << "\n";
          chmod(path.fn_str(), was.st_mode & 07777);
        }
      }
    } undo;
    wxArrayString files;
    wxArrayString folders;
    LoadSave::WalkBelow(Diary(), wxString(), files, &folders);
    std::vector<wxString> entries = {Diary()};
    for (const wxArrayString* below : {&files, &folders})
      for (const wxString& relative : *below) entries.push_back(Diary() + "/" + relative);
    // What the roads take from outside the diary is there before the rights go.
    ASSERT_TRUE(m_program.WriteFile("new.png", PngOfSize(30, 30)));
    ASSERT_TRUE(m_program.WriteFile("in.txt", "2024/01/05\nimported\n\n"));
    for (const wxString& entry : entries) {
      struct stat was {};
      ASSERT_EQ(lstat(entry.fn_str(), &was), 0);
      undo.entries.emplace_back(entry, was);
      if (borrowed) {
        ASSERT_EQ(chown(entry.fn_str(), kNobody, was.st_gid), 0);
      }
      ASSERT_EQ(chmod(entry.fn_str(), was.st_mode & 0555), 0);
    }
    if (borrowed) {
      // The program folder is this user's too: its current.cfg names the diary.
      ASSERT_EQ(chmod(m_program.Path().fn_str(), 0755), 0);
      setfsuid(kNobody);
      undo.dropped = true;
    }
    const Snapshot before = TreeSnapshot(Diary());

    const std::vector<ShownBox> opening = StartTold();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_EQ(opening.size(), 1u) << ShownText(opening);
    const wxString reason = opening[0].message;
    EXPECT_TRUE(reason.StartsWith("This diary is opened for reading only: its folder is made read-only, so that not "
                                  "even its owner may write it:\n" + Diary() + "\n"))
        << reason;
    // Under the borrowed identity (the file-system user of this thread alone) the roads through the
    // toolkit's file chooser are the test's above: the threads it starts to read folders would keep
    // that identity for good, and a later chooser could not read the tests' folders. The picture
    // decoder cannot be reached under it either.
    EveryRoadIsRefusedWith(reason, before, [&](const Road& road) { return borrowed && road.choosesAFile; });
    End();
  }
}

namespace {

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
  PX_Edit* edit = OpenEditFrame();
  edit->m_grid->SetCellValue(0, edit->m_colTheme, "changed");

  OpenToOthersAndSwapTheMonth();
  const Snapshot diaryBefore = TreeSnapshot(Diary());
  const Snapshot outsideBefore = TreeSnapshot(Outside());
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(edit, "ID_BUTTON_SAVE"), ExpectMessage(&shown));
  chmod(Year().fn_str(), 0755);
  ASSERT_EQ(shown.size(), 1u) << ShownText(shown);
  EXPECT_TRUE(shown[0].message.StartsWith(YearOpenToOthers())) << shown[0].message;
  EXPECT_EQ(edit->m_statusBar->GetStatusText(0), "Not saved");
  EXPECT_EQ(SnapshotChanges(diaryBefore, TreeSnapshot(Diary())), "");
  EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(Outside())), "");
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
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", kJanuary));
    Index index;
    edit::MonthIdentities read;
    read["202401.txt"] = LoadSave::IdentityOf(Month());
    wxArrayString lines;
    lines.Add(wxString(kJanuary).BeforeLast('\n'));
    std::vector<edit::MonthContent> months = {{"202401.txt", lines, true}};

    bool swapped = false;
    Snapshot diaryBefore;
    Snapshot outsideBefore;
    const auto openToOthers = [&] {
      swapped = true;
      OpenToOthersAndSwapTheMonth();
      // The diary as the swap left it, without the save's staging folder.
      diaryBefore = WithoutStaging(TreeSnapshot(Diary()));
      outsideBefore = TreeSnapshot(Outside());
    };
    if (!c.whileStaging) {
      openToOthers();
      read["202401.txt"] = LoadSave::IdentityOf(Month());
    }
    edit::SaveResult saved;
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(saved = edit::SaveMonths(index, months, read,
                                           [&](size_t) {
                                             if (!swapped) openToOthers();
                                           }),
                  ExpectMessage(&shown));
    chmod(Year().fn_str(), 0755);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(saved.outcome, edit::SaveOutcome::Failed);
    ASSERT_EQ(shown.size(), 1u) << ShownText(shown);
    EXPECT_TRUE(shown[0].message.StartsWith(YearOpenToOthers())) << shown[0].message;
    EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(Outside())), "") << "nothing written through the link";
    EXPECT_EQ(SnapshotChanges(diaryBefore, TreeSnapshot(Diary())), "") << "the staging folder gone, nothing else";
    ASSERT_EQ(unlink(Month().fn_str()), 0);
  }
}
