/*
 * Builds the one-page settings dialog shared by the diary and Toki viewers, and converts between
 * its controls and key=value setting lines. A Kind decides whether the records-per-page box exists
 * and which designs fill the default list. SetValues fills the controls from lines. OK gathers
 * them into lines for Confirm, together with the chosen design's page settings.
 */
#include "viewers/ViewerSettingDialog.h"

#include "engine/RecordFormat.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Bounds of the records-per-page value, used both as the spin control's range and by the clamp in
// RecordsPerPageFromText, so typed text outside them is still written within range.
constexpr int kMinStep = 1;
constexpr int kMaxStep = 20;

// The page settings that a chosen design gives, in the order they are written.
const char* const kDesignKeys[] = {"VIEW_SEPARATOR=",      "VIEW_DECORATION=",   "VIEW_BACK=",
                                   "VIEW_COLOR_BACK=",     "VIEW_COLOR_FONT=",   "VIEW_COLOR_DECO_BACK=",
                                   "VIEW_IMAGE_SEPARATOR=", "VIEW_IMAGE_BACK=",  "VIEW_IMAGE_TOP=",
                                   "VIEW_IMAGE_BUTTOM="};

}  // namespace

int RecordsPerPageFromText(const wxString& text) {
  // For example, text "25" gives 20 and "0" gives 1.
  return std::clamp(record::ReadLeadingNumber(text), kMinStep, kMaxStep);
}

ViewerSettingDialog::ViewerSettingDialog(wxWindow* parent, const Kind& kind)
    : SettingsDialog(parent, wxDEFAULT_DIALOG_STYLE), m_kind(kind) {
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL_VIEW");
  BuildPage(page);
  m_notebook->AddPage(page, kind.pageName, false);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  dialogSizer->Add(BuildButtonRow("ID_BUTTON1", "ID_BUTTON13", "ID_BUTTON11"), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  SetSizerAndFit(dialogSizer);

  m_setDefaultButton->Bind(wxEVT_BUTTON, &ViewerSettingDialog::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &ViewerSettingDialog::OnOK, this);
}

void ViewerSettingDialog::BuildPage(wxWindow* page) {
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(BuildFrameSizeBox(page, {"ID_STATICTEXT2", "ID_TEXTCTRL1", "ID_STATICTEXT3", "ID_TEXTCTRL2",
                                          "ID_BUTTON2"}),
                 0, wxALL | wxEXPAND, 5);

  // Each design list starts empty and 300 pixels wide; SetValues fills it later.
  auto designList = [page](const char* name) {
    return new wxComboBox(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, -1), 0, nullptr, 0,
                          wxDefaultValidator, name);
  };
  auto* defaultBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Select design of the default theme"));
  m_defaultDesigns = designList("ID_COMBOBOX_DEFAULTDESIGN");
  defaultBox->Add(m_defaultDesigns, 0, wxALL | wxEXPAND, 5);
  pageSizer->Add(defaultBox, 0, wxALL | wxEXPAND, 5);
  auto* userBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Select design of the user theme"));
  m_userDesigns = designList("ID_COMBOBOX_USERDESIGN");
  userBox->Add(m_userDesigns, 1, wxALL | wxEXPAND, 5);
  pageSizer->Add(userBox, 0, wxALL | wxEXPAND, 5);

  // Without this box m_step stays null, and SetValues and OnOK test for that before touching it.
  if (m_kind.withStep) {
    auto* stepBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("The number of the diary at view mode"));
    stepBox->Add(new wxStaticText(page, wxID_ANY, _("The number of one-page display"), wxDefaultPosition,
                                  wxDefaultSize, 0, "ID_STATICTEXT1"),
                 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_step = new wxSpinCtrl(page, wxID_ANY, "5", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, kMinStep,
                            kMaxStep, 5, "ID_SPINCTRL1");
    stepBox->Add(m_step, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    stepBox->Add(new wxStaticText(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT5"),
                 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    pageSizer->Add(stepBox, 0, wxALL | wxEXPAND, 5);
  }

  auto* moonBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Moon ages ( Common setting of Viewer )"));
  m_moonImage = new wxRadioButton(page, wxID_ANY, _("Image"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                  wxDefaultValidator, "ID_RADIOBUTTON_MoonImg");
  m_moonText = new wxRadioButton(page, wxID_ANY, _("Text"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 "ID_RADIOBUTTON_MOONTEXT");
  m_moonNone = new wxRadioButton(page, wxID_ANY, _("Not display"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_RADIOBUTTON_MOONNULL");
  // Only the first button carries wxRB_GROUP, so the three form one group and picking one clears
  // the others.
  for (wxRadioButton* button : {m_moonImage, m_moonText, m_moonNone}) moonBox->Add(button, 0, wxALL, 5);
  pageSizer->Add(moonBox, 0, wxALL | wxEXPAND, 5);

  auto* weatherBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Weather image ( Common setting of Viewer )"));
  m_weatherTransparent = new wxCheckBox(page, wxID_ANY, _("Change to a non-transparent images for print."),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        "ID_CHECKBOX_PNG_TRANSPARENT");
  weatherBox->Add(m_weatherTransparent, 0, wxALL, 5);
  pageSizer->Add(weatherBox, 0, wxALL | wxEXPAND, 5);
  page->SetSizerAndFit(pageSizer);
}

void ViewerSettingDialog::SetValues(const wxArrayString& lines) {
  // Results come back in the order of these keys, so values[0] is the width and values[6] the
  // weather flag. A key that is not found gives an empty optional, which is read below as empty
  // text.
  const auto values = ScanSettingValues(lines, {m_kind.frameSize.width, m_kind.frameSize.height, kCurrentWidthKey,
                                                kCurrentHeightKey, "VIEW_STEP=", "VIEW_MOON_AGE=",
                                                "VIEW_WEATHER_TRANSPARENT="});
  m_widthField->ChangeValue(values[0].value_or(wxString()));
  m_heightField->ChangeValue(values[1].value_or(wxString()));
  TakePresentSize(values[2], values[3]);
  if (m_step) m_step->SetValue(values[4].value_or(wxString()));

  const wxString moon = values[5].value_or(wxString());
  // Both spellings are accepted for text and for image. Anything else, including a missing line or
  // the "NULL" that OnOK writes, selects Not display.
  if (moon == "Text" || moon == "TEXT")
    m_moonText->SetValue(true);
  else if (moon == "Img" || moon == "IMAGE")
    m_moonImage->SetValue(true);
  else
    m_moonNone->SetValue(true);
  // Only the exact text "YES" ticks the box; "yes" or a missing line leaves it clear.
  m_weatherTransparent->SetValue(values[6].value_or(wxString()) == "YES");

  // Keeps a copy of the read lines so that entry i of the list and designLines[i] stay in step for
  // ChosenDesign.
  auto fill = [this](wxComboBox* list, wxArrayString& designLines, const wxArrayString& read) {
    designLines = read;
    list->Clear();
    // Each entry shows only the token that GetToken picks from its comma-separated line, not the
    // whole line.
    for (const wxString& line : designLines) list->Append(m_index.GetToken(line, ",", 1));
    // With nothing picked after a reload, ChosenDesign returns empty text until the user picks a
    // design.
    list->SetSelection(wxNOT_FOUND);
    list->ChangeValue(wxEmptyString);
  };
  fill(m_defaultDesigns, m_defaultDesignLines,
       m_kind.builtinDesignsOnly ? m_index.LoadBuiltinDesigns() : m_index.LoadAllDesigns());
  fill(m_userDesigns, m_userDesignLines, m_index.LoadUserDesigns());
}

// Reloads every control and both design lists from m_index's default setting lines, which also
// clears any design pick.
void ViewerSettingDialog::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

wxString ViewerSettingDialog::ChosenDesign() const {
  const int pickedDefault = m_defaultDesigns->GetSelection();
  // GetSelection gives wxNOT_FOUND (-1) when nothing is picked, and the upper bound guards against
  // an index beyond the stored lines. A pick in the default list wins over one in the user list.
  if (pickedDefault >= 0 && pickedDefault < static_cast<int>(m_defaultDesignLines.size()))
    return m_defaultDesignLines[pickedDefault];
  const int pickedUser = m_userDesigns->GetSelection();
  if (pickedUser >= 0 && pickedUser < static_cast<int>(m_userDesignLines.size())) return m_userDesignLines[pickedUser];
  return wxString();
}

// Each line is a key with its trailing "=" followed by the value, the same form that SetValues
// reads.
void ViewerSettingDialog::OnOK(wxCommandEvent&) {
  wxArrayString lines;
  lines.Add(m_kind.frameSize.width + m_widthField->GetValue());
  lines.Add(m_kind.frameSize.height + m_heightField->GetValue());
  // The box's text is clamped rather than the spin value being read, so a typed "30" is written as
  // VIEW_STEP=20.
  if (m_step) lines.Add(wxString::Format("VIEW_STEP=%d", RecordsPerPageFromText(m_step->GetTextValue())));
  // Writes TEXT, IMAGE or NULL; SetValues reads the first two back and treats NULL as Not display.
  lines.Add(wxString("VIEW_MOON_AGE=") + (m_moonText->GetValue() ? "TEXT" : m_moonImage->GetValue() ? "IMAGE" : "NULL"));
  lines.Add(wxString("VIEW_WEATHER_TRANSPARENT=") + (m_weatherTransparent->GetValue() ? "YES" : "NO"));
  const wxString design = ChosenDesign();
  // With no design picked, no design lines are written at all.
  if (!design.empty()) {
    lines.Add(m_kind.designKey + design);
    for (const char* key : kDesignKeys) {
      const wxString name(key);
      // Each key is looked up without its trailing "=", so "VIEW_BACK=" asks m_index for the
      // design's "VIEW_BACK" value. The ten lines follow the order of kDesignKeys.
      lines.Add(name + m_index.GetDesignLineValue(design, name.Left(name.length() - 1)));
    }
  }
  Confirm(lines);
}

// The id, position and size arguments are ignored. The diary dialog has no records-per-page box
// and lists all designs.
P_SettingViewDiary::P_SettingViewDiary(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : ViewerSettingDialog(parent, {_("Diary"), kViewDiaryFrameSize, "ViewDiary_Design=", false, false}) {}

// The Toki dialog adds the records-per-page box and limits its default list to built-in designs.
P_SettingViewToki::P_SettingViewToki(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : ViewerSettingDialog(parent, {_("Toki Diary"), kViewTokiFrameSize, "ViewToki_Design=", true, true}) {}
