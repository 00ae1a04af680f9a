#include "search/HtmlViewSimpleSearch.h"

#include "search/SearchCondition.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

HtmlViewSimpleSearch::HtmlViewSimpleSearch(const wxString& lastCondition, const wxArrayString& records,
                                           wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : m_records(records), m_keywords(m_index.ReadKeywordList(wxEmptyString)) {
  Create(parent, wxID_ANY, _("Simple Search"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "wxID_ANY");
  BuildControls();
  BindHandlers();
  m_ok = false;
  if (!lastCondition.empty()) ApplyCondition(lastCondition);
}

HtmlViewSimpleSearch::~HtmlViewSimpleSearch() = default;

void HtmlViewSimpleSearch::BuildControls() {
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_panel = new wxPanel(this, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  upper->Add(m_fields.BuildDateGroup(m_panel), 0, wxALL | wxEXPAND, 3);
  upper->Add(m_fields.BuildKeywordGroup(m_panel, 2, m_keywords), 1, wxALL | wxEXPAND, 3);
  panelSizer->Add(upper, 1, wxEXPAND, 0);
  panelSizer->Add(m_fields.BuildWordGroup(m_panel, true), 0, wxALL | wxEXPAND, 3);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  m_info = new wxStaticText(m_panel, wxNewId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            "ID_STATICTEXT_INFO");
  bottom->Add(m_info, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  auto button = [this, bottom](const wxString& text, const char* name) {
    auto* made = new wxButton(m_panel, wxNewId(), text, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    bottom->Add(made, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return made;
  };
  m_searchButton = button(_("Search"), "ID_BUTTON_SEARCH2");
  m_clearButton = button(_("Clear"), "ID_BUTTON_CLEAR");
  m_cancelButton = button(_("Cancel"), "ID_BUTTON_CENCEL");
  panelSizer->Add(bottom, 0, wxEXPAND, 0);
  m_panel->SetSizer(panelSizer);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);
}

void HtmlViewSimpleSearch::BindHandlers() {
  const std::pair<wxWindow*, void (HtmlViewSimpleSearch::*)(wxCommandEvent&)> handlers[] = {
      {m_fields.fromCalendar, &HtmlViewSimpleSearch::OnStartDateCalendar},
      {m_fields.toCalendar, &HtmlViewSimpleSearch::OnEndDateCalendar},
      {m_fields.keywordColumns[0].clear, &HtmlViewSimpleSearch::OnClearKeyAll},
      {m_fields.keywordColumns[1].clear, &HtmlViewSimpleSearch::OnClearKeyAny},
      {m_searchButton, &HtmlViewSimpleSearch::OnSearch},
      {m_clearButton, &HtmlViewSimpleSearch::OnClear},
      {m_cancelButton, &HtmlViewSimpleSearch::OnCancel},
  };
  for (const auto& [control, handler] : handlers) Bind(wxEVT_BUTTON, handler, this, control->GetId());
}

wxArrayString HtmlViewSimpleSearch::RunSearch() {
  // The simple search has no marks and no keywords to exclude: parts 0 and 5 stay empty.
  SearchForm form = m_fields.Form();
  form.keywordsNone.clear();
  m_conditionParts = WriteConditionParts(m_index, form, m_keywords);
  m_condition = JoinConditionParts(m_conditionParts);
  return m_index.ApplySearchCondition(wxEmptyString, m_condition, m_records);
}

void HtmlViewSimpleSearch::ApplyCondition(const wxString& condition) {
  if (condition.empty()) return;
  m_fields.Apply(ReadCondition(m_index, condition, m_keywords));
}

// The calendar opens on today: it cannot be handed the field's date.
wxString HtmlViewSimpleSearch::PickCalendarDate(const wxString&) { return ::PickCalendarDate(this); }

void HtmlViewSimpleSearch::ClearControls() {
  m_fields.Clear();
  m_info->SetLabel(wxEmptyString);
}

void HtmlViewSimpleSearch::OnStartDateCalendar(wxCommandEvent&) {
  PutPickedDate(m_fields.fromDate, PickCalendarDate(m_fields.fromDate->GetValue()));
}
void HtmlViewSimpleSearch::OnEndDateCalendar(wxCommandEvent&) {
  PutPickedDate(m_fields.toDate, PickCalendarDate(m_fields.toDate->GetValue()));
}
void HtmlViewSimpleSearch::OnClearKeyAll(wxCommandEvent&) { DeselectAll(m_fields.keywordColumns[0].list); }
void HtmlViewSimpleSearch::OnClearKeyAny(wxCommandEvent&) { DeselectAll(m_fields.keywordColumns[1].list); }
void HtmlViewSimpleSearch::OnClear(wxCommandEvent&) { ClearControls(); }

void HtmlViewSimpleSearch::OnSearch(wxCommandEvent&) {
  m_hits = RunSearch();
  m_ok = true;
  Close(false);
}

void HtmlViewSimpleSearch::OnCancel(wxCommandEvent&) {
  m_ok = false;
  Close(false);
}
