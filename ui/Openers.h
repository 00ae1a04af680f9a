#pragma once
// Windows that a lower folder opens but a higher folder defines (the memo window's preview is a
// multi viewer, the diary viewers open memo windows, ...). The lower folder calls the opener; the
// folder that defines the window sets it once at start, in its Register<Folder>Openers(), which the
// application calls. Until it is set, opening does nothing and gives null, so a folder builds and
// runs before the folders above it exist; tests set a recording opener.
//
// A folder adds its windows here as one line each, e.g.
//   extern Opener<wxWindow*(wxWindow* parent, const wxString& page)> MultiViewer;
// and defines them in its own Openers.cpp.

#include <wx/window.h>

#include <functional>
#include <utility>

namespace ui {

template <class Signature>
class Opener;

template <class... Args>
class Opener<wxWindow*(Args...)> {
 public:
  using Function = std::function<wxWindow*(Args...)>;

  // Sets the opener (an empty function unsets it).
  void Set(Function open) { m_open = std::move(open); }
  bool IsSet() const { return static_cast<bool>(m_open); }
  // Opens (or shows again) the window; null when no opener is set or the window did not open.
  wxWindow* Open(Args... args) const { return m_open ? m_open(std::forward<Args>(args)...) : nullptr; }

 private:
  Function m_open;
};

}  // namespace ui
