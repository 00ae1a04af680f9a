/*
 * Builds the parts the three grid settings dialogs share and keeps radio groups that map buttons
 * to stored values. A subclass calls BeginPage, which makes the notebook, its one panel and the
 * left column, adds its own boxes to the right column, and then calls EndPage, which fits page and
 * dialog around the notebook and the button row. ValueRadioGroup::Build creates a group's buttons
 * and remembers their values; Select and Value then translate between a stored string and the
 * checked button. The colour field and m_cellColour are kept in step through ShowCellColour,
 * whether the value comes from the lines or the colour dialog.
 */
#include "grid/GridSettingsDialog.h"

#include "ui/ColourChoice.h"
#include "ui/Buttons.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Appends to m_buttons and m_values, so the index of a button is its index in `choices`;
// `fallback` must be below the number of choices.
wxSizer* ValueRadioGroup::Build(wxWindow* page, const wxString& title, const std::vector<Choice>& choices,
                                size_t fallback, size_t perRow) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, title);
  wxBoxSizer* row = nullptr;
  m_fallback = fallback;
  for (size_t i = 0; i < choices.size(); ++i) {
    // A first row is always opened; with perRow above zero a new row starts at every multiple of
    // it, so four choices two to a row give rows {0,1} and {2,3}, while perRow 0 keeps all buttons
    // in one row.
    if (!row || (perRow > 0 && i % perRow == 0)) {
      row = new wxBoxSizer(wxHORIZONTAL);
      box->Add(row, 0, wxEXPAND, 0);
    }
    // wxRB_GROUP on the first button starts a new group, so checking a button here does not
    // uncheck buttons of the other groups on the same page.
    auto* button = new wxRadioButton(page, wxID_ANY, choices[i].label, wxDefaultPosition, wxDefaultSize,
                                     i == 0 ? wxRB_GROUP : 0, wxDefaultValidator, choices[i].name);
    row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_buttons.push_back(button);
    m_values.push_back(choices[i].value);
  }
  // The first button is checked until Select runs; this needs at least one choice.
  m_buttons.front()->SetValue(true);
  return box;
}

void ValueRadioGroup::Select(const wxString& value) {
  // An unknown value checks the fall-back button; the loop does not stop at a match, so of two
  // equal values the later button wins.
  size_t chosen = m_fallback;
  for (size_t i = 0; i < m_values.size(); ++i)
    if (m_values[i] == value) chosen = i;
  m_buttons[chosen]->SetValue(true);
}

wxString ValueRadioGroup::Value() const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->GetValue()) return m_values[i];
  // With no button checked, the fall-back value is given.
  return m_values[m_fallback];
}

// ---- the dialog ----

GridSettingsDialog::GridSettingsDialog(wxWindow* parent) : SettingsDialog(parent) {}

GridSettingsDialog::Page GridSettingsDialog::BeginPage() {
  // Each call makes a new notebook; EndPage must follow with the same Page to place it in the
  // dialog.
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  Page page{new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1"),
            new wxBoxSizer(wxVERTICAL), new wxBoxSizer(wxVERTICAL)};
  page.left->Add(
      BuildFrameSizeBox(page.page, {"ID_STATICTEXT9", "ID_TEXTCTRL10", "ID_STATICTEXT8", "ID_TEXTCTRL9", "ID_BUTTON4"}),
      0, wxALL | wxEXPAND, 5);
  BuildClickBoxes(page.page, page.left);
  return page;
}

void GridSettingsDialog::EndPage(const Page& page, const wxString& label) {
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  // Each column as wide as it needs, the right one taking what is left: two columns of equal width
  // made the day table's page wider than a screen of 800 pixels with the desktop's frame around it.
  columns->Add(page.left, 0, wxEXPAND, 0);
  // Proportion 0 keeps the left column at its own width; only the right one stretches.
  columns->Add(page.right, 1, wxEXPAND, 0);
  page.page->SetSizerAndFit(columns);
  // The page is fitted to its columns before it is added, so the notebook takes its size from it.
  m_notebook->AddPage(page.page, label, false);
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  dialogSizer->Add(BuildButtonRow("ID_BUTTON1", "ID_BUTTON3", "ID_BUTTON2"), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND,
                   5);
  // Fitting the dialog last makes it just large enough for the fitted page, the tabs and the
  // button row.
  SetSizerAndFit(dialogSizer);
}

void GridSettingsDialog::BuildClickBoxes(wxWindow* page, wxSizer* column) {
  // The labels are translated once for both groups, while the stored values stay fixed
  // untranslated strings.
  const wxString memo = _("Memo"), multi = _("MultiView"), text = _("TextView");
  column->Add(m_leftClick.Build(page, _("Mouse left button single click"),
                                {{memo, "ID_RADIOBUTTON7", "Memo"},
                                 {multi, "ID_RADIOBUTTON8", "MultiViewer"},
                                 {text, "ID_RADIOBUTTON1", "TextViewer"}},
                                0),
              0, wxALL | wxEXPAND, 5);
  // The same three choices with their own button names; an unknown value here falls back to index
  // 1, "MultiViewer".
  column->Add(m_rightClick.Build(page, _("Mouse right button single click"),
                                 {{memo, "ID_RADIOBUTTON9", "Memo"},
                                  {multi, "ID_RADIOBUTTON10", "MultiViewer"},
                                  {text, "ID_RADIOBUTTON4", "TextViewer"}},
                                 1),
              0, wxALL | wxEXPAND, 5);
}

wxSizer* GridSettingsDialog::BuildColourBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Background color of cell"));
  box->Add(new wxStaticText(page, wxID_ANY, _("Color code:"), wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT10"),
           0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_colourField = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_TEXTCTRL_COLOR");
  // Proportion 1 lets the colour field take the row's spare width, leaving label and button at
  // their own sizes.
  box->Add(m_colourField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_colourButton = ui::PictureButton(page, wxID_ANY, "sys_color_open.png", "ID_BITMAPBUTTON6");
  // Makes the picture button the dialog's default button.
  m_colourButton->SetDefault();
  box->Add(m_colourButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_colourButton->Bind(wxEVT_BUTTON, &GridSettingsDialog::OnPickColour, this);
  return box;
}

wxSizer* GridSettingsDialog::BuildCellSizeBox(wxWindow* page, wxTextCtrl** widthField, wxTextCtrl** heightField) {
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Size of cell"));
  // Adds one label and number field pair to the row; width is added first, so it sits left of
  // height.
  auto add = [&](const char* labelName, const wxString& label, const char* fieldName) {
    box->Add(new wxStaticText(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, labelName), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 5);
    wxTextCtrl* field = NewNumberField(page, fieldName);
    box->Add(field, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return field;
  };
  *widthField = add("ID_STATICTEXT2", _("Width:"), "ID_TEXTCTRL2");
  *heightField = add("ID_STATICTEXT1", _("Hight:"), "ID_TEXTCTRL1");
  return box;
}

wxTextCtrl* GridSettingsDialog::AddLabelledField(wxWindow* page, wxSizer* box, const char* labelName,
                                                 const wxString& label, const char* fieldName) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Proportion 1 on the label and 0 on the field keeps the field at its natural width.
  row->Add(new wxStaticText(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, labelName), 1,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The label keeps the rest of the row.
  wxTextCtrl* field = NewNumberField(page, fieldName);
  row->Add(field, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(row, 0, wxEXPAND, 0);
  return field;
}

void GridSettingsDialog::ShowCellColour(const wxString& colour) {
  m_cellColour = colour;
  // ChangeValue sets the text without sending a text event.
  m_colourField->ChangeValue(colour);
}

void GridSettingsDialog::OnPickColour(wxCommandEvent&) {
  // The custom colours are stored by the procedure as soon as a colour is chosen.
  m_customColours = m_index.GetCustomBgColor();
  wxColour chosen;
  // The colour dialog starts from the colour the field's current text gives; on cancel both the
  // field and m_cellColour stay as they were.
  if (!ui::PickColour(this, _("Select background color"), ui::ColourFromText(m_colourField->GetValue()), &chosen))
    return;
  ShowCellColour(ui::ColourText(chosen));
}
