/*
 * Builds the frame-size settings dialog shared by the text and the multi viewer: one notebook page
 * holding the width and height fields, over a row of buttons. SetValues fills the fields from
 * key=value lines, and the set-default button reuses it with the default setting lines. OK turns
 * the two fields back into key=value lines and hands them to Confirm. The two subclasses differ
 * only in the page label and the key pair they pass to the shared constructor.
 */
#include "viewers/FrameSizeSetting.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

FrameSizeSetting::FrameSizeSetting(wxWindow* parent, const wxString& pageLabel, const FrameSizeKeys& keys)
    : SettingsDialog(parent), m_keys(keys) {
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(BuildFrameSizeBox(page, {"ID_STATICTEXT9", "ID_TEXTCTRL10", "ID_STATICTEXT8", "ID_TEXTCTRL9",
                                          "ID_BUTTON4"}),
                 0, wxALL | wxEXPAND, 5);
  // The page is fitted before it goes into the notebook, so the notebook can take the page's own
  // size when the dialog is fitted.
  page->SetSizerAndFit(pageSizer);
  m_notebook->AddPage(page, pageLabel, false);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  dialogSizer->Add(BuildButtonRow("ID_BUTTON1", "ID_BUTTON13", "ID_BUTTON11"), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  // Fitting comes after both the notebook and the button row are in, so the dialog's size covers
  // the two together.
  SetSizerAndFit(dialogSizer);

  m_setDefaultButton->Bind(wxEVT_BUTTON, &FrameSizeSetting::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &FrameSizeSetting::OnOK, this);
}

void FrameSizeSetting::SetValues(const wxArrayString& lines) {
  // One optional value comes back per key, in the order asked: width, height, then the present
  // width and height.
  const auto values = ScanSettingValues(lines, {m_keys.width, m_keys.height, kCurrentWidthKey, kCurrentHeightKey});
  // value_or empties a field when no line carries its key, so old text never stays behind.
  m_widthField->ChangeValue(values[0].value_or(wxString()));
  m_heightField->ChangeValue(values[1].value_or(wxString()));
  TakePresentSize(values[2], values[3]);
}

// Only the fields change here; nothing reaches Confirm until OK is pressed.
void FrameSizeSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

void FrameSizeSetting::OnOK(wxCommandEvent&) {
  wxArrayString lines;
  // The field's text follows the key directly, so the key must carry its own separator. The
  // present-size keys that SetValues reads are not written back.
  lines.Add(m_keys.width + m_widthField->GetValue());
  lines.Add(m_keys.height + m_heightField->GetValue());
  Confirm(lines);
}

// The id, position and size are accepted and then dropped; only the label and the key pair reach
// the base.
A_TextViewerSetting::A_TextViewerSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : FrameSizeSetting(parent, _("Text View Setting"), kTextViewerFrameSize) {}

A_MultiViewerSetting::A_MultiViewerSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : FrameSizeSetting(parent, _("Multi View Setting"), kMultiViewerFrameSize) {}
