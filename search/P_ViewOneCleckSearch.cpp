/*
 * Shows the saved searches by name in a single-choice list. SetList splits each line into parallel
 * name and condition arrays. A user pick copies the condition at the same index and closes the
 * dialog. PickSavedSearch ties these steps together: it creates the dialog on the heap, fills it,
 * runs it modally, reads m_chosen and m_condition, and destroys it.
 */
#include "search/P_ViewOneCleckSearch.h"

#include "search/SearchCondition.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/ListChoice.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

P_ViewOneCleckSearch::P_ViewOneCleckSearch(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&) {
  Create(parent, id, _("One Click Search"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "id");
  ui::CloseOnEscape(this);
  m_panel = new wxPanel(this, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  m_list = new wxListBox(m_panel, wxNewId(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                         wxDefaultValidator, "ID_LISTBOX1");
  panelSizer->Add(m_list, 1, wxALL | wxEXPAND, 3);
  m_cancelButton = ui::NamedButton(m_panel, wxNewId(), _("Cancel"), "ID_BUTTON1");
  panelSizer->Add(ui::ButtonRow({m_cancelButton}), 0, wxEXPAND, 0);
  m_panel->SetSizer(panelSizer);
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizer(dialogSizer);
  SetClientSize(180, 300);

  Bind(wxEVT_BUTTON, &P_ViewOneCleckSearch::OnCancel, this, m_cancelButton->GetId());
  // Every pick closes the dialog, so at most one condition is taken per run.
  ui::ChooseOnUserAct(m_list, [this](int item) { Pick(item); });
}

P_ViewOneCleckSearch::~P_ViewOneCleckSearch() = default;

void P_ViewOneCleckSearch::SetList(const wxArrayString& lines) {
  // This is reset so that a filled list starts with nothing chosen.
  m_chosen = false;
  m_names.clear();
  m_conditions.clear();
  for (const wxString& line : lines) {
    const SavedSearch saved = ReadSavedSearchLine(line);
    // m_names and m_conditions grow together, so a list index selects the same row in both; a line
    // without U+0007 adds an empty condition.
    m_names.Add(saved.name);
    m_conditions.Add(saved.condition);
  }
  m_list->Set(m_names);
}

void P_ViewOneCleckSearch::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}

void P_ViewOneCleckSearch::Pick(int item) {
  // This guards against an index below zero, such as no selection, and against an index past the
  // list.
  if (item < 0 || item >= static_cast<int>(m_conditions.size())) return;
  m_condition = m_conditions[item];
  // A row whose condition is empty still closes the dialog, but it counts as no choice.
  m_chosen = !m_condition.empty();
  Close(false);
}

bool PickSavedSearch(wxWindow* parent, const wxArrayString& lines, wxString& condition) {
  auto* dialog = new P_ViewOneCleckSearch(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  dialog->SetList(lines);
  dialog->ShowModal();
  const bool chosen = dialog->m_chosen;
  if (chosen) condition = dialog->m_condition;
  // The result is copied out first, because Destroy releases the heap-created dialog.
  dialog->Destroy();
  return chosen;
}
