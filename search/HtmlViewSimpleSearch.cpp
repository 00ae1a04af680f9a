/*
 * Builds the simple search window and wires it to the behaviour it shares with the other search
 * dialog. The constructor lays out the date, keyword and word groups from m_fields on one panel,
 * with an info line and the Search, Clear and Cancel buttons below. It then binds those buttons
 * through BindCommonButtons, lets Return press Search, and only after that presets the controls
 * from the last condition.
 */
#include "search/HtmlViewSimpleSearch.h"

#include "ui/Buttons.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

HtmlViewSimpleSearch::HtmlViewSimpleSearch(const wxString& lastCondition, const wxArrayString& records,
                                           wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : SearchDialog(parent, _("Simple Search"), records) {
  BuildControls();
  // This must come after BuildControls, because it binds by the ids of the buttons and calendar
  // buttons that BuildControls creates.
  BindCommonButtons({m_searchButton}, m_clearButton, m_cancelButton);
  GiveKeysToWords(m_searchButton);
  // This comes last because ApplyCondition fills the controls that BuildControls made; an empty
  // condition changes nothing.
  ApplyCondition(lastCondition);
}

HtmlViewSimpleSearch::~HtmlViewSimpleSearch() = default;

void HtmlViewSimpleSearch::BuildControls() {
  m_panel = new wxPanel(this, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  upper->Add(m_fields.BuildDateGroup(m_panel), 0, wxALL | wxEXPAND, 3);
  upper->Add(m_fields.BuildKeywordGroup(m_panel, 2, m_keywords), 1, wxALL | wxEXPAND, 3);
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  panelSizer->Add(upper, 1, wxEXPAND, 0);
  panelSizer->Add(m_fields.BuildWordGroup(m_panel, true), 0, wxALL | wxEXPAND, 3);

  m_info = new wxStaticText(m_panel, wxNewId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            "ID_STATICTEXT_INFO");
  m_searchButton = ui::NamedButton(m_panel, wxNewId(), _("Search"), "ID_BUTTON_SEARCH2");
  m_clearButton = ui::NamedButton(m_panel, wxNewId(), _("Clear"), "ID_BUTTON_CLEAR");
  m_cancelButton = ui::NamedButton(m_panel, wxNewId(), _("Cancel"), "ID_BUTTON_CENCEL");
  panelSizer->Add(InfoAndButtonRow(m_info, {m_searchButton, m_clearButton, m_cancelButton}), 0, wxEXPAND, 0);
  m_panel->SetSizer(panelSizer);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  // This sizes the dialog to what the panel's sizer asks for.
  SetSizerAndFit(dialogSizer);
}
