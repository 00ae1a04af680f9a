#pragma once
// Turns record lines and view setting lines ("VIEW_..." key lines) into whole HTML pages in the
// four page layouts, with the shared building blocks: value lookup, the page frame, weather codes
// and pictures, the moon age, hyperlinks, decoration pictures and a few text helpers.

#include "engine/RecordFormat.h"
#include "render/Design.h"
#include "render/PageRecord.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The text with "&", "<", ">" and '"' as entities: safe as HTML or XML text and as an attribute value.
wxString EscapeHtml(const wxString& text);
// The same appended to `out`: a page writes many texts into one buffer.
void EscapeHtml(const wxString& text, wxString& out);

// A page limits the width of what it holds with <widthlimit max=N>...</widthlimit>: the HTML view
// lays the content out at the smaller of N pixels and its own width; other readers ignore the tag.
inline constexpr char kWidthLimitTag[] = "widthlimit";
// The decoration pictures are drawn for this width, and a frame is no wider.
inline constexpr int kDecorationWidth = 550;
// A record's heading (its date and time line) is marked <keepwithnext>...</keepwithnext>: a print
// never leaves it alone at a page's foot, apart from what follows it; a view shows it as it is.
inline constexpr char kKeepWithNextTag[] = "keepwithnext";
// A record whose picture stands centred below its first lines has its time line, those lines and
// the picture in <keeptogether>...</keeptogether>: a print puts them on one page where they fit on
// one, so that the time line goes with its picture; a view shows them as they are.
inline constexpr char kKeepTogetherTag[] = "keeptogether";

// A picture's tag at its own width, or narrower where the view (or the cell it stands in) is
// narrower: it shrinks with its proportions and never widens the page. `link`, when not empty, is
// the target the picture links to. A picture whose size cannot be read keeps its plain tag.
wxString FittedPicture(const wxString& path, const wxString& link = wxString());

class View : public Design {
 public:
  View();
  ~View() override;

  // <res>/emoji/v/ with a trailing separator: the folder of the emoji pictures "<code>.gif".
  wxString m_emojiDir;

  // ---- building blocks ----
  // Value of the first line holding the key (every "key=" removed), with "$(sys)" (design folder)
  // or else "$(user)" (diary folder) expanded; "" when no line holds the key.
  wxString GetDesignValue(const wxArrayString& lines, const wxString& key) const;
  // The whole page around a ready body: head, body colours or background picture, font colour.
  wxString WrapPage(const wxString& body, const wxArrayString& lines) const;
  // Paths of the transparent and opaque weather pictures of a code; "" for no code of the table.
  wxString GetWeatherImage(const wxString& code) const;
  wxString GetWeatherImageOpaque(const wxString& code) const;
  // The translated weather name of a code; "" for no code of the table.
  wxString GetWeatherName(const wxString& code) const;
  // The code of table row index + 1 (0 gives "Sun"); "" outside 0..29.
  wxString GetWeatherCodeAt(int index) const;
  // The moon age (0..29) of a record time as text ("Text"/"TEXT") or picture tag ("Img"/"IMAGE");
  // "" for any other mode.
  wxString GetMoonAge(const wxString& time, const wxString& mode) const;
  // The anchor line of a record's hyperlink field; "" for an empty field. Name and target are
  // escaped, so the field cannot break out of its tag.
  wxString BuildHyperlinkHtml(const wxString& field) const;
  // The decoration picture path (placeholders expanded) when the file exists, else the design
  // folder's default_line.png.
  wxString ResolveDecorationImage(const wxString& path) const;
  // The picture's height in pixels, at most 50, as text; "0" when it cannot be read.
  wxString GetImageHeight(const wxString& path) const;
  // The picture's size scaled so that its longer side is `size`; its own size (0 x 0 when
  // unreadable) when the size is not positive or the picture cannot be read.
  void FitImageSize(const wxString& path, const wxString& size, wxString& width,
                    wxString& height) const;
  // True when the picture is wider or taller than `size`.
  bool IsImageLarger(const wxString& path, const wxString& size) const;
  // The two month digits of a month-file name ("201909.txt" gives "09"); "" otherwise.
  wxString GetMonthOfDataFile(const wxString& name) const;
  // The text with the separator inserted each time the column count (1 per ASCII character,
  // 2 per other character) reaches 2 x width.
  wxString InsertEvery(int width, const wxString& text, const wxString& separator) const;
  // InsertEvery with a line feed.
  wxString WrapLines(int width, const wxString& text) const;

  // ---- record bodies ----
  wxString BuildDiaryBody(const wxString& record) const;
  wxString BuildMultiDiaryBody(const wxString& record) const;
  wxString BuildTokiBody(const wxString& record, const wxArrayString& lines) const;
  wxString BuildMultiTokiBody(const wxString& record, const wxArrayString& lines,
                              const wxString& headerMode) const;

  // ---- diary layouts: one frame and one header per page ----
  wxString BuildDiaryPage(const wxArrayString& records, const wxArrayString& lines) const;
  wxString BuildDiaryRecords(const wxArrayString& records, const wxArrayString& lines) const;
  wxString BuildDiaryHeader(const wxString& record, const wxArrayString& lines) const;
  wxString BuildDiaryFooter(const wxString& record, const wxArrayString& lines) const;
  wxString BuildMultiDiaryPage(const wxArrayString& records, const wxArrayString& lines) const;
  wxString BuildMultiDiaryRecords(const wxArrayString& records, const wxArrayString& lines) const;
  wxString BuildMultiDiaryHeader(const wxString& record, const wxArrayString& lines) const;
  wxString BuildMultiDiaryFooter(const wxString& record, const wxArrayString& lines) const;

  // ---- Toki layouts: a frame and a header per record ----
  wxString BuildTokiPage(const wxArrayString& records, const wxArrayString& lines) const;
  wxString BuildTokiRecords(const wxArrayString& records, const wxArrayString& lines) const;
  wxString BuildTokiHeader(const wxString& record, const wxArrayString& lines) const;
  wxString BuildMultiTokiPage(const wxArrayString& records, const wxArrayString& lines,
                              const wxString& headerMode) const;
  wxString BuildMultiTokiRecords(const wxArrayString& records, const wxArrayString& lines,
                                 const wxString& headerMode) const;
  wxString BuildMultiTokiHeader(const wxString& record, const wxArrayString& lines,
                                const wxString& headerMode) const;

 private:
  enum class BodyKind { Diary, MultiDiary, Toki, MultiToki };
  // What a moon-age mode writes: nothing, the text or the picture.
  enum class MoonStyle { None, Text, Picture };

  wxString ExpandPlaceholders(wxString value) const;
  // What the records of one page share, looked up once for the page instead of once a record.
  struct PageSettings {
    wxString language;                // the interface language: headings, yen signs
    bool weatherTransparent = false;  // VIEW_WEATHER_TRANSPARENT is "YES"
    bool moonLine = true;             // VIEW_MOON_AGE is not "NULL": a Toki body writes its moon line
    MoonStyle moon = MoonStyle::None;
    wxString moonPrefix;              // written before the age: the label or the picture path's start
    wxString emojiOpen;               // what an emoji tag's opening mark becomes
    // The weather pictures of the chosen set by weather number - 1, each made when first asked.
    mutable wxString weatherPictures[record::kWeatherCount];
  };
  PageSettings SettingsOfPage(const wxArrayString& lines) const;
  MoonStyle MoonStyleOf(const wxString& mode, wxString& prefix) const;
  // The moon age of a record time as the style writes it, appended to `out`.
  static void AppendMoonAge(wxString& out, const wxString& time, MoonStyle style, const wxString& prefix);

  // The page frame before the body, and the fixed frame after it.
  wxString PageHead(const wxArrayString& lines) const;
  static const wchar_t* const kPageTail;
  // A page in one buffer: the frame around the record list of the layout.
  wxString WholePage(BodyKind kind, const wxArrayString& records, const wxArrayString& lines,
                     const wxString& headerMode) const;

  // The steps of a record body (ViewBodies.cpp), each appending to `out`.
  void AppendBody(wxString& out, BodyKind kind, const PageRecord& record, const PageSettings& page,
                  const wxString& headerMode) const;
  // The display and original picture paths of the record; both "" without a picture.
  void PicturePaths(BodyKind kind, const PageRecord& record, wxString& display, wxString& original) const;
  // Stored line breaks, backslashes (as yen signs where asked) and emoji tags of a text as HTML.
  static void AppendTextHtml(wxString& out, const wchar_t* begin, const wchar_t* end, bool yenSign,
                             const wxString& emojiOpen);
  // The keyword and moon-age lines below a Toki body, as the design's moon mode asks.
  static void AppendKeywordAndMoonLines(wxString& out, const PageRecord& record, const PageSettings& page);

  void AppendDiaryRecords(wxString& out, BodyKind kind, const wxArrayString& records,
                          const wxArrayString& lines) const;
  void AppendTokiRecords(wxString& out, BodyKind kind, const wxArrayString& records,
                         const wxArrayString& lines, const wxString& headerMode) const;
  // The records of a layout, appended to `out`, or as a text of their own.
  void AppendRecords(wxString& out, BodyKind kind, const wxArrayString& records, const wxArrayString& lines,
                     const wxString& headerMode) const;
  wxString RecordsText(BodyKind kind, const wxArrayString& records, const wxArrayString& lines,
                       const wxString& headerMode) const;
  // The separator between (diary layouts) or after (Toki layouts) records. The Toki layouts pass
  // a separator picture through ResolveDecorationImage like their frame pictures; the diary
  // layouts write the stored path unchanged. Either way the picture shrinks to a narrower view.
  wxString SeparatorOf(const wxArrayString& lines, bool resolvePicture) const;
  // The header in the given mode: "L" puts the theme on top, any other the date and weather.
  void AppendHeader(wxString& out, const PageRecord& record, const PageSettings& page, const wxString& mode) const;
  // The weather picture of a weather code, transparent or not; "" without a known code.
  wxString WeatherPictureOf(const wxString& weather, bool transparent) const;
};
