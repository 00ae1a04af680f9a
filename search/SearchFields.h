#pragma once
// The condition controls that the simple and the advanced search share: the date rows with their
// calendar buttons, the keyword columns with their clear buttons, and the word fields. A dialog
// builds the groups it shows and reads and sets them as one SearchForm.

#include "search/SearchCondition.h"

#include <wx/arrstr.h>

#include <initializer_list>
#include <vector>

class wxBitmapButton;
class wxBoxSizer;
class wxListBox;
class wxSizer;
class wxTextCtrl;
class wxWindow;

// One keyword column: a list of the diary's keywords in which a click toggles one item.
struct KeywordColumn {
  wxBitmapButton* clear = nullptr;
  wxListBox* list = nullptr;
};

class SearchFields {
 public:
  // "Date Search": start and end date rows, each a label, a field and a calendar button.
  wxSizer* BuildDateGroup(wxWindow* parent);
  // "Keyword Search": two columns (all of, any of) or three (and none of), side by side.
  wxSizer* BuildKeywordGroup(wxWindow* parent, int columns, const wxArrayString& keywords);
  // "String search": each label above its field, or beside it.
  wxSizer* BuildWordGroup(wxWindow* parent, bool labelsAbove);

  // What the controls hold; the marks are left to the dialog that has them.
  SearchForm Form() const;
  // Sets the dates and words of a read condition and selects its keywords; deselects nothing.
  void Apply(const SearchForm& form);
  // Empties the fields and deselects every keyword.
  void Clear();

  wxTextCtrl* fromDate = nullptr;
  wxTextCtrl* toDate = nullptr;
  wxBitmapButton* fromCalendar = nullptr;
  wxBitmapButton* toCalendar = nullptr;
  std::vector<KeywordColumn> keywordColumns;  // all of, any of, none of
  wxTextCtrl* wordsAll = nullptr;
  wxTextCtrl* wordsAny = nullptr;
  wxTextCtrl* wordsNone = nullptr;
};

// The bottom row of a search dialog: the information text, which takes the spare width, then the
// buttons.
wxBoxSizer* InfoAndButtonRow(wxWindow* info, std::initializer_list<wxWindow*> buttons);

// Deselects every item of a list.
void DeselectAll(wxListBox* list);
