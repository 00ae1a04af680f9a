#pragma once
// The record pickers answered under wxTEST_DIALOG, for the tests of the pickers and of every window
// that opens them.

#include "pickers/A_MemoFinite.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoWeather.h"
#include "support/Driver.h"

#include <wx/testing.h>

// The weather picker's user: presses the named control (or, with an empty name, closes the picker
// by its close box) and ends the run the way the toolkit would.
template <>
class wxExpectModal<MemoWeather> : public wxExpectModalBase<MemoWeather> {
 public:
  explicit wxExpectModal(const wxString& controlName) : m_controlName(controlName) {}

 protected:
  int OnInvoked(MemoWeather* dialog) const override {
    PressOrClose(dialog, m_controlName);
    return wxID_CANCEL;
  }

 private:
  wxString m_controlName;
};

// The emoji picker's user: presses the named emoji button, or closes the picker by its close box.
template <>
class wxExpectModal<MemoEmoji> : public wxExpectModalBase<MemoEmoji> {
 public:
  explicit wxExpectModal(const wxString& buttonName) : m_buttonName(buttonName) {}

 protected:
  int OnInvoked(MemoEmoji* dialog) const override {
    PressOrClose(dialog, m_buttonName);
    return wxID_CANCEL;
  }

 private:
  wxString m_buttonName;
};

// The fixed-phrase picker's user: picks a row, or (-1) presses Cancel, or (-2) closes the box.
template <>
class wxExpectModal<A_MemoFinite> : public wxExpectModalBase<A_MemoFinite> {
 public:
  explicit wxExpectModal(int row) : m_row(row) {}

 protected:
  int OnInvoked(A_MemoFinite* dialog) const override {
    PickRowCancelOrClose(dialog, "ID_LISTBOX1", "ID_BUTTON1", m_row);
    return wxID_CANCEL;
  }

 private:
  int m_row;
};
