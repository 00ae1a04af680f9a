// The list viewer's settings dialog: its controls, the lines it is handed shown in them, the nine
// lines of "OK", the column widths it takes and those it refuses, "Current size", "Set default",
// Cancel and the close box.

#include "GridTestSupport.h"

#include "grid/A_ViewGridTextListerSetting.h"
#include "support/ColourAnswer.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <memory>

namespace {

// Each test opens its dialogs through this fixture, which keeps only the latest one alive and gets
// rid of it when the test ends.
class GridListSettingTest : public GridViewerTest {
 protected:
  // The new dialog is built first, and reset then destroys the one opened before, so a pointer
  // from an earlier call must not be used after the next call; the case loops below rely on this
  // to start each case from a fresh dialog.
  A_ViewGridTextListerSetting* OpenDialog() {
    m_dialog.reset(new A_ViewGridTextListerSetting(m_frame));
    return m_dialog.get();
  }

  // A dialog is ended through Destroy rather than delete, the way wxWidgets expects top-level
  // windows to be removed.
  struct DialogDeleter {
    void operator()(wxDialog* dialog) const { dialog->Destroy(); }
  };
  // Owns the dialog opened last, or nothing before the first OpenDialog.
  std::unique_ptr<A_ViewGridTextListerSetting, DialogDeleter> m_dialog;
};

// The nine result lines, values in order: width, height, colour, left, right, contents, and the
// widths of the number, date and contents columns.
wxArrayString Result(const char* w, const char* h, const char* colour, const char* left, const char* right,
                     const char* contents, const char* number = "100", const char* date = "170",
                     const char* contentsWidth = "250") {
  // The order must match the dialog's own result, because the tests compare whole arrays element
  // by element; for example, Result("630", "700", "#B8F7B8", "Memo", "MultiViewer", "Thema&Diary")
  // ends with the three default widths, Number=100, Date=170 and Contents=250.
  wxArrayString lines;
  lines.Add(wxString("GridTextFileList_FrameSizeWidth=") + w);
  lines.Add(wxString("GridTextFileList_FrameSizeHeight=") + h);
  lines.Add(wxString("GridTextFileList_CellBackgroundColour=") + colour);
  lines.Add(wxString("GridTextFileList_MouseButtonLeftClick=") + left);
  lines.Add(wxString("GridTextFileList_MouseButtonRightClick=") + right);
  lines.Add(wxString("GridTextFileList_ContentsOftheCell=") + contents);
  lines.Add(wxString("GridTextFileList_ColSize_Number=") + number);
  lines.Add(wxString("GridTextFileList_ColSize_Date=") + date);
  lines.Add(wxString("GridTextFileList_ColSize_Contents=") + contentsWidth);
  return lines;
}

// The names of the selected radio buttons of the three groups.
wxString Selected(wxWindow* dialog) {
  wxString names;
  // The numbers run group by group, as the cases bear out: 7, 8 and 1 for the left click (Memo is
  // 7, TextViewer is 1), 9, 10 and 4 for the right click (Memo is 9, MultiViewer is 10), and 11 to
  // 14 for the cell contents (Thema is 11, Thema&Diary is 13, Keyword is 14); so the defaults read
  // "7 10 13", and a button that cannot be found is skipped.
  for (int i : {7, 8, 1, 9, 10, 4, 11, 12, 13, 14}) {
    auto* radio = Named<wxRadioButton>(dialog, wxString::Format("ID_RADIOBUTTON%d", i));
    if (radio && radio->GetValue()) names << (names.empty() ? "" : " ") << i;
  }
  return names;
}

}  // namespace

TEST_F(GridListSettingTest, ControlsFollowTheTable) {
  A_ViewGridTextListerSetting* dialog = OpenDialog();
  EXPECT_EQ(dialog->GetTitle(), "Setting");
  EXPECT_EQ(dialog->GetName(), "wxID_ANY");
  EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
  auto* notebook = Named<wxNotebook>(dialog, "ID_NOTEBOOK1");
  ASSERT_TRUE(notebook);
  EXPECT_EQ(notebook->GetPageText(0), "Grid Text Lister");
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL10"), dialog->m_widthField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL9"), dialog->m_heightField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL_COLOR"), dialog->m_colourField);
  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT10")->GetLabel(), "Color code:");
  auto* colourButton = Named<wxBitmapButton>(dialog, "ID_BITMAPBUTTON6");
  ASSERT_TRUE(colourButton);
  // The colour button, not OK, is the default item, so Enter in a field would open the colour
  // dialog.
  EXPECT_EQ(dialog->GetDefaultItem(), colourButton) << "the dialog's default button";
  for (const char* label : {"ID_STATICTEXT3", "ID_STATICTEXT4", "ID_STATICTEXT5", "ID_STATICTEXT9", "ID_STATICTEXT8"})
    EXPECT_TRUE(Named<wxStaticText>(dialog, label));
  for (const char* button : {"ID_BUTTON1", "ID_BUTTON2", "ID_BUTTON3", "ID_BUTTON4"})
    EXPECT_TRUE(Named<wxButton>(dialog, button));
  EXPECT_EQ(Named<wxRadioButton>(dialog, "ID_RADIOBUTTON13")->GetLabel(), "Thema + Diary");

  // Empty until the opener hands in the stored settings (here the defaults).
  EXPECT_EQ(dialog->m_widthField->GetValue(), "");
  EXPECT_EQ(dialog->m_colourField->GetValue(), "");
  // SetValues is what fills the fields; the defaults loaded from a fresh Index give the values
  // checked below.
  dialog->SetValues(Index().LoadSettings());
  EXPECT_EQ(dialog->m_widthField->GetValue(), "630");
  EXPECT_EQ(dialog->m_heightField->GetValue(), "700");
  EXPECT_EQ(dialog->m_colourField->GetValue(), "#B8F7B8");
  EXPECT_EQ(Selected(dialog), "7 10 13");
  // Nothing counts as chosen and no lines exist until OK ends the dialog.
  EXPECT_FALSE(dialog->m_chosen);
  EXPECT_TRUE(dialog->m_resultLines.empty());
  // "Size of cell" shows the widths of the list's columns.
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL3"), dialog->m_numberWidthField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL4"), dialog->m_dateWidthField);
  EXPECT_EQ(Named<wxTextCtrl>(dialog, "ID_TEXTCTRL5"), dialog->m_contentsWidthField);
  EXPECT_EQ(dialog->m_numberWidthField->GetValue(), "100");
  EXPECT_EQ(dialog->m_dateWidthField->GetValue(), "170");
  EXPECT_EQ(dialog->m_contentsWidthField->GetValue(), "250");
}

TEST_F(GridListSettingTest, HandedLinesShowAndComeBackInTheirKnownForms) {
  struct Case {
    const char* why;
    wxArrayString lines;
    const char* selected;
    wxArrayString result;
  };
  // In the empty-values case the width comes back empty while the height keeps its stored 700,
  // because only keys present in the handed lines are overwritten.
  const Case cases[] = {
      {"the values as stored",
       Lines({"GridTextFileList_FrameSizeWidth=500", "GridTextFileList_FrameSizeHeight=400",
              "GridTextFileList_CellBackgroundColour=red", "GridTextFileList_MouseButtonLeftClick=TextViewer",
              "GridTextFileList_MouseButtonRightClick=Memo", "GridTextFileList_ContentsOftheCell=Keyword"}),
       "1 9 14", Result("500", "400", "red", "TextViewer", "Memo", "Keyword")},
      {"a key held twice: the later line wins",
       Lines({"GridTextFileList_FrameSizeWidth=1", "GridTextFileList_FrameSizeWidth=2",
              "GridTextFileList_ContentsOftheCell=Diary", "GridTextFileList_ContentsOftheCell=Thema"}),
       "7 10 11", Result("2", "700", "#B8F7B8", "Memo", "MultiViewer", "Thema")},
      {"labels are no values: each group falls back to its own default",
       Lines({"GridTextFileList_MouseButtonLeftClick=MultiView", "GridTextFileList_MouseButtonRightClick=MultiView",
              "GridTextFileList_ContentsOftheCell=Thema + Diary"}),
       "7 10 13", Result("630", "700", "#B8F7B8", "Memo", "MultiViewer", "Thema&Diary")},
      {"empty values: empty fields, default selections",
       Lines({"GridTextFileList_FrameSizeWidth=", "GridTextFileList_CellBackgroundColour=",
              "GridTextFileList_MouseButtonLeftClick=", "GridTextFileList_MouseButtonRightClick=",
              "GridTextFileList_ContentsOftheCell="}),
       "7 10 13", Result("", "700", "", "Memo", "MultiViewer", "Thema&Diary")},
      {"lines of other viewers and keys outside the dialog change nothing",
       Lines({"GridTextFiler_FrameSizeWidth=999", "GridTextFileList_NumberToTransfer=9",
              "GridTextDiaryList_ColSize_Date=77"}),
       "7 10 13", Result("630", "700", "#B8F7B8", "Memo", "MultiViewer", "Thema&Diary")},
      {"the column widths as stored, blanks around a number dropped",
       Lines({"GridTextFileList_ColSize_Number=40", "GridTextFileList_ColSize_Date= 190 ",
              "GridTextFileList_ColSize_Contents=600"}),
       "7 10 13", Result("630", "700", "#B8F7B8", "Memo", "MultiViewer", "Thema&Diary", "40", "190", "600")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    A_ViewGridTextListerSetting* dialog = OpenDialog();
    // Over the stored settings: a key the lines lack keeps its stored value.
    dialog->SetValues(Index().LoadSettings());
    // These lines go over the stored settings from the line before, so a case only has to list the
    // keys it changes.
    dialog->SetValues(c.lines);
    EXPECT_EQ(Selected(dialog), c.selected);
    wxArrayString result;
    // OK is pressed from inside the modal loop, so the dialog ends the way a user would end it.
    RunModal(*dialog, [dialog] { Press(dialog, "ID_BUTTON2"); });
    EXPECT_TRUE(dialog->m_chosen);
    EXPECT_EQ(dialog->m_resultLines, c.result);
  }
}

TEST_F(GridListSettingTest, AWidthThatCannotBeTakenIsNamedAndTheDialogStays) {
  struct Case {
    const char* why;
    const char* fieldName;
    wxString typed;
    const char* label;  // the field as the message names it
  };
  // Every case fails the same rule, a whole number from 20 to 2000, and each names its field by
  // the label the message uses: ID_TEXTCTRL3 is "Number of line", ID_TEXTCTRL4 is "Date" and
  // ID_TEXTCTRL5 is "Contents".
  const Case cases[] = {
      {"empty", "ID_TEXTCTRL5", "", "Contents"},
      {"a word", "ID_TEXTCTRL4", "wide", "Date"},
      {"negative", "ID_TEXTCTRL3", "-30", "Number of line"},
      {"a fraction", "ID_TEXTCTRL5", "250.5", "Contents"},
      {"a number followed by a unit", "ID_TEXTCTRL5", "250px", "Contents"},
      {"full-width figures", "ID_TEXTCTRL5", wxString::FromUTF8("２５０"), "Contents"},
      {"one below the least", "ID_TEXTCTRL4", "19", "Date"},
      {"one above the most", "ID_TEXTCTRL5", "2001", "Contents"},
      {"past any int", "ID_TEXTCTRL5", "99999999999999999999", "Contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    A_ViewGridTextListerSetting* dialog = OpenDialog();
    dialog->SetValues(Index().LoadSettings());
    // ChangeValue sets the text without sending a text-changed event, so only OK's check sees the
    // bad width.
    Named<wxTextCtrl>(dialog, c.fieldName)->ChangeValue(c.typed);
    wxString message;
    // wxTEST_DIALOG answers the message box that OK raises and copies its text into message; the
    // dialog itself is not run modally here.
    wxTEST_DIALOG(Press(dialog, "ID_BUTTON2"), ExpectMessage(&message));
    EXPECT_EQ(message, wxString::Format("The width \"%s\" must be a whole number from 20 to 2000.", c.label));
    EXPECT_FALSE(dialog->m_chosen) << "OK did not end the dialog";
    EXPECT_TRUE(dialog->m_resultLines.empty());
    EXPECT_EQ(Named<wxTextCtrl>(dialog, c.fieldName)->GetValue(), c.typed) << "the typed text stays to be mended";
  }

  // The bounds themselves are taken.
  A_ViewGridTextListerSetting* dialog = OpenDialog();
  dialog->SetValues(Index().LoadSettings());
  // The lowest and highest allowed widths, 20 and 2000, must pass: the check includes both bounds.
  dialog->m_numberWidthField->ChangeValue("20");
  dialog->m_contentsWidthField->ChangeValue("2000");
  RunModal(*dialog, [dialog] { Press(dialog, "ID_BUTTON2"); });
  EXPECT_TRUE(dialog->m_chosen);
  EXPECT_EQ(dialog->m_resultLines,
            Result("630", "700", "#B8F7B8", "Memo", "MultiViewer", "Thema&Diary", "20", "170", "2000"));
}

TEST_F(GridListSettingTest, CurrentSizeSetDefaultCancelAndTheCloseBox) {
  A_ViewGridTextListerSetting* dialog = OpenDialog();
  // The Current_ lines carry the opener's present frame size, which the Current size button reads
  // later.
  dialog->SetValues(Lines({"GridTextFileList_FrameSizeWidth=500", "GridTextFileList_MouseButtonLeftClick=TextViewer",
                           "Current_FrameSizeWidth=812", "Current_FrameSizeHeight=634"}));
  dialog->m_contentsWidthField->ChangeValue("900");
  // Set default brings back every default, the typed column width of 900 included, not just the
  // frame fields.
  Press(dialog, "ID_BUTTON1");  // Set default
  EXPECT_EQ(dialog->m_widthField->GetValue(), "630");
  EXPECT_EQ(dialog->m_contentsWidthField->GetValue(), "250");
  EXPECT_EQ(Selected(dialog), "7 10 13");
  // Set default has not cleared the Current_ values, so 812 and 634 still come from the lines
  // handed in above.
  Press(dialog, "ID_BUTTON4");  // Current size: still the opener's
  EXPECT_EQ(dialog->m_widthField->GetValue(), "812");
  EXPECT_EQ(dialog->m_heightField->GetValue(), "634");

  RunModal(*dialog, [dialog] { Press(dialog, "ID_BUTTON3"); });
  EXPECT_FALSE(dialog->m_chosen);
  EXPECT_TRUE(dialog->m_resultLines.empty());
  // The close box ends the dialog like Cancel: nothing is chosen.
  RunModal(*dialog, [dialog] { dialog->Close(); });
  EXPECT_FALSE(dialog->m_chosen);
  // The width 500 handed in was never written to the store, which still holds the default 630.
  EXPECT_EQ(Stored("GridTextFileList_FrameSizeWidth"), "630") << "the dialog stores nothing";

  // Without present-size lines "Current size" empties the fields.
  A_ViewGridTextListerSetting* fresh = OpenDialog();
  // This dialog was never handed any lines, so it has no present size and the button leaves the
  // fields empty.
  Press(fresh, "ID_BUTTON4");
  EXPECT_EQ(fresh->m_widthField->GetValue(), "");
}

TEST_F(GridListSettingTest, TheColourButtonRunsTheSharedColourProcedure) {
  // Two stored custom colours followed by an empty entry after the trailing comma.
  StoreSettings({"VIEW_CUSTOM_BGCOLOR=#010203,#A0B0C0,"});
  A_ViewGridTextListerSetting* dialog = OpenDialog();
  dialog->m_colourField->ChangeValue("red");
  {
    // The answer picks #12ABEF and puts 1,1,1 into custom slot 4, which shows up in the stored
    // list below.
    ColourAnswer answer(wxColour(0x12, 0xab, 0xef), {{4, wxColour(1, 1, 1)}});
    Press(dialog, "ID_BITMAPBUTTON6");
    EXPECT_EQ(answer.runs, 1);
    EXPECT_EQ(answer.title, "Select background color");
    EXPECT_EQ(answer.shown.GetColour(), *wxRED) << "starts on the field's colour";
    EXPECT_EQ(answer.shown.GetCustomColour(1), wxColour("#A0B0C0")) << "seeded from the stored list";
    EXPECT_TRUE(answer.shown.GetChooseFull());
  }
  // The chosen colour goes back into the field as upper-case hex.
  EXPECT_EQ(dialog->m_colourField->GetValue(), "#12ABEF");
  const wxString stored = Stored("VIEW_CUSTOM_BGCOLOR");
  // Sixteen entries of "#RRGGBB," take 8 characters each, so 16 × 8 gives 128.
  EXPECT_EQ(stored.length(), 128u) << "16 entries, stored at once";
  // The first two entries are the stored ones, slots 2 and 3 read #A0B0C0, and slot 4 holds the
  // 1,1,1 that the answer set.
  EXPECT_TRUE(stored.StartsWith("#010203,#A0B0C0,#A0B0C0,#A0B0C0,#010101,")) << stored;

  // Cancel of the settings dialog keeps the custom colours but not the cell colour.
  RunModal(*dialog, [dialog] { Press(dialog, "ID_BUTTON3"); });
  EXPECT_EQ(Stored("GridTextFileList_CellBackgroundColour"), "#B8F7B8");
  EXPECT_EQ(Stored("VIEW_CUSTOM_BGCOLOR"), stored);
}

TEST_F(GridListSettingTest, ACancelledColourDialogChangesAndStoresNothing) {
  A_ViewGridTextListerSetting* dialog = OpenDialog();
  dialog->m_colourField->ChangeValue("no colour");
  {
    ColourAnswer answer = ColourAnswer::Cancelling();
    Press(dialog, "ID_BITMAPBUTTON6");
    EXPECT_EQ(answer.runs, 1);
    // Text that names no colour makes the dialog start on custom colour 15.
    EXPECT_EQ(answer.shown.GetColour(), answer.shown.GetCustomColour(15)) << "no colour text: custom colour 15";
  }
  EXPECT_EQ(dialog->m_colourField->GetValue(), "no colour");
  // A cancelled colour dialog leaves the field as it was and writes no custom colours at all.
  EXPECT_EQ(Stored("VIEW_CUSTOM_BGCOLOR"), "");
}
