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

#include <map>

class HtmlWindow : public wxHtmlWindow {
 public:
  HtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxHW_SCROLLBAR_AUTO,
             const wxString& name = "htmlWindow");
  ~HtmlWindow() override;

  // Shows the page with a line-break chance between wide characters (see WithLineBreakChances).
  bool SetPage(const wxString& source) override;
  void OnLinkClicked(const wxHtmlLinkInfo& link) override;
  // Blocks network addresses. Decodes each picture no larger than the page draws it and hands it to
  // wxHTML decoded (render/ShownPictures.h); blocks a picture that does not decode, which shows as
  // the quiet broken-picture sign.
  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;

  // True when a link target may be handed to the browser: an http:, https: or mailto: address,
  // or a file: address or plain path of an existing regular file.
  static bool IsOpenableTarget(const wxString& target);
  // The page with a <wbr> (a break chance of no width, which the view knows) where a line of text
  // may break although no space stands there: before and after a wide character, but never before
  // closing punctuation or a small kana, nor after an opening bracket. A line feed between two
  // wide characters becomes such a chance instead of a space. Tags are left as they are.
  static wxString WithLineBreakChances(const wxString& html);
  // True for an address that a page would fetch over the network (http:, https:, ftp:).
  static bool IsNetworkLocation(const wxString& url);

 private:
  // The side a picture of the page is decoded within: the page's drawn side on this screen, or
  // pictures::kMostShownSide for one drawn at its own size.
  int ShownSideOf(const wxString& url, const wxString& path) const;

  std::map<wxString, int> m_drawnSides;  // of the page shown (DrawnPictureSides)
};
