#include "render/View.h"

#include "engine/RecordFormat.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <climits>
#include <cmath>

namespace {

// The translated name of weather number n (1..30).
wxString TranslatedWeatherName(int number) {
  return wxGetTranslation(wxString::FromUTF8(record::kWeatherCodes[number - 1].name));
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

}  // namespace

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

namespace {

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
  const int number = record::WeatherNumberOf(code);
  if (number == 0) return wxString();
  return m_resDir + L"/weather/" + record::WeatherPictureName(number);
}

wxString View::GetWeatherImageOpaque(const wxString& code) const {
  const int number = record::WeatherNumberOf(code);
  if (number == 0) return wxString();
  return m_resDir + L"/non_trans/" + record::WeatherPictureName(number);
}

wxString View::GetWeatherName(const wxString& code) const {
  const int number = record::WeatherNumberOf(code);
  if (number == 0) return wxString();
  return TranslatedWeatherName(number);
}

wxString View::GetWeatherCode(const wxString& name) const {
  for (int number = 1; number <= record::kWeatherCount; ++number) {
    if (TranslatedWeatherName(number) == name) return record::kWeatherCodes[number - 1].code;
  }
  return wxString();
}

wxString View::GetWeatherCodeAt(int index) const {
  if (index < 0 || index >= record::kWeatherCount) return wxString();
  return record::kWeatherCodes[index].code;
}

wxString View::GetMoonAge(const wxString& time, const wxString& mode) const {
  const bool asText = mode == "Text" || mode == "TEXT";
  const bool asPicture = mode == "Img" || mode == "IMAGE";
  if (!asText && !asPicture) return wxString();

  const record::YearMonthDay date = record::ReadYearMonthDay(GetToken(time, " ", 0));
  const long long year = date.year;
  const long long month = date.month;
  const long long day = date.day;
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
  const wxString mark(record::kLineBreak);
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
  if (!size.ToCDouble(&s)) s = static_cast<double>(record::ReadLeadingNumber(size));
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
  if (!size.ToCDouble(&s)) s = static_cast<double>(record::ReadLeadingNumber(size));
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
