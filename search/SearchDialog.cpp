/*
 * Holds what both search windows share. The constructor keeps the opener's records and reads the
 * keyword list. Subclasses then build their controls in m_fields and call BindCommonButtons and
 * ApplyCondition. Search checks the dates and MayEnd, writes the condition, applies it to the
 * records and closes with m_ok set. Cancel and the close box end through OnClose, which also
 * consults MayEnd. Form, ApplyForm, ClearControls and MayEnd are the points where the detailed
 * dialog adds its own controls.
 */
#include "search/SearchDialog.h"

#include "pickers/EditDateCalendar.h"
#include "search/SearchCondition.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

SearchDialog::SearchDialog(wxWindow* parent, const wxString& title, const wxArrayString& records)
    : m_records(records), m_keywords(m_index.ReadKeywordList(wxEmptyString)) {
  Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
         "wxID_ANY");
  ui::CloseOnEscape(this);
  // Routing every close through OnClose lets a subclass's MayEnd keep the dialog open.
  Bind(wxEVT_CLOSE_WINDOW, &SearchDialog::OnClose, this);
}

SearchDialog::~SearchDialog() = default;

wxArrayString SearchDialog::RunSearch() {
  // The parts are kept along with the joined text, which the opener receives as m_condition.
  m_conditionParts = WriteConditionParts(Form(), m_keywords);
  m_condition = JoinConditionParts(m_conditionParts);
  // The result is the subset of the opener's records that match the new condition.
  return m_index.ApplySearchCondition(wxEmptyString, m_condition, m_records);
}

void SearchDialog::ApplyCondition(const wxString& condition) {
  if (!condition.empty()) ApplyForm(ReadCondition(condition, m_keywords));
}

void SearchDialog::ClearControls() {
  m_fields.Clear();
  m_info->SetLabel(wxEmptyString);
}

SearchForm SearchDialog::Form() const { return m_fields.Form(); }

void SearchDialog::ApplyForm(const SearchForm& form) { m_fields.Apply(form); }

void SearchDialog::BindCommonButtons(std::initializer_list<wxWindow*> searchButtons, wxWindow* clearButton,
                                     wxWindow* cancelButton) {
  // The ids come from m_fields, so this runs only after the controls exist.
  Bind(wxEVT_BUTTON, &SearchDialog::OnStartDateCalendar, this, m_fields.fromCalendar->GetId());
  Bind(wxEVT_BUTTON, &SearchDialog::OnEndDateCalendar, this, m_fields.toCalendar->GetId());
  for (const KeywordColumn& column : m_fields.keywordColumns) {
    wxListBox* list = column.list;
    // Each lambda captures its own list pointer, so a column's Clear button empties only that
    // column's selection.
    Bind(wxEVT_BUTTON, [list](wxCommandEvent&) { DeselectAll(list); }, column.clear->GetId());
  }
  for (wxWindow* button : searchButtons) Bind(wxEVT_BUTTON, &SearchDialog::OnSearch, this, button->GetId());
  Bind(wxEVT_BUTTON, &SearchDialog::OnClear, this, clearButton->GetId());
  Bind(wxEVT_BUTTON, &SearchDialog::OnCancel, this, cancelButton->GetId());
}

void SearchDialog::GiveKeysToWords(wxButton* search) {
  ui::ReturnTakes(this, search);
  m_fields.wordsAll->SetFocus();
}

bool SearchDialog::TellNoDate() {
  const std::pair<wxTextCtrl*, wxString> fields[] = {
      {m_fields.fromDate, _("The start date \"%s\" is not a date.\nPlease enter it as year/month/day, such as "
                            "2024/03/01, or leave the field empty.")},
      {m_fields.toDate, _("The end date \"%s\" is not a date.\nPlease enter it as year/month/day, such as "
                          "2024/03/01, or leave the field empty.")},
  };
  for (const auto& [field, message] : fields) {
    // The start date is checked before the end date, and only the first bad field is reported;
    // focusing and selecting it lets the user retype over it.
    if (!IsNoDate(field->GetValue())) continue;
    ui::ShowMessage(wxString::Format(message, field->GetValue()), this);
    field->SetFocus();
    field->SelectAll();
    return true;
  }
  return false;
}

// The calendar opens on today: it is not handed the field's date.
void SearchDialog::OnStartDateCalendar(wxCommandEvent&) { PickCalendarDate(this, m_fields.fromDate); }
void SearchDialog::OnEndDateCalendar(wxCommandEvent&) { PickCalendarDate(this, m_fields.toDate); }
void SearchDialog::OnClear(wxCommandEvent&) { ClearControls(); }

void SearchDialog::OnSearch(wxCommandEvent&) {
  // Asked before the search, so that a dialog that stays holds no result.
  if (TellNoDate() || !MayEnd()) return;
  // m_hits and m_ok are set only once both checks have passed.
  m_hits = RunSearch();
  m_ok = true;
  Close(false);
}

void SearchDialog::OnCancel(wxCommandEvent&) {
  // Cancel never reports hits, even after an earlier attempt.
  m_ok = false;
  Close(false);
}

void SearchDialog::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed goes ahead without asking; otherwise Skip passes the event on to
  // the default handling, which ends the dialog.
  if (event.CanVeto() && !MayEnd()) {
    event.Veto();
    return;
  }
  event.Skip();
}
