// The settings dialogs of the year and the day table viewers: the lines handed in shown in their
// controls, the 10 and 13 lines of "OK", "Set default", "Current size", Cancel, the close box and
// the colour button.

#include "GridTestSupport.h"

#include "grid/A_ViewGridTextDiarySetting.h"
#include "grid/A_ViewGridTextFilerSetting.h"
#include "support/ColourAnswer.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <memory>

namespace {

// Each settings dialog opened through this fixture lives until the test ends, so a test can still
// read its fields and result lines after the dialog has been run modally.
class GridTableSettingsTest : public GridViewerTest {
 protected:
  // Parents the dialog to the test frame and records it in m_dialogs, so it is destroyed when the
  // fixture is torn down.
  template <class Dialog>
  Dialog* OpenDialog() {
    auto* dialog = new Dialog(m_frame);
    m_dialogs.emplace_back(dialog);
    return dialog;
  }

  // The dialogs are ended with Destroy rather than delete, the usual way wxWidgets top-level
  // windows are removed.
  struct DialogDeleter {
    void operator()(wxDialog* dialog) const { dialog->Destroy(); }
  };
  std::vector<std::unique_ptr<wxDialog, DialogDeleter>> m_dialogs;
};

// The key=value lines of a family, values in the given key order.
wxArrayString Family(const char* prefix, const std::vector<const char*>& keys, const std::vector<const char*>& values) {
  // Pairs keys[i] with values[i], so values needs at least as many entries as keys; for example,
  // prefix "GridTextFiler_" with key "WordSize" and value "9" gives "GridTextFiler_WordSize=9".
  wxArrayString lines;
  for (size_t i = 0; i < keys.size(); ++i) lines.Add(wxString(prefix) + keys[i] + "=" + values[i]);
  return lines;
}

// The results are compared as whole arrays, so this order of ten keys is the order in which the
// year dialog must give its result lines.
const std::vector<const char*> kFilerKeys = {"FrameSizeWidth", "FrameSizeHeight", "CellBackgroundColour",
                                             "CellSizeWidth",  "CellSizeHeight",  "WordSize",
                                             "LineSize",       "MouseButtonLeftClick", "MouseButtonRightClick",
                                             "ContentsOftheCell"};
// These are thirteen keys: four LineSize lines take the place of the filer's single LineSize, and
// FullYearorCompression takes the place of ContentsOftheCell.
const std::vector<const char*> kDiaryKeys = {
    "FrameSizeWidth", "FrameSizeHeight", "CellBackgroundColour", "CellSizeWidth",        "CellSizeHeight",
    "WordSize",       "LineSizeOne",     "LineSizeTwo",          "LineSizeThree",        "LineSizeFour",
    "MouseButtonLeftClick", "MouseButtonRightClick", "FullYearorCompression"};

wxArrayString Filer(const std::vector<const char*>& values) { return Family("GridTextFiler_", kFilerKeys, values); }
wxArrayString Diary(const std::vector<const char*>& values) { return Family("GridTextDiary_", kDiaryKeys, values); }

// Runs the dialog modally and presses ID_BUTTON2 ("OK") from inside the modal loop, then hands
// back the lines it ended with.
template <class Dialog>
wxArrayString OkLines(Dialog* dialog) {
  RunModal(*dialog, [dialog] { Press(dialog, "ID_BUTTON2"); });
  EXPECT_TRUE(dialog->m_chosen);
  return dialog->m_resultLines;
}

}  // namespace

TEST_F(GridTableSettingsTest, TheYearTableDialogGivesTenLines) {
  struct Case {
    const char* why;
    wxArrayString lines;
    wxArrayString result;
  };
  // These are the stored values, expected whenever no other line names a key.
  const std::vector<const char*> defaults = {"630", "700", "#B8B9F7", "180", "65", "17", "4", "Memo", "MultiViewer",
                                             "Thema&Diary"};
  // In the third case, an unknown click value comes back as Memo for the left button and as
  // MultiViewer for the right. Keyword comes back as Thema&Diary. Of the two WordSize lines, the
  // later one ("9") stands.
  const Case cases[] = {
      {"nothing more handed in: the stored settings", wxArrayString(), Filer(defaults)},
      {"every key, known values",
       Filer({"1", "2", "blue", "3", "4", "5", "6", "TextViewer", "Memo", "Diary"}),
       Filer({"1", "2", "blue", "3", "4", "5", "6", "TextViewer", "Memo", "Diary"})},
      {"labels and unknown values come back in the known forms",
       Lines({"GridTextFiler_MouseButtonLeftClick=MultiView", "GridTextFiler_MouseButtonRightClick=MultiView",
              "GridTextFiler_ContentsOftheCell=Keyword", "GridTextFiler_WordSize=", "GridTextFiler_WordSize=9"}),
       Filer({"630", "700", "#B8B9F7", "180", "65", "9", "4", "Memo", "MultiViewer", "Thema&Diary"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh dialog for each case, so no case sees values left behind by an earlier one.
    auto* dialog = OpenDialog<A_ViewGridTextFilerSetting>();
    // Over the stored settings: a key the lines lack keeps its stored value.
    dialog->SetValues(Index().LoadSettings());
    // Runs after the stored settings, so a key in c.lines overrides them and an absent key keeps
    // the stored value.
    dialog->SetValues(c.lines);
    EXPECT_EQ(OkLines(dialog), c.result);
  }

  auto* dialog = OpenDialog<A_ViewGridTextFilerSetting>();
  EXPECT_EQ(Named<wxNotebook>(dialog, "ID_NOTEBOOK1")->GetPageText(0), "Grid Text Filer");
  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT4")->GetLabel(), "Line number of cell");
  // A new dialog shows empty fields until SetValues is called.
  EXPECT_EQ(dialog->m_cellWidthField->GetValue(), "") << "filled only by the opener";
  dialog->SetValues(Filer({"1", "2", "blue", "3", "4", "5", "6", "TextViewer", "Memo", "Diary"}));
  // The Current_ lines carry the viewer's frame size for "Current size"; the earlier filer lines
  // stay in the fields.
  dialog->SetValues(Lines({"Current_FrameSizeWidth=640", "Current_FrameSizeHeight=480"}));
  // "Set default" puts the defaults (180, 17, #B8B9F7) over the 3, 5 and blue handed in, and
  // selects radio button 7.
  Press(dialog, "ID_BUTTON1");
  EXPECT_EQ(dialog->m_cellWidthField->GetValue(), "180");
  EXPECT_EQ(dialog->m_wordSizeField->GetValue(), "17");
  EXPECT_EQ(dialog->m_colourField->GetValue(), "#B8B9F7");
  EXPECT_TRUE(Named<wxRadioButton>(dialog, "ID_RADIOBUTTON7")->GetValue());
  // "Current size" copies the handed-in 640 and 480 into the frame size fields.
  Press(dialog, "ID_BUTTON4");
  EXPECT_EQ(dialog->m_widthField->GetValue(), "640");
  EXPECT_EQ(dialog->m_heightField->GetValue(), "480");
  // Cancel ends the modal run without the dialog being chosen.
  RunModal(*dialog, [dialog] { Press(dialog, "ID_BUTTON3"); });
  EXPECT_FALSE(dialog->m_chosen);
  // The close box acts like Cancel and leaves no result lines.
  RunModal(*dialog, [dialog] { dialog->Close(); });
  EXPECT_FALSE(dialog->m_chosen);
  EXPECT_TRUE(dialog->m_resultLines.empty());
  // The stored width is still the default, even though the dialog showed other values during the
  // test.
  EXPECT_EQ(Stored("GridTextFiler_CellSizeWidth"), "180") << "stores nothing";
}

TEST_F(GridTableSettingsTest, TheDayTableDialogGivesThirteenLines) {
  struct Case {
    const char* why;
    wxArrayString lines;
    wxArrayString result;
  };
  // The defaults case lists empty lines and an empty result, because the loop below swaps in
  // GetDefaultSettings and the expected defaults. In the third case, "full" is not exactly "Full",
  // so it comes back as Compress.
  const Case cases[] = {
      {"the defaults", wxArrayString(), wxArrayString()},  // filled below
      {"every key, known values",
       Diary({"1", "2", "red", "3", "4", "5", "6", "7", "8", "9", "TextViewer", "Memo", "Compress"}),
       Diary({"1", "2", "red", "3", "4", "5", "6", "7", "8", "9", "TextViewer", "Memo", "Compress"})},
      {"a key no line holds empties its field; only Full leaves the box unchecked",
       Lines({"GridTextDiary_MouseButtonLeftClick=MultiView", "GridTextDiary_MouseButtonRightClick=MultiView",
              "GridTextDiary_FullYearorCompression=full"}),
       Diary({"", "", "", "", "", "", "", "", "", "", "Memo", "MultiViewer", "Compress"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto* dialog = OpenDialog<A_ViewGridTextDiarySetting>();
    // Empty lines mark the defaults case.
    const bool defaults = c.lines.empty();
    dialog->SetValues(defaults ? Index().GetDefaultSettings() : c.lines);
    // The day table's default colour #B8F7B8 differs from the year table's #B8B9F7.
    const wxArrayString expected =
        defaults ? Diary({"630", "700", "#B8F7B8", "180", "65", "17", "4", "2", "1", "1", "Memo", "MultiViewer", "Full"})
                 : c.result;
    EXPECT_EQ(OkLines(dialog), expected);
  }

  auto* dialog = OpenDialog<A_ViewGridTextDiarySetting>();
  EXPECT_EQ(dialog->m_widthField->GetValue(), "") << "filled only by the opener";
  // The ID_CHECKBOX2 box starts unchecked on a new dialog.
  EXPECT_FALSE(Named<wxCheckBox>(dialog, "ID_CHECKBOX2")->GetValue());
  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT7")->GetLabel(), "Line number if four or more memo per day");
  dialog->SetValues(Lines({"GridTextDiary_CellBackgroundColour=#123456", "Current_FrameSizeWidth=640",
                           "Current_FrameSizeHeight=480"}));
  // The second call has no colour key, yet the colour field keeps the #123456 given by the first
  // call.
  dialog->SetValues(Lines({"GridTextDiary_CellSizeWidth=9"}));
  EXPECT_EQ(dialog->m_colourField->GetValue(), "#123456") << "the colour keeps its value";
  // "Set default" shows the default "2" in the second line-size field.
  Press(dialog, "ID_BUTTON1");
  EXPECT_EQ(dialog->m_lineSizeFields[1]->GetValue(), "2");
  // "Current size" still uses the 640 from the first SetValues.
  Press(dialog, "ID_BUTTON4");
  EXPECT_EQ(dialog->m_widthField->GetValue(), "640");
  RunModal(*dialog, [dialog] { dialog->Close(); });
  EXPECT_FALSE(dialog->m_chosen);
}

TEST_F(GridTableSettingsTest, TheColourButtonsStoreTheCustomColoursAtOnce) {
  auto* filer = OpenDialog<A_ViewGridTextFilerSetting>();
  // The loaded settings put #B8B9F7 into the colour field; the colour answer is expected to be
  // shown this colour.
  filer->SetValues(Index().LoadSettings());
  {
    ColourAnswer answer(wxColour(0xab, 0xcd, 0xef));
    Press(filer, "ID_BITMAPBUTTON6");
    EXPECT_EQ(answer.shown.GetColour(), wxColour("#B8B9F7"));
  }
  // The picked colour reaches the field as upper-case hex.
  EXPECT_EQ(filer->m_colourField->GetValue(), "#ABCDEF");
  // The custom colours are written to the settings at once, as a 128-character value, before
  // either OK or Cancel is pressed.
  EXPECT_EQ(Stored("VIEW_CUSTOM_BGCOLOR").length(), 128u);
  // After Cancel, the stored cell background is still #B8B9F7: the picked colour went only into
  // the field.
  RunModal(*filer, [filer] { Press(filer, "ID_BUTTON3"); });
  EXPECT_EQ(Stored("GridTextFiler_CellBackgroundColour"), "#B8B9F7");

  auto* diary = OpenDialog<A_ViewGridTextDiarySetting>();
  diary->SetValues(Index().GetDefaultSettings());
  {
    // The picker runs once and is cancelled, so the field keeps its default colour.
    ColourAnswer answer = ColourAnswer::Cancelling();
    Press(diary, "ID_BITMAPBUTTON6");
    EXPECT_EQ(answer.runs, 1);
  }
  EXPECT_EQ(diary->m_colourField->GetValue(), "#B8F7B8");
  {
    ColourAnswer answer(*wxBLUE);
    Press(diary, "ID_BITMAPBUTTON6");
  }
  // Index 2 is the third key, CellBackgroundColour; blue comes back as #0000FF.
  EXPECT_EQ(OkLines(diary)[2], "GridTextDiary_CellBackgroundColour=#0000FF");
}
