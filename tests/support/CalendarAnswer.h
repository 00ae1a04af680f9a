#pragma once
// The calendar date picker answered under wxTEST_DIALOG, as the user of a date field's calendar
// button answers it: optionally shows another date first, then presses the named button ("OK",
// "Cancel"), or closes the picker by its close box when the name is empty.

#include "pickers/EditDateCalendar.h"
#include "support/Driver.h"

#include <wx/calctrl.h>
#include <wx/datetime.h>
#include <wx/generic/calctrlg.h>
#include <wx/testing.h>

template <>
class wxExpectModal<EditDateCalendar> : public wxExpectModalBase<EditDateCalendar> {
 public:
  explicit wxExpectModal(const wxString& buttonName, const wxDateTime& browseTo = wxDefaultDateTime)
      : m_buttonName(buttonName), m_browseTo(browseTo) {}

 protected:
  int OnInvoked(EditDateCalendar* dialog) const override {
    if (m_browseTo.IsValid())
      Named<wxGenericCalendarCtrl>(dialog, "ID_CALENDARCTRL1")->SetDate(m_browseTo);
    PressOrClose(dialog, m_buttonName);
    return wxID_CANCEL;
  }

 private:
  wxString m_buttonName;
  wxDateTime m_browseTo;
};
