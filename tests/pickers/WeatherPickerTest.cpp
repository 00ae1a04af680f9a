// The weather picker: each button stores its own code, "no weather" and Cancel give their words,
// the right click counts only on the free panel, and a missing picture still gives a working button.

#include "pickers/MemoWeather.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "support/Driver.h"
#include "support/PickerAnswers.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/testing.h>

namespace {

// Entry n-1 holds the code of ID_BITMAPBUTTONn. For example, button 5 gives kCodes[4]
// "Sun_then_Cloud", button 29 gives "Bigsnow" and button 30 gives "Bigrain".
const char* const kCodes[30] = {
    "Sun",           "Sun_part_Cloud", "Sun_part_Rain",   "Sun_part_Snow",  "Sun_then_Cloud",
    "Sun_then_Rain", "Sun_then_Snow",  "Cloud",           "Cloud_part_Sun", "Cloud_part_Rain",
    "Cloud_part_Snow", "Cloud_then_Sun", "Cloud_then_Rain", "Cloud_then_Snow", "Rain",
    "Rain_part_Sun", "Rain_part_Cloud", "Rain_part_Snow",  "Rain_then_Sun",  "Rain_then_Cloud",
    "Rain_then_Snow", "Snow",           "Snow_part_Sun",   "Snow_part_Cloud", "Snow_part_Rain",
    "Snow_then_Sun", "Snow_then_Cloud", "Snow_then_Rain",  "Bigsnow",        "Bigrain"};

// The memo window's use of the picker: the weather changes only on the word "OK".
struct WeatherCaller {
  // The weather starts as "Rain", so every applied pick shows up as a change.
  wxString weather = "Rain";
  // The modal return code is kept to show that it does not decide the outcome. A weather button
  // still ends ShowModal with wxID_CANCEL.
  int modalCode = 0;
  void PickWeather(wxWindow* parent) {
    MemoWeather dialog(parent, -1, wxDefaultPosition, wxDefaultSize);
    modalCode = dialog.ShowModal();
    // Only the word "OK" applies the pick. It comes from a weather button or from "no weather",
    // and "no weather" sets the weather to an empty code.
    if (dialog.m_resultWord == "OK") weather = dialog.m_result;
  }
};

class WeatherPickerTest : public ProgramFolderTest {
 protected:
  // m_caller is declared before m_frame, so it is constructed first, and m_frame reads a frame
  // that already exists.
  CallerFrame m_caller;
  wxFrame* m_frame = m_caller.frame;
};

}  // namespace

TEST_F(WeatherPickerTest, EachButtonStoresTheCodeOfItsRowAndCloses) {
  // A fresh picker is built for each button because each press closes the one that was used.
  for (int n = 1; n <= 30; ++n) {
    MemoWeather dialog(m_frame);
    dialog.Show();
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_TRUE(dialog.m_resultWord.empty());
    // The names carry no leading zero: ID_BITMAPBUTTON1 up to ID_BITMAPBUTTON30.
    Press(&dialog, wxString::Format("ID_BITMAPBUTTON%d", n));
    EXPECT_EQ(dialog.m_result, kCodes[n - 1]) << "button " << n;
    EXPECT_EQ(dialog.m_resultWord, "OK");
    EXPECT_FALSE(dialog.IsShown()) << "button " << n;
  }
}

TEST_F(WeatherPickerTest, LayoutAndTooltipsFollowTheTable) {
  MemoWeather dialog(m_frame);
  EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
  auto* first = Named<wxBitmapButton>(&dialog, "ID_BITMAPBUTTON1");
  ASSERT_TRUE(first);
  wxSizer* grid = first->GetContainingSizer();
  ASSERT_TRUE(dynamic_cast<wxGridSizer*>(grid));
  // The grid has 5 rows of 7 columns, which makes 35 cells. Only 30 are filled, and they hold
  // buttons 1 to 30 in order.
  EXPECT_EQ(static_cast<wxGridSizer*>(grid)->GetRows(), 5);
  EXPECT_EQ(static_cast<wxGridSizer*>(grid)->GetCols(), 7);
  ASSERT_EQ(grid->GetItemCount(), 30u);
  for (size_t i = 0; i < 30; ++i)
    EXPECT_EQ(grid->GetItem(i)->GetWindow()->GetName(), wxString::Format("ID_BITMAPBUTTON%zu", i + 1));
  // A few buttons are spot-checked, including the last two and one from the middle.
  const std::pair<const char*, const char*> tips[] = {
      {"ID_BITMAPBUTTON1", "Mostly Sunny"}, {"ID_BITMAPBUTTON29", "Many snow"},
      {"ID_BITMAPBUTTON30", "Storms"}, {"ID_BITMAPBUTTON17", "Rain and cloudy"}};
  for (const auto& [name, tip] : tips) EXPECT_EQ(Named(&dialog, name)->GetToolTipText(), tip) << name;
}

TEST_F(WeatherPickerTest, NoWeatherIsOkWithAnEmptyCodeAndCancelKeepsTheWordCancel) {
  {
    MemoWeather dialog(m_frame);
    dialog.Show();
    // ID_BUTTON3 ends with the word "OK" and an empty code, unlike Cancel, which leaves the word
    // "Cancel".
    Press(&dialog, "ID_BUTTON3");
    EXPECT_EQ(dialog.m_resultWord, "OK");
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
  {
    MemoWeather dialog(m_frame);
    dialog.Show();
    Press(&dialog, "ID_BUTTON2");
    EXPECT_EQ(dialog.m_resultWord, "Cancel");
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
  {
    MemoWeather dialog(m_frame);
    dialog.Show();
    dialog.Close();  // the close box runs no handler of the picker
    EXPECT_TRUE(dialog.m_resultWord.empty());
    EXPECT_TRUE(dialog.m_result.empty());
  }
}

TEST_F(WeatherPickerTest, RightClickCancelsOnThePanelButNotOnAButton) {
  MemoWeather dialog(m_frame);
  dialog.Show();
  // A synthetic right press inside button 4 neither cancels nor closes the picker.
  Mouse(Named(&dialog, "ID_BITMAPBUTTON4"), wxEVT_RIGHT_DOWN, wxPoint(3, 3));
  EXPECT_TRUE(dialog.m_resultWord.empty());
  EXPECT_TRUE(dialog.IsShown());

  // The same press on the panel itself cancels the picker and hides it, with no code stored.
  Mouse(Named(&dialog, "ID_PANEL1"), wxEVT_RIGHT_DOWN, wxPoint(1, 1));
  EXPECT_EQ(dialog.m_resultWord, "Cancel");
  EXPECT_TRUE(dialog.m_result.empty());
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(WeatherPickerTest, ARealRightClickOnTheFreePanelCancels) {
  MemoWeather dialog(m_frame);
  wxWindow* panel = Named(&dialog, "ID_PANEL1");
  ASSERT_TRUE(WaitUntilDrawn(panel, [&dialog] { dialog.Show(); }));
  wxUIActionSimulator simulator;
  // On a button nothing happens.
  wxWindow* button = Named(&dialog, "ID_BITMAPBUTTON9");
  bool buttonClicked = false;
  // The flag proves the real click reached the button before its effects are checked. Skip lets
  // the button's own handling go on.
  button->Bind(wxEVT_RIGHT_UP, [&buttonClicked](wxMouseEvent& event) {
    buttonClicked = true;
    event.Skip();
  });
  ASSERT_TRUE(MovePointer(simulator, button->ClientToScreen(wxPoint(8, 8))));
  simulator.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(WaitUntil([&buttonClicked] { return buttonClicked; }));
  EXPECT_TRUE(dialog.m_resultWord.empty());
  EXPECT_TRUE(dialog.IsShown());
  // The free area left of the text buttons belongs to the panel itself.
  const wxWindow* cancel = Named(&dialog, "ID_BUTTON3");
  // The point is 3 pixels from the panel's left edge and 3 pixels below the top of ID_BUTTON3 in
  // panel coordinates, which is the free area left of the text buttons.
  const wxPoint free(3, panel->ScreenToClient(cancel->GetScreenPosition()).y + 3);
  ASSERT_TRUE(MovePointer(simulator, panel->ClientToScreen(free)));
  simulator.MouseClick(wxMOUSE_BTN_RIGHT);
  // The wait is needed because the simulated click is delivered through the event loop, not at
  // once.
  EXPECT_TRUE(WaitUntil([&dialog] { return dialog.m_resultWord == "Cancel"; }));
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(WeatherPickerTest, ButtonsShowTheirOwnPictureAndAMissingOneLeavesAWorkingEmptyButton) {
  // Pictures told apart by their width: picture n is 10 + n pixels wide; picture 5 is missing.
  for (int n = 1; n <= 30; ++n) {
    // Picture files are zero-padded, weather01.png to weather30.png, and picture n is 10 + n
    // pixels wide; for example, weather12.png is 22 pixels wide.
    const wxString file = wxString::Format("share/tavimor/res/weather/weather%02d.png", n);
    // Any existing file is removed first, so picture 5 is truly absent.
    if (m_program.Exists(file)) wxRemoveFile(m_program.Abs(file));
    if (n != 5) {
      ASSERT_TRUE(m_program.WriteFile(file, PngOfSize(10 + n, 12)));
    }
  }
  // Picture 7 exists but cannot be read as a picture, which is a second way to get no bitmap.
  m_program.WriteFile("share/tavimor/res/weather/weather07.png", "not a picture");

  MemoWeather dialog(m_frame);
  dialog.Show();
  for (int n = 1; n <= 30; ++n) {
    auto* button = Named<wxBitmapButton>(&dialog, wxString::Format("ID_BITMAPBUTTON%d", n));
    ASSERT_TRUE(button);
    // The missing picture and the unreadable one both leave a bitmap that is not Ok.
    if (n == 5 || n == 7)
      EXPECT_FALSE(button->GetBitmapLabel().IsOk()) << n;
    else
      EXPECT_EQ(button->GetBitmapLabel().GetWidth(), 10 + n) << n;
  }
  // Button 5 has no picture, yet its press still stores its code.
  Press(&dialog, "ID_BITMAPBUTTON5");
  EXPECT_EQ(dialog.m_result, "Sun_then_Cloud");
  EXPECT_EQ(dialog.m_resultWord, "OK");
}

TEST_F(WeatherPickerTest, ARealModalRunEndsWithCancelEvenWhenAWeatherIsPicked) {
  MemoWeather dialog(m_frame, -1, wxDefaultPosition, wxDefaultSize);
  // A real modal run started by a weather press ends with wxID_CANCEL while the word stays "OK".
  const int code = RunModal(dialog, [&dialog] { Press(&dialog, "ID_BITMAPBUTTON29"); });
  EXPECT_EQ(code, wxID_CANCEL);
  EXPECT_EQ(dialog.m_result, "Bigsnow");
  EXPECT_EQ(dialog.m_resultWord, "OK");
}

TEST_F(WeatherPickerTest, CallerAppliesThePickOnlyOnTheWordOk) {
  WeatherCaller caller;
  wxTEST_DIALOG(caller.PickWeather(m_frame), wxExpectModal<MemoWeather>("ID_BITMAPBUTTON30"));
  EXPECT_EQ(caller.weather, "Bigrain");
  EXPECT_EQ(caller.modalCode, wxID_CANCEL);

  wxTEST_DIALOG(caller.PickWeather(m_frame), wxExpectModal<MemoWeather>("ID_BUTTON2"));
  EXPECT_EQ(caller.weather, "Bigrain");

  // An empty answer ends the dialog without any of its buttons, so no word is set and the weather
  // is kept.
  wxTEST_DIALOG(caller.PickWeather(m_frame), wxExpectModal<MemoWeather>(""));
  EXPECT_EQ(caller.weather, "Bigrain");

  wxTEST_DIALOG(caller.PickWeather(m_frame), wxExpectModal<MemoWeather>("ID_BUTTON3"));
  EXPECT_EQ(caller.weather, "");
}
