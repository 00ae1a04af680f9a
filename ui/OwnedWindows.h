#pragma once
// Closing the top-level windows of one kind that go with an owner, as a user's close does: each
// may ask about its unsaved work and stay. The memo windows of a viewer and every window of the
// open diary close so.

#include <functional>

class wxWindow;

namespace ui {

// Closes, one after another, every top-level window for which `isOne` holds and that `owner` owns
// (its child, or a child of its children; any window when `owner` is null), each as a user's close
// does. Windows already closing are left alone. False as soon as the user keeps one open: that one
// and those after it stay.
bool CloseOwnedWindows(const wxWindow* owner, const std::function<bool(const wxWindow&)>& isOne);

}  // namespace ui
