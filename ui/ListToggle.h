#pragma once
// wxGTK's multiple-selection list box replaces the selection on a plain click; the program's
// keyword lists toggle one item per click instead.

#include <wx/arrstr.h>

class wxListBox;

namespace ui {

// What a double click on a toggling list does.
enum class DoubleClick {
  Toggles,  // toggles the item again, as a quick second click
  ListsOwn  // left to the list, which reports it (wxEVT_LISTBOX_DCLICK) for a dialog that acts on it
};

// A click (or a quick second click) on an item toggles that item and leaves the others as they
// are; the list then reports a selection change (wxEVT_LISTBOX) as a click of the toolkit would.
void ToggleOnClick(wxListBox* list, DoubleClick doubleClick = DoubleClick::Toggles);

// Gives the list new items (an edited keyword list): each item chosen before stays chosen where
// the new items still hold it; the new items are chosen by none.
void SetItemsKeepingChosen(wxListBox* list, const wxArrayString& items);

}  // namespace ui
