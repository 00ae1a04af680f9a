#include "ui/EditFrame.h"

#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/toplevel.h>

namespace ui {

wxTopLevelWindow* FindRecordEditFrame() {
  const wxString title = _("Edit");
  for (wxWindow* window : wxTopLevelWindows) {
    auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
    if (!topLevel || topLevel->IsBeingDeleted()) continue;
    if (wxTheApp && wxTheApp->IsScheduledForDestruction(topLevel)) continue;
    if (topLevel->GetTitle() == title) return topLevel;
  }
  return nullptr;
}

bool RefusedWhileRecordEditFrameOpen(wxWindow* parent) {
  if (!FindRecordEditFrame()) return false;
  ShowMessage(_("Close [Edit] mode"), parent);
  return true;
}

}  // namespace ui
