#include "ui/Messages.h"

#include "engine/Platform.h"

#include <wx/defs.h>

namespace ui {

void ShowMessage(const wxString& text, wxWindow* parent, const wxString& caption) {
  platform::MessageBox(text, caption, wxOK | wxCENTRE, parent);
}

void ShowError(const wxString& text, wxWindow* parent) {
  platform::MessageBox(text, "Message", wxOK | wxICON_ERROR, parent);
}

bool AskYesNo(const wxString& text, const wxString& caption, wxWindow* parent, DefaultAnswer defaultAnswer) {
  const long style = wxYES_NO | wxCENTRE | (defaultAnswer == DefaultAnswer::No ? wxNO_DEFAULT : 0);
  return platform::MessageBox(text, caption, style, parent) == wxYES;
}

bool AskOkCancel(const wxString& text, const wxString& caption, wxWindow* parent) {
  return platform::MessageBox(text, caption, wxOK | wxCANCEL | wxCENTRE, parent) == wxOK;
}

Answer AskYesNoCancel(const wxString& text, const wxString& caption, wxWindow* parent) {
  switch (platform::MessageBox(text, caption, wxYES_NO | wxCANCEL | wxCENTRE, parent)) {
    case wxYES: return Answer::Yes;
    case wxNO: return Answer::No;
    default: return Answer::Cancel;
  }
}

bool GoesOnAfterAnswer(Answer answer, const std::function<bool()>& save) {
  switch (answer) {
    case Answer::Yes:
      return save();
    case Answer::No:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

}  // namespace ui
