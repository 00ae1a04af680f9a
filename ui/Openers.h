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

#include <wx/arrstr.h>
#include <wx/window.h>

#include <functional>
#include <utility>

struct KeptWindow;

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

// Where the page of records goes in a multi viewer's history: added after the others, or in place
// of the newest page (a preview that follows every edit keeps one page for them all).
enum class HistoryPage { Add, ReplaceNewest };

// viewers/: the multi viewer that `kept` holds (a new one, child of `parent`, once the user closed
// it) shows the records in the page design of the view lines, and is shown. The memo window's
// preview opens it so.
extern Opener<wxWindow*(wxWindow* parent, KeptWindow& kept, const wxArrayString& records,
                        const wxArrayString& viewLines, HistoryPage page)>
    MultiViewerRecords;

}  // namespace ui
