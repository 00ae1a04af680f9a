#include "engine/Search.h"

#include "engine/RecordFormat.h"
#include "engine/SearchMarks.h"

namespace {

bool ContainsAny(const wxString& text, const wxArrayString& words) {
  for (const wxString& word : words) {
    if (text.Find(word) != wxNOT_FOUND) return true;
  }
  return false;
}

}  // namespace

Search::Search() = default;
Search::~Search() = default;

wxArrayString Search::ReadSearchList() { return ReadOrCreateLines(m_searchListPath); }

bool Search::WriteSearchList(const wxString& content) { return WriteText(m_searchListPath, content); }

wxArrayString Search::FilterByDate(long bound, const wxString& op, const wxArrayString& records) {
  wxArrayString result;
  const bool lower = op == "<";
  for (const wxString& record : records) {
    long number = 0;
    if (!DateToNumber(GetRecordField(record, "time"), number)) continue;
    if (lower ? number >= bound : number <= bound) result.Add(record);
  }
  return result;
}

wxArrayString Search::MatchWords(const wxArrayString& words, const wxArrayString& records, bool exclude,
                                 bool inDiary) {
  if (words.empty()) return records;
  wxArrayString result;
  for (const wxString& record : records) {
    const wxString tested = inDiary ? GetRecordField(record, "diary") : record;
    // Keyword items are whole items of the keyword field: at its start or after U+000B.
    const wxString keywordField = wxString(record::kItemEnd) + GetRecordField(record, "key");
    bool hit = false;
    for (const wxString& word : words) {
      const bool keywordItem = !inDiary && !word.empty() && word.Last() == record::kItemEnd;
      if (keywordItem ? keywordField.Find(wxString(record::kItemEnd) + word) != wxNOT_FOUND
                      : tested.Find(word) != wxNOT_FOUND) {
        hit = true;
        break;
      }
    }
    if (hit != exclude) result.Add(record);
  }
  return result;
}

wxArrayString Search::IncludeWordsInRecord(const wxArrayString& words, const wxArrayString& records) {
  return MatchWords(words, records, false, false);
}

wxArrayString Search::ExcludeWordsInRecord(const wxArrayString& words, const wxArrayString& records) {
  return MatchWords(words, records, true, false);
}

wxArrayString Search::IncludeWordsInDiary(const wxArrayString& words, const wxArrayString& records) {
  return MatchWords(words, records, false, true);
}

wxArrayString Search::ExcludeWordsInDiary(const wxArrayString& words, const wxArrayString& records) {
  return MatchWords(words, records, true, true);
}

bool Search::SplitWords(const wxString& text, wxArrayString& words) {
  if (text.empty()) return false;
  wxString work = text;
  work.Replace(wxString(wxChar(0x3000)), " ");
  for (int run = 32; run >= 2; run /= 2) {
    const wxString blanks(' ', static_cast<size_t>(run));
    work.Replace(blanks, " ");
    work.Replace(blanks, " ");
  }
  words.Clear();
  const int count = CountTokens(work, " ");
  for (int i = 0; i < count; ++i) {
    const wxString word = GetToken(work, " ", i);
    if (!word.empty()) words.Add(word);
  }
  return true;
}

wxArrayString Search::IncludeWordsInField(const wxString& field, const wxArrayString& words,
                                          const wxArrayString& records) {
  if (words.empty()) return records;
  wxArrayString result;
  for (const wxString& record : records) {
    if (ContainsAny(GetRecordField(record, field), words)) result.Add(record);
  }
  return result;
}

wxArrayString Search::ApplySearchCondition(const wxString& condition, const wxArrayString& records) {
  const wxArrayString keywords = ReadKeywordList(wxEmptyString);
  if (condition.empty()) return wxArrayString();

  const wxString sep(record::kLineBreak);
  // A condition with fewer than nine parts reads its missing parts as empty.
  wxString parts[9];
  for (int i = 0; i < 9; ++i) parts[i] = GetToken(condition, sep, i);

  wxArrayString result = records;

  // The weather, weekday and hour groups each narrow the records on their own; inside a group
  // one mark of a checked box is enough.
  for (MarkGroup group : {MarkGroup::kWeather, MarkGroup::kWeekday, MarkGroup::kHour}) {
    wxArrayString marks;
    for (const MarkBox& box : MarkBoxes()) {
      if (box.group != group || parts[0].Find(box.mark) == wxNOT_FOUND) continue;
      for (const wxString& mark : box.matched) marks.Add(mark);
    }
    const char* field = group == MarkGroup::kWeather ? "weather" : "time";
    if (!marks.empty()) result = IncludeWordsInField(field, marks, result);
  }

  long number = 0;
  if (CountTokens(parts[1], "/") == 3 && DateToNumber(parts[1], number)) {
    result = FilterByDate(number, "<", result);
  }
  if (CountTokens(parts[2], "/") == 3 && DateToNumber(parts[2], number)) {
    result = FilterByDate(number, ">", result);
  }

  const wxString end(record::kItemEnd);
  for (const wxString& keyword : keywords) {
    if (ChosenAsItem(parts[3], keyword)) {
      wxArrayString one;
      one.Add(keyword + end);
      result = IncludeWordsInRecord(one, result);
    }
  }
  wxArrayString anyOf;
  wxArrayString noneOf;
  for (const wxString& keyword : keywords) {
    if (ChosenAsItem(parts[4], keyword)) anyOf.Add(keyword + end);
    if (ChosenAsItem(parts[5], keyword)) noneOf.Add(keyword + end);
  }
  if (!anyOf.empty()) result = IncludeWordsInRecord(anyOf, result);
  if (!noneOf.empty()) result = ExcludeWordsInRecord(noneOf, result);

  wxArrayString words;
  if (SplitWords(parts[6], words)) {
    for (const wxString& word : words) {
      wxArrayString one;
      one.Add(word);
      result = IncludeWordsInDiary(one, result);
    }
  }
  if (SplitWords(parts[7], words)) result = IncludeWordsInDiary(words, result);
  if (SplitWords(parts[8], words)) result = ExcludeWordsInDiary(words, result);
  return result;
}

wxArrayString Search::FilterContaining(const wxString& text, const wxArrayString& lines) {
  wxArrayString result;
  for (const wxString& line : lines) {
    if (line.Find(text) != wxNOT_FOUND) result.Add(line);
  }
  return result;
}
