/*
 * Runs the fixed-phrase picker. The constructor reads the diary's fixed-phrase entries and shows
 * token 0 of each, cut at record::kFieldEnd, in a single-selection list. A selection returns token
 * 1 of that entry in m_result and sets m_chosen. Row i stays entry i because the names are added
 * in entry order and the list is not changed afterwards.
 */
#include "pickers/A_MemoFinite.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "engine/RecordFormat.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

const wxWindowID ID_PANEL1 = wxNewId();
const wxWindowID ID_LISTBOX1 = wxNewId();


}  // namespace

// The id argument is ignored; the dialog always takes wxID_ANY.
A_MemoFinite::A_MemoFinite(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Fixed phrase"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "wxID_ANY");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* listRow = new wxBoxSizer(wxHORIZONTAL);
  m_list = new wxListBox(m_panel, ID_LISTBOX1, wxDefaultPosition, wxSize(150, 200), 0, nullptr, wxLB_SINGLE,
                         wxDefaultValidator, "ID_LISTBOX1");
  listRow->Add(m_list, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(listRow, 1, wxEXPAND, 0);
  m_cancelButton = ui::NamedButton(m_panel, wxID_ANY, _("Cancel"), "ID_BUTTON1");
  panelSizer->Add(ui::ButtonRow({m_cancelButton}, 0, wxALL | wxALIGN_CENTER), 0, wxEXPAND, 0);
  m_panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);

  Bind(wxEVT_LISTBOX, &A_MemoFinite::OnSelect, this, ID_LISTBOX1);
  m_cancelButton->Bind(wxEVT_BUTTON, &A_MemoFinite::OnCancel, this);

  m_entries = m_index.ReadFixedPhrases(m_index.m_diaryParentDir);
  wxArrayString names;
  // One name is added for every entry, even an empty one, so list rows and entries stay aligned.
  for (const wxString& entry : m_entries) names.Add(m_index.GetToken(entry, wxString(record::kFieldEnd), 0));
  m_list->Set(names);
  // GTK selects the first row of a list that receives the keyboard focus when the dialog
  // appears, which would pick it before the user did anything: Cancel takes the first focus.
  m_cancelButton->SetFocus();
}

A_MemoFinite::~A_MemoFinite() = default;

void A_MemoFinite::OnSelect(wxCommandEvent& event) {
  const int row = event.GetInt();
  // A row outside the entries returns without choosing, and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(m_entries.size())) return;
  m_chosen = true;
  // Token 1 is returned as stored, with no conversion of its line breaks.
  m_result = m_index.GetToken(m_entries[row], wxString(record::kFieldEnd), 1);
  Close(false);
}

void A_MemoFinite::OnCancel(wxCommandEvent&) {
  // Closes without a result; m_result keeps its empty value.
  m_chosen = false;
  Close(false);
}
