// The memo settings dialog: the values it shows for the lines it is given, its buttons, the lines
// "OK" stores, the portrait pictures, and the memo window after "OK".

#include "MemoTestSupport.h"

#include "memo/A_TavimorMemoSetting.h"
#include "ui/KeptWindow.h"
#include "ui/Openers.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>

#include <functional>

namespace {

// What the dialog shows, as one line to compare.
wxString Shown(A_TavimorMemoSetting* dialog) {
  // Selected keywords are joined with "|" in list order, whatever order they were picked in. With
  // the fixture's list rain, rainbow, sea and rows 1 and 2 selected, this reads "rainbow|sea".
  wxString keywords;
  auto* list = Named<wxListBox>(dialog, "ID_LISTBOX1");
  for (unsigned int i = 0; i < list->GetCount(); ++i)
    if (list->IsSelected(static_cast<int>(i))) keywords << (keywords.empty() ? "" : "|") << list->GetString(i);
  auto* left = Named<wxRadioButton>(dialog, "ID_RADIOBUTTON_LEFT");
  auto* center = Named<wxRadioButton>(dialog, "ID_RADIOBUTTON_CENTER");
  auto* right = Named<wxRadioButton>(dialog, "ID_RADIOBUTTON_RIGHT");
  // The first checked button wins, tested in the order left, center, right. "-" appears only when
  // none of the three is checked.
  const wxString position = left->GetValue() ? "L" : center->GetValue() ? "C" : right->GetValue() ? "R" : "-";
  // Folds the enabled states of the left and right buttons into one word. The center button's
  // state is not read, so "off" means only that both side buttons are disabled.
  const wxString sides = left->IsEnabled() && right->IsEnabled()     ? "on"
                         : !left->IsEnabled() && !right->IsEnabled() ? "off"
                                                                     : "mixed";
  auto text = [dialog](const char* name) { return Named<wxTextCtrl>(dialog, name)->GetValue(); };
  // The tests compare this whole line, or search it for pieces such as " keys= " and "size=", so
  // the field order and the single spaces here must match every expected string below.
  return wxString::Format(
      "portrait=%s path=%s enc=%s keys=%s title=%s text=%s size=%s pos=%s sides=%s width=%s height=%s",
      Named<wxCheckBox>(dialog, "ID_CHECKBOX1")->GetValue() ? "on" : "off", text("ID_TEXTCTRL4"),
      Named<wxComboBox>(dialog, "ID_COMBOBOX_TEXTENCORD")->GetStringSelection(), keywords,
      text("ID_TEXTCTRL_STARTTITLE"), text("ID_TEXTCTRL_STARTDIARY"), text("ID_TEXTCTRL1"), position, sides,
      text("ID_TEXTCTRL10"), text("ID_TEXTCTRL9"));
}

// The line a new dialog shows when neither the given lines nor the settings file hold a memo key.
// Cases that expect a value to be ignored reuse it.
const char* const kDefaults =
    "portrait=off path= enc=CP-932(Shift-JIS) keys= title= text= size=200 pos=L sides=on width=740 height=400";

class MemoSettingTest : public MemoWindowTest {
 protected:
  // The keyword list is written after the base setup, so every dialog in these tests lists rain,
  // rainbow and sea as rows 0, 1 and 2.
  void SetUp() override {
    MemoWindowTest::SetUp();
    WriteKeywords("rain\nrainbow\nsea\n");
  }
  wxString Portrait(const char* size) const { return DiaryPath(wxString("img/portrait_") + size + ".jpg"); }
  // Loads the settings file again on each call, so the result is what the last "OK" wrote to disk.
  wxString Stored(const char* key) { return Index().GetSettingFrom(key, Index().LoadSettings()); }
};

}  // namespace

// Each case's why text labels a failure. Its shown text is the whole line from Shown, in the
// format fixed there.
TEST_F(MemoSettingTest, ShowsTheValuesOfTheLinesItIsGiven) {
  struct Case {
    const char* why;
    wxArrayString lines;
    const char* shown;
  };
  // In "every key", the lines ask for position R, yet a size of 240 shows Center with both side
  // buttons disabled. The stepping test shows the same for 240 and 500.
  const Case cases[] = {
      {"the settings file's defaults", {}, kDefaults},
      {"every key",
       Lines({"MEMO_PORTRAIT=ON", "MEMO_PORTRAIT_DIR=/p/a.png", "MEMO_TEXT_ENCORD=UTF8", "MEMO_START_KEYWORD=rainbow,sea,",
              "MEMO_START_TITLE=T", "MEMO_START_TEXT=S", "MEMO_START_IMAGE_SIZE=240", "MEMO_START_IMAGE_POSITION=R",
              "MEMO_FRAME_SIZE_WIDTH=800", "MEMO_FRAME_SIZE_HEIGHT=500"}),
       "portrait=on path=/p/a.png enc=UTF-8 keys=rainbow|sea title=T text=S size=240 pos=C sides=off width=800 "
       "height=500"},
      {"a start keyword selects only the whole keyword", Lines({"MEMO_START_KEYWORD=rainbow,"}),
       "portrait=off path= enc=CP-932(Shift-JIS) keys=rainbow title= text= size=200 pos=L sides=on width=740 "
       "height=400"},
      {"only ON counts as on", Lines({"MEMO_PORTRAIT=on"}), kDefaults},
      {"an empty position shows Right", Lines({"MEMO_START_IMAGE_POSITION="}),
       "portrait=off path= enc=CP-932(Shift-JIS) keys= title= text= size=200 pos=R sides=on width=740 height=400"},
      {"UTF-8 spelt with a dash", Lines({"MEMO_TEXT_ENCORD=UTF-8"}),
       "portrait=off path= enc=UTF-8 keys= title= text= size=200 pos=L sides=on width=740 height=400"},
      {"CP932 anywhere wins", Lines({"MEMO_TEXT_ENCORD=CP932UTF8"}), kDefaults},
      {"a key anywhere in the line, its text removed", Lines({"#MEMO_START_TITLE=Walk"}),
       "portrait=off path= enc=CP-932(Shift-JIS) keys= title=#Walk text= size=200 pos=L sides=on width=740 "
       "height=400"},
      {"a later line wins", Lines({"MEMO_START_TEXT=A", "MEMO_START_TEXT=B"}),
       "portrait=off path= enc=CP-932(Shift-JIS) keys= title= text=B size=200 pos=L sides=on width=740 height=400"},
      {"a size that is no number is shown as it is", Lines({"MEMO_START_IMAGE_SIZE=abc"}),
       "portrait=off path= enc=CP-932(Shift-JIS) keys= title= text= size=abc pos=L sides=on width=740 height=400"},
  };
  // A fresh dialog per case keeps one case's values out of the next. SetValues alone neither marks
  // a choice nor fills the result lines.
  for (const Case& c : cases) {
    A_TavimorMemoSetting dialog(m_caller.frame);
    dialog.SetValues(c.lines);
    EXPECT_EQ(Shown(&dialog), c.shown) << c.why;
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_resultLines.empty());
  }

  // What the lines do not hold stays as the dialog loaded it from the settings file.
  StoreSettings({"MEMO_START_TITLE=Stored"});
  A_TavimorMemoSetting dialog(m_caller.frame);
  dialog.SetValues(Lines({"MEMO_START_TEXT=x"}));
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_STARTTITLE")->GetValue(), "Stored");
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_STARTDIARY")->GetValue(), "x");
}

TEST_F(MemoSettingTest, TheArrowsStepTheStartSizeAndThePositionFollows) {
  A_TavimorMemoSetting dialog(m_caller.frame);
  auto* size = Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL1");
  // Cuts Shown from "size=" up to " width=", leaving only the size, position and side-button
  // fields to compare.
  auto sizeAndPosition = [&] {
    const wxString shown = Shown(&dialog);
    return shown.Mid(shown.Find("size="), shown.Find(" width=") - shown.Find("size="));
  };
  struct Step {
    std::function<void()> act;
    const char* shown;
  };
  // Traced values: from 200, up gives 240 and down gives 200 again. From 60, down gives 40, and 40
  // stays the lower end. From 500, up gives 520, and 520 stays the upper end. Going back below 240
  // restores the position chosen before Center was forced, R after R was picked.
  const Step steps[] = {
      {[] {}, "size=200 pos=L sides=on"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_UP); }, "size=240 pos=C sides=off"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_DOWN); }, "size=200 pos=L sides=on"},
      {[&] { ClickRadio(Named<wxRadioButton>(&dialog, "ID_RADIOBUTTON_RIGHT")); }, "size=200 pos=R sides=on"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_UP); }, "size=240 pos=C sides=off"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_DOWN); }, "size=200 pos=R sides=on"},
      // A typed size is not where the steps start from.
      {[&] { size->SetValue("100"); }, "size=100 pos=R sides=on"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_UP); }, "size=240 pos=C sides=off"},
      {[&] { dialog.SetValues(Lines({"MEMO_START_IMAGE_SIZE=60", "MEMO_START_IMAGE_POSITION=L"})); },
       "size=60 pos=L sides=on"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_DOWN); }, "size=40 pos=L sides=on"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_DOWN); }, "size=40 pos=L sides=on"},
      {[&] { dialog.SetValues(Lines({"MEMO_START_IMAGE_SIZE=500"})); }, "size=500 pos=C sides=off"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_UP); }, "size=520 pos=C sides=off"},
      {[&] { SpinArrow(&dialog, wxEVT_SPIN_UP); }, "size=520 pos=C sides=off"},
  };
  // Counts the steps so a failure names the step that broke.
  int index = 0;
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(sizeAndPosition(), step.shown) << "step " << index++;
  }
}

TEST_F(MemoSettingTest, ClearCurrentSizeAndSetDefaultChangeOnlyTheControls) {
  // Read before the dialog opens, so the end of the test can show that nothing the buttons did
  // reached the settings file.
  const std::string before = m_program.ReadFile("kestrum/kestrum.cfg");
  A_TavimorMemoSetting dialog(m_caller.frame);
  dialog.Show();
  auto* width = Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL10");
  auto* height = Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL9");

  // No present size was handed in: "Current size" empties the fields.
  Press(&dialog, "ID_BUTTON4");
  EXPECT_EQ(width->GetValue() + "x" + height->GetValue(), "x");

  // The Current_FrameSize lines carry the present window size. They fill no field until "Current
  // size" is pressed.
  dialog.SetValues(Lines({"MEMO_START_KEYWORD=rain,sea,", "MEMO_START_TITLE=T", "MEMO_PORTRAIT=ON",
                          "Current_FrameSizeWidth=640", "Current_FrameSizeHeight=480"}));
  // This button clears the keyword selection. The surrounding spaces make the check match only an
  // empty keys field.
  Press(&dialog, "ID_BITMAPBUTTON4");
  EXPECT_TRUE(Shown(&dialog).Contains(" keys= ")) << Shown(&dialog);
  Press(&dialog, "ID_BUTTON4");
  EXPECT_EQ(width->GetValue() + "x" + height->GetValue(), "640x480");

  // "Set default" (ID_BUTTON1) returns every shown field to the kDefaults line. The present size
  // handed in earlier survives, as the next press shows.
  Press(&dialog, "ID_BUTTON1");
  EXPECT_EQ(Shown(&dialog), kDefaults);
  Press(&dialog, "ID_BUTTON4");
  EXPECT_EQ(width->GetValue() + "x" + height->GetValue(), "640x480") << "the present size stays";

  // ID_BUTTON13 is the Cancel button. It leaves m_chosen false, the result lines empty and the
  // file byte for byte as before.
  Press(&dialog, "ID_BUTTON13");
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.m_resultLines.empty());
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), before);
}

TEST_F(MemoSettingTest, OkStoresItsTenLinesInOrder) {
  A_TavimorMemoSetting dialog(m_caller.frame);
  dialog.Show();
  // An empty position shows Right, and it is stored as R. Keywords given as sea,rain are stored in
  // list order as rain,sea.
  dialog.SetValues(Lines({"MEMO_START_IMAGE_POSITION=", "MEMO_START_KEYWORD=sea,rain,"}));
  ClickCheckBox(Named<wxCheckBox>(&dialog, "ID_CHECKBOX1"), true);
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL4")->SetValue("/p/me.png");
  // The combo shows "UTF-8", but the stored line spells it UTF8.
  ChooseComboItem(Named<wxComboBox>(&dialog, "ID_COMBOBOX_TEXTENCORD"), "UTF-8");
  // A title containing "=" goes whole into the result line. The settings reader keeps a value only
  // up to its next "=", so the stored title reads "Day".
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_STARTTITLE")->SetValue("Day=Night");
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL_STARTDIARY")->SetValue("Dear diary");
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL1")->SetValue("1000");  // typed sizes are stored as typed
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL10")->SetValue("900");
  Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL9")->SetValue("600");
  // ID_BUTTON11 is "OK". It sets m_chosen, builds the ten lines in the order below and writes them
  // to the settings file.
  Press(&dialog, "ID_BUTTON11");

  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_resultLines,
            Lines({"MEMO_PORTRAIT=ON", "MEMO_PORTRAIT_DIR=/p/me.png", "MEMO_TEXT_ENCORD=UTF8",
                   "MEMO_START_KEYWORD=rain,sea,", "MEMO_START_TITLE=Day=Night", "MEMO_START_TEXT=Dear diary",
                   "MEMO_START_IMAGE_SIZE=1000", "MEMO_START_IMAGE_POSITION=R", "MEMO_FRAME_SIZE_WIDTH=900",
                   "MEMO_FRAME_SIZE_HEIGHT=600"}));
  EXPECT_EQ(Stored("MEMO_TEXT_ENCORD"), "UTF8");
  EXPECT_EQ(Stored("MEMO_START_KEYWORD"), "rain,sea,");
  EXPECT_EQ(Stored("MEMO_START_TITLE"), "Day") << "the settings file keeps a value up to its next =";
  EXPECT_EQ(Stored("MEMO_START_IMAGE_POSITION"), "R");
  EXPECT_EQ(Stored("MEMO_FRAME_SIZE_HEIGHT"), "600");

  // The next dialog shows what was stored; text typed into the encoding box is no choice.
  A_TavimorMemoSetting next(m_caller.frame);
  next.Show();
  auto* encoding = Named<wxComboBox>(&next, "ID_COMBOBOX_TEXTENCORD");
  EXPECT_EQ(encoding->GetStringSelection(), "UTF-8");
  // Text typed into the combo leaves its selection on UTF-8. "OK" therefore stores UTF8 again, not
  // the typed encoding.
  encoding->SetValue("CP-932(Shift-JIS)");
  Press(&next, "ID_BUTTON11");
  EXPECT_EQ(Stored("MEMO_TEXT_ENCORD"), "UTF8");
}

TEST_F(MemoSettingTest, APickedPictureBecomesTheThreePortraitsWhateverTheOutcome) {
  struct Case {
    const char* picture;
    int width, height;
    // medium and small are the expected sizes of the M and S portraits. Traced from the cases: M
    // brings the longer side to 200, so 400x300 gives 200x150 and 1024x2 gives 200x1. S brings the
    // shorter side to 28, so 400x300 gives 37x28 and 1024x2 gives 14336x28.
    wxSize medium, small;
  };
  const Case cases[] = {
      {"wide.png", 400, 300, {200, 150}, {37, 28}},
      {"tall.png", 300, 400, {150, 200}, {28, 37}},
      {"thin.png", 1024, 2, {200, 1}, {14336, 28}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(MakePicture(m_program.Abs(c.picture), c.width, c.height));
    A_TavimorMemoSetting dialog(m_caller.frame);
    dialog.Show();
    ShownFileDialog shown;
    // The scripted file dialog returns the picture's path with OK and records the dialog's message
    // in shown.
    wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON9"), ExpectFile(m_program.Abs(c.picture), wxID_OK, &shown));
    EXPECT_EQ(shown.message, "Open the image for portraits");
    EXPECT_EQ(Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL4")->GetValue(), m_program.Abs(c.picture));
    // Picking a picture fills the path field but does not tick the portrait box.
    EXPECT_FALSE(Named<wxCheckBox>(&dialog, "ID_CHECKBOX1")->GetValue());
    // The portraits are already written when the picture is picked, so Cancel leaves the L, M and
    // S files in place.
    Press(&dialog, "ID_BUTTON13");
    EXPECT_EQ(PictureSize(Portrait("L")), wxSize(c.width, c.height)) << c.picture;
    EXPECT_EQ(PictureSize(Portrait("M")), c.medium) << c.picture;
    EXPECT_EQ(PictureSize(Portrait("S")), c.small) << c.picture;
  }
  EXPECT_EQ(Stored("MEMO_PORTRAIT_DIR"), "") << "Cancel stores nothing";

  // A file that is no picture: the user is told and nothing is written.
  for (const char* size : {"L", "M", "S"}) wxRemoveFile(Portrait(size));
  ASSERT_TRUE(m_program.WriteFile("notes.png", "no picture"));
  A_TavimorMemoSetting dialog(m_caller.frame);
  dialog.Show();
  wxString message;
  wxString caption;
  // The file dialog returns the file that is no picture. The message box that follows is captured
  // with its caption.
  wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON9"), ExpectFile(m_program.Abs("notes.png")),
                ExpectMessage(&message, &caption));
  EXPECT_EQ(message, "Cannot load an image");
  EXPECT_EQ(caption, dialog.GetTitle()) << "titled by the window it is shown over";
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL4")->GetValue(), m_program.Abs("notes.png"));
  for (const char* size : {"L", "M", "S"}) EXPECT_FALSE(wxFileExists(Portrait(size))) << size;

  // A cancelled file dialog leaves the path field as it was.
  wxTEST_DIALOG(Press(&dialog, "ID_BITMAPBUTTON9"), ExpectFile("", wxID_CANCEL));
  EXPECT_EQ(Named<wxTextCtrl>(&dialog, "ID_TEXTCTRL4")->GetValue(), m_program.Abs("notes.png"));
}

TEST_F(MemoSettingTest, TheMemoWindowTakesTheStoredLinesWithoutResizingOrPreviewing) {
  int previews = 0;
  // Replaces the preview opener with one that counts its calls and reuses a single kept frame. It
  // is reset to nullptr at the end so later tests get the default opener.
  ui::MultiViewerRecords.Set([&previews](wxWindow* parent, KeptWindow& kept, const wxArrayString&,
                                         const wxArrayString&, ui::HistoryPage) -> wxWindow* {
    ++previews;
    wxFrame* frame = kept.Reuse([parent] { return new wxFrame(parent, wxID_ANY, "preview"); });
    frame->Show();
    return frame;
  });
  ASSERT_TRUE(MakePicture(m_program.Abs("me.png"), 300, 400));
  ASSERT_TRUE(Index().WritePortraits(m_program.Abs("me.png")));
  P_TavimorMemo* memo = Open();
  // 800x450 is the present size that "Current size" must report inside the dialog.
  memo->SetSize(800, 450);
  Choose(memo, P_TavimorMemo::ID_MENUITEM_PREVIEW);
  ASSERT_EQ(previews, 1);
  // The portrait files exist, but the portrait setting is off, so the photo field starts empty.
  EXPECT_FALSE(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetBitmap().IsOk());

  wxString presentSize;
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_TOOL_SETTING),
                ExpectDialog<A_TavimorMemoSetting>([&presentSize](A_TavimorMemoSetting* dialog) {
                  Press(dialog, "ID_BUTTON4");
                  presentSize = Named<wxTextCtrl>(dialog, "ID_TEXTCTRL10")->GetValue() + "x" +
                                Named<wxTextCtrl>(dialog, "ID_TEXTCTRL9")->GetValue();
                  Named<wxListBox>(dialog, "ID_LISTBOX1")->SetSelection(2);
                  // Two up steps from 200 give 240 and then 280. That size and the forced Center
                  // are what the next new record takes.
                  SpinArrow(dialog, wxEVT_SPIN_UP);
                  SpinArrow(dialog, wxEVT_SPIN_UP);
                  ClickCheckBox(Named<wxCheckBox>(dialog, "ID_CHECKBOX1"), true);
                  // Width 900 is stored, yet the memo window keeps 800x450, as the checks below
                  // show.
                  Named<wxTextCtrl>(dialog, "ID_TEXTCTRL10")->SetValue("900");
                  Press(dialog, "ID_BUTTON11");
                }));
  EXPECT_EQ(presentSize, "800x450");
  // m_settings holds the ten lines in the order "OK" writes them, so entry 3 is the keyword line.
  // Row 2 alone gives "sea,".
  ASSERT_EQ(memo->m_settings.size(), 10u);
  EXPECT_EQ(memo->m_settings[3], "MEMO_START_KEYWORD=sea,");
  // The record in the window keeps its keywords, size and position; the portrait fills its empty frame.
  EXPECT_EQ(SelectedRows(memo), std::vector<int>{});
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "200");
  EXPECT_EQ(memo->m_imageSize, 200);
  EXPECT_EQ(Position(memo), "L");
  EXPECT_TRUE(Named<wxStaticBitmap>(memo, "ID_STATICBITMAP_PHOTO")->GetBitmap().IsOk()) << "the portrait";
  EXPECT_EQ(memo->GetSize(), wxSize(800, 450));
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(Stored("MEMO_FRAME_SIZE_WIDTH"), "900");
  // The next record begins with the new start values.
  Choose(memo, P_TavimorMemo::ID_TOOL_NEW);
  // 280 with Center and a disabled Left button are the start values the dialog stored.
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "280");
  EXPECT_EQ(memo->m_imageSize, 280);
  EXPECT_EQ(Position(memo), "C");
  EXPECT_FALSE(Named<wxRadioButton>(memo, "ID_RADIOBUTTON_LEFT")->IsEnabled());

  // Closed without "OK": nothing changes.
  wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SETTING),
                ExpectDialog<A_TavimorMemoSetting>([](A_TavimorMemoSetting* dialog) {
                  // The dialog is closed without "OK", so the down step never reaches the window.
                  SpinArrow(dialog, wxEVT_SPIN_DOWN);
                  dialog->Close();
                }));
  EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "280");
  ui::MultiViewerRecords.Set(nullptr);
}

// The settings dialog's "OK" sets the start values for the records to come; the record being written
// keeps what the user chose for it (keywords, picture size, position), whatever the dialog stored,
// and a record left as it was begun still closes without a question.
TEST_F(MemoSettingTest, OkLeavesTheRecordBeingWrittenAsTheUserMadeIt) {
  const struct {
    std::function<void(A_TavimorMemoSetting*)> act;
    const char* newSize;      // the size a new record then takes
    const char* newPosition;
    const char* why;
  } cases[] = {
      {[](A_TavimorMemoSetting*) {}, "200", "L", "OK with nothing changed"},
      {[](A_TavimorMemoSetting* dialog) {
         Named<wxListBox>(dialog, "ID_LISTBOX1")->SetSelection(2);
         SpinArrow(dialog, wxEVT_SPIN_DOWN);
         ClickRadio(Named<wxRadioButton>(dialog, "ID_RADIOBUTTON_RIGHT"));
       },
       "160", "R", "OK with other start keywords, size and position"},
      {[](A_TavimorMemoSetting* dialog) { Press(dialog, "ID_BUTTON1"); }, "200", "L", "OK after \"Set default\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Opens the settings from the menu, runs the case's actions and presses "OK".
    const auto runDialog = [&](P_TavimorMemo* memo) {
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_SETTING),
                    ExpectDialog<A_TavimorMemoSetting>([&](A_TavimorMemoSetting* dialog) {
                      c.act(dialog);
                      Press(dialog, "ID_BUTTON11");
                    }));
    };
    // Writes the same start values before each Open, so every window begins at 200, Left and no
    // keywords, whatever the previous case's "OK" stored.
    const auto startValues = [this] {
      StoreSettings({"MEMO_START_IMAGE_SIZE=200", "MEMO_START_IMAGE_POSITION=L", "MEMO_START_KEYWORD="});
    };
    // Nothing written yet: the window's record stays as it began, and its close asks nothing.
    startValues();
    P_TavimorMemo* untouched = Open();
    runDialog(untouched);
    // The weak reference becomes null once the window is destroyed. WaitUntil polls until the
    // close has gone through without any question.
    wxWeakRef<wxWindow> alive(untouched);
    EXPECT_NO_DIALOG(untouched->Close());
    EXPECT_TRUE(WaitUntil([&] { return !alive; }));

    startValues();
    P_TavimorMemo* memo = Open();
    // Keywords chosen, the size stepped down to 120 and Center, then the dialog's OK.
    Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD")->SetSelection(0);
    Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD")->SetSelection(1);
    // Two down steps from 200 give 160 and then 120.
    Choose(memo, P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_DOWN);
    Choose(memo, P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_DOWN);
    ClickRadio(Named<wxRadioButton>(memo, "ID_RADIOBUTTON_CENTER"));
    ASSERT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "120");
    runDialog(memo);
    EXPECT_EQ(SelectedRows(memo), (std::vector<int>{0, 1}));
    EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), "120");
    EXPECT_EQ(memo->m_imageSize, 120);
    EXPECT_EQ(Position(memo), "C");
    // At 120 and Center, the side buttons stay enabled, unlike at the forced Center above 200.
    EXPECT_TRUE(Named<wxRadioButton>(memo, "ID_RADIOBUTTON_LEFT")->IsEnabled());

    // New asks about the chosen keywords and position (No drops them), then takes the start values.
    std::vector<ShownBox> shown;
    // Exactly one question appears, and the answer No drops the chosen keywords and position
    // before the start values load.
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_NEW), ExpectMessage(&shown, wxID_NO));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Field(memo, "ID_TEXTCTRL1")->GetValue(), c.newSize);
    EXPECT_EQ(Position(memo), c.newPosition);
    // The window is destroyed directly. Pumping events lets the deletion finish before the next
    // case opens its windows.
    memo->Destroy();
    PumpEvents();
  }
}
