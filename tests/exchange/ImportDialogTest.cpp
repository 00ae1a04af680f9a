// The import dialog: its fresh state, the enabling rules, the size and position steps, the input
// file and the picture folder it proposes, Analysis, Import and Force, and the keyword editor.

#include "ExchangeFixture.h"
#include "exchange/ImportRecords.h"
#include "exchange/KestrumInport.h"
#include "support/CommonDialogs.h"
#include "support/KeywordEditorAnswer.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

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

  // Force stores without the check and closes.
  const int result = RunModal(*m_dialog, [this] { Press(m_dialog, "ID_BUTTON6"); });
  EXPECT_NE(result, wxID_ABORT) << "Force closes the dialog";
  EXPECT_TRUE(m_dialog->m_imported);
  EXPECT_EQ(Month(), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|Sun||A||L|雨|||\n"));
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
  const int result = RunModal(*m_dialog, [this] { Press(m_dialog, "ID_BUTTON1"); });
  EXPECT_NE(result, wxID_ABORT);
  EXPECT_TRUE(m_dialog->m_imported);
  m_dialog->Destroy();

  // The same file again: every record is already stored, so nothing is and the dialog stays.
  Open();
  ChooseFile("in.txt", "2019/09/12\n晴れ\nA\n\n");
  wxString message;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON1"), ExpectMessage(&message));
  EXPECT_TRUE(message.Contains("1")) << message;
  EXPECT_FALSE(m_dialog->m_imported);
  EXPECT_EQ(Value("ID_TEXTCTRL_ANSWER"), "Format is different. Cannot import.");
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
