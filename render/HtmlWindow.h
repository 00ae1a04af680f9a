#pragma once
// The HTML view of the diary pages. A clicked link is opened outside the program (default browser
// or the program associated with the file) and the view keeps its page. Only web and mail
// addresses and existing local files are handed on; any other target is ignored. A page never
// pulls anything in from the network (pictures, frames, style sheets), and a page file ending in
// ".htm" or ".html" is read as HTML whatever the system's table of file types says.

#include <wx/html/htmlwin.h>

class HtmlWindow : public wxHtmlWindow {
 public:
  HtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxHW_SCROLLBAR_AUTO,
             const wxString& name = "htmlWindow");
  ~HtmlWindow() override;

  void OnLinkClicked(const wxHtmlLinkInfo& link) override;
  // Blocks network addresses, and pictures whose declared size would take gigabytes to decode (a
  // damaged diary file).
  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;

  // True when a link target may be handed to the browser: an http:, https: or mailto: address,
  // or a file: address or plain path of an existing regular file.
  static bool IsOpenableTarget(const wxString& target);
  // True for an address that a page would fetch over the network (http:, https:, ftp:).
  static bool IsNetworkLocation(const wxString& url);
};
