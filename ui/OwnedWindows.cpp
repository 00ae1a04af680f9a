#include "ui/OwnedWindows.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

namespace ui {

namespace {

bool IsOwnedBy(const wxWindow& window, const wxWindow* owner) {
  if (!owner) return true;
  for (const wxWindow* parent = window.GetParent(); parent; parent = parent->GetParent())
    if (parent == owner) return true;
  return false;
}

}  // namespace

bool CloseOwnedWindows(const wxWindow* owner, const std::function<bool(const wxWindow&)>& isOne) {
  // Gathered first: a frame that closes leaves the list of top-level windows at once, and a
  // window's close may take its own children with it.
  std::vector<wxWeakRef<wxWindow>> found;
  for (wxWindow* window : wxTopLevelWindows) {
    if (window->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(window))) continue;
    if (IsOwnedBy(*window, owner) && isOne(*window)) found.emplace_back(window);
  }
  for (const wxWeakRef<wxWindow>& window : found) {
    if (!window || window->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(window))) continue;
    if (!window->Close(false)) return false;
  }
  return true;
}

}  // namespace ui
