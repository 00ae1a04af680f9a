#pragma once
// Narrows records by date, words and whole search conditions; keeps the saved searches. Records
// are searched in place (a field is found within its line, never copied), and each result list is
// built once, at its final size.

#include "engine/Keyword.h"

#include <wx/arrstr.h>

class Search : public Keyword {
 public:
  Search();
  ~Search() override;

  wxArrayString ReadSearchList();
  bool WriteSearchList(const wxString& content);
  // "<" keeps records on or after the bound (yyyymmdd), any other operator on or before it.
  wxArrayString FilterByDate(long bound, const wxString& op, const wxArrayString& records);
  // A word that ends in U+000B is a keyword item and is matched as a whole item of the keyword
  // field; other words are looked for in the diary text or in the whole line.
  wxArrayString MatchWords(const wxArrayString& words, const wxArrayString& records, bool exclude,
                           bool inDiary);
  wxArrayString IncludeWordsInRecord(const wxArrayString& words, const wxArrayString& records);
  wxArrayString ExcludeWordsInRecord(const wxArrayString& words, const wxArrayString& records);
  wxArrayString IncludeWordsInDiary(const wxArrayString& words, const wxArrayString& records);
  wxArrayString ExcludeWordsInDiary(const wxArrayString& words, const wxArrayString& records);
  bool SplitWords(const wxString& text, wxArrayString& words);
  wxArrayString ApplySearchCondition(const wxString& condition, const wxArrayString& records);
  wxArrayString FilterContaining(const wxString& text, const wxArrayString& lines);
};
