// The record bodies of the four page layouts: the diary text cut into display lines, the first
// lines beside (or above) the picture, the rest below it, keywords and time or moon age. A body is
// written straight into the page's buffer: the text beside the picture and the text below it are
// each converted where they stand in the record line, in one pass.

#include "engine/RecordFormat.h"
#include "render/PageRecord.h"
#include "render/TextBreaks.h"
#include "render/View.h"

#include <wx/filefn.h>

namespace {

constexpr wchar_t kYenSign = 0xFFE5;     // full-width yen sign shown for a backslash
constexpr int kLaterWidth = 73;

// Wide texts throughout: a narrow one appended to a wxString goes through the C library's
// converter each time, and a page writes these for every record.
const wchar_t* const kTableOpen = L"<table border=0 cellspacing=0 cellpadding=6><tr><td>";
const wchar_t* const kTableClose = L"</td></tr></table>";
// A record's picture and its text share the view's whole width: beside the text the picture's
// cell takes at most this share, so a narrow pane shrinks the picture, never the text to a sliver.
const wchar_t* const kPictureTableOpen = L"<table width=\"100%\" border=0 cellspacing=0 cellpadding=6><tr>";
const wchar_t* const kPictureCellOpen = L"<td width=\"40%\">";
const wchar_t* const kSmallRightOpen = L"<div align=right><font size=-1>";
const wchar_t* const kSmallRightClose = L"&nbsp;&nbsp;</font></div>";
const wchar_t* const kKeepTogetherOpen = L"<keeptogether>";
const wchar_t* const kKeepTogetherClose = L"</keeptogether>";
// An emoji tag "_[v388]_": its marks (Config's m_openMarker and m_closeMarker), character by character.
constexpr wchar_t kOpen1 = L'_', kOpen2 = L'[', kClose1 = L']', kClose2 = L'_';
const wchar_t* const kEmojiClose = L".gif\">";
// A closing mark overlaps a following opening mark by its last character.
static_assert(kClose2 == kOpen1, "the emoji marks share the underscore");

int ColumnWeight(wchar_t c) { return static_cast<unsigned long>(c) < 128 ? 1 : 2; }

// Cuts the diary text into display lines, one at a time. The first `firstCount` lines end when
// their column count exceeds `firstWidth`, later ones beyond 73; a stored line break ends a line and
// stays on it. An emoji tag moves as one unit of one column. The text's last character always
// closes the line in hand, so a text whose last character ends a line gets an empty last line.
class DisplayLines {
 public:
  DisplayLines(const wchar_t* text, size_t length, size_t firstCount, int firstWidth)
      : m_text(text), m_length(length), m_firstCount(firstCount), m_firstWidth(firstWidth) {}

  // The next line as [begin, end) of the text; false when every line was given.
  bool Next(size_t& begin, size_t& end) {
    if (m_emptyLast) {
      m_emptyLast = false;
      begin = end = m_length;
      return true;
    }
    if (m_next >= m_length) return false;
    const int limit = m_done < m_firstCount ? m_firstWidth : kLaterWidth;
    int count = 0;
    for (size_t i = m_next; i < m_length; ++i) {
      wchar_t last = m_text[i];
      count += ColumnWeight(last);
      if (last == kOpen1 && i + 1 < m_length && m_text[i + 1] == kOpen2) {
        i = i + 7 < m_length ? i + 7 : m_length - 1;
        last = m_text[i];
      }
      const bool ended = count > limit || last == record::kLineBreak;
      if (ended || i == m_length - 1) {
        begin = m_next;
        end = i + 1;
        m_next = i + 1;
        ++m_done;
        m_emptyLast = ended && i == m_length - 1;
        return true;
      }
    }
    return false;
  }
  bool HasMore() const { return m_emptyLast || m_next < m_length; }

 private:
  const wchar_t* const m_text;
  const size_t m_length;
  const size_t m_firstCount;
  const int m_firstWidth;
  size_t m_next = 0;  // where the next line starts
  size_t m_done = 0;  // lines given so far
  bool m_emptyLast = false;
};

// The picture centred, linked to the original when the record asks and has one; "" when there is
// no picture file to show. It takes its own width where the pane has room and shrinks with the
// pane where it has not, so that the text beside it keeps its share and no pane scrolls sideways.
wxString PictureBlock(const wxString& display, const wxString& original, bool linked) {
  if (display.empty() || !wxFileExists(display)) return wxString();
  return L"<div align=\"center\">" + FittedPicture(display, linked ? original : wxString()) + L"</div>";
}

// The multi diary layout always opens a record with its theme; the multi Toki layout in header mode
// "D" (or none).
bool ThemeGoesFirst(bool multiDiary, bool multiToki, const wxString& headerMode) {
  if (multiToki) return headerMode == L"D" || headerMode.empty();
  return multiDiary;
}

// The keyword items in parentheses, each followed by a blank.
void AppendKeywords(wxString& out, const wxString& keyField) {
  out << L"&nbsp;(";
  const wchar_t* run = keyField.wx_str();
  const wchar_t* const end = run + keyField.length();
  for (const wchar_t* p = run; p < end; ++p) {
    if (*p != record::kItemEnd) continue;
    out.append(run, p - run);
    out << L' ';
    run = p + 1;
  }
  out.append(run, end - run);
  out << L")&nbsp;";
}

// Field 2 of the time at blanks: the time of day of a record time.
void AppendClock(wxString& out, const wxString& time) {
  const size_t first = time.find(L' ');
  if (first == wxString::npos) return;
  const size_t second = time.find(L' ', first + 1);
  if (second == wxString::npos) return;
  const size_t third = time.find(L' ', second + 1);
  out.append(time, second + 1, third == wxString::npos ? wxString::npos : third - second - 1);
}

// The keyword and time line above a diary body: the record's heading, which a print keeps with the
// body (kKeepWithNextTag).
void AppendKeywordAndTimeLine(wxString& out, const PageRecord& record) {
  out << L"<keepwithnext>" << kSmallRightOpen;
  if (!record.key.empty()) {
    out << L"&nbsp;&nbsp;";
    AppendKeywords(out, record.key);
  }
  out << L"<b>&nbsp;&nbsp;";
  AppendClock(out, record.time);
  out << L"</b>" << kSmallRightClose << L"</keepwithnext>";
}

}  // namespace

PageRecord::PageRecord(const Config& config, const wxString& line) {
  const wchar_t* const text = line.wx_str();
  const size_t length = line.length();
  // A current record: "5" and its fields in stored order, each ended by the field mark.
  if (length >= 2 && text[0] == L'5' && text[1] == record::kFieldEnd) {
    wxString* fields[record::kRecordKeyCount] = {};  // the id is not shown; the diary stays in place
    fields[record::kTimeKey] = &time;
    fields[record::kWeatherKey] = &weather;
    fields[record::kThemeKey] = &theme;
    fields[record::kKeywordKey] = &key;
    fields[record::kPositionKey] = &position;
    fields[record::kImageKey] = &image;
    fields[record::kImageOrgKey] = &imageorg;
    fields[record::kHyperlinkKey] = &hyperlink;
    size_t start = 2;
    for (int field = 0; field < record::kRecordKeyCount && start <= length; ++field) {
      const wchar_t* mark = wmemchr(text + start, record::kFieldEnd, length - start);
      const size_t end = mark ? static_cast<size_t>(mark - text) : length;
      if (field == record::kDiaryKey) {
        diary = text + start;
        diaryLength = end - start;
      } else if (fields[field]) {
        fields[field]->assign(text + start, end - start);
      }
      if (!mark) break;
      start = end + 1;
    }
    title = L"L";
    linkPhoto = true;
    return;
  }
  time = config.GetRecordField(line, L"time");
  weather = config.GetRecordField(line, L"weather");
  theme = config.GetRecordField(line, L"theme");
  title = config.GetRecordField(line, L"title");
  key = config.GetRecordField(line, L"key");
  position = config.GetRecordField(line, L"position");
  image = config.GetRecordField(line, L"image");
  imageorg = config.GetRecordField(line, L"imageorg");
  hyperlink = config.GetRecordField(line, L"hyperlink");
  linkPhoto = config.GetRecordField(line, L"linkphoto") == L"True";
  ownDiary = config.GetRecordField(line, L"diary");
  diary = ownDiary.wx_str();
  diaryLength = ownDiary.length();
}

wxString View::BuildDiaryBody(const wxString& record) const {
  wxString body;
  AppendBody(body, BodyKind::Diary, PageRecord(*this, record), SettingsOfPage(wxArrayString()), wxString());
  return body;
}

wxString View::BuildMultiDiaryBody(const wxString& record) const {
  wxString body;
  AppendBody(body, BodyKind::MultiDiary, PageRecord(*this, record), SettingsOfPage(wxArrayString()), wxString());
  return body;
}

wxString View::BuildTokiBody(const wxString& record, const wxArrayString& lines) const {
  wxString body;
  AppendBody(body, BodyKind::Toki, PageRecord(*this, record), SettingsOfPage(lines), wxString());
  return body;
}

wxString View::BuildMultiTokiBody(const wxString& record, const wxArrayString& lines,
                                  const wxString& headerMode) const {
  wxString body;
  AppendBody(body, BodyKind::MultiToki, PageRecord(*this, record), SettingsOfPage(lines), headerMode);
  return body;
}

// The record table holds the picture and the first display lines as the position puts them
// (left: picture first; right: picture after the text; otherwise below it); the lines past the
// first part go into a second table. The hyperlink line closes whichever table holds the last text.
void View::AppendBody(wxString& out, BodyKind kind, const PageRecord& record, const PageSettings& page,
                      const wxString& headerMode) const {
  const bool diaryKind = kind == BodyKind::Diary || kind == BodyKind::MultiDiary;
  wxString display;
  wxString original;
  PicturePaths(kind, record, display, original);
  const wxString picture = PictureBlock(display, original, record.linkPhoto);
  const bool pictureShown = !picture.empty();
  // A picture centred below the first lines goes on a printed page with the time line and those
  // lines (kKeepTogetherTag); one beside the text stands level with them already.
  const bool keptTogether = diaryKind && pictureShown && record.position != L"L" && record.position != L"R";
  if (keptTogether) out << kKeepTogetherOpen;
  if (diaryKind) AppendKeywordAndTimeLine(out, record);

  // Beside a picture on the left or right the first ten lines are narrower.
  size_t firstCount = 5;
  int firstWidth = kLaterWidth;
  if (record.position != L"C" && pictureShown) {
    firstCount = 10;
    firstWidth = 44;
  }
  // A record with a picture path sends the lines past the first part below it, shown or not.
  const bool cutAtPicture = !display.empty();
  const bool yenSign = !diaryKind || page.language == L"ja_JP";
  const bool left = pictureShown && record.position == L"L";
  const bool right = pictureShown && record.position == L"R";
  const wxString link = BuildHyperlinkHtml(record.hyperlink);

  if (!pictureShown) {
    out << kTableOpen;
  } else if (left) {
    out << kPictureTableOpen << kPictureCellOpen << picture << L"</td><td>";
  } else {
    out << kPictureTableOpen << L"<td>";
  }
  if (ThemeGoesFirst(kind == BodyKind::MultiDiary, kind == BodyKind::MultiToki, headerMode)) {
    out << L"\n<b>";
    AppendTextHtml(out, record.theme.wx_str(), record.theme.wx_str() + record.theme.length(), yenSign,
                   page.emojiOpen);
    out << L"</b>\n";
  }
  // The split only decides where the text beside (or above) the picture ends and the text below
  // it begins: its line ends add nothing to the page, which would show a blank inside a word.
  // The writer's own line breaks are "<br>". The text's end is set off from the hyperlink line.
  const wchar_t* const text = record.diary;
  const size_t length = record.diaryLength;
  size_t firstEnd = length;
  bool below = false;
  if (cutAtPicture) {
    DisplayLines lines(text, length, firstCount, firstWidth);
    size_t lineBegin = 0;
    size_t lineEnd = 0;
    firstEnd = 0;
    for (size_t shown = 0; shown < firstCount && lines.Next(lineBegin, lineEnd); ++shown) firstEnd = lineEnd;
    below = lines.HasMore();
    // A word that the last line beside the picture cuts goes below it whole.
    if (below) firstEnd = CutOutsideWord(text, length, lineBegin, firstEnd);
  }
  AppendTextHtml(out, text, text + firstEnd, yenSign, page.emojiOpen);
  if (!below) {
    if (length > 0) out << L'\n';
    out << link;
  }
  if (right) {
    out << L"</td>" << kPictureCellOpen << picture;
  } else if (pictureShown && !left) {
    out << L"<p></p>" << picture;
  }
  out << kTableClose;
  if (keptTogether) out << kKeepTogetherClose;
  if (below) {
    out << kTableOpen;
    AppendTextHtml(out, text + firstEnd, text + length, yenSign, page.emojiOpen);
    out << L'\n' << link << kTableClose;
  }
  if (!diaryKind) AppendKeywordAndMoonLines(out, record, page);
}

void View::PicturePaths(BodyKind kind, const PageRecord& record, wxString& display, wxString& original) const {
  display.clear();
  original.clear();
  // Only plain file names are used: a field naming a place outside the picture folder shows no picture.
  if (!IsPlainFileName(record.image)) return;
  // An editor's staged display copy lives in the working folder, its original beside it.
  if (kind != BodyKind::Diary && record.image.Contains(L"_dia.")) {
    display = wxGetCwd() + m_separator + record.image;
    if (IsPlainFileName(record.imageorg)) original = wxGetCwd() + m_separator + record.imageorg;
    return;
  }
  display = GetRecordPicturePath(record.image);
  original = GetRecordPicturePath(record.imageorg);
}

// One pass over the text: a stored line break becomes "<br>", a backslash the yen sign where asked,
// an emoji tag's opening mark the start of its picture tag and its closing mark the end. An opening
// mark wins over a closing mark that overlaps it ("]_[" keeps its "]"); marks without a partner
// are converted all the same.
void View::AppendTextHtml(wxString& out, const wchar_t* begin, const wchar_t* end, bool yenSign,
                          const wxString& emojiOpen) {
  const wchar_t* run = begin;
  for (const wchar_t* p = begin; p < end; ++p) {
    const wchar_t c = *p;
    const bool hasNext = p + 1 < end;
    if (c == record::kLineBreak) {
      out.append(run, p - run);
      out << L"<br>";
    } else if (c == L'\\' && yenSign) {
      out.append(run, p - run);
      out << kYenSign;
    } else if (c == kOpen1 && hasNext && p[1] == kOpen2) {
      out.append(run, p - run);
      out << emojiOpen;
      ++p;
    } else if (c == kClose1 && hasNext && p[1] == kClose2 && !(p + 2 < end && p[2] == kOpen2)) {
      out.append(run, p - run);
      out << kEmojiClose;
      ++p;
    } else {
      continue;
    }
    run = p + 1;
  }
  out.append(run, end - run);
}

void View::AppendKeywordAndMoonLines(wxString& out, const PageRecord& record, const PageSettings& page) {
  const bool withKeywords = !record.key.empty();
  if (withKeywords) {
    out << kSmallRightOpen;
    AppendKeywords(out, record.key);
    if (!page.moonLine) {
      out << kSmallRightClose;
      return;
    }
  } else if (page.moonLine) {
    out << kSmallRightOpen;
  } else {
    return;
  }
  AppendMoonAge(out, record.time, page.moon, page.moonPrefix);
  out << kSmallRightClose;
}
