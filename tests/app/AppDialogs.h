#pragma once
// Answers for the application shell's own dialogs under wxTEST_DIALOG (the language and password
// dialogs and the password prompt); everything else is driven through support/Driver.h.

#include "app/KestrumLanguage.h"
#include "app/KestrumSetPW.h"
#include "support/Driver.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <utility>
#include <vector>

// Selects (or double-clicks) the list entry with this text, as a click in the list does.
inline bool PickLanguage(KestrumLanguage* dialog, const wxString& name, bool doubleClick = false) {
  const int index = dialog->m_languageList->FindString(name, true);
  if (index == wxNOT_FOUND) return false;
  PickRow(dialog->m_languageList, index, doubleClick ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX);
  return true;
}

// Answers the language dialog: selects the names in order (none for an empty list), then presses
// OK, or Cancel when ok is false.
class AnswerLanguage : public wxExpectModalBase<KestrumLanguage, AnswerLanguage> {
 public:
  AnswerLanguage(std::vector<wxString> names, bool ok) : m_names(std::move(names)), m_ok(ok) {}

 protected:
  int OnInvoked(KestrumLanguage* dialog) const override {
    for (const wxString& name : m_names) PickLanguage(dialog, name);
    Press(m_ok ? dialog->m_okButton : dialog->m_cancelButton);
    return wxID_CANCEL;
  }

 private:
  std::vector<wxString> m_names;
  bool m_ok;
};

// Answers the password dialog: types the two entries and presses a button. Message boxes and
// prompts the button brings up are answered by the expectations that follow this one.
class AnswerSetPassword : public wxExpectModalBase<KestrumSetPW, AnswerSetPassword> {
 public:
  enum Button { kOK, kRelease, kCancel };
  AnswerSetPassword(wxString first, wxString second, Button button)
      : m_first(std::move(first)), m_second(std::move(second)), m_button(button) {}

 protected:
  int OnInvoked(KestrumSetPW* dialog) const override {
    dialog->m_passwordEntry->ChangeValue(m_first);
    dialog->m_confirmEntry->ChangeValue(m_second);
    Press(m_button == kOK ? dialog->m_okButton
                                : m_button == kRelease ? dialog->m_releaseButton : dialog->m_cancelButton);
    return wxID_CANCEL;
  }

 private:
  wxString m_first;
  wxString m_second;
  Button m_button;
};

// The labels of a dialog's buttons as the user reads them (without mnemonic marks), in the order the
// dialog holds them (a button row laid out by the toolkit holds Cancel before OK), joined by "|".
inline wxString ButtonRowLabels(wxWindow* dialog) {
  wxArrayString labels;
  std::vector<wxWindow*> windows(dialog->GetChildren().begin(), dialog->GetChildren().end());
  for (size_t i = 0; i < windows.size(); ++i) {
    if (auto* button = dynamic_cast<wxButton*>(windows[i])) labels.Add(button->GetLabelText());
    for (wxWindow* child : windows[i]->GetChildren()) windows.push_back(child);
  }
  return wxJoin(labels, '|', '\0');
}

// Types a text into a password prompt and closes it with OK or Cancel; records its title and the
// labels of its buttons.
class AnswerPasswordPrompt : public wxExpectModalBase<wxPasswordEntryDialog, AnswerPasswordPrompt> {
 public:
  AnswerPasswordPrompt(wxString typed, bool ok, wxString* message = nullptr, wxString* buttons = nullptr)
      : m_typed(std::move(typed)), m_ok(ok), m_message(message), m_buttons(buttons) {}

 protected:
  int OnInvoked(wxPasswordEntryDialog* dialog) const override {
    if (m_message) *m_message = dialog->GetTitle();
    if (m_buttons) *m_buttons = ButtonRowLabels(dialog);
    dialog->SetValue(m_typed);
    return m_ok ? wxID_OK : wxID_CANCEL;
  }

 private:
  wxString m_typed;
  bool m_ok;
  wxString* m_message;
  wxString* m_buttons;
};
