#include "render/HtmlWindow.h"

#include "engine/LoadSave.h"
#include "engine/Platform.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/htmlfilt.h>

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

}  // namespace

HtmlWindow::HtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name) {
  // The view owns its filters from now on and deletes them when the program ends.
  static const bool filterAdded = (AddFilter(new HtmlFileFilter), true);
  (void)filterAdded;
}

bool HtmlWindow::IsNetworkLocation(const wxString& url) {
  const wxString lower = url.Strip(wxString::both).Lower();
  return lower.StartsWith("http:") || lower.StartsWith("https:") || lower.StartsWith("ftp:");
}

HtmlWindow::~HtmlWindow() = default;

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
  if (IsOpenableTarget(target)) platform::LaunchBrowser(target);
}

wxHtmlOpeningStatus HtmlWindow::OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const {
  if (IsNetworkLocation(url)) return wxHTML_BLOCK;
  if (type == wxHTML_URL_IMAGE) {
    const wxString path =
        url.Lower().StartsWith("file:") ? wxFileSystem::URLToFileName(url).GetFullPath() : url;
    if (LoadSave::IsUnsafeGif(path)) return wxHTML_BLOCK;
  }
  return wxHtmlWindow::OnOpeningURL(type, url, redirect);
}
