// The settings dialogs of the diary viewer and the Toki viewer: the result lines for the design
// picks, the moon-age and weather values, the records per page, "Set default" and "Current size".

#include "ViewerFixture.h"

#include "viewers/ViewerSettingDialog.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include <memory>

namespace {

// The one user design that SetUp writes; the dialogs list it by the name "Mine", and a picked
// "Mine" is written back as this whole line.
const char* const kUserDesign = "3,Mine,HR,NO,COLOR,#111111,#EEEEEE,#FFFFFF,,,,,";

// Each test runs on a diary whose user-design file holds only kUserDesign, so the user-design list
// has exactly one entry.
class ViewerSettingDialogTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    wxFFile user(DiaryPath("user_design.cfg"), "w");
    ASSERT_TRUE(user.IsOpened());
    user.Write(wxString(kUserDesign) + "\n");
  }
  template <class Dialog>
  std::unique_ptr<Dialog> Make(const wxArrayString& lines) {
    // Dialogs are built on the shown frame and filled only through SetValues, as a viewer hands
    // over its setting lines.
    auto dialog = std::make_unique<Dialog>(m_frame);
    dialog->SetValues(lines);
    return dialog;
  }
  // Presses "OK" and returns the result lines.
  static wxArrayString Ok(ViewerSettingDialog& dialog) {
    // OK must set m_chosen; the result lines are then compared whole and in order.
    Press(dialog.m_okButton);
    EXPECT_TRUE(dialog.m_chosen);
    return dialog.m_resultLines;
  }
  // The eleven design lines that picking the design line writes.
  static wxArrayString DesignLines(const char* designKey, const wxString& design) {
    wxArrayString lines;
    // The first line carries the whole design line as its value, e.g. "ViewDiary_Design=" +
    // kUserDesign; the ten keys after it take their values from the Index's reading of that same
    // design.
    lines.Add(designKey + design);
    for (const char* key : {"VIEW_SEPARATOR", "VIEW_DECORATION", "VIEW_BACK", "VIEW_COLOR_BACK", "VIEW_COLOR_FONT",
                            "VIEW_COLOR_DECO_BACK", "VIEW_IMAGE_SEPARATOR", "VIEW_IMAGE_BACK", "VIEW_IMAGE_TOP",
                            "VIEW_IMAGE_BUTTOM"})
      lines.Add(wxString(key) + "=" + Index().GetDesignLineValue(design, key));
    return lines;
  }
  // head is taken by value so the shared plain lines stay unchanged from case to case.
  static wxArrayString Joined(wxArrayString head, const wxArrayString& tail) {
    for (const wxString& line : tail) head.Add(line);
    return head;
  }
};

}  // namespace

TEST_F(ViewerSettingDialogTest, DiaryDialogResultLinesForEachPickOfTheDesignLists) {
  const wxArrayString builtin = Index().LoadBuiltinDesigns();
  ASSERT_GE(builtin.size(), 2u);
  // plain shows how these are read: of the two width lines the later 720 is kept, the height "abc"
  // passes unchecked, "Img" is written as "IMAGE", and the stored design line is dropped.
  const wxArrayString given = Lines({"ViewDiary_FrameSizeWidth=700", "ViewDiary_FrameSizeWidth=720",
                                         "ViewDiary_FrameSizeHeight=abc", "VIEW_MOON_AGE=Img",
                                         "VIEW_WEATHER_TRANSPARENT=YES", "ViewDiary_Design=ignored"});
  const wxArrayString plain = Lines({"ViewDiary_FrameSizeWidth=720", "ViewDiary_FrameSizeHeight=abc",
                                         "VIEW_MOON_AGE=IMAGE", "VIEW_WEATHER_TRANSPARENT=YES"});
  struct Case {
    int defaultPick;  // -1: none
    int userPick;
    wxString design;  // the design written, or none
    const char* why;
  };
  // The default-design list holds the built-in designs and then the user design, so index
  // builtin.size() picks "Mine" there, matching the count of builtin.size() + 1 checked below.
  const int userInDefaults = static_cast<int>(builtin.size());  // the user's design follows the built-in ones
  const Case cases[] = {
      {-1, -1, "", "nothing picked: four lines, the stored design stays"},
      {1, -1, builtin[1], "a built-in design"},
      {-1, 0, kUserDesign, "a user design from its own list"},
      {userInDefaults, -1, kUserDesign, "the same user design from the default-design list"},
      {0, 0, builtin[0], "both picked: the default-design list wins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto dialog = Make<P_SettingViewDiary>(given);
    EXPECT_EQ(dialog->m_defaultDesigns->GetCount(), builtin.size() + 1);
    EXPECT_EQ(dialog->m_userDesigns->GetStrings(), Lines({"Mine"}));
    // The stored design line preselects nothing, so with no pick the result stays at four lines.
    EXPECT_EQ(dialog->m_defaultDesigns->GetSelection(), wxNOT_FOUND);
    if (c.defaultPick >= 0) dialog->m_defaultDesigns->SetSelection(c.defaultPick);
    if (c.userPick >= 0) dialog->m_userDesigns->SetSelection(c.userPick);
    // A picked design appends its eleven lines after the four plain ones.
    const wxArrayString expected = c.design.empty() ? plain : Joined(plain, DesignLines("ViewDiary_Design=", c.design));
    EXPECT_EQ(Ok(*dialog), expected);
  }
}

TEST_F(ViewerSettingDialogTest, MoonAgeAndWeatherValuesAreReadExactlyAndWrittenInCapitals) {
  struct Case {
    const char* moon;
    const char* weather;
    const char* moonWritten;
    const char* weatherWritten;
  };
  // Values are matched exactly: "Img" and "IMAGE" read as image, "Text" and "TEXT" as text, and
  // "text" matches neither, so "NULL" is written; only "YES" counts as transparent, so "yes" and
  // an empty value write "NO".
  const Case cases[] = {
      {"Img", "YES", "IMAGE", "YES"},  {"IMAGE", "NO", "IMAGE", "NO"}, {"Text", "", "TEXT", "NO"},
      {"TEXT", "yes", "TEXT", "NO"},   {"text", "YES", "NULL", "YES"}, {"NULL", "NO", "NULL", "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moon);
    auto dialog = Make<P_SettingViewDiary>(
        Lines({wxString("VIEW_MOON_AGE=") + c.moon, wxString("VIEW_WEATHER_TRANSPARENT=") + c.weather}));
    // The three bools sum to 1 only when exactly one moon radio button is on.
    const int selected = dialog->m_moonImage->GetValue() + dialog->m_moonText->GetValue() + dialog->m_moonNone->GetValue();
    EXPECT_EQ(selected, 1);
    const wxArrayString lines = Ok(*dialog);
    // Moon and weather sit at indexes 2 and 3 even though no frame-size lines were given.
    EXPECT_EQ(lines[2], wxString("VIEW_MOON_AGE=") + c.moonWritten);
    EXPECT_EQ(lines[3], wxString("VIEW_WEATHER_TRANSPARENT=") + c.weatherWritten);
  }
}

TEST_F(ViewerSettingDialogTest, SetDefaultAndCurrentSize) {
  auto dialog = Make<P_SettingViewDiary>(Lines({"ViewDiary_FrameSizeWidth=1", "VIEW_MOON_AGE=TEXT",
                                                    "VIEW_WEATHER_TRANSPARENT=NO", "Current_FrameSizeWidth=640",
                                                    "Current_FrameSizeHeight=480"}));
  // Picked first to show that "Set default" clears the default-design pick.
  dialog->m_defaultDesigns->SetSelection(0);
  Press(dialog.get(), "ID_BUTTON1");  // "Set default"
  EXPECT_EQ(dialog->m_widthField->GetValue(), "706");
  EXPECT_EQ(dialog->m_heightField->GetValue(), "706");
  EXPECT_TRUE(dialog->m_moonNone->GetValue());
  EXPECT_TRUE(dialog->m_weatherTransparent->GetValue());
  EXPECT_EQ(dialog->m_defaultDesigns->GetSelection(), wxNOT_FOUND);
  // This button copies the Current_FrameSize lines given to SetValues; the four result lines show
  // that no design pick survived the reset.
  Press(dialog.get(), "ID_BUTTON2");  // "Current size" still has the opener's size
  EXPECT_EQ(dialog->m_widthField->GetValue(), "640");
  EXPECT_EQ(dialog->m_heightField->GetValue(), "480");
  EXPECT_EQ(Ok(*dialog).size(), 4u);

  auto withoutSize = Make<P_SettingViewDiary>(Lines({"ViewDiary_FrameSizeWidth=1"}));
  // Without Current_FrameSize lines the button leaves an empty width.
  Press(withoutSize.get(), "ID_BUTTON2");
  EXPECT_EQ(withoutSize->m_widthField->GetValue(), "");
  Press(withoutSize.get(), "ID_BUTTON13");  // "Cancel"
  EXPECT_FALSE(withoutSize->m_chosen);
}

TEST_F(ViewerSettingDialogTest, TokiDialogClampsRecordsPerPageAndOffersOnlyBuiltinDefaults) {
  struct Case {
    const char* stored;
    const char* written;
  };
  // Records per page as the cases show them: 25 is lowered to 20, while 0, an empty value and a
  // non-number all become 1.
  const Case cases[] = {{"12", "VIEW_STEP=12"}, {"25", "VIEW_STEP=20"}, {"0", "VIEW_STEP=1"},
                        {"", "VIEW_STEP=1"},    {"abc", "VIEW_STEP=1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto dialog = Make<P_SettingViewToki>(
        Lines({"ViewToki_FrameSizeWidth=500", "ViewToki_FrameSizeHeight=400", wxString("VIEW_STEP=") + c.stored}));
    const wxArrayString lines = Ok(*dialog);
    // The Toki result has five lines, width first and the step third; a picked design's lines
    // start at index 5.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ViewToki_FrameSizeWidth=500");
    EXPECT_EQ(lines[2], c.written);
  }
  auto dialog = Make<P_SettingViewToki>(Lines({}));
  // Unlike the diary dialog, the default list holds only the built-in designs, while the
  // user-design list still offers "Mine".
  EXPECT_EQ(dialog->m_defaultDesigns->GetCount(), Index().LoadBuiltinDesigns().size());
  EXPECT_EQ(dialog->m_notebook->GetPageText(0), "Toki Diary");
  dialog->m_userDesigns->SetSelection(0);
  EXPECT_EQ(Ok(*dialog)[5], wxString("ViewToki_Design=") + kUserDesign);
  Press(dialog.get(), "ID_BUTTON1");
  // "Set default" puts the step back to 5.
  EXPECT_EQ(dialog->m_step->GetValue(), 5);
}
