// Narrowing records by date, words, keywords and whole search conditions; the saved searches.

#include "support/DiaryFixture.h"

#include "engine/Index.h"
#include "engine/Keyword.h"
#include "engine/Search.h"

namespace {

const wxString kBs(wxChar(0x0008));
const wxString kVt(wxChar(0x000B));

// A condition of nine parts, each followed by U+0008.
wxString Condition(std::initializer_list<const char*> parts) {
  wxString condition;
  for (const char* part : parts) condition += wxString::FromUTF8(part) + kBs;
  for (size_t i = parts.size(); i < 9; ++i) condition += kBs;
  return condition;
}

class SearchTest : public DiaryTest {
 protected:
  void SetUp() override {
    DiaryTest::SetUp();
    ASSERT_TRUE(Keyword().WriteKeywordList("", Lines({"cat", "catalog", "dog", "bobcat"})));
    auto add = [this](const char* id, const char* time, const char* weather, const char* diary,
                      const char* keywords) {
      wxString kw;
      for (const wxString& k : wxSplit(wxString::FromUTF8(keywords), ',')) {
        if (!k.empty()) kw += k + kVt;
      }
      m_records.Add(Line(id, wxString::FromUTF8(time), wxString::FromUTF8(diary), weather, kw).BeforeLast('\n'));
    };
    add("1", "2019/09/01 (日) 23:30:00", "Sun_part_Cloud", "apple and pear", "cat");
    add("2", "2019/09/01 (日) 00:30:00", "Rain", "apple only", "catalog");
    add("3", "2019/09/02 (月) 10:00:00", "Bigrain", "pear only Sun", "bobcat");
    add("4", "2019/09/30 (月) 13:00:00", "Snow", "nothing", "cat,dog");
    add("5", "2019/10/01 (火) 09:00:00", "Cloud", "Sunday walk", "");
  }

  wxString Ids(const wxArrayString& records) const {
    wxString ids;
    for (const wxString& record : records) ids += Config().GetRecordField(record, "id");
    return ids;
  }

  wxArrayString m_records;
};

TEST_F(SearchTest, ConditionsSelectTheExpectedRecords) {
  struct Case {
    wxString condition;
    const char* ids;
  };
  const Case cases[] = {
      {"", ""},  // the empty condition selects nothing
      {Condition({}), "12345"},
      // Weather words look at the weather field only, by containment within it.
      {Condition({"Sun "}), "1"},
      {Condition({"Cloud "}), "15"},
      {Condition({"Rain "}), "2"},
      {Condition({"Rain Snow "}), "24"},
      // Weekday and hour marks look at the time field; the slot " 21:" also holds the hour 00.
      {Condition({" (月) "}), "34"},
      {Condition({" 21:  22:  23:  24: "}), "12"},
      {Condition({" 09:  10:  11:  12: "}), "35"},
      {Condition({"Sun  (日)  21:  22:  23:  24: "}), "1"},
      // Date range, both ends included; a date of two fields is no filter.
      {Condition({"", "2019/9/1", "2019/9/30"}), "1234"},
      {Condition({"", "2019/9/2"}), "345"},
      {Condition({"", "2019/9"}), "12345"},
      // Keywords: whole items only, in the condition and in the record.
      {Condition({"", "", "", "cat "}), "14"},
      {Condition({"", "", "", "catalog "}), "2"},
      {Condition({"", "", "", "cat dog "}), "4"},
      {Condition({"", "", "", "", "catalog bobcat "}), "23"},
      {Condition({"", "", "", "", "", "cat "}), "235"},
      {Condition({"", "", "", "mouse "}), "12345"},  // not in the keyword list: ignored
      // Words in the diary text.
      {Condition({"", "", "", "", "", "", "apple\u3000\u3000pear"}), "1"},
      {Condition({"", "", "", "", "", "", "", "pear walk"}), "135"},
      {Condition({"", "", "", "", "", "", "", "", "apple"}), "345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(Ids(Search().ApplySearchCondition(c.condition, m_records)), c.ids);
  }
}

// A weekday box finds the records whose dates fall on its day, whichever language wrote the weekday
// into the time text: a diary written in English, one in Japanese and one in both, each with a
// record on every day of one week. The condition keeps the Japanese marks conditions always had,
// so one saved before finds the same days.
TEST_F(SearchTest, AWeekdayBoxFindsItsDayWhicheverLanguageWroteTheTime) {
  const char* const english[] = {"2026/12/13 (Sun) 09:00:00", "2026/12/14 (Mon) 09:00:00", "2026/12/15 (Tue) 09:00:00",
                                 "2026/12/16 (Wed) 09:00:00", "2026/12/17 (Thu) 09:00:00", "2026/12/18 (Fri) 09:00:00",
                                 "2026/12/19 (Sat) 09:00:00"};
  const char* const japanese[] = {"2026/12/13 (日) 21:00:00", "2026/12/14 (月) 21:00:00", "2026/12/15 (火) 21:00:00",
                                  "2026/12/16 (水) 21:00:00", "2026/12/17 (木) 21:00:00", "2026/12/18 (金) 21:00:00",
                                  "2026/12/19 (土) 21:00:00"};
  wxArrayString inEnglish, inJapanese, inBoth;
  for (int day = 0; day < 7; ++day) {
    const wxString e = Line(wxString::Format("e%d", day), english[day]).BeforeLast('\n');
    const wxString j = Line(wxString::Format("j%d", day), wxString::FromUTF8(japanese[day])).BeforeLast('\n');
    inEnglish.Add(e);
    inJapanese.Add(j);
    inBoth.Add(e);
    inBoth.Add(j);
  }
  const auto ids = [](const wxArrayString& records) {
    wxArrayString shown;
    for (const wxString& record : records) shown.Add(Config().GetRecordField(record, "id"));
    return wxJoin(shown, ' ');
  };
  const struct {
    const char* marks;  // part 0 as the advanced dialog writes it
    const char* english;
    const char* japanese;
    const char* both;
  } rows[] = {
      {" (日)  ", "e0", "j0", "e0 j0"},
      {" (月)  ", "e1", "j1", "e1 j1"},
      {" (火)  ", "e2", "j2", "e2 j2"},
      {" (水)  ", "e3", "j3", "e3 j3"},
      {" (木)  ", "e4", "j4", "e4 j4"},
      {" (金)  ", "e5", "j5", "e5 j5"},
      {" (土)  ", "e6", "j6", "e6 j6"},
      {" (日)   (土)  ", "e0 e6", "j0 j6", "e0 j0 e6 j6"},  // either day
      {" (月)   09:  10:  11:  12: ", "e1", "", "e1"},       // the day and the hour
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(wxString::FromUTF8(row.marks));
    const wxString condition = Condition({row.marks});
    EXPECT_EQ(ids(Index().ApplySearchCondition(wxEmptyString, condition, inEnglish)), row.english);
    EXPECT_EQ(ids(Index().ApplySearchCondition(wxEmptyString, condition, inJapanese)), row.japanese);
    EXPECT_EQ(ids(Index().ApplySearchCondition(wxEmptyString, condition, inBoth)), row.both);
  }

  // The date decides, also where the time text names another day or a count of days goes wrong
  // (leap days, century years); a time without a date is on no day.
  wxArrayString dated;
  dated.Add(Line("named-Sunday", "2026/12/10 (Sun) 01:36:10").BeforeLast('\n'));
  dated.Add(Line("leap-day", "2024/02/29 (Thu) 10:00:00").BeforeLast('\n'));
  dated.Add(Line("century", wxString::FromUTF8("2100/03/01 (月) 10:00:00")).BeforeLast('\n'));
  dated.Add(Line("before-it", "2100/02/28 (Sun) 10:00:00").BeforeLast('\n'));
  dated.Add(Line("no-date", "(Thu) 10:00:00").BeforeLast('\n'));
  EXPECT_EQ(ids(Index().ApplySearchCondition(wxEmptyString, Condition({" (木)  "}), dated)), "named-Sunday leap-day");
  EXPECT_EQ(ids(Index().ApplySearchCondition(wxEmptyString, Condition({" (日)  "}), dated)), "before-it");
  EXPECT_EQ(ids(Index().ApplySearchCondition(wxEmptyString, Condition({" (月)  "}), dated)), "century");
}

TEST_F(SearchTest, ShortConditionReadsMissingPartsAsEmpty) {
  EXPECT_EQ(Ids(Search().ApplySearchCondition("Rain" + kBs, m_records)), "2");
}

TEST_F(SearchTest, SingleFilters) {
  Search search;
  EXPECT_EQ(Ids(search.FilterByDate(20190902, "<", m_records)), "345");
  EXPECT_EQ(Ids(search.FilterByDate(20190902, ">", m_records)), "123");
  wxArrayString broken = m_records;
  broken.Add(Line("9", "not a time").BeforeLast('\n'));
  EXPECT_EQ(Ids(search.FilterByDate(0, "<", broken)), "12345");

  EXPECT_EQ(Ids(search.IncludeWordsInRecord(wxArrayString(), m_records)), "12345");
  EXPECT_EQ(Ids(search.ExcludeWordsInRecord(wxArrayString(), m_records)), "12345");
  EXPECT_EQ(Ids(search.IncludeWordsInRecord(Lines({"Sun"}), m_records)), "135");
  EXPECT_EQ(Ids(search.IncludeWordsInDiary(Lines({"Sun"}), m_records)), "35");
  EXPECT_EQ(Ids(search.ExcludeWordsInDiary(Lines({"apple", "walk"}), m_records)), "34");
  // A keyword item (keyword + U+000B) is a whole item of the keyword field.
  wxArrayString cat;
  cat.Add("cat" + kVt);
  EXPECT_EQ(Ids(search.IncludeWordsInRecord(cat, m_records)), "14");
  EXPECT_EQ(Ids(search.ExcludeWordsInRecord(cat, m_records)), "235");
  EXPECT_EQ(Ids(search.FilterContaining("apple", m_records)), "12");
}

TEST(SearchWords, SplitWords) {
  Search search;
  wxArrayString words = Lines({"kept"});
  EXPECT_FALSE(search.SplitWords("", words));
  EXPECT_EQ(words, Lines({"kept"}));
  EXPECT_TRUE(search.SplitWords("     ", words));
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(search.SplitWords(wxString::FromUTF8((" apple\u3000 pear" + std::string(70, ' ') + "fig ").c_str()), words));
  EXPECT_EQ(words, Lines({"apple", "pear", "fig"}));
}

TEST_F(SearchTest, SavedSearchesAreReadAndWrittenWhole) {
  const wxString bel(wxChar(0x0007));
  EXPECT_TRUE(Search().ReadSearchList().empty());
  EXPECT_TRUE(m_program.Exists("kestrum/search_list.cfg"));  // created empty by the first read

  const wxString content = "rainy" + bel + Condition({"Rain "}) + bel + "\n" + bel + bel + "\n";
  EXPECT_TRUE(Search().WriteSearchList(content));
  const wxArrayString saved = Search().ReadSearchList();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(record::GetToken(saved[0], bel, 0), "rainy");
  EXPECT_EQ(Ids(Search().ApplySearchCondition(record::GetToken(saved[0], bel, 1), m_records)), "2");
  // An empty row: empty name, empty condition, selecting nothing.
  EXPECT_EQ(Ids(Search().ApplySearchCondition(record::GetToken(saved[1], bel, 1), m_records)), "");
}

}  // namespace

TEST_F(SearchTest, RecordsAsReadFromAMonthFileAreSearchedWhole) {
  // Lines ended by CR LF, a lone CR and nothing; a byte that is no UTF-8; emoji tags; an older
  // record layout (tag "3": diary in field 4, keywords in field 8) and a line of no layout.
  const std::string bel = "\x07", vt = "\x0B", bs = "\x08";
  auto current = [&](const char* id, const char* weather, const char* diary, const char* keys) {
    return "5" + bel + id + bel + "2019/09/01 (日) 10:00:00" + bel + weather + bel + "theme" + bel + diary + bel + keys +
           bel + "L" + bel + bel + bel + bel;
  };
  const std::string bytes =
      current("1001", "Sun", "apple _[smile]_ pie", ("cat" + vt).c_str()) + "\r\n" +
      current("1002", "Rain", ("ban\xFF" "ana" + bs + "pie").c_str(), ("catalog" + vt + "dog" + vt).c_str()) + "\r" +
      "3" + bel + "1003" + bel + "2019/09/03 (火) 12:00:00" + bel + "Cloud" + bel + "old apple" + bel + "L" + bel + bel +
      bel + "bobcat" + vt + bel + bel + "\n" + "x garbage apple line\r\n" +
      current("1005", "Sun", "_[sun]_ only", "");
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", bytes));
  const wxArrayString records = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(records.size(), 5u);

  // The records kept, as letters a..e in file order.
  auto kept = [&records](const wxArrayString& found) {
    std::string letters;
    size_t at = 0;
    for (const wxString& record : found) {
      while (at < records.size() && records[at] != record) ++at;
      letters += at < records.size() ? static_cast<char>('a' + at) : '?';
    }
    return letters;
  };
  auto one = [](const wxString& word) {
    wxArrayString words;
    words.Add(word);
    return words;
  };
  const wxString fffd(wxUniChar(0xFFFD));
  struct Case {
    wxString word;
    const char* inDiary;
    const char* inRecord;
    const char* why;
  };
  const Case cases[] = {
      {"apple", "ac", "acd", "the line of no layout has no diary text"},
      {"pie", "ab", "ab", "after a stored line break"},
      {"ban" + fffd + "ana", "b", "b", "the undecodable byte is one U+FFFD"},
      {"_[sun]_", "e", "e", "emoji tags are plain text to a search"},
      {"Sun", "", "ae", "the weather field is part of the record, not of the diary text"},
      {wxString::FromUTF8("Sun\x07theme\x07" "apple"), "", "a", "only a whole-record search crosses a field end"},
      {wxString::FromUTF8("pie\x07" "cat"), "", "ab", "nor from the diary text's end into the keywords"},
      {"L", "", "abce", "a word only in the fields after the diary text"},
      {"\r", "", "", "no line end is left in a record"},
      {"", "abcde", "abcde", "the empty word is in every text"},
  };
  Search search;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(kept(search.IncludeWordsInDiary(one(c.word), records)), c.inDiary);
    EXPECT_EQ(kept(search.IncludeWordsInRecord(one(c.word), records)), c.inRecord);
  }
  EXPECT_EQ(kept(search.ExcludeWordsInDiary(one("apple"), records)), "bde");
  // Keyword items: whole items only, in the field each layout keeps them in.
  EXPECT_EQ(kept(search.IncludeWordsInRecord(one("cat" + kVt), records)), "a");
  EXPECT_EQ(kept(search.IncludeWordsInRecord(one("dog" + kVt), records)), "b");
  EXPECT_EQ(kept(search.IncludeWordsInRecord(one("bobcat" + kVt), records)), "c");
  EXPECT_EQ(kept(search.ExcludeWordsInRecord(one("cat" + kVt), records)), "bcde");
  EXPECT_EQ(kept(search.ApplySearchCondition(Condition({"Sun ", "", "", "", "", "", "apple"}), records)), "a");
  EXPECT_EQ(kept(search.FilterByDate(20190902, "<", records)), "c");
}
