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
#include "exchange/ImportRecords.h"
#include "support/CloseBox.h"
#include "support/CommonDialogs.h"
#include "support/Gate.h"
#include "support/ProgressDialogs.h"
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
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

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


// The main frame closed while an import stores (held at its second record of three): the import's
// question comes, titled "Quit". OK stops the import after the record at work, before its writes:
// the diary stands as it was and the box after it says so; a second close while it stops
// asks nothing more, and the program ends once the dialog has gone. Cancel lets the import store
// every record, and the program stays. The close comes as Close() does it, and as the close box's
// request comes through the toolkit while the import dialog is really modal (the toolkit hands a
// frame no close box while a modal dialog is open).
TEST_F(ImportCommandTest, AClosingMainFrameAsksWhileAnImportStoresAndItsAnswerIsKept) {
  ASSERT_TRUE(m_program.WriteFile("in.txt", "2020/01/05 10:00:00\n\nfirst\n\n2020/01/06 10:00:00\n\nsecond\n\n"
                                            "2020/01/07 10:00:00\n\nthird\n\n"));
  const wxString question =
      "The import is still at work.\n\nQuit and stop the import? The diary then stays as it was before the import.";
  const struct {
    const char* why;
    bool closeBox;  // the close box through the display server, else Close()
    int answer;
  } cases[] = {
      {"Close(), OK: the import stops, tells what it stored, the program ends", false, wxID_OK},
      {"Close(), Cancel: the import stores every record, the program stays", false, wxID_CANCEL},
      {"the close box over the modal import dialog, OK", true, wxID_OK},
      {"the close box over the modal import dialog, Cancel", true, wxID_CANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(!wxFileExists(m_program.Abs("kestrum/data/2020/202001.txt")) ||
                wxRemoveFile(m_program.Abs("kestrum/data/2020/202001.txt")));
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    m_frame = new PA_TavimorMain(nullptr);
    const wxWeakRef<PA_TavimorMain> frame(m_frame);
    if (c.closeBox) {
      m_frame->Show();
      ASSERT_TRUE(WaitUntil([&] { return m_frame->IsShownOnScreen(); }));
    }

    // The worker waits before it stores the second record: the hook's fifth call of the run, after
    // the three records were read and the first stored.
    Gate secondRecord;
    std::atomic<int> steps{0};
    std::atomic<bool> held{false};
    const auto holdAtTheSecondRecord = [&] {
      SetImportStepHook([&] {
        if (wxIsMainThread() || ++steps != 5) return;
        held = true;
        secondRecord.Wait();
      });
    };
    std::vector<ShownBox> asked, told;
    const WatchProgress closing(
        [&](wxGenericProgressDialog& shown) { return held && shown.GetMessage().StartsWith("Records done: 1 of 3"); },
        [&](wxGenericProgressDialog&) {
          if (c.closeBox) EXPECT_TRUE(ClickCloseBox(m_frame));
          else m_frame->Close();
        },
        [&] { secondRecord.Open(); });
    std::optional<AnswerEveryBox> boxes;
    if (c.closeBox) boxes.emplace(wxID_YES, c.answer);
    const auto askedNow = [&] { return boxes ? boxes->Shown().size() : asked.size(); };
    // Once answered, the worker goes on; after an OK, a second close comes first.
    const WatchProgress answered([&](wxGenericProgressDialog&) { return askedNow() > 0; },
                                 [&](wxGenericProgressDialog&) {
                                   if (c.answer == wxID_OK && frame) m_frame->Close();
                                   secondRecord.Open();
                                 },
                                 [&] { secondRecord.Open(); });
    const auto importWithForce = [&](KestrumInport* dialog) {
      ASSERT_TRUE(dialog->LoadInputFile(m_program.Abs("in.txt")));
      holdAtTheSecondRecord();
      Press(dialog, "ID_BUTTON6");
    };
    if (c.closeBox) {
      WithShownModal<KestrumInport>([&] { ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT); },
                                    [&](KestrumInport& dialog) { importWithForce(&dialog); });
    } else if (c.answer == wxID_OK) {
      wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                    ExpectDialog<KestrumInport>(importWithForce), ExpectMessage(&asked, c.answer),
                    ExpectMessage(&told));
    } else {
      wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_IMPORT),
                    ExpectDialog<KestrumInport>(importWithForce), ExpectMessage(&asked, c.answer),
                    ExpectMessage(&told));
    }
    SetImportStepHook({});
    PumpEvents();
    EXPECT_TRUE(closing.Acted());
    EXPECT_TRUE(answered.Acted());
    if (boxes) {
      asked.assign(boxes->Shown().begin(), boxes->Shown().begin() + std::min<size_t>(1, boxes->Shown().size()));
      told.assign(boxes->Shown().begin() + asked.size(), boxes->Shown().end());
      boxes.reset();
    }
    ASSERT_EQ(asked.size(), 1u) << "asked once";
    EXPECT_EQ(asked[0].message, question);
    EXPECT_EQ(asked[0].caption, "Quit");
    const size_t stored = Index().ReadMonthFile("202001.txt").size();
    if (c.answer == wxID_OK) {
      EXPECT_EQ(stored, 0u) << "the import stopped before its writes: the diary stands as it was";
      ASSERT_EQ(told.size(), 1u) << ShownText(told);
      EXPECT_EQ(told[0].message, "The import was cancelled; the diary stands as it was.\n");
      EXPECT_FALSE(frame) << "the program ends";
      m_frame = nullptr;
    } else {
      EXPECT_EQ(stored, 3u) << "the import went on to its end";
      ASSERT_EQ(told.size(), 1u) << ShownText(told);
      EXPECT_EQ(told[0].message, "Records stored: 3\n");
      ASSERT_TRUE(frame) << "the program stays";
      EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), "Finished Import");
      EXPECT_TRUE(m_frame->IsEnabled() && m_frame->GetMenuBar()->IsEnabled()) << "the frame takes input again";
    }
  }
}

}  // namespace
