/*
 * Converts between a SearchForm and condition text. WriteConditionParts turns each control into
 * one part, and JoinConditionParts puts the part-end mark after every part. SplitConditionParts
 * and ReadCondition reverse this, turning stored keywords and marks back into flags over the
 * current keyword list and MarkBoxes(). Saved-search lines use the record field end instead:
 * ReadSavedSearchLine reads one line, and SavedSearchText writes them all.
 */
#include "search/SearchCondition.h"

#include "engine/Function.h"
#include "engine/RecordFormat.h"
#include "engine/SearchMarks.h"

namespace {

// A condition ends each part with the mark of a stored line break; a saved-search line ends its
// name and its condition with the field end of a record line.
const wxChar kPartEnd = record::kLineBreak;
const wxChar kSavedFieldEnd = record::kFieldEnd;

// Removes every occurrence of each listed character from the copy taken by value; the caller's
// text is untouched.
wxString Without(wxString text, std::initializer_list<wxChar> dropped) {
  for (wxChar c : dropped) text.Replace(wxString(c), wxEmptyString);
  return text;
}

wxString FieldPart(const wxString& text) { return Without(text, {kPartEnd}); }

// "2024/3/1" has three "/" tokens and is kept even if it is not a real day, while "2024/3" gives
// an empty part, which means no bound.
wxString DatePart(const wxString& text) {
  return record::CountTokens(text, "/") == 3 ? FieldPart(text) : wxString();
}

// A flags vector shorter than the list, such as the simple dialog's unset marks, reads as
// unchecked instead of indexing past its end.
bool IsSet(const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; }

wxString KeywordPart(const wxArrayString& keywords, const std::vector<bool>& selected) {
  wxString part;
  for (size_t i = 0; i < keywords.size(); ++i) {
    // With keywords a, b, c and flags {true, false, true}, the part is "a c ".
    if (IsSet(selected, i)) part << keywords[i] << ' ';
  }
  return part;
}

// The boxes are listed group by group already, so box order is the order of the marks.
wxString MarkPart(const std::vector<bool>& checked) {
  wxString part;
  const std::vector<MarkBox>& boxes = MarkBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!IsSet(checked, i)) continue;
    // Every written mark of a checked box goes in, each followed by a blank, while ReadCondition
    // looks only for box.mark.
    for (const wxString& mark : boxes[i].written) part << mark << ' ';
  }
  return part;
}

std::vector<bool> ChosenKeywords(const wxString& part, const wxArrayString& keywords) {
  std::vector<bool> chosen(keywords.size(), false);
  for (size_t i = 0; i < keywords.size(); ++i) chosen[i] = ChosenAsItem(part, keywords[i]);
  return chosen;
}

}  // namespace

// The order of these Adds must match ConditionPart, since ReadCondition reads the parts by those
// indexes.
wxArrayString WriteConditionParts(const SearchForm& form, const wxArrayString& keywords) {
  wxArrayString parts;
  parts.Add(MarkPart(form.marks));
  parts.Add(DatePart(form.fromDate));
  parts.Add(DatePart(form.toDate));
  parts.Add(KeywordPart(keywords, form.keywordsAll));
  parts.Add(KeywordPart(keywords, form.keywordsAny));
  parts.Add(KeywordPart(keywords, form.keywordsNone));
  parts.Add(FieldPart(form.wordsAll));
  parts.Add(FieldPart(form.wordsAny));
  parts.Add(FieldPart(form.wordsNone));
  return parts;
}

bool IsNoDate(const wxString& dateField) {
  // A blank-only field is an empty choice of no bound, not a bad date, so it is not reported.
  if (wxString(dateField).Trim(true).Trim(false).empty()) return false;
  long day = 0;
  // The test by which the search takes a date as its bound.
  return record::CountTokens(dateField, "/") != 3 || !Function().DateToNumber(dateField, day);
}

wxString JoinConditionParts(const wxArrayString& parts) {
  wxString condition;
  // Every part gets the end mark, the last one too, so nine parts give nine marks.
  for (const wxString& part : parts) condition << part << kPartEnd;
  return condition;
}

wxArrayString SplitConditionParts(const wxString& condition) {
  wxArrayString parts;
  // This always yields kConditionPartCount entries, so indexing by ConditionPart never runs out of
  // range.
  for (int i = 0; i < kConditionPartCount; ++i) parts.Add(record::GetToken(condition, wxString(kPartEnd), i));
  return parts;
}

SearchForm ReadCondition(const wxString& condition, const wxArrayString& keywords) {
  const wxArrayString parts = SplitConditionParts(condition);
  SearchForm form;
  // Find is a substring test: the box is checked when box.mark occurs anywhere in part 0.
  for (const MarkBox& box : MarkBoxes()) form.marks.push_back(parts[kPartMarks].Find(box.mark) != wxNOT_FOUND);
  form.fromDate = parts[kPartFromDate];
  form.toDate = parts[kPartToDate];
  form.keywordsAll = ChosenKeywords(parts[kPartKeywordsAll], keywords);
  form.keywordsAny = ChosenKeywords(parts[kPartKeywordsAny], keywords);
  form.keywordsNone = ChosenKeywords(parts[kPartKeywordsNone], keywords);
  form.wordsAll = parts[kPartWordsAll];
  form.wordsAny = parts[kPartWordsAny];
  form.wordsNone = parts[kPartWordsNone];
  return form;
}

SavedSearch ReadSavedSearchLine(const wxString& line) {
  const wxString end(kSavedFieldEnd);
  // Token 0 is the name and token 1 the condition; the trailing field end and anything after it
  // are ignored.
  return {record::GetToken(line, end, 0), record::GetToken(line, end, 1)};
}

wxString SavedSearchText(const std::vector<SavedSearch>& rows) {
  wxString text;
  for (const SavedSearch& row : rows) {
    for (const wxString& cell : {row.name, row.condition})
      text << Without(cell, {kSavedFieldEnd, '\r', '\n'}) << kSavedFieldEnd;
    text << '\n';
  }
  return text;
}
