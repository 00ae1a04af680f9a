// Date headings in the three language forms, with and without the Japanese catalogue.

#include "engine/Function.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/translation.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// wxDateTime counts months from zero, hence m - 1; the value is in the local time zone.
wxDateTime Local(int y, int m, int d, int h, int mi, int s) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1), y,
                    static_cast<wxDateTime::wxDateTime_t>(h), static_cast<wxDateTime::wxDateTime_t>(mi),
                    static_cast<wxDateTime::wxDateTime_t>(s));
}

// Decodes UTF-8 literals so the Japanese expectations compare as wxString.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Clearing the global wxTranslations before and after each test keeps a catalogue loaded by one
// test from changing the weekday words of another.
class DateHeadingTest : public ::testing::Test {
 protected:
  void SetUp() override { wxTranslations::Set(nullptr); }
  void TearDown() override { wxTranslations::Set(nullptr); }
  Function f;
};

}  // namespace

// Only the exact "ja_JP" gives the Japanese form, and "en_GB" gives day-before-month order. Every
// other tag, including "ja_jp", "ja" and "", falls to the en_US form. The English date-time puts
// the time first; the Japanese one puts it after the date with 午前 or 午後.
TEST_F(DateHeadingTest, ThreeFormsOfTheExampleDay) {
  const wxDateTime value = Local(2019, 9, 1, 15, 4, 5);
  struct Case {
    const char* language;
    const char* date;
    const char* dateTime;
  };
  const Case cases[] = {
      {"ja_JP", "2019年09月01日(Sun) ", "2019年09月01日(Sun) 午後03:04:05"},
      {"en_GB", "(Sun.) 01. Sep., 2019 ", "03:04:05 PM (Sun.) 01. Sep., 2019 "},
      {"en_US", "(Sun.) Sep. 01, 2019 ", "03:04:05 PM (Sun.) Sep. 01, 2019 "},
      {"fr_FR", "(Sun.) Sep. 01, 2019 ", "03:04:05 PM (Sun.) Sep. 01, 2019 "},
      {"ja_jp", "(Sun.) Sep. 01, 2019 ", "03:04:05 PM (Sun.) Sep. 01, 2019 "},
      {"ja", "(Sun.) Sep. 01, 2019 ", "03:04:05 PM (Sun.) Sep. 01, 2019 "},
      {"", "(Sun.) Sep. 01, 2019 ", "03:04:05 PM (Sun.) Sep. 01, 2019 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.FormatDateForLanguage(value, c.language), U(c.date)) << c.language;
    EXPECT_EQ(f.FormatDateTimeForLanguage(value, c.language), U(c.dateTime)) << c.language;
  }
}

// Twelve-hour clock with two-digit padding. Hour 0 shows as 12 AM and hour 12 as 12 PM, and
// 13:05:00 becomes "01:05:00 PM" or 午後01:05:00.
TEST_F(DateHeadingTest, HalfDaysAndTwelveHourClock) {
  struct Case {
    int hour, minute, second;
    const char* english;   // the time part of the other-language heading
    const char* japanese;  // the time part of the ja_JP heading
  };
  const Case cases[] = {
      {0, 0, 0, "12:00:00 AM", "午前12:00:00"},   {0, 30, 0, "12:30:00 AM", "午前12:30:00"},
      {11, 59, 59, "11:59:59 AM", "午前11:59:59"}, {12, 0, 0, "12:00:00 PM", "午後12:00:00"},
      {13, 5, 0, "01:05:00 PM", "午後01:05:00"},   {23, 59, 59, "11:59:59 PM", "午後11:59:59"},
      {9, 7, 3, "09:07:03 AM", "午前09:07:03"},
  };
  for (const Case& c : cases) {
    const wxDateTime value = Local(2021, 3, 4, c.hour, c.minute, c.second);  // a Thursday
    EXPECT_EQ(f.FormatDateTimeForLanguage(value, "en_US"), U(c.english) + " (Thu.) Mar. 04, 2021 ");
    EXPECT_EQ(f.FormatDateTimeForLanguage(value, "en_GB"), U(c.english) + " (Thu.) 04. Mar., 2021 ");
    EXPECT_EQ(f.FormatDateTimeForLanguage(value, "ja_JP"), U("2021年03月04日(Thu) ") + U(c.japanese));
  }
}

// Each month word is three letters and a dot, and day 9 is padded to "09".
TEST_F(DateHeadingTest, EveryMonthWordAndPadding) {
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m) {
    const wxString heading = f.FormatDateForLanguage(Local(2022, m, 9, 8, 0, 0), "en_US");
    EXPECT_NE(heading.Find(wxString(months[m - 1]) + ". 09, 2022 "), wxNOT_FOUND) << heading;
  }
  EXPECT_EQ(f.FormatDateForLanguage(Local(2022, 1, 2, 0, 0, 0), "ja_JP"), U("2022年01月02日(Sun) "));
}

// A default wxDateTime is invalid, and both formatters give empty text for it.
TEST_F(DateHeadingTest, InvalidValueGivesEmptyTextWithoutAssert) {
  EXPECT_EQ(f.FormatDateForLanguage(wxDateTime(), "ja_JP"), "");
  EXPECT_EQ(f.FormatDateTimeForLanguage(wxDateTime(), "en_GB"), "");
}

TEST_F(DateHeadingTest, JapaneseCatalogueTranslatesOnlyTheWeekday) {
  ProgramFolder program;
  // wxTranslations::Set owns the object, and the later Set(nullptr) deletes it.
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  translations->SetLanguage("ja");
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(program.Abs("share/tavimor/locale"));
  {
    // wxLogNull mutes log messages from loading the catalogue while it is in scope.
    wxLogNull quiet;
    ASSERT_TRUE(translations->AddCatalog("engine"));
  }
  const wxDateTime value = Local(2019, 9, 1, 15, 4, 5);
  // With the catalogue, the weekday word is translated in every form, and the English forms keep
  // their dot after it. Month words and the 午前/午後 marks stay as they were.
  EXPECT_EQ(f.FormatDateForLanguage(value, "ja_JP"), U("2019年09月01日(日) "));
  EXPECT_EQ(f.FormatDateTimeForLanguage(value, "ja_JP"), U("2019年09月01日(日) 午後03:04:05"));
  EXPECT_EQ(f.FormatDateForLanguage(value, "en_GB"), U("(日.) 01. Sep., 2019 "));
  EXPECT_EQ(f.FormatDateTimeForLanguage(value, "en_US"), U("03:04:05 PM (日.) Sep. 01, 2019 "));
  // The stored record time takes the catalogue's word too, and reads back under any language.
  const wxString stored = f.FormatDateTimeWithWeekday(value);
  // The stored form is yyyy/mm/dd (weekday) hh:mm:ss in the 24-hour clock.
  EXPECT_EQ(stored, U("2019/09/01 (日) 15:04:05"));
  wxTranslations::Set(nullptr);
  // With translations cleared, NormalizeDateTime turns the translated weekday back into the
  // English short name.
  EXPECT_EQ(f.NormalizeDateTime(stored), "2019/09/01 (Sun) 15:04:05");
}

// The heading of a record time written straight from its numbers must equal the heading of the
// date-time value the text gives, in every time zone: around clock changes (a skipped hour, a
// repeated hour, a half-hour change), at the ends of the range, and for texts that are no real time.
TEST_F(DateHeadingTest, RecordTimeHeadingEqualsTheDateTimeRoad) {
  // "UTC0" is a POSIX TZ rule; the others are zone names.
  const char* const zones[] = {"UTC0", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Tokyo"};
  const char* const texts[] = {
      "2019/09/01 (Sun) 15:04:05", "2019/9/1 9:5:3",           "2019/09/01",              "2019/09/01 (Sun)",
      "2021/03/28 (Sun) 02:30:00", "2021/10/31 (Sun) 02:30:00", "2021/03/14 (Sun) 02:30:00", "2021/11/07 (Sun) 01:30:00",
      "2021/04/04 (Sun) 01:45:00", "2021/10/03 (Sun) 02:15:00", "1970/01/01 00:00:00",      "1969/12/31 23:59:59",
      "1971/01/01 00:00:00",       "2036/12/31 23:59:59",       "2037/12/31 23:59:59",      "2038/01/19 03:14:08",
      "2019/02/29 10:00:00",       "2020/02/29 10:00:00",       "2019/09/01 24:00:00",      "2019/09/01 10:60:00",
      "2019/09/01 10:00:60",       "2019/13/01 10:00:00",       "0/0/0 0:0:0",              "x/y/z 1:2:3",
      "+2019/09/01 10:00:00",      "2019/09/01 (\xE6\x97\xA5) 00:00:00", "1499/01/01 00:00:00", "2019/09/01 -1:00:00"};
  const wxString languages[] = {"ja_JP", "en_GB", "en_US"};
  // The value is copied into a std::string because setenv may invalidate the pointer that getenv
  // returned.
  const char* const saved = getenv("TZ");
  const std::string savedZone = saved ? saved : "";
  for (const char* zone : zones) {
    // tzset makes the C library take up the new TZ before any local-time conversion.
    setenv("TZ", zone, 1);
    tzset();
    std::vector<wxString> cases;
    for (const char* text : texts) cases.push_back(U(text));
    // Every quarter hour of the days of the clock changes of 2021 in these zones.
    for (const char* day : {"2021/03/14", "2021/03/28", "2021/04/04", "2021/10/03", "2021/10/31", "2021/11/07"})
      for (int minutes = 0; minutes < 24 * 60; minutes += 15)
        cases.push_back(wxString::Format("%s %02d:%02d:00", day, minutes / 60, minutes % 60));
    // For every text and language, formatting straight from the text must equal parsing with
    // GetDateTime and formatting that value.
    for (const wxString& text : cases)
      for (const wxString& language : languages)
        EXPECT_EQ(f.FormatTimeTextForLanguage(text, language), f.FormatDateTimeForLanguage(f.GetDateTime(text), language))
            << zone << " " << text << " " << language;
  }
  // Restores the earlier TZ, or removes it if it was unset, and re-runs tzset so later tests see
  // the original zone.
  if (saved) setenv("TZ", savedZone.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}
