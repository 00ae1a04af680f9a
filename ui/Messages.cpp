/*
 * Shows the program's notices and questions through platform::MessageBox and
 * platform::ListedMessageBox, and turns each box's return code into a bool or an Answer.
 * PasswordBox relabels wx's password dialog and rebinds its buttons. TellWhenNoSealKey chooses one
 * of two error texts from seal::TroubleWithKey(). GoesOnAfterAnswer takes the result of
 * AskYesNoCancel and decides whether the caller may go on.
 */
#include "ui/Messages.h"

#include "engine/Config.h"
#include "engine/Index.h"
#include "engine/Platform.h"
#include "engine/SealKey.h"

#include <wx/intl.h>
#include <wx/textdlg.h>

#include <wx/defs.h>

namespace ui {

namespace {

// wx's password box with its two buttons given ids of their own, so that they keep the diary's
// labels (platform::ButtonLabels), and the box's own handling of OK and Cancel bound to those ids.
class PasswordBox : public wxPasswordEntryDialog {
 public:
  PasswordBox(wxWindow* parent, const wxString& text, const wxString& caption)
      : wxPasswordEntryDialog(parent, text, platform::BoxTitle(caption, parent), wxEmptyString, wxOK | wxCANCEL | wxCENTRE) {
    const platform::ButtonLabels labels;
    if (wxWindow* ok = FindWindow(wxID_OK)) {
      ok->SetId(wxNewId());
      ok->SetLabel(labels.ok);
      // wxTextEntryDialog::OnOK still ends the box with wxID_OK, so AskPassword's check holds even
      // though the button now has another id.
      Bind(wxEVT_BUTTON, &wxTextEntryDialog::OnOK, static_cast<wxTextEntryDialog*>(this), ok->GetId());
    }
    if (wxWindow* cancel = FindWindow(wxID_CANCEL)) {
      cancel->SetId(wxNewId());
      cancel->SetLabel(labels.cancel);
      // Its click and Escape end the box as Cancel.
      SetEscapeId(cancel->GetId());
    }
    // Fitted after relabelling, because the new labels may be wider than the stock ones.
    Fit();
    Centre();
  }
};

}  // namespace

bool AskPassword(const wxString& text, const wxString& caption, wxString& typed, wxWindow* parent) {
  PasswordBox box(parent, text, caption);
  const bool ok = box.ShowModal() == wxID_OK;
  // On Cancel, `typed` is emptied, so nothing the caller held before is left in it.
  typed = ok ? box.GetValue() : wxString();
  return ok;
}

void ShowMessage(const wxString& text, wxWindow* parent, const wxString& caption) {
  platform::MessageBox(text, caption, wxOK | wxCENTRE, parent);
}

void ShowListedMessage(const wxString& text, const wxArrayString& entries, const wxString& closing, wxWindow* parent,
                       const wxString& caption) {
  platform::ListedMessageBox(text, entries, closing, caption, wxOK | wxCENTRE, parent);
}

void ShowError(const wxString& text, wxWindow* parent) {
  platform::MessageBox(text, wxString(), wxOK | wxICON_ERROR, parent);
}

bool TellWhenNoSealKey(wxWindow* parent) {
  const seal::KeyTrouble trouble = seal::TroubleWithKey();
  // A key that is fine gives false, and the caller goes on as usual.
  if (trouble == seal::KeyTrouble::kNone) return false;
  // Only kNotOwnFile names the bad file; every other trouble is reported as a key file that cannot
  // be made, naming the program folder to fix.
  const wxString why =
      trouble == seal::KeyTrouble::kNotOwnFile
          ? wxString::Format(_("Tavimor's key file cannot be used:\n%s\n\nIt is not a plain file of your user with "
                               "mode 0600 (a link, a file of another user or one that others may read, for example). "
                               "Without its key Tavimor cannot mark its working files in the diary as its own, so it "
                               "wrote nothing and the diary is as it was. Remove that file, then try again: a new key "
                               "is made then."),
                             seal::KeyPath())
          : wxString::Format(_("Tavimor cannot make its key file:\n%s\n\nWithout its key Tavimor cannot mark its "
                               "working files in the diary as its own, so it wrote nothing and the diary is as it "
                               "was. Give your user the right to write the folder %s, then try again."),
                             seal::KeyPath(), Config::Current()->m_programDir);
  ShowError(why, parent);
  return true;
}

bool AskYesNo(const wxString& text, const wxString& caption, wxWindow* parent, DefaultAnswer defaultAnswer) {
  // Only No needs a flag; without wxNO_DEFAULT, wx offers Yes first.
  const long style = wxYES_NO | wxCENTRE | (defaultAnswer == DefaultAnswer::No ? wxNO_DEFAULT : 0);
  return platform::MessageBox(text, caption, style, parent) == wxYES;
}

bool AskYesNoListed(const wxString& text, const wxArrayString& entries, const wxString& closing,
                    const wxString& caption, wxWindow* parent) {
  return platform::ListedMessageBox(text, entries, closing, caption, wxYES_NO | wxCENTRE, parent) == wxYES;
}

bool AskOkCancel(const wxString& text, const wxString& caption, wxWindow* parent) {
  return platform::MessageBox(text, caption, wxOK | wxCANCEL | wxCENTRE, parent) == wxOK;
}

Answer AskYesNoCancel(const wxString& text, const wxString& caption, wxWindow* parent) {
  // Any code other than Yes or No, such as a box closed by its title bar, falls to Cancel.
  switch (platform::MessageBox(text, caption, wxYES_NO | wxCANCEL | wxCENTRE, parent)) {
    case wxYES: return Answer::Yes;
    case wxNO: return Answer::No;
    default: return Answer::Cancel;
  }
}

bool GoesOnAfterAnswer(Answer answer, const std::function<bool()>& save) {
  switch (answer) {
    case Answer::Yes:
      // Yes goes on only when the save succeeds; a failed save keeps the caller where it is.
      return save();
    case Answer::No:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

bool RefusedDiaryWrite(Index& index) {
  bool refusalTold = false;
  // True only when writing is refused and the user was told; a silent refusal gives false, so the
  // write fails with its own message.
  return !index.MayWriteDiary(&refusalTold) && refusalTold;
}

}  // namespace ui
