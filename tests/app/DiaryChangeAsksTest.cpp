// "Change to a different diary" and "Create a new diary" from the main frame while a memo window,
// the record edit frame or the almanac holds unsaved work of the open diary: each asks first, as the
// program's end does, and a record goes into the diary it was written for or nowhere, never into the
// new one. Once the diary changed, no window of the first one is left showing or handing on its records.

#include "support/Driver.h"
#include "support/OwnedMemo.h"

#include "MainFrameDiary.h"
#include "edit/PX_Edit.h"
#include "engine/DiaryLock.h"
#include "grid/P_Saijiki.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "grid/P_ViewGridTextFileList.h"
#include "memo/TavimorMemo.h"
#include "ui/EditFrame.h"
#include "viewers/Openers.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/P_TextViewer.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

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

  // The window of that kind the main frame opened last.
  template <class Kind>
  Kind* Newest() const {
    Kind* newest = nullptr;
    for (wxWindow* child : m_frame->GetChildren())
      if (auto* window = dynamic_cast<Kind*>(child); window && !window->IsBeingDeleted()) newest = window;
    return newest;
  }

  // A new grid list over the first diary, its first row clicked with that mouse button.
  P_ViewGridTextFileList* ClickedGridList(wxEventType click) {
    ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE_LIST);
    auto* list = Newest<P_ViewGridTextFileList>();
    if (!list) return nullptr;
    wxGridEvent event(list->m_grid->GetId(), click, list->m_grid, 0, 0);
    list->m_grid->GetEventHandler()->ProcessEvent(event);
    return list;
  }

  // "Change to a different diary" (the second diary) or "Create a new diary" (in a fresh folder),
  // the one question that follows answered by `answer` when given (none may be shown otherwise);
  // the settings file the command would make current.
  wxString ChangeDiary(bool create, const wxModalExpectation* answer = nullptr) {
    const wxString fresh = m_program.Abs(wxString::Format("fresh %d", ++m_freshFolders));
    EXPECT_TRUE(wxFileName::Mkdir(fresh, 0777, wxPATH_MKDIR_FULL));
    const ExpectFile file(m_second);
    const ExpectFolder folder(fresh);
    wxTestingModalHook hook(__FILE__, __LINE__, __WXFUNCTION__);
    hook.AddExpectation(create ? static_cast<const wxModalExpectation&>(folder) : file);
    if (answer) hook.AddExpectation(*answer);
    ChooseMenuItem(m_frame, create ? PA_TavimorMain::ID_MENUITEM_CREATE_NEW_DIARY : PA_TavimorMain::ID_MENUITEM_CHANGE_DIARY);
    hook.CheckUnmetExpectations();
    return create ? fresh + "/kestrum/kestrum.cfg" : m_second;
  }

  // The main frame goes, and the first diary is as the next case expects it.
  void EndCase() {
    m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
  }

  wxString m_first;
  wxString m_second;
  std::string m_firstSettingsFile;
  int m_freshFolders = 0;
};

// The memo window's preview opens a real multi viewer while a case runs.
struct ViewersOpeners {
  ViewersOpeners() { RegisterViewersOpeners(); }
  ~ViewersOpeners() { ui::MultiViewerRecords.Set(nullptr); }
};

const char kAlmanacQuestion[] =
    "The almanac has notes that have not been saved.\nDo you want to save them?|Duzi Veved, Saijiki";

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

// Every kind of window that shows records of the diary or hands them on, opened as a user opens
// it: each closes with a change of diary or a new diary, none of them asking, so that none shows
// the first diary or hands one of its records to a memo window of the second. Choosing the open
// diary again keeps them all.
TEST_F(DiaryChangeAsksTest, NoWindowOfTheFirstDiaryIsLeftOpenOnceTheDiaryChanged) {
  ViewersOpeners openers;
  const struct {
    const char* name;
    std::function<wxWindow*()> open;
    bool stays;
    const char* why;
  } windows[] = {
      {"diary viewer", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DIARY);
         return Newest<P_ViewDiary>();
       }, false, "shows the first diary's pages and hands its records to a memo window"},
      {"Toki viewer", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_TOKI_DIARY);
         return Newest<P_ViewToki>();
       }, false, "the same, by time"},
      {"year table", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE);
         return Newest<P_ViewGridTextFile>();
       }, false, "its cells hold the first diary's records and open them"},
      {"day table", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_GRID_TEXT_DIARY);
         return Newest<P_ViewGridTextDiary>();
       }, false, "likewise"},
      {"grid list's multi viewer", [&]() -> wxWindow* {
         P_ViewGridTextFileList* list = ClickedGridList(wxEVT_GRID_CELL_LEFT_CLICK);
         return list ? list->m_children.AliveMultiViewer() : nullptr;
       }, false, "shows a record of the first diary (its grid list goes too)"},
      {"grid list's text viewer", [&]() -> wxWindow* {
         P_ViewGridTextFileList* list = ClickedGridList(wxEVT_GRID_CELL_RIGHT_CLICK);
         return list ? list->m_children.AliveTextViewer() : nullptr;
       }, false, "shows a record's text"},
      {"grid list", [&]() -> wxWindow* { return ClickedGridList(wxEVT_GRID_CELL_LEFT_CLICK); }, false,
       "its rows are the first diary's records"},
      {"almanac without unsaved notes", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SAIJIKI);
         return Newest<P_Saijiki>();
       }, false, "shows the first diary's notes; with nothing to save it asks nothing"},
      {"memo window's preview", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_MEMO);
         wxFrame* memo = m_frame->m_memo.Alive();
         if (!memo) return nullptr;
         ChooseMenuItem(memo, static_cast<int>(P_TavimorMemo::ID_MENUITEM_PREVIEW));
         return dynamic_cast<P_MultiViewer*>(wxWindow::FindWindowByName("Multi Viewer", memo));
       }, false, "a multi viewer opened by a memo window of the first diary"},
      {"about page", [&]() -> wxWindow* {
         ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_ABOUT);
         return m_frame->m_infoViewer.Alive();
       }, true, "the main frame's multi viewer of the about page reads no diary"},
  };
  for (const bool create : {false, true}) {
    SCOPED_TRACE(create ? "Create a new diary" : "Change to a different diary");
    ASSERT_NO_FATAL_FAILURE(OpenFirstDiary());
    StoreSettings({"GridTextFileList_MouseButtonLeftClick=MultiViewer", "GridTextFileList_MouseButtonRightClick=TextViewer"});
    std::vector<wxWeakRef<wxWindow>> opened;
    for (const auto& w : windows) {
      opened.emplace_back(w.open());
      ASSERT_TRUE(opened.back()) << w.name << " did not open";
    }

    if (!create) {
      wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CHANGE_DIARY), ExpectFile(m_first));
      PumpEvents();
      for (size_t i = 0; i < opened.size(); ++i) EXPECT_TRUE(opened[i]) << windows[i].name << ": the open diary chosen again";
    }

    // No message box is expected: one shown fails the command's dialog test.
    const wxString target = ChangeDiary(create);
    EXPECT_EQ(CurrentCfg(), target);
    for (size_t i = 0; i < opened.size(); ++i) {
      SCOPED_TRACE(std::string(windows[i].name) + ": " + windows[i].why);
      EXPECT_EQ(WaitUntil([&] { return !opened[i]; }, windows[i].stays ? 200 : 5000), !windows[i].stays);
    }
    EXPECT_FALSE(m_frame->m_memo.Alive() || m_frame->m_saijiki.Alive()) << "the main frame shows them anew";
    EndCase();
  }
}

// The almanac's unsaved notes are asked about before the diary changes, as at the program's end:
// Yes saves them into the first diary's almanac, No drops them, and either lets the command go on;
// Cancel stops it before anything changed: the first diary stays open with every window as it was.
TEST_F(DiaryChangeAsksTest, TheAlmanacAsksAboutItsUnsavedNotesBeforeTheDiaryChanges) {
  const struct {
    int answer;
    bool changes;
    bool saved;
    const char* why;
  } answers[] = {
      {wxID_CANCEL, false, false, "Cancel keeps the almanac with its note, the viewer, and the first diary"},
      {wxID_NO, true, false, "No drops the note and the diary changes"},
      {wxID_YES, true, true, "Yes saves the note into the first diary, then the diary changes"},
  };
  for (const bool create : {false, true}) {
    for (const auto& c : answers) {
      SCOPED_TRACE(std::string(create ? "Create a new diary: " : "Change to a different diary: ") + c.why);
      ASSERT_NO_FATAL_FAILURE(OpenFirstDiary());
      ASSERT_TRUE(m_program.WriteFile("kestrum/saijiki.dat", ""));
      const std::string secondAlmanac = m_program.ReadFile("second/kestrum/saijiki.dat");
      ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DIARY);
      wxWeakRef<wxWindow> viewer(Newest<P_ViewDiary>());
      ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SAIJIKI);
      wxWeakRef<P_Saijiki> almanac(Newest<P_Saijiki>());
      ASSERT_TRUE(viewer && almanac);
      almanac->m_grid->SetCellValue(0, 0, "note");

      std::vector<ShownBox> shown;
      const ExpectMessage answer(&shown, c.answer);
      const wxString target = ChangeDiary(create, &answer);
      PumpEvents();
      EXPECT_EQ(ShownText(shown), kAlmanacQuestion);
      EXPECT_EQ(CurrentCfg(), c.changes ? target : m_first);
      EXPECT_EQ(WaitUntil([&] { return !almanac && !viewer; }, c.changes ? 5000 : 200), c.changes);
      const std::string notes = m_program.ReadFile("kestrum/saijiki.dat");
      EXPECT_EQ(notes.find(",note,") != std::string::npos, c.saved) << notes;
      EXPECT_EQ(m_program.ReadFile("second/kestrum/saijiki.dat"), secondAlmanac) << "nothing goes into another diary";
      if (!c.changes) {
        ASSERT_TRUE(almanac && viewer);
        EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "note");
        EXPECT_EQ(DiaryLock::OfOpenDiary().DiaryDir(), m_program.Abs("kestrum"));
      }
      EndCase();
    }
  }
}
