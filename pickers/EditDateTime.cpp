/*
 * Runs the record time dialog. The constructor parses initialTime into a date picker and three
 * number lists, and a fourth list of whole hours presets those three. OnOK builds a wxDateTime
 * from the controls and formats it through Index::FormatDateTimeWithWeekday into m_result. Two
 * handlers keep the whole-hour list consistent with the other lists: picking a whole hour sets the
 * hour and zeroes minute and second, and changing any of the three clears the whole-hour
 * selection. Release and Cancel close without a time; m_chosen tells the caller that OK or Release
 * ended the dialog.
 */
#include "pickers/EditDateTime.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "engine/RecordFormat.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>


namespace {

const wxWindowID ID_PANEL1 = wxNewId();
const wxWindowID ID_DATEPICKERCTRL = wxNewId();
const wxWindowID ID_CHOICE1 = wxNewId();
const wxWindowID ID_CHOICE2 = wxNewId();
const wxWindowID ID_STATICTEXT1 = wxNewId();
const wxWindowID ID_CHOICE3 = wxNewId();
const wxWindowID ID_STATICTEXT2 = wxNewId();
const wxWindowID ID_CHOICE4 = wxNewId();
const wxWindowID ID_STATICTEXT3 = wxNewId();

// Item n of each number list reads n, so the index is the value; a number outside the list (say 75
// for minutes, or a negative one) leaves the current selection, which is none at start.
void SelectNumber(wxChoice* choice, long number) {
  if (number >= 0 && number < static_cast<long>(choice->GetCount()))
    choice->SetSelection(static_cast<int>(number));
}

// Fills `count` items by formatting 0 to count-1 with `format`, which must take one int; "%02d:00"
// with 7 gives "07:00".
wxChoice* MakeNumberChoice(wxWindow* parent, wxWindowID id, const char* name, int count, const char* format,
                           const wxSize& size = wxDefaultSize) {
  auto* choice = new wxChoice(parent, id, wxDefaultPosition, size, 0, nullptr, 0, wxDefaultValidator, name);
  wxArrayString items;
  for (int n = 0; n < count; ++n) items.Add(wxString::Format(format, n));
  choice->Append(items);
  return choice;
}

}  // namespace

EditDateTime::EditDateTime(const wxString& initialTime, wxWindow* parent, wxWindowID, const wxPoint&,
                           const wxSize&) {
  m_result.clear();
  Create(parent, wxID_ANY, _("Date and Time: Edit"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "wxID_ANY");
  ui::CloseOnEscape(this);
  // A fixed client area and a 10-point font are set before the layout, which the code below then
  // fits into this area.
  SetClientSize(430, 172);
  SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString));

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, m_panel, _("Setting the Date and Time"));

  auto* dateRow = new wxBoxSizer(wxHORIZONTAL);
  m_datePicker = new wxDatePickerCtrl(m_panel, ID_DATEPICKERCTRL, wxDefaultDateTime, wxDefaultPosition,
                                      wxSize(140, -1), wxDP_DROPDOWN | wxDP_SHOWCENTURY, wxDefaultValidator,
                                      "ID_DATEPICKERCTRL");
  dateRow->Add(m_datePicker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Items 00:00 to 23:00, so the selected index is the hour itself.
  m_wholeHourChoice = MakeNumberChoice(m_panel, ID_CHOICE1, "ID_CHOICE1", 24, "%02d:00", wxSize(100, -1));
  dateRow->Add(m_wholeHourChoice, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(dateRow, 0, wxEXPAND, 0);

  auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
  m_hourChoice = MakeNumberChoice(m_panel, ID_CHOICE2, "ID_CHOICE2", 24, "%02d");
  timeRow->Add(m_hourChoice, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_hourLabel = new wxStaticText(m_panel, ID_STATICTEXT1, _(":hour"), wxDefaultPosition, wxDefaultSize, 0,
                                 "ID_STATICTEXT1");
  timeRow->Add(m_hourLabel, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  m_minuteChoice = MakeNumberChoice(m_panel, ID_CHOICE3, "ID_CHOICE3", 60, "%02d");
  timeRow->Add(m_minuteChoice, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_minuteLabel = new wxStaticText(m_panel, ID_STATICTEXT2, _(":min."), wxDefaultPosition, wxDefaultSize, 0,
                                   "ID_STATICTEXT2");
  timeRow->Add(m_minuteLabel, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  m_secondChoice = MakeNumberChoice(m_panel, ID_CHOICE4, "ID_CHOICE4", 60, "%02d");
  timeRow->Add(m_secondChoice, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_secondLabel = new wxStaticText(m_panel, ID_STATICTEXT3, _(":sec."), wxDefaultPosition, wxDefaultSize, 0,
                                   "ID_STATICTEXT3");
  timeRow->Add(m_secondLabel, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(timeRow, 0, wxEXPAND, 0);
  panelSizer->Add(box, 0, wxALL | wxEXPAND, 5);

  m_releaseButton = ui::NamedButton(m_panel, wxID_ANY, _("Release"), "ID_BUTTON3");
  m_cancelButton = ui::NamedButton(m_panel, wxID_ANY, _("Cancel"), "ID_BUTTON2");
  m_okButton = ui::NamedButton(m_panel, wxID_ANY, _("OK"), "ID_BUTTON1");
  panelSizer->Add(ui::ButtonRow({m_releaseButton, m_cancelButton, m_okButton}), 0,
                  wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  m_panel->SetSizer(panelSizer);

  // The panel fills the width and sits at the bottom of the fixed client area.
  dialogSizer->AddStretchSpacer(1);
  dialogSizer->Add(m_panel, 0, wxEXPAND, 0);
  SetSizer(dialogSizer, false);
  // GTK's controls are taller than the client area was laid out for: grow it only as far as the
  // controls need, so nothing is cut off.
  const wxSize needed = dialogSizer->GetMinSize();
  const wxSize client = GetClientSize();
  // Each side grows only when needed: a minimum of 400x200 in a 430x172 client area gives 430x200.
  if (needed.x > client.x || needed.y > client.y)
    SetClientSize(std::max(needed.x, client.x), std::max(needed.y, client.y));
  Layout();

  Bind(wxEVT_CHOICE, &EditDateTime::OnHourPreset, this, ID_CHOICE1);
  Bind(wxEVT_CHOICE, &EditDateTime::OnTimeChoice, this, ID_CHOICE2);
  Bind(wxEVT_CHOICE, &EditDateTime::OnTimeChoice, this, ID_CHOICE3);
  Bind(wxEVT_CHOICE, &EditDateTime::OnTimeChoice, this, ID_CHOICE4);
  m_releaseButton->Bind(wxEVT_BUTTON, &EditDateTime::OnRelease, this);
  m_cancelButton->Bind(wxEVT_BUTTON, &EditDateTime::OnCancel, this);
  m_okButton->Bind(wxEVT_BUTTON, &EditDateTime::OnOK, this);
  ui::ReturnTakes(this, m_okButton);

  // An unreadable text leaves the picker on today: it never takes an invalid date.
  const wxDateTime initialDate = m_index.GetDateTime(initialTime);
  m_datePicker->SetValue(initialDate.IsValid() ? initialDate : wxDateTime::Now());

  // Token 2 of initialTime split at blanks is taken as the time, then split at ":" into hour,
  // minute and second; a time part "09:05:30" selects 9, 5 and 30.
  const wxString timePart = m_index.GetToken(initialTime, " ", 2);
  SelectNumber(m_hourChoice, record::ReadLeadingNumber(m_index.GetToken(timePart, ":", 0)));
  SelectNumber(m_minuteChoice, record::ReadLeadingNumber(m_index.GetToken(timePart, ":", 1)));
  // A missing or out-of-range part leaves its list without a selection, which OnOK reads as 0.
  SelectNumber(m_secondChoice, record::ReadLeadingNumber(m_index.GetToken(timePart, ":", 2)));

  m_chosen = false;
  m_result.clear();
}

EditDateTime::~EditDateTime() = default;

void EditDateTime::OnHourPreset(wxCommandEvent&) {
  const int hour = m_wholeHourChoice->GetSelection();
  // Nothing to preset while the whole-hour list shows no selection.
  if (hour == wxNOT_FOUND) return;
  m_hourChoice->SetSelection(hour);
  // SetSelection sends no choice event, so OnTimeChoice does not clear the whole-hour list just
  // picked.
  m_minuteChoice->SetSelection(0);
  m_secondChoice->SetSelection(0);
}

// After a manual change the time may no longer be a whole hour, so the whole-hour list shows
// nothing.
void EditDateTime::OnTimeChoice(wxCommandEvent&) { m_wholeHourChoice->SetSelection(wxNOT_FOUND); }

void EditDateTime::OnRelease(wxCommandEvent&) {
  // m_result stays empty; the caller tells Release apart by m_released.
  m_released = true;
  m_chosen = true;
  Close(false);
}

void EditDateTime::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}

void EditDateTime::OnOK(wxCommandEvent&) {
  const wxDateTime date = m_datePicker->GetValue();
  long year = date.GetYear();
  // GetMonth counts from 0, so this holds 1 to 12 for a valid date.
  long month = date.GetMonth() + 1;
  long day = date.GetDay();
  if (date.IsValid()) {
    // The parts are read back from the formats the catalogue gives; a format that yields no real
    // date keeps the picker's own parts.
    const long formattedYear = record::ReadLeadingNumber(date.Format(_("%Y"), wxDateTime::Local));
    const long formattedMonth = record::ReadLeadingNumber(date.Format(_("%m"), wxDateTime::Local));
    const long formattedDay = record::ReadLeadingNumber(date.Format(_("%d"), wxDateTime::Local));
    // The day must exist in that month and year; day 31 with month 4 fails, and so does day 29
    // with month 2 in a non-leap year.
    if (formattedYear > 0 && formattedYear < 10000 && formattedMonth >= 1 && formattedMonth <= 12 &&
        formattedDay >= 1 &&
        formattedDay <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(formattedMonth - 1),
                                                     static_cast<int>(formattedYear))) {
      year = formattedYear;
      month = formattedMonth;
      day = formattedDay;
    }
  } else {
    // A picker without a valid date falls back to today's date; the time still comes from the
    // lists.
    const wxDateTime today = wxDateTime::Today();
    year = today.GetYear();
    month = today.GetMonth() + 1;
    day = today.GetDay();
  }
  // A list without a selection counts as 0.
  const long hour = record::ReadLeadingNumber(m_hourChoice->GetStringSelection());
  const long minute = record::ReadLeadingNumber(m_minuteChoice->GetStringSelection());
  const long second = record::ReadLeadingNumber(m_secondChoice->GetStringSelection());

  // The lists hold only 0 to 23 and 0 to 59 (or 0 when nothing is selected), so the hour, minute
  // and second arguments stay in range; milliseconds are 0.
  const wxDateTime chosen(static_cast<wxDateTime::wxDateTime_t>(day),
                          static_cast<wxDateTime::Month>(month - 1), static_cast<int>(year),
                          static_cast<wxDateTime::wxDateTime_t>(hour),
                          static_cast<wxDateTime::wxDateTime_t>(minute),
                          static_cast<wxDateTime::wxDateTime_t>(second), 0);
  // The wording of the result is left to the Index formatter, which adds the weekday.
  m_result = m_index.FormatDateTimeWithWeekday(chosen);
  m_chosen = true;
  Close(false);
}
