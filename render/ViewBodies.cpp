// The record bodies of the four page layouts: the diary text cut into display lines, the first
// lines beside (or above) the picture, the rest below it, keywords and time or moon age.

#include "render/View.h"

#include <wx/filefn.h>

#include <string>

namespace {

constexpr wchar_t kLineBreak = 0x0008;   // stored line break of the diary text
constexpr wchar_t kItemEnd = 0x000B;     // ends each keyword item
constexpr wchar_t kYenSign = 0xFFE5;     // full-width yen sign shown for a backslash
constexpr int kLaterWidth = 73;

const char* const kTableOpen = "<table border=0 cellspacing=0 cellpadding=6><tr><td>";
const char* const kTableClose = "</td></tr></table>";
const char* const kSmallRightOpen = "<div align=right><font size=-1>";
const char* const kSmallRightClose = "&nbsp;&nbsp;</font></div>";

int ColumnWeight(wchar_t c) { return static_cast<unsigned long>(c) < 128 ? 1 : 2; }

// Cuts the diary text into display lines. The first `firstCount` lines end when their column count
// exceeds `firstWidth`, later ones beyond 73; a stored line break ends a line and stays on it. An
// emoji tag moves as one unit of one column. The text's last character always closes the line in
// hand, so a text whose last character ends a line gets an empty last line.
wxArrayString SplitDisplayLines(const wxString& text, size_t firstCount, int firstWidth) {
  const std::wstring chars = text.ToStdWstring();
  const size_t length = chars.length();
  wxArrayString lines;
  std::wstring current;
  int count = 0;
  for (size_t i = 0; i < length; ++i) {
    wchar_t last = chars[i];
    count += ColumnWeight(last);
    current += last;
    if (last == L'_' && i + 1 < length && chars[i + 1] == L'[') {
      const size_t end = i + 7 < length ? i + 7 : length - 1;
      current.append(chars, i + 1, end - i);
      i = end;
      last = chars[i];
    }
    const int limit = lines.size() < firstCount ? firstWidth : kLaterWidth;
    if (count > limit || last == kLineBreak) {
      lines.Add(wxString(current));
      current.clear();
      count = 0;
    }
    if (i == length - 1) {
      lines.Add(wxString(current));
      current.clear();
    }
  }
  return lines;
}

// Replaces every `marker` of the text's own characters, never inside text put in before.
wxString ReplaceEmojiMarkers(const wxString& text, const wxString& open, const wxString& close,
                             const wxString& openTag, const wxString& closeTag) {
  wxString result;
  size_t start = 0;
  while (true) {
    const size_t found = text.find(open, start);
    wxString piece = text.substr(start, found == wxString::npos ? wxString::npos : found - start);
    piece.Replace(close, closeTag);
    result << piece;
    if (found == wxString::npos) break;
    result << openTag;
    start = found + open.length();
  }
  return result;
}

}  // namespace

wxString View::BuildDiaryBody(const wxString& record) const {
  return BuildBody(BodyKind::Diary, record, wxArrayString(), wxString());
}

wxString View::BuildMultiDiaryBody(const wxString& record) const {
  return BuildBody(BodyKind::MultiDiary, record, wxArrayString(), wxString());
}

wxString View::BuildTokiBody(const wxString& record, const wxArrayString& lines) const {
  return BuildBody(BodyKind::Toki, record, lines, wxString());
}

wxString View::BuildMultiTokiBody(const wxString& record, const wxArrayString& lines,
                                  const wxString& headerMode) const {
  return BuildBody(BodyKind::MultiToki, record, lines, headerMode);
}

wxString View::BuildBody(BodyKind kind, const wxString& record, const wxArrayString& lines,
                         const wxString& headerMode) const {
  const bool diaryKind = kind == BodyKind::Diary || kind == BodyKind::MultiDiary;
  const wxString image = GetRecordField(record, "image");
  const wxString imageOrg = GetRecordField(record, "imageorg");
  const wxString position = GetRecordField(record, "position");

  // 1. Picture paths: an editor's staged display copy lives in the working folder. Only plain file
  // names are used: a field naming a place outside the picture folder shows no picture.
  wxString display;
  wxString original;
  if (IsPlainFileName(image)) {
    wxString folder;
    if (kind != BodyKind::Diary && image.Contains("_dia.")) {
      folder = wxGetCwd();
    } else {
      folder = GetImageDirOfYear(GetYearOf(image));
    }
    display = folder + m_separator + image;
    if (IsPlainFileName(imageOrg)) original = folder + m_separator + imageOrg;
  }

  // 2. Picture block.
  const bool pictureShown = !display.empty() && wxFileExists(display);
  wxString picture;
  if (pictureShown) {
    picture << "<div align=\"center\">";
    if (GetRecordField(record, "linkphoto") == "True" && !original.empty()) {
      picture << "<a href=\"" << original << "\"><img src=\"" << display << "\"></a>";
    } else {
      picture << "<img src=\"" << display << "\">";
    }
    picture << "</div>";
  }

  // 3.-5. Display lines, split into the part beside the picture and the part below it.
  size_t firstCount = 5;
  int firstWidth = kLaterWidth;
  if (position != "C" && pictureShown) {
    firstCount = 10;
    firstWidth = 44;
  }
  const wxArrayString displayLines =
      SplitDisplayLines(GetRecordField(record, "diary"), firstCount, firstWidth);
  wxString partA;
  wxString partB;
  for (size_t i = 0; i < displayLines.size(); ++i) {
    const bool first = displayLines.size() < firstCount || display.empty() || i < firstCount;
    (first ? partA : partB) << displayLines[i] << "\n";
  }

  // 6. Theme before the text.
  bool withTheme = kind == BodyKind::MultiDiary;
  if (kind == BodyKind::MultiToki) withTheme = headerMode == "D" || headerMode.empty();
  if (withTheme) partA = "\n<b>" + GetRecordField(record, "theme") + "</b>\n" + partA;

  // 7. Text conversions.
  const bool yenSign = !diaryKind || GetLanguage() == "ja_JP";
  const wxString openTag = "<img width=15 height=15 src=\"" + m_emojiDir;
  const wxString closeTag = ".gif\">";
  for (wxString* part : {&partA, &partB}) {
    part->Replace(wxString(kLineBreak), "<br>");
    if (yenSign) part->Replace("\\", wxString(kYenSign));
    *part = ReplaceEmojiMarkers(*part, m_openMarker, m_closeMarker, openTag, closeTag);
  }

  // 8., 9. Keywords and hyperlink line.
  const wxString keyField = GetRecordField(record, "key");
  wxString keywords;
  if (!keyField.empty()) {
    wxString items = keyField;
    items.Replace(wxString(kItemEnd), " ");
    keywords = "&nbsp;(" + items + ")&nbsp;";
  }
  const wxString link = BuildHyperlinkHtml(GetRecordField(record, "hyperlink"));

  // 10. Record table and the table of the later lines.
  const wxString text = partB.empty() ? partA + link : partA;
  wxString tables = kTableOpen;
  if (!pictureShown) {
    tables << text;
  } else if (position == "L") {
    tables << picture << "</td><td>" << text;
  } else if (position == "R") {
    tables << text << "</td><td>" << picture;
  } else {
    tables << text << "<p></p>" << picture;
  }
  tables << kTableClose;
  if (!partB.empty()) tables << kTableOpen << partB << link << kTableClose;

  const wxString time = GetRecordField(record, "time");
  if (diaryKind) {
    // 11. Keyword and time line above the tables.
    wxString head = kSmallRightOpen;
    if (!keywords.empty()) head << "&nbsp;&nbsp;" << keywords;
    head << "<b>&nbsp;&nbsp;" << GetToken(time, " ", 2) << "</b>" << kSmallRightClose;
    return head + tables;
  }

  // 12. Keyword and moon-age lines below the tables.
  const wxString moonMode = GetDesignValue(lines, "VIEW_MOON_AGE");
  const bool withMoon = moonMode != "NULL";
  wxString tail;
  if (!keywords.empty() && withMoon) {
    tail << kSmallRightOpen << keywords << GetMoonAge(time, moonMode) << kSmallRightClose;
  } else {
    if (!keywords.empty()) tail << kSmallRightOpen << keywords << kSmallRightClose;
    if (withMoon) tail << kSmallRightOpen << GetMoonAge(time, moonMode) << kSmallRightClose;
  }
  return tables + tail;
}
