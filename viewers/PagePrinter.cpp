#include "viewers/PagePrinter.h"

#include "render/ShownPictures.h"

#include <wx/html/htmprint.h>
#include <wx/log.h>

namespace {

class HtmlPagePrinter : public PagePrinter {
 public:
  HtmlPagePrinter(const wxString& name, wxWindow* parent) : m_printing(name, parent), m_parent(parent) {}
  void PageSetup() override { m_printing.PageSetup(); }
  // The page's pictures are decoded first, the window answering under a progress dialog that can
  // cancel the print; one that does not decode shows the quiet broken-picture sign, as on the page.
  void PreviewPage(const wxString& html, const wxString& basePath) override {
    if (!WaitForPagePictures(html, basePath, m_parent)) return;
    wxLogNull quiet;
    m_printing.PreviewText(html, basePath);
  }
  void PrintPage(const wxString& html, const wxString& basePath) override {
    if (!WaitForPagePictures(html, basePath, m_parent)) return;
    wxLogNull quiet;
    m_printing.PrintText(html, basePath);
  }

 private:
  wxHtmlEasyPrinting m_printing;
  wxWindow* m_parent;
};

PagePrinterMaker& Maker() {
  static PagePrinterMaker maker;
  return maker;
}

}  // namespace

std::unique_ptr<PagePrinter> MakePagePrinter(const wxString& name, wxWindow* parent) {
  if (Maker()) return Maker()(name, parent);
  return std::make_unique<HtmlPagePrinter>(name, parent);
}

void SetPagePrinterMaker(PagePrinterMaker maker) { Maker() = std::move(maker); }
