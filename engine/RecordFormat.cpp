#include "engine/RecordFormat.h"

#include <wx/intl.h>

#include <climits>

namespace record {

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

int ReadLeadingNumber(const wxString& text) {
  size_t i = 0;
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

}  // namespace record
