/*
 * Builds the almanac settings dialog on the SettingsDialog base. One notebook page holds the
 * frame-size box, a cell width and height box and a box for the number of years, and the base's
 * button row sits below it. SetValues fills the five fields from key=value lines, and the
 * set-default button refills them from the index's defaults. OK turns the field texts back into
 * five lines for Confirm.
 */
#include "grid/A_SaijikiSetting.h"

#include "grid/SaijikiSettings.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// A single-line text field that takes any text.
wxTextCtrl* Field(wxWindow* page, const char* name) {
  return new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

}  // namespace

// The id, position and size are not used; the base gets only the parent.
A_SaijikiSetting::A_SaijikiSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : SettingsDialog(parent) {
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(BuildFrameSizeBox(page, {"ID_STATICTEXT9", "ID_TEXTCTRL10", "ID_STATICTEXT8", "ID_TEXTCTRL9",
                                          "ID_BUTTON4"}),
                 0, wxALL | wxEXPAND, 5);

  auto* cellBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Size of cell"));
  // Adds a named label to the cell box, centred vertically beside its field.
  auto label = [&](const char* name, const wxString& text) {
    cellBox->Add(new wxStaticText(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
  };
  label("ID_STATICTEXT2", _("Width:"));
  m_cellWidthField = Field(page, "ID_TEXTCTRL2");
  cellBox->Add(m_cellWidthField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  label("ID_STATICTEXT1", _("Hight:"));
  m_cellHeightField = Field(page, "ID_TEXTCTRL1");
  cellBox->Add(m_cellHeightField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  pageSizer->Add(cellBox, 0, wxALL | wxEXPAND, 5);

  auto* periodBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("A period of years"));
  m_periodField = Field(page, "ID_TEXTCTRL3");
  periodBox->Add(m_periodField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  pageSizer->Add(periodBox, 0, wxALL | wxEXPAND, 5);

  page->SetSizerAndFit(pageSizer);
  m_notebook->AddPage(page, _("Saijiki Setting"), false);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  dialogSizer->Add(BuildButtonRow("ID_BUTTON1", "ID_BUTTON3", "ID_BUTTON2"), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND,
                   5);
  SetSizerAndFit(dialogSizer);

  // Only the set-default and OK buttons get handlers here.
  m_setDefaultButton->Bind(wxEVT_BUTTON, &A_SaijikiSetting::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &A_SaijikiSetting::OnOK, this);
}

// values[i] answers the i-th key: 0 to 4 are the five fields, in the order of the fields array,
// and 5 and 6 are the present width and height.
void A_SaijikiSetting::SetValues(const wxArrayString& lines) {
  const auto values = ScanSettingValues(lines, {kSaijikiFrameSize.width, kSaijikiFrameSize.height, kSaijikiCellWidthKey,
                                                kSaijikiCellHeightKey, kSaijikiPeriodKey, kCurrentWidthKey,
                                                kCurrentHeightKey});
  wxTextCtrl* const fields[] = {m_widthField, m_heightField, m_cellWidthField, m_cellHeightField, m_periodField};
  // A key with no line empties its field, so text from an earlier fill does not stay.
  for (size_t i = 0; i < 5; ++i) fields[i]->ChangeValue(values[i].value_or(wxString()));
  TakePresentSize(values[5], values[6]);
}

// Refills the fields from the default setting lines; nothing is stored until OK.
void A_SaijikiSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

// Each line is its key followed by the field's raw text, unchecked: a period field holding 5 gives
// the period key followed by "5". The present size is not written.
void A_SaijikiSetting::OnOK(wxCommandEvent&) {
  wxArrayString lines;
  lines.Add(kSaijikiFrameSize.width + m_widthField->GetValue());
  lines.Add(kSaijikiFrameSize.height + m_heightField->GetValue());
  lines.Add(kSaijikiCellWidthKey + m_cellWidthField->GetValue());
  lines.Add(kSaijikiCellHeightKey + m_cellHeightField->GetValue());
  lines.Add(kSaijikiPeriodKey + m_periodField->GetValue());
  Confirm(lines);
}
