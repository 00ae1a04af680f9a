// The almanac's settings dialog on its own (the lines in, the five lines out, "Current size",
// "Set default", Cancel and the close box) and as the almanac runs it (stored, applied, the grid
// rebuilt only for cells and period, a failed store reported).

#include "SaijikiTestSupport.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>

#include <memory>

namespace {

// Runs the settings dialog on its own over the fixture's frame, with no almanac behind it, so its
// fields, buttons, m_chosen and m_resultLines can be driven and read directly.
class SaijikiSettingTest : public SaijikiTest {
 protected:
  // Resetting m_dialog destroys any dialog an earlier call opened before the new one is made, so a
  // loop that opens one per case keeps a single dialog alive.
  A_SaijikiSetting* OpenDialog() {
    m_dialog.reset(new A_SaijikiSetting(m_frame));
    m_dialog->Show();
    return m_dialog.get();
  }

  // A wxWidgets top-level window is ended with Destroy rather than delete, and the unique_ptr uses
  // this both on reset and at the fixture's end.
  struct DialogDeleter {
    void operator()(wxDialog* dialog) const { dialog->Destroy(); }
  };
  std::unique_ptr<A_SaijikiSetting, DialogDeleter> m_dialog;
};

// The five field texts in FieldTexts order (frame width, frame height, cell width, cell height,
// period) that the stored settings give; these are the same figures
// OpensWithItsFaceAndTheDefaultSizes sees on the almanac.
const wxArrayString kDefaultFields = Lines({"910", "605", "120", "40", "7"});

// Gives the lines the dialog leaves in m_resultLines after OK, in this key order. Each value is
// appended as given, so an empty argument yields a line that ends in '='.
wxArrayString ResultOf(const char* w, const char* h, const char* cw, const char* ch, const char* period) {
  wxArrayString lines;
  lines.Add(wxString("Saijiki_FrameSizeWidth=") + w);
  lines.Add(wxString("Saijiki_FrameSizeHeight=") + h);
  lines.Add(wxString("Saijiki_CellSizeWidth=") + cw);
  lines.Add(wxString("Saijiki_CellSizeHeight=") + ch);
  lines.Add(wxString("Saijiki_APeriodOfYears=") + period);
  return lines;
}

}  // namespace

TEST_F(SaijikiSettingTest, FacesFollowTheTable) {
  A_SaijikiSetting* dialog = OpenDialog();
  EXPECT_EQ(dialog->GetTitle(), "Setting");
  EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
  auto* notebook = Named<wxNotebook>(dialog, "ID_NOTEBOOK1");
  ASSERT_TRUE(notebook);
  ASSERT_EQ(notebook->GetPageCount(), 1u);
  EXPECT_EQ(notebook->GetPageText(0), "Saijiki Setting");
  // The text controls are matched by window name to the members the tests type into, and the
  // numbers do not follow screen order: 10 is frame width, 9 frame height, 2 cell width, 1 cell
  // height and 3 period.
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL10"), dialog->m_widthField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL9"), dialog->m_heightField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL2"), dialog->m_cellWidthField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL1"), dialog->m_cellHeightField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL3"), dialog->m_periodField);
  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT2")->GetLabel(), "Width:");
  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT1")->GetLabel(), "Hight:");
  // These are the button names the other tests press: 4 is Current size, 1 Set default, 3 Cancel
  // and 2 OK.
  EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON4")->GetLabel(), "Current size");
  EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON1")->GetLabel(), "Set default");
  EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON3")->GetLabel(), "Cancel");
  EXPECT_EQ(Named<wxButton>(dialog, "ID_BUTTON2")->GetLabel(), "OK");
  EXPECT_EQ(FieldTexts(dialog), Lines({"", "", "", "", ""})) << "empty until SetValues";
  EXPECT_FALSE(dialog->m_chosen);
}

// Each case gets a fresh dialog, filled from the stored settings plus a present frame size of 1000
// x 700. It runs its steps and ends with its button, and the fields and the outcome are checked at
// each stage.
TEST_F(SaijikiSettingTest, ButtonsGiveTheirLines) {
  // steps may be null, and an empty button name means the close box. fields is what the five
  // fields hold after the steps; result is what m_resultLines holds at the end.
  struct Case {
    const char* why;
    std::function<void(A_SaijikiSetting*)> steps;
    const char* button;
    bool chosen;
    wxArrayString fields;
    wxArrayString result;
  };
  const Case cases[] = {
      {"OK as handed in", nullptr, "ID_BUTTON2", true, kDefaultFields, ResultOf("910", "605", "120", "40", "7")},
      {"Current size, then OK",
       [](A_SaijikiSetting* d) { Press(d, "ID_BUTTON4"); },
       "ID_BUTTON2",
       true,
       Lines({"1000", "700", "120", "40", "7"}),
       ResultOf("1000", "700", "120", "40", "7")},
      {"Set default after edits, then Current size still works",
       [](A_SaijikiSetting* d) {
         TypeFields("1", "2", "3", "4", "5")(d);
         // After Set default and then Current size the fields read 1000, 700, 120, 40, 7. The
         // typed 3, 4 and 5 are gone, and the present size that SetValues read survived Set
         // default.
         Press(d, "ID_BUTTON1");
         Press(d, "ID_BUTTON4");
       },
       "ID_BUTTON2",
       true,
       Lines({"1000", "700", "120", "40", "7"}),
       ResultOf("1000", "700", "120", "40", "7")},
      {"a cleared field and any text go out as they stand",
       TypeFields("", "wide", " 80", "40px", "-3"),
       "ID_BUTTON2",
       true,
       Lines({"", "wide", " 80", "40px", "-3"}),
       ResultOf("", "wide", " 80", "40px", "-3")},
      {"Cancel after edits", TypeFields("1", "2", "3", "4", "5"), "ID_BUTTON3", false, Lines({"1", "2", "3", "4", "5"}),
       wxArrayString()},
      {"the close box", TypeFields("1", "2", "3", "4", "5"), "", false, Lines({"1", "2", "3", "4", "5"}),
       wxArrayString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    A_SaijikiSetting* dialog = OpenDialog();
    // The stored settings give the figures in kDefaultFields. The two Current_ lines are the
    // present size that Current size copies into the frame fields.
    wxArrayString lines = Index().LoadSettings();
    lines.Add("Current_FrameSizeWidth=1000");
    lines.Add("Current_FrameSizeHeight=700");
    dialog->SetValues(lines);
    EXPECT_EQ(FieldTexts(dialog), kDefaultFields);
    if (c.steps) c.steps(dialog);
    EXPECT_EQ(FieldTexts(dialog), c.fields);
    PressOrClose(dialog, c.button);
    // Only OK sets m_chosen and fills m_resultLines. Cancel and the close box leave it false and
    // the lines empty, even after edits.
    EXPECT_EQ(dialog->m_chosen, c.chosen);
    EXPECT_EQ(dialog->m_resultLines, c.result);
  }
}

// SetValues reads every line. With the key given twice, 90 then 95 gives 95. A key found past the
// line's start still counts, and the field takes the line with the key removed, so
// '#Saijiki_APeriodOfYears=3' shows '#3'.
TEST_F(SaijikiSettingTest, SetValuesScansEveryLineAndKeepsThePresentSizeWhenNoLineHoldsIt) {
  A_SaijikiSetting* dialog = OpenDialog();
  dialog->SetValues(Lines({"Saijiki_CellSizeWidth=90", "Saijiki_CellSizeWidth=95", "#Saijiki_APeriodOfYears=3",
                           "Current_FrameSizeWidth=800", "Current_FrameSizeHeight=500"}));
  EXPECT_EQ(FieldTexts(dialog), Lines({"", "", "95", "", "#3"})) << "the last line wins; the key anywhere";
  // A second call empties every field that no line names. It keeps the present size from the first
  // call, because no line here holds it, so Current size still gives 800 x 500.
  dialog->SetValues(Lines({"Saijiki_FrameSizeWidth=1"}));
  EXPECT_EQ(FieldTexts(dialog), Lines({"1", "", "", "", ""}));
  Press(dialog, "ID_BUTTON4");
  EXPECT_EQ(FieldTexts(dialog), Lines({"800", "500", "", "", ""}));
}

// Sets the almanac to 1000 x 700, moves it a year ahead and leaves an unsaved cell edit, then
// changes only the frame width. The checks show the size applied while the period and the cells
// stay as they were.
TEST_F(SaijikiTest, OkStoresAndAppliesAFrameSizeAloneKeepsTheGrid) {
  P_Saijiki* almanac = Open();
  almanac->SetSize(1000, 700);
  Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
  almanac->m_grid->SetCellValue(0, 0, "unsaved");
  wxArrayString shown;
  wxArrayString result;
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                ExpectDialog<A_SaijikiSetting>(SaijikiSettingAnswer{
                    [](A_SaijikiSetting* d) { d->m_widthField->ChangeValue("800"); }, "ID_BUTTON2", &shown, &result}));
  // The fields came up as 910 x 605, not the 1000 x 700 the window had. They show the stored
  // settings, and the present size only through Current size.
  EXPECT_EQ(shown, kDefaultFields);
  EXPECT_EQ(result, ResultOf("800", "605", "120", "40", "7"));
  EXPECT_EQ(Stored("Saijiki_FrameSizeWidth="), "800");
  EXPECT_EQ(almanac->GetSize(), wxSize(800, 605));
  EXPECT_EQ(Status(almanac), "Change has been applied");
  EXPECT_EQ(almanac->m_startDate.GetYear(), ThisYear() + 1) << "the period stays";
  EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "unsaved") << "and its unsaved edits";
  almanac->Destroy();
}

// After Current size the frame fields hold the present size, so only cell width 150, cell height
// 60 and period 3 change. That rebuilds the grid as 3 columns by 12 months, starting from this
// year even though Next year had moved the period.
TEST_F(SaijikiTest, OkWithNewCellsOrPeriodRebuildsFromThisYear) {
  P_Saijiki* almanac = Open();
  Tool(almanac, P_Saijiki::ID_TOOL_NEXT_YEAR);
  wxArrayString shown;
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                ExpectDialog<A_SaijikiSetting>(SaijikiSettingAnswer{
                    [](A_SaijikiSetting* d) {
                      Press(d, "ID_BUTTON4");
                      TypeFields(d->m_widthField->GetValue(), d->m_heightField->GetValue(), "150", "60", "3")(d);
                    },
                    "ID_BUTTON2", &shown}));
  EXPECT_EQ(almanac->m_grid->GetNumberCols(), 3);
  EXPECT_EQ(almanac->m_grid->GetNumberRows(), 12);
  EXPECT_EQ(almanac->m_grid->GetColSize(2), 150);
  EXPECT_EQ(almanac->m_grid->GetRowSize(11), 60);
  EXPECT_EQ(FirstLabel(almanac), wxString::Format("A.D. %d", ThisYear()));
  EXPECT_EQ(Stored("Saijiki_APeriodOfYears="), "3");
  EXPECT_EQ(Status(almanac), "Change has been applied");
  almanac->Destroy();
}

TEST_F(SaijikiTest, CancelAndTheCloseBoxChangeNothing) {
  P_Saijiki* almanac = Open();
  for (const char* button : {"ID_BUTTON3", ""}) {
    SCOPED_TRACE(button);
    // Set before each pass, so that the second pass cannot be satisfied by the first pass's text.
    almanac->m_statusBar->SetStatusText("old", 0);
    wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                  ExpectDialog<A_SaijikiSetting>(
                      SaijikiSettingAnswer{TypeFields("300", "300", "10", "10", "1"), button}));
    EXPECT_EQ(Stored("Saijiki_APeriodOfYears="), "7");
    EXPECT_EQ(almanac->m_grid->GetNumberCols(), 7);
    EXPECT_EQ(almanac->GetSize(), wxSize(910, 605));
    EXPECT_EQ(Status(almanac), "old");
  }
  almanac->Destroy();
}

TEST_F(SaijikiTest, SettingsThatCannotBeStoredAreReportedAndStillApplied) {
  P_Saijiki* almanac = Open();
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                ExpectDialog<A_SaijikiSetting>(
                    SaijikiSettingAnswer{TypeFields("910", "605", "120", "40", "3"), "ID_BUTTON2"}));
  // A successful store comes first, so that the later status proves the failure replaced it.
  ASSERT_EQ(Status(almanac), "Change has been applied");
  // A folder takes the settings file's place, so the next store fails.
  BlockFile("kestrum/kestrum.cfg");
  wxString message;
  wxString caption;
  // The settings dialog is answered first, then the message box that the failed store shows.
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                ExpectDialog<A_SaijikiSetting>(
                    SaijikiSettingAnswer{TypeFields("910", "605", "120", "40", "2"), "ID_BUTTON2"}),
                ExpectMessage(&message, &caption));
  EXPECT_EQ(caption, almanac->GetTitle()) << "titled by the window it is shown over";
  EXPECT_TRUE(message.Contains("could not be stored")) << message;
  EXPECT_EQ(Status(almanac), "The change was not stored") << "not the success of the store before";
  EXPECT_EQ(almanac->m_grid->GetNumberCols(), 2) << "applied until the window closes";
  UnblockFile("kestrum/kestrum.cfg");
  almanac->Destroy();
}

// Text typed in a cell's editor but not yet entered is committed when the settings tool is used,
// even when the dialog is then cancelled.
TEST_F(SaijikiTest, SettingCommitsAnOpenEdit) {
  P_Saijiki* almanac = Open();
  TypeWithoutEntering(almanac, 0, 0, "typed");
  wxTEST_DIALOG(Tool(almanac, P_Saijiki::ID_TOOL_SETTING),
                ExpectDialog<A_SaijikiSetting>(SaijikiSettingAnswer{nullptr, "ID_BUTTON3"}));
  EXPECT_FALSE(almanac->m_grid->IsCellEditControlEnabled());
  EXPECT_EQ(almanac->m_grid->GetCellValue(0, 0), "typed");
  almanac->Destroy();
}
