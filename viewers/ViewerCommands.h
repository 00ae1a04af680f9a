#pragma once
// What the diary viewer and the Toki viewer do alike: "Recording fixes" hands one shown record to
// the viewer's own memo window; the one-click list lists the saved searches by name; the searches
// run over every record of the diary and report their number of hits.

#include "ui/Openers.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class Index;
class wxFrame;
class wxStatusBar;
struct KeptWindow;

enum class HandOverResult {
  EditFrameOpen,   // refused with "Close [Edit] mode": the record edit frame is open
  NoRecord,        // the panes hold no record
  NotChosen,       // the record chooser was closed without a choice
  StoredLineGone,  // the record was changed or removed since the viewer loaded
  Opened,          // the memo window shows the stored record
  Kept,            // the memo window kept the unsaved record it held, as its user answered
};

// "Recording fixes": refuses while the record edit frame is open; clears status field 0; with no
// candidate calls `reportNoRecord`; with several asks in the record chooser; fetches the stored
// line of the chosen record and has the memo window that `memo` keeps (a new one, child of the
// viewer, once the user closed it) edit it, and shows it. A memo window holding unsaved changes
// asks first whether to save them, and may keep them.
HandOverResult HandRecordToMemo(wxFrame& viewer, Index& index, const wxArrayString& candidates, KeptWindow& memo,
                                const std::function<void()>& reportNoRecord);

// The saved searches of the one-click list: the name and the condition of each line of the list
// file, at the same index. A line without U+0007 is all name and no condition.
struct OneClickEntries {
  wxArrayString names;
  wxArrayString conditions;
};
OneClickEntries ReadOneClickEntries(Index& index, const wxString& diaryParentDir);

// The listed dates newest first, as the list of dates shows them, from dates already listed oldest
// first in the order of record times (the tables' and the date index's lists, made by
// record::DistinctDatesInTimeOrder).
wxArrayString DatesNewestFirst(const wxArrayString& datesInTimeOrder);

// The one-click search of an entry's condition over every record; an empty condition runs nothing.
ui::SearchRun RunOneClickSearch(Index& index, const wxString& diaryParentDir, const wxString& condition,
                                const wxArrayString& allRecords);
// The status text after a search: "Number of searches: %d", translated.
wxString SearchCountText(size_t hits);
