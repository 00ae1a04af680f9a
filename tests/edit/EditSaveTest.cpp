// The record edit frame's save against what else happens to the month files: a month it could not
// read, a month written by someone else while the frame is open, a full disk in the middle of a
// save that moves records between months, a disk that reports an error once the save stood, a
// program folder on a USB stick, and a cell changed as a user changes it.

#include "EditFrameFixture.h"

#include "engine/SealKey.h"
#include "support/CommonDialogs.h"
#include "support/Gate.h"
#include "support/LinkedFolder.h"
#include "support/OwnerlessDrive.h"
#include "support/ProgressDialogs.h"
#include "support/ShownLanguage.h"
#include "support/WithoutRights.h"
#include "support/WriteLimit.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/utils.h>

#include <optional>

namespace {

const char* const kJanuary =
    "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n"
    "5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n";
const char* const kFebruary = "5|3|2024/02/01 (Thu) 10:00:00|||c||L||||\n";

class EditSaveTest : public EditFrameTest {
 protected:
  // Appends lines to a month file through this process's own file handle: the file keeps its inode,
  // so only its size and times tell the save that it changed.
  void AppendInPlace(const std::string& name, const std::string& readable) {
    wxFile file(m_program.Abs(MonthPath(name)), wxFile::write_append);
    ASSERT_TRUE(file.IsOpened());
    const std::string bytes = Bytes(readable);
    ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
  }
  // Another program appends lines to a month file: a shell in a process of its own. AppendInPlace
  // does the same from within; this one shows the change is seen when it comes from a process that
  // shares nothing with this one (no open handle, no cached read), as when the person edits the
  // month in another program while a memo is open.
  void AppendByAnotherProcess(const std::string& name, const std::string& readable) {
    ASSERT_TRUE(m_program.WriteFile("appended.txt", Bytes(readable)));
    const std::string piece(m_program.Abs("appended.txt").utf8_str());
    const std::string month(m_program.Abs(MonthPath(name)).utf8_str());
    const char* const argv[] = {"/bin/sh", "-c", "cat \"$1\" >> \"$2\"", "sh", piece.c_str(), month.c_str(), nullptr};
    ASSERT_EQ(wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS), 0);
  }
};

TEST_F(EditSaveTest, AMonthThatCouldNotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* why;
    bool yearMode;
    const char* unreadable;
  };
  const Case cases[] = {
      {"month mode, the newest month shown at opening", false, "202402.txt"},
      {"year mode, a row moved into the month that could not be read", true, "202401.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Month("202401.txt", kJanuary);
    Month("202402.txt", kFebruary);
    const wxString path = m_program.Abs(MonthPath(c.unreadable));
    {
      WithoutRights locked(path, m_program.Path());
      Open();
      if (c.yearMode) ChooseYear("2024");
    }
    EXPECT_EQ(Status(), "Could not read " + path + ": this period is not saved");
    if (c.yearMode) {
      EXPECT_EQ(Column(m_edit->m_colDiary), "c") << "the records that could be read are shown";
      m_edit->m_grid->SetCellValue(0, m_edit->m_colTime, "2024/01/09 (Tue) 10:00:00");
    }
    Sort(true);
    wxString message;
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
    EXPECT_EQ(message, "The month file could not be read, so it is not saved over:\n" + path);
    EXPECT_EQ(Status(), "Not saved");
    EXPECT_TRUE(m_edit->m_edited);
    EXPECT_EQ(MonthText("202401.txt"), kJanuary);
    EXPECT_EQ(MonthText("202402.txt"), kFebruary);
    m_edit->Destroy();
    PumpEvents();
  }
}

// A record moved out of the period whose time gives no month file would be in no file after the
// save: the save is refused instead of dropping it.
TEST_F(EditSaveTest, AMovedRecordWhoseDateGivesNoMonthRefusesTheSave) {
  Month("202401.txt", kJanuary);
  Open();
  // As a new time out of the period does: the row goes and the record waits for the save.
  m_edit->m_grid->DeleteRows(1);
  m_edit->m_movedOut.Add(RecordText("5|2|2024/02/30 (Fri) 10:00:00|||b||L||||"), nullptr);
  wxString message;
  wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
  EXPECT_EQ(message, "The date of the moved record 2 (2024/02/30 (Fri) 10:00:00) gives no month file.\nNothing was "
                     "saved.");
  EXPECT_EQ(Status(), "Not saved");
  EXPECT_EQ(MonthText("202401.txt"), kJanuary) << "record 2 stays where it was";
}

TEST_F(EditSaveTest, AMonthWrittenBySomeoneElseSinceItWasReadIsNotWrittenOver) {
  const std::string added = "5|9|2024/01/20 (Sat) 10:00:00|||added meanwhile||L||||\n";
  struct Case {
    const char* why;
    bool yearMode;
    std::function<void()> meanwhile;
    const char* changed;   // the month named in the message
    const char* reloaded;  // the diary column after a reload
  };
  const Case cases[] = {
      {"a record stored by the program (the file replaced)", false,
       [&] { ASSERT_FALSE(Index().AppendRecord(KeyLines("9", "2024/01/20 (Sat) 10:00:00", "added meanwhile")).empty()); },
       "202401.txt", "a / b / added meanwhile"},
      {"a line appended in place by another program", false,
       [&] { AppendInPlace("202401.txt", added); }, "202401.txt", "a / b / added meanwhile"},
      {"year mode: a month file made meanwhile where a row moves to", true,
       [&] { ASSERT_TRUE(m_program.WriteFile(MonthPath("202403.txt"), Bytes(added))); },
       "202403.txt", "a / b / c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Month("202401.txt", kJanuary);
    Month("202402.txt", kFebruary);
    Open();
    ChooseMonth(0);
    if (c.yearMode) {
      ChooseYear("2024");
      m_edit->m_grid->SetCellValue(2, m_edit->m_colTime, "2024/03/02 (Sat) 10:00:00");
    }
    const std::string before = m_program.ReadFile(MonthPath(c.changed));
    c.meanwhile();
    const std::string written = m_program.ReadFile(MonthPath(c.changed));
    Replace("a", "x", false);

    // No: nothing is written, the grid keeps its edits.
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&shown, wxID_NO));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(ShownText(shown),
              "The month file was changed since it was read, so it is not saved over:\n" +
                  m_program.Abs(MonthPath(c.changed)) +
                  "\n\nRead the period again? The changes in the grid are then lost.|Attention");
    EXPECT_EQ(m_program.ReadFile(MonthPath(c.changed)), written);
    EXPECT_EQ(MonthText("202401.txt"), c.yearMode ? kJanuary : Readable(written));
    EXPECT_EQ(MonthText("202402.txt"), kFebruary);
    EXPECT_EQ(Status(), "Not saved");
    EXPECT_TRUE(m_edit->m_edited);
    EXPECT_EQ(Cell(0, m_edit->m_colDiary), "x");

    // Yes: the period is read again, with what was written meanwhile; a save then writes.
    shown.clear();
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&shown, wxID_YES));
    EXPECT_EQ(Column(m_edit->m_colDiary), c.reloaded);
    EXPECT_FALSE(m_edit->m_edited);
    EXPECT_NE(written, before);
    Replace("b", "y", false);
    EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"));
    EXPECT_EQ(Status(), "Save completed");
    EXPECT_NE(MonthText("202401.txt").find("|y|"), std::string::npos);
    if (!c.yearMode) {
      EXPECT_NE(MonthText("202401.txt").find("added meanwhile"), std::string::npos);
    }
    m_edit->Destroy();
    PumpEvents();
    ASSERT_TRUE(wxRemoveFile(m_program.Abs(MonthPath("202401.txt"))));
    if (m_program.Exists(MonthPath("202403.txt"))) wxRemoveFile(m_program.Abs(MonthPath("202403.txt")));
  }
}

// A memo window the frame handed a row saves that record into the month the frame read. The
// frame takes the memo's write as its own only where the month was as the frame read it just
// before that write: a line another program added first, or added after the memo's save but before
// the frame took its result, makes the frame's next save refuse instead of losing it.
TEST_F(EditSaveTest, AMemoSaveHidesNoChangeThatAnotherProgramMadeToTheMonth) {
  const std::string added = "5|9|2024/01/20 (Sat) 10:00:00|||added meanwhile||L||||\n";
  struct Case {
    const char* why;
    bool beforeMemoSave;  // the other program writes before the memo's save
    bool afterMemoSave;   // or after it, while the memo window is still open
  };
  const Case cases[] = {
      {"nobody else wrote: the frame saves over the memo's write without a question", false, false},
      {"another program appended before the memo's save", true, false},
      {"another program appended after the memo's save", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Month("202401.txt", kJanuary);
    Open();
    GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, 0, -1);
    ASSERT_EQ(MemoWindows().size(), 1u);
    P_TavimorMemo* memo = MemoWindows()[0];
    if (c.beforeMemoSave) AppendByAnotherProcess("202401.txt", added);
    memo->m_diary->SetValue("changed in the memo");
    ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
    ASSERT_TRUE(memo->m_changed);
    if (c.afterMemoSave) AppendByAnotherProcess("202401.txt", added);
    memo->Close();
    EXPECT_EQ(Cell(0, m_edit->m_colDiary), "changed in the memo");
    const std::string written = MonthText("202401.txt");
    Replace("b", "y", false);

    if (!c.beforeMemoSave && !c.afterMemoSave) {
      EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"));
      EXPECT_EQ(Status(), "Save completed");
      EXPECT_EQ(MonthText("202401.txt"),
                "5|1|2024/01/05 (Fri) 10:00:00|||changed in the memo||L||||\n5|2|2024/01/06 (Sat) 10:00:00|||y||L||||\n");
    } else {
      EXPECT_NE(written.find("added meanwhile"), std::string::npos);
      EXPECT_NE(written.find("changed in the memo"), std::string::npos);
      std::vector<ShownBox> shown;
      wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&shown, wxID_NO));
      EXPECT_EQ(ShownText(shown),
                "The month file was changed since it was read, so it is not saved over:\n" +
                    m_program.Abs(MonthPath("202401.txt")) +
                    "\n\nRead the period again? The changes in the grid are then lost.|Attention");
      EXPECT_EQ(Status(), "Not saved");
      EXPECT_EQ(MonthText("202401.txt"), written) << "the other program's line stays";
    }
    m_edit->Destroy();
    PumpEvents();
  }
}

TEST_F(EditSaveTest, ASaveThatMovesRecordsBetweenMonthsWritesNoneOnAFullDisk) {
  Month("202401.txt", kJanuary);
  Month("202402.txt", kFebruary);
  Open();
  ChooseYear("2024");
  m_edit->m_grid->SetCellValue(1, m_edit->m_colTime, "2024/02/06 (Tue) 10:00:00");  // b to February
  m_edit->m_grid->SetCellValue(2, m_edit->m_colTime, "2024/01/20 (Sat) 10:00:00");  // c to January
  // February grows past what the disk takes; January, staged first, fits.
  m_edit->m_grid->SetCellValue(1, m_edit->m_colDiary, wxString('b', 300));
  {
    WriteLimit fullDisk(200);
    Press(m_edit, "ID_BUTTON_SAVE");
  }
  EXPECT_EQ(Status(), "Could not write " + m_program.Abs(MonthPath("202402.txt")));
  EXPECT_EQ(MonthText("202401.txt"), kJanuary);
  EXPECT_EQ(MonthText("202402.txt"), kFebruary);
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  EXPECT_EQ(Column(m_edit->m_colTime),
            "2024/01/05 (Fri) 10:00:00 / 2024/02/06 (Tue) 10:00:00 / 2024/01/20 (Sat) 10:00:00")
      << "the grid keeps the edits";

  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n5|3|2024/01/20 (Sat) 10:00:00|||c||L||||\n");
  EXPECT_EQ(MonthText("202402.txt"), "5|2|2024/02/06 (Tue) 10:00:00|||" + std::string(300, 'b') + "||L||||\n");
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());

  // The frame's own save is no change by someone else: the next save writes again.
  Replace("a", "z", false);
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"),
            "5|1|2024/01/05 (Fri) 10:00:00|||z||L||||\n5|3|2024/01/20 (Sat) 10:00:00|||c||L||||\n");
}

TEST_F(EditSaveTest, ASaveThatStoodIsToldAsSavedWhenTheDiskThenReportsAnError) {
  Month("202401.txt", kJanuary);
  Month("202402.txt", kFebruary);
  Open();
  ChooseYear("2024");
  m_edit->m_grid->SetCellValue(1, m_edit->m_colTime, "2024/02/06 (Tue) 10:00:00");  // b to February
  const std::string january = "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n";
  const std::string february = "5|3|2024/02/01 (Thu) 10:00:00|||c||L||||\n5|2|2024/02/06 (Tue) 10:00:00|||b||L||||\n";
  wxString message;
  {
    const FailingSyncAfterCommit diskError;
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
  }
  const wxString reason = strerror(EIO);
  EXPECT_EQ(Status(), "Saved, but the disk reported an error (" + reason + ")");
  EXPECT_EQ(message, "The changes were saved, but the disk reported an error while they were being written out:\n" +
                         reason +
                         "\n\nThey may be lost if the computer stops before the disk has kept them. Please check the "
                         "disk and make a backup.");
  EXPECT_EQ(MonthText("202401.txt"), january);
  EXPECT_EQ(MonthText("202402.txt"), february);
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  EXPECT_FALSE(m_edit->m_edited) << "the edits are saved";

  // What was written is the frame's own: the next save of the same months is no change by someone else.
  Replace("a", "z", false);
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||z||L||||\n");
  EXPECT_EQ(MonthText("202402.txt"), february);
}

// The program folder, and the diary in it, on a drive that keeps no owners or modes (exFAT, as on a
// USB stick: every file shows 0777): the key made there at the first save is taken as this user's,
// so that save and every later one stand, and no working folder is left in the diary.
class EditSaveOnOwnerlessDriveTest : public EditSaveTest {
 protected:
  void SetUp() override {
    m_onDrive.emplace(m_program);
    if (!m_onDrive->Reason().empty()) GTEST_SKIP() << "no drive without owners here: " << m_onDrive->Reason();
    EditSaveTest::SetUp();
  }
  void TearDown() override {
    EditSaveTest::TearDown();
    m_onDrive.reset();
  }

  std::optional<ProgramOnOwnerlessDrive> m_onDrive;
};

TEST_F(EditSaveOnOwnerlessDriveTest, SavesOnAUsbStickStandAndLeaveNoWorkingFolder) {
  Month("202401.txt", kJanuary);
  Month("202402.txt", kFebruary);
  Open();
  ChooseYear("2024");
  m_edit->m_grid->SetCellValue(1, m_edit->m_colTime, "2024/02/06 (Tue) 10:00:00");  // b to February
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||a||L||||\n");
  EXPECT_EQ(MonthText("202402.txt"),
            "5|3|2024/02/01 (Thu) 10:00:00|||c||L||||\n5|2|2024/02/06 (Tue) 10:00:00|||b||L||||\n");
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  EXPECT_TRUE(wxFileExists(seal::KeyPath()));

  // The key that stands now is the one the next save takes: no question, no new key.
  const std::string key = ReadBytes(seal::KeyPath());
  Replace("a", "z", false);
  Press(m_edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(Status(), "Save completed");
  EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||z||L||||\n");
  EXPECT_TRUE(DiaryFolders("edit_save_*").empty());
  EXPECT_EQ(ReadBytes(seal::KeyPath()), key);
}

TEST_F(EditSaveTest, ACellTypedIntoAsAUserDoesMakesCloseAsk) {
  struct Case {
    const char* why;
    bool pressEnter;  // false: the cell editor is still open when Close is pressed
    int answer;
    const char* stored;
  };
  const Case cases[] = {
      {"typed, Enter, Close, No", true, wxID_NO, kJanuary},
      {"typed, Enter, Close, Yes", true, wxID_YES,
       "5|1|2024/01/05 (Fri) 10:00:00|||typed||L||||\n5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n"},
      {"typed, Close with the editor open, Yes", false, wxID_YES,
       "5|1|2024/01/05 (Fri) 10:00:00|||typed||L||||\n5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Month("202401.txt", kJanuary);
    Open();
    m_edit->Raise();
    ASSERT_NO_FATAL_FAILURE(TypeIntoGridCell(m_edit->m_grid, 0, m_edit->m_colDiary, "typed", c.pressEnter));
    if (c.pressEnter) {
      EXPECT_TRUE(m_edit->m_edited);
      EXPECT_EQ(Status(2), "Edit");
    }
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(Press(m_edit, "ID_BUTTON_CLOSE"), ExpectMessage(&shown, c.answer));
    EXPECT_EQ(ShownText(shown), "Data have been edited. \nDo you want to save?|Attention");
    EXPECT_TRUE(WaitUntil([&] { return !m_edit; }));
    EXPECT_EQ(MonthText("202401.txt"), c.stored);
  }
}

// The save composes and writes its months away from the window's thread, under a progress dialog
// that says so in the language shown: while its write is held, the window's events run and the
// month stands as it was; let go, the save lands and is told.
TEST_F(EditSaveTest, TheWindowAnswersWhileASaveWritesAndTheSaveLandsOnceLetGo) {
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    Month("202401.txt", kJanuary);
    Open();
    const ShownLanguage shown(m_program.Abs("share/tavimor/locale"), language, {"edit", "ui"});
    m_edit->m_grid->SetCellValue(0, m_edit->m_colDiary, "changed");
    Gate write;
    LoadSave::SetFileCallHook([&] {
      if (!wxIsMainThread()) write.Wait();
    });
    wxString told;
    bool answered = false;
    bool monthAsItWas = false;
    const WatchProgress saving([](wxGenericProgressDialog&) { return true; },
                               [&](wxGenericProgressDialog& progress) {
                                 told = progress.GetMessage();
                                 monthAsItWas = MonthText("202401.txt") == kJanuary;
                                 m_edit->CallAfter([&] { answered = !write.IsOpen(); });
                                 WaitUntil([&] { return answered; });
                                 write.Open();
                               },
                               [&] { write.Open(); });
    EXPECT_NO_DIALOG(Press(m_edit, "ID_BUTTON_SAVE"));
    LoadSave::SetFileCallHook({});
    EXPECT_TRUE(saving.Acted()) << "the save ran under a progress dialog";
    EXPECT_EQ(told, wxGetTranslation("Saving the records..."));
    EXPECT_TRUE(answered) << "the window's events ran while the write was held";
    EXPECT_TRUE(monthAsItWas);
    EXPECT_EQ(MonthText("202401.txt"), "5|1|2024/01/05 (Fri) 10:00:00|||changed||L||||\n5|2|2024/01/06 (Sat) 10:00:00|||b||L||||\n");
    EXPECT_EQ(Status(), wxGetTranslation("Save completed"));
    m_edit->Destroy();
    PumpEvents();
  }
}

}  // namespace
