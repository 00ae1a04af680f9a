#pragma once
// The dialogs' repeated construction: a button carrying a window name (by which layouts and tests
// find it), the same showing a resource picture, and a row of buttons pushed to the right.

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include <initializer_list>

namespace ui {

// A plain button with the given window name ("ID_BUTTON_OK").
wxButton* NamedButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name);

// A named button showing the resource picture `picture` (ui/Resources.h; empty when the picture is
// missing, so the button still stands), with the tooltip when one is given.
wxBitmapButton* PictureButton(wxWindow* parent, wxWindowID id, const wxString& picture, const wxString& name,
                              const wxString& tooltip = wxString(), long style = wxBU_AUTODRAW);

// A horizontal row: a stretch spacer (when pushRight), then each button with the proportion and the
// flags given and a border of 5.
wxBoxSizer* ButtonRow(std::initializer_list<wxWindow*> buttons, int proportion = 0,
                      int flags = wxALL | wxALIGN_CENTER_VERTICAL, bool pushRight = true);

}  // namespace ui
