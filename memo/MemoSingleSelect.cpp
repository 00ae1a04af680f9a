#include "memo/MemoSingleSelect.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

const long MemoSingleSelect::ID_PANEL1 = wxNewId();
const long MemoSingleSelect::ID_LISTBOX = wxNewId();

MemoSingleSelect::MemoSingleSelect(const wxArrayString& recordLines, wxWindow* parent, wxWindowID id,
                                   const wxPoint&, const wxSize&) {
  Create(parent, id, _("Select the records"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "id");
  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  m_list = new wxListBox(panel, ID_LISTBOX, wxDefaultPosition, wxSize(200, 200), 0, nullptr,
                         wxLB_SINGLE | wxBORDER_SIMPLE, wxDefaultValidator, "ID_LISTBOX");
  panelSizer->Add(m_list, 1, wxALL | wxEXPAND, 5);
  panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);
  Bind(wxEVT_LISTBOX, &MemoSingleSelect::OnSelect, this, ID_LISTBOX);
  // GTK selects the first row of the list by itself when the list takes the focus as the dialog
  // appears; a selection counts only once the user has clicked in the list or pressed a key there.
  m_list->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    m_userActed = true;
    event.Skip();
  });
  m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    m_userActed = true;
    event.Skip();
  });

  m_chosen = false;
  m_result.clear();
  for (const wxString& line : recordLines) {
    m_shownTimes.Add(m_index.GetRecordField(line, "time"));
    m_candidates.Add(line);
  }
  m_list->Set(m_shownTimes);
}

MemoSingleSelect::~MemoSingleSelect() = default;

void MemoSingleSelect::OnSelect(wxCommandEvent& event) {
  const int row = event.GetInt();
  if (!m_userActed) return;
  if (row < 0 || row >= static_cast<int>(m_candidates.size())) return;
  m_chosen = true;
  m_result = m_candidates[row];
  Close(false);
}
