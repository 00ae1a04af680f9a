#include "render/View.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <climits>
#include <cmath>

namespace {

struct WeatherRow {
  const char* code;
  const char* name;  // UTF-8; also the key of the name in the message catalogue
};

// Row n (from 1) names the pictures weatherNN.png.
const WeatherRow kWeatherTable[] = {
    {"Sun", "晴れ"},
    {"Sun_part_Cloud", "晴れ時々曇り"},
    {"Sun_part_Rain", "晴れ時々雨"},
    {"Sun_part_Snow", "晴れ時々雪"},
    {"Sun_then_Cloud", "晴れのち曇り"},
    {"Sun_then_Rain", "晴れのち雨"},
    {"Sun_then_Snow", "晴れのち雪"},
    {"Cloud", "曇り"},
    {"Cloud_part_Sun", "曇り時々晴れ"},
    {"Cloud_part_Rain", "曇り時々雨"},
    {"Cloud_part_Snow", "曇り時々雪"},
    {"Cloud_then_Sun", "曇りのち晴れ"},
    {"Cloud_then_Rain", "曇りのち雨"},
    {"Cloud_then_Snow", "曇りのち雪"},
    {"Rain", "雨"},
    {"Rain_part_Sun", "雨時々晴れ"},
    {"Rain_part_Cloud", "雨時々曇り"},
    {"Rain_part_Snow", "雨時々雪"},
    {"Rain_then_Sun", "雨のち晴れ"},
    {"Rain_then_Cloud", "雨のち曇り"},
    {"Rain_then_Snow", "雨のち雪"},
    {"Snow", "雪"},
    {"Snow_part_Sun", "雪時々晴れ"},
    {"Snow_part_Cloud", "雪時々曇り"},
    {"Snow_part_Rain", "雪時々雨"},
    {"Snow_then_Sun", "雪のち晴れ"},
    {"Snow_then_Cloud", "雪のち曇り"},
    {"Snow_then_Rain", "雪のち雨"},
    {"Bigsnow", "大雪"},
    {"Bigrain", "大雨（台風）"},
};
constexpr int kWeatherRows = sizeof(kWeatherTable) / sizeof(kWeatherTable[0]);

// The table row (from 1) of a code, compared exactly; 0 for any other text.
int WeatherRowOf(const wxString& code) {
  for (int row = 0; row < kWeatherRows; ++row) {
    if (code == kWeatherTable[row].code) return row + 1;
  }
  return 0;
}

wxString TranslatedWeatherName(int row) {
  return wxGetTranslation(wxString::FromUTF8(kWeatherTable[row - 1].name));
}

// A decimal number at the start of a text: blanks skipped, an optional sign, then digits; 0 when no
// digit follows. Clamped far beyond any date so that arithmetic on it cannot overflow.
long long LeadingNumber(const wxString& text) {
  size_t i = 0;
  while (i < text.length() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < 1000000000000LL) value = value * 10 + (text[i].GetValue() - '0');
  }
  return negative ? -value : value;
}

// A fitted side as a whole number of pixels; an absurd size (a damaged design) saturates instead
// of overflowing the conversion.
int ToPixels(double value) {
  if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(value);
}

// Remainder that is never negative, so every date gives an age of the moon's 30 pictures.
long long FloorMod(long long value, long long divisor) {
  const long long rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

wxString EscapeHtml(const wxString& text) {
  wxString escaped;
  escaped.reserve(text.length());
  for (const wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&': escaped << "&amp;"; break;
      case '<': escaped << "&lt;"; break;
      case '>': escaped << "&gt;"; break;
      case '"': escaped << "&quot;"; break;
      default: escaped << c;
    }
  }
  return escaped;
}

// Width and height of a picture; 0 x 0 when it cannot be read.
void PictureSize(const wxString& path, int& width, int& height) {
  width = height = 0;
  if (!wxFileExists(path) || LoadSave::IsUnsafeGif(path)) return;
  wxLogNull quiet;
  wxImage image;
  if (image.LoadFile(path, wxBITMAP_TYPE_ANY) && image.IsOk()) {
    width = image.GetWidth();
    height = image.GetHeight();
  }
}

}  // namespace

View::View() {
  m_emojiDir = m_resDir + m_separator + "emoji" + m_separator + "v" + m_separator;
}

View::~View() = default;

wxString View::ExpandPlaceholders(wxString value) const {
  if (value.Contains("$(sys)")) {
    value.Replace("$(sys)", m_designDir);
  } else if (value.Contains("$(user)")) {
    value.Replace("$(user)", m_diaryDir);
  }
  return value;
}

wxString View::GetDesignValue(const wxArrayString& lines, const wxString& key) const {
  for (const wxString& line : lines) {
    if (!line.Contains(key)) continue;
    wxString value = line;
    value.Replace(key + "=", "");
    return ExpandPlaceholders(value);
  }
  return wxString();
}

wxString View::WrapPage(const wxString& body, const wxArrayString& lines) const {
  const wxString back = GetDesignValue(lines, "VIEW_BACK");
  wxString page = "<html><head>";
  page << "<META http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">";
  if (back == "COLOR") {
    page << "</head><body bgcolor=" << GetDesignValue(lines, "VIEW_COLOR_BACK") << ">";
  } else {
    page << "</head><body background=\"" << GetDesignValue(lines, "VIEW_IMAGE_BACK") << "\">";
  }
  page << "<font color=" << GetDesignValue(lines, "VIEW_COLOR_FONT") << ">";
  page << body;
  page << "</font>";
  page << "</body></html>";
  return page;
}

wxString View::GetWeatherImage(const wxString& code) const {
  const int row = WeatherRowOf(code);
  if (row == 0) return wxString();
  return m_resDir + wxString::Format("/weather/weather%02d.png", row);
}

wxString View::GetWeatherImageOpaque(const wxString& code) const {
  const int row = WeatherRowOf(code);
  if (row == 0) return wxString();
  return m_resDir + wxString::Format("/non_trans/weather%02d.png", row);
}

wxString View::GetWeatherName(const wxString& code) const {
  const int row = WeatherRowOf(code);
  if (row == 0) return wxString();
  return TranslatedWeatherName(row);
}

wxString View::GetWeatherCode(const wxString& name) const {
  for (int row = 1; row <= kWeatherRows; ++row) {
    if (TranslatedWeatherName(row) == name) return kWeatherTable[row - 1].code;
  }
  return wxString();
}

wxString View::GetWeatherCodeAt(int index) const {
  if (index < 0 || index >= kWeatherRows) return wxString();
  return kWeatherTable[index].code;
}

wxString View::GetMoonAge(const wxString& time, const wxString& mode) const {
  const bool asText = mode == "Text" || mode == "TEXT";
  const bool asPicture = mode == "Img" || mode == "IMAGE";
  if (!asText && !asPicture) return wxString();

  const wxString date = GetToken(time, " ", 0);
  const long long year = LeadingNumber(GetToken(date, "/", 0));
  const long long month = LeadingNumber(GetToken(date, "/", 1));
  const long long day = LeadingNumber(GetToken(date, "/", 2));
  long long age = FloorMod(year - 1990, 19) * 11 + month + day;
  age = FloorMod(age, 30);
  if (month <= 2) age += 2;
  age = FloorMod(age, 30);

  if (asText) return _("age of the moon:") + wxString::Format("%d", static_cast<int>(age));
  return "<img src=\"" + m_resDir + wxString::Format("/moon/moon%02d.png", static_cast<int>(age)) +
         "\">";
}

wxString View::BuildHyperlinkHtml(const wxString& field) const {
  if (field.empty()) return wxString();
  const wxString mark(wxUniChar(0x0008));
  wxString prefix = "<br>";
  wxString name;
  wxString target;
  if (CountTokens(field, mark) == 4) {
    if (GetToken(field, mark, 0) != "1") prefix.clear();
    name = GetToken(field, mark, 1);
    target = GetToken(field, mark, 2);
  } else {
    name = GetToken(field, mark, 0);
    target = GetToken(field, mark, 1);
  }
  return prefix + "<a href=\"" + EscapeHtml(target) + "\">" + EscapeHtml(name) + "</a>\n";
}

wxString View::ResolveDecorationImage(const wxString& path) const {
  const wxString expanded = ExpandPlaceholders(path);
  if (wxFileExists(expanded)) return expanded;
  return m_designDir + "/default_line.png";
}

wxString View::GetImageHeight(const wxString& path) const {
  int width = 0;
  int height = 0;
  PictureSize(path, width, height);
  return wxString::Format("%d", height > 50 ? 50 : height);
}

void View::FitImageSize(const wxString& path, const wxString& size, wxString& width,
                        wxString& height) const {
  int w = 0;
  int h = 0;
  PictureSize(path, w, h);
  double s = 0;
  if (!size.ToCDouble(&s)) s = static_cast<double>(LeadingNumber(size));
  if (w <= 0 || h <= 0 || !(s > 0) || !std::isfinite(s)) {
    width = wxString::Format("%d", w);
    height = wxString::Format("%d", h);
    return;
  }
  const double rw = w / s;
  const double rh = h / s;
  const double ratio = rw > rh ? rw : rh;
  width = wxString::Format("%d", ToPixels(w / ratio));
  height = wxString::Format("%d", ToPixels(h / ratio));
}

bool View::IsImageLarger(const wxString& path, const wxString& size) const {
  int w = 0;
  int h = 0;
  PictureSize(path, w, h);
  double s = 0;
  if (!size.ToCDouble(&s)) s = static_cast<double>(LeadingNumber(size));
  return w > s || h > s;
}

wxString View::GetMonthOfDataFile(const wxString& name) const {
  if (name.length() < 7 || name[6] != '.') return wxString();
  return name.Mid(4, 2);
}

wxString View::InsertEvery(int width, const wxString& text, const wxString& separator) const {
  wxString result;
  long long count = 0;
  const long long limit = 2LL * width;
  for (const wxUniChar c : text) {
    result << c;
    count += c.GetValue() < 128 ? 1 : 2;
    if (count >= limit) {
      result << separator;
      count = 0;
    }
  }
  return result;
}

wxString View::WrapLines(int width, const wxString& text) const { return InsertEvery(width, text, "\n"); }
