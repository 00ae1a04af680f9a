/*
 * Decides whether the advanced search must ask before work is dropped. Saved-search rows differ
 * from the file when the text they would write differs; an entered condition is at risk unless it
 * holds nothing, is the one last given or is already a row. Each question is put only when needed,
 * and its answer goes to ui::GoesOnAfterAnswer together with the save or keep action.
 */
#include "search/SearchWorkRules.h"

#include "engine/RecordFormat.h"

#include <wx/intl.h>

#include <algorithm>

namespace search {

namespace {

// Name and condition must both match: the same condition under another name counts as another
// search.
bool SameSearch(const SavedSearch& a, const SavedSearch& b) { return a.name == b.name && a.condition == b.condition; }

// No name, and a condition of nothing but its part ends.
bool HoldsNothing(const SavedSearch& search) {
  return search.name.empty() && search.condition.find_first_not_of(wxString(record::kLineBreak)) == wxString::npos;
}

}  // namespace

bool SavedSearchRowsChanged(const std::vector<SavedSearch>& rows, const std::vector<SavedSearch>& inFile) {
  // Compared as the text each list would write, so rows that write the same lines count as
  // unchanged.
  return SavedSearchText(rows) != SavedSearchText(inFile);
}

bool MayDropSavedSearchRows(const std::vector<SavedSearch>& rows, const std::vector<SavedSearch>& inFile,
                            const std::function<ui::Answer(const wxString& question)>& ask,
                            const std::function<bool()>& save) {
  if (!SavedSearchRowsChanged(rows, inFile)) return true;
  return ui::GoesOnAfterAnswer(
      ask(_("The list of saved searches has changes that are not in the file.\nDo you want to save the file?")),
      save);
}

bool EnteredSearchWouldBeLost(const SavedSearch& entered, const SavedSearch& lastGiven,
                              const std::vector<SavedSearch>& rows) {
  if (HoldsNothing(entered) || SameSearch(entered, lastGiven)) return false;
  // With no rows at all, none_of is true, so any entered search that passed the check above counts
  // as lost.
  return std::none_of(rows.begin(), rows.end(), [&entered](const SavedSearch& row) { return SameSearch(row, entered); });
}

bool MayReplaceEnteredSearch(const SavedSearch& entered, const SavedSearch& lastGiven,
                             const std::vector<SavedSearch>& rows,
                             const std::function<ui::Answer(const wxString& question)>& ask,
                             const std::function<bool()>& keep) {
  if (!EnteredSearchWouldBeLost(entered, lastGiven, rows)) return true;
  return ui::GoesOnAfterAnswer(ask(_("The search condition you entered is in no row of the list.\nDo you want to "
                                     "add it to the list before the chosen row replaces it?")),
                               keep);
}

}  // namespace search
