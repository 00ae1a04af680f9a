#include "engine/RecordFormat.h"

#include <wx/datetime.h>
#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <numeric>
#include <set>

namespace record {

const wchar_t* const kRecordKeys[kRecordKeyCount] = {
    L"Tavimor_Id=",       L"Tavimor_Time=",     L"Tavimor_Weather=",  L"Tavimor_Theme=",    L"Tavimor_Diary=",
    L"Tavimor_Keyword=",  L"Tavimor_Position=", L"Tavimor_Imagelin=", L"Tavimor_Imageorg=", L"Tavimor_Hyperlink="};

wxArrayString KeyLines(const RecordValues& values) {
  wxArrayString lines;
  lines.reserve(kRecordKeyCount);
  for (int key = 0; key < kRecordKeyCount; ++key) lines.Add(kRecordKeys[key] + values[key]);
  return lines;
}

int FieldCountOfTag(const wxString& tag) {
  // Wide literals: a narrow one would be converted through the C library at each comparison.
  if (tag == L"5") return 11;
  if (tag == L"4") return 12;
  if (tag == L"3") return 10;
  if (tag == L"2") return 9;
  if (tag == L"1") return 8;
  return 0;
}

wxString ShownId(const wxString& idField) {
  return idField.Find("ID:") != wxNOT_FOUND ? GetToken(idField, ":", 1) : idField;
}

wxString IdOfRecordLine(const wxString& line) {
  if (FieldCountOfTag(line.BeforeFirst(kFieldEnd)) == 0) return wxString();
  return ShownId(GetToken(line, wxString(kFieldEnd), 1));
}

const WeatherCode kWeatherCodes[kWeatherCount] = {
    {"Sun", wxTRANSLATE("晴れ"), wxTRANSLATE("Mostly Sunny")},
    {"Sun_part_Cloud", wxTRANSLATE("晴れ時々曇り"), wxTRANSLATE("Sunny and cloudy")},
    {"Sun_part_Rain", wxTRANSLATE("晴れ時々雨"), wxTRANSLATE("Sunny and rainy")},
    {"Sun_part_Snow", wxTRANSLATE("晴れ時々雪"), wxTRANSLATE("Sunny and snow")},
    {"Sun_then_Cloud", wxTRANSLATE("晴れのち曇り"), wxTRANSLATE("Sunny, then cloudy")},
    {"Sun_then_Rain", wxTRANSLATE("晴れのち雨"), wxTRANSLATE("Sunny, then rainy")},
    {"Sun_then_Snow", wxTRANSLATE("晴れのち雪"), wxTRANSLATE("Sunny, then snow")},
    {"Cloud", wxTRANSLATE("曇り"), wxTRANSLATE("Cloudy")},
    {"Cloud_part_Sun", wxTRANSLATE("曇り時々晴れ"), wxTRANSLATE("Cloudy and sunny")},
    {"Cloud_part_Rain", wxTRANSLATE("曇り時々雨"), wxTRANSLATE("Cloudy and rainy")},
    {"Cloud_part_Snow", wxTRANSLATE("曇り時々雪"), wxTRANSLATE("Cloudy and snow")},
    {"Cloud_then_Sun", wxTRANSLATE("曇りのち晴れ"), wxTRANSLATE("Cloudy, then sunny")},
    {"Cloud_then_Rain", wxTRANSLATE("曇りのち雨"), wxTRANSLATE("Cloudy, then rainy")},
    {"Cloud_then_Snow", wxTRANSLATE("曇りのち雪"), wxTRANSLATE("Cloudy, then snow")},
    {"Rain", wxTRANSLATE("雨"), wxTRANSLATE("Rain")},
    {"Rain_part_Sun", wxTRANSLATE("雨時々晴れ"), wxTRANSLATE("Rain and sunny")},
    {"Rain_part_Cloud", wxTRANSLATE("雨時々曇り"), wxTRANSLATE("Rain and cloudy")},
    {"Rain_part_Snow", wxTRANSLATE("雨時々雪"), wxTRANSLATE("Rain and snow")},
    {"Rain_then_Sun", wxTRANSLATE("雨のち晴れ"), wxTRANSLATE("Rain, then sunny")},
    {"Rain_then_Cloud", wxTRANSLATE("雨のち曇り"), wxTRANSLATE("Rain, then cloudy")},
    {"Rain_then_Snow", wxTRANSLATE("雨のち雪"), wxTRANSLATE("Rain, then snow")},
    {"Snow", wxTRANSLATE("雪"), wxTRANSLATE("Snow")},
    {"Snow_part_Sun", wxTRANSLATE("雪時々晴れ"), wxTRANSLATE("Snow and sunny")},
    {"Snow_part_Cloud", wxTRANSLATE("雪時々曇り"), wxTRANSLATE("Snow and cloudy")},
    {"Snow_part_Rain", wxTRANSLATE("雪時々雨"), wxTRANSLATE("Snow and rainy")},
    {"Snow_then_Sun", wxTRANSLATE("雪のち晴れ"), wxTRANSLATE("Snow, then sunny")},
    {"Snow_then_Cloud", wxTRANSLATE("雪のち曇り"), wxTRANSLATE("Snow, then cloudy")},
    {"Snow_then_Rain", wxTRANSLATE("雪のち雨"), wxTRANSLATE("Snow, then rainy")},
    {"Bigsnow", wxTRANSLATE("大雪"), wxTRANSLATE("Many snow")},
    {"Bigrain", wxTRANSLATE("大雨（台風）"), wxTRANSLATE("Storms")},
};

int WeatherNumberOf(const wxString& code) {
  // Compared character by character: the codes are ASCII, and comparing a wxString with a narrow
  // text would convert that text through the C library for each of the 30 codes.
  const size_t length = code.length();
  const wchar_t* const text = code.wx_str();
  for (int n = 0; n < kWeatherCount; ++n) {
    const char* const candidate = kWeatherCodes[n].code;
    size_t i = 0;
    while (i < length && candidate[i] != '\0' && static_cast<wchar_t>(candidate[i]) == text[i]) ++i;
    if (i == length && candidate[i] == '\0') return n + 1;
  }
  return 0;
}

wxString WeatherPictureName(int number) {
  if (number < 1 || number > kWeatherCount) return wxString();
  wxString name = L"weather";
  name << static_cast<wchar_t>(L'0' + number / 10) << static_cast<wchar_t>(L'0' + number % 10) << L".png";
  return name;
}

bool IsMonthFileName(const wxString& name) {
  if (name.length() != 10 || !name.EndsWith(".txt")) return false;
  for (size_t i = 0; i < 6; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

bool IsPictureExtension(const wxString& extension) {
  static const char* const kPictureExtensions[] = {"bmp", "gif", "jpg", "jpeg", "pcx", "png", "pnm", "tga", "xpm"};
  for (const char* known : kPictureExtensions)
    if (extension == known) return true;
  return false;
}

namespace {

// ReadLeadingNumber of the text from `start` on.
int ReadLeadingNumberFrom(const wxString& text, size_t start) {
  size_t i = start;
  const size_t n = text.length();
  while (i < n && wxIsspace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The magnitude stops growing at the bound of its sign, so a long run of digits cannot overflow.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i].GetValue() - '0');
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// How the readers of a record time split it: its date part is the text up to its first blank (all
// of it without one); a text with a ":" after its start holds a time too, the second or the third of
// two or three blank-separated parts (`timeField`; -1 for none, the time 00:00:00). False for a text
// they take for no date: a time with no blank after a date, or more than three parts.
bool SplitTime(const wxString& text, size_t& dateEnd, int& timeField) {
  const size_t blank = text.find(L' ');
  dateEnd = blank == wxString::npos ? text.length() : blank;
  timeField = -1;
  const size_t colon = text.find(L':');
  if (colon == wxString::npos || colon == 0) return true;
  if (blank == wxString::npos || blank == 0) return false;
  const int fields = CountTokens(text, L" ");
  if (fields != 2 && fields != 3) return false;
  timeField = fields - 1;
  return true;
}

}  // namespace

wxString MonthFileNameOfTime(const wxString& time) {
  const wxString year = GetToken(time, "/", 0);
  wxString month = GetToken(time, "/", 1);
  // A hand-written month of one digit ("2025/1/2") is the month its file holds it under.
  if (month.length() == 1) month.Prepend("0");
  if (year.length() != 4 || month.length() != 2 || month < "01" || month > "12") return wxString();
  // Six digits are checked with the name.
  const wxString name = year + month + ".txt";
  return IsMonthFileName(name) ? name : wxString();
}

bool IsCentreOnlySize(int size, int fixedSize) { return size > fixedSize; }

wxString PositionForSize(int size, int fixedSize, const wxString& chosen) {
  return IsCentreOnlySize(size, fixedSize) ? wxString("C") : chosen;
}

int CountTokens(const wxString& text, const wxString& delimiter) {
  if (delimiter.length() != 1) return 1;
  const wxUniChar d = delimiter[0];
  int count = 1;
  for (const wxUniChar c : text)
    if (c == d) ++count;
  return count;
}

wxString GetToken(const wxString& text, const wxString& delimiter, int index) {
  if (index < 0) return wxString();
  if (delimiter.length() != 1) return index == 0 ? text : wxString();
  // One pass over the text, finding each delimiter with wmemchr.
  const wchar_t d = static_cast<wchar_t>(delimiter[0].GetValue());
  const wchar_t* const begin = text.wx_str();
  const size_t n = text.length();
  size_t start = 0;
  for (int field = 0;; ++field) {
    const wchar_t* mark = wmemchr(begin + start, d, n - start);
    const size_t end = mark ? static_cast<size_t>(mark - begin) : n;
    if (field == index) return text.substr(start, end - start);
    if (!mark) return wxString();
    start = end + 1;
  }
}

int ReadLeadingNumber(const wxString& text) { return ReadLeadingNumberFrom(text, 0); }

YearMonthDay ReadYearMonthDay(const wxString& date) {
  // A field's number is read in place: reading stops at the "/" that ends the field, as it would
  // at the end of the field alone.
  int numbers[3] = {0, 0, 0};
  size_t start = 0;
  for (int& number : numbers) {
    number = ReadLeadingNumberFrom(date, start);
    const size_t slash = date.find('/', start);
    if (slash == wxString::npos) break;
    start = slash + 1;
  }
  return {numbers[0], numbers[1], numbers[2]};
}

int WeekdayOf(const YearMonthDay& date) {
  // Counted from a year that starts in March, so that a leap day ends its year.
  static const int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int year = date.month < 3 ? date.year - 1 : date.year;
  const int days = year + year / 4 - year / 100 + year / 400 + kMonthOffsets[(date.month - 1) % 12] + date.day;
  return days % 7;
}

bool ReadDateTimeNumbers(const wxString& text, DateTimeNumbers& numbers) {
  size_t dateEnd = 0;
  int timeField = -1;
  if (!SplitTime(text, dateEnd, timeField)) return false;
  const wxString datePart = text.substr(0, dateEnd);
  const wxString timePart = timeField < 0 ? wxString(L"00:00:00") : GetToken(text, L" ", timeField);
  const wxString colonMark(L":");
  const YearMonthDay date = ReadYearMonthDay(datePart);
  numbers.year = date.year;
  numbers.month = date.month;
  numbers.day = date.day;
  numbers.hour = ReadLeadingNumber(GetToken(timePart, colonMark, 0));
  numbers.minute = ReadLeadingNumber(GetToken(timePart, colonMark, 1));
  numbers.second = ReadLeadingNumber(GetToken(timePart, colonMark, 2));
  return true;
}

namespace {

// A time as the order compares it: whether it reads as a date, and its six numbers.
struct TimeKey {
  bool read = false;
  DateTimeNumbers numbers;
};

TimeKey KeyOfTime(const wxString& time) {
  TimeKey key;
  key.read = ReadDateTimeNumbers(time, key.numbers);
  return key;
}

bool KeyBefore(const TimeKey& one, const TimeKey& other) {
  if (one.read != other.read) return one.read;
  if (!one.read) return false;
  const DateTimeNumbers& a = one.numbers;
  const DateTimeNumbers& b = other.numbers;
  const long left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
  const long right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
  return std::lexicographical_compare(std::begin(left), std::end(left), std::begin(right), std::end(right));
}

}  // namespace

bool TimeBefore(const wxString& one, const wxString& other) { return KeyBefore(KeyOfTime(one), KeyOfTime(other)); }

std::vector<size_t> TimeOrder(const wxArrayString& times) {
  return TimeOrder(times.size(), [&times](size_t i) { return times[i]; });
}

std::vector<size_t> TimeOrder(size_t count, const std::function<wxString(size_t)>& timeAt) {
  // Each time is read once; the positions are sorted by what it read.
  std::vector<TimeKey> keys;
  keys.reserve(count);
  for (size_t i = 0; i < count; ++i) keys.push_back(KeyOfTime(timeAt(i)));
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return KeyBefore(keys[a], keys[b]); });
  return order;
}

Moment MomentOfTime(const wxString& time) {
  Moment moment;
  DateTimeNumbers n;
  if (ReadDateTimeNumbers(time, n) && n.year >= 1 && n.year <= 9999 && n.month >= 1 && n.month <= 12 && n.day >= 1 &&
      n.day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(n.month - 1), static_cast<int>(n.year)) &&
      n.hour >= 0 && n.hour <= 23 && n.minute >= 0 && n.minute <= 59 && n.second >= 0 && n.second <= 59) {
    moment.read = true;
    moment.numbers = {n.year, n.month, n.day, n.hour, n.minute, n.second};
  } else {
    moment.text = time;
  }
  return moment;
}

bool SameMoment(const wxString& one, const wxString& other) {
  return one == other || MomentOfTime(one) == MomentOfTime(other);
}

namespace {

// DayOfTime, and where the time's date part ends. The date part alone is read: the viewers ask this
// of every record they load.
bool DayAndDateEnd(const wxString& time, YearMonthDay& day, size_t& dateEnd) {
  int timeField = -1;
  if (!SplitTime(time, dateEnd, timeField)) return false;
  const YearMonthDay read = ReadYearMonthDay(time.substr(0, dateEnd));
  if (read.year < 1 || read.year > 9999 || read.month < 1 || read.month > 12 || read.day < 1 || read.day > 31)
    return false;
  day = read;
  return true;
}

}  // namespace

bool DayOfTime(const wxString& time, YearMonthDay& day) {
  size_t dateEnd = 0;
  return DayAndDateEnd(time, day, dateEnd);
}

wxString DateOfTime(const wxString& time) {
  YearMonthDay day;
  size_t dateEnd = 0;
  if (!DayAndDateEnd(time, day, dateEnd)) return time.substr(0, dateEnd);
  // Written digit by digit: the viewers ask this of every record they load.
  wchar_t text[10];
  const int numbers[3] = {day.year, day.month, day.day};
  const int widths[3] = {4, 2, 2};
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) text[at++] = L'/';
    for (int divisor = widths[part] == 4 ? 1000 : 10; divisor > 0; divisor /= 10)
      text[at++] = static_cast<wchar_t>(L'0' + numbers[part] / divisor % 10);
  }
  return wxString(text, at);
}

wxString PictureDateOfTime(const wxString& time) {
  wxString date = DateOfTime(time);
  date.Replace(L"/", wxEmptyString);
  return date;
}

wxArrayString DistinctDatesInTimeOrder(const wxArrayString& times) {
  wxArrayString listed;
  std::set<wxString> met;
  for (size_t position : TimeOrder(times)) {
    const wxString date = DateOfTime(times[position]);
    if (met.insert(date).second) listed.Add(date);
  }
  return listed;
}

bool IsWideCharacter(wxUniChar c) {
  const auto v = c.GetValue();
  return (v >= 0x1100 && v <= 0x115F) || (v >= 0x2E80 && v <= 0xA4CF) || (v >= 0xAC00 && v <= 0xD7A3) ||
         (v >= 0xF900 && v <= 0xFAFF) || (v >= 0xFE30 && v <= 0xFE4F) || (v >= 0xFF00 && v <= 0xFF60) ||
         (v >= 0xFFE0 && v <= 0xFFE6) || (v >= 0x20000 && v <= 0x3FFFD);
}

}  // namespace record
