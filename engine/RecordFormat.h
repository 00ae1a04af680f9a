#pragma once
// The diary's record format, the one home of its small fixed facts: the three marks inside a record
// line, the key lines a record is built from, the 30 weather codes with their names and pictures,
// the month-file name, the splitting of a text into fields, the reading of a leading number and of
// a record date and its weekday, the date of a record as the viewers list it and its pictures are
// named, the position a picture size allows, and the wide characters a line breaks around. Every
// folder uses these instead of keeping a copy.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <tuple>
#include <functional>
#include <vector>

namespace record {

// Ends every field of a record line (and the fields of a fixed-phrase list line).
constexpr wxChar kFieldEnd = 0x0007;
// Stands for a line break inside a stored field (the diary text, a theme, a phrase).
constexpr wxChar kLineBreak = 0x0008;
// Ends each item of the keyword field (and of a keyword list).
constexpr wxChar kItemEnd = 0x000B;

// The fields of a record line after its format mark, in stored order. A record line is built from
// key lines, one for each field: the field's key ("Tavimor_Id=", ...) followed by its value.
enum RecordKey {
  kIdKey,
  kTimeKey,
  kWeatherKey,
  kThemeKey,
  kDiaryKey,
  kKeywordKey,
  kPositionKey,
  kImageKey,
  kImageOrgKey,
  kHyperlinkKey,
  kRecordKeyCount
};
// The key of each field, "=" included.
// Wide: a record is built of them again and again, and a narrow text goes through the C library.
extern const wchar_t* const kRecordKeys[kRecordKeyCount];

// The number of fields, the tag included, of a record line of a layout tag (the first field): 11
// for the current "5", 8 to 12 for the older "1" to "4" (each field is followed by kFieldEnd);
// 0 for any other tag.
int FieldCountOfTag(const wxString& tag);
using RecordValues = std::array<wxString, kRecordKeyCount>;

// A record's id as it is shown and compared: the older layouts' "ID:0001" gives "0001".
wxString ShownId(const wxString& idField);
// The id (ShownId) of a record line; "" for a line that is no record: no layout tag its first
// field names, or no id.
wxString IdOfRecordLine(const wxString& line);
// The key lines of a record with these values, in stored order.
wxArrayString KeyLines(const RecordValues& values);

struct WeatherCode {
  const char* code;     // stored in the record's weather field
  const char* name;     // UTF-8; shown in pages, and the key of its translation
  const char* tooltip;  // the picker button's text, an English catalogue key
};

constexpr int kWeatherCount = 30;
// In the order of the pictures: code n (from 1) is shown by weatherNN.png.
extern const WeatherCode kWeatherCodes[kWeatherCount];

// The number (from 1) of a weather code, compared exactly; 0 for any other text.
int WeatherNumberOf(const wxString& code);
// The picture file name of weather number n (1..30): "weatherNN.png"; "" for any other number.
wxString WeatherPictureName(int number);

// A month file is named yyyymm.txt: six digits, then ".txt". Nothing else is ever made a path.
bool IsMonthFileName(const wxString& name);
// The month file of a record time ("2024/05/01 ..." gives "202405.txt"), from its first two "/"
// fields; empty when they are not four digits and a month of 01..12 (a hand-written "2024/5/01" is
// "202405.txt", the file that holds it). The day is not checked.
wxString MonthFileNameOfTime(const wxString& time);

// The picture types a record can take (a lower-case extension without its dot: "png", "jpeg", ...).
bool IsPictureExtension(const wxString& extension);

// A picture wider than the fixed size takes the record's whole row: it can only be centred ("C").
bool IsCentreOnlySize(int size, int fixedSize);
// The position a record's picture keeps at a size: "C" above the fixed size, else the one chosen.
wxString PositionForSize(int size, int fixedSize, const wxString& chosen);

// Number of fields of text split at a one-character delimiter (count of delimiters + 1);
// 1 for the empty text or a delimiter that is not exactly one character.
int CountTokens(const wxString& text, const wxString& delimiter);
// Field `index` (from 0, empty fields count) of text split at the delimiter; "" when the index is
// negative or past the last field. A delimiter of other than one character gives field 0 = text.
wxString GetToken(const wxString& text, const wxString& delimiter, int index);

// The leading whole number of a text, read as the C runtime's _wtoi reads it: leading white space,
// an optional sign, then the digits up to the first other character; 0 without digits. Values out
// of the range of int saturate at INT_MAX / INT_MIN.
int ReadLeadingNumber(const wxString& text);

// The numbers of a record date "yyyy/mm/dd", each "/" field read with ReadLeadingNumber; a field
// the text does not have reads 0. Nothing is checked: "2024/13/40" gives 2024, 13, 40.
struct YearMonthDay {
  int year = 0;
  int month = 0;
  int day = 0;
};
YearMonthDay ReadYearMonthDay(const wxString& date);
// The day of the week of a real date of the (proleptic) Gregorian calendar: 0 for Sunday to 6 for
// Saturday, the day a record time's weekday names in whatever language wrote it.
int WeekdayOf(const YearMonthDay& date);

// The numbers of a date and time as every reader of a record time reads them: "y/m/d" (the time
// 00:00:00), "y/m/d h:m:s" or a record time "y/m/d (wd) h:m:s", whose weekday is passed over in
// whatever language it is written. Each "/" and ":" field is read with ReadLeadingNumber; nothing is
// checked. False for a text the readers take for no date: a time without a date, or more than three
// blank-separated parts.
struct DateTimeNumbers {
  long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
bool ReadDateTimeNumbers(const wxString& text, DateTimeNumbers& numbers);

// The one order of records by their times: compared as date and time (ReadDateTimeNumbers), never
// as texts, so "2024/01/05 (Thu) 20:15:00" stands after "2024/01/05 (木) 09:31:00". A time that
// reads as no date stands after every one that does. True when `one` stands before `other`.
bool TimeBefore(const wxString& one, const wxString& other);
// The positions of the times in time order (TimeBefore); times of one moment, and times that read as
// no date, keep their order.
std::vector<size_t> TimeOrder(const wxArrayString& times);
// The same of `count` times, each given by `timeAt` once (no list of them is held).
std::vector<size_t> TimeOrder(size_t count, const std::function<wxString(size_t)>& timeAt);
// A record time as a moment: its six numbers (ReadDateTimeNumbers) when they name a real date of
// the Gregorian calendar (years 1 to 9999) and a clock time (00:00:00 to 23:59:59), whatever language
// wrote the weekday; else the text itself, so that texts naming no moment are one only when equal.
// Ordered (operator<) so that moments can key a set.
struct Moment {
  bool read = false;
  std::array<long, 6> numbers{};
  wxString text;  // the time itself when it names no moment
  bool operator==(const Moment& other) const {
    return read == other.read && numbers == other.numbers && text == other.text;
  }
  bool operator<(const Moment& other) const {
    return std::tie(read, numbers, text) < std::tie(other.read, other.numbers, other.text);
  }
};
Moment MomentOfTime(const wxString& time);
// Whether two record times name one moment (MomentOfTime): "2024/01/04 (Thu) 09:31:00" and
// "2024/01/04 (木) 09:31:00" do, as do "2024/1/4 9:31:00" and "2024/01/04 09:31:00"; two texts that
// name no moment only when they are equal.
bool SameMoment(const wxString& one, const wxString& other);
// The day of a record time (or of a date alone) as the viewers list its record, find it and name its
// pictures: the date part read as numbers (ReadDateTimeNumbers), so that "2025/1/2 (Thu) 09:00:00"
// and "2025/01/02 (木) 18:00:00" name one day. False for a text whose date part names no day: a year
// of 1 to 9999, a month of 1 to 12 and a day of 1 to 31 (the month's length is not asked).
bool DayOfTime(const wxString& time, YearMonthDay& day);
// That day as the diary writes dates, "yyyy/mm/dd" with every part padded: "2025/01/02" for both
// times above. A text that names no day gives its date part (up to its first blank) as it stands,
// one date only with the texts of that same date part.
wxString DateOfTime(const wxString& time);
// The date in a record's picture names, "yyyymmdd": DateOfTime without its "/" ("20250102").
wxString PictureDateOfTime(const wxString& time);
// The dates (DateOfTime) of record times, or of dates alone, each once, oldest first in the order of
// record times (TimeOrder): "2024/1/5" and "2024/01/05" are listed once, as "2024/01/05".
wxArrayString DistinctDatesInTimeOrder(const wxArrayString& times);

// East Asian wide and full-width characters: those a line of a record's text may break around
// without a blank.
bool IsWideCharacter(wxUniChar c);

}  // namespace record
