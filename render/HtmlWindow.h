#pragma once
// The HTML view of the diary pages. A clicked link is opened outside the program (default browser
// or the program associated with the file) and the view keeps its page. Only web and mail
// addresses and existing local files are handed on; any other target is ignored. One that no
// program opens is told in the status bar of the view's frame, never in a box. A page never
// pulls anything in from the network (pictures, frames, style sheets), and a page file ending in
// ".htm" or ".html" is read as HTML whatever the system's table of file types says. Japanese and
// other wide text wraps at the view's edge: the stock view breaks lines at spaces only. The view
// knows the width limit of a page's pictures and frames (kWidthLimitTag), and so does every other
// HTML parser of the program (the print's).

#include <wx/html/htmlwin.h>
#include <wx/html/winpars.h>

#include <memory>

class BitmapInSteps;
class PictureCell;
class ViewPictures;

// While it lives, a page break may leave a record's heading at the foot of a page (kKeepWithNextTag):
// for a page on which nothing would fit otherwise.
class HeadingsMayEndAPage {
 public:
  HeadingsMayEndAPage();
  ~HeadingsMayEndAPage();
  HeadingsMayEndAPage(const HeadingsMayEndAPage&) = delete;
  HeadingsMayEndAPage& operator=(const HeadingsMayEndAPage&) = delete;

 private:
  bool m_before;
};

// The parser of every page the program lays out, the view's and the print's. It takes a break
// chance (HtmlWindow::kBreakChance) in a text as a place where the line may break, a cell of no
// width between two words (as tags, the chances took a tag of the page's tree each: a page of
// Japanese text has one between nearly every two characters, so that nearly every character is a
// word of its own). And it measures each word once for each font, on the kind of DC it parses for,
// and remembers its size for the pages it parses later: measuring a word through the toolkit's text
// shaping cost more than the rest of a page.
class PageParser : public wxHtmlWinParser {
 public:
  class WordSizes;  // the sizes of the words measured, per font

  explicit PageParser(wxHtmlWindowInterface* window = nullptr);
  ~PageParser() override;

  // The DC to measure on and its scales, as SetDC takes them (a view sets its own DC at each
  // page, with a font scale of 1).
  void MeasureOn(wxDC* dc, double pixelScale, double fontScale);
  // The words remembered, of all fonts.
  size_t RememberedWords() const;
  // For a page drawn at another scale than it is laid out at (a print and its preview, laid out in
  // the printer's pixels). The toolkit draws a text's underline as thick as the unscaled font wants
  // it (a bar several pixels thick at a preview's zoom, points thick in a printed file), so the
  // underlined words are drawn without and a cell of their own underlines each as thin as a text
  // underline is at the scale drawn. And within a block of a background colour (a design's frame,
  // a table cell) the toolkit paints a box of that colour behind each word, as wide as the word is
  // at the scale drawn, from where the word was laid out: a word drawn small takes a little more
  // than its width laid out, and the box of the word after it cut off its last character (the last
  // digit of a right-aligned time at a preview's 75 %); the words are drawn without the boxes, on
  // the background their block paints.
  void DrawnAtAnyScale(bool anyScale) { m_anyScale = anyScale; }

  void InitParser(const wxString& source) override;
  void DoneParser() override;
  wxObject* GetProduct() override;
  wxFont* CreateCurrentFont() override;

 protected:
  void AddText(const wxString& text) override;

 private:
  void AddTextWithChances(const wxString& text);

  std::unique_ptr<WordSizes> m_sizes;
  std::unique_ptr<wxDC> m_remembering;  // measures on the DC given, while a page is parsed
  wxDC* m_given = nullptr;
  double m_fontScale = 1;
  bool m_anyScale = false;
};

class HtmlWindow : public wxHtmlWindow {
 public:
  HtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxHW_SCROLLBAR_AUTO,
             const wxString& name = "htmlWindow");
  ~HtmlWindow() override;

  // Shows the page with a line-break chance between wide characters (see WithLineBreakChances).
  bool SetPage(const wxString& source) override;
  void OnLinkClicked(const wxHtmlLinkInfo& link) override;
  // Blocks network addresses. A picture is only located here: its cell lays out its box at once and
  // asks for it through Pictures() (render/ShownPictures.h); the page's background is asked for so
  // too and set when it arrives.
  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;

  // The pictures this view's cells ask for; they are drawn into their boxes as they arrive.
  const std::shared_ptr<ViewPictures>& Pictures() const { return m_pictures; }
  // True once the page's background picture is set.
  bool HasBackgroundPicture() const { return m_hasBackground; }

  // True when a link target may be handed to the browser: an http:, https: or mailto: address,
  // or a file: address or plain path of an existing regular file.
  static bool IsOpenableTarget(const wxString& target);
  // A break chance in a page's text: a zero-width space, which PageParser takes as a place where
  // the line may break (as a break chance, it is one in any text).
  static constexpr wchar_t kBreakChance = 0x200B;
  // The page with a break chance (kBreakChance) where a line of text may break although no space
  // stands there: before and after a wide character, but never before closing punctuation or a
  // small kana, nor after an opening bracket. A line feed between two wide characters becomes such
  // a chance instead of a space. Tags are left as they are. With `longWord` above 0, a word of
  // narrow characters longer than that (an address, say) may also break before each of its
  // characters past that many (never inside an entity): a print, whose width is the paper's,
  // breaks it where the line is full.
  static wxString WithLineBreakChances(const wxString& html, size_t longWord = 0);
  // True for an address that a page would fetch over the network (http:, https:, ftp:).
  static bool IsNetworkLocation(const wxString& url);

 private:
  // Draws the pictures that arrived into their boxes (the page laid out again only where a box
  // took the size of its picture).
  void OnPicturesArrived(wxThreadEvent& event);
  // Sets the page's background picture once it has arrived, its bitmap made a band at a time
  // between turns of the event loop (a large one would keep the window's thread).
  void ShowArrivedBackground();
  void MakeBackgroundStep();

  std::shared_ptr<ViewPictures> m_pictures;
  std::unique_ptr<BitmapInSteps> m_backgroundSteps;  // the background picture's bitmap under way
  bool m_hasBackground = false;
};
