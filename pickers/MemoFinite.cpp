/*
 * Shows the fixed-phrase chooser: a resizable dialog with a single-selection list of the caller's
 * phrases and a Cancel button. The constructor lays out the controls first, then applies the
 * caller's position and client size. It then fills the list from m_phrases, which keeps only the
 * non-empty texts, so that row i shows element i. Any selection or double click runs OnSelect,
 * which copies the selected row's phrase into m_result, sets m_chosen and closes; Cancel clears
 * m_chosen and closes.
 */
#include "pickers/MemoFinite.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

const wxWindowID ID_PANEL1 = wxNewId();
const wxWindowID ID_LISTBOX = wxNewId();
const wxWindowID ID_BUTTON_CANCEL = wxNewId();

}  // namespace

MemoFinite::MemoFinite(const wxArrayString& phrases, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size) {
  Create(parent, id, _("Fixed phrase"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "id");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  m_list = new wxListBox(m_panel, ID_LISTBOX, wxDefaultPosition, wxSize(150, 200), 0, nullptr,
                         wxLB_SINGLE | wxBORDER_STATIC, wxDefaultValidator, "ID_LISTBOX");
  panelSizer->Add(m_list, 1, wxALL | wxEXPAND, 3);
  m_cancelButton = ui::NamedButton(m_panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL");
  panelSizer->Add(ui::ButtonRow({m_cancelButton}, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL), 0,
                  wxEXPAND, 0);
  m_panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);

  Bind(wxEVT_LISTBOX, &MemoFinite::OnSelect, this, ID_LISTBOX);
  Bind(wxEVT_LISTBOX_DCLICK, &MemoFinite::OnSelect, this, ID_LISTBOX);
  Bind(wxEVT_BUTTON, &MemoFinite::OnCancel, this, ID_BUTTON_CANCEL);

  // The caller's place and client size; -1 in a coordinate keeps what the dialog already has.
  const wxPoint place = GetPosition();
  // The dialog moves only when a position was given; pos (-1, 40) keeps the current x and moves
  // the top edge to 40.
  if (pos != wxDefaultPosition) Move(pos.x != -1 ? pos.x : place.x, pos.y != -1 ? pos.y : place.y);
  const wxSize client = GetClientSize();
  // Each -1 keeps the current client extent: with a client of 150 by 230, size (300, -1) asks for
  // 300 by 230.
  const wxSize wanted(size.x != -1 ? size.x : client.x, size.y != -1 ? size.y : client.y);
  if (wanted != client) SetClientSize(wanted);

  for (const wxString& phrase : phrases) {
    // Empty texts are dropped, so {"a", "", "b"} shows two rows and row 1 holds "b"; the check in
    // OnSelect relies on this one-to-one match.
    if (!phrase.empty()) m_phrases.Add(phrase);
  }
  m_list->Set(m_phrases);
  // GTK selects the first row of a list that receives the keyboard focus when the dialog
  // appears, which would pick it before the user did anything: Cancel takes the first focus.
  m_cancelButton->SetFocus();
}

MemoFinite::~MemoFinite() = default;

void MemoFinite::OnSelect(wxCommandEvent&) {
  m_chosen = true;
  // The result is cleared first, so an event that leaves no row selected still closes, with
  // m_chosen true and an empty m_result.
  m_result.clear();
  for (unsigned int row = 0; row < m_list->GetCount(); ++row) {
    // The bound on m_phrases keeps the index inside the array the list was filled from.
    if (m_list->IsSelected(row) && row < m_phrases.size()) m_result = m_phrases[row];
  }
  Close(false);
}

void MemoFinite::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}
