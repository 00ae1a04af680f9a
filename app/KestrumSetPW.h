#pragma once
// The password dialog: takes a new start-up password twice, or releases the stored one. The new
// password goes back to the caller (m_chosen, m_result); a release happens in the dialog
// (m_released). While a password is set, both first ask for the current one.

#include "engine/Index.h"

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

class KestrumSetPW : public wxDialog {
 public:
  KestrumSetPW(const wxString& message, wxWindow* parent, wxWindowID id = wxID_ANY,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~KestrumSetPW() override;

  // The entry rule: 1 to 8 characters, each an ASCII letter or digit.
  static bool IsAcceptablePassword(const wxString& text);

  bool m_chosen = false;
  bool m_released = false;
  wxString m_result;

  wxTextCtrl* m_passwordEntry = nullptr;
  wxTextCtrl* m_confirmEntry = nullptr;
  wxButton* m_releaseButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;

  static const long ID_PANEL1;
  static const long ID_STATICTEXT3;
  static const long ID_STATICTEXT1;
  static const long ID_TEXTCTRL1;
  static const long ID_STATICTEXT2;
  static const long ID_TEXTCTRL2;
  static const long ID_BUTTON_CLEAR;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

 private:
  void OnOK(wxCommandEvent& event);
  void OnRelease(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  // Asks for the stored password; true when it was given correctly. Says so when it was not.
  bool ConfirmCurrentPassword();

  Index m_index;
};
