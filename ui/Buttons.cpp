/*
 * Small builders shared by the dialogs: each returns a new control or sizer for the caller to
 * place, and the window name it gets is what tests and layouts look the control up by.
 */
#include "ui/Buttons.h"

#include "ui/Resources.h"

namespace ui {

wxButton* NamedButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

wxBitmapButton* PictureButton(wxWindow* parent, wxWindowID id, const wxString& picture, const wxString& name,
                              const wxString& tooltip, long style) {
  auto* button = new wxBitmapButton(parent, id, ResourcePicture(picture), wxDefaultPosition, wxDefaultSize, style,
                                    wxDefaultValidator, name);
  if (!tooltip.empty()) button->SetToolTip(tooltip);
  return button;
}

wxBoxSizer* ButtonRow(std::initializer_list<wxWindow*> buttons, int proportion, int flags, bool pushRight) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The stretch spacer takes the free width before the buttons, pushing the row to the right edge.
  if (pushRight) row->AddStretchSpacer(1);
  for (wxWindow* button : buttons) row->Add(button, proportion, flags, 5);
  return row;
}

}  // namespace ui
