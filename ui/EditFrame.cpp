/*
 * Finds the record edit frame by comparing each live top-level window's title with the translated
 * "Edit", and keeps in one file-level flag whether an archive command runs. Each refusal function
 * checks its condition and, when it holds, shows a message over the parent before giving true.
 */
#include "ui/EditFrame.h"

#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/toplevel.h>

namespace ui {

wxTopLevelWindow* FindRecordEditFrame() {
  // Compared as translated, as the frame shows it; a window titled otherwise is never found.
  const wxString title = _("Edit");
  for (wxWindow* window : wxTopLevelWindows) {
    auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
    // A window whose deletion has begun, or is scheduled for later, counts as closed, so a frame
    // just closed refuses nothing.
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

namespace {
// False at start; only SetArchiveCommandRunning changes it.
bool g_archiveCommandRunning = false;
}  // namespace

void SetArchiveCommandRunning(bool running) { g_archiveCommandRunning = running; }

bool IsArchiveCommandRunning() { return g_archiveCommandRunning; }

bool RefusedWhileArchiveCommandRunning(wxWindow* parent) {
  if (!g_archiveCommandRunning) return false;
  ShowMessage(_("A backup or restore is running.\nPlease save again when it has finished."), parent);
  return true;
}

}  // namespace ui
