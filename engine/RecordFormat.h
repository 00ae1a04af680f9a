#pragma once
// The diary's record format, the one home of its small fixed facts: the three marks inside a record
// line, the 30 weather codes with their names and pictures, the month-file name and the reading of a
// leading number. Every folder uses these instead of keeping a copy.

#include <wx/string.h>

namespace record {

// Ends every field of a record line (and the fields of a fixed-phrase list line).
constexpr wxChar kFieldEnd = 0x0007;
// Stands for a line break inside a stored field (the diary text, a theme, a phrase).
constexpr wxChar kLineBreak = 0x0008;
// Ends each item of the keyword field (and of a keyword list).
constexpr wxChar kItemEnd = 0x000B;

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

// The picture types a record can take (a lower-case extension without its dot: "png", "jpeg", ...).
bool IsPictureExtension(const wxString& extension);

// The leading whole number of a text, read as the C runtime's _wtoi reads it: leading white space,
// an optional sign, then the digits up to the first other character; 0 without digits. Values out
// of the range of int saturate at INT_MAX / INT_MIN.
int ReadLeadingNumber(const wxString& text);

}  // namespace record
