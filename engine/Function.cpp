#include "engine/Function.h"

#include "engine/RecordFormat.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <climits>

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

// "%I:%M:%S" of a valid value: the hour 01..12 on the 12-hour clock.
wxString TwelveHourTime(const wxDateTime& value) {
  int hour = value.GetHour() % 12;
  if (hour == 0) hour = 12;
  return TwoDigits(hour) + ":" + TwoDigits(value.GetMinute()) + ":" + TwoDigits(value.GetSecond());
}

}  // namespace

Function::Function() {
  const wxString separators = wxFileName::GetPathSeparators();
  m_separatorChar = separators.empty() ? wxChar('/') : static_cast<wxChar>(separators[0].GetValue());
  m_separator = wxString(m_separatorChar);
}

Function::~Function() = default;

int Function::CountTokens(const wxString& text, const wxString& delimiter) const {
  if (delimiter.length() != 1) return 1;
  const wxUniChar d = delimiter[0];
  int count = 1;
  for (const wxUniChar c : text)
    if (c == d) ++count;
  return count;
}

wxString Function::GetToken(const wxString& text, const wxString& delimiter, int index) const {
  if (index < 0 || index >= CountTokens(text, delimiter)) return wxString();
  if (delimiter.length() != 1) return text;  // index is 0 here
  const wxUniChar d = delimiter[0];
  int field = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.length(); ++i) {
    if (text[i] == d) {
      if (field == index) return text.substr(start, i - start);
      ++field;
      start = i + 1;
    }
  }
  return text.substr(start);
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

bool Function::ParseDate(const wxString& text, wxDateTime& date) const {
  const wxString part = ExtractDatePart(text);
  if (part.empty()) return false;
  if (CountTokens(part, "/") != 3) return false;
  const long year = record::ReadLeadingNumber(GetToken(part, "/", 0));
  const long month = record::ReadLeadingNumber(GetToken(part, "/", 1));
  const long day = record::ReadLeadingNumber(GetToken(part, "/", 2));
  if (year < 1500 || year > 3000 || month > 12 || day > 31) return false;
  // The day is taken as an unsigned 16-bit number, so a negative day is simply no real day.
  const long day16 = static_cast<long>(static_cast<unsigned short>(day));
  date = MakeLocal(year, month, day16, 0, 0, 0);
  return true;
}

bool Function::DateToNumber(const wxString& text, long& number) const {
  number = 0;
  wxDateTime date;
  if (!ParseDate(text, date) || !date.IsValid()) return false;
  number = date.GetYear() * 10000L + (static_cast<long>(date.GetMonth()) + 1) * 100L + date.GetDay();
  return true;
}

bool Function::ParseDateTime(const wxString& text, wxDateTime& value) const {
  wxString datePart;
  wxString timePart;
  const int colon = text.Find(':');
  if (colon == wxNOT_FOUND || colon == 0) {
    const int blank = text.Find(' ');
    datePart = blank == wxNOT_FOUND ? text : text.substr(0, static_cast<size_t>(blank));
    timePart = "00:00:00";
  } else {
    const int blank = text.Find(' ');
    if (blank == wxNOT_FOUND || blank == 0) {
      value = NowToTheSecond();
      return false;
    }
    const int fields = CountTokens(text, " ");
    if (fields == 2) {
      datePart = GetToken(text, " ", 0);
      timePart = GetToken(text, " ", 1);
    } else if (fields == 3) {
      datePart = GetToken(text, " ", 0);
      timePart = GetToken(text, " ", 2);
    } else {
      value = NowToTheSecond();
      return false;
    }
  }
  value = MakeLocal(record::ReadLeadingNumber(GetToken(datePart, "/", 0)), record::ReadLeadingNumber(GetToken(datePart, "/", 1)),
                    record::ReadLeadingNumber(GetToken(datePart, "/", 2)), record::ReadLeadingNumber(GetToken(timePart, ":", 0)),
                    record::ReadLeadingNumber(GetToken(timePart, ":", 1)), record::ReadLeadingNumber(GetToken(timePart, ":", 2)));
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
  const wxDateTime date = MakeLocal(record::ReadLeadingNumber(GetToken(part, "/", 0)), record::ReadLeadingNumber(GetToken(part, "/", 1)),
                                    record::ReadLeadingNumber(GetToken(part, "/", 2)), 0, 0, 0);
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

wxString Function::FormatDateForLanguage(const wxDateTime& value, const wxString& language) const {
  if (!value.IsValid()) return wxString();
  const wxString weekday = GetWeekdayName(wxString::Format("%d", static_cast<int>(value.GetWeekDay())));
  const wxString month = GetMonthAbbrev(TwoDigits(static_cast<int>(value.GetMonth()) + 1));
  const wxString day = TwoDigits(value.GetDay());
  const wxString year = wxString::Format("%04d", value.GetYear());
  if (language == "ja_JP") {
    return year + wxString::FromUTF8("年") + TwoDigits(static_cast<int>(value.GetMonth()) + 1) +
           wxString::FromUTF8("月") + day + wxString::FromUTF8("日") + "(" + weekday + ") ";
  }
  if (language == "en_GB") return "(" + weekday + ".) " + day + ". " + month + "., " + year + " ";
  return "(" + weekday + ".) " + month + ". " + day + ", " + year + " ";
}

wxString Function::FormatDateTimeForLanguage(const wxDateTime& value, const wxString& language) const {
  if (!value.IsValid()) return wxString();
  const bool morning = value.GetHour() < 12;
  if (language == "ja_JP") {
    return FormatDateForLanguage(value, language) +
           wxString::FromUTF8(morning ? "午前" : "午後") + TwelveHourTime(value);
  }
  return TwelveHourTime(value) + " " + (morning ? "AM" : "PM") + " " + FormatDateForLanguage(value, language);
}
