// The calendar date picker: opens on today, returns a day by OK or by a double click on it, goes
// back to today with "Today", weeks start on Sunday and weekends are holidays.

#include "pickers/EditDateCalendar.h"
#include "support/CalendarAnswer.h"
#include "support/Seams.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/calctrl.h>
#include <wx/frame.h>
#include <wx/generic/calctrlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

// Where the calendar draws a day: found by asking the control's own hit test.
bool FindDay(wxGenericCalendarCtrl* calendar, const wxDateTime& day, wxPoint* at) {
  // Scans the client area on a two-pixel grid and asks the control's own HitTest at each point, so
  // the result follows the layout the control actually drew. The returned point is the first hit,
  // nudged three pixels right and down so it lies inside the day's cell rather than on its edge.
  const wxSize size = calendar->GetClientSize();
  for (int y = 0; y < size.y; y += 2) {
    for (int x = 0; x < size.x; x += 2) {
      wxDateTime hit;
      if (calendar->HitTest(wxPoint(x, y), &hit) == wxCAL_HITTEST_DAY && hit.IsSameDate(day)) {
        *at = wxPoint(x + 3, y + 3);
        return true;
      }
    }
  }
  // No scanned point mapped to that day.
  return false;
}

// Today's date in the form OK returns: four-digit year, then two-digit month and day, such as
// 2020/03/09.
wxString Today() { return wxDateTime::Today().Format("%Y/%m/%d"); }

class CalendarPickerTest : public ::testing::Test {
 protected:
  CallerFrame m_caller;
  // Its initializer reads m_caller.frame, so m_caller must stay declared, and therefore built,
  // before it.
  wxFrame* m_frame = m_caller.frame;
};

}  // namespace

TEST_F(CalendarPickerTest, OpensOnTodayAndOkReturnsItWithTwoDigitMonthAndDay) {
  EditDateCalendar dialog(m_frame);
  auto* calendar = Named<wxGenericCalendarCtrl>(&dialog, "ID_CALENDARCTRL1");
  ASSERT_TRUE(calendar);
  EXPECT_TRUE(calendar->GetDate().IsSameDate(wxDateTime::Today()));
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.m_result.empty());
  EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));

  dialog.Show();
  // The date is changed only after Show, so OK has to return the control's current date and not
  // the one the dialog opened on.
  calendar->SetDate(wxDateTime(9, wxDateTime::Mar, 2020));
  Press(&dialog, "ID_BUTTON_OK");
  EXPECT_TRUE(dialog.m_chosen);
  // March 9 must come back zero-padded, as 03 and 09.
  EXPECT_EQ(dialog.m_result, "2020/03/09");
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(CalendarPickerTest, DoubleClickOnAnotherDayReturnsThatDay) {
  EditDateCalendar dialog(m_frame);
  dialog.Show();
  PumpEvents();
  auto* calendar = Named<wxGenericCalendarCtrl>(&dialog, "ID_CALENDARCTRL1");
  ASSERT_TRUE(calendar);
  // A day of the shown month that is not today.
  wxDateTime other = wxDateTime::Today();
  // Every month has a 15th and a 16th, so the other day stays in the shown month. If today is the
  // 15th the 16th is used, otherwise the 15th.
  other.SetDay(other.GetDay() == 15 ? 16 : 15);
  wxPoint at;
  ASSERT_TRUE(FindDay(calendar, other, &at));
  // Press and release come first, in the order a real double click delivers them, before the
  // double click itself.
  Mouse(calendar, wxEVT_LEFT_DOWN, at);
  Mouse(calendar, wxEVT_LEFT_UP, at);
  Mouse(calendar, wxEVT_LEFT_DCLICK, at);
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, other.Format("%Y/%m/%d"));
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(CalendarPickerTest, DoubleClickOutsideTheDaysDoesNothing) {
  EditDateCalendar dialog(m_frame);
  dialog.Show();
  PumpEvents();
  auto* calendar = Named<wxGenericCalendarCtrl>(&dialog, "ID_CALENDARCTRL1");
  ASSERT_TRUE(calendar);
  // The weekday names row lies above the first row of days.
  wxPoint header;
  bool found = false;
  const wxSize size = calendar->GetClientSize();
  // Walks down the middle column and stops at the first point that HitTest places in the weekday
  // header.
  for (int y = 0; y < size.y && !found; y += 2) {
    if (calendar->HitTest(wxPoint(size.x / 2, y)) == wxCAL_HITTEST_HEADER) {
      header = wxPoint(size.x / 2, y + 1);
      found = true;
    }
  }
  ASSERT_TRUE(found);
  // A lone double click, with no press or release before it, lands on the weekday names.
  Mouse(calendar, wxEVT_LEFT_DCLICK, header);
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.IsShown());
  dialog.Hide();
}

TEST_F(CalendarPickerTest, TodayComesBackFromAnotherMonthAndKeepsTheDialogOpen) {
  EditDateCalendar dialog(m_frame);
  dialog.Show();
  auto* calendar = Named<wxGenericCalendarCtrl>(&dialog, "ID_CALENDARCTRL1");
  ASSERT_TRUE(calendar);
  // A date in another year and month, so Today has to change the month as well as the day.
  calendar->SetDate(wxDateTime(1, wxDateTime::Jan, 1999));
  Press(&dialog, "ID_BUTTON_TODAY");
  EXPECT_TRUE(calendar->GetDate().IsSameDate(wxDateTime::Today()));
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_TRUE(dialog.m_result.empty());
  // OK returns today after Today, so Today moved the control's date and not only its view.
  Press(&dialog, "ID_BUTTON_OK");
  EXPECT_EQ(dialog.m_result, Today());
}

TEST_F(CalendarPickerTest, CancelAndCloseBoxChooseNothing) {
  {
    EditDateCalendar dialog(m_frame);
    dialog.Show();
    Press(&dialog, "ID_BUTTON_CANCEL");
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_result.empty());
    EXPECT_FALSE(dialog.IsShown());
  }
  {
    EditDateCalendar dialog(m_frame);
    dialog.Show();
    dialog.Close();
    EXPECT_FALSE(dialog.m_chosen);
    EXPECT_TRUE(dialog.m_result.empty());
  }
}

TEST_F(CalendarPickerTest, WeeksStartOnSundayAndWeekendsAreHolidays) {
  EditDateCalendar dialog(m_frame);
  dialog.Show();
  PumpEvents();
  auto* calendar = Named<wxGenericCalendarCtrl>(&dialog, "ID_CALENDARCTRL1");
  ASSERT_TRUE(calendar);
  // June 2025: the 1st is a Sunday, the 7th a Saturday, the 2nd a Monday.
  calendar->SetDate(wxDateTime(11, wxDateTime::Jun, 2025));
  wxPoint sunday, monday, saturday;
  ASSERT_TRUE(FindDay(calendar, wxDateTime(1, wxDateTime::Jun, 2025), &sunday));
  ASSERT_TRUE(FindDay(calendar, wxDateTime(2, wxDateTime::Jun, 2025), &monday));
  ASSERT_TRUE(FindDay(calendar, wxDateTime(7, wxDateTime::Jun, 2025), &saturday));
  EXPECT_LT(sunday.x, monday.x);
  EXPECT_LT(monday.x, saturday.x);
  // Sunday and Saturday share one row with x growing between them, so the week runs from Sunday to
  // Saturday.
  EXPECT_EQ(sunday.y, saturday.y);  // Sunday opens the week that Saturday closes

  // June 2025's Sundays 1, 8 and 29 and Saturdays 7, 14 and 28.
  for (int day : {1, 7, 8, 14, 28, 29}) {
    wxCalendarDateAttr* attr = calendar->GetAttr(day);
    EXPECT_TRUE(attr && attr->IsHoliday()) << "June " << day;
  }
  // Monday 2, Friday 6, Wednesday 11 and Monday 30. A day with no attribute also counts as not a
  // holiday.
  for (int day : {2, 6, 11, 30}) {
    wxCalendarDateAttr* attr = calendar->GetAttr(day);
    EXPECT_FALSE(attr && attr->IsHoliday()) << "June " << day;
  }
  dialog.Hide();
}

TEST_F(CalendarPickerTest, ARealModalRunEndsWithCancelAfterOk) {
  EditDateCalendar dialog(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  // OK ends the modal run with wxID_CANCEL, so the outcome has to be read from m_chosen and
  // m_result, not from the return code.
  EXPECT_EQ(RunModal(dialog, [&dialog] { Press(&dialog, "ID_BUTTON_OK"); }), wxID_CANCEL);
  EXPECT_TRUE(dialog.m_chosen);
  EXPECT_EQ(dialog.m_result, Today());
}

// A date field's calendar button: a picked date replaces the field, nothing else does.
TEST_F(CalendarPickerTest, CallerFieldTakesOnlyAChosenDate) {
  auto* field = new wxTextCtrl(m_frame, wxID_ANY, "2001/01/01");
  // Cancel, and then the scripted answer with an empty button name, leave the field's text as it
  // was. Only OK with a set date replaces it, as 2019/09/12.
  wxTEST_DIALOG(PickCalendarDate(m_frame, field), wxExpectModal<EditDateCalendar>("ID_BUTTON_CANCEL"));
  EXPECT_EQ(field->GetValue(), "2001/01/01");
  wxTEST_DIALOG(PickCalendarDate(m_frame, field), wxExpectModal<EditDateCalendar>(""));
  EXPECT_EQ(field->GetValue(), "2001/01/01");
  wxTEST_DIALOG(PickCalendarDate(m_frame, field),
                wxExpectModal<EditDateCalendar>("ID_BUTTON_OK", wxDateTime(12, wxDateTime::Sep, 2019)));
  EXPECT_EQ(field->GetValue(), "2019/09/12");
}
