// Date reading and the record time text.

#include "engine/Function.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

namespace {

// Builds a local wxDateTime from a one-based month. wxDateTime counts months from 0, so
// Local(2019, 9, 1) passes Month 8, which is September. Hour, minute and second default to
// midnight.
wxDateTime Local(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1), y,
                    static_cast<wxDateTime::wxDateTime_t>(h), static_cast<wxDateTime::wxDateTime_t>(mi),
                    static_cast<wxDateTime::wxDateTime_t>(s));
}

// No catalogue: the weekday words are the English abbreviations.
class FunctionTest : public ::testing::Test {
 protected:
  // Clears the translation catalogue before each test, so the weekday and month words that
  // Function produces stay the English abbreviations these expectations hold.
  void SetUp() override { wxTranslations::Set(nullptr); }
  Function f;
};

}  // namespace

TEST_F(FunctionTest, SeparatorIsTheNativeOne) {
  EXPECT_EQ(f.m_separator, "/");
  EXPECT_EQ(f.m_separatorChar, wxChar('/'));
}

// The cases show the rules. A leading blank gives nothing. A time alone gives nothing. Text with
// no blank comes back whole, as ":x" shows. Otherwise the text before the first blank is returned.
TEST_F(FunctionTest, ExtractDatePart) {
  EXPECT_EQ(f.ExtractDatePart("2019/09/01 (Sun) 15:04:05"), "2019/09/01");
  EXPECT_EQ(f.ExtractDatePart("2019/9/1"), "2019/9/1");
  EXPECT_EQ(f.ExtractDatePart("15:04:05"), "");
  EXPECT_EQ(f.ExtractDatePart(" 2019/9/1"), "");
  EXPECT_EQ(f.ExtractDatePart(":x"), ":x");
  EXPECT_EQ(f.ExtractDatePart(""), "");
}

// ParseDate reads only the date part, so any weekday or time after it is ignored. Years run from
// 1500 to 3000: 1499 and 3001 fail, while 3000/12/31 is read.
TEST_F(FunctionTest, ParseDateAcceptsAndRejects) {
  wxDateTime d;
  ASSERT_TRUE(f.ParseDate("2019/9/1", d));
  EXPECT_EQ(d, Local(2019, 9, 1));
  ASSERT_TRUE(f.ParseDate("2019/09/01 (Sun) 15:04:05", d));
  EXPECT_EQ(d, Local(2019, 9, 1));
  ASSERT_TRUE(f.ParseDate(" 1500/1/1x", d) == false);  // begins with a blank: no date part

  // Each rejected text must leave the output exactly as it was. The 2000/1/1 sentinel would show
  // any write.
  for (const char* bad : {"1499/1/1", "3001/1/1", "2019/13/1", "2019/1/32", "2019/1", "2019/1/1/1", "", "15:04:05"}) {
    wxDateTime untouched = Local(2000, 1, 1);
    EXPECT_FALSE(f.ParseDate(bad, untouched)) << bad;
    EXPECT_EQ(untouched, Local(2000, 1, 1)) << bad;
  }
  // In range but no real day: success with the invalid value, and no wx assert on the way.
  for (const char* impossible : {"2019/2/30", "2019/4/31", "2019/1/0", "2019/0/5", "2019/-1/5", "2019/1/-3", "2019/2/29"}) {
    // These fields pass the range checks but name no real day, such as 2019/2/30 or zero and
    // negative parts. ParseDate still reports success, so the caller must check IsValid.
    wxDateTime value = Local(2000, 1, 1);
    EXPECT_TRUE(f.ParseDate(impossible, value)) << impossible;
    EXPECT_FALSE(value.IsValid()) << impossible;
  }
  // 2020 is a leap year, so 2020/2/29 is a real day. The same date in 2019 is not.
  ASSERT_TRUE(f.ParseDate("2020/2/29", d));
  EXPECT_EQ(d, Local(2020, 2, 29));
  ASSERT_TRUE(f.ParseDate("3000/12/31", d));
  EXPECT_EQ(d, Local(3000, 12, 31));
}

// The date is packed as yyyymmdd: 2019/9/1 gives 2019*10000 + 9*100 + 1 = 20190901. On failure n
// is set to 0, so it starts at -1 to prove the write happens.
TEST_F(FunctionTest, DateToNumber) {
  long n = -1;
  EXPECT_TRUE(f.DateToNumber("2019/9/1", n));
  EXPECT_EQ(n, 20190901);
  EXPECT_TRUE(f.DateToNumber("2010/12/31 (Fri) 23:59:59", n));
  EXPECT_EQ(n, 20101231);
  EXPECT_FALSE(f.DateToNumber("nonsense", n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(f.DateToNumber("2019/2/30", n));
  EXPECT_EQ(n, 0);

  // The number is that of the date ParseDate reads, for every kind of text it meets (a search
  // reads the date of every record this way).
  for (const char* text : {"2020/2/29", "2019/2/29", "2000/2/29", "1900/2/29", "1500/1/1", "1499/12/31", "3000/12/31",
                           "3001/1/1", "2019/0/1", "2019/13/1", "2019/1/0", "2019/1/32", "2019/4/31", "2019/-1/5",
                           "2019/1/-5", " 2019/ +3/ 07x", "2019/3", "2019/3/4/5", "15:04:05", "2019/3/4 (Mon) 1:2:3",
                           "/3/4", "２０１９/3/4", "2019/3/4\t9:00", ""}) {
    // DateToNumber succeeds exactly when ParseDate succeeds with a valid date. GetMonth is
    // zero-based, hence the +1 when the expected number is built.
    wxDateTime date;
    const bool real = f.ParseDate(text, date) && date.IsValid();
    EXPECT_EQ(f.DateToNumber(text, n), real) << text;
    EXPECT_EQ(n, real ? date.GetYear() * 10000L + (date.GetMonth() + 1) * 100L + date.GetDay() : 0) << text;
  }
}

// ParseDateTime, ParseDateTimeText and GetDateTime must agree on every form. A weekday word of any
// language in parentheses is skipped, and missing seconds count as zero.
TEST_F(FunctionTest, ParseDateTimeForms) {
  struct Case {
    const char* text;
    wxDateTime expected;
  };
  const Case cases[] = {
      {"2019/9/1", Local(2019, 9, 1)},
      {"2019/9/1 8:5:3", Local(2019, 9, 1, 8, 5, 3)},
      {"2019/9/1 12:30", Local(2019, 9, 1, 12, 30, 0)},
      {"2019/09/01 (Sun) 15:04:05", Local(2019, 9, 1, 15, 4, 5)},
      {"2019/09/01 (Dim.) 15:04:05", Local(2019, 9, 1, 15, 4, 5)},
      {"2019/9/1 15:04:05 x", Local(2019, 9, 1)},  // third field is the time; x reads as hour 0
      {"2019/09/01 08:05:03", Local(2019, 9, 1, 8, 5, 3)},
  };
  for (const Case& c : cases) {
    wxDateTime v;
    EXPECT_TRUE(f.ParseDateTime(c.text, v)) << c.text;
    EXPECT_EQ(v, c.expected) << c.text;
    EXPECT_TRUE(f.ParseDateTimeText(c.text, v)) << c.text;
    EXPECT_EQ(v, c.expected) << c.text;
    EXPECT_EQ(f.GetDateTime(c.text), c.expected) << c.text;
  }
}

// When parsing fails, the output is set to the current time, within two seconds, with milliseconds
// cleared. Failing inputs include a missing date, a leading blank, extra fields before the time,
// and a weekday holding a blank.
TEST_F(FunctionTest, ParseDateTimeFailureGivesNow) {
  for (const char* bad : {"15:04:05", "2019/9/1 a b 15:04:05", "2019/09/01 (Sun day) 15:04:05", " 2019/9/1 1:2:3"}) {
    const wxDateTime before = wxDateTime::Now();
    wxDateTime v;
    EXPECT_FALSE(f.ParseDateTime(bad, v)) << bad;
    ASSERT_TRUE(v.IsValid()) << bad;
    EXPECT_LE((v - before).GetSeconds().ToLong(), 2) << bad;
    EXPECT_GE((v - before).GetSeconds().ToLong(), -2) << bad;
    EXPECT_EQ(v.GetMillisecond(), 0) << bad;
  }
}

// An hour, minute, second or date out of its real range parses successfully but gives an invalid
// value. NormalizeDateTime turns each such value into an empty text.
TEST_F(FunctionTest, ParseDateTimeImpossibleGivesInvalidWithoutAssert) {
  for (const char* impossible : {"2019/9/1 25:00:00", "2019/13/1", "2019/4/31 1:2:3", "2019/9/0", "2019/9/1 1:60:0",
                                 "2019/9/1 1:0:62", "0/1/1", "2019/9/1 -1:0:0"}) {
    wxDateTime v = Local(2000, 1, 1);
    EXPECT_TRUE(f.ParseDateTime(impossible, v)) << impossible;
    EXPECT_FALSE(v.IsValid()) << impossible;
    EXPECT_EQ(f.NormalizeDateTime(impossible), "") << impossible;
  }
  for (const char* noDay : {"2019/13/1", "2019/4/31 1:2:3", "2019/9/0", "0/1/1"})
    EXPECT_EQ(f.FormatDateWithWeekday(noDay), "") << noDay;
}

// GetWeekdayName accepts one digit from 0 to 6, with 0 for Sunday. GetMonthAbbrev accepts exactly
// two digits from 01 to 12. "1", "001" and " 1" give empty text.
TEST_F(FunctionTest, WeekdayAndMonthWords) {
  const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.GetWeekdayName(wxString::Format("%d", i)), days[i]);
  for (const char* bad : {"7", "-1", "", "00", " 1", "Sun"}) EXPECT_EQ(f.GetWeekdayName(bad), "") << bad;

  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(f.GetMonthAbbrev(wxString::Format("%02d", i)), months[i - 1]);
  for (const char* bad : {"1", "00", "13", "", "001", "1a", "x1"}) EXPECT_EQ(f.GetMonthAbbrev(bad), "") << bad;
}

// The record form is zero-padded "yyyy/mm/dd (Www) hh:mm:ss", and an invalid value gives empty
// text. NormalizeDateTime rewrites a foreign weekday word into this form. FormatDateWithWeekday
// keeps only the date and weekday, plus a trailing blank.
TEST_F(FunctionTest, RecordTimeTexts) {
  EXPECT_EQ(f.FormatDateTimeWithWeekday(Local(2020, 1, 5, 7, 8, 9)), "2020/01/05 (Sun) 07:08:09");
  EXPECT_EQ(f.FormatDateTimeWithWeekday(Local(2019, 9, 1, 15, 4, 5)), "2019/09/01 (Sun) 15:04:05");
  EXPECT_EQ(f.FormatDateTimeWithWeekday(wxDateTime()), "");

  struct Case {
    const char* text;
    const char* expected;
  };
  const Case normalized[] = {
      {"2020/1/5 7:8:9", "2020/01/05 (Sun) 07:08:09"},
      {"2019/9/1", "2019/09/01 (Sun) 00:00:00"},
      {"2019/09/01 (Dim.) 15:04:05", "2019/09/01 (Sun) 15:04:05"},
      {"2019/9/2 23:59:59", "2019/09/02 (Mon) 23:59:59"},
      {"12:30:00", ""},
      {"garbage:", ""},
  };
  for (const Case& c : normalized) EXPECT_EQ(f.NormalizeDateTime(c.text), c.expected) << c.text;

  const Case withWeekday[] = {
      {"2019/9/1", "2019/09/01 (Sun) "},
      {"2019/09/07 (Sat) 10:00:00", "2019/09/07 (Sat) "},
      {"2019/9", ""},
      {"15:04:05", ""},
      {"", ""},
  };
  for (const Case& c : withWeekday) EXPECT_EQ(f.FormatDateWithWeekday(c.text), c.expected) << c.text;

  EXPECT_EQ(f.GetEmptyText("anything"), "");
}

// Zero padding makes text order match time order. 09:05:03 sorts before 10:00:00 because the first
// hour digit 0 is below 1; unpadded, "9:05" would sort after "10:00".
TEST_F(FunctionTest, RecordTimesOrderAsTexts) {
  const wxString earlier = f.FormatDateTimeWithWeekday(Local(2019, 9, 1, 9, 5, 3));
  const wxString later = f.FormatDateTimeWithWeekday(Local(2019, 9, 1, 10, 0, 0));
  const wxString nextDay = f.FormatDateTimeWithWeekday(Local(2019, 9, 2, 0, 0, 0));
  EXPECT_LT(earlier, later);
  EXPECT_LT(later, nextDay);
}
