// Writing a search condition from what the controls hold and reading it back: the date rule,
// keyword and mark order, the whole-keyword rule, short conditions, and the saved-search lines.

#include "SearchFixture.h"

#include "engine/SearchMarks.h"
#include "search/SearchCondition.h"
#include "search/SearchWorkRules.h"

#include <string>
#include <vector>

namespace {

// List order is index order: 0 cat, 1 category, 2 dog, 3 wildcat. "cat" is a prefix of "category"
// and a suffix of "wildcat", which the whole-item reader cases depend on.
wxArrayString Keywords() {
  wxArrayString keywords;
  for (const char* k : {"cat", "category", "dog", "wildcat"}) keywords.Add(k);
  return keywords;
}

// The boxes checked, by position in MarkBoxes().
std::vector<bool> Boxes(std::initializer_list<int> checked) {
  // The vector is sized to MarkBoxes() so that it compares equal to SearchForm::marks. Each index
  // passed must be below that size.
  std::vector<bool> boxes(MarkBoxes().size(), false);
  for (int box : checked) boxes[box] = true;
  return boxes;
}

// One flag per keyword by list index, for example Chosen({2, 0}) gives {true, false, true, false}.
std::vector<bool> Chosen(std::initializer_list<int> items) {
  std::vector<bool> chosen(Keywords().size(), false);
  for (int item : items) chosen[item] = true;
  return chosen;
}

// These are positions in MarkBoxes(). Weather runs 0 to 5, weekdays run from Sunday 6 through
// Saturday 12, and hour slots run from 13 (hours 01 to 04) to 18. Slot 18 is the sixth slot, whose
// hours start at 5 × 4 + 1 = 21.
enum Box { kSun, kCloud, kRain, kSnow, kBigsnow, kBigrain, kSunday, kMonday, kSaturday = 12, kSlot01 = 13, kSlot21 = 18 };

}  // namespace

// Every part is followed by the separator written ~, so nine empty parts give nine ~. Part order
// is: marks; from date; to date; keywords all, any and none; words all, any and none.
TEST(ConditionText, WriterPutsEachControlIntoItsPart) {
  struct Case {
    const char* why;
    SearchForm form;
    const char* condition;
  };
  // Each helper sets one group of controls and leaves the rest empty. That way each case shows
  // only the part that group writes.
  auto dates = [](const char* from, const char* to) {
    SearchForm form;
    form.fromDate = wxString::FromUTF8(from);
    form.toDate = wxString::FromUTF8(to);
    return form;
  };
  auto words = [](const char* all, const char* any, const char* none) {
    SearchForm form;
    form.wordsAll = RecordText(all);
    form.wordsAny = RecordText(any);
    form.wordsNone = RecordText(none);
    return form;
  };
  auto keys = [](std::vector<bool> all, std::vector<bool> any, std::vector<bool> none) {
    SearchForm form;
    form.keywordsAll = all;
    form.keywordsAny = any;
    form.keywordsNone = none;
    return form;
  };
  auto marks = [](std::vector<bool> boxes) {
    SearchForm form;
    form.marks = boxes;
    return form;
  };
  // A date is kept only when it splits into exactly three "/" fields. "2010/1/5/" has four and
  // "2010/1" has two, so both are dropped. Keywords follow list order, not choice order:
  // Chosen({2, 0}) writes "cat dog ". A ~ typed into a word field is removed, not escaped.
  const Case cases[] = {
      {"every control empty: nine empty parts", SearchForm(), "~~~~~~~~~"},
      {"dates kept as typed, one-digit month and day not normalised", dates("2010/1/5", "2010/12/31"),
       "~2010/1/5~2010/12/31~~~~~~~"},
      {"hyphens give one field: no date part", dates("2010-01-05", ""), "~~~~~~~~~"},
      {"a time after the date still has three fields", dates("2010/01/05 10:00", ""),
       "~2010/01/05 10:00~~~~~~~~"},
      {"three fields that are no date are kept", dates("a/b/c", "2010/13/05"), "~a/b/c~2010/13/05~~~~~~~"},
      {"four fields are dropped", dates("2010/1/5/", "2010/1"), "~~~~~~~~~"},
      {"keywords in list order, each followed by a blank", keys(Chosen({2, 0}), Chosen({3, 1}), Chosen({0})),
       "~~~cat dog ~category wildcat ~cat ~~~~"},
      {"words as typed, blanks and ideographic space included", words(" a  b", "c\u3000d", "e "),
       "~~~~~~ a  b~c\u3000d~e ~"},
      {"U+0008 typed into a field is dropped", words("a~b", "", "~"), "~~~~~~ab~~~"},
      {"weather marks in box order", marks(Boxes({kRain, kSun, kBigrain})), "Sun Rain Bigrain ~~~~~~~~~"},
      {"a weekday mark carries its own blanks: two blanks in a row", marks(Boxes({kSunday, kSaturday})),
       " (日)   (土)  ~~~~~~~~~"},
      {"an hour slot writes its four hours", marks(Boxes({kSlot21})), " 21:  22:  23:  24: ~~~~~~~~~"},
      {"groups follow each other: weather, weekday, hour", marks(Boxes({kSlot01, kMonday, kCloud})),
       "Cloud  (月)   01:  02:  03:  04: ~~~~~~~~~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Readable(JoinConditionParts(WriteConditionParts(c.form, Keywords()))), c.condition)
        << c.why;
  }
}

TEST(ConditionText, ReaderSetsWhatTheConditionHolds) {
  struct Case {
    const char* why;
    const char* condition;
    std::vector<bool> marks;
    const char* dates;  // from|to
    std::vector<bool> all, any, none;
    const char* words;  // all|any|none
  };
  // Four false flags, one per keyword.
  const std::vector<bool> none = Chosen({});
  // Part 3 "cat " checks only item 0, so keywords are split on blanks and matched whole. An hour
  // slot is checked only when its first hour appears, so " 02:  03: " checks nothing. Missing
  // parts read as empty, and parts after the ninth are skipped.
  const Case cases[] = {
      {"nine empty parts", "~~~~~~~~~", Boxes({}), "|", none, none, none, "||"},
      {"every part back in its control", "Sun  (月)   01:  02:  03:  04: ~2010/1/5~a/b/c~cat ~dog ~wildcat ~a  b~c~d~",
       Boxes({kSun, kMonday, kSlot01}), "2010/1/5|a/b/c", Chosen({0}), Chosen({2}), Chosen({3}), "a  b|c|d"},
      {"a keyword is chosen only as a whole item: category does not choose cat", "~~~category ~~~~~~", Boxes({}),
       "|", Chosen({1}), none, none, "||"},
      {"nor wildcat cat", "~~~~wildcat ~~~~~", Boxes({}), "|", none, Chosen({3}), none, "||"},
      {"a slot box by its first mark only", " 02:  03: ~~~~~~~~~", Boxes({}), "|", none, none, none, "||"},
      {"Bigrain and Bigsnow do not check Rain and Snow", "Bigsnow Bigrain ~~~~~~~~~", Boxes({kBigsnow, kBigrain}),
       "|", none, none, none, "||"},
      {"a short condition reads its missing parts as empty", "Rain ~2010/1/5", Boxes({kRain}), "2010/1/5|", none,
       none, none, "||"},
      {"a condition without U+0008 is all part 0", "Snow ", Boxes({kSnow}), "|", none, none, none, "||"},
      {"fields after the ninth are ignored", "~~~~~~~~~extra~", Boxes({}), "|", none, none, none, "||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const SearchForm form = ReadCondition(RecordText(c.condition), Keywords());
    EXPECT_EQ(form.marks, c.marks);
    EXPECT_EQ(Readable(form.fromDate + "|" + form.toDate), c.dates);
    EXPECT_EQ(form.keywordsAll, c.all);
    EXPECT_EQ(form.keywordsAny, c.any);
    EXPECT_EQ(form.keywordsNone, c.none);
    EXPECT_EQ(Readable(form.wordsAll + "|" + form.wordsAny + "|" + form.wordsNone), c.words);
  }
}

// The dates mix padded and unpadded fields, and wordsAny is two blanks. Both survive because
// neither writer nor reader normalises or trims a part.
TEST(ConditionText, WhatIsWrittenReadsBackTheSame) {
  SearchForm form;
  form.marks = Boxes({kCloud, kSnow, kSaturday, kSlot21});
  form.fromDate = "2001/02/03";
  form.toDate = "2001/2/28";
  form.keywordsAll = Chosen({0, 1});
  form.keywordsAny = Chosen({3});
  form.keywordsNone = Chosen({2});
  form.wordsAll = RecordText("x\u3000y");
  form.wordsAny = "  ";
  form.wordsNone = "z";
  const wxString condition = JoinConditionParts(WriteConditionParts(form, Keywords()));
  const SearchForm back = ReadCondition(condition, Keywords());
  EXPECT_EQ(back.marks, form.marks);
  EXPECT_EQ(back.fromDate, form.fromDate);
  EXPECT_EQ(back.toDate, form.toDate);
  EXPECT_EQ(back.keywordsAll, form.keywordsAll);
  EXPECT_EQ(back.keywordsAny, form.keywordsAny);
  EXPECT_EQ(back.keywordsNone, form.keywordsNone);
  EXPECT_EQ(back.wordsAll, form.wordsAll);
  EXPECT_EQ(back.wordsAny, form.wordsAny);
  EXPECT_EQ(back.wordsNone, form.wordsNone);
}

// A saved-search line is name, separator, condition, separator; the cases write that separator as
// |. A line with no separator becomes a name with an empty condition.
TEST(ConditionText, SavedSearchLines) {
  struct Line {
    const char* why;
    const char* line;
    const char* name;
    const char* condition;
  };
  const Line lines[] = {
      {"name and condition", "rainy|Rain ~~~~~~~~~|", "rainy", "Rain ~~~~~~~~~"},
      {"a line without U+0007 is all name", "just a name", "just a name", ""},
      {"an empty row", "||", "", ""},
      {"fields after the second are ignored", "a|b|c|", "a", "b"},
  };
  for (const Line& l : lines) {
    const SavedSearch read = ReadSavedSearchLine(RecordText(l.line));
    EXPECT_EQ(Readable(read.name), l.name) << l.why;
    EXPECT_EQ(Readable(read.condition), l.condition) << l.why;
  }

  // No rows give empty text, not a lone line break.
  EXPECT_EQ(SavedSearchText({}), "");
  // The third row holds line breaks and separators inside its fields. The writer drops them, so
  // the row stays one line; each row ends with "\n".
  const std::vector<SavedSearch> rows = {
      {"rainy", RecordText("Rain ~~~~~~~~~")},
      {"", ""},
      {RecordText("two\r\nlines|"), RecordText("a\n~|~")},
  };
  // Typed U+0007 and line breaks are dropped: each row stays one line of two fields.
  EXPECT_EQ(Readable(SavedSearchText(rows)), "rainy|Rain ~~~~~~~~~|\n||\ntwolines|a~~|\n");
}

// When loading a saved search over the controls would lose what they hold.
TEST(EnteredSearch, IsLostOnlyWhenItHoldsSomethingNoRowAndNoLoadGaveIt) {
  // Controls hold nothing when every part is empty, with or without part ends. Otherwise the entry
  // is lost unless it equals a saved row, name and condition both, or equals what the controls
  // were last given.
  const wxString empty = RecordText("~~~~~~~~~");
  const wxString rain = RecordText("Rain ~~~~~~~~~");
  const std::vector<SavedSearch> rows = {{"a", rain}, {"b", RecordText("Snow ~~~~~~~~~")}};
  const struct {
    SavedSearch entered;
    SavedSearch lastGiven;
    bool lost;
    const char* why;
  } cases[] = {
      {{"", empty}, {"a", rain}, false, "nothing in the controls"},
      {{"", ""}, {"a", rain}, false, "not even part ends"},
      {{"x", empty}, {"", empty}, true, "a name alone is typed work"},
      {{"", rain}, {"", empty}, true, "a condition without a name"},
      {{"a", rain}, {"", empty}, false, "what a row holds, name and all"},
      {{"b", rain}, {"", empty}, true, "a row's condition under another row's name"},
      {{"c", RecordText("Sun ~~~~~~~~~")}, {"c", RecordText("Sun ~~~~~~~~~")}, false, "what the controls were given"},
      {{"c", RecordText("Sun Cloud ~~~~~~~~~")}, {"c", RecordText("Sun ~~~~~~~~~")}, true, "changed since"},
  };
  for (const auto& c : cases) EXPECT_EQ(search::EnteredSearchWouldBeLost(c.entered, c.lastGiven, rows), c.lost) << c.why;
}

// A date field's text is told as no date exactly when the search would take no bound from it: an
// empty field or one of blanks is no bound by choice; a real day of three "/" fields is a date, also
// with a time after it.
TEST(DateFieldRule, NoDateIsWhatGivesTheSearchNoBound) {
  // Only a text that looks like a date but is not one counts as no date. "2023/02/29" falls in a
  // non-leap year, month 13 does not exist, and a leading blank also makes a date no date. An
  // empty field or one of blanks alone is not counted.
  const struct {
    const char* text;
    bool noDate;
  } cases[] = {
      {"", false},           {"   ", false},         {"2024/3/1", false},  {"2024/02/29", false},
      {"2010/01/05 10:00", false},                    {"2023/02/29", true}, {"2024/13/01", true},
      {"2024-03-01", true},  {"2024/03", true},      {"a/b/c", true},      {" 2024/03/01", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNoDate(c.text), c.noDate) << "\"" << c.text << "\"";
}
