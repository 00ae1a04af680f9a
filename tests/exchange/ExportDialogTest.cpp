// The export dialog: its defaults, which controls are enabled when, the date range, the preview,
// the save dialog and what a failed or a written export leaves.

#include "ExchangeFixture.h"
#include "engine/LoadSave.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/ExportInBackground.h"
#include "exchange/ExportRecords.h"
#include "exchange/KestrumExport.h"
#include "support/WriteLimit.h"
#include "support/Gate.h"
#include "support/CalendarAnswer.h"
#include "support/Driver.h"
#include "support/ProgressDialogs.h"
#include "support/TreeSnapshot.h"
#include "ui/LargeTextView.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The records r1 .. rN, one a day from 1 January 2010.
wxArrayString DaysOfJanuary(int count) {
  wxArrayString records;
  for (int day = 1; day <= count; ++day) {
    Rec rec;
    rec.id = std::to_string(1000 + day);
    rec.time = "2010/01/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " (月) 10:00:00";
    rec.diary = "r" + std::to_string(day);
    records.Add(rec.Line());
  }
  return records;
}

// The diaries shown in a Simple-1 preview, in order ("r6 r7 ...").
wxString ShownDiaries(const wxString& preview) {
  wxString shown;
  const wxArrayString lines = wxSplit(preview, '\n', '\0');
  for (const wxString& line : lines)
    if (line.StartsWith("r")) shown << (shown.empty() ? "" : " ") << line;
  return shown;
}

// What the line under the preview says of a preview of the last 20 records, and of one of all.
const char kLastTwentyHint[] = "Shows the data of the last 20. Click on the \"All preview\" to view all of the data.";
const char kAllHint[] = "Shows all of the records to export.";

wxString Range(int from, int to) {
  wxString text;
  for (int i = from; i <= to; ++i) text << (i > from ? " " : "") << "r" << i;
  return text;
}

class ExportDialogTest : public DiaryWindowTest {
 protected:
  // The dialog takes the records handed over (one made for the test goes away with it).
  KestrumExport* Open(wxArrayString records) {
    m_dialog = new KestrumExport(std::move(records), m_frame, -1);
    m_dialog->Show();
    return m_dialog;
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    PumpEvents();
  }
  template <class T>
  T* Control(const char* name) {
    return Named<T>(m_dialog, name);
  }
  wxString Preview() { return Control<ui::LargeTextView>("ID_TEXTCTRL1")->GetValue(); }
  // The line under the preview that tells what it shows.
  wxString Hint() { return Control<wxStaticText>("ID_STATICTEXT_INFO")->GetLabel(); }
  void Format(const char* name) { ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX_FORMAT"), name); }
  bool Enabled(const char* name) { return Control<wxWindow>(name)->IsEnabled(); }
  bool Checked(const char* name) { return Control<wxCheckBox>(name)->GetValue(); }

  KestrumExport* m_dialog = nullptr;
};

TEST_F(ExportDialogTest, OpensWithItsDefaultsAndThePreviewOfTheLastTwenty) {
  Open(DaysOfJanuary(25));
  EXPECT_EQ(m_dialog->GetTitle(), "Export");
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX_FORMAT")->GetValue(), "Simple-1");
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX_FORMAT")->GetCount(), 11u);
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX_ENCORD")->GetValue(), "UTF8");
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL2")->GetValue(), GetFormatTemplate("Simple-1"));
  EXPECT_FALSE(Checked("ID_CHECKBOX_SaveImage"));
  EXPECT_TRUE(Enabled("ID_CHECKBOX_ORI"));
  EXPECT_FALSE(Checked("ID_CHECKBOX_ORI"));
  EXPECT_EQ(Control<wxSpinCtrl>("ID_SPINCTRL_ORI_NUMBER")->GetValue(), 50);
  EXPECT_FALSE(Enabled("ID_SPINCTRL_ORI_NUMBER"));
  EXPECT_FALSE(Enabled("ID_STATICTEXT6"));
  EXPECT_FALSE(Checked("ID_CHECKBOX_FIND"));
  for (const char* date : {"ID_STATICTEXT_FINDSTARTTEXT", "ID_TEXTCTRL_FINDSTART", "ID_BITMAPBUTTON_FINDSTART",
                           "ID_BITMAPBUTTON_STARTCLEAR", "ID_STATICTEXT_FINDENDTEXT", "ID_TEXTCTRL_FINDEND",
                           "ID_BITMAPBUTTON_FINDEND", "ID_BITMAPBUTTON_ENDCLEAR"})
    EXPECT_FALSE(Enabled(date)) << date;
  EXPECT_FALSE(Checked("ID_CHECKBOX1"));
  EXPECT_TRUE(Enabled("ID_CHECKBOX1"));
  EXPECT_FALSE(Enabled("ID_TEXTCTRL3"));
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL3")->GetValue(), "<return>");
  EXPECT_FALSE(m_dialog->m_exported);

  // 25 records: the preview shows records 6 to 25; "All Preview" all, "20 Preview" the 20 again;
  // the line under it tells which.
  EXPECT_EQ(ShownDiaries(Preview()), Range(6, 25));
  EXPECT_EQ(Hint(), kLastTwentyHint);
  Press(m_dialog, "ID_BUTTON_ALLPREVIEW");
  EXPECT_EQ(ShownDiaries(Preview()), Range(1, 25));
  EXPECT_EQ(Hint(), kAllHint);
  Press(m_dialog, "ID_BUTTON_20PREVIEW");
  EXPECT_EQ(ShownDiaries(Preview()), Range(6, 25));
  EXPECT_EQ(Hint(), kLastTwentyHint);

  // Within a date range of 20 records or fewer, the last 20 are all of them.
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_FIND"), true);
  Control<wxTextCtrl>("ID_TEXTCTRL_FINDSTART")->ChangeValue("2010/01/20");
  Press(m_dialog, "ID_BUTTON_20PREVIEW");
  EXPECT_EQ(ShownDiaries(Preview()), Range(20, 25));
  EXPECT_EQ(Hint(), kAllHint);
  Control<wxTextCtrl>("ID_TEXTCTRL_FINDSTART")->ChangeValue("2011/01/01");
  Press(m_dialog, "ID_BUTTON_ALLPREVIEW");
  EXPECT_EQ(Hint(), "There is no record to export.");
}

TEST_F(ExportDialogTest, WithoutRecordsThePreviewStaysEmpty) {
  Open(wxArrayString());
  EXPECT_EQ(Preview(), "");
  EXPECT_EQ(Hint(), "There is no record to export.");
  Press(m_dialog, "ID_BUTTON_ALLPREVIEW");
  EXPECT_EQ(Preview(), "");
}

TEST_F(ExportDialogTest, AnExportWithNoRecordToWriteSaysSoWithoutAskingForAFile) {
  struct Case {
    int records;
    const char* endDate;  // empty: no date range
    const char* message;
    const char* why;
  };
  const Case cases[] = {
      {0, "", "There is no record to export.", "an empty diary (no format writes anything of it)"},
      {0, "2010/01/22", "There is no record to export.", "nothing was handed in: the dates are no matter"},
      {3, "2009/12/31", "No record lies within the chosen dates: there is nothing to export.",
       "records, all after the end date"},
  };
  for (const Case& c : cases) {
    Open(DaysOfJanuary(c.records));
    Format("XML");  // the one format whose text has a head and a foot without records
    if (*c.endDate) {
      ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_FIND"), true);
      Control<wxTextCtrl>("ID_TEXTCTRL_FINDEND")->ChangeValue(c.endDate);
    }
    // A file dialog would be an unexpected modal.
    wxString message, caption;
    wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectMessage(&message, &caption));
    EXPECT_EQ(message, c.message) << c.why;
    EXPECT_EQ(caption, "Export error") << c.why;
    EXPECT_FALSE(m_dialog->m_exported) << c.why;
    EXPECT_TRUE(m_dialog->IsShown()) << c.why;
    m_dialog->Destroy();
    m_dialog = nullptr;
  }
}

TEST_F(ExportDialogTest, WrapAndCarriageReturnControlsFollowTheFormat) {
  Open(DaysOfJanuary(2));
  // Checked right after opening, the preview wraps at the width 50 the spin control shows.
  Control<wxTextCtrl>("ID_TEXTCTRL3")->ChangeValue("<br>");
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_ORI"), true);
  EXPECT_TRUE(Enabled("ID_SPINCTRL_ORI_NUMBER"));
  EXPECT_TRUE(m_dialog->m_wrap);
  EXPECT_EQ(m_dialog->m_wrapWidth, 50);

  Format("HTML");
  EXPECT_FALSE(Enabled("ID_CHECKBOX_ORI"));
  EXPECT_FALSE(Checked("ID_CHECKBOX_ORI"));
  EXPECT_FALSE(Enabled("ID_SPINCTRL_ORI_NUMBER"));
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL2")->GetValue(), GetFormatTemplate("HTML"));
  EXPECT_NE(Preview().Find("<h4>2010/01/02"), wxNOT_FOUND);
  Format("Simple-3");
  EXPECT_TRUE(Enabled("ID_CHECKBOX_ORI"));
  EXPECT_FALSE(Checked("ID_CHECKBOX_ORI"));
  EXPECT_FALSE(Enabled("ID_SPINCTRL_ORI_NUMBER"));

  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX1"), true);
  EXPECT_TRUE(Enabled("ID_TEXTCTRL3"));
  Format("Tavimor-Format");
  EXPECT_FALSE(Checked("ID_CHECKBOX1"));
  EXPECT_FALSE(Enabled("ID_CHECKBOX1"));
  EXPECT_FALSE(Enabled("ID_TEXTCTRL3"));
  Format("List-comma");
  EXPECT_TRUE(Enabled("ID_CHECKBOX1"));
  EXPECT_FALSE(Checked("ID_CHECKBOX1"));
  EXPECT_TRUE(Enabled("ID_TEXTCTRL3")) << "enabled whatever the state of the box";

  ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX_ENCORD"), "CP932 (Shift-JIS)");
  EXPECT_EQ(m_dialog->m_encoding, "CP932");
  ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX_ENCORD"), "UTF8");
  EXPECT_EQ(m_dialog->m_encoding, "UTF8");
}

// The date range: both ends inclusive, calendar days only; a text that is no date leaves its side open.
struct RangeCase {
  const char* reason;
  bool checked;
  const char* start;
  const char* end;
  const char* kept;  // diaries of the collected records
};

class ExportDateRangeTest : public ExportDialogTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ExportDateRangeTest, CollectsTheRecordsOfTheRange) {
  const RangeCase& c = GetParam();
  Rec lastOfJanuary;
  lastOfJanuary.time = "2010/01/31 (日) 23:59:59";
  lastOfJanuary.diary = "jan31";
  Rec firstOfFebruary;
  firstOfFebruary.time = "2010/02/01 (月) 00:00:00";
  firstOfFebruary.diary = "feb1";
  Rec noDate;
  noDate.time = "someday";
  noDate.diary = "nodate";
  wxArrayString records = DaysOfJanuary(2);
  records.Add(lastOfJanuary.Line());
  records.Add(firstOfFebruary.Line());
  records.Add(noDate.Line());
  Open(records);

  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_FIND"), c.checked);
  Control<wxTextCtrl>("ID_TEXTCTRL_FINDSTART")->ChangeValue(c.start);
  Control<wxTextCtrl>("ID_TEXTCTRL_FINDEND")->ChangeValue(c.end);
  EXPECT_EQ(m_dialog->CollectRecords(), c.checked);
  wxString kept;
  for (const wxString& record : m_dialog->m_records)
    kept << (kept.empty() ? "" : " ") << Index().GetRecordField(record, "diary");
  EXPECT_EQ(kept, c.kept) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ExportDateRangeTest,
    ::testing::Values(
        RangeCase{"unchecked: every record", false, "2010/01/02", "2010/01/02", "r1 r2 jan31 feb1 nodate"},
        RangeCase{"checked with both texts empty: every record", true, "", "", "r1 r2 jan31 feb1 nodate"},
        RangeCase{"January: the last second of the 31st is in, 1 February out", true, "2010/01/01", "2010/01/31",
                  "r1 r2 jan31"},
        RangeCase{"a start after the end: none", true, "2010/02/01", "2010/01/31", ""},
        RangeCase{"a start of two parts is ignored", true, "2010/01", "2010/01/01", "r1"},
        RangeCase{"a month out of range is ignored: no bound applies", true, "2010/13/01", "", "r1 r2 jan31 feb1 nodate"},
        RangeCase{"only a start", true, "2010/01/31", "", "jan31 feb1"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ExportDialogTest, DateControlsFollowTheirBoxAndTheCalendarFillsThem) {
  Open(DaysOfJanuary(3));
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_FIND"), true);
  EXPECT_TRUE(Enabled("ID_TEXTCTRL_FINDSTART"));
  EXPECT_TRUE(Enabled("ID_BITMAPBUTTON_ENDCLEAR"));

  // A typed range shows only at the next rebuild of the preview.
  Control<wxTextCtrl>("ID_TEXTCTRL_FINDSTART")->ChangeValue("2010/01/03");
  EXPECT_EQ(ShownDiaries(Preview()), "r1 r2 r3");
  Press(m_dialog, "ID_BUTTON_20PREVIEW");
  EXPECT_EQ(ShownDiaries(Preview()), "r3");

  // The calendar: a chosen day replaces the text, a cancelled one leaves it.
  wxTEST_DIALOG(Press(m_dialog, "ID_BITMAPBUTTON_FINDEND"), wxExpectModal<EditDateCalendar>("ID_BUTTON_OK"));
  const wxString today = wxDateTime::Now().Format("%Y/%m/%d");
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL_FINDEND")->GetValue(), today);
  wxTEST_DIALOG(Press(m_dialog, "ID_BITMAPBUTTON_FINDEND"), wxExpectModal<EditDateCalendar>("ID_BUTTON_CANCEL"));
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL_FINDEND")->GetValue(), today);
  Press(m_dialog, "ID_BITMAPBUTTON_ENDCLEAR");
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL_FINDEND")->GetValue(), "");
  Press(m_dialog, "ID_BITMAPBUTTON_STARTCLEAR");
  EXPECT_EQ(Control<wxTextCtrl>("ID_TEXTCTRL_FINDSTART")->GetValue(), "");

  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_FIND"), false);
  EXPECT_FALSE(Enabled("ID_TEXTCTRL_FINDSTART"));
}

// The save dialog offers the format's own file type first.
struct FileTypeCase {
  const char* format;
  const char* firstType;
};

class ExportFileTypeTest : public ExportDialogTest, public ::testing::WithParamInterface<FileTypeCase> {};

TEST_P(ExportFileTypeTest, SaveDialogOffersTheFormatsTypeFirst) {
  Open(DaysOfJanuary(1));
  Format(GetParam().format);
  ShownFileDialog shown;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile("", wxID_CANCEL, &shown));
  EXPECT_TRUE(shown.wildcard.StartsWith(GetParam().firstType)) << shown.wildcard;
  EXPECT_TRUE(shown.wildcard.EndsWith("ALL file (*.*)|*")) << shown.wildcard;
  EXPECT_EQ(shown.message, "A directory and file name to save");
  EXPECT_TRUE(shown.style & wxFD_SAVE);
  EXPECT_FALSE(shown.style & wxFD_OVERWRITE_PROMPT);
  EXPECT_FALSE(m_dialog->m_exported) << "a cancelled file dialog changes nothing";
  EXPECT_TRUE(m_dialog->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFileTypeTest,
                         ::testing::Values(FileTypeCase{"HTML", "HTML file (*.htm)|*.htm|"},
                                           FileTypeCase{"XML", "XML file (*.xml)|*.xml|"},
                                           FileTypeCase{"Simple-2", "TXT file (*.txt)|*.txt|"},
                                           FileTypeCase{"Tavimor-Format", "TXT file (*.txt)|*.txt|"}));

TEST_F(ExportDialogTest, AFailedExportSaysSoAndStaysOpenWithItsChoices) {
  Open(DaysOfJanuary(3));
  Format("List-equal");
  ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX_ENCORD"), "CP932 (Shift-JIS)");
  ASSERT_TRUE(m_program.WriteFile("kept.txt", "an older export\n"));

  // A disk too full for the export.
  wxString message, caption;
  {
    const WriteLimit diskFull(16);
    wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("kept.txt")),
                  ExpectMessage(&message, &caption));
  }
  EXPECT_EQ(caption, "Export error");
  EXPECT_EQ(message, "The character code which it cannot describe may be used.\nIt is not saved normally.");
  EXPECT_FALSE(m_dialog->m_exported);
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_EQ(m_program.ReadFile("kept.txt"), "an older export\n");
  EXPECT_EQ(Control<wxComboBox>("ID_COMBOBOX_FORMAT")->GetValue(), "List-equal");
  EXPECT_EQ(m_dialog->m_encoding, "CP932");

  // With room on the disk the records are written, and the dialog closes.
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("kept.txt")));
  EXPECT_TRUE(m_dialog->m_exported);
  EXPECT_FALSE(m_dialog->IsShown());
  EXPECT_NE(m_program.ReadFile("kept.txt").find("diary="), std::string::npos);
}

// A CP932 export writes every record: each character CP932 lacks stands as "?", and the message
// after the export counts them and names the first with its record, in the language the program
// shows; the same records in UTF-8 are written whole.
TEST_F(ExportDialogTest, ACp932ExportWritesEveryRecordAndCountsTheCharactersItLacks) {
  Rec hangul;
  hangul.diary = "abc한글";
  wxArrayString records = DaysOfJanuary(1);
  records.Add(hangul.Line());
  const struct {
    const char* language;
    const char* told;
  } languages[] = {
      {"en", "The export was written, but:\nCharacters that CP932 cannot hold, written as \"?\": 2 (the first is "
             "\"한\" (U+D55C) in the record of 2019/09/12, id 1001)\n"},
      {"ja", nullptr},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.language);
    const InterfaceLanguage shown(m_program.Abs("share/tavimor/locale"), language.language);
    Open(records);
    Format("List-equal");
    ChooseComboItem(Control<wxComboBox>("ID_COMBOBOX_ENCORD"), wxGetTranslation("CP932 (Shift-JIS)"));
    wxString message;
    wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("sjis.txt")), ExpectMessage(&message));
    const wxString expected =
        language.told ? wxString::FromUTF8(language.told)
                      : _("The export was written, but:") + "\n" +
                            wxString::Format(_("Characters that CP932 cannot hold, written as \"?\": %d"), 2) + " " +
                            wxString::Format(_("(the first is \"%s\" (U+%04X) in the record of %s, id %s)"),
                                             wxString::FromUTF8("한"), 0xD55Cu, "2019/09/12", "1001") +
                            "\n";
    EXPECT_EQ(message, expected);
    EXPECT_TRUE(m_dialog->m_exported);
    EXPECT_NE(m_program.ReadFile("sjis.txt").find("diary=abc??\n"), std::string::npos);
    EXPECT_NE(m_program.ReadFile("sjis.txt").find("date=2010/01/01"), std::string::npos) << "every record";
    m_dialog->Destroy();
    m_dialog = nullptr;
  }
  Open(records);
  Format("List-equal");
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("utf8.txt")));
  EXPECT_NE(m_program.ReadFile("utf8.txt").find("diary=abc한글\n"), std::string::npos);
}

TEST_F(ExportDialogTest, TheFileHoldsEveryCollectedRecordWhateverThePreviewShows) {
  Open(DaysOfJanuary(25));
  ClickCheckBox(Control<wxCheckBox>("ID_CHECKBOX_FIND"), true);
  Control<wxTextCtrl>("ID_TEXTCTRL_FINDEND")->ChangeValue("2010/01/22");
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("all.txt")));
  ASSERT_TRUE(m_dialog->m_exported);
  EXPECT_EQ(ShownDiaries(wxString::FromUTF8(m_program.ReadFile("all.txt"))), Range(1, 22));
}

TEST_F(ExportDialogTest, PicturesThatCouldNotBeCopiedAreReportedAfterTheExport) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/img/20190912_1001_org.jpg", "original"));
  ASSERT_TRUE(m_program.WriteFile("out_txt_file", "a file where the picture folder should be"));
  Rec rec;
  rec.imageorg = "20190912_1001_org.jpg";
  wxArrayString records;
  records.Add(rec.Line());
  Open(records);
  Control<wxCheckBox>("ID_CHECKBOX_SaveImage")->SetValue(true);
  wxString message;
  wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("out.txt")), ExpectMessage(&message));
  EXPECT_TRUE(m_dialog->m_exported);
  EXPECT_TRUE(message.StartsWith("The export was written, but:")) << message;
  EXPECT_NE(message.Find(m_program.Abs("out_txt_file")), wxNOT_FOUND) << message;
}

}  // namespace

// The format's template is shown for reading only: the export writes the chosen format's own
// template, so typing into it cannot be allowed to look like a change. Keys typed there change
// nothing, and a format chosen afterwards still shows its template.
TEST_F(ExportDialogTest, TheTemplateShownCannotBeTypedInto) {
  Open(DaysOfJanuary(3));
  auto* shown = Control<wxTextCtrl>("ID_TEXTCTRL2");
  EXPECT_FALSE(shown->IsEditable());
  auto* preview = Control<ui::LargeTextView>("ID_TEXTCTRL1");
  const wxString previewed = Preview();
  m_dialog->Raise();
  ASSERT_TRUE(WaitUntilDrawn(Control<wxWindow>("ID_PANEL1"), [] {}));
  // Nor the preview, which is the writer's: keys typed into either change nothing.
  for (wxWindow* field : std::initializer_list<wxWindow*>{shown, preview}) {
    int keysArrived = 0;
    const auto counted = [&keysArrived](wxKeyEvent& event) {
      ++keysArrived;
      event.Skip();
    };
    field->Bind(wxEVT_KEY_UP, counted);
    field->SetFocus();
    ASSERT_TRUE(WaitUntil([field] { return wxWindow::FindFocus() == field; }));
    if (field == shown) shown->SetInsertionPointEnd();
    wxUIActionSimulator keys;
    keys.Text("typed");
    ASSERT_TRUE(WaitUntil([&keysArrived] { return keysArrived >= 5; })) << "the keys reached the field";
    PumpEvents();
    field->Unbind(wxEVT_KEY_UP, counted);
  }
  EXPECT_EQ(shown->GetValue(), GetFormatTemplate("Simple-1"));
  EXPECT_EQ(Preview(), previewed);
  Format("HTML");
  EXPECT_EQ(shown->GetValue(), GetFormatTemplate("HTML"));
  EXPECT_FALSE(shown->IsEditable());
}

namespace {

// A stand-in for the slow part of an export: its worker waits at the `nth` call of a seam (a
// picture's copy, a step of records) until the test lets it go on. The window's thread is never held.
struct HeldWork {
  explicit HeldWork(int nth) : nth(nth) {}
  std::function<void()> Seam() {
    return [this] {
      if (wxIsMainThread() || ++calls != nth) return;
      holding = true;
      letGo.Wait();
    };
  }
  const int nth;
  std::atomic<int> calls{0};
  std::atomic<bool> holding{false};
  Gate letGo;
};

class HeldExportDialogTest : public ExportDialogTest {
 protected:
  void TearDown() override {
    LoadSave::SetFileCallHook({});
    SetExportStepHook({});
    ExportDialogTest::TearDown();
  }

  // Runs `press` (which presses a button and answers what follows); once the progress dialog says
  // `told` while the work is held, `whileHeld` runs from the dialogs' event loop, and the work is let
  // go once the dialog then says `thenTold` (in any case after 20 s, as a failure). Whether the
  // export dialog answered while the work was held.
  bool WhileHeld(HeldWork& held, const wxString& told, const std::function<void(wxGenericProgressDialog&)>& whileHeld,
                 const wxString& thenTold, const std::function<void()>& press) {
    wxStopWatch watch;
    bool acted = false;
    bool answered = false;
    wxTimer script;
    script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (held.letGo.IsOpen()) return;
      wxGenericProgressDialog* progress = ShownProgressDialog();
      if (watch.Time() > 20000) {
        ADD_FAILURE() << "the progress dialog never told \"" << (acted ? thenTold : told)
                      << "\" while the work was held"
                      << (progress ? " (it told \"" + progress->GetMessage() + "\")" : wxString());
        held.letGo.Open();
        return;
      }
      if (!progress || !held.holding) return;
      if (!acted && progress->GetMessage() == told) {
        acted = true;
        m_dialog->CallAfter([&answered] { answered = true; });
        EXPECT_TRUE(WaitUntil([&answered] { return answered; }));
        whileHeld(*progress);
      }
      if (acted && progress->GetMessage() == thenTold) held.letGo.Open();
    });
    script.Start(20);
    press();
    script.Stop();
    EXPECT_TRUE(acted);
    EXPECT_EQ(ShownProgressDialog(), nullptr) << "the progress dialog goes with the work";
    return answered;
  }
};

struct HeldCase {
  const char* reason;
  bool cancel;
};

}  // namespace

// The export with its pictures runs away from the dialogs' thread: while the first picture's copy
// is held, the progress dialog tells the pictures copied of all and the export dialog answers. Cancel
// then leaves the earlier export and no picture folder, says so, and keeps the dialog open; left to
// go on, the export is written with its pictures and the dialog closes.
TEST_F(HeldExportDialogTest, TheExportTellsItsPicturesAndCancelLeavesWhatStood) {
  for (const HeldCase& c : {HeldCase{"Cancel while a picture is copied", true}, HeldCase{"left to go on", false}}) {
    SCOPED_TRACE(c.reason);
    wxArrayString records;
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "20190912_100" + std::to_string(i) + "_org.jpg";
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/img/" + name, "picture " + std::to_string(i)));
      Rec rec;
      rec.id = "100" + std::to_string(i);
      rec.imageorg = name;
      records.Add(rec.Line());
    }
    ASSERT_TRUE(m_program.WriteFile("out/d.txt", "an earlier export\n"));
    const Snapshot before = TreeSnapshot(m_program.Abs("out"));
    Open(records);
    Control<wxCheckBox>("ID_CHECKBOX_SaveImage")->SetValue(true);
    HeldWork held(1);
    LoadSave::SetFileCallHook(held.Seam());

    std::vector<ShownBox> shown;
    int range = 0;
    const bool answered = WhileHeld(
        held, "Pictures copied: 0 of 3",
        [&](wxGenericProgressDialog& progress) {
          range = progress.GetRange();
          if (c.cancel) {
            EXPECT_TRUE(CancelProgress());
          }
        },
        c.cancel ? "Cancelling: the copies made so far are removed." : "Pictures copied: 0 of 3",
        [&] {
          if (c.cancel) {
            wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("out/d.txt")),
                          ExpectMessage(&shown));
          } else {
            wxTEST_DIALOG(Press(m_dialog, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("out/d.txt")));
          }
        });
    EXPECT_TRUE(answered) << "the export dialog answers while the picture is copied";
    EXPECT_EQ(range, 3);
    if (c.cancel) {
      EXPECT_EQ(ShownText(shown), "The export was cancelled.\nThe file stands as it was before the export:\n" +
                                      m_program.Abs("out/d.txt") + "|Export");
      EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Abs("out"))), "") << "no picture folder, no copies";
      EXPECT_FALSE(m_dialog->m_exported);
      EXPECT_TRUE(m_dialog->IsShown());
    } else {
      EXPECT_TRUE(m_dialog->m_exported);
      EXPECT_FALSE(m_dialog->IsShown());
      EXPECT_NE(m_program.ReadFile("out/d.txt"), "an earlier export\n");
      EXPECT_EQ(m_program.ReadFile("out/d_txt_file/20190912_1003_org.jpg"), "picture 3");
    }
    LoadSave::SetFileCallHook({});
    m_dialog->Destroy();
    m_dialog = nullptr;
    PumpEvents();
  }
}

// "All Preview" of many records is built away from the dialogs' thread: while a step of records is
// held, the progress dialog tells the records done of all and the export dialog answers. Cancel
// keeps the preview shown before; left to go on, the preview holds every record as soon as the
// progress dialog has gone, and a "20 Preview" then takes its place.
TEST_F(HeldExportDialogTest, AllPreviewTellsTheRecordsDoneAndCancelKeepsThePreview) {
  wxArrayString records;
  for (int i = 1; i <= 1500; ++i) {
    Rec rec;
    rec.id = std::to_string(i);
    rec.diary = "r" + std::to_string(i) + " " + std::string(200, 'x');
    records.Add(rec.Line());
  }
  const wxString all = BuildExportText(ExportOptions(), records, "");
  ASSERT_GT(all.length(), 300000u) << "a text of several pieces";
  for (const HeldCase& c : {HeldCase{"Cancel while the text is built", true}, HeldCase{"left to go on", false}}) {
    SCOPED_TRACE(c.reason);
    Open(records);
    const wxString lastTwenty = Preview();
    ASSERT_EQ(lastTwenty, BuildExportText(ExportOptions(), PreviewRecords(records, "20"), ""));
    HeldWork held(2);
    SetExportStepHook(held.Seam());
    const bool answered =
        WhileHeld(held, "Records done: 256 of 1500",
                  [&](wxGenericProgressDialog&) {
                    if (c.cancel) {
                      EXPECT_TRUE(CancelProgress());
                    }
                  },
                  "Records done: 256 of 1500", [&] { Press(m_dialog, "ID_BUTTON_ALLPREVIEW"); });
    EXPECT_TRUE(answered) << "the export dialog answers while the preview is built";
    SetExportStepHook({});
    if (c.cancel) {
      PumpEvents();
      EXPECT_EQ(Preview(), lastTwenty);
      EXPECT_EQ(Hint(), kLastTwentyHint);
    } else {
      EXPECT_EQ(Preview(), all) << "every record, in order, whole at once";
      EXPECT_EQ(Hint(), kAllHint);
      Press(m_dialog, "ID_BUTTON_20PREVIEW");
      EXPECT_EQ(Preview(), lastTwenty);
      EXPECT_EQ(Hint(), kLastTwentyHint);
    }
    m_dialog->Destroy();
    m_dialog = nullptr;
    PumpEvents();
  }
}
