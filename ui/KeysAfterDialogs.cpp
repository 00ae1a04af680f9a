#include "ui/KeysAfterDialogs.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

namespace ui {

namespace {

class KeysBackWhenDialogsEnd : public wxModalDialogHook {
 protected:
  int Enter(wxDialog*) override { return wxID_NONE; }
  // Called once the dialog is hidden: the window it was shown over asks the window manager for the
  // keys itself, instead of waiting for the manager to hand them on.
  void Exit(wxDialog* dialog) override {
    wxWindow* const over = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : nullptr;
    auto* const window = dynamic_cast<wxTopLevelWindow*>(over);
    if (!window || !window->IsShown() || window->IsBeingDeleted()) return;
    window->Raise();
  }
};

}  // namespace

void GiveKeysBackWhenDialogsEnd() {
  static KeysBackWhenDialogsEnd* const hook = [] {
    auto* made = new KeysBackWhenDialogsEnd;
    made->Register();
    return made;
  }();
  (void)hook;
}

}  // namespace ui
