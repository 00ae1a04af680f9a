#include "render/HtmlWindow.h"

#include "engine/Pictures.h"
#include "engine/Platform.h"
#include "engine/RecordFormat.h"
#include "render/DeviceRows.h"
#include "render/ShownPictures.h"
#include "render/TextBreaks.h"
#include "render/View.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/graphics.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/winpars.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Reads page files named *.htm or *.html as HTML. The stock filter goes by the MIME type alone,
// and some systems give these files "application/xhtml+xml": the page would show as source text.
// The reading itself (with the character set the page declares) is the stock filter's.
class HtmlFileFilter : public wxHtmlFilter {
 public:
  HtmlFileFilter() : m_stock(dynamic_cast<wxHtmlFilter*>(wxCreateDynamicObject("wxHtmlFilterHTML"))) {}
  ~HtmlFileFilter() override { delete m_stock; }

  bool CanRead(const wxFSFile& file) const override {
    const wxString location = file.GetLocation().Lower();
    return m_stock && (location.EndsWith(".htm") || location.EndsWith(".html"));
  }
  wxString ReadFile(const wxFSFile& file) const override { return m_stock->ReadFile(file); }

 private:
  wxHtmlFilter* m_stock;
};

// A break chance of no width. A cell of no size counts as a formatting cell, before which the
// layout never breaks a line; this one allows it.
class BreakChanceCell : public wxHtmlCell {
 public:
  bool IsLinebreakAllowed() const override { return true; }
};

class BreakChanceTag : public wxHtmlWinTagHandler {
 public:
  wxString GetSupportedTags() override { return "WBR"; }
  bool HandleTag(const wxHtmlTag&) override {
    m_WParser->GetContainer()->InsertCell(new BreakChanceCell);
    return false;
  }
};

// Lays its content out at the smaller of its limit and the width it is given.
class WidthLimitCell : public wxHtmlContainerCell {
 public:
  WidthLimitCell(wxHtmlContainerCell* parent, int limit) : wxHtmlContainerCell(parent), m_limit(limit) {}
  void Layout(int width) override { wxHtmlContainerCell::Layout(std::min(width, m_limit)); }

 private:
  const int m_limit;
};

// A tag whose content is a block of its own, as a table is, held by a container of the tag's kind.
class BlockTag : public wxHtmlWinTagHandler {
 protected:
  template <class Make>
  bool ParseAsBlock(const wxHtmlTag& tag, Make makeBlock) {
    wxHtmlContainerCell* const outer = m_WParser->OpenContainer();
    m_WParser->SetContainer(makeBlock(outer));
    m_WParser->OpenContainer();
    ParseInner(tag);
    m_WParser->SetContainer(outer);
    m_WParser->CloseContainer();
    m_WParser->OpenContainer();
    return true;
  }
};

class WidthLimitTag : public BlockTag {
 public:
  wxString GetSupportedTags() override { return wxString(kWidthLimitTag).Upper(); }
  bool HandleTag(const wxHtmlTag& tag) override {
    int limit = 0;
    if (!tag.GetParamAsInt("MAX", &limit) || limit <= 0) return false;
    // The content goes into the limited container.
    const int pixels = static_cast<int>(limit * m_WParser->GetPixelScale());
    return ParseAsBlock(tag, [pixels](wxHtmlContainerCell* outer) { return new WidthLimitCell(outer, pixels); });
  }
};

bool g_headingsMayEndAPage = false;

// A record's heading. A page break that falls after it, before the first line of what follows (or
// at the top of a picture that follows, which no break cuts), goes before it instead, where the
// heading and that line fit on a page and the heading does not begin the page already.
class KeepWithNextCell : public wxHtmlContainerCell {
 public:
  explicit KeepWithNextCell(wxHtmlContainerCell* parent) : wxHtmlContainerCell(parent) {}

  bool AdjustPagebreak(int* pagebreak, int pageHeight) const override {
    if (wxHtmlContainerCell::AdjustPagebreak(pagebreak, pageHeight)) return true;
    if (g_headingsMayEndAPage || m_Height <= 0) return false;
    // What follows: the next cell of some height after this one, in this container or further up.
    const wxHtmlCell* next = nullptr;
    for (const wxHtmlCell* at = this; at && !next; at = at->GetParent())
      for (const wxHtmlCell* sibling = at->GetNext(); sibling && !next; sibling = sibling->GetNext())
        if (sibling->GetHeight() > 0) next = sibling;
    if (!next) return false;
    // In the page's coordinates: the break is given in the parent's.
    const int parentTop = GetParent() ? GetParent()->GetAbsPos().y : 0;
    const int top = parentTop + m_PosY;
    const int breakAt = parentTop + *pagebreak;
    const int firstLine = std::min(next->GetHeight(), m_Height);
    if (breakAt <= top || breakAt > next->GetAbsPos().y + firstLine) return false;
    if (m_Height + firstLine > pageHeight || top <= breakAt - pageHeight) return false;
    *pagebreak = m_PosY;
    return true;
  }
};

// What a page break may not cut where it fits on a page (kKeepTogetherTag): a break that falls
// inside goes before it. Where it does not fit, the breaks of what it holds apply.
class KeepTogetherCell : public wxHtmlContainerCell {
 public:
  explicit KeepTogetherCell(wxHtmlContainerCell* parent) : wxHtmlContainerCell(parent) {}

  bool AdjustPagebreak(int* pagebreak, int pageHeight) const override {
    // The break is given in the parent's coordinates, as this cell's place is.
    if (m_Height > 0 && m_Height <= pageHeight && m_PosY < *pagebreak && *pagebreak < m_PosY + m_Height) {
      *pagebreak = m_PosY;
      return true;
    }
    return wxHtmlContainerCell::AdjustPagebreak(pagebreak, pageHeight);
  }
};

class KeepTogetherTag : public BlockTag {
 public:
  wxString GetSupportedTags() override { return wxString(kKeepTogetherTag).Upper(); }
  bool HandleTag(const wxHtmlTag& tag) override {
    return ParseAsBlock(tag, [](wxHtmlContainerCell* outer) { return new KeepTogetherCell(outer); });
  }
};

class KeepWithNextTag : public BlockTag {
 public:
  wxString GetSupportedTags() override { return wxString(kKeepWithNextTag).Upper(); }
  bool HandleTag(const wxHtmlTag& tag) override {
    return ParseAsBlock(tag, [](wxHtmlContainerCell* outer) { return new KeepWithNextCell(outer); });
  }
};

// Every HTML parser knows the width limit, the print's as well as the view's: a page prints as
// it shows, its pictures no wider than their own width. So it knows a record's heading, what a
// page keeps together and the break chances of wide text.
class WidthLimitModule : public wxHtmlTagsModule {
 public:
  void FillHandlersTable(wxHtmlWinParser* parser) override {
    parser->AddTagHandler(new WidthLimitTag);
    parser->AddTagHandler(new KeepWithNextTag);
    parser->AddTagHandler(new KeepTogetherTag);
    // The break chances of wide text: a print lays its lines out at the paper's width as the view
    // does at its own.
    parser->AddTagHandler(new BreakChanceTag);
  }

 private:
  wxDECLARE_DYNAMIC_CLASS(WidthLimitModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(WidthLimitModule, wxHtmlTagsModule);

// Characters that never begin a line (closing punctuation, small kana, marks that lean on the
// character before) and those that never end one (opening brackets).
bool NeverBeginsLine(wxUniChar c) {
  static const wxString kClosing = wxString::FromUTF8(
      "、。，．・：；？！゛゜ヽヾゝゞ々ー」』）】〕〉》］｝〙〟ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ.,!?:;)]}");
  return kClosing.find(c) != wxString::npos;
}

bool NeverEndsLine(wxUniChar c) {
  static const wxString kOpening = wxString::FromUTF8(
      "「『（【〔〈《［｛〘〝([{<");
  return kOpening.find(c) != wxString::npos;
}

bool IsSpace(wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

HeadingsMayEndAPage::HeadingsMayEndAPage() : m_before(g_headingsMayEndAPage) { g_headingsMayEndAPage = true; }

HeadingsMayEndAPage::~HeadingsMayEndAPage() { g_headingsMayEndAPage = m_before; }

// ---- the page parser ----

// By the font's description, which holds its face, size, weight and style. Bounded: a diary's
// words repeat, so a full table starts again.
class PageParser::WordSizes {
 public:
  struct Extent {
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord descent = 0;
  };
  using Words = std::unordered_map<wxString, Extent, wxStringHash, wxStringEqual>;

  Words& Of(const wxFont& font) {
    if (m_count >= kMostWords) {
      m_fonts.clear();
      m_count = 0;
    }
    return m_fonts[font.IsOk() ? font.GetNativeFontInfoDesc() : wxString()];
  }
  void Counted() { ++m_count; }
  size_t Count() const { return m_count; }

 private:
  static constexpr size_t kMostWords = 100000;
  std::unordered_map<wxString, Words, wxStringHash, wxStringEqual> m_fonts;
  size_t m_count = 0;
};

namespace {

// Underlines a word drawn in its font without the underline (PageParser::DrawnAtAnyScale): a
// text underline's place and thickness by the word's descent (about a third of it below the
// baseline, a fifth of it thick), on whole rows of the device's pixels and one row at least, so
// that it shows as a text underline on a screen does. Of no size itself, so that it takes no place
// in its line and breaks none; drawn wherever its word stands, also when its line is out of view
// (the page's clip keeps what is not on it).
class UnderlineCell : public wxHtmlCell {
 public:
  explicit UnderlineCell(const wxHtmlWordCell* word) : m_word(word) {}

  void Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&) override { Underline(dc, x, y); }
  void DrawInvisible(wxDC& dc, int x, int y, wxHtmlRenderingInfo&) override { Underline(dc, x, y); }

 private:
  void Underline(wxDC& dc, int x, int y) const {
    // As wide as the word is drawn: small on a preview, a word's letters may take a little more or
    // less than the width it was laid out at. The DC holds the word's font still.
    wxCoord width = 0;
    dc.GetTextExtent(m_word->ConvertToText(nullptr), &width, nullptr);
    if (width <= 0) width = m_word->GetWidth();
    const int descent = m_word->GetDescent();
    const DeviceRows rows(dc);
    if (width <= 0 || descent <= 0 || !rows.IsOk()) return;
    const double baseline = y + m_word->GetPosY() + m_word->GetHeight() - descent;
    const double firstRow = std::round(rows.ToDevice(baseline + descent * 0.3));
    const double thickness = std::max(1.0, std::round(descent * 0.2 / rows.OneRow()));
    const double top = rows.ToLogical(firstRow);
    const double height = rows.ToLogical(firstRow + thickness) - top;
    const double left = x + m_word->GetPosX();
    if (wxGraphicsContext* graphics = dc.GetGraphicsContext()) {
      graphics->SetPen(*wxTRANSPARENT_PEN);
      graphics->SetBrush(wxBrush(dc.GetTextForeground()));
      graphics->DrawRectangle(left, top, width, height);
      // The DC takes its own pen and brush to be set still.
      graphics->SetPen(dc.GetPen());
      graphics->SetBrush(dc.GetBrush());
      return;
    }
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(dc.GetTextForeground()));
    dc.DrawRectangle(wxRound(left), wxRound(top), width, std::max(1, wxRound(height)));
    dc.SetPen(pen);
    dc.SetBrush(brush);
  }

  const wxHtmlWordCell* m_word;
};

// The kind of a colour cell, which wx keeps in a member of its own and tells no one: reached as a
// class derived from the cell may reach it.
struct ColourCellKind : wxHtmlColourCell {
  static unsigned wxHtmlColourCell::*Flags() { return &ColourCellKind::m_Flags; }
};

// The colour cells below `cell` that give the words after them a background box
// (PageParser::DrawnAtAnyScale) give them the colour alone: the words are drawn on the background
// their block paints.
void DrawWordsWithoutBoxes(wxHtmlCell* cell) {
  for (; cell; cell = cell->GetNext()) {
    if (auto* colour = dynamic_cast<wxHtmlColourCell*>(cell)) {
      unsigned& flags = colour->*ColourCellKind::Flags();
      if (flags & wxHTML_CLR_BACKGROUND) flags = (flags & ~wxHTML_CLR_BACKGROUND) | wxHTML_CLR_TRANSPARENT_BACKGROUND;
    }
    DrawWordsWithoutBoxes(cell->GetFirstChild());
  }
}

// A DC that measures text on the DC it was made from (its own graphics context on the same
// window or bitmap) and answers a word it measured before in the same font from `sizes`.
class RememberingDCImpl : public wxGCDCImpl {
 public:
  template <class Source>
  RememberingDCImpl(wxDC* owner, const Source& source, PageParser::WordSizes& sizes)
      : wxGCDCImpl(owner, source), m_sizes(sizes) {
    m_contentScaleFactor = source.GetContentScaleFactor();
  }

  void SetFont(const wxFont& font) override {
    wxGCDCImpl::SetFont(font);
    m_words = &m_sizes.Of(font);
  }

  void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                       wxCoord* externalLeading, const wxFont* font) const override {
    if (font || externalLeading || !m_words) {
      wxGCDCImpl::DoGetTextExtent(text, width, height, descent, externalLeading, font);
      return;
    }
    auto found = m_words->find(text);
    if (found == m_words->end()) {
      PageParser::WordSizes::Extent measured;
      wxGCDCImpl::DoGetTextExtent(text, &measured.width, &measured.height, &measured.descent, nullptr, nullptr);
      found = m_words->emplace(text, measured).first;
      m_sizes.Counted();
    }
    if (width) *width = found->second.width;
    if (height) *height = found->second.height;
    if (descent) *descent = found->second.descent;
  }

 private:
  PageParser::WordSizes& m_sizes;
  PageParser::WordSizes::Words* m_words = nullptr;  // of the font set
};

class RememberingDC : public wxDC {
 public:
  template <class Source>
  RememberingDC(const Source& source, PageParser::WordSizes& sizes) : wxDC(new RememberingDCImpl(this, source, sizes)) {}
};

}  // namespace

PageParser::PageParser(wxHtmlWindowInterface* window)
    : wxHtmlWinParser(window), m_sizes(std::make_unique<WordSizes>()) {}

PageParser::~PageParser() = default;

void PageParser::MeasureOn(wxDC* dc, double pixelScale, double fontScale) {
  m_fontScale = fontScale;
  SetDC(dc, pixelScale, fontScale);
}

size_t PageParser::RememberedWords() const { return m_sizes->Count(); }

void PageParser::InitParser(const wxString& source) {
  // Measured on a DC of the same window or bitmap as the one given; a DC of another kind (a
  // printer's) measures itself.
  m_given = GetDC();
  m_remembering.reset();
  if (auto* window = dynamic_cast<wxWindowDC*>(m_given))
    m_remembering = std::make_unique<RememberingDC>(*window, *m_sizes);
  else if (auto* memory = dynamic_cast<wxMemoryDC*>(m_given))
    m_remembering = std::make_unique<RememberingDC>(*memory, *m_sizes);
  if (m_remembering) SetDC(m_remembering.get(), GetPixelScale(), m_fontScale);
  wxHtmlWinParser::InitParser(source);
}

void PageParser::DoneParser() {
  wxHtmlWinParser::DoneParser();
  if (!m_remembering) return;
  SetDC(m_given, GetPixelScale(), m_fontScale);
  m_remembering.reset();
}

wxObject* PageParser::GetProduct() {
  wxObject* product = wxHtmlWinParser::GetProduct();
  if (m_anyScale) DrawWordsWithoutBoxes(dynamic_cast<wxHtmlCell*>(product));
  return product;
}

wxFont* PageParser::CreateCurrentFont() {
  // The words are measured and drawn in the font without its underline; their cells draw it.
  if (!m_anyScale || !GetFontUnderlined()) return wxHtmlWinParser::CreateCurrentFont();
  SetFontUnderlined(false);
  wxFont* font = wxHtmlWinParser::CreateCurrentFont();
  SetFontUnderlined(true);
  return font;
}

void PageParser::AddText(const wxString& text) {
  if (!m_anyScale || !GetFontUnderlined()) {
    AddTextWithChances(text);
    return;
  }
  wxHtmlContainerCell* container = GetContainer();
  wxHtmlCell* before = container->GetLastChild();
  AddTextWithChances(text);
  // Each word added gets an underline cell right after it, the last one as the container's last
  // cell, so that cells added later follow it.
  for (wxHtmlCell* cell = before ? before->GetNext() : container->GetFirstChild(); cell;) {
    wxHtmlCell* next = cell->GetNext();
    if (auto* word = dynamic_cast<wxHtmlWordCell*>(cell)) {
      auto* underline = new UnderlineCell(word);
      if (next) {
        underline->SetParent(container);
        underline->SetNext(next);
        word->SetNext(underline);
      } else {
        container->InsertCell(underline);
      }
    }
    cell = next;
  }
}

void PageParser::AddTextWithChances(const wxString& text) {
  // Each stretch between two chances is added as a text of its own, so that the chance stands
  // between two words; the base's whitespace rules run over the stretches as over the whole.
  size_t from = 0;
  for (size_t at = text.find(HtmlWindow::kBreakChance); at != wxString::npos;
       at = text.find(HtmlWindow::kBreakChance, from)) {
    if (at > from) wxHtmlWinParser::AddText(text.substr(from, at - from));
    GetContainer()->InsertCell(new BreakChanceCell);
    from = at + 1;
  }
  if (from == 0)
    wxHtmlWinParser::AddText(text);
  else if (from < text.length())
    wxHtmlWinParser::AddText(text.substr(from));
}

wxString HtmlWindow::WithLineBreakChances(const wxString& html, size_t longWord) {
  const wxUniChar kChance(kBreakChance);
  wxString out;
  out.reserve(html.length() + html.length() / 4);
  const wchar_t* const text = html.wc_str();
  const size_t length = html.length();
  // Tags and comments are copied whole: a ">" in a quoted attribute value or a comment ends neither.
  MarkupReader markup(text, length);
  wxUniChar previous = ' ';  // the last character of text, across tags
  size_t word = 0;           // narrow characters of the word in hand, across tags
  size_t entityEnd = 0;      // the text up to here is an entity ("&amp;") that no chance cuts
  for (size_t i = 0; i < length; ++i) {
    const wxUniChar c = text[i];
    if (c == '<') {
      const size_t end = markup.EndAt(i);
      if (end != MarkupReader::npos) {
        out.append(text + i, end - i);
        i = end - 1;
        continue;
      }
    }
    if (longWord > 0) {
      if (IsSpace(c) || record::IsWideCharacter(c)) {
        word = 0;
      } else {
        if (word >= longWord && i >= entityEnd) out << kChance;
        ++word;
        if (c == '&' && i >= entityEnd) {
          size_t end = i + 1;
          while (end < length && end < i + 12 && (wxIsalnum(text[end]) || text[end] == '#')) ++end;
          if (end < length && text[end] == ';') entityEnd = end + 1;
        }
      }
    }
    if (c == '\n' && record::IsWideCharacter(previous)) {
      // A line feed between two wide characters is a break chance, not a space.
      if (i + 1 < length && record::IsWideCharacter(text[i + 1])) {
        if (!NeverBeginsLine(text[i + 1]) && !NeverEndsLine(previous)) out << kChance;
        previous = ' ';  // the chance is given (or refused) once
        continue;
      }
    }
    if (!IsSpace(c) && !IsSpace(previous) && (record::IsWideCharacter(c) || record::IsWideCharacter(previous)) && !NeverBeginsLine(c) &&
        !NeverEndsLine(previous))
      out << kChance;
    out << c;
    previous = c;
  }
  return out;
}

HtmlWindow::HtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name) {
  // The view owns its filters from now on and deletes them when the program ends.
  static const bool filterAdded = (AddFilter(new HtmlFileFilter), true);
  (void)filterAdded;
  // The page parser in place of the stock one; the blank page the base showed has no text.
  delete m_Parser;
  m_Parser = new PageParser(this);
  m_Parser->SetFS(m_FS);
  m_pictures = std::make_shared<ViewPictures>(this);
  Bind(EVT_PICTURES_ARRIVED, &HtmlWindow::OnPicturesArrived, this);
}

bool HtmlWindow::SetPage(const wxString& source) {
  m_pictures->DropBackground();
  m_backgroundSteps.reset();
  m_hasBackground = false;
  return wxHtmlWindow::SetPage(WithLineBreakChances(source));
}

void HtmlWindow::OnPicturesArrived(wxThreadEvent&) {
  bool relayout = false;
  std::vector<PictureCell*> arrived = m_pictures->TakeArrivals();
  if (PictureCell* made = m_pictures->MakeBitmapStep()) arrived.push_back(made);
  for (PictureCell* cell : arrived) {
    if (cell->NeedsLayout()) {
      relayout = true;
      continue;
    }
    const wxPoint at = CalcScrolledPosition(cell->GetAbsPos());
    RefreshRect(wxRect(at, wxSize(cell->GetWidth(), cell->GetHeight())));
  }
  if (relayout) {
    CreateLayout();
    Refresh();
  }
  ShowArrivedBackground();
}

void HtmlWindow::ShowArrivedBackground() {
  wxImage background;
  if (!m_pictures->TakeBackground(background)) return;
  m_backgroundSteps = std::make_unique<BitmapInSteps>(background, GetBackgroundColour());
  MakeBackgroundStep();
}

void HtmlWindow::MakeBackgroundStep() {
  if (!m_backgroundSteps) return;  // another page came meanwhile
  if (!m_backgroundSteps->Step()) {
    CallAfter(&HtmlWindow::MakeBackgroundStep);
    return;
  }
  SetBackgroundImage(m_backgroundSteps->Bitmap());
  m_backgroundSteps.reset();
  m_hasBackground = true;
  Refresh();
}

bool HtmlWindow::IsNetworkLocation(const wxString& url) {
  const wxString lower = url.Strip(wxString::both).Lower();
  return lower.StartsWith("http:") || lower.StartsWith("https:") || lower.StartsWith("ftp:");
}

// The cells of the page go with the base; nothing more is sent to this view.
HtmlWindow::~HtmlWindow() { m_pictures->Detach(); }

bool HtmlWindow::IsOpenableTarget(const wxString& target) {
  if (target.empty()) return false;
  const wxString lower = target.Lower();
  if (lower.StartsWith("http:") || lower.StartsWith("https:") || lower.StartsWith("mailto:")) {
    return true;
  }
  wxString path = target;
  if (lower.StartsWith("file:")) {
    path = wxFileSystem::URLToFileName(target).GetFullPath();
  } else if (target.find(':') != wxString::npos && !wxFileExists(target)) {
    // Any other scheme ("javascript:", "smb:", ...) is not ours to open.
    return false;
  }
  return !path.empty() && wxFileName::FileExists(path);
}

void HtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link) {
  // The base would load the target into this view; the page stays instead.
  const wxString target = link.GetHref();
  if (!IsOpenableTarget(target) || platform::LaunchBrowser(target)) return;
  // Said where the user looks, without a box to dismiss: the page stays as it was.
  wxFrame* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
  if (frame && frame->GetStatusBar())
    frame->SetStatusText(wxString::Format(_("\"%s\" could not be opened: no program to open it was found."), target), 0);
}

wxHtmlOpeningStatus HtmlWindow::OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const {
  if (IsNetworkLocation(url)) return wxHTML_BLOCK;
  // A picture known not to show (refused by its header, larger than the decoder takes, failed
  // before) is not opened at all: neither a cell nor wx's background road reads it.
  if (type == wxHTML_URL_IMAGE) {
    const wxString path = url.Lower().StartsWith("file:") ? wxFileSystem::URLToFileName(url).GetFullPath() : url;
    if (pictures::HeaderSize(path) == wxSize() && pictures::HasFailed(path)) return wxHTML_BLOCK;
    // The page's background, which wx would decode here and now: asked for as a cell's picture and
    // set when it arrives (at once when it is held).
    if (!IsOpeningForPictureCell()) {
      const wxString file = PicturePathOf(url, GetParser()->GetFS()->GetPath());
      if (file.empty()) return wxHTML_BLOCK;
      m_pictures->AskBackground(file);
      const_cast<HtmlWindow*>(this)->ShowArrivedBackground();
      return wxHTML_BLOCK;
    }
  }
  return wxHtmlWindow::OnOpeningURL(type, url, redirect);
}
