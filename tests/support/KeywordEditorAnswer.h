#pragma once
// The keyword editor answered under wxTEST_DIALOG, for the tests of every window that opens it:
// types the text into the editor and presses the named button ("" closes it with the close box).

#include "pickers/A_KeywordEditor.h"
#include "support/Driver.h"

#include <wx/testing.h>
#include <wx/textctrl.h>

template <>
class wxExpectModal<A_KeywordEditor> : public wxExpectModalBase<A_KeywordEditor> {
 public:
  wxExpectModal(const wxString& buttonName, const wxString& text) : m_buttonName(buttonName), m_text(text) {}

 protected:
  int OnInvoked(A_KeywordEditor* dialog) const override {
    Named<wxTextCtrl>(dialog, "ID_TEXTCTRL2")->SetValue(m_text);
    PressOrClose(dialog, m_buttonName);
    return wxID_CANCEL;
  }

 private:
  wxString m_buttonName;
  wxString m_text;
};
