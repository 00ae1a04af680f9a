#pragma once
// The progress dialog a window waits under (wxProgressDialog, the generic one on GTK): found among
// the shown windows, and cancelled as the user's click on its Cancel button does.

#include "support/Driver.h"

#include <wx/progdlg.h>
#include <wx/toplevel.h>

// The progress dialog shown now; null when none is.
inline wxGenericProgressDialog* ShownProgressDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
    if (progress && progress->IsShown()) return progress;
  }
  return nullptr;
}

// Presses Cancel of the progress dialog shown now; false when none is shown.
inline bool CancelProgress() {
  wxGenericProgressDialog* progress = ShownProgressDialog();
  wxWindow* cancel = progress ? progress->FindWindow(wxID_CANCEL) : nullptr;
  if (!cancel) return false;
  Press(cancel);
  return true;
}
