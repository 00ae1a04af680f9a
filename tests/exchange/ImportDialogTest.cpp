// The import dialog: its fresh state, the enabling rules, the size and position steps, the input
// file (chosen or typed) and the picture folder it proposes, Analysis, Import and Force, the save
// under its progress dialog, and the keyword list and editor.

#include "ExchangeFixture.h"
#include "engine/DiaryLock.h"
#include "exchange/ExportWriter.h"
#include "exchange/ImportRecords.h"
#include "exchange/KestrumInport.h"
#include "support/CommonDialogs.h"
#include "support/KeywordEditorAnswer.h"
#include "support/Driver.h"
#include "support/Gate.h"
#include "support/ProgressDialogs.h"
#include "support/LargePictures.h"
#include "support/ScratchFolder.h"
#include "support/StandInDecoder.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>


namespace {

class ImportDialogTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    PinTimeZone();
    DiaryWindowTest::SetUp();
  }
  KestrumInport* Open() {
    m_dialog = new KestrumInport(m_frame, -1);
    m_dialog->Show();
    return m_dialog;
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    PumpEvents();
  }
  template <class T = wxWindow>
  T* Control(const char* name) {
    return Named<T>(m_dialog, name);
  }
  bool Enabled(const char* name) { return Control(name)->IsEnabled(); }
  bool Checked(const char* name) { return Control<wxCheckBox>(name)->GetValue(); }
  wxString Value(const char* name) { return Control<wxTextCtrl>(name)->GetValue(); }
  void Format(const char* name) { ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX1"), name); }
  void Spin(wxEventType type) {
    wxSpinEvent event(type, Control("ID_SPINBUTTON1")->GetId());
    event.SetEventObject(Control("ID_SPINBUTTON1"));
    Control("ID_SPINBUTTON1")->GetEventHandler()->ProcessEvent(event);
  }
  // Writes the input file and chooses it through the file dialog.
  void ChooseFile(const char* name, const std::string& bytes) {
    ASSERT_TRUE(m_program.WriteFile(name, bytes));
    wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON3"), ExpectFile(m_program.Abs(name)));
  }
  std::string Month() { return m_program.ReadFile("kestrum/data/2019/201909.txt"); }

  KestrumInport* m_dialog = nullptr;
};

const char* const kPictureFolderControls[] = {"ID_STATICTEXT1", "ID_BUTTON4", "ID_STATICTEXT7", "ID_TEXTCTRL4"};
const char* const kLayoutControls[] = {"ID_STATICTEXT8",  "ID_TEXTCTRL5",    "ID_SPINBUTTON1", "ID_STATICTEXT9",
                                       "ID_RADIOBUTTON1", "ID_RADIOBUTTON2", "ID_RADIOBUTTON3", "ID_CHECKBOX_LINKPHOTO"};

TEST_F(ImportDialogTest, OpensFresh) {
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "alpha\nbeta\n"));
  Open();
  EXPECT_EQ(m_dialog->GetTitle(), "Import");
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX1")->GetValue(), "Simple-1");
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX1")->GetCount(), 9u);
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX2")->GetValue(), "UTF8");
  EXPECT_EQ(Value("ID_TEXTCTRL1"), "$date\n$weather\n$diary\n\n");
  for (const char* name : kPictureFolderControls) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : kLayoutControls) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_TRUE(Checked("ID_CHECKBOX_CHANGEIMAGESETTING"));
  EXPECT_FALSE(Enabled("ID_CHECKBOX_CHANGEIMAGESETTING"));
  EXPECT_TRUE(Control<wxRadioButton>("ID_RADIOBUTTON1")->GetValue());
  EXPECT_EQ(Value("ID_TEXTCTRL5"), "200");
  EXPECT_TRUE(Checked("ID_CHECKBOX_LINKPHOTO"));
  EXPECT_FALSE(Enabled("ID_CHOICE1"));
  EXPECT_EQ(Control<wxChoice>("ID_CHOICE1")->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Control<wxChoice>("ID_CHOICE1")->GetString(23), "23:00");
  EXPECT_EQ(Control<wxListBox>("ID_LISTBOX_KEYWORD")->GetCount(), 2u);
  for (const char* name : {"ID_LISTBOX_KEYWORD", "ID_BITMAPBUTTON_SELECTCLEAR", "ID_BUTTON5"})
    EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("ID_TEXTCTRL6"));
  EXPECT_EQ(Value("ID_TEXTCTRL6"), "<return>");
  EXPECT_FALSE(m_dialog->m_imported);
}

TEST_F(ImportDialogTest, PictureReturnAndTimeControlsFollowTheirBoxesAndTheFormat) {
  Open();
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  for (const char* name : kPictureFolderControls) EXPECT_TRUE(Enabled(name)) << name;
  for (const char* name : kLayoutControls) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("ID_CHECKBOX_CHANGEIMAGESETTING"));

  Format("Tavimor-Format");
  for (const char* name : kLayoutControls) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("ID_CHECKBOX_CHANGEIMAGESETTING"));
  EXPECT_FALSE(Checked("ID_CHECKBOX_CHANGEIMAGESETTING"));
  EXPECT_FALSE(Enabled("ID_CHECKBOX4"));
  EXPECT_FALSE(Enabled("ID_TEXTCTRL6"));
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_CHANGEIMAGESETTING"), true);
  for (const char* name : kLayoutControls) EXPECT_TRUE(Enabled(name)) << name;

  Format("Simple-3");
  EXPECT_EQ(Value("ID_TEXTCTRL1"), "$date\n$weather\n$diary\n$image\n\n");
  EXPECT_TRUE(Checked("ID_CHECKBOX_CHANGEIMAGESETTING"));
  EXPECT_FALSE(Enabled("ID_CHECKBOX_CHANGEIMAGESETTING"));
  EXPECT_TRUE(Enabled("ID_CHECKBOX4"));
  EXPECT_TRUE(Enabled("ID_TEXTCTRL6")) << "the text is enabled also while its box is unchecked";

  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX3"), true);
  EXPECT_TRUE(Enabled("ID_CHOICE1"));
  ChooseItem(Control<wxChoice>("ID_CHOICE1"), 7);
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX3"), false);
  EXPECT_EQ(Control<wxChoice>("ID_CHOICE1")->GetSelection(), wxNOT_FOUND);
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX3"), true);
  EXPECT_EQ(Control<wxChoice>("ID_CHOICE1")->GetSelection(), wxNOT_FOUND);

  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX2"), true);
  EXPECT_TRUE(Enabled("ID_LISTBOX_KEYWORD"));
  EXPECT_TRUE(Enabled("ID_BUTTON5"));
}

TEST_F(ImportDialogTest, SizeStepsStayWithinTheirBoundsAndMoveThePosition) {
  Open();
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  ClickRadio(Control<wxRadioButton>("ID_RADIOBUTTON3"));
  Spin(wxEVT_SPIN_UP);
  EXPECT_EQ(Value("ID_TEXTCTRL5"), "240");
  EXPECT_TRUE(Control<wxRadioButton>("ID_RADIOBUTTON2")->GetValue()) << "above 200 the picture is centred";
  EXPECT_FALSE(Enabled("ID_RADIOBUTTON1"));
  EXPECT_FALSE(Enabled("ID_RADIOBUTTON3"));
  for (int i = 0; i < 10; ++i) Spin(wxEVT_SPIN_UP);
  EXPECT_EQ(Value("ID_TEXTCTRL5"), "520");
  for (int i = 0; i < 8; ++i) Spin(wxEVT_SPIN_DOWN);
  EXPECT_EQ(Value("ID_TEXTCTRL5"), "200");
  EXPECT_TRUE(Control<wxRadioButton>("ID_RADIOBUTTON3")->GetValue()) << "the position chosen before comes back";
  EXPECT_TRUE(Enabled("ID_RADIOBUTTON1"));
  for (int i = 0; i < 10; ++i) Spin(wxEVT_SPIN_DOWN);
  EXPECT_EQ(Value("ID_TEXTCTRL5"), "40");
}

TEST_F(ImportDialogTest, AChosenFileIsShownWithItsProposedPictureFolder) {
  Open();
  ShownFileDialog shown;
  ASSERT_TRUE(m_program.WriteFile("my.diary.txt", "2019/09/12\n晴れ\nA\n\n"));
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON3"), ExpectFile(m_program.Abs("my.diary.txt"), wxID_OK, &shown));
  EXPECT_EQ(shown.wildcard, "TXT file (*.txt)|*.txt|ALL file (*.*)|*");
  EXPECT_EQ(Value("ID_TEXTCTRL2"), m_program.Abs("my.diary.txt"));
  EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA"), wxString::FromUTF8("2019/09/12\n晴れ\nA\n\n"));
  EXPECT_EQ(Value("ID_TEXTCTRL4"), m_program.Abs("my_diary_txt_file"));

  // A changed encoding reads only the next file chosen.
  ASSERT_TRUE(m_program.WriteFile("sjis.txt", "2019/09/12\n\x90\xb0\x82\xea\nA\n\n"));
  ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX2"), "CP932 (Shift-JIS)");
  EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA"), wxString::FromUTF8("2019/09/12\n晴れ\nA\n\n"));
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON3"), ExpectFile(m_program.Abs("sjis.txt")));
  EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA"), wxString::FromUTF8("2019/09/12\n晴れ\nA\n\n"));

  // A cancelled file dialog changes nothing.
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON3"), ExpectFile("", wxID_CANCEL));
  EXPECT_EQ(Value("ID_TEXTCTRL2"), m_program.Abs("sjis.txt"));
}

TEST_F(ImportDialogTest, AnOversizedLineIsRefusedWhenOpened) {
  Open();
  ASSERT_TRUE(m_program.WriteFile("long.txt", std::string(kImportMaxLineChars + 1, 'a')));
  wxString message;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON3"), ExpectFile(m_program.Abs("long.txt")), ExpectMessage(&message));
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(Value("ID_TEXTCTRL2").empty());
  EXPECT_TRUE(Value("ID_TEXTCTRL_INPUTDATA").empty());
}

TEST_F(ImportDialogTest, AnalysisImportAndForce) {
  Open();
  // Nothing chosen: the commands do nothing.
  Press(m_dialog, "ID_BUTTON_ANALYSYS");
  Press(m_dialog, "ID_BUTTON6");
  EXPECT_TRUE(Value("ID_TEXTCTRL_ANSWER").empty());
  EXPECT_FALSE(m_dialog->m_imported);

  // A picture line holding a weather word fails the check: Import stores nothing and stays open.
  Format("Simple-3");
  ChooseFile("in.txt", "2019/09/12\n晴れ\nA\n雨\n\n");
  Press(m_dialog, "ID_BUTTON_ANALYSYS");
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"), "Format is different. Cannot import.");
  EXPECT_TRUE(Value("ID_TEXTCTRL3").StartsWith("$date=2019/09/12 (Thu) 00:00:00\n"));
  Press(m_dialog, "ID_BUTTON1");
  EXPECT_FALSE(m_dialog->m_imported);
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_TRUE(Month().empty());

  // Choosing a format empties the verdict and the report.
  Format("Simple-1");
  EXPECT_TRUE(Value("ID_TEXTCTRL_ANSWER").empty());
  EXPECT_TRUE(Value("ID_TEXTCTRL3").empty());
  Format("Simple-3");

  // Force stores without the check and closes (without the pictures, the record names none).
  AnswerEveryBox boxes;
  const int result = RunModal(*m_dialog, [this] { Press(m_dialog, "ID_BUTTON6"); });
  EXPECT_NE(result, wxID_ABORT) << "Force closes the dialog";
  EXPECT_TRUE(m_dialog->m_imported);
  EXPECT_EQ(Month(), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|Sun||A||L||||\n"));
}

// A native file cut inside its last record: Analysis and Import name the damaged line, and Import
// stores nothing.
TEST_F(ImportDialogTest, ANativeFileCutShortIsNamedAndNotImported) {
  Open();
  Format("Tavimor-Format");
  ChooseFile("in.txt", Bytes("5|1001|2019/09/12 (Thu) 10:00:00|Sun||A||L||||\n5|1002|2019/09/13 (Fri) 10:00:00|Sun||B"));
  const wxString verdict = "Format is different. Cannot import. Damaged lines with fields missing: 1 (the first is line 2)";
  Press(m_dialog, "ID_BUTTON_ANALYSYS");
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"), verdict);
  Press(m_dialog, "ID_BUTTON1");
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"), verdict);
  EXPECT_FALSE(m_dialog->m_imported);
  EXPECT_TRUE(Month().empty());
}

TEST_F(ImportDialogTest, ImportOfAFittingFileClosesAndAnImportThatStoresNothingStaysOpen) {
  Open();
  ChooseFile("in.txt", "2019/09/12\n晴れ\nA\n\n");
  Press(m_dialog, "ID_BUTTON_ANALYSYS");
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"),
            "It can be able to import. The analysis is a simple estimate. Please check the following items.");
  {
    // The records stored are told though none was skipped.
    AnswerEveryBox boxes;
    const int result = RunModal(*m_dialog, [this] { Press(m_dialog, "ID_BUTTON1"); });
    EXPECT_NE(result, wxID_ABORT);
    EXPECT_EQ(ShownText(boxes.Shown()), "Records stored: 1\n|Import");
  }
  EXPECT_TRUE(m_dialog->m_imported);
  m_dialog->Destroy();

  // The same file again: every record is already stored, so nothing is and the dialog stays; its
  // verdict line tells what the import found, never that the file's format is wrong.
  Open();
  ChooseFile("in.txt", "2019/09/12\n晴れ\nA\n\n");
  wxString message;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON1"), ExpectMessage(&message));
  EXPECT_TRUE(message.Contains("1")) << message;
  EXPECT_FALSE(m_dialog->m_imported);
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"), "Records stored: 0 Records already in the diary, skipped: 1");
}

// The import run twice into one day, each file with two records and their pictures: the second
// file's records take ids the day does not hold yet, so each id stands once in the day and every
// record's pictures are stored under its own id, none kept back. The day stays in time order.
TEST_F(ImportDialogTest, ASecondImportIntoADayStoresItsRecordsUnderIdsAndPicturesOfTheirOwn) {
  const wxString pictures = m_program.Abs("pictures");
  ASSERT_TRUE(wxFileName::Mkdir(pictures, 0755, wxPATH_MKDIR_FULL));
  const wxSize sizes[] = {{30, 20}, {40, 20}, {50, 20}, {60, 20}};
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(WriteBytes(pictures + wxString::Format("/p%d.png", i + 1), PngOfSize(sizes[i].x, sizes[i].y)));
  const auto import = [&](const char* name, const std::string& bytes) {
    Open();
    Format("Simple-3");
    ChooseFile(name, bytes);
    ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
    Control<wxTextCtrl>("ID_TEXTCTRL4")->ChangeValue(pictures);
    // The message tells the records stored, and nothing more: none of the pictures is kept back.
    AnswerEveryBox boxes;
    Press(m_dialog, "ID_BUTTON1");
    EXPECT_EQ(ShownText(boxes.Shown()), "Records stored: 2\n|Import");
    EXPECT_TRUE(m_dialog->m_imported);
    EXPECT_FALSE(m_dialog->IsShown());
    m_dialog->Destroy();
    m_dialog = nullptr;
  };
  import("first.txt", "2026/12/16 01:49:34\n\nfirst\np1.png\n\n2026/12/16 02:00:00\n\nsecond\np2.png\n\n");
  import("second.txt", "2026/12/16 00:30:00\n\nthird\np3.png\n\n2026/12/16 09:00:00\n\nfourth\np4.png\n\n");

  const wxArrayString day = Index().ReadMonthFile("202612.txt");
  wxArrayString texts;
  for (const wxString& line : day) texts.Add(Index().GetRecordField(line, "diary"));
  EXPECT_EQ(wxJoin(texts, ' '), "third first second fourth");
  std::set<wxString> ids;
  for (const wxString& line : day) {
    const wxString id = Index().GetRecordField(line, "id");
    SCOPED_TRACE(Readable(line));
    EXPECT_TRUE(ids.insert(id).second) << "each id once a day";
    const wxString stem = "20261216_" + id;
    EXPECT_EQ(Index().GetRecordField(line, "image"), stem + "_lin.png");
    EXPECT_EQ(Index().GetRecordField(line, "imageorg"), stem + "_org.png");
  }
  EXPECT_EQ(ids, (std::set<wxString>{"0001", "0002", "0003", "0004"}));
  // Each picture under the id of the record that brought it.
  const struct {
    const char* diary;
    wxSize size;
  } brought[] = {{"first", sizes[0]}, {"second", sizes[1]}, {"third", sizes[2]}, {"fourth", sizes[3]}};
  for (const auto& record : brought) {
    SCOPED_TRACE(record.diary);
    wxString image;
    for (const wxString& line : day)
      if (Index().GetRecordField(line, "diary") == record.diary) image = Index().GetRecordField(line, "image");
    EXPECT_EQ(PictureSize(DiaryPath("data/2026/img/" + image)), record.size);
    EXPECT_EQ(PictureSize(DiaryPath("data/2026/img/" + image.BeforeLast('_') + "_org.png")), record.size);
  }
}

TEST_F(ImportDialogTest, ATypedSizeOutsideTheStepsIsRefusedBeforeAnythingRuns) {
  Open();
  ChooseFile("in.txt", "2019/09/12\n晴れ\nA\n\n");
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  Control<wxTextCtrl>("ID_TEXTCTRL5")->ChangeValue("big");
  wxString message;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON6"), ExpectMessage(&message));
  EXPECT_EQ(message, "The photo size must be a number from 40 to 520.");
  EXPECT_FALSE(m_dialog->m_imported);
  EXPECT_TRUE(Month().empty());
}

TEST_F(ImportDialogTest, TheKeywordEditorRefreshesTheListOnlyAfterItsOKKeepingTheChosenKeywords) {
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "alpha\nbeta\n"));
  Open();
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX2"), true);
  auto* list = Control<wxListBox>("ID_LISTBOX_KEYWORD");
  list->SetSelection(1);
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON5"), wxExpectModal<A_KeywordEditor>("ID_BUTTON4", "x\ny\nz"),
                ExpectMessage(&shown, wxID_NO));
  EXPECT_EQ(shown.size(), 1u) << "Cancel asks about the changed list";
  EXPECT_EQ(list->GetCount(), 2u) << "Cancel keeps the list";
  EXPECT_TRUE(list->IsSelected(1));
  EXPECT_EQ(m_dialog->SelectedKeywords(), "beta ");

  // OK keeps the chosen keywords the new list still holds, in their new places.
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON5"), wxExpectModal<A_KeywordEditor>("ID_BUTTON3", "x\nbeta\nz"));
  EXPECT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(2), "z");
  EXPECT_EQ(m_dialog->SelectedKeywords(), "beta ");

  // ... and only those: a chosen keyword the editor deleted is chosen no more.
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON5"), wxExpectModal<A_KeywordEditor>("ID_BUTTON3", "x\ny\nz"));
  EXPECT_EQ(list->GetCount(), 3u);
  wxArrayInt selected;
  EXPECT_EQ(list->GetSelections(selected), 0);
}

}  // namespace

namespace {

// The progress dialog that stands over the windows, if one does.
wxGenericProgressDialog* ShownProgress() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* progress = dynamic_cast<wxGenericProgressDialog*>(window); progress && progress->IsShown())
      return progress;
  return nullptr;
}

// What a window's labels say, one per line.
wxString Labels(wxWindow* window) {
  wxString text;
  for (wxWindow* child : window->GetChildren())
    if (auto* label = dynamic_cast<wxStaticText*>(child)) text << label->GetLabel() << "\n";
  return text;
}

// Answers a message box with OK, keeping what it said and whether it came up on the dialogs' thread.
class ExpectMessageOnThread : public wxExpectModalBase<wxMessageDialog, ExpectMessageOnThread> {
 public:
  ExpectMessageOnThread(std::vector<ShownBox>* shown, bool* allOnTheDialogsThread)
      : m_shown(shown), m_allOnTheDialogsThread(allOnTheDialogsThread) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    m_shown->push_back({dialog->GetMessage(), dialog->GetTitle(), ButtonLabels(dialog), wxString()});
    if (!wxIsMainThread()) *m_allOnTheDialogsThread = false;
    return wxID_OK;
  }

 private:
  std::vector<ShownBox>* m_shown;
  bool* m_allOnTheDialogsThread;
};

// A save whose second record's picture a stand-in decoder holds: the first record has none, the
// third a small one. While it is held, `whileHeld` runs once from the dialogs' event loop.
class HeldImportTest : public ImportDialogTest {
 protected:
  void SetUp() override {
    ImportDialogTest::SetUp();
    ASSERT_TRUE(WriteLargeJpeg(m_pictures.Path() + "/held.jpg", 6000, 4000));
    ASSERT_TRUE(WriteBytes(wxString::FromUTF8(m_pictures.Path() + "/small.png"), PngOfSize(30, 20)));
    Open();
    Format("Simple-3");
    ChooseFile("in.txt", "2019/09/12 10:00:00\n\nfirst\n\n\n2019/09/13 10:00:00\n\nsecond\nheld.jpg\n\n"
                         "2019/09/14 10:00:00\n\nthird\nsmall.png\n\n");
    ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
    Control<wxTextCtrl>("ID_TEXTCTRL4")->ChangeValue(wxString::FromUTF8(m_pictures.Path()));
    m_decoder = StandInDecoderFolder(m_decoderFolder, HoldsUntilLetGo());
    ASSERT_FALSE(m_decoder.empty());
    pictures::StartDecoder(wxString::FromUTF8(m_decoder));
  }

  // Runs `force` (which presses Force and answers what follows); `whileHeld` runs once the progress
  // dialog tells the held picture and the decoder holds it. The decoder is let go after it, once the
  // dialog tells `thenTold` when that is given (and in any case after 20 s, as a failure).
  void WhileHeld(const std::function<void(wxGenericProgressDialog&)>& whileHeld, const std::function<void()>& force,
                 const wxString& thenTold = wxString()) {
    wxStopWatch watch;
    bool acted = false;
    bool done = false;
    wxTimer script;
    script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (done) return;
      wxGenericProgressDialog* progress = ShownProgress();
      if (watch.Time() > 20000) {
        ADD_FAILURE() << "the progress dialog never told " << (acted ? thenTold : "the held picture");
        done = LetDecoderGo(m_decoder);
        return;
      }
      if (!acted) {
        if (!progress || !DecoderHolds(m_decoder) || !Labels(progress).Contains("held.jpg")) return;
        acted = true;
        whileHeld(*progress);
      }
      if (!thenTold.empty() && !(progress && Labels(progress).Contains(thenTold))) return;
      done = true;
      EXPECT_TRUE(LetDecoderGo(m_decoder));
    });
    script.Start(20);
    force();
    script.Stop();
    EXPECT_TRUE(done);
    EXPECT_EQ(ShownProgress(), nullptr) << "the progress dialog goes with the run";
  }

  wxArrayString DiaryPictures() {
    wxArrayString files;
    if (wxDirExists(DiaryPath("data/2019/img")))
      wxDir::GetAllFiles(DiaryPath("data/2019/img"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    files.Sort();
    return files;
  }

  BuiltDecoderAfterwards m_restore;
  ScratchFolder m_pictures{"tavimor-import-pictures"};
  ScratchFolder m_decoderFolder{"tavimor-decoder"};
  std::string m_decoder;
};

// The save runs away from the dialogs' thread: while the decoder holds the second record's picture,
// the progress dialog tells one record done of three and the picture at work, and the import
// dialog handles its events. Cancel then says the import stops once that record has its picture;
// it stores no record, writes no month, leaves no picture, and says so; the dialog stays open.
TEST_F(HeldImportTest, CancelStoresNoRecordAndSaysSo) {
  wxString told;
  bool answered = false;
  std::vector<ShownBox> shown;
  WhileHeld(
      [&](wxGenericProgressDialog& progress) {
        told = Labels(&progress);
        m_dialog->CallAfter([&answered] { answered = true; });
        EXPECT_TRUE(WaitUntil([&answered] { return answered; }));
        Press(progress.FindWindow(wxID_CANCEL));
      },
      [&] { wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON6"), ExpectMessage(&shown)); },
      // Told while the decoder still holds the picture.
      "Cancelling: the diary stays as it was.\nThe import stops once the record at work has brought its pictures.");
  EXPECT_TRUE(told.Contains("Records done: 1 of 3\nFile: held.jpg")) << told;
  EXPECT_TRUE(answered) << "the import dialog answers while the picture is held";
  EXPECT_EQ(ShownText(shown), "The import was cancelled; the diary stands as it was.\n|Import");
  EXPECT_EQ(Month(), "");
  EXPECT_TRUE(DiaryPictures().empty()) << wxJoin(DiaryPictures(), ' ');
  EXPECT_FALSE(m_dialog->m_imported);
  EXPECT_TRUE(m_dialog->IsShown());
}

// A write the diary's lock refuses while the run is away is refused as on the dialogs' thread, and
// the lock's message is shown on that thread once the run is done, with what was not stored.
TEST_F(HeldImportTest, WritesRefusedDuringTheRunAreToldOnTheDialogsThread) {
  const wxString data = DiaryPath("data");
  ASSERT_TRUE(wxFileName::Mkdir(data, 0755, wxPATH_MKDIR_FULL));
  ASSERT_EQ(DiaryLock::OfOpenDiary().Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
  std::vector<ShownBox> shown;
  bool toldOnTheDialogsThread = true;
  WhileHeld([&](wxGenericProgressDialog&) { ASSERT_EQ(chmod(data.fn_str(), 0777), 0); },
            [&] {
              wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON6"), ExpectMessageOnThread(&shown, &toldOnTheDialogsThread),
                            ExpectMessageOnThread(&shown, &toldOnTheDialogsThread));
            });
  chmod(data.fn_str(), 0755);
  DiaryLock::OfOpenDiary().Release();
  ASSERT_EQ(shown.size(), 2u) << ShownText(shown);
  EXPECT_TRUE(shown[0].message.Contains(data)) << shown[0].message;
  EXPECT_TRUE(shown[1].message.Contains("Records that could not be written to the diary: 3")) << shown[1].message;
  EXPECT_TRUE(toldOnTheDialogsThread);
  EXPECT_TRUE(Month().empty());
  EXPECT_FALSE(m_dialog->m_imported);
}

// The path typed into "Input file:" is the input, as the Open button's choice is: Analysis reads
// it and Force imports it; a typed path that names no file is told and changes nothing.
TEST_F(ImportDialogTest, ATypedInputPathIsWhatTheCommandsRead) {
  Open();
  ChooseFile("a.txt", "2019/09/12\n\nchosen\n\n");
  ASSERT_TRUE(m_program.WriteFile("b.txt", "2019/09/13\n\ntyped\n\n"));
  auto* field = Control<wxTextCtrl>("ID_TEXTCTRL2");
  field->Clear();
  ASSERT_TRUE(TypeIntoField(field, m_program.Abs("b.txt").utf8_str()));
  Press(m_dialog, "ID_BUTTON_ANALYSYS");
  EXPECT_TRUE(Value("ID_TEXTCTRL3").Contains("$diary=typed\n")) << Value("ID_TEXTCTRL3");
  EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA"), "2019/09/13\n\ntyped\n\n");
  EXPECT_EQ(Value("ID_TEXTCTRL4"), m_program.Abs("b_txt_file"));

  // A picture folder typed before the typed path is read stays the user's choice.
  ASSERT_TRUE(m_program.WriteFile("c.txt", "2019/09/14\n\nthird\n\n"));
  field->ChangeValue(m_program.Abs("c.txt"));
  Control<wxTextCtrl>("ID_TEXTCTRL4")->ChangeValue(m_program.Abs("my pictures"));
  Press(m_dialog, "ID_BUTTON_ANALYSYS");
  EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA"), "2019/09/14\n\nthird\n\n");
  EXPECT_EQ(Value("ID_TEXTCTRL4"), m_program.Abs("my pictures"));

  field->ChangeValue(m_program.Abs("missing.txt"));
  wxString message;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON6"), ExpectMessage(&message));
  EXPECT_EQ(message, "There is no file to import at this path:\n" + m_program.Abs("missing.txt"));
  EXPECT_TRUE(Month().empty());
  EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA"), "2019/09/14\n\nthird\n\n");

  field->ChangeValue(m_program.Abs("b.txt"));
  AnswerEveryBox boxes;
  RunModal(*m_dialog, [this] { Press(m_dialog, "ID_BUTTON6"); });
  EXPECT_EQ(Month(), Bytes("5|0001|2019/09/13 (Fri) 00:00:00|||typed||L||||\n"));
}

// A diary's own "List-comma" export with its pictures, typed into "Input file:" and imported into
// the diary emptied, brings each record's own picture back (told by its size), in every pair of the
// languages the program ships: the pictures are read beside the file the command reads.
TEST_F(ImportDialogTest, ATypedPathImportsThePicturesBesideItsFile) {
  const wxString locale = m_program.Abs("share/tavimor/locale");
  const wxSize sizes[] = {{30, 20}, {40, 20}, {50, 20}};
  const struct {
    const char* writtenIn;
    const char* importedIn;
  } languages[] = {{"en", "en"}, {"ja", "ja"}, {"en", "ja"}, {"ja", "en"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(std::string("written in ") + language.writtenIn + ", imported in " + language.importedIn);
    wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
    {
      const InterfaceLanguage written(locale, language.writtenIn);
      for (int i = 0; i < 3; ++i) {
        const wxString id = wxString::Format("%04d", 101 + i);
        const wxString org = "201909" + wxString::Format("%02d", i + 1) + "_" + id + "_org.png";
        ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + org), sizes[i].x, sizes[i].y));
        ASSERT_FALSE(Index()
                         .AppendRecord(KeyLines(id, wxString::Format("2019/09/%02d 10:00:00", i + 1),
                                                wxString::Format("with picture %d", i + 1), "Sun", "", "", org))
                         .empty());
      }
      ASSERT_FALSE(Index().AppendRecord(KeyLines("0104", "2019/09/04 10:00:00", "without a picture")).empty());
      ExportOptions out;
      out.formatName = "List-comma";
      out.imageCheck = true;
      Index index;
      ASSERT_TRUE(SaveExport(index, out, index.ReadMonthFile("201909.txt"), m_program.Abs("diary.txt")).written);
    }
    wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);

    const InterfaceLanguage imported(locale, language.importedIn);
    Open();
    Format("List-comma");
    ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
    ASSERT_TRUE(TypeIntoField(Control<wxTextCtrl>("ID_TEXTCTRL2"), m_program.Abs("diary.txt").utf8_str()));
    AnswerEveryBox boxes;
    Press(m_dialog, "ID_BUTTON1");
    EXPECT_EQ(ShownText(boxes.Shown()), wxString::Format(_("Records stored: %d"), 4) + "\n|" + _("Import"));
    EXPECT_TRUE(m_dialog->m_imported);
    const wxArrayString stored = Index().ReadMonthFile("201909.txt");
    ASSERT_EQ(stored.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/" + Index().GetRecordField(stored[i], "imageorg"))), sizes[i]);
    }
    EXPECT_EQ(Index().GetRecordField(stored[3], "imageorg"), "");
    m_dialog->Destroy();
    m_dialog = nullptr;
  }
}

// After file A was chosen with "Open", file B typed takes B's pictures, never A's of the same name;
// a picture B's folder lacks is named in the end message, in the language the program shows.
TEST_F(ImportDialogTest, ATypedFileTakesItsOwnPicturesNeverThoseOfTheFileChosenBefore) {
  ASSERT_TRUE(MakePicture(m_program.Abs("a_txt_file/p.png"), 30, 20));
  ASSERT_TRUE(MakePicture(m_program.Abs("a_txt_file/q.png"), 30, 20));
  ASSERT_TRUE(MakePicture(m_program.Abs("b_txt_file/p.png"), 60, 20));
  ASSERT_TRUE(m_program.WriteFile("b.txt", "2019/09/13\n\nB\np.png\n\n2019/09/14\n\nC\nq.png\n\n"));
  const wxString locale = m_program.Abs("share/tavimor/locale");
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    const InterfaceLanguage shown(locale, language);
    wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
    Open();
    Format("Simple-3");
    ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
    ChooseFile("a.txt", "2019/09/12\n\nA\np.png\n\n");
    EXPECT_EQ(Value("ID_TEXTCTRL4"), m_program.Abs("a_txt_file"));
    auto* field = Control<wxTextCtrl>("ID_TEXTCTRL2");
    field->Clear();
    ASSERT_TRUE(TypeIntoField(field, m_program.Abs("b.txt").utf8_str()));
    AnswerEveryBox boxes;
    Press(m_dialog, "ID_BUTTON1");
    const wxString told = ShownText(boxes.Shown());
    EXPECT_NE(told.find(wxString::Format(_("Records stored without their picture, which the picture folder does not "
                                           "hold: %d"),
                                         1) +
                        "\n  " + Index().FormatDateTimeWithWeekday(wxDateTime(14, wxDateTime::Sep, 2019)) + ": " +
                        m_program.Abs("b_txt_file/q.png") + "\n"),
              wxString::npos)
        << told;
    const wxArrayString stored = Index().ReadMonthFile("201909.txt");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(Index().GetRecordField(stored[0], "diary"), "B");
    EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/" + Index().GetRecordField(stored[0], "imageorg"))), wxSize(60, 20))
        << "B's own picture";
    EXPECT_EQ(Index().GetRecordField(stored[1], "imageorg"), "") << "never A's q.png";
    m_dialog->Destroy();
    m_dialog = nullptr;
  }
}

// A file holding a zero byte (a UTF-16 file read as UTF-8, too) is shown with each such character as
// its sign, the analysis says why it cannot be imported, and Import says so and stores nothing; a
// file of no lines is told as one, in the language the program shows.
TEST_F(ImportDialogTest, AFileOfZeroBytesIsShownAndToldNeverImportedWithoutAWord) {
  const wxString locale = m_program.Abs("share/tavimor/locale");
  const wxString sign = wxString(wxUniChar(0x2400));
  const struct {
    std::string bytes;
    wxString shown;
    int unreadable;
  } files[] = {
      {std::string("2019/09/12;;;;a\0b;\n2019/09/13;;;;c;\n", 36), "2019/09/12;;;;a" + sign + "b;\n2019/09/13;;;;c;\n", 1},
      {std::string("2\0" "0\0" "1\0" "9\0" "/\0" "0\0" "9\0" "/\0" "1\0" "2\0" ";\0;\0;\0;\0a\0;\0\n\0", 34),
       "2" + sign + "0" + sign + "1" + sign + "9" + sign + "/" + sign + "0" + sign + "9" + sign + "/" + sign + "1" + sign +
           "2" + sign + ";" + sign + ";" + sign + ";" + sign + ";" + sign + "a" + sign + ";" + sign + "\n" + sign + "\n",
       2},
  };
  for (const char* language : {"en", "ja"}) {
    SCOPED_TRACE(language);
    const InterfaceLanguage shown(locale, language);
    for (const auto& file : files) {
      Open();
      Format("List-semicolon");
      ChooseFile("zero.txt", file.bytes);
      EXPECT_EQ(Value("ID_TEXTCTRL_INPUTDATA").utf8_string(), file.shown.utf8_string());
      const wxString verdict = _("Format is different. Cannot import.") + " " +
                               wxString::Format(_("Lines not readable in this encoding: %d"), file.unreadable);
      Press(m_dialog, "ID_BUTTON_ANALYSYS");
      EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER").utf8_string(), verdict.utf8_string());
      Control<wxTextCtrl>("ID_TEXTCTRL_ANSWER")->Clear();
      Press(m_dialog, "ID_BUTTON1");
      EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"), verdict);
      EXPECT_TRUE(m_dialog->IsShown());
      EXPECT_FALSE(m_dialog->m_imported);
      EXPECT_TRUE(Month().empty());
      m_dialog->Destroy();
      m_dialog = nullptr;
    }
    Open();
    ChooseFile("empty.txt", "");
    wxString message;
    wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON1"), ExpectMessage(&message));
    EXPECT_EQ(message, wxString::Format(_("The file holds no lines to import:\n%s"), m_program.Abs("empty.txt")));
    m_dialog->Destroy();
    m_dialog = nullptr;
  }
}

// A click on a keyword toggles that one and leaves the others chosen, as the other keyword lists do.
TEST_F(ImportDialogTest, AClickTogglesOneKeyword) {
  ASSERT_TRUE(m_program.WriteFile(KeywordList(), "alpha\nbeta\ngamma\n"));
  Open();
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX2"), true);
  auto* list = Control<wxListBox>("ID_LISTBOX_KEYWORD");
  wxUIActionSimulator user;
  const auto click = [&](int row, bool selectedAfter) {
    wxPoint at;
    ASSERT_TRUE(WaitUntil([&] { return RowOnScreen(list, row, &at); }));
    ASSERT_TRUE(MovePointer(user, at));
    user.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return list->IsSelected(row) == selectedAfter; })) << row;
  };
  click(0, true);
  click(2, true);
  EXPECT_EQ(m_dialog->SelectedKeywords(), "alpha gamma ");
  click(0, false);
  EXPECT_EQ(m_dialog->SelectedKeywords(), "gamma ");
}

}  // namespace

namespace {

// An export imported back after the interface language changed, with one record the diary lacks:
// the record it holds is known though its weekday reads "(Thu)" where the diary now writes "(木)".
// The box tells the records stored and those skipped, under the dialog's title, and the dialog
// closes as after an import.
TEST_F(ImportDialogTest, TheBoxTellsTheRecordsStoredAndThoseSkippedUnderItsTitle) {
  ASSERT_FALSE(Index().AppendRecord(KeyLines("1001", "2019/09/12 (Thu) 10:00:00", "held")).empty());
  const InterfaceLanguage japanese(m_program.Abs("share/tavimor/locale"), "ja");
  Open();
  Format("Tavimor-Format");
  ChooseFile("in.txt", Bytes("5|1001|2019/09/12 (Thu) 10:00:00|Sun|theme|held||L||||\n"
                             "5|1002|2019/09/13 (Fri) 10:00:00|Sun|theme|new||L||||\n"));
  AnswerEveryBox boxes;
  Press(m_dialog, "ID_BUTTON1");
  EXPECT_EQ(ShownText(boxes.Shown()),
            wxString::FromUTF8("保存した記録: 1\n日記に既にある記録 (スキップ): 1\n|インポート"))
      << "told in the language the program shows";
  EXPECT_TRUE(m_dialog->m_imported);
  EXPECT_FALSE(m_dialog->IsShown());
  EXPECT_EQ(Readable(Month()), Readable(Bytes("5|1001|2019/09/12 (Thu) 10:00:00|Sun|theme|held||L||||\n"
                                              "5|1002|2019/09/13 (\xE9\x87\x91) 10:00:00|Sun|theme|new||L||||\n")));
}

// The files an English diary's export writes, chosen in the dialog of the program shown in English:
// a first line of the record time and a weather label of several words ("Simple-2"), and a line
// whose weather and keywords hold commas and stand in quotes ("List-comma"), pass Analysis, and
// Import stores each record with its weather's code and its keywords.
TEST_F(ImportDialogTest, AnEnglishExportOfWeathersInSeveralWordsPassesAndImports) {
  const InterfaceLanguage english(m_program.Abs("share/tavimor/locale"), "en");
  const struct {
    const char* format;
    std::string file;
    std::string month;
  } files[] = {
      {"Simple-2",
       "2019/09/12 (Thu) 10:00:00 Sunny, then cloudy\nfirst\n\n2019/09/13 (Fri) 10:00:00 Cloudy and rainy\nsecond\n\n",
       "5|0001|2019/09/12 (Thu) 10:00:00|Sun_then_Cloud||first||L||||\n"
       "5|0002|2019/09/13 (Fri) 10:00:00|Cloud_part_Rain||second||L||||\n"},
      {"List-comma",
       "2019/09/12 (Thu) 10:00:00,\"Sunny, then cloudy\",,\"Tokyo,Osaka \",first,\n"
       "2019/09/13 (Fri) 10:00:00,Cloudy and rainy,,k ,second, more,\n",
       "5|0001|2019/09/12 (Thu) 10:00:00|Sun_then_Cloud||first|Tokyo^Osaka^|L||||\n"
       "5|0002|2019/09/13 (Fri) 10:00:00|Cloud_part_Rain||second, more|k^|L||||\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.format);
    wxRemoveFile(m_program.Abs("kestrum/data/2019/201909.txt"));
    if (m_dialog) m_dialog->Destroy();
    Open();
    Format(f.format);
    ChooseFile("in.txt", f.file);
    Press(m_dialog, "ID_BUTTON_ANALYSYS");
    EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"),
              "The file can be imported. The analysis is only an estimate; please check the items below.");
    AnswerEveryBox boxes;
    Press(m_dialog, "ID_BUTTON1");
    EXPECT_EQ(ShownText(boxes.Shown()), "Records stored: 2\n|Import");
    EXPECT_TRUE(m_dialog->m_imported);
    EXPECT_EQ(Readable(Month()), Readable(Bytes(f.month)));
  }
}

// The import's worker held at chosen steps of its run (the step hook's calls, counted from 1), one
// after the other, each until the test lets it go on. The window's thread is never held.
class HeldSteps {
 public:
  explicit HeldSteps(std::vector<int> at) : m_at(std::move(at)), m_gates(m_at.size()) {
    SetImportStepHook([this] {
      if (wxIsMainThread()) return;
      const int call = ++m_calls;
      for (size_t i = 0; i < m_at.size(); ++i) {
        if (m_at[i] != call) continue;
        m_holding = int(i);
        m_gates[i].Wait();
        m_holding = -1;
      }
    });
  }
  ~HeldSteps() {
    for (Gate& gate : m_gates) gate.Open();
    SetImportStepHook({});
  }
  HeldSteps(const HeldSteps&) = delete;
  HeldSteps& operator=(const HeldSteps&) = delete;

  // The hold the worker waits at now (its place in the list), -1 when it waits at none.
  int Holding() const { return m_holding; }
  void LetGo(int hold) { m_gates[size_t(hold)].Open(); }
  void LetAllGo() {
    for (Gate& gate : m_gates) gate.Open();
  }

 private:
  std::vector<int> m_at;
  std::vector<Gate> m_gates;
  std::atomic<int> m_calls{0};
  std::atomic<int> m_holding{-1};
};

// A file of many small records, larger than the file text shows at once: its records spread over the
// twelve months of 2019, each of its own second.
class LargeImportTest : public ImportDialogTest {
 protected:
  static constexpr int kRecords = 3000;
  // What each record's text says after its number.
  static constexpr const char* kText = ", a day as any other, written down late in the evening by the window";

  void SetUp() override {
    ImportDialogTest::SetUp();
    std::string text;
    for (int i = 0; i < kRecords; ++i) {
      char time[32];
      std::snprintf(time, sizeof time, "2019/%02d/%02d %02d:%02d:%02d", i % 12 + 1, i / 12 % 28 + 1, i / 336 % 24,
                    i % 60, i / 60 % 60);
      text += std::string(time) + "\n\nrecord " + std::to_string(i) + kText + "\n\n";
    }
    ASSERT_GT(text.size(), kImportMostShownChars);
    ASSERT_TRUE(m_program.WriteFile("large.txt", text));
    OpenWithTypedPath();
  }

  // A fresh dialog with the file's path typed into its input field, as a user gives a path.
  void OpenWithTypedPath() {
    if (m_dialog) m_dialog->Destroy();
    Open();
    Control<wxTextCtrl>("ID_TEXTCTRL2")->ChangeValue(m_program.Abs("large.txt"));
  }

  // The records the diary holds for 2019.
  size_t StoredRecords() {
    size_t stored = 0;
    for (int month = 1; month <= 12; ++month) stored += Index().ReadMonthFile(wxString::Format("2019%02d.txt", month)).size();
    return stored;
  }

  // Presses `button`; at each hold of `held`, once the progress dialog's text begins with the
  // matching `told`, a call posted to the window's thread is awaited (it is handled while the worker
  // waits), `whileHeld` runs with the hold's place and the worker goes on. Whether every hold was
  // seen so.
  bool PressWhileHeld(const char* button, HeldSteps& held, const std::vector<wxString>& told,
                      const std::function<void(size_t, wxGenericProgressDialog&)>& whileHeld = {}) {
    std::vector<bool> seen(told.size(), false);
    std::vector<wxString> shown(told.size());
    WatchProgress watch(
        [&](wxGenericProgressDialog& progress) {
          const int hold = held.Holding();
          if (hold < 0 || seen[size_t(hold)]) return false;
          shown[size_t(hold)] = progress.GetMessage();
          if (!progress.GetMessage().StartsWith(told[size_t(hold)])) return false;
          bool answered = false;
          m_dialog->CallAfter([&answered] { answered = true; });
          EXPECT_TRUE(WaitUntil([&answered] { return answered; })) << "the window's thread answers";
          seen[size_t(hold)] = true;
          if (whileHeld) whileHeld(size_t(hold), progress);
          held.LetGo(hold);
          // Looked at again from the next tick for the next hold.
          return std::find(seen.begin(), seen.end(), false) == seen.end();
        },
        [](wxGenericProgressDialog&) {}, [&held] { held.LetAllGo(); });
    Press(m_dialog, button);
    held.LetAllGo();
    for (size_t i = 0; i < told.size(); ++i)
      EXPECT_TRUE(seen[i]) << "hold " << i << ": awaited \"" << told[i] << "\", the dialog told \"" << shown[i] << "\"";
    return std::find(seen.begin(), seen.end(), false) == seen.end();
  }
};

// "Import" of a large file whose path was typed: the file is read, checked and stored on a worker
// under the progress dialog, whose count moves from the first record, while the window's thread
// answers (held at the read, at the second record checked and at the second record stored). The
// file text holds the file's first megabyte and a line that tells the lines not shown; every record
// is stored.
TEST_F(LargeImportTest, AFileIsReadCheckedAndStoredUnderItsProgressWhileTheWindowAnswers) {
  // The hook's steps: 1 the read; 2 .. kRecords + 1 the check; then the save's reading of the
  // records; then the records stored.
  HeldSteps held({1, 3, 2 * kRecords + 3});
  AnswerEveryBox boxes;
  const std::vector<wxString> told = {"Reading the file\nFile: large.txt", "Records checked: 1\nFile: large.txt",
                                      wxString::Format("Records done: 1 of %d\nFile: large.txt", kRecords)};
  EXPECT_TRUE(PressWhileHeld("ID_BUTTON1", held, told));
  EXPECT_EQ(ShownText(boxes.Shown()), wxString::Format("Records stored: %d\n|Import", kRecords));
  EXPECT_TRUE(m_dialog->m_imported);
  EXPECT_EQ(StoredRecords(), size_t(kRecords));

  const wxString shown = Value("ID_TEXTCTRL_INPUTDATA");
  EXPECT_LE(shown.length(), kImportMostShownChars + 100);
  EXPECT_TRUE(shown.StartsWith(wxString("2019/01/01 00:00:00\n\nrecord 0") + kText + "\n\n"));
  const int shownLines = int(shown.Freq('\n')) - 1;
  EXPECT_TRUE(shown.EndsWith(wxString::Format(
      "[%d more lines of the file are not shown here; the import reads them all.]\n", 4 * kRecords - shownLines)))
      << shown.Right(200);
}

// A Cancel is taken within the step at work, in the check as in the save: the progress dialog says
// at once that no record is stored and that the import stops at the next record (it brings no
// picture), and so it does: no record is stored, no month is written, the box says so and the
// dialog stays open.
TEST_F(LargeImportTest, CancelStopsAtTheNextRecordAndStoresNone) {
  const struct {
    const char* why;
    int step;
    wxString told;
  } cases[] = {
      {"in the check", 51, "Records checked: 49\n"},
      {"in the save", 2 * kRecords + 102, wxString::Format("Records done: 100 of %d\n", kRecords)},
  };
  const wxString cancelling = "Cancelling: the diary stays as it was.\nThe import stops at the next record.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    HeldSteps held({c.step});
    AnswerEveryBox boxes;
    const WatchProgress cancel(
        [&](wxGenericProgressDialog& progress) { return held.Holding() == 0 && progress.GetMessage().StartsWith(c.told); },
        [](wxGenericProgressDialog& progress) { Press(progress.FindWindow(wxID_CANCEL)); }, [&] { held.LetAllGo(); });
    const WatchProgress toldWhileHeld(
        [&](wxGenericProgressDialog& progress) { return held.Holding() == 0 && progress.GetMessage() == cancelling; },
        [&](wxGenericProgressDialog&) { held.LetAllGo(); }, [&] { held.LetAllGo(); });
    Press(m_dialog, "ID_BUTTON1");
    held.LetAllGo();
    EXPECT_TRUE(cancel.Acted());
    EXPECT_TRUE(toldWhileHeld.Acted());
    EXPECT_EQ(StoredRecords(), 0u);
    EXPECT_EQ(ShownText(boxes.Shown()), "The import was cancelled; the diary stands as it was.\n|Import");
    EXPECT_FALSE(m_dialog->m_imported);
    EXPECT_TRUE(m_dialog->IsShown());
    OpenWithTypedPath();
  }
}

// "Analysis" of the large file reads and checks it on the worker as well: the report view holds its
// beginning and its end, with a line that tells the lines between, and the verdict is the check's.
TEST_F(LargeImportTest, AnalysisShowsTheReportsBeginningAndEnd) {
  HeldSteps held({kRecords / 2});
  EXPECT_TRUE(PressWhileHeld("ID_BUTTON_ANALYSYS", held, {wxString::Format("Records checked: %d\n", kRecords / 2 - 2)}));
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"),
            "It can be able to import. The analysis is a simple estimate. Please check the following items.");
  const wxString report = Value("ID_TEXTCTRL3");
  EXPECT_LE(report.length(), kImportMostShownChars + 100);
  EXPECT_TRUE(report.StartsWith("$date=2019/01/01 (Tue) 00:00:00\n$weather=\n$diary=record 0,")) << report.Left(100);
  EXPECT_TRUE(report.EndsWith(wxString::Format("$diary=record %d", kRecords - 1) + kText + "\n\n"));
  EXPECT_TRUE(report.Contains(" lines of the report are not shown here.]\n"));
  EXPECT_EQ(StoredRecords(), 0u);
}

}  // namespace
