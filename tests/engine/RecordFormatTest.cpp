// The record format's fixed facts: the field splitting, the leading-number and date readers, the
// one time order of records, the date of a record and its dates each once, the month-file names, the weather table and the position a picture
// size allows.

#include "engine/RecordFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

TEST(RecordFormat, TokensSplitAtOneCharacter) {
  struct Count {
    const wchar_t* text;
    const wchar_t* delimiter;
    int expected;
    const char* why;
  };
  const Count counts[] = {
      {L"", L",", 1, "the empty text is one field"},
      {L"", L"", 1, "no delimiter, no text"},
      {L"a,,b,,", L",", 5, "empty fields count, a trailing one too"},
      {L"a,b", L",,", 1, "a delimiter of two characters splits nothing"},
      {L"a,b", L"", 1, "an empty delimiter splits nothing"},
      {L"日記", L"", 3, "a field end between wide characters"},
  };
  for (const Count& c : counts)
    EXPECT_EQ(record::CountTokens(wxString(c.text), wxString(c.delimiter)), c.expected) << c.why;

  struct Field {
    const wchar_t* text;
    const wchar_t* delimiter;
    int index;
    const wchar_t* expected;
    const char* why;
  };
  const Field fields[] = {
      {L"a,,b,,", L",", 0, L"a", "the first field"},
      {L"a,,b,,", L",", 1, L"", "an empty field between two delimiters"},
      {L"a,,b,,", L",", 2, L"b", "a field after an empty one"},
      {L"a,,b,,", L",", 3, L"", "an empty field before the last delimiter"},
      {L"a,,b,,", L",", 4, L"", "the empty last field"},
      {L"a,,b,,", L",", 5, L"", "past the last field"},
      {L"a,,b,c", L",", 3, L"c", "the last field runs to the end"},
      {L"a,,b,,", L",", -1, L"", "a negative index"},
      {L",x", L",", 0, L"", "a leading delimiter gives an empty first field"},
      {L",x", L",", 1, L"x", "and the text after it"},
      {L"a,b", L",,", 0, L"a,b", "a delimiter of two characters: field 0 is the text"},
      {L"a,b", L",,", 1, L"", "and there is no field 1"},
      {L"k=v=w", L"=", 1, L"v", "a value holding the delimiter loses its tail"},
      {L"key", L"=", 1, L"", "a key line without value"},
      {L"", L",", 0, L"", "the empty text"},
      {L"abc", L",", 0, L"abc", "no delimiter in the text"},
      {L"日記", L"", 1, L"記", "a field between wide characters"},
  };
  for (const Field& c : fields)
    EXPECT_EQ(record::GetToken(wxString(c.text), wxString(c.delimiter), c.index), wxString(c.expected)) << c.why;
}

TEST(RecordFormat, PositionForSizeCentresOnlyAboveTheFixedSize) {
  struct Case {
    int size;
    int fixedSize;
    const char* chosen;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {200, 200, "L", "L", "equal to the fixed size: the chosen position stands"},
      {201, 200, "L", "C", "one above the fixed size: centred"},
      {240, 200, "R", "C", "a step above: centred"},
      {40, 200, "R", "R", "the smallest size keeps the chosen one"},
      {520, 520, "L", "L", "a fixed size at the largest step never centres"},
      {240, 200, "C", "C", "centred stays centred"},
      {160, 200, "", "", "a record without a position keeps none below the fixed size"},
      {160, 200, "X", "X", "an unknown position is passed through, not repaired"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(record::PositionForSize(c.size, c.fixedSize, c.chosen), wxString(c.expected)) << c.why;
}

TEST(RecordFormat, ReadLeadingNumberReadsAsTheRuntimeDoes) {
  struct Case {
    const wchar_t* text;
    int expected;
    const char* why;
  };
  const Case cases[] = {
      {L"2024", 2024, "plain digits"},
      {L"  \t42", 42, "leading white space is skipped"},
      {L"+7", 7, "a plus sign"},
      {L"-12", -12, "a minus sign"},
      {L"08", 8, "leading zeros read as decimal"},
      {L"12/05", 12, "reading stops at the first other character"},
      {L"4.1.0", 4, "a version reads its first part"},
      {L"", 0, "no text"},
      {L"abc", 0, "no digits"},
      {L"-", 0, "a sign alone"},
      {L"+-3", 0, "two signs"},
      {L"- 3", 0, "a blank after the sign"},
      {L"\uff11\uff12", 0, "full-width digits are not digits"},
      {L"2147483647", INT_MAX, "the largest int"},
      {L"2147483648", INT_MAX, "one beyond saturates"},
      {L"99999999999999999999999", INT_MAX, "a long run of digits saturates"},
      {L"-2147483648", INT_MIN, "the smallest int"},
      {L"-99999999999999999999", INT_MIN, "saturates downwards"},
  };
  for (const Case& c : cases) EXPECT_EQ(record::ReadLeadingNumber(wxString(c.text)), c.expected) << c.why;
}

TEST(RecordFormat, ReadYearMonthDayReadsEachSlashField) {
  struct Case {
    const wchar_t* date;
    int year, month, day;
    const char* why;
  };
  const Case cases[] = {
      {L"2019/09/05", 2019, 9, 5, "a stored date"},
      {L"2019/9/5", 2019, 9, 5, "no leading zeros"},
      {L" 2019/ 09/	05", 2019, 9, 5, "white space before a field's number is skipped"},
      {L"2019/09x/05", 2019, 9, 5, "a field's number stops early; the next field is still the next one"},
      {L"2019/x9/05", 2019, 0, 5, "a field without leading digits reads 0"},
      {L"2019//05", 2019, 0, 5, "an empty field"},
      {L"2019/-/05", 2019, 0, 5, "a sign alone"},
      {L"-1/+2/3", -1, 2, 3, "signs are read"},
      {L"2019/09", 2019, 9, 0, "a missing day reads 0"},
      {L"2019", 2019, 0, 0, "a year alone"},
      {L"", 0, 0, 0, "no text"},
      {L"2019/09/05/07", 2019, 9, 5, "a fourth field is not read"},
      {L"2019/13/40", 2019, 13, 40, "nothing is checked"},
      {L"99999999999/1/1", INT_MAX, 1, 1, "a field saturates as the number reader does"},
      {L"２０/1/1", 0, 1, 1, "full-width digits are not digits"},
  };
  for (const Case& c : cases) {
    const record::YearMonthDay date = record::ReadYearMonthDay(c.date);
    EXPECT_EQ(date.year, c.year) << c.why;
    EXPECT_EQ(date.month, c.month) << c.why;
    EXPECT_EQ(date.day, c.day) << c.why;
  }
}

// Records are ordered by the moment their times name, whatever language wrote the weekday: every
// "(Thu)" of a day no longer stands before every "(木)". Times of one moment keep their order, and
// are one moment when a record is looked for by its time.
TEST(RecordFormat, TimesAreOrderedAndMatchedAsDateAndTimeWithTheWeekdayIgnored) {
  const struct {
    const char* one;
    const char* other;
    bool before;
    bool same;
    const char* why;
  } pairs[] = {
      {"2024/01/04 (木) 09:31:00", "2024/01/04 (Thu) 20:15:00", true, false, "the morning before the evening in either language"},
      {"2024/01/04 (Thu) 20:15:00", "2024/01/04 (木) 09:31:00", false, false, "the evening never before the morning"},
      {"2024/01/04 (Thu) 09:31:00", "2024/01/04 (木) 09:31:00", false, true, "one moment is not before itself, and is one"},
      {"2024/01/03 (Wed) 23:59:59", "2024/01/04 (木) 00:00:00", true, false, "the day decides before the hour"},
      {"2024/01/04 09:31:00", "2024/01/04 (Thu) 09:31:01", true, false, "a time without a weekday reads alike"},
      {"2024/1/4 9:31:00", "2024/01/04 (木) 09:31:00", false, true, "numbers, not texts: leading zeros and weekday aside"},
      {"2024/01/04", "2024/01/04 (Thu) 00:00:01", true, false, "a date alone is its midnight"},
      {"2024/01/04", "2024/01/04 (Thu) 00:00:00", false, true, "and is the midnight itself"},
      {"2024/1/4 (Thu) 10:00:00", "2024/01/03 (Wed) 10:00:00", false, false, "numbers, not texts: 1/4 is after 01/03"},
      {"2024/01/04 (Thu) 09:00:00", "10:00:00", true, false, "a time without a date stands after every date"},
      {"10:00:00", "2024/01/04 (Thu) 09:00:00", false, false, "and never before one"},
      {"a b c 10:00", "09:00:00", false, false, "neither of two unreadable times is before the other, nor one with it"},
      {"soon", "later", false, false, "texts that name no moment read alike as no date, yet are not one"},
      {"soon", "soon", false, true, "a text that names no moment is one only with itself"},
      {"2024/02/30 (Fri) 10:00:00", "2024/02/30 (金) 10:00:00", false, false, "a day the month lacks names no moment"},
      {"2024/01/04 (Thu) 24:00:00", "2024/01/05 (Fri) 00:00:00", true, false, "nor does hour 24: never the next midnight"},
  };
  for (const auto& p : pairs) {
    const wxString one = wxString::FromUTF8(p.one), other = wxString::FromUTF8(p.other);
    EXPECT_EQ(record::TimeBefore(one, other), p.before) << p.why;
    EXPECT_EQ(record::SameMoment(one, other), p.same) << p.why;
    EXPECT_EQ(record::SameMoment(other, one), p.same) << p.why;
  }

  // A month of both languages, with two records of one moment and an unreadable time.
  wxArrayString times;
  for (const char* time : {"2024/01/04 (Thu) 20:15:00", "2024/01/04 (Thu) 20:30:00", "09:00:00",
                           "2024/01/04 (木) 09:31:00", "2024/01/04 (Thu) 09:31:00", "2024/01/03 (水) 22:00:00"})
    times.Add(wxString::FromUTF8(time));
  EXPECT_EQ(record::TimeOrder(times), (std::vector<size_t>{5, 3, 4, 0, 1, 2}));

  // Twelve records of one moment stay in file order (a text tie-break would put 10 before 2).
  wxArrayString same(12, wxString("2019/09/01 (Sun) 10:00:00"));
  std::vector<size_t> fileOrder(12);
  for (size_t i = 0; i < fileOrder.size(); ++i) fileOrder[i] = i;
  EXPECT_EQ(record::TimeOrder(same), fileOrder);
}

// A record's date as the viewers list it and find its records by, and as its picture names carry
// it: read as numbers, so that a hand-written "2025/1/2" is the day of "2025/01/02".
TEST(RecordFormat, ARecordsDateIsTheDayItsTimeNames) {
  const struct {
    const char* time;
    bool day;  // names a day
    const char* date;
    const char* pictureDate;
    const char* why;
  } cases[] = {
      {"2025/01/02 (Thu) 09:00:00", true, "2025/01/02", "20250102", "the common case: the date part as it stands"},
      {"2025/01/02 (木) 18:00:00", true, "2025/01/02", "20250102", "the weekday's language plays no part"},
      {"2025/1/2 (Thu) 09:00:00", true, "2025/01/02", "20250102", "a hand-written unpadded date is the same day"},
      {"2025/1/2 9:0:0", true, "2025/01/02", "20250102", "a time without a weekday"},
      {"2025/1/2", true, "2025/01/02", "20250102", "a date alone"},
      {"999/12/31 (Fri) 10:00:00", true, "0999/12/31", "09991231", "a year of three digits, padded to four"},
      {"2025/02/30 (Sun) 10:00:00", true, "2025/02/30", "20250230", "the month's length is not asked"},
      {"2025/13/2 (Thu) 09:00:00", false, "2025/13/2", "2025132", "no month 13: the date part as it stands"},
      {"2025/1/32 (Thu) 09:00:00", false, "2025/1/32", "2025132", "no day 32 either"},
      {"10000/1/2 (Thu) 09:00:00", false, "10000/1/2", "1000012", "nor a year of five digits"},
      {"10:00:00", false, "10:00:00", "10:00:00", "a time without a date names no day"},
      {"a b c 10:00", false, "a", "a", "nor does a text the time readers refuse"},
      {"", false, "", "", "a record without a time"},
  };
  for (const auto& c : cases) {
    const wxString time = wxString::FromUTF8(c.time);
    record::YearMonthDay day;
    EXPECT_EQ(record::DayOfTime(time, day), c.day) << c.why;
    EXPECT_EQ(record::DateOfTime(time), c.date) << c.why;
    EXPECT_EQ(record::PictureDateOfTime(time), c.pictureDate) << c.why;
  }
  record::YearMonthDay day;
  ASSERT_TRUE(record::DayOfTime(wxString::FromUTF8("2025/1/2 (木) 09:00:00"), day));
  EXPECT_EQ(std::vector<int>({day.year, day.month, day.day}), std::vector<int>({2025, 1, 2}));
}

// A diary's dates are listed each once, oldest first by the day they name, wherever their records
// stand: the lists of dates are built on this.
TEST(RecordFormat, DistinctDatesListEachDayOnceInTimeOrder) {
  const struct {
    std::vector<const char*> times;
    std::vector<const char*> listed;
    const char* why;
  } cases[] = {
      {{"2010/09/01 (Wed) 10:00:00", "2010/09/01 (Wed) 11:00:00", "2010/09/02 (Thu) 09:30:00", "2010/09/01 (水) 23:00:00"},
       {"2010/09/01", "2010/09/02"},
       "record times: a day that comes back is listed once, whatever language wrote its weekday"},
      {{"2024/01/05", "2024/01/04", "2024/01/05"}, {"2024/01/04", "2024/01/05"}, "a day that comes back, once in its place"},
      {{"2024/01/10", "2024/01/9", "2023/12/31"}, {"2023/12/31", "2024/01/09", "2024/01/10"}, "days as numbers, not texts"},
      {{"2024/1/5", "2024/01/04", "2024/01/05"}, {"2024/01/04", "2024/01/05"}, "two forms of one day: once, padded"},
      {{"x", "", "x", "2024/01/04", ""}, {"x", "", "2024/01/04"}, "texts that name no day stay apart, each once"},
      {{"10:00:00", "2024/01/04 (Thu) 10:00:00"}, {"2024/01/04", "10:00:00"}, "a time without a date stands last"},
      {{}, {}, "no date"},
  };
  for (const auto& c : cases) {
    wxArrayString times;
    for (const char* time : c.times) times.Add(wxString::FromUTF8(time));
    wxArrayString listed;
    for (const char* date : c.listed) listed.Add(date);
    EXPECT_EQ(record::DistinctDatesInTimeOrder(times), listed) << c.why;
  }
}

TEST(RecordFormat, MonthFileNameOfTimeTakesYearAndMonthFields) {
  struct Case {
    const wchar_t* time;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {L"2024/05/01 (Wed) 10:00:00", "202405.txt", "a record time"},
      {L"2024/12/31", "202412.txt", "a date alone, the last month"},
      {L"2024/01", "202401.txt", "the day is not needed"},
      {L"2024/02/30 10:00:00", "202402.txt", "nor checked"},
      {L"2024/13/01", "", "no month 13"},
      {L"2024/00/01", "", "no month 0"},
      {L"2024/5/01", "202405.txt", "a hand-written month of one digit, as the viewers read it"},
      {L"2024/0/01", "", "no month 0 of one digit either"},
      {L"2024/005/01", "", "the month has at most two digits"},
      {L"24/05/01", "", "the year has four digits"},
      {L"02024/05/01", "", "and no more"},
      {L"2024/05 10:00:00", "", "a month field running on past a blank"},
      {L"2024", "", "no month field"},
      {L"../../x/01/01", "", "a path never names a month file"},
      {L"２０２４/05/01", "", "full-width digits"},
      {L"", "", "no text"},
  };
  for (const Case& c : cases) EXPECT_EQ(record::MonthFileNameOfTime(c.time), wxString(c.expected)) << c.why;
}

TEST(RecordFormat, MonthFileNamesAreSixDigitsAndTxt) {
  struct Case {
    const char* name;
    bool expected;
    const char* why;
  };
  const Case cases[] = {
      {"202401.txt", true, "a month file"},
      {"000000.txt", true, "any six digits"},
      {"999912.txt", true, "no check of the month itself"},
      {"20240.txt", false, "five digits"},
      {"2024011.txt", false, "seven digits"},
      {"2024ab.txt", false, "letters in the number"},
      {"202401.TXT", false, "the extension is exact"},
      {"202401.cfg", false, "another extension"},
      {"../101.txt", false, "a path is never a month file"},
      {"2010/9.txt", false, "nor is a name with a separator"},
      {"201009.txt ", false, "a trailing blank"},
      {"201009.txtx", false, "more after the extension"},
      {"", false, "empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(record::IsMonthFileName(c.name), c.expected) << c.why;
}

TEST(RecordFormat, FieldCountOfTagIsTheLayoutsFieldsTagIncluded) {
  struct Case {
    const char* tag;
    int expected;
    const char* why;
  } cases[] = {
      {"5", 11, "current: tag, id, time, weather, theme, diary, key, position, image, imageorg, hyperlink"},
      {"4", 12, "oldest with link photo and original picture: up to field 11"},
      {"3", 10, "older with hyperlink: up to field 9"},
      {"2", 9, "older with keywords: up to field 8"},
      {"1", 8, "oldest: up to the title, field 7"},
      {"6", 0, "no layout"},
      {"55", 0, "the tag is the whole first field"},
      {"", 0, "no tag"},
  };
  for (const Case& c : cases) EXPECT_EQ(record::FieldCountOfTag(c.tag), c.expected) << c.why;
}

TEST(RecordFormat, WeatherCodesAreNumberedInPictureOrder) {
  std::set<std::string> codes;
  for (const record::WeatherCode& code : record::kWeatherCodes) codes.insert(code.code);
  EXPECT_EQ(codes.size(), static_cast<size_t>(record::kWeatherCount)) << "every code is distinct";

  EXPECT_EQ(record::WeatherNumberOf("Sun"), 1);
  EXPECT_EQ(record::WeatherNumberOf("Cloud"), 8);
  EXPECT_EQ(record::WeatherNumberOf("Bigrain"), 30);
  EXPECT_EQ(record::WeatherNumberOf("sun"), 0) << "codes compare exactly";
  EXPECT_EQ(record::WeatherNumberOf(""), 0);
  EXPECT_EQ(record::WeatherPictureName(1), "weather01.png");
  EXPECT_EQ(record::WeatherPictureName(30), "weather30.png");
  EXPECT_EQ(record::WeatherPictureName(0), "");
  EXPECT_EQ(record::WeatherPictureName(31), "");
}
