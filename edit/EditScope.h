#pragma once
// The scope answer of the record edit frame's position and keyword dialogs: "Only" the clicked
// record, or "All" the records shown. The radio box's selection decides, not its label.

#include <wx/radiobox.h>
#include <wx/intl.h>

namespace edit {

inline const char kScopeOnly[] = "Only";
inline const char kScopeAll[] = "All";

inline wxString ScopeOfChoice(int selection) { return selection == 0 ? kScopeOnly : kScopeAll; }

// The radio box "The editing area" with its two choices, the first one selected.
inline wxRadioBox* ScopeBox(wxWindow* parent, wxWindowID id, const wxString& onlyThisLabel) {
  const wxString choices[] = {onlyThisLabel, _("Applied to the ID of all that is displayed")};
  return new wxRadioBox(parent, id, _("The editing area"), wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                        wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOX_AREA");
}

}  // namespace edit
