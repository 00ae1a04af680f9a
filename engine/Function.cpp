#include "engine/Function.h"

#include "engine/RecordFormat.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <climits>
#include <ctime>

namespace {

// Builds a local date-time only when the numbers form a real date and time, so that wxWidgets is
// never handed an impossible one (it would assert); anything else gives the invalid value.
wxDateTime MakeLocal(long year, long month, long day, long hour, long minute, long second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return wxDateTime();
  const auto wxMonth = static_cast<wxDateTime::Month>(month - 1);
  if (day < 1 || day > wxDateTime::GetNumberOfDays(wxMonth, static_cast<int>(year))) return wxDateTime();
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 61) return wxDateTime();
  wxDateTime value;
  value.Set(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, static_cast<int>(year),
            static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
            static_cast<wxDateTime::wxDateTime_t>(second), 0);
  return value;
}

wxDateTime NowToTheSecond() {
  wxDateTime now = wxDateTime::Now();
  now.SetMillisecond(0);
  return now;
}

wxString TwoDigits(int value) { return wxString::Format("%02d", value); }

// "%Y/%m/%d" of a valid value, in local time.
wxString SlashDate(const wxDateTime& value) {
  return wxString::Format("%04d/%02d/%02d", value.GetYear(), static_cast<int>(value.GetMonth()) + 1,
                          static_cast<int>(value.GetDay()));
}

}  // namespace

Function::Function() {
  const wxString separators = wxFileName::GetPathSeparators();
  m_separatorChar = separators.empty() ? wxChar('/') : static_cast<wxChar>(separators[0].GetValue());
  m_separator = wxString(m_separatorChar);
}

Function::~Function() = default;

int Function::CountTokens(const wxString& text, const wxString& delimiter) const {
  return record::CountTokens(text, delimiter);
}

wxString Function::GetToken(const wxString& text, const wxString& delimiter, int index) const {
  return record::GetToken(text, delimiter, index);
}

wxString Function::ExtractDatePart(const wxString& text) const {
  const int blank = text.Find(' ');
  if (blank == wxNOT_FOUND) {
    const int colon = text.Find(':');
    if (colon != wxNOT_FOUND && colon != 0) return wxString();
    return text;
  }
  return text.substr(0, static_cast<size_t>(blank));
}

namespace {

// The year, month and day numbers of a date text as ParseDate reads them; false when the text
// holds no date part of three "/" fields or the numbers are out of ParseDate's bounds.
bool ReadDateNumbers(const Function& f, const wxString& text, long& year, long& month, long& day) {
  const wxString part = f.ExtractDatePart(text);
  if (part.empty()) return false;
  // A wide "/": a search reads a date of every record, and a narrow text is converted at each use.
  if (f.CountTokens(part, wxT("/")) != 3) return false;
  const record::YearMonthDay numbers = record::ReadYearMonthDay(part);
  year = numbers.year;
  month = numbers.month;
  const long read = numbers.day;
  if (year < 1500 || year > 3000 || month > 12 || read > 31) return false;
  // The day is taken as an unsigned 16-bit number, so a negative day is simply no real day.
  day = static_cast<long>(static_cast<unsigned short>(read));
  return true;
}

}  // namespace

bool Function::ParseDate(const wxString& text, wxDateTime& date) const {
  long year = 0, month = 0, day = 0;
  if (!ReadDateNumbers(*this, text, year, month, day)) return false;
  date = MakeLocal(year, month, day, 0, 0, 0);
  return true;
}

bool Function::DateToNumber(const wxString& text, long& number) const {
  number = 0;
  long year = 0, month = 0, day = 0;
  // A real date is one MakeLocal accepts; checked here without building the date-time, which
  // costs a call into the C library's time zone code for every record of a search.
  if (!ReadDateNumbers(*this, text, year, month, day) || month < 1) return false;
  if (day < 1 || day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), static_cast<int>(year)))
    return false;
  number = year * 10000L + month * 100L + day;
  return true;
}

namespace {

using record::DateTimeNumbers;

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
long long DaysFromEpoch(long year, long month, long day) {
  const long y = month <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

// The local broken-down time of the numbers when the numbers name a time that exists on the local
// clock, found with the C library's local-time conversion alone. For such a time (years well inside
// the range of time_t where wxDateTime hands the numbers to mktime) building the wxDateTime and
// reading it back gives the same numbers, so the heading can be written from them. False for
// anything else: a time skipped by a clock change, a leap second, a date out of that range.
bool ExistingLocalTime(const DateTimeNumbers& n, struct tm& local) {
  if (n.year < 1971 || n.year > 2036 || n.month < 1 || n.month > 12 || n.day < 1) return false;
  if (n.day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(n.month - 1), static_cast<int>(n.year)))
    return false;
  if (n.hour < 0 || n.hour > 23 || n.minute < 0 || n.minute > 59 || n.second < 0 || n.second > 59) return false;
  const long long asUtc = DaysFromEpoch(n.year, n.month, n.day) * 86400LL + n.hour * 3600LL + n.minute * 60LL + n.second;
  time_t guess = static_cast<time_t>(asUtc);
  if (!localtime_r(&guess, &local)) return false;
  // The offset at the guess, then the offset at the time that gives; two tries meet any clock change.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const time_t candidate = static_cast<time_t>(asUtc - local.tm_gmtoff);
    if (!localtime_r(&candidate, &local)) return false;
    if (local.tm_year + 1900 == n.year && local.tm_mon + 1 == n.month && local.tm_mday == n.day &&
        local.tm_hour == n.hour && local.tm_min == n.minute && local.tm_sec == n.second)
      return true;
  }
  return false;
}

}  // namespace

bool Function::ParseDateTime(const wxString& text, wxDateTime& value) const {
  DateTimeNumbers n;
  if (!record::ReadDateTimeNumbers(text, n)) {
    value = NowToTheSecond();
    return false;
  }
  value = MakeLocal(n.year, n.month, n.day, n.hour, n.minute, n.second);
  return true;
}

bool Function::ParseDateTimeText(const wxString& text, wxDateTime& value) const {
  const wxString copy = text;
  return ParseDateTime(copy, value);
}

wxDateTime Function::GetDateTime(const wxString& text) const {
  wxDateTime value;
  ParseDateTimeText(text, value);
  return value;
}

wxString Function::GetWeekdayName(const wxString& number) const {
  if (number == "0") return _("Sun");
  if (number == "1") return _("Mon");
  if (number == "2") return _("Tue");
  if (number == "3") return _("Wed");
  if (number == "4") return _("Thu");
  if (number == "5") return _("Fri");
  if (number == "6") return _("Sat");
  return wxString();
}

wxString Function::GetMonthAbbrev(const wxString& month) const {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month.length() != 2 || month[0] < '0' || month[0] > '1' || month[1] < '0' || month[1] > '9')
    return wxString();
  const int m = static_cast<int>((month[0].GetValue() - '0') * 10 + (month[1].GetValue() - '0'));
  if (m < 1 || m > 12) return wxString();
  return kMonths[m - 1];
}

wxString Function::FormatDateWithWeekday(const wxString& text) const {
  const wxString part = ExtractDatePart(text);
  if (part.empty() || CountTokens(part, "/") != 3) return wxString();
  const record::YearMonthDay numbers = record::ReadYearMonthDay(part);
  const wxDateTime date = MakeLocal(numbers.year, numbers.month, numbers.day, 0, 0, 0);
  if (!date.IsValid()) return wxString();
  return SlashDate(date) + " (" + GetWeekdayName(wxString::Format("%d", static_cast<int>(date.GetWeekDay()))) +
         ") ";
}

wxString Function::FormatDateTimeWithWeekday(const wxDateTime& value) const {
  if (!value.IsValid()) return wxString();
  return SlashDate(value) + " (" +
         GetWeekdayName(wxString::Format("%d", static_cast<int>(value.GetWeekDay()))) + ") " +
         TwoDigits(value.GetHour()) + ":" + TwoDigits(value.GetMinute()) + ":" + TwoDigits(value.GetSecond());
}

wxString Function::NormalizeDateTime(const wxString& text) const {
  wxDateTime value;
  if (!ParseDateTime(text, value)) return wxString();
  return FormatDateTimeWithWeekday(value);
}

wxString Function::GetEmptyText(const wxString&) const { return wxString(); }

namespace {

// The parts of a date heading, as the date-time value gives them.
struct HeadingParts {
  int year, month, day, weekday, hour, minute, second;
};

HeadingParts PartsOf(const wxDateTime& value) {
  wxDateTime::Tm tm = value.GetTm();
  return {tm.year, static_cast<int>(tm.mon) + 1, tm.mday, static_cast<int>(tm.GetWeekDay()), tm.hour, tm.min, tm.sec};
}

void AppendDigits(wxString& text, int value, int width) {
  wchar_t digits[12];
  int count = 0;
  // As printf's "%0<width>d": the sign counts in the width.
  unsigned int rest = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) {
    text << L'-';
    --width;
  }
  for (int pad = count; pad < width; ++pad) text << L'0';
  while (count > 0) text << digits[--count];
}

wxString DateHeading(const Function& f, const HeadingParts& p, const wxString& language) {
  static const wchar_t* const kWeekdayNumbers[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6"};
  const wxString weekday = f.GetWeekdayName(kWeekdayNumbers[p.weekday]);
  wxString monthDigits;
  AppendDigits(monthDigits, p.month, 2);
  wxString day;
  AppendDigits(day, p.day, 2);
  wxString year;
  AppendDigits(year, p.year, 4);
  wxString heading;
  if (language == L"ja_JP") {
    heading << year << wxString::FromUTF8("年") << monthDigits << wxString::FromUTF8("月") << day
            << wxString::FromUTF8("日") << L"(" << weekday << L") ";
    return heading;
  }
  const wxString month = f.GetMonthAbbrev(monthDigits);
  if (language == L"en_GB") {
    heading << L"(" << weekday << L".) " << day << L". " << month << L"., " << year << L" ";
    return heading;
  }
  heading << L"(" << weekday << L".) " << month << L". " << day << L", " << year << L" ";
  return heading;
}

// "%I:%M:%S": the hour 01..12 on the 12-hour clock.
wxString TwelveHourTime(const HeadingParts& p) {
  int hour = p.hour % 12;
  if (hour == 0) hour = 12;
  wxString time;
  AppendDigits(time, hour, 2);
  time << L':';
  AppendDigits(time, p.minute, 2);
  time << L':';
  AppendDigits(time, p.second, 2);
  return time;
}

wxString DateTimeHeading(const Function& f, const HeadingParts& p, const wxString& language) {
  const bool morning = p.hour < 12;
  if (language == L"ja_JP")
    return DateHeading(f, p, language) + wxString::FromUTF8(morning ? "午前" : "午後") + TwelveHourTime(p);
  return TwelveHourTime(p) + (morning ? L" AM " : L" PM ") + DateHeading(f, p, language);
}

}  // namespace

wxString Function::FormatDateForLanguage(const wxDateTime& value, const wxString& language) const {
  if (!value.IsValid()) return wxString();
  return DateHeading(*this, PartsOf(value), language);
}

wxString Function::FormatDateTimeForLanguage(const wxDateTime& value, const wxString& language) const {
  if (!value.IsValid()) return wxString();
  return DateTimeHeading(*this, PartsOf(value), language);
}

wxString Function::FormatTimeTextForLanguage(const wxString& text, const wxString& language) const {
  DateTimeNumbers numbers;
  struct tm local {};
  if (record::ReadDateTimeNumbers(text, numbers) && ExistingLocalTime(numbers, local)) {
    const HeadingParts parts{static_cast<int>(numbers.year), static_cast<int>(numbers.month), static_cast<int>(numbers.day),
                             local.tm_wday, static_cast<int>(numbers.hour), static_cast<int>(numbers.minute),
                             static_cast<int>(numbers.second)};
    return DateTimeHeading(*this, parts, language);
  }
  return FormatDateTimeForLanguage(GetDateTime(text), language);
}
