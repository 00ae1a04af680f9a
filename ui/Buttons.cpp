#include "ui/Buttons.h"

namespace ui {

wxButton* NamedButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

wxBoxSizer* ButtonRow(std::initializer_list<wxWindow*> buttons, int proportion, int flags, bool pushRight) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (pushRight) row->AddStretchSpacer(1);
  for (wxWindow* button : buttons) row->Add(button, proportion, flags, 5);
  return row;
}

}  // namespace ui
