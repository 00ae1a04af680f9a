#include "engine/Search.h"

#include "engine/RecordFormat.h"
#include "engine/SearchMarks.h"

#include <array>
#include <cwchar>
#include <vector>

namespace {

using record::kFieldEnd;
using record::kItemEnd;
using record::kLineBreak;

// ---- records searched in place: a field is a span of the line, never a copy ----

struct Span {
  const wchar_t* begin;
  const wchar_t* end;
};

Span WholeLine(const wxString& line) { return {line.wx_str(), line.wx_str() + line.length()}; }

// Where field `index` of the line split at U+0007 starts, or null past the last field.
const wchar_t* FieldStart(Span whole, int index) {
  const wchar_t* start = whole.begin;
  for (; index > 0; --index) {
    const wchar_t* mark = wmemchr(start, kFieldEnd, static_cast<size_t>(whole.end - start));
    if (!mark) return nullptr;
    start = mark + 1;
  }
  return start;
}

// Field `index` of the line; an empty span past the last field.
Span FieldAt(const wxString& line, int index) {
  const Span whole = WholeLine(line);
  const wchar_t* start = FieldStart(whole, index);
  if (!start) return {whole.end, whole.end};
  const wchar_t* mark = wmemchr(start, kFieldEnd, static_cast<size_t>(whole.end - start));
  return {start, mark ? mark : whole.end};
}

// The fields a search looks at, where each layout of record line keeps them (as GetRecordField
// reads them): the current layout (tag "5"), the older layouts (tags "1" to "4") and any other
// line, which has none of them.
enum class Field { Time, Weather, Diary, Key };

// The index of the field in the line's layout, or -1 when the layout has no such field.
int RecordFieldIndex(const wxString& line, Field field) {
  const wchar_t* const begin = line.wx_str();
  const size_t length = line.length();
  // The layout tag is the whole first field: one character before the first U+0007 or the end.
  const wchar_t kind = length > 0 && (length == 1 || begin[1] == kFieldEnd) ? begin[0] : 0;
  if (kind == '5') {
    static const int kCurrent[] = {2, 3, 5, 6};
    return kCurrent[static_cast<int>(field)];
  }
  if (kind >= '1' && kind <= '4') {
    static const int kOlder[] = {2, 3, 4, 8};
    return field == Field::Key && kind == '1' ? -1 : kOlder[static_cast<int>(field)];
  }
  return -1;
}

Span RecordField(const wxString& line, Field field) {
  const int index = RecordFieldIndex(line, field);
  if (index < 0) return {WholeLine(line).end, WholeLine(line).end};  // an empty span
  return FieldAt(line, index);
}

// The first place of the word in the span (wxString::Find's rule: the empty word is found at the
// start), or null.
const wchar_t* FindIn(Span span, const wchar_t* word, size_t length, const wchar_t* from = nullptr) {
  const wchar_t* at = from ? from : span.begin;
  if (length == 0) return at;
  if (static_cast<size_t>(span.end - at) < length) return nullptr;
  const wchar_t* const last = span.end - length;
  while (at <= last) {
    at = wmemchr(at, word[0], static_cast<size_t>(last - at) + 1);
    if (!at) return nullptr;
    if (wmemcmp(at + 1, word + 1, length - 1) == 0) return at;
    ++at;
  }
  return nullptr;
}

bool Holds(Span span, const wxString& word) { return FindIn(span, word.wx_str(), word.length()) != nullptr; }

// Whether the field holds the word, in one pass over the field: the diary text is most of a
// record, so its end is not looked for first. The word is looked for from the field's start to
// the line's end, and its first place counts when no field ends before its last character (any
// place inside the field would have come first).
bool FieldHolds(const wxString& line, Field field, const wxString& word) {
  const int index = RecordFieldIndex(line, field);
  const Span whole = WholeLine(line);
  const wchar_t* const start = index < 0 ? nullptr : FieldStart(whole, index);
  if (!start) return word.empty();
  const wchar_t* const at = FindIn({start, whole.end}, word.wx_str(), word.length());
  return at && !wmemchr(start, kFieldEnd, static_cast<size_t>(at - start) + word.length());
}

// A keyword item ("<keyword>" U+000B) is a whole item of the keyword field: found at the field's
// start or right after the U+000B that ends the item before it.
bool HoldsItem(Span keywords, const wxString& item) {
  const wchar_t* const word = item.wx_str();
  const size_t length = item.length();
  for (const wchar_t* at = FindIn(keywords, word, length); at; at = FindIn(keywords, word, length, at + 1)) {
    if (at == keywords.begin || at[-1] == kItemEnd) return true;
    if (at == keywords.end) break;
  }
  return false;
}

bool HoldsAny(Span span, const wxArrayString& words) {
  for (const wxString& word : words)
    if (Holds(span, word)) return true;
  return false;
}

// The records a search keeps, as positions in the list it was given; the list handed back is
// built once, at the end, at its final size.
using Selection = std::vector<size_t>;

Selection All(const wxArrayString& records) {
  Selection all(records.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

// Keeps the records of the selection that `keep` accepts, in their order. Records lie apart on the
// heap, and a filter that reads only a record's first fields (its time, its weather) spends most of
// its time waiting for each record's memory: it passes `readAhead`, and the text of the record that
// many places ahead is asked for while this one is read. (A filter on the diary text reads on
// through each record, which the processor follows by itself; asking ahead there only slowed it.)
template <typename Keep>
void Narrow(const wxArrayString& records, Selection& selection, Keep keep, size_t readAhead = 0) {
  const size_t count = selection.size();
  size_t kept = 0;
  for (size_t k = 0; k < count; ++k) {
    if (readAhead && k + readAhead < count) __builtin_prefetch(records[selection[k + readAhead]].wx_str());
    const size_t at = selection[k];
    if (keep(records[at])) selection[kept++] = at;
  }
  selection.resize(kept);
}

constexpr size_t kFirstFieldsReadAhead = 16;

wxArrayString Picked(const wxArrayString& records, const Selection& selection) {
  if (selection.size() == records.size()) return records;
  wxArrayString picked;
  picked.Alloc(selection.size());
  for (size_t i : selection) picked.Add(records[i]);
  return picked;
}

// ---- the filters, each narrowing a selection ----

// What a record's date must meet: the bounds (yyyymmdd, both included) and the days of the week
// (0 Sunday .. 6 Saturday). The day is the date's, not the weekday the time text shows, which is in
// the language of the save that wrote it.
struct DateFilter {
  bool hasFrom = false;
  long from = 0;
  bool hasTo = false;
  long to = 0;
  bool hasDays = false;
  std::array<bool, 7> days{};

  bool Restricts() const { return hasFrom || hasTo || hasDays; }
};

// Keeps the records whose dates meet the filter, each date read once; a record whose time gives no
// real date is dropped by any filter that restricts.
void NarrowByDate(const Function& dates, const DateFilter& filter, const wxArrayString& records,
                  Selection& selection) {
  if (!filter.Restricts()) return;
  Narrow(
      records, selection,
      [&](const wxString& record) {
        const Span time = RecordField(record, Field::Time);
        long number = 0;
        if (!dates.DateToNumber(wxString(time.begin, static_cast<size_t>(time.end - time.begin)), number))
          return false;
        if ((filter.hasFrom && number < filter.from) || (filter.hasTo && number > filter.to)) return false;
        const record::YearMonthDay date{static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100),
                                        static_cast<int>(number % 100)};
        return !filter.hasDays || filter.days[static_cast<size_t>(record::WeekdayOf(date))];
      },
      kFirstFieldsReadAhead);
}

// Keeps the records that hold one of the words (or, with `exclude`, none of them). A word that
// ends in U+000B is a keyword item, matched as a whole item of the keyword field unless the words
// are looked for in the diary text; other words are looked for in the diary text or in the whole
// line.
void NarrowByWords(const wxArrayString& words, bool exclude, bool inDiary, const wxArrayString& records,
                   Selection& selection) {
  if (words.empty()) return;
  Narrow(records, selection, [&](const wxString& record) {
    bool hit = false;
    for (const wxString& word : words) {
      const bool keywordItem = !inDiary && !word.empty() && word.Last() == kItemEnd;
      const bool found = inDiary       ? FieldHolds(record, Field::Diary, word)
                         : keywordItem ? HoldsItem(RecordField(record, Field::Key), word)
                                       : Holds(WholeLine(record), word);
      if (found) {
        hit = true;
        break;
      }
    }
    return hit != exclude;
  });
}

void NarrowByField(Field field, const wxArrayString& words, const wxArrayString& records, Selection& selection) {
  if (words.empty()) return;
  Narrow(
      records, selection, [&](const wxString& record) { return HoldsAny(RecordField(record, field), words); },
      kFirstFieldsReadAhead);
}

}  // namespace

Search::Search() = default;
Search::~Search() = default;

wxArrayString Search::ReadSearchList() { return ReadOrCreateLines(m_searchListPath); }

bool Search::WriteSearchList(const wxString& content) { return WriteText(m_searchListPath, content); }

wxArrayString Search::FilterByDate(long bound, const wxString& op, const wxArrayString& records) {
  Selection selection = All(records);
  DateFilter filter;
  (op == "<" ? filter.hasFrom : filter.hasTo) = true;
  filter.from = filter.to = bound;
  NarrowByDate(*this, filter, records, selection);
  return Picked(records, selection);
}

wxArrayString Search::MatchWords(const wxArrayString& words, const wxArrayString& records, bool exclude,
                                 bool inDiary) {
  Selection selection = All(records);
  NarrowByWords(words, exclude, inDiary, records, selection);
  return Picked(records, selection);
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

wxArrayString Search::ApplySearchCondition(const wxString& condition, const wxArrayString& records) {
  const wxArrayString keywords = ReadKeywordList(wxEmptyString);
  if (condition.empty()) return wxArrayString();

  const wxString sep(kLineBreak);
  // A condition with fewer than nine parts reads its missing parts as empty.
  wxString parts[9];
  for (int i = 0; i < 9; ++i) parts[i] = GetToken(condition, sep, i);

  Selection result = All(records);

  // The weather, weekday and hour groups each narrow the records on their own; inside a group
  // one checked box is enough. The weekdays are met by the records' dates, which are read once
  // for them and the date bounds together.
  DateFilter dates;
  for (MarkGroup group : {MarkGroup::kWeather, MarkGroup::kHour}) {
    wxArrayString marks;
    for (const MarkBox& box : MarkBoxes()) {
      if (box.group == group && parts[0].Find(box.mark) != wxNOT_FOUND)
        for (const wxString& mark : box.matched) marks.Add(mark);
    }
    NarrowByField(group == MarkGroup::kWeather ? Field::Weather : Field::Time, marks, records, result);
  }
  for (const MarkBox& box : MarkBoxes()) {
    if (box.weekday >= 0 && parts[0].Find(box.mark) != wxNOT_FOUND)
      dates.hasDays = dates.days[static_cast<size_t>(box.weekday)] = true;
  }
  dates.hasFrom = CountTokens(parts[1], "/") == 3 && DateToNumber(parts[1], dates.from);
  dates.hasTo = CountTokens(parts[2], "/") == 3 && DateToNumber(parts[2], dates.to);
  NarrowByDate(*this, dates, records, result);

  const wxString end(kItemEnd);
  for (const wxString& keyword : keywords) {
    if (ChosenAsItem(parts[3], keyword)) {
      wxArrayString one;
      one.Add(keyword + end);
      NarrowByWords(one, false, false, records, result);
    }
  }
  wxArrayString anyOf;
  wxArrayString noneOf;
  for (const wxString& keyword : keywords) {
    if (ChosenAsItem(parts[4], keyword)) anyOf.Add(keyword + end);
    if (ChosenAsItem(parts[5], keyword)) noneOf.Add(keyword + end);
  }
  NarrowByWords(anyOf, false, false, records, result);
  NarrowByWords(noneOf, true, false, records, result);

  wxArrayString words;
  if (SplitWords(parts[6], words)) {
    for (const wxString& word : words) {
      wxArrayString one;
      one.Add(word);
      NarrowByWords(one, false, true, records, result);
    }
  }
  if (SplitWords(parts[7], words)) NarrowByWords(words, false, true, records, result);
  if (SplitWords(parts[8], words)) NarrowByWords(words, true, true, records, result);
  return Picked(records, result);
}

wxArrayString Search::FilterContaining(const wxString& text, const wxArrayString& lines) {
  Selection selection = All(lines);
  Narrow(lines, selection, [&](const wxString& line) { return Holds(WholeLine(line), text); });
  return Picked(lines, selection);
}
