#pragma once
// What the advanced search does with work it holds that would otherwise go without a word: rows of
// the saved-search list that are not in the file yet when the dialog ends, and a condition typed
// into the controls when a saved search is loaded over it. The dialog and the tests call these.

#include "search/SearchCondition.h"
#include "ui/Messages.h"

#include <wx/string.h>

#include <functional>
#include <vector>

namespace search {

// The rows hold changes when the file would get other lines from them than from the rows it was
// last read into or written from.
bool SavedSearchRowsChanged(const std::vector<SavedSearch>& rows, const std::vector<SavedSearch>& inFile);

// Whether the dialog may end now. With the rows as in the file it may, and nothing is asked.
// Otherwise `ask` puts the question: Yes writes the file (`save`) and ends only when the write
// stood, No ends and the changes are dropped, Cancel keeps the dialog with them.
bool MayDropSavedSearchRows(const std::vector<SavedSearch>& rows, const std::vector<SavedSearch>& inFile,
                            const std::function<ui::Answer(const wxString& question)>& ask,
                            const std::function<bool()>& save);

// A condition in the controls (with the name in the name field) is lost when a saved search
// replaces it, unless it is what the controls were last given (the opener's condition, a loaded or
// added row, "Clear"), holds nothing, or is a row of the list already.
bool EnteredSearchWouldBeLost(const SavedSearch& entered, const SavedSearch& lastGiven,
                              const std::vector<SavedSearch>& rows);

// Whether a saved search may replace the controls' condition. When nothing would be lost it may;
// otherwise `ask` puts the question: Yes adds the entered condition to the list first (`keep`), No
// drops it, Cancel keeps the controls as they are.
bool MayReplaceEnteredSearch(const SavedSearch& entered, const SavedSearch& lastGiven,
                             const std::vector<SavedSearch>& rows,
                             const std::function<ui::Answer(const wxString& question)>& ask,
                             const std::function<bool()>& keep);

}  // namespace search
