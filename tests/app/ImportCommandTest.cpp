// The main frame's "Import": a finished import is reported in the status bar and the settings are
// read again, so a month the import registered joins the month list and the next export; the
// windows answer while the import brings its pictures.

#include "support/Driver.h"

#include "MainFrameDiary.h"
#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "edit/PX_Edit.h"
#include "exchange/KestrumExport.h"
#include "exchange/KestrumInport.h"
#include "support/CommonDialogs.h"
#include "support/LargePictures.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"
#include "support/Seams.h"
#include "support/StandInDecoder.h"
#include "viewers/P_ViewDiary.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/translation.h>

// The import dialog as the user works it: loads a file, then presses the named button.
template <>
class wxExpectModal<KestrumInport> : public wxExpectModalBase<KestrumInport> {
 public:
  wxExpectModal(const wxString& path, const char* button) : m_path(path), m_button(button) {}

 protected:
  int OnInvoked(KestrumInport* dialog) const override {
    dialog->LoadInputFile(m_path);
    Press(dialog, m_button);
    return wxID_CANCEL;
  }

 private:
  wxString m_path;
  const char* m_button;
};

namespace {

class ImportCommandTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFrameDiaryTest::SetUp());
    ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00;;;;imported;\n"));
  }
};

TEST_F(ImportCommandTest, AFinishedImportIsReportedAndItsNewMonthJoinsTheNextExport) {
  m_frame = new PA_TavimorMain(nullptr);
  const wxString before = m_frame->m_statusBar->GetStatusText(0);
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                wxExpectModal<KestrumInport>(m_program.Abs("in.txt"), "ID_BUTTON2"));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), before) << "a cancelled import reports nothing";

  // Force with the default "Simple-1" does not fit this file; "List-semicolon" would. Force stores
  // what the Simple-1 layout finds: nothing fits, so the import stores nothing and reports nothing.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                wxExpectModal<KestrumInport>(m_program.Abs("in.txt"), "ID_BUTTON6"));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), before);

  ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00\n\nimported\n\n"));
  wxString told;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                wxExpectModal<KestrumInport>(m_program.Abs("in.txt"), "ID_BUTTON6"), ExpectMessage(&told));
  EXPECT_EQ(told, "Records stored: 1\n");
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), "Finished Import");

  // The records the next "Export" hands its dialog: those of the month list as it stands now.
  wxArrayString handed;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                ExpectDialog<KestrumExport>([&handed](KestrumExport* dialog) {
                  EXPECT_TRUE(WaitUntil([dialog] { return dialog->RecordsRead(); }));
                  handed = dialog->m_allRecords;
                  return wxID_CANCEL;
                }));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(Index().GetRecordField(handed[0], "diary"), "imported");
}

TEST_F(ImportCommandTest, ImportIsRefusedWhileTheRecordEditFrameIsOpen) {
  ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00\n\nimported\n\n"));
  m_frame = new PA_TavimorMain(nullptr);
  ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EDIT);
  wxString message;
  // Only the message comes up: an import dialog would be an unexpected modal.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT), ExpectMessage(&message));
  EXPECT_EQ(message, "Close [Edit] mode");
  EXPECT_TRUE(Index().ReadMonthFile("202001.txt").empty());

  // Once the frame is closed the import runs.
  for (wxWindow* child : m_frame->GetChildren())
    if (auto* edit = dynamic_cast<PX_Edit*>(child)) edit->Destroy();
  PumpEvents();
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                wxExpectModal<KestrumInport>(m_program.Abs("in.txt"), "ID_BUTTON6"), ExpectMessage(&message));
  EXPECT_EQ(Index().ReadMonthFile("202001.txt").size(), 1u);
}

// Records of an earlier day imported into a month that holds later ones stand in time order after
// the import, and a later save at the present time appends after them: the diary viewer then lists
// each date once, the imported day first.
TEST_F(ImportCommandTest, TheDiaryViewerListsEachDateOnceAfterAnImportOfAnEarlierDay) {
  for (const char* time : {"2026/12/15 (Tue) 22:00:00", "2026/12/16 (Wed) 01:00:00"}) {
    wxArrayString keyLines;
    keyLines.Add(wxString("Tavimor_Time=") + time);
    keyLines.Add("Tavimor_Diary=written");
    ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
  }
  ASSERT_TRUE(m_program.WriteFile("in.txt", "2026/12/10 01:36:10\n\nfirst\n\n2026/12/10 05:00:00\n\nsecond\n\n"));
  m_frame = new PA_TavimorMain(nullptr);
  wxString told;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                wxExpectModal<KestrumInport>(m_program.Abs("in.txt"), "ID_BUTTON6"), ExpectMessage(&told));
  ASSERT_EQ(m_frame->m_statusBar->GetStatusText(0), "Finished Import");
  wxArrayString later;
  later.Add("Tavimor_Time=2026/12/16 (Wed) 09:00:00");
  later.Add("Tavimor_Diary=later");
  ASSERT_FALSE(Index().AppendRecord(later).empty());

  wxArrayString diaries;
  for (const wxString& line : Index().ReadMonthFile("202612.txt")) diaries.Add(Index().GetRecordField(line, "diary"));
  EXPECT_EQ(wxJoin(diaries, ' '), "first second written written later");
  auto* viewer = new P_ViewDiary(m_frame);
  ASSERT_TRUE(WaitUntil([viewer] { return !viewer->Opening(); }));
  EXPECT_EQ(wxJoin(viewer->m_tables.DateList(), ' '), "2026/12/10 2026/12/15 2026/12/16");
}

// While the decoder holds the picture an import brings, a progress dialog stands and the main frame
// handles its events; let go, the record is stored with its picture and the import reported.
TEST_F(ImportCommandTest, TheMainFrameAnswersWhileAnImportsPictureIsHeld) {
  ScratchFolder pictures("tavimor-import-pictures");
  ASSERT_TRUE(WriteLargeJpeg(pictures.Path() + "/held.jpg", 6000, 4000));
  ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00\n\nwith a picture\nheld.jpg\n\n"));
  m_frame = new PA_TavimorMain(nullptr);
  BuiltDecoderAfterwards restore;
  ScratchFolder decoderFolder("tavimor-decoder");
  const std::string decoder = StandInDecoderFolder(decoderFolder, HoldsUntilLetGo());
  ASSERT_FALSE(decoder.empty());

  bool progressShown = false;
  bool answered = false;
  bool letGo = false;
  wxString told;
  wxStopWatch watch;
  wxTimer script;
  script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (letGo) return;
    if (watch.Time() > 20000) {
      ADD_FAILURE() << "the main frame did not answer while the picture was held";
      letGo = LetDecoderGo(decoder);
      return;
    }
    if (!DecoderHolds(decoder)) return;
    for (wxWindow* window : wxTopLevelWindows)
      if (dynamic_cast<wxGenericProgressDialog*>(window) && window->IsShown()) progressShown = true;
    if (!answered) {
      m_frame->CallAfter([&answered] { answered = true; });
      return;
    }
    letGo = LetDecoderGo(decoder);
  });
  script.Start(20);
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                ExpectDialog<KestrumInport>([&](KestrumInport* dialog) {
                  ChooseComboItem(Named<wxComboBox>(dialog, "ID_COMBOBOX1"), "Simple-3");
                  dialog->LoadInputFile(m_program.Abs("in.txt"));
                  ClickCheckBox(Named<wxCheckBox>(dialog, "ID_CHECKBOX1"), true);
                  Named<wxTextCtrl>(dialog, "ID_TEXTCTRL4")->ChangeValue(wxString::FromUTF8(pictures.Path()));
                  // Held from here: the windows' own pictures were read before.
                  pictures::StartDecoder(wxString::FromUTF8(decoder));
                  Press(dialog, "ID_BUTTON6");
                }),
                ExpectMessage(&told));
  script.Stop();
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(letGo);
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), "Finished Import");
  const wxArrayString stored = Index().ReadMonthFile("202001.txt");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(Index().GetRecordField(stored[0], "image"), "20200105_0001_lin.jpg");
  EXPECT_TRUE(wxFileExists(m_program.Abs("kestrum/data/2020/img/20200105_0001_lin.jpg")));
}

}  // namespace
