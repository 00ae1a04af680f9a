#pragma once
// The calendar date picker for the start or end of a date range. It opens on today; "OK" or a
// double click on a day stores the date ("%Y/%m/%d" through the catalogue) in m_result and sets
// m_chosen; "Today" returns the calendar to today; "Cancel" and the close box choose nothing.

#include <wx/dialog.h>

class wxButton;
class wxCalendarEvent;
class wxGenericCalendarCtrl;
class wxPanel;
class wxTextCtrl;

class EditDateCalendar : public wxDialog {
 public:
  EditDateCalendar(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
  ~EditDateCalendar() override;

  wxString m_result;
  bool m_chosen = false;

 private:
  void OnDayDoubleClicked(wxCalendarEvent& event);
  void OnToday(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void ChooseShownDate();

  wxPanel* m_panel = nullptr;
  wxGenericCalendarCtrl* m_calendar = nullptr;
  wxButton* m_todayButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;
};

// A date field's calendar button: the calendar opens over the parent, and a picked date replaces the
// field's text; nothing picked leaves the field as it was.
void PickCalendarDate(wxWindow* parent, wxTextCtrl* field);
