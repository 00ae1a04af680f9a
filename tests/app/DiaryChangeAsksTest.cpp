// "Change to a different diary" and "Create a new diary" from the main frame while a memo window or
// the record edit frame holds unsaved work of the open diary: each asks first, as the program's end
// does, and a record goes into the diary it was written for or nowhere, never into the new one.

#include "support/Driver.h"
#include "support/OwnedMemo.h"

#include "MainFrameDiary.h"
#include "edit/PX_Edit.h"
#include "engine/DiaryLock.h"
#include "memo/TavimorMemo.h"
#include "ui/EditFrame.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include <functional>
#include <string>

namespace {

const char kJanuary[] = "data/2024/202401.txt";
const char kStoredJanuary[] = "5|1|2024/01/05 (Fri) 10:00:00|||text||L||||\n";

class DiaryChangeAsksTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    MainFrameDiaryTest::SetUp();
    m_first = m_program.Abs("kestrum/kestrum.cfg");
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("second"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(Index().CreateNewDiary(m_program.Abs("second")));
    m_second = m_program.Abs("second/kestrum/kestrum.cfg");
    m_firstSettingsFile = m_program.ReadFile("kestrum/kestrum.cfg");
  }
  void TearDown() override {
    MainFrameDiaryTest::TearDown();
    DiaryLock::OfOpenDiary().Release();
  }

  // The first diary open, with one record in January 2024, and the main frame over it.
  void OpenFirstDiary() {
    // Its settings as they were made: a month a save of a case before registered is not there.
    ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", m_firstSettingsFile));
    ASSERT_TRUE(Index().SetCurrentConfigPath(m_first));
    ASSERT_EQ(DiaryLock::OfOpenDiary().Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
    ASSERT_TRUE(m_program.WriteFile(wxString("kestrum/") + kJanuary, Bytes(kStoredJanuary)));
    wxArrayString registry;
    registry.Add("NEW_GEN_DATA_FILE=202401.txt");
    ASSERT_TRUE(Index().SaveSettings(registry));
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
  }

  // The main frame's memo window with a record typed as a user types it.
  P_TavimorMemo* TypeInMemo() {
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
    auto* memo = static_cast<P_TavimorMemo*>(m_frame->m_memo.Alive());
    if (!memo) return nullptr;
    memo->Raise();
    EXPECT_TRUE(TypeIntoField(memo->m_theme, "Walk"));
    EXPECT_TRUE(TypeIntoField(memo->m_diary, "to the river"));
    return memo;
  }

  // "Edit", with January's diary text typed over as a user does (Enter).
  PX_Edit* EditInFrame() {
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EDIT);
    auto* edit = dynamic_cast<PX_Edit*>(ui::FindRecordEditFrame());
    if (!edit) return nullptr;
    edit->Raise();
    TypeIntoGridCell(edit->m_grid, 0, edit->m_colDiary, "typed", true);
    return edit;
  }

  // Every month file of a diary folder, joined: where a record went.
  std::string MonthsOf(const wxString& diaryFolder) const {
    wxArrayString files;
    if (wxDirExists(diaryFolder + "/data")) wxDir::GetAllFiles(diaryFolder + "/data", &files, "*.txt");
    files.Sort();
    std::string joined;
    for (const wxString& file : files) joined += ReadBytes(file);
    return joined;
  }

  wxString CurrentCfg() const { return wxString::FromUTF8(m_program.ReadFile("current.cfg")); }

  wxString m_first;
  wxString m_second;
  std::string m_firstSettingsFile;
};

enum class Holder { Memo, EditFrame };


}  // namespace

// Each command, each answer, for a record typed in the memo window and for an edit in the record
// edit frame: Yes saves into the first diary, No drops, Cancel keeps everything and the first diary
// open; once the diary changed, neither window is left holding a record of the first diary.
TEST_F(DiaryChangeAsksTest, EachDiaryCommandAsksAboutUnsavedWorkFirst) {
  const struct {
    Holder holder;
    int answer;
    bool changes;
    bool saved;
    const char* why;
  } cases[] = {
      {Holder::Memo, wxID_CANCEL, false, false, "Cancel keeps the memo window with its text and the first diary"},
      {Holder::Memo, wxID_NO, true, false, "No drops the typed record and the diary changes"},
      {Holder::Memo, wxID_YES, true, true, "Yes saves into the first diary, then the diary changes"},
      {Holder::EditFrame, wxID_CANCEL, false, false, "Cancel keeps the edit frame with its edit"},
      {Holder::EditFrame, wxID_NO, true, false, "No drops the edit and the diary changes"},
      {Holder::EditFrame, wxID_YES, true, true, "Yes writes January of the first diary, then the diary changes"},
  };
  int folders = 0;
  for (const bool create : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(create ? "Create a new diary: " : "Change to a different diary: ") + c.why);
      ASSERT_NO_FATAL_FAILURE(OpenFirstDiary());
      const std::string secondBefore = MonthsOf(m_program.Abs("second/kestrum"));
      wxWeakRef<wxWindow> holder(c.holder == Holder::Memo ? static_cast<wxWindow*>(TypeInMemo()) : EditInFrame());
      ASSERT_TRUE(holder);
      ASSERT_FALSE(HasFatalFailure());

      const wxString fresh = m_program.Abs(wxString::Format("fresh %d", ++folders));
      ASSERT_TRUE(wxFileName::Mkdir(fresh, 0777, wxPATH_MKDIR_FULL));
      const wxString target = create ? fresh + "/kestrum/kestrum.cfg" : m_second;
      std::vector<ShownBox> shown;
      if (create) {
        wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CREATE_NEW_DIARY), ExpectFolder(fresh),
                      ExpectMessage(&shown, c.answer));
      } else {
        wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CHANGE_DIARY), ExpectFile(m_second),
                      ExpectMessage(&shown, c.answer));
      }
      PumpEvents();
      EXPECT_EQ(ShownText(shown), c.holder == Holder::Memo ? wxString(kUnsavedRecordQuestion)
                                                           : wxString("Data have been edited. \nDo you want to save?|Attention"));
      EXPECT_EQ(CurrentCfg(), c.changes ? target : m_first);
      EXPECT_EQ(WaitUntil([&] { return !holder; }, c.changes ? 5000 : 200), c.changes) << "closed with the old diary";

      const std::string first = MonthsOf(m_program.Abs("kestrum"));
      const char* written = c.holder == Holder::Memo ? "|Walk|to the river|" : "|typed|";
      EXPECT_EQ(first.find(Bytes(written)) != std::string::npos, c.saved) << first;
      EXPECT_EQ(MonthsOf(m_program.Abs("second/kestrum")), secondBefore) << "nothing goes into another diary";
      EXPECT_EQ(MonthsOf(fresh + "/kestrum"), "");
      EXPECT_FALSE(wxDirExists(fresh + "/kestrum") && !c.changes) << "a kept window leaves no new diary behind";
      if (holder) {
        auto* memo = dynamic_cast<P_TavimorMemo*>(holder.get());
        if (memo) {
          EXPECT_EQ(memo->m_diary->GetValue(), "to the river");
        }
        auto* edit = dynamic_cast<PX_Edit*>(holder.get());
        if (edit) {
          EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colDiary), "typed");
        }
      }
      m_frame->Destroy();
      m_frame = nullptr;
      PumpEvents();
      DiaryLock::OfOpenDiary().Release();
      ASSERT_TRUE(m_program.WriteFile(wxString("kestrum/") + kJanuary, Bytes(kStoredJanuary)));
      const wxString month = "kestrum/data/" + wxDateTime::Now().Format("%Y/%Y%m") + ".txt";
      ASSERT_TRUE(!m_program.Exists(month) || wxRemoveFile(m_program.Abs(month)));
    }
  }
}

// Windows without unsaved work close without a word: the memo window of the first diary is not
// left to save into the second one. Choosing the diary that is open changes nothing and keeps them.
TEST_F(DiaryChangeAsksTest, WindowsWithoutUnsavedWorkCloseWithoutAWordUnlessTheDiaryStays) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstDiary());
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EDIT);
  wxWeakRef<wxWindow> memo(m_frame->m_memo.Alive());
  wxWeakRef<wxWindow> edit(ui::FindRecordEditFrame());
  ASSERT_TRUE(memo && edit);

  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CHANGE_DIARY), ExpectFile(m_first));
  PumpEvents();
  EXPECT_TRUE(memo && edit) << "the open diary chosen again";
  EXPECT_EQ(CurrentCfg(), m_first);

  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CHANGE_DIARY), ExpectFile(m_second));
  EXPECT_TRUE(WaitUntil([&] { return !memo && !edit; }));
  EXPECT_EQ(CurrentCfg(), m_second);
  EXPECT_EQ(MonthsOf(m_program.Abs("second/kestrum")), "");

  // "Memo" opens a window of the diary open now.
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
  auto* fresh = static_cast<P_TavimorMemo*>(m_frame->m_memo.Alive());
  ASSERT_TRUE(fresh);
  fresh->m_diary->SetValue("in the second");
  ChooseMenuItem(fresh, static_cast<int>(P_TavimorMemo::ID_MENUITEM_SAVE));
  EXPECT_NE(MonthsOf(m_program.Abs("second/kestrum")).find("in the second"), std::string::npos);
  EXPECT_EQ(MonthsOf(m_program.Abs("kestrum")).find("in the second"), std::string::npos);
}
