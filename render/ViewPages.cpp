// The four page layouts. The diary layouts put one decoration frame, one header and one footer
// around all records of the page; the Toki layouts give every record its own frame and header and
// a separator after it. An empty record list gives the page frame around the empty text. A page
// is written into one buffer, sized for it once.

#include "engine/Pictures.h"
#include "engine/RecordFormat.h"
#include "render/PageRecord.h"
#include "render/View.h"

namespace {

const wchar_t* const kHeaderOpen =
    L"<table border=0 cellspacing=0 cellpadding=6><tr><td><font size=+1><b>&nbsp;&nbsp;";
// The heading stays with what follows it on a printed page (kKeepWithNextTag).
const wchar_t* const kKeepOpen = L"<keepwithnext>";
const wchar_t* const kKeepClose = L"</keepwithnext>";

struct DecorationFrame {
  bool shown = false;
  wxString opening;  // frame table and top picture
  wxString closing;  // bottom picture, end of the table and the space after it
};

// Room for a page of these records: its text is about twice theirs (markup, picture paths of
// emoji tags), and a page of many records grown step by step would be copied again and again.
size_t PageRoom(const wxArrayString& records) {
  size_t length = 1024;
  for (const wxString& record : records) length += 2 * record.length() + 640;
  return length;
}

}  // namespace

// ---- headers and footers ----

View::PageSettings View::SettingsOfPage(const wxArrayString& lines) const {
  PageSettings page;
  page.language = GetLanguage();
  page.weatherTransparent = GetDesignValue(lines, L"VIEW_WEATHER_TRANSPARENT") == L"YES";
  const wxString moonMode = GetDesignValue(lines, L"VIEW_MOON_AGE");
  page.moonLine = moonMode != L"NULL";
  page.moon = MoonStyleOf(moonMode, page.moonPrefix);
  page.emojiOpen = L"<img width=15 height=15 src=\"" + m_emojiDir;
  return page;
}

wxString View::WeatherPictureOf(const wxString& weather, bool transparent) const {
  return transparent ? GetWeatherImage(weather) : GetWeatherImageOpaque(weather);
}

void View::AppendHeader(wxString& out, const PageRecord& record, const PageSettings& page,
                        const wxString& mode) const {
  const wxString heading = FormatTimeTextForLanguage(record.time, page.language);
  const int weather = record::WeatherNumberOf(record.weather);
  out << kKeepOpen << kHeaderOpen;
  if (mode == L"L") {
    wxString theme = record.theme;
    theme.Replace(wxString(record::kLineBreak), L"<br>");
    out << theme << L"</b></font></td></tr></table>\n";
    out << L"<div align=right>" << heading;
    if (weather != 0) out << L" " << GetWeatherName(record.weather);
    out << L"&nbsp;&nbsp;</div>" << kKeepClose << L"\n";
    return;
  }
  out << heading << L"</b></font>";
  if (weather != 0) {
    wxString& picture = page.weatherPictures[weather - 1];
    if (picture.empty()) picture = WeatherPictureOf(record.weather, page.weatherTransparent);
    out << L"</td><td><img width=22 height=22 src=\"" << picture << L"\">";
  }
  out << L"</td></tr></table>" << kKeepClose << L"\n";
}

wxString View::BuildDiaryHeader(const wxString& record, const wxArrayString& lines) const {
  wxString header;
  AppendHeader(header, PageRecord(*this, record), SettingsOfPage(lines), L"D");
  return header;
}

wxString View::BuildMultiDiaryHeader(const wxString& record, const wxArrayString& lines) const {
  return BuildDiaryHeader(record, lines);
}

wxString View::BuildTokiHeader(const wxString& record, const wxArrayString& lines) const {
  const PageRecord fields(*this, record);
  wxString header;
  AppendHeader(header, fields, SettingsOfPage(lines), fields.title);
  return header;
}

wxString View::BuildMultiTokiHeader(const wxString& record, const wxArrayString& lines,
                                    const wxString& headerMode) const {
  wxString header;
  AppendHeader(header, PageRecord(*this, record), SettingsOfPage(lines), headerMode);
  return header;
}

wxString View::BuildDiaryFooter(const wxString& record, const wxArrayString& lines) const {
  const wxString mode = GetDesignValue(lines, L"VIEW_MOON_AGE");
  if (mode == L"NULL") return wxString();
  wxString footer = L"<div align=right><font size=-1>";
  footer << GetMoonAge(GetRecordField(record, L"time"), mode) << L"&nbsp;&nbsp;</font></div>";
  return footer;
}

wxString View::BuildMultiDiaryFooter(const wxString& record, const wxArrayString& lines) const {
  return BuildDiaryFooter(record, lines);
}

// ---- record lists ----

namespace {

// The frame and its pictures take the width of the view, up to the pictures' own 550 pixels: in a
// narrow pane the pictures shrink (keeping their proportions) and the text wraps at the pane's
// edge instead of at 550. The width limit is the HTML view's own tag; elsewhere the frame simply
// takes the whole width.
DecorationFrame MakeFrame(const View& view, const wxArrayString& lines) {
  DecorationFrame frame;
  frame.shown = view.GetDesignValue(lines, "VIEW_DECORATION") == "YES";
  if (!frame.shown) return frame;
  const wxString top = view.ResolveDecorationImage(view.GetDesignValue(lines, "VIEW_IMAGE_TOP"));
  const wxString bottom =
      view.ResolveDecorationImage(view.GetDesignValue(lines, "VIEW_IMAGE_BUTTOM"));
  frame.opening << "<" << kWidthLimitTag << " max=" << kDecorationWidth
                << "><table width=\"100%\" border=0 cellspacing=0 cellpadding=0 bgcolor="
                << view.GetDesignValue(lines, "VIEW_COLOR_DECO_BACK") << " ><tr><td>";
  if (!top.empty()) frame.opening << "<img width=\"100%\" src=\"" << top << "\">";
  if (!bottom.empty()) frame.closing << "<img width=\"100%\" src=\"" << bottom << "\">";
  frame.closing << "</td></tr></table></" << kWidthLimitTag << "><br><br>";
  return frame;
}

}  // namespace

wxString View::SeparatorOf(const wxArrayString& lines, bool resolvePicture) const {
  const wxString kind = GetDesignValue(lines, L"VIEW_SEPARATOR");
  if (kind.empty() || kind == L"HR") return L"<hr>";
  if (kind != L"IMG") return wxString();
  const wxString picture = GetDesignValue(lines, L"VIEW_IMAGE_SEPARATOR");
  return FittedPicture(resolvePicture ? ResolveDecorationImage(picture) : picture);
}

void View::AppendDiaryRecords(wxString& out, BodyKind kind, const wxArrayString& records,
                              const wxArrayString& lines) const {
  if (records.empty()) return;
  const wxString separator = SeparatorOf(lines, false);
  const DecorationFrame frame = MakeFrame(*this, lines);
  const PageSettings page = SettingsOfPage(lines);
  out << frame.opening;
  AppendHeader(out, PageRecord(*this, records[0]), page, L"D");
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out << separator;
    AppendBody(out, kind, PageRecord(*this, records[i]), page, wxString());
  }
  out << BuildDiaryFooter(records[0], lines);
  out << frame.closing;
}

void View::AppendTokiRecords(wxString& out, BodyKind kind, const wxArrayString& records,
                             const wxArrayString& lines, const wxString& headerMode) const {
  if (records.empty()) return;
  const wxString separator = SeparatorOf(lines, true);
  const DecorationFrame frame = MakeFrame(*this, lines);
  const PageSettings page = SettingsOfPage(lines);
  for (const wxString& line : records) {
    const PageRecord record(*this, line);
    out << frame.opening;
    // The Toki layout takes each record's own header mode; the multi Toki layout the caller's.
    AppendHeader(out, record, page, kind == BodyKind::Toki ? record.title : headerMode);
    AppendBody(out, kind, record, page, kind == BodyKind::Toki ? wxString() : headerMode);
    out << separator << frame.closing;
  }
}

// A record list goes by its layout to the diary or the Toki records.
void View::AppendRecords(wxString& out, BodyKind kind, const wxArrayString& records, const wxArrayString& lines,
                         const wxString& headerMode) const {
  if (kind == BodyKind::Diary || kind == BodyKind::MultiDiary) {
    AppendDiaryRecords(out, kind, records, lines);
  } else {
    AppendTokiRecords(out, kind, records, lines, headerMode);
  }
}

wxString View::RecordsText(BodyKind kind, const wxArrayString& records, const wxArrayString& lines,
                           const wxString& headerMode) const {
  wxString text;
  text.reserve(PageRoom(records));
  AppendRecords(text, kind, records, lines, headerMode);
  return text;
}

wxString View::BuildDiaryRecords(const wxArrayString& records, const wxArrayString& lines) const {
  return RecordsText(BodyKind::Diary, records, lines, wxString());
}

wxString View::BuildMultiDiaryRecords(const wxArrayString& records,
                                      const wxArrayString& lines) const {
  return RecordsText(BodyKind::MultiDiary, records, lines, wxString());
}

wxString View::BuildTokiRecords(const wxArrayString& records, const wxArrayString& lines) const {
  return RecordsText(BodyKind::Toki, records, lines, wxString());
}

wxString View::BuildMultiTokiRecords(const wxArrayString& records, const wxArrayString& lines,
                                     const wxString& headerMode) const {
  return RecordsText(BodyKind::MultiToki, records, lines, headerMode);
}

// ---- whole pages ----

wxString View::WholePage(BodyKind kind, const wxArrayString& records, const wxArrayString& lines,
                         const wxString& headerMode) const {
  wxString page = PageHead(lines);
  page.reserve(page.length() + PageRoom(records));
  AppendRecords(page, kind, records, lines, headerMode);
  page << kPageTail;
  return page;
}

wxString View::BuildDiaryPage(const wxArrayString& records, const wxArrayString& lines) const {
  return WholePage(BodyKind::Diary, records, lines, wxString());
}

wxString View::BuildMultiDiaryPage(const wxArrayString& records, const wxArrayString& lines) const {
  return WholePage(BodyKind::MultiDiary, records, lines, wxString());
}

wxString View::BuildTokiPage(const wxArrayString& records, const wxArrayString& lines) const {
  return WholePage(BodyKind::Toki, records, lines, wxString());
}

wxString View::BuildMultiTokiPage(const wxArrayString& records, const wxArrayString& lines,
                                  const wxString& headerMode) const {
  return WholePage(BodyKind::MultiToki, records, lines, headerMode);
}
