// The date and time picker: the initial record time fills the date picker and the three lists by
// number, the whole-hour list sets them at once, "OK" builds the record time shown, "Release" is a
// chosen outcome of its own, "Cancel" and the close box choose nothing.

#include "pickers/EditDateTime.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/testing.h>
#include <wx/translation.h>

// A scripted user: optionally sets the date, then presses the named button (an empty name closes
// the picker by its close box).
template <>
class wxExpectModal<EditDateTime> : public wxExpectModalBase<EditDateTime> {
 public:
  explicit wxExpectModal(const wxString& buttonName, const wxDateTime& date = wxDefaultDateTime)
      : m_buttonName(buttonName), m_date(date) {}

 protected:
  int OnInvoked(EditDateTime* dialog) const override {
    if (m_date.IsValid()) Named<wxDatePickerCtrl>(dialog, "ID_DATEPICKERCTRL")->SetValue(m_date);
    PressOrClose(dialog, m_buttonName);
    return wxID_CANCEL;
  }

 private:
  wxString m_buttonName;
  wxDateTime m_date;
};

namespace {

// The memo window's time command: "Release" and nothing chosen both keep the record's time.
struct TimeCaller {
  wxString recordTime = "2019/09/12 (Thu) 07:05:09";
  void ChangeTime(wxWindow* parent) {
    EditDateTime dialog(recordTime, parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    dialog.ShowModal();
    if (dialog.m_chosen && !dialog.m_released) recordTime = dialog.m_result;
  }
};

class DateTimePickerTest : public ProgramFolderTest {
 protected:
  void TearDown() override { wxTranslations::Set(nullptr); }
  CallerFrame m_caller;
  wxFrame* m_frame = m_caller.frame;
};

struct Shown {
  wxDateTime date;
  int wholeHour, hour, minute, second;
};

Shown Read(EditDateTime& dialog) {
  return {Named<wxDatePickerCtrl>(&dialog, "ID_DATEPICKERCTRL")->GetValue(),
          Named<wxChoice>(&dialog, "ID_CHOICE1")->GetSelection(),
          Named<wxChoice>(&dialog, "ID_CHOICE2")->GetSelection(),
          Named<wxChoice>(&dialog, "ID_CHOICE3")->GetSelection(),
          Named<wxChoice>(&dialog, "ID_CHOICE4")->GetSelection()};
}

}  // namespace

TEST_F(DateTimePickerTest, InitialTextsFillTheControlsAndOkReturnsWhatIsShown) {
  const wxDateTime today = wxDateTime::Today();
  const wxDateTime fromEngine;  // the date is whatever the facade reads from the text, else today
  struct Case {
    const char* initial;
    wxDateTime date;
    int hour, minute, second;
    const char* result;  // the whole record time, or only its time part when the date is not fixed
  } cases[] = {
      {"2019/09/12 (Thu) 07:05:09", wxDateTime(12, wxDateTime::Sep, 2019), 7, 5, 9,
       "2019/09/12 (Thu) 07:05:09"},
      // Single digits select by number, not by text.
      {"2019/09/12 (Thu) 7:5:9", wxDateTime(12, wxDateTime::Sep, 2019), 7, 5, 9, "2019/09/12 (Thu) 07:05:09"},
      // Without the weekday field the time is not read (it is taken from the third field only).
      {"2019/09/12 07:05:09", wxDateTime(12, wxDateTime::Sep, 2019), 0, 0, 0, "2019/09/12 (Thu) 00:00:00"},
      // A part out of range leaves its list empty, which counts as 0; no digits read as 0.
      {"2019/09/12 (Thu) 25:10:11", fromEngine, wxNOT_FOUND, 10, 11, " 00:10:11"},
      {"2020/02/29 (Sat) 23:59:60", fromEngine, 23, 59, wxNOT_FOUND, " 23:59:00"},
      {"2019/09/12 (Thu) 24:x:+8", fromEngine, wxNOT_FOUND, 0, 8, " 00:00:08"},
      // Unreadable texts show today.
      {"", today, 0, 0, 0, " 00:00:00"},
      {"not a time", today, 0, 0, 0, " 00:00:00"},
      {"2019/02/30 (Sat) 10:00:00", today, 10, 0, 0, " 10:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    wxDateTime date = c.date;
    if (!date.IsValid()) {
      date = Index().GetDateTime(c.initial);
      if (!date.IsValid()) date = today;
    }
    EditDateTime dialog(c.initial, m_frame);
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_result.empty());
    const Shown shown = Read(dialog);
    EXPECT_TRUE(shown.date.IsValid() && shown.date.IsSameDate(date)) << shown.date.FormatISODate();
    EXPECT_EQ(shown.wholeHour, wxNOT_FOUND);
    EXPECT_EQ(shown.hour, c.hour);
    EXPECT_EQ(shown.minute, c.minute);
    EXPECT_EQ(shown.second, c.second);
    dialog.Show();
    Press(&dialog, "ID_BUTTON1");
    EXPECT_TRUE(dialog.m_chosen);
    EXPECT_FALSE(dialog.m_released);
    const wxString expected = wxString::FromUTF8(c.result);
    if (expected.StartsWith(" ")) {
      const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
      EXPECT_EQ(dialog.m_result, date.Format("%Y/%m/%d (") + weekdays[date.GetWeekDay()] + ")" + expected);
    } else {
      EXPECT_EQ(dialog.m_result, expected);
    }
    EXPECT_FALSE(dialog.IsShown());
  }
}

TEST_F(DateTimePickerTest, WholeHourSetsTheListsAndAnyOtherChoiceClearsIt) {
  EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame);
  dialog.Show();
  ChooseItem(Named<wxChoice>(&dialog, "ID_CHOICE1"), 13);
  Shown shown = Read(dialog);
  EXPECT_EQ(shown.wholeHour, 13);
  EXPECT_EQ(shown.hour, 13);
  EXPECT_EQ(shown.minute, 0);
  EXPECT_EQ(shown.second, 0);
  EXPECT_EQ(Named<wxChoice>(&dialog, "ID_CHOICE1")->GetStringSelection(), "13:00");

  ChooseItem(Named<wxChoice>(&dialog, "ID_CHOICE3"), 30);
  shown = Read(dialog);
  EXPECT_EQ(shown.wholeHour, wxNOT_FOUND);
  EXPECT_EQ(shown.hour, 13);
  Press(&dialog, "ID_BUTTON1");
  EXPECT_EQ(dialog.m_result, "2019/09/12 (Thu) 13:30:00");
}

TEST_F(DateTimePickerTest, AnotherDateChangesTheWeekday) {
  EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame);
  dialog.Show();
  Named<wxDatePickerCtrl>(&dialog, "ID_DATEPICKERCTRL")->SetValue(wxDateTime(15, wxDateTime::Sep, 2019));
  ChooseItem(Named<wxChoice>(&dialog, "ID_CHOICE4"), 59);
  Press(&dialog, "ID_BUTTON1");
  EXPECT_EQ(dialog.m_result, "2019/09/15 (Sun) 07:05:59");
}

TEST_F(DateTimePickerTest, ReleaseIsChosenAndUntranslatedCancelAndCloseBoxAreNot) {
  // "Release" is a flag, whatever the button reads: no time comes back, even with the Japanese
  // catalogue.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  translations->SetLanguage("ja");
  ASSERT_TRUE(translations->AddCatalog("pickers"));
  {
    EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame);
    EXPECT_NE(Named<wxButton>(&dialog, "ID_BUTTON3")->GetLabel(), "Release");
    dialog.Show();
    Press(&dialog, "ID_BUTTON3");
    EXPECT_TRUE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_released);
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
  wxTranslations::Set(nullptr);
  for (bool closeBox : {false, true}) {
    EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame);
    dialog.Show();
    if (closeBox)
      dialog.Close();
    else
      Press(&dialog, "ID_BUTTON2");
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_FALSE(dialog.m_released);
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
}

TEST_F(DateTimePickerTest, OkTakesTheWeekdayFromTheCatalogue) {
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  translations->SetLanguage("ja");
  ASSERT_TRUE(translations->AddCatalog("engine"));
  ASSERT_TRUE(translations->AddCatalog("pickers"));
  EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame);
  dialog.Show();
  Press(&dialog, "ID_BUTTON1");
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, "2019/09/12 (" + wxGetTranslation("Thu") + ") 07:05:09");
  EXPECT_NE(wxGetTranslation("Thu"), "Thu");
}

TEST_F(DateTimePickerTest, ARealModalRunEndsWithCancelAfterOk) {
  EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  EXPECT_EQ(RunModal(dialog, [&dialog] { Press(&dialog, "ID_BUTTON1"); }), wxID_CANCEL);
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, "2019/09/12 (Thu) 07:05:09");
}

TEST_F(DateTimePickerTest, ClientAreaIsAtLeastTheLaidOutSizeAndEveryControlFits) {
  EditDateTime dialog("2019/09/12 (Thu) 07:05:09", m_frame);
  dialog.Show();
  PumpEvents();
  const wxSize client = dialog.GetClientSize();
  EXPECT_GE(client.x, 430);
  EXPECT_GE(client.y, 172);
  for (const char* name : {"ID_BUTTON1", "ID_BUTTON2", "ID_BUTTON3", "ID_CHOICE4", "ID_STATICTEXT3"}) {
    wxWindow* control = Named(&dialog, name);
    const wxRect inDialog(dialog.ScreenToClient(control->GetScreenPosition()), control->GetSize());
    EXPECT_TRUE(wxRect(client).Contains(inDialog)) << name;
  }
}

TEST_F(DateTimePickerTest, CallerTakesOnlyAChosenTimeThatIsNotRelease) {
  TimeCaller caller;
  wxTEST_DIALOG(caller.ChangeTime(m_frame), wxExpectModal<EditDateTime>("ID_BUTTON3"));
  EXPECT_EQ(caller.recordTime, "2019/09/12 (Thu) 07:05:09");
  wxTEST_DIALOG(caller.ChangeTime(m_frame), wxExpectModal<EditDateTime>("ID_BUTTON2"));
  wxTEST_DIALOG(caller.ChangeTime(m_frame), wxExpectModal<EditDateTime>(""));
  EXPECT_EQ(caller.recordTime, "2019/09/12 (Thu) 07:05:09");
  wxTEST_DIALOG(caller.ChangeTime(m_frame),
                wxExpectModal<EditDateTime>("ID_BUTTON1", wxDateTime(1, wxDateTime::Jan, 2021)));
  EXPECT_EQ(caller.recordTime, "2021/01/01 (Fri) 07:05:09");
}
