#include "app/DiaryWindows.h"

#include "app/TavimorMain.h"
#include "grid/GridViewerFrame.h"
#include "grid/P_Saijiki.h"
#include "memo/TavimorMemo.h"
#include "ui/OwnedWindows.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/P_TextViewer.h"
#include "viewers/ViewerFrame.h"

namespace {

template <class Kind>
bool Is(const wxWindow& window) {
  return dynamic_cast<const Kind*>(&window) != nullptr;
}

// The windows that show records of the diary or hand them on, and hold nothing to ask about.
bool ShowsRecords(const wxWindow& window) {
  if (Is<ViewerFrame>(window) || Is<GridViewerFrame>(window) || Is<P_TextViewer>(window)) return true;
  // The main frame's own multi viewer shows the about and information pages only.
  return Is<P_MultiViewer>(window) && !(window.GetParent() && Is<PA_TavimorMain>(*window.GetParent()));
}

}  // namespace

bool CloseWindowsOfTheDiary(const wxWindow* owner) {
  if (!CloseWindowsHoldingRecords(owner)) return false;
  if (!ui::CloseOwnedWindows(owner, Is<P_Saijiki>)) return false;
  return ui::CloseOwnedWindows(owner, ShowsRecords);
}
