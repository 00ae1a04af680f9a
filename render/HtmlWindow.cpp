#include "render/HtmlWindow.h"

#include "engine/LoadSave.h"
#include "engine/Platform.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>

HtmlWindow::HtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name) {}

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
  if (type == wxHTML_URL_IMAGE) {
    const wxString path =
        url.Lower().StartsWith("file:") ? wxFileSystem::URLToFileName(url).GetFullPath() : url;
    if (LoadSave::IsUnsafeGif(path)) return wxHTML_BLOCK;
  }
  return wxHtmlWindow::OnOpeningURL(type, url, redirect);
}
