/*
 * Runs the date dialog around a generic calendar control that opens on today. OK and a double
 * click on a day both end in ChooseShownDate, which formats the shown date into m_result, sets
 * m_chosen and closes. PickCalendarDate runs the dialog modally on the stack and copies a
 * non-empty result into a text field.
 */
#include "pickers/EditDateCalendar.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxWindowID ID_PANEL1 = wxNewId();
const wxWindowID ID_CALENDARCTRL1 = wxNewId();
const wxWindowID ID_BUTTON_TODAY = wxNewId();
const wxWindowID ID_BUTTON_CANCEL = wxNewId();
const wxWindowID ID_BUTTON_OK = wxNewId();

}  // namespace

EditDateCalendar::EditDateCalendar(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&) {
  m_result.clear();
  Create(parent, id, _("Date: Edit"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, m_panel, _("Setting the date"));
  // The generic control is the one that starts weeks on Sunday and draws weekends as holidays
  // whatever the desktop's locale says.
  m_calendar = new wxGenericCalendarCtrl(
      m_panel, ID_CALENDARCTRL1, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
      wxCAL_SHOW_HOLIDAYS | wxCAL_SUNDAY_FIRST | wxSTATIC_BORDER, "ID_CALENDARCTRL1");
  // An 11-point sans-serif font for the calendar only; the buttons keep the dialog's font.
  m_calendar->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                             wxEmptyString));
  box->Add(m_calendar, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(box, 1, wxALL | wxEXPAND, 5);

  m_todayButton = ui::NamedButton(m_panel, ID_BUTTON_TODAY, _("Today"), "ID_BUTTON_TODAY");
  m_cancelButton = ui::NamedButton(m_panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL");
  m_okButton = ui::NamedButton(m_panel, ID_BUTTON_OK, _("OK"), "ID_BUTTON_OK");
  panelSizer->Add(ui::ButtonRow({m_todayButton, m_cancelButton, m_okButton}, 1, wxALL | wxALIGN_CENTER_VERTICAL,
                                false),
                  0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

  m_panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);

  // Bound on the dialog with the calendar's id: calendar events are command events and reach the
  // dialog from the control.
  Bind(wxEVT_CALENDAR_DOUBLECLICKED, &EditDateCalendar::OnDayDoubleClicked, this, ID_CALENDARCTRL1);
  Bind(wxEVT_BUTTON, &EditDateCalendar::OnToday, this, ID_BUTTON_TODAY);
  Bind(wxEVT_BUTTON, &EditDateCalendar::OnCancel, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_BUTTON, &EditDateCalendar::OnOK, this, ID_BUTTON_OK);

  m_chosen = false;
  m_calendar->SetDate(wxDateTime::Now());
}

EditDateCalendar::~EditDateCalendar() = default;

void EditDateCalendar::OnDayDoubleClicked(wxCalendarEvent&) { ChooseShownDate(); }

// Only moves the shown date; nothing is chosen until OK or a double click.
void EditDateCalendar::OnToday(wxCommandEvent&) { m_calendar->SetDate(wxDateTime::Now()); }

void EditDateCalendar::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}

void EditDateCalendar::OnOK(wxCommandEvent&) { ChooseShownDate(); }

void EditDateCalendar::ChooseShownDate() {
  const wxDateTime date = m_calendar->GetDate();
  // The format goes through the catalogue, so a translation can change the date layout. An invalid
  // date gives an empty result, yet m_chosen is still set.
  m_result = date.IsValid() ? date.Format(_("%Y/%m/%d"), wxDateTime::Local) : wxString();
  m_chosen = true;
  Close(false);
}

void PickCalendarDate(wxWindow* parent, wxTextCtrl* field) {
  // ShowModal returns once Close(false) has ended the modal dialog through the default close
  // handling.
  EditDateCalendar calendar(parent);
  calendar.ShowModal();
  // Both conditions are needed: an empty result after a choice also leaves the field untouched.
  if (calendar.m_chosen && !calendar.m_result.empty()) field->SetValue(calendar.m_result);
}
