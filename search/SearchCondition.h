#pragma once
// A search kept as one text, so that a window can hold its last search in a string, hand it to
// the next search dialog and store it under a name: nine parts, each followed by U+0008.
//   0 weather, weekday and hour marks   1 from date   2 to date
//   3, 4, 5 keywords all of, any of, none of (each keyword followed by one blank)
//   6, 7, 8 words all of, any of, none of (the text as typed)
// The empty text is no search; nine empty parts match every record. The engine applies a
// condition (Index::ApplySearchCondition); these functions write it from what a dialog's controls
// hold and read it back into them.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

enum ConditionPart {
  kPartMarks,
  kPartFromDate,
  kPartToDate,
  kPartKeywordsAll,
  kPartKeywordsAny,
  kPartKeywordsNone,
  kPartWordsAll,
  kPartWordsAny,
  kPartWordsNone,
  kConditionPartCount
};

// What the condition controls of a search dialog hold. The keyword selections run parallel to the
// dialog's keyword list; the mark boxes parallel to MarkBoxes() (engine/SearchMarks.h). The simple
// dialog leaves the marks and the none-of keywords unset.
struct SearchForm {
  std::vector<bool> marks;
  wxString fromDate;
  wxString toDate;
  std::vector<bool> keywordsAll;
  std::vector<bool> keywordsAny;
  std::vector<bool> keywordsNone;
  wxString wordsAll;
  wxString wordsAny;
  wxString wordsNone;
};

// The nine parts the form writes. A date goes in only when its text has exactly three "/" fields
// (kept as typed, valid or not); keywords go in in keyword-list order; a text field's U+0008 is
// dropped so that typed text cannot split the condition.
wxArrayString WriteConditionParts(const SearchForm& form, const wxArrayString& keywords);

// Whether a date field holds something other than a date: text (blanks aside) that gives the
// search no bound, as it has not three "/" fields of a real day. An empty field is no bound by choice.
bool IsNoDate(const wxString& dateField);

// The parts joined, each followed by U+0008.
wxString JoinConditionParts(const wxArrayString& parts);

// The nine parts of a condition; a condition with fewer parts reads the missing ones as empty,
// and anything after the ninth is ignored.
wxArrayString SplitConditionParts(const wxString& condition);

// What a condition puts into the controls: dates and word texts as stored, a keyword selected when
// it is a whole item of its part, a mark box checked when its first mark stands in part 0. A
// dialog only sets what this selects or checks; it never clears a control from it.
SearchForm ReadCondition(const wxString& condition, const wxArrayString& keywords);

// One saved search: a name and its condition. A line of search_list.cfg is the name, U+0007, the
// condition, U+0007.
struct SavedSearch {
  wxString name;
  wxString condition;
};

// A stored line read back: a line without U+0007 is all name and no condition.
SavedSearch ReadSavedSearchLine(const wxString& line);

// The whole file text for the rows, one line each (name, U+0007, condition, U+0007, LF). U+0007
// and line breaks typed into a cell are dropped, so that a row stays one line of two fields.
wxString SavedSearchText(const std::vector<SavedSearch>& rows);
