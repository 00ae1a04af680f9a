/*
 * Builds the keyword dialog: a scope radio box, a list that allows several selections and is
 * filled from the index's keyword list, and Delete, Cancel and OK buttons. Each closing handler
 * sets m_ok, and any result it produces, before Close(false), so the caller can read them once the
 * dialog ends. OK and a list double click build m_result from the current selection. Delete leaves
 * m_result empty with m_ok true, and Cancel only clears m_ok. m_scope starts at the "only" scope
 * and follows the radio box.
 */
#include "edit/EditKeyword.h"

#include "edit/EditScope.h"
#include "edit/FieldDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/ListToggle.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

const long EditKeyword::ID_PANEL1 = wxNewId();
const long EditKeyword::ID_RADIOBOX_AREA = wxNewId();
const long EditKeyword::ID_LISTBOX_KEYWORD = wxNewId();
const long EditKeyword::ID_BUTTON_CLEAR = wxNewId();
const long EditKeyword::ID_BUTTON_CANCEL = wxNewId();
const long EditKeyword::ID_BUTTON_OK = wxNewId();

EditKeyword::EditKeyword(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, _("Keyword:Edit"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "id") {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  m_area = edit::ScopeBox(panel, ID_RADIOBOX_AREA, _("Apply only to this ID"));
  panelSizer->Add(m_area, 0, wxALL | wxEXPAND, 5);
  m_list = new wxListBox(panel, ID_LISTBOX_KEYWORD, wxDefaultPosition, wxSize(100, 300), wxArrayString(),
                         wxLB_MULTIPLE | wxLB_HSCROLL | wxLB_ALWAYS_SB, wxDefaultValidator, "ID_LISTBOX_KEYWORD");
  m_list->SetMinSize(wxSize(100, 300));
  panelSizer->Add(m_list, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(ui::ButtonRow({ui::NamedButton(panel, ID_BUTTON_CLEAR, _("Delete"), "ID_BUTTON_CLEAR"),
                                 ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL"),
                                 ui::NamedButton(panel, ID_BUTTON_OK, _("OK"), "ID_BUTTON_OK")}),
                  0, wxEXPAND, 0);
  edit::FitPanel(this, panel, panelSizer);

  Bind(wxEVT_RADIOBOX, &EditKeyword::OnScope, this, ID_RADIOBOX_AREA);
  Bind(wxEVT_LISTBOX_DCLICK, &EditKeyword::OnListDoubleClick, this, ID_LISTBOX_KEYWORD);
  Bind(wxEVT_BUTTON, &EditKeyword::OnDelete, this, ID_BUTTON_CLEAR);
  Bind(wxEVT_BUTTON, &EditKeyword::OnCancel, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_BUTTON, &EditKeyword::OnOK, this, ID_BUTTON_OK);
  ui::CloseOnEscape(this);
  // A double click stays the list's own: it confirms the dialog.
  ui::ToggleOnClick(m_list, ui::DoubleClick::ListsOwn);

  // Fields are reset only after the widgets exist; the list is then filled from m_keywords in
  // their order, so list position i stands for m_keywords[i] in BuildResult.
  m_result.clear();
  m_scope = edit::kScopeOnly;
  m_ok = false;
  m_keywords = m_index.ReadKeywordList(wxEmptyString);
  m_list->Set(m_keywords);
}

EditKeyword::~EditKeyword() = default;

void EditKeyword::BuildResult() {
  m_result.clear();
  // Bounded by both sizes, so a list and an array of different lengths never index past either.
  // Example: with "a\n" and "b" selected, m_result becomes "a,b,".
  for (size_t i = 0; i < m_keywords.size() && i < m_list->GetCount(); ++i) {
    if (!m_list->IsSelected(static_cast<int>(i))) continue;
    wxString keyword = m_keywords[i];
    // A newline inside a keyword is dropped so each keyword stays a single item of the comma list.
    keyword.Replace("\n", "");
    m_result << keyword << ",";
  }
}

void EditKeyword::OnScope(wxCommandEvent& event) { m_scope = edit::ScopeOfChoice(event.GetInt()); }

void EditKeyword::OnOK(wxCommandEvent&) {
  BuildResult();
  m_ok = true;
  Close(false);
}

void EditKeyword::OnListDoubleClick(wxCommandEvent&) {
  BuildResult();
  m_ok = true;
  Close(false);
}

// Unlike Cancel, this sets m_ok true, so the caller applies the empty result instead of ignoring
// it.
void EditKeyword::OnDelete(wxCommandEvent&) {
  m_result.clear();
  m_ok = true;
  Close(false);
}

void EditKeyword::OnCancel(wxCommandEvent&) {
  m_ok = false;
  Close(false);
}
