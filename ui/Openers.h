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

template <class Result, class... Args>
class Opener<Result(Args...)> {
 public:
  using Function = std::function<Result(Args...)>;

  // Sets the opener (an empty function unsets it).
  void Set(Function open) { m_open = std::move(open); }
  bool IsSet() const { return static_cast<bool>(m_open); }
  // Opens (or shows again) the window; an empty result (null, false) when no opener is set or the
  // window did not open.
  Result Open(Args... args) const { return m_open ? m_open(std::forward<Args>(args)...) : Result{}; }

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

// What a modal search dialog gives back: ran is true when the user ran the search (then the hits,
// in the order the records were given, and the condition that found them).
struct SearchRun {
  bool ran = false;
  wxString condition;
  wxArrayString hits;
};

// search/: the simple and the advanced search dialog, run modally over the records, showing the
// last condition again. The advanced one may also change the saved searches.
extern Opener<SearchRun(wxWindow* parent, const wxString& condition, const wxArrayString& records)> SimpleSearch;
extern Opener<SearchRun(wxWindow* parent, const wxString& condition, const wxArrayString& records)> AdvancedSearch;

// exchange/: the export dialog over the records, run modally; true when the file was written.
extern Opener<bool(wxWindow* parent, const wxArrayString& records)> ExportRecords;

// design/: the design editor, run modally; true when it made its design the diary's current one.
extern Opener<bool(wxWindow* parent)> DesignEditor;

}  // namespace ui
