// The record bodies of the four page layouts: the diary text cut into display lines, the first
// lines beside (or above) the picture, the rest below it, keywords and time or moon age.

#include "engine/RecordFormat.h"
#include "render/View.h"

#include <wx/filefn.h>

#include <string>

namespace {

constexpr wchar_t kYenSign = 0xFFE5;     // full-width yen sign shown for a backslash
constexpr int kLaterWidth = 73;

// Wide texts throughout: a narrow one appended to a wxString goes through the C library's
// converter each time, and a page writes these for every record.
const wchar_t* const kTableOpen = L"<table border=0 cellspacing=0 cellpadding=6><tr><td>";
const wchar_t* const kTableClose = L"</td></tr></table>";
const wchar_t* const kSmallRightOpen = L"<div align=right><font size=-1>";
const wchar_t* const kSmallRightClose = L"&nbsp;&nbsp;</font></div>";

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
    if (count > limit || last == record::kLineBreak) {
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

// The picture centred, linked to the original when the record asks and has one; "" when there is
// no picture file to show.
wxString PictureBlock(const wxString& display, const wxString& original, bool linked) {
  if (display.empty() || !wxFileExists(display)) return wxString();
  wxString picture = L"<div align=\"center\">";
  if (linked && !original.empty()) {
    picture << L"<a href=\"" << original << L"\"><img src=\"" << display << L"\"></a>";
  } else {
    picture << L"<img src=\"" << display << L"\">";
  }
  picture << L"</div>";
  return picture;
}

// The display lines of the diary text: those beside (or above) the picture and those below it.
struct TextParts {
  wxString beside;
  wxString below;
};

// Beside a picture on the left or right the first ten lines are narrower; the lines past them go
// below the picture. A record without a picture path keeps all its lines together.
TextParts SplitAtPicture(const wxString& diary, const wxString& position, bool pictureShown, bool hasPicturePath) {
  size_t firstCount = 5;
  int firstWidth = kLaterWidth;
  if (position != L"C" && pictureShown) {
    firstCount = 10;
    firstWidth = 44;
  }
  const wxArrayString displayLines = SplitDisplayLines(diary, firstCount, firstWidth);
  TextParts parts;
  for (size_t i = 0; i < displayLines.size(); ++i) {
    const bool first = displayLines.size() < firstCount || !hasPicturePath || i < firstCount;
    (first ? parts.beside : parts.below) << displayLines[i] << L'\n';
  }
  return parts;
}

// The multi diary layout always opens a record with its theme; the multi Toki layout in header mode
// "D" (or none).
bool ThemeGoesFirst(bool multiDiary, bool multiToki, const wxString& headerMode) {
  if (multiToki) return headerMode == L"D" || headerMode.empty();
  return multiDiary;
}

// The keyword items in parentheses; "" without keywords.
wxString KeywordsText(const wxString& keyField) {
  if (keyField.empty()) return wxString();
  wxString items = keyField;
  items.Replace(wxString(record::kItemEnd), L" ");
  return L"&nbsp;(" + items + L")&nbsp;";
}

// The record table (text and picture as the position puts them), then a table of the lines below
// the picture; the hyperlink line closes whichever table holds the last text.
wxString RecordTables(const wxString& picture, const wxString& position, const TextParts& parts,
                      const wxString& link) {
  const wxString text = parts.below.empty() ? parts.beside + link : parts.beside;
  wxString tables = kTableOpen;
  if (picture.empty()) {
    tables << text;
  } else if (position == L"L") {
    tables << picture << L"</td><td>" << text;
  } else if (position == L"R") {
    tables << text << L"</td><td>" << picture;
  } else {
    tables << text << L"<p></p>" << picture;
  }
  tables << kTableClose;
  if (!parts.below.empty()) tables << kTableOpen << parts.below << link << kTableClose;
  return tables;
}

// The keyword and time line above a diary body.
wxString KeywordAndTimeLine(const wxString& keywords, const wxString& clock) {
  wxString head = kSmallRightOpen;
  if (!keywords.empty()) head << L"&nbsp;&nbsp;" << keywords;
  head << L"<b>&nbsp;&nbsp;" << clock << L"</b>" << kSmallRightClose;
  return head;
}

}  // namespace

wxString View::BuildDiaryBody(const wxString& record) const {
  return BuildBody(BodyKind::Diary, record, SettingsOfPage(wxArrayString()), wxString());
}

wxString View::BuildMultiDiaryBody(const wxString& record) const {
  return BuildBody(BodyKind::MultiDiary, record, SettingsOfPage(wxArrayString()), wxString());
}

wxString View::BuildTokiBody(const wxString& record, const wxArrayString& lines) const {
  return BuildBody(BodyKind::Toki, record, SettingsOfPage(lines), wxString());
}

wxString View::BuildMultiTokiBody(const wxString& record, const wxArrayString& lines,
                                  const wxString& headerMode) const {
  return BuildBody(BodyKind::MultiToki, record, SettingsOfPage(lines), headerMode);
}

wxString View::BuildBody(BodyKind kind, const wxString& record, const PageSettings& page,
                         const wxString& headerMode) const {
  const bool diaryKind = kind == BodyKind::Diary || kind == BodyKind::MultiDiary;
  wxString display;
  wxString original;
  PicturePaths(kind, record, display, original);
  const wxString picture = PictureBlock(display, original, GetRecordField(record, L"linkphoto") == L"True");
  const wxString position = GetRecordField(record, L"position");

  TextParts parts = SplitAtPicture(GetRecordField(record, L"diary"), position, !picture.empty(), !display.empty());
  if (ThemeGoesFirst(kind == BodyKind::MultiDiary, kind == BodyKind::MultiToki, headerMode))
    parts.beside = L"\n<b>" + GetRecordField(record, L"theme") + L"</b>\n" + parts.beside;
  const bool yenSign = !diaryKind || page.language == L"ja_JP";
  parts.beside = TextPartHtml(parts.beside, yenSign);
  parts.below = TextPartHtml(parts.below, yenSign);

  const wxString keywords = KeywordsText(GetRecordField(record, L"key"));
  const wxString link = BuildHyperlinkHtml(GetRecordField(record, L"hyperlink"));
  const wxString tables = RecordTables(picture, position, parts, link);
  const wxString time = GetRecordField(record, L"time");
  if (diaryKind) return KeywordAndTimeLine(keywords, GetToken(time, L" ", 2)) + tables;
  return tables + KeywordAndMoonLines(keywords, time, page.moonMode);
}

void View::PicturePaths(BodyKind kind, const wxString& record, wxString& display, wxString& original) const {
  display.clear();
  original.clear();
  // Only plain file names are used: a field naming a place outside the picture folder shows no picture.
  const wxString image = GetRecordField(record, L"image");
  if (!IsPlainFileName(image)) return;
  // An editor's staged display copy lives in the working folder.
  const wxString folder = kind != BodyKind::Diary && image.Contains(L"_dia.") ? wxGetCwd()
                                                                             : GetImageDirOfYear(GetYearOf(image));
  display = folder + m_separator + image;
  const wxString imageOrg = GetRecordField(record, L"imageorg");
  if (IsPlainFileName(imageOrg)) original = folder + m_separator + imageOrg;
}

wxString View::TextPartHtml(const wxString& part, bool yenSign) const {
  wxString html = part;
  html.Replace(wxString(record::kLineBreak), L"<br>");
  if (yenSign) html.Replace(L"\\", wxString(kYenSign));
  return ReplaceEmojiMarkers(html, m_openMarker, m_closeMarker, L"<img width=15 height=15 src=\"" + m_emojiDir,
                             L".gif\">");
}

wxString View::KeywordAndMoonLines(const wxString& keywords, const wxString& time,
                                   const wxString& moonMode) const {
  const bool withMoon = moonMode != L"NULL";
  wxString tail;
  if (!keywords.empty() && withMoon) {
    tail << kSmallRightOpen << keywords << GetMoonAge(time, moonMode) << kSmallRightClose;
  } else {
    if (!keywords.empty()) tail << kSmallRightOpen << keywords << kSmallRightClose;
    if (withMoon) tail << kSmallRightOpen << GetMoonAge(time, moonMode) << kSmallRightClose;
  }
  return tail;
}
