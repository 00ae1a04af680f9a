/*
 * Builds the HTML pieces of the views from design lines, which are "key=value" texts, and from
 * record fields. GetDesignValue finds a value and expands its folder placeholder, and PageHead and
 * WrapPage use it to frame a body in page colours. Weather codes become table numbers, then
 * picture paths or translated names. The moon age is derived from a record's date. Picture sizes
 * come from file headers only, so a page can be sized before any picture is decoded.
 */
#include "render/View.h"

#include "engine/Pictures.h"
#include "engine/RecordFormat.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/translation.h>

#include <climits>
#include <cmath>

namespace {

// The translated name of weather number n (1..30).
wxString TranslatedWeatherName(int number) {
  // Weather numbers start at 1, so number 1 reads row 0; the callers here pass only a nonzero
  // number from WeatherNumberOf.
  return wxGetTranslation(wxString::FromUTF8(record::kWeatherCodes[number - 1].name));
}

// A fitted side as a whole number of pixels; an absurd size (a damaged design) saturates instead
// of overflowing the conversion.
int ToPixels(double value) {
  // Negated so that NaN, for which every comparison is false, also gives INT_MAX; 3e9 gives
  // INT_MAX too.
  if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(value);
}

// Remainder that is never negative, so every date gives an age of the moon's 30 pictures.
long long FloorMod(long long value, long long divisor) {
  // C++ % keeps the dividend's sign, so -3 % 19 is -3, which becomes 16 here (year 1987 in the
  // moon age).
  const long long rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

// Width and height of a picture as its header declares them (a page is laid out before any of its
// pictures is decoded); 0 x 0 when it cannot be read.
void PictureSize(const wxString& path, int& width, int& height) {
  const wxSize size = pictures::HeaderSize(path);
  width = size.x;
  height = size.y;
}

}  // namespace

// Entities are appended in one pass, the text between them in runs.
void EscapeHtml(const wxString& text, wxString& out) {
  // `run` is the start of the text not yet copied to `out`.
  const wchar_t* run = text.wx_str();
  const wchar_t* const end = run + text.length();
  for (const wchar_t* p = run; p < end; ++p) {
    const wchar_t* entity = nullptr;
    switch (*p) {
      case L'&': entity = L"&amp;"; break;
      case L'<': entity = L"&lt;"; break;
      case L'>': entity = L"&gt;"; break;
      case L'"': entity = L"&quot;"; break;
      default: continue;
    }
    // The plain run before the special character goes out first, then its entity; copying restarts
    // just after it.
    out.append(run, p - run);
    out << entity;
    run = p + 1;
  }
  // The tail after the last special character, or the whole text when there is none.
  out.append(run, end - run);
}

wxString EscapeHtml(const wxString& text) {
  wxString escaped;
  escaped.reserve(text.length());
  EscapeHtml(text, escaped);
  return escaped;
}

const wchar_t* const View::kPageTail = L"</font></body></html>";

View::View() {
  // The path is built once from the inherited resource folder and separator as they stand now; a
  // later change to those members does not update it.
  m_emojiDir = m_resDir + m_separator + "emoji" + m_separator + "v" + m_separator;
}

View::~View() = default;

wxString View::ExpandPlaceholders(wxString value) const {
  // Only one kind is expanded: a value holding "$(sys)" keeps any "$(user)" unchanged.
  if (value.Contains("$(sys)")) {
    value.Replace("$(sys)", m_designDir);
  } else if (value.Contains("$(user)")) {
    value.Replace("$(user)", m_diaryDir);
  }
  return value;
}

wxString View::GetDesignValue(const wxArrayString& lines, const wxString& key) const {
  for (const wxString& line : lines) {
    // Contains matches the key anywhere in a line, so the first line that merely includes it wins;
    // "VIEW_COLOR_FONT=#000000" with that key gives "#000000".
    if (!line.Contains(key)) continue;
    wxString value = line;
    value.Replace(key + "=", "");
    return ExpandPlaceholders(value);
  }
  return wxString();
}

wxString View::PageHead(const wxArrayString& lines) const {
  wxString head = L"<html><head>";
  head << L"<META http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">";
  // Any other value, empty included, selects the background picture.
  if (GetDesignValue(lines, L"VIEW_BACK") == L"COLOR") {
    head << L"</head><body bgcolor=" << GetDesignValue(lines, L"VIEW_COLOR_BACK") << L">";
  } else {
    head << L"</head><body background=\"" << GetDesignValue(lines, L"VIEW_IMAGE_BACK") << L"\">";
  }
  head << L"<font color=" << GetDesignValue(lines, L"VIEW_COLOR_FONT") << L">";
  return head;
}

wxString View::WrapPage(const wxString& body, const wxArrayString& lines) const {
  wxString page = PageHead(lines);
  // The 32 spare characters cover kPageTail, which is 21 characters long.
  page.reserve(page.length() + body.length() + 32);
  page << body << kPageTail;
  return page;
}

wxString View::GetWeatherImage(const wxString& code) const {
  const int number = record::WeatherNumberOf(code);
  // WeatherNumberOf gives 0 for a code that is not in the table.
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

wxString View::GetWeatherCodeAt(int index) const {
  if (index < 0 || index >= record::kWeatherCount) return wxString();
  return record::kWeatherCodes[index].code;
}

View::MoonStyle View::MoonStyleOf(const wxString& mode, wxString& prefix) const {
  if (mode == L"Text" || mode == L"TEXT") {
    prefix = _("age of the moon:");
    return MoonStyle::Text;
  }
  if (mode == L"Img" || mode == L"IMAGE") {
    // The prefix is an open img tag; AppendMoonAge completes it with two digits and ".png\">".
    prefix = L"<img src=\"" + m_resDir + L"/moon/moon";
    return MoonStyle::Picture;
  }
  prefix.clear();
  return MoonStyle::None;
}

namespace {

// Reads the digits at `at` (one to nine of them, so the number cannot overflow) into `value`.
bool ReadDigits(const wchar_t*& at, const wchar_t* end, int& value) {
  const wchar_t* const start = at;
  value = 0;
  while (at < end && *at >= L'0' && *at <= L'9') {
    // Nine digits reach at most 999,999,999, which fits in an int; a tenth digit fails the read
    // and sends the date to the fallback.
    if (at - start == 9) return false;
    value = value * 10 + (*at++ - L'0');
  }
  return at > start;
}

// The year, month and day of a record time's date (the text before its first blank). A stored
// date, three runs of digits joined by "/", is read in place; anything else by the record format's
// rule on the date's own text.
record::YearMonthDay DateOfTime(const wxString& time) {
  const wchar_t* at = time.wx_str();
  const wchar_t* const end = at + time.length();
  record::YearMonthDay date;
  // "2019/09/05 12:00" gives 2019, 9, 5 here; "2019-09-05" stops at "-" and is read by the
  // fallback.
  if (ReadDigits(at, end, date.year) && at < end && *at++ == L'/' && ReadDigits(at, end, date.month) && at < end &&
      *at++ == L'/' && ReadDigits(at, end, date.day) && (at == end || *at == L' '))
    return date;
  const size_t blank = time.find(L' ');
  return record::ReadYearMonthDay(blank == wxString::npos ? time : time.substr(0, blank));
}

}  // namespace

void View::AppendMoonAge(wxString& out, const wxString& time, MoonStyle style, const wxString& prefix) {
  if (style == MoonStyle::None) return;
  const record::YearMonthDay date = DateOfTime(time);
  const long long month = date.month;
  // For 2019/9/5: 29 mod 19 = 10, 10*11 + 9 + 5 = 124, and 124 mod 30 = 4, so the age is 4.
  long long age = FloorMod(date.year - 1990LL, 19) * 11 + month + date.day;
  age = FloorMod(age, 30);
  // January and February add 2, and the next line wraps the result: 29 becomes 31, then 1.
  if (month <= 2) age += 2;
  const int shown = static_cast<int>(FloorMod(age, 30));  // 0..29
  out << prefix;
  // A picture always takes two digits (moon04.png); the text drops a leading zero ("4").
  if (shown >= 10 || style == MoonStyle::Picture) out << static_cast<wchar_t>(L'0' + shown / 10);
  out << static_cast<wchar_t>(L'0' + shown % 10);
  if (style == MoonStyle::Picture) out << L".png\">";
}

wxString View::GetMoonAge(const wxString& time, const wxString& mode) const {
  wxString prefix;
  const MoonStyle style = MoonStyleOf(mode, prefix);
  wxString age;
  AppendMoonAge(age, time, style, prefix);
  return age;
}

wxString View::BuildHyperlinkHtml(const wxString& field) const {
  if (field.empty()) return wxString();
  const wxString mark(record::kLineBreak);
  wxString prefix = "<br>";
  wxString name;
  wxString target;
  // In the four-token form the first token is a flag, and only "1" keeps the leading <br>; the
  // two-token form is name and target with the <br>.
  if (CountTokens(field, mark) == 4) {
    if (GetToken(field, mark, 0) != "1") prefix.clear();
    name = GetToken(field, mark, 1);
    target = GetToken(field, mark, 2);
  } else {
    name = GetToken(field, mark, 0);
    target = GetToken(field, mark, 1);
  }
  wxString html = prefix;
  html << L"<a href=\"";
  EscapeHtml(target, html);
  html << L"\">";
  EscapeHtml(name, html);
  html << L"</a>\n";
  return html;
}

wxString FittedPicture(const wxString& path, const wxString& link) {
  wxString tag;
  if (!link.empty()) tag << L"<a href=\"" << link << L"\">";
  const int width = pictures::HeaderSize(path).x;
  // The limit is the picture's own width while the img fills it at 100%, so the picture shrinks in
  // a narrower view but never grows past its size.
  if (width > 0) {
    tag << L"<" << kWidthLimitTag << L" max=" << width << L"><img width=\"100%\" src=\"" << path << L"\"></"
        << kWidthLimitTag << L">";
  } else {
    tag << L"<img src=\"" << path << L"\">";
  }
  if (!link.empty()) tag << L"</a>";
  return tag;
}

wxString View::ResolveDecorationImage(const wxString& path) const {
  const wxString expanded = ExpandPlaceholders(path);
  // A path whose file is missing falls back to the design's default picture.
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
  // ToCDouble needs the whole text to be a number, so "120px" fails and is read by the record
  // format's leading-number rule.
  if (!size.ToCDouble(&s)) s = static_cast<double>(record::ReadLeadingNumber(size));
  // !(s > 0) also rejects NaN.
  if (w <= 0 || h <= 0 || !(s > 0) || !std::isfinite(s)) {
    width = wxString::Format("%d", w);
    height = wxString::Format("%d", h);
    return;
  }
  const double rw = w / s;
  const double rh = h / s;
  // The larger ratio sets the longer side to s: 800x600 with s = 200 gives ratios 4 and 3, and so
  // 200x150.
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
  // An unreadable picture reads as 0 x 0, so it is never larger than a size that is not negative.
  return w > s || h > s;
}

wxString View::GetMonthOfDataFile(const wxString& name) const {
  // "201909.txt" has its "." at index 6, and Mid(4, 2) gives "09"; the digits themselves are not
  // checked.
  if (name.length() < 7 || name[6] != '.') return wxString();
  return name.Mid(4, 2);
}

wxString View::InsertEvery(int width, const wxString& text, const wxString& separator) const {
  wxString result;
  long long count = 0;
  // A long long holds 2 x width without int overflow. With a width of 0 or less, a separator
  // follows every character.
  const long long limit = 2LL * width;
  for (const wxUniChar c : text) {
    result << c;
    // For width 3 the limit is 6: six ASCII characters or three others come before each separator.
    // A text that ends exactly on the limit ends with a separator.
    count += c.GetValue() < 128 ? 1 : 2;
    if (count >= limit) {
      result << separator;
      count = 0;
    }
  }
  return result;
}

wxString View::WrapLines(int width, const wxString& text) const { return InsertEvery(width, text, "\n"); }
