// The four page layouts. The diary layouts put one decoration frame, one header and one footer
// around all records of the page; the Toki layouts give every record its own frame and header and
// a separator after it. An empty record list gives the page frame around the empty text.

#include "engine/RecordFormat.h"
#include "render/View.h"

namespace {

const wchar_t* const kHeaderOpen =
    L"<table border=0 cellspacing=0 cellpadding=6><tr><td><font size=+1><b>&nbsp;&nbsp;";

struct DecorationFrame {
  bool shown = false;
  wxString opening;  // frame table and top picture
  wxString closing;  // bottom picture, end of the table and the space after it
};

}  // namespace

// ---- headers and footers ----

View::PageSettings View::SettingsOfPage(const wxArrayString& lines) const {
  PageSettings page;
  page.language = GetLanguage();
  page.weatherTransparent = GetDesignValue(lines, L"VIEW_WEATHER_TRANSPARENT") == L"YES";
  page.moonMode = GetDesignValue(lines, L"VIEW_MOON_AGE");
  return page;
}

wxString View::WeatherPictureOf(const wxString& weather, bool transparent) const {
  return transparent ? GetWeatherImage(weather) : GetWeatherImageOpaque(weather);
}

wxString View::BuildHeaderInMode(const wxString& record, const PageSettings& page, const wxString& mode) const {
  const wxString heading = FormatTimeTextForLanguage(GetRecordField(record, L"time"), page.language);
  const wxString weather = GetRecordField(record, L"weather");
  const wxString weatherPicture = WeatherPictureOf(weather, page.weatherTransparent);
  wxString header = kHeaderOpen;
  if (mode == L"L") {
    wxString theme = GetRecordField(record, L"theme");
    theme.Replace(wxString(record::kLineBreak), L"<br>");
    header << theme << L"</b></font></td></tr></table>\n";
    header << L"<div align=right>" << heading;
    if (!weatherPicture.empty()) header << L" " << GetWeatherName(weather);
    header << L"&nbsp;&nbsp;</div>\n";
    return header;
  }
  header << heading << L"</b></font>";
  if (!weatherPicture.empty()) {
    header << L"</td><td><img width=22 height=22 src=\"" << weatherPicture << L"\">";
  }
  header << L"</td></tr></table>\n";
  return header;
}

wxString View::BuildDiaryHeader(const wxString& record, const wxArrayString& lines) const {
  return BuildHeaderInMode(record, SettingsOfPage(lines), L"D");
}

wxString View::BuildMultiDiaryHeader(const wxString& record, const wxArrayString& lines) const {
  return BuildHeaderInMode(record, SettingsOfPage(lines), L"D");
}

wxString View::BuildTokiHeader(const wxString& record, const wxArrayString& lines) const {
  return BuildHeaderInMode(record, SettingsOfPage(lines), GetRecordField(record, L"title"));
}

wxString View::BuildMultiTokiHeader(const wxString& record, const wxArrayString& lines,
                                    const wxString& headerMode) const {
  return BuildHeaderInMode(record, SettingsOfPage(lines), headerMode);
}

wxString View::BuildDiaryFooter(const wxString& record, const wxArrayString& lines) const {
  const wxString mode = GetDesignValue(lines, "VIEW_MOON_AGE");
  if (mode == "NULL") return wxString();
  return "<div align=right><font size=-1>" + GetMoonAge(GetRecordField(record, "time"), mode) +
         "&nbsp;&nbsp;</font></div>";
}

wxString View::BuildMultiDiaryFooter(const wxString& record, const wxArrayString& lines) const {
  return BuildDiaryFooter(record, lines);
}

// ---- record lists ----

namespace {

DecorationFrame MakeFrame(const View& view, const wxArrayString& lines) {
  DecorationFrame frame;
  frame.shown = view.GetDesignValue(lines, "VIEW_DECORATION") == "YES";
  if (!frame.shown) return frame;
  const wxString top = view.ResolveDecorationImage(view.GetDesignValue(lines, "VIEW_IMAGE_TOP"));
  const wxString bottom =
      view.ResolveDecorationImage(view.GetDesignValue(lines, "VIEW_IMAGE_BUTTOM"));
  frame.opening << "<table width=100 border=0 cellspacing=0 cellpadding=0 bgcolor="
                << view.GetDesignValue(lines, "VIEW_COLOR_DECO_BACK") << " ><tr><td>";
  if (!top.empty()) {
    frame.opening << "<img width=550  height=" << view.GetImageHeight(top) << " src=\"" << top
                  << "\">";
  }
  if (!bottom.empty()) {
    frame.closing << "<img width=550 height=" << view.GetImageHeight(bottom) << " src=\"" << bottom
                  << "\">";
  }
  frame.closing << "</td></tr></table><br><br>";
  return frame;
}

// The separator kind of VIEW_SEPARATOR: an empty value counts as "HR".
wxString SeparatorKind(const View& view, const wxArrayString& lines) {
  const wxString kind = view.GetDesignValue(lines, "VIEW_SEPARATOR");
  return kind.empty() ? wxString("HR") : kind;
}

}  // namespace

wxString View::BuildDiaryRecordsWith(BodyKind kind, const wxArrayString& records,
                                     const wxArrayString& lines) const {
  if (records.empty()) return wxString();
  const wxString separatorKind = SeparatorKind(*this, lines);
  wxString separator;
  if (separatorKind == "HR") {
    separator = "<hr>";
  } else if (separatorKind == "IMG") {
    separator = "<img src=\"" + GetDesignValue(lines, "VIEW_IMAGE_SEPARATOR") + "\">";
  }
  const DecorationFrame frame = MakeFrame(*this, lines);

  const PageSettings page = SettingsOfPage(lines);
  wxString text = frame.opening;
  text << BuildHeaderInMode(records[0], page, L"D");
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text << separator;
    text << BuildBody(kind, records[i], page, wxString());
  }
  text << BuildDiaryFooter(records[0], lines);
  text << frame.closing;
  return text;
}

wxString View::BuildTokiRecordsWith(BodyKind kind, const wxArrayString& records,
                                    const wxArrayString& lines, const wxString& headerMode) const {
  if (records.empty()) return wxString();
  const wxString separatorKind = SeparatorKind(*this, lines);
  wxString separator;
  if (separatorKind == "HR") {
    separator = "<hr>";
  } else if (separatorKind == "IMG") {
    separator = "<img src=\"" +
                ResolveDecorationImage(GetDesignValue(lines, "VIEW_IMAGE_SEPARATOR")) + "\">";
  }
  const DecorationFrame frame = MakeFrame(*this, lines);

  const PageSettings page = SettingsOfPage(lines);
  wxString text;
  for (const wxString& record : records) {
    text << frame.opening;
    if (kind == BodyKind::Toki) {
      text << BuildHeaderInMode(record, page, GetRecordField(record, L"title"))
           << BuildBody(kind, record, page, wxString());
    } else {
      text << BuildHeaderInMode(record, page, headerMode) << BuildBody(kind, record, page, headerMode);
    }
    text << separator << frame.closing;
  }
  return text;
}

wxString View::BuildDiaryRecords(const wxArrayString& records, const wxArrayString& lines) const {
  return BuildDiaryRecordsWith(BodyKind::Diary, records, lines);
}

wxString View::BuildMultiDiaryRecords(const wxArrayString& records,
                                      const wxArrayString& lines) const {
  return BuildDiaryRecordsWith(BodyKind::MultiDiary, records, lines);
}

wxString View::BuildTokiRecords(const wxArrayString& records, const wxArrayString& lines) const {
  return BuildTokiRecordsWith(BodyKind::Toki, records, lines, wxString());
}

wxString View::BuildMultiTokiRecords(const wxArrayString& records, const wxArrayString& lines,
                                     const wxString& headerMode) const {
  return BuildTokiRecordsWith(BodyKind::MultiToki, records, lines, headerMode);
}

// ---- whole pages ----

wxString View::BuildDiaryPage(const wxArrayString& records, const wxArrayString& lines) const {
  return WrapPage(BuildDiaryRecords(records, lines), lines);
}

wxString View::BuildMultiDiaryPage(const wxArrayString& records, const wxArrayString& lines) const {
  return WrapPage(BuildMultiDiaryRecords(records, lines), lines);
}

wxString View::BuildTokiPage(const wxArrayString& records, const wxArrayString& lines) const {
  return WrapPage(BuildTokiRecords(records, lines), lines);
}

wxString View::BuildMultiTokiPage(const wxArrayString& records, const wxArrayString& lines,
                                  const wxString& headerMode) const {
  return WrapPage(BuildMultiTokiRecords(records, lines, headerMode), lines);
}
