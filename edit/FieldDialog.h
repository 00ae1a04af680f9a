#pragma once
// The field dialogs' shared layout step: one panel fills the dialog, which opens at the size its
// controls need and cannot be made smaller.

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace edit {

inline void FitPanel(wxDialog* dialog, wxPanel* panel, wxSizer* panelSizer) {
  panel->SetSizer(panelSizer);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(panel, 1, wxEXPAND, 0);
  dialog->SetSizerAndFit(sizer);
}

}  // namespace edit
