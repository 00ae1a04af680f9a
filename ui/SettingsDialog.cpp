/*
 * Holds the helpers and the base dialog that the settings dialogs share. An opener appends
 * CurrentSizeLines to its setting lines. The dialog reads its keys with ScanSettingValues, hands
 * the two present-size values to TakePresentSize, and builds its frame-size box and its button
 * row. On OK the dialog calls Confirm, and the opener then passes m_resultLines to
 * StoreSettingLines. Cancel and Confirm both end with Close(false), which sends a close event that
 * can still be refused.
 */
#include "ui/SettingsDialog.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const char* const kCurrentWidthKey = "Current_FrameSizeWidth=";
const char* const kCurrentHeightKey = "Current_FrameSizeHeight=";

// Keys match as substrings and are removed wherever they occur: with the key "SIZE=", the line
// "FRAME_SIZE=3" gives the value "FRAME_3".
std::vector<std::optional<wxString>> ScanSettingValues(const wxArrayString& lines,
                                                       const std::vector<wxString>& keys) {
  std::vector<std::optional<wxString>> values(keys.size());
  for (const wxString& line : lines) {
    for (size_t key = 0; key < keys.size(); ++key) {
      // An empty key is skipped, so it claims no line.
      if (keys[key].empty() || line.Find(keys[key]) == wxNOT_FOUND) continue;
      wxString value = line;
      value.Replace(keys[key], wxEmptyString);
      values[key] = value;
      // A line sets at most one key, the first in `keys` that it contains; values[key] is
      // overwritten, so the last such line wins.
      break;
    }
  }
  return values;
}

wxArrayString CurrentSizeLines(const wxWindow& frame) {
  const wxSize size = frame.GetSize();
  wxArrayString lines;
  lines.Add(wxString::Format("%s%d", kCurrentWidthKey, size.GetWidth()));
  lines.Add(wxString::Format("%s%d", kCurrentHeightKey, size.GetHeight()));
  return lines;
}

bool StoreSettingLines(Index& index, const wxArrayString& resultLines, wxWindow* parent) {
  if (ui::RefusedDiaryWrite(index)) return false;
  wxString settingsFile;
  // SaveSettings runs only when GetCurrentConfigPath succeeded; either failure leads to the same
  // message.
  if (index.GetCurrentConfigPath(settingsFile) && index.SaveSettings(resultLines)) return true;
  // The message names the path the lookup produced, or index.m_currentCfgPath when that path is
  // empty.
  ui::ShowMessage(wxString::Format(_("The settings could not be stored in:\n%s"),
                                  settingsFile.empty() ? index.m_currentCfgPath : settingsFile),
                 parent);
  return false;
}

// ---- the dialog side ----

wxTextCtrl* NewNumberField(wxWindow* parent, const char* name) {
  auto* field =
      new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
  // Five digits: more than any size in pixels or count of characters these fields hold.
  field->SetMinSize(wxSize(field->GetTextExtent("00000").x + 24, -1));
  return field;
}

SettingsDialog::SettingsDialog(wxWindow* parent, long style)
    : wxDialog(parent, wxID_ANY, _("Setting"), wxDefaultPosition, wxDefaultSize, style, "wxID_ANY") {
  ui::CloseOnEscape(this);
}

wxSizer* SettingsDialog::BuildFrameSizeBox(wxWindow* page, const FrameSizeBoxNames& names) {
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Size of frame"));
  // Each lambda adds its control to `box` as soon as the control is made, so the order of the
  // calls below is the box's left-to-right order.
  auto label = [&](const char* name, const wxString& text) {
    box->Add(new wxStaticText(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 5);
  };
  auto field = [&](const char* name) {
    wxTextCtrl* text = NewNumberField(page, name);
    box->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return text;
  };
  label(names.widthLabel, _("Width:"));
  m_widthField = field(names.widthField);
  label(names.heightLabel, _("Hight:"));
  m_heightField = field(names.heightField);
  wxButton* currentSize = ui::NamedButton(page, wxID_ANY, _("Current size"), names.currentSize);
  box->Add(currentSize, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Only "Current size" is bound here. It copies whatever the last TakePresentSize stored, which
  // is empty strings when none came.
  currentSize->Bind(wxEVT_BUTTON, &SettingsDialog::OnCurrentSize, this);
  return box;
}

wxSizer* SettingsDialog::BuildButtonRow(const char* setDefaultName, const char* cancelName, const char* okName) {
  m_setDefaultButton = ui::NamedButton(this, wxID_ANY, _("Set default"), setDefaultName);
  m_cancelButton = ui::NamedButton(this, wxID_ANY, _("Cancel"), cancelName);
  m_okButton = ui::NamedButton(this, wxID_ANY, _("OK"), okName);
  wxBoxSizer* row = ui::ButtonRow({m_cancelButton, m_okButton}, 0, wxALL);
  // "Set default" is inserted at index 0, so it comes before Cancel and OK, with its own 5-pixel
  // border.
  row->Insert(0, m_setDefaultButton, 0, wxALL, 5);
  m_cancelButton->Bind(wxEVT_BUTTON, &SettingsDialog::OnCancel, this);
  return row;
}

void SettingsDialog::TakePresentSize(const std::optional<wxString>& width, const std::optional<wxString>& height) {
  // An absent value keeps the former one, so an opener that hands in only one key changes only
  // that present value.
  if (width) m_presentWidth = *width;
  if (height) m_presentHeight = *height;
}

void SettingsDialog::Confirm(const wxArrayString& resultLines) {
  // The result is set before Close(false), so the opener finds it in place whatever the close then
  // leads to.
  m_resultLines = resultLines;
  m_chosen = true;
  Close(false);
}

void SettingsDialog::OnCurrentSize(wxCommandEvent&) {
  // ChangeValue, unlike SetValue, sends no text event, so filling the fields fires no handler
  // bound to their changes.
  m_widthField->ChangeValue(m_presentWidth);
  m_heightField->ChangeValue(m_presentHeight);
}

void SettingsDialog::OnCancel(wxCommandEvent&) {
  // Clearing m_chosen here means that an OK whose close was refused is undone by a later Cancel.
  m_chosen = false;
  Close(false);
}
