/*
 * Builds the password dialog and checks what it accepts. OK takes a new password only when both
 * entries match and pass IsAcceptablePassword, and, while a password is stored, only after
 * ConfirmCurrentPassword succeeds; it then leaves the text in m_result with m_chosen set, and the
 * caller stores it. Release clears the stored password itself through m_index, after the same
 * confirmation, and records the result in m_released. Cancel, and every Release that closes the
 * dialog, leave m_chosen false.
 */
#include "app/KestrumSetPW.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Each id is drawn from wxNewId when the statics are initialised; the constructor gives them to
// the controls, and the Bind calls find the buttons by them.
const long KestrumSetPW::ID_PANEL1 = wxNewId();
const long KestrumSetPW::ID_STATICTEXT3 = wxNewId();
const long KestrumSetPW::ID_STATICTEXT1 = wxNewId();
const long KestrumSetPW::ID_TEXTCTRL1 = wxNewId();
const long KestrumSetPW::ID_STATICTEXT2 = wxNewId();
const long KestrumSetPW::ID_TEXTCTRL2 = wxNewId();
const long KestrumSetPW::ID_BUTTON_CLEAR = wxNewId();
const long KestrumSetPW::ID_BUTTON_CANCEL = wxNewId();
const long KestrumSetPW::ID_BUTTON_OK = wxNewId();

KestrumSetPW::KestrumSetPW(const wxString& message, wxWindow* parent, wxWindowID id, const wxPoint&,
                           const wxSize&) {
  // The pos and size arguments are not used: the dialog opens at the default place, at the size
  // its sizers fit.
  Create(parent, id, _("Setting a Password"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id");
  ui::CloseOnEscape(this);
  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* infoBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Infomation"));
  auto* messageText = new wxStaticText(panel, ID_STATICTEXT3, message, wxDefaultPosition, wxDefaultSize, 0,
                                       "ID_STATICTEXT3");
  infoBox->Add(messageText, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(infoBox, 0, wxALL | wxEXPAND, 5);

  auto* entryBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Setting a Password"));
  auto* rule = new wxStaticText(panel, ID_STATICTEXT1,
                                _("Please enter your password.\nCharacters allowed in password is \n8 alphanumeric "
                                  "characters. [0-9][A-Z][a-z]"),
                                wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT1");
  rule->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  entryBox->Add(rule, 0, wxALL | wxEXPAND, 5);
  // Only this entry takes wxTE_PROCESS_ENTER, so Return here raises the wxEVT_TEXT_ENTER bound at
  // the end of the constructor rather than reaching the OK button.
  m_passwordEntry = new wxTextCtrl(panel, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PASSWORD | wxTE_PROCESS_ENTER | wxBORDER_STATIC, wxDefaultValidator,
                                   "ID_TEXTCTRL1");
  entryBox->Add(m_passwordEntry, 0, wxALL | wxEXPAND, 5);
  auto* again = new wxStaticText(panel, ID_STATICTEXT2, _("Please enter again to confirmation."), wxDefaultPosition,
                                 wxDefaultSize, 0, "ID_STATICTEXT2");
  entryBox->Add(again, 0, wxALL | wxEXPAND, 5);
  m_confirmEntry = new wxTextCtrl(panel, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_PASSWORD | wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL2");
  entryBox->Add(m_confirmEntry, 0, wxALL | wxEXPAND, 5);
  panelSizer->Add(entryBox, 1, wxALL | wxEXPAND, 5);

  m_releaseButton = ui::NamedButton(panel, ID_BUTTON_CLEAR, _("Release"), "ID_BUTTON_CLEAR");
  m_cancelButton = ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL");
  m_okButton = ui::NamedButton(panel, ID_BUTTON_OK, _("OK"), "ID_BUTTON_OK");
  panelSizer->Add(ui::ButtonRow({m_releaseButton, m_cancelButton, m_okButton}, 1, wxALL | wxEXPAND, false), 0,
                  wxALL | wxEXPAND, 0);

  panel->SetSizer(panelSizer);
  dialogSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);

  Bind(wxEVT_BUTTON, &KestrumSetPW::OnOK, this, ID_BUTTON_OK);
  Bind(wxEVT_BUTTON, &KestrumSetPW::OnRelease, this, ID_BUTTON_CLEAR);
  Bind(wxEVT_BUTTON, &KestrumSetPW::OnCancel, this, ID_BUTTON_CANCEL);
  // Return in the confirmation takes OK; in the first entry, whose password is not confirmed yet, it
  // goes on to the confirmation.
  ui::ReturnTakes(this, m_okButton);
  m_passwordEntry->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { m_confirmEntry->SetFocus(); });
}

KestrumSetPW::~KestrumSetPW() = default;

bool KestrumSetPW::IsAcceptablePassword(const wxString& text) {
  // An empty password would let anyone in at the start prompt, even by Cancel.
  if (text.empty() || text.length() > 8) return false;
  // Example: "Ab3dE9" passes; "ab c" fails at the space; "é" fails because it is not ASCII;
  // "123456789" fails on its length of 9 before the loop runs.
  for (wxUniChar c : text) {
    const bool asciiLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!asciiLetter && !digit) return false;
  }
  return true;
}

bool KestrumSetPW::ConfirmCurrentPassword() {
  wxString typed;
  const bool confirmed = ui::AskPassword(_("Please enter the current password."), _("Enter Password"), typed, this);
  // A cancelled prompt returns false without a message; a wrong password shows one. Either way the
  // caller returns and the dialog stays open.
  if (confirmed && m_index.CheckPassword(typed)) return true;
  if (confirmed) ui::ShowMessage(_("Incorrect password."), this);
  return false;
}

void KestrumSetPW::OnOK(wxCommandEvent&) {
  const wxString first = m_passwordEntry->GetValue();
  const wxString second = m_confirmEntry->GetValue();
  // One message covers both a mismatch and a broken rule, and the dialog stays open for another
  // try.
  if (first != second || !IsAcceptablePassword(first)) {
    ui::ShowMessage(_("Incorrect input"), this);
    return;
  }
  // Replacing a stored password needs that password first; a wrong one changes nothing.
  if (m_index.IsPasswordSet() && !ConfirmCurrentPassword()) return;
  // The dialog does not store the password; the caller reads m_chosen and m_result once ShowModal
  // returns.
  m_result = first;
  m_chosen = true;
  Close(false);
}

void KestrumSetPW::OnRelease(wxCommandEvent&) {
  if (m_index.IsPasswordSet()) {
    // A failed or cancelled confirmation leaves the dialog open, with nothing cleared.
    if (!ConfirmCurrentPassword()) return;
    m_index.ClearPassword();
    // The outcome is read back from m_index rather than assumed from the clear, so m_released is
    // true only when no password is stored afterwards.
    m_released = !m_index.IsPasswordSet();
    if (!m_released) ui::ShowMessage(_("The password could not be released."), this);
  } else {
    ui::ShowMessage(_("Password is not set"), this);
  }
  // A release never hands back a password, so the caller stores nothing; the dialog closes even
  // after "Password is not set".
  m_chosen = false;
  Close(false);
}

void KestrumSetPW::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}
