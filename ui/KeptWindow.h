#pragma once
// A child frame that a window opens once and shows again while it lives. The frame is held by a
// weak reference, so a frame the user closed is never reached: the reference is empty once the
// frame is destroyed, and a frame closed but not yet destroyed counts as gone.

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/weakref.h>

struct KeptWindow {
  wxWeakRef<wxFrame> frame;
  wxWindowID id = wxID_NONE;

  // The kept frame when it still lives (found by its id, not closed), else null.
  wxFrame* Alive() const {
    wxFrame* kept = frame.get();
    if (!kept || kept->IsBeingDeleted()) return nullptr;
    if (wxTheApp && wxTheApp->IsScheduledForDestruction(kept)) return nullptr;
    if (wxWindow::FindWindowById(id) != kept) return nullptr;
    return kept;
  }

  // The kept frame when alive; otherwise the frame that make() builds, kept from now on.
  template <class Make>
  wxFrame* Reuse(Make make) {
    if (wxFrame* kept = Alive()) return kept;
    wxFrame* made = make();
    frame = made;
    id = made ? made->GetId() : wxID_NONE;
    return made;
  }
};
