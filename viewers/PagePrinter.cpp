#include "viewers/PagePrinter.h"

#include <wx/html/htmprint.h>
#include <wx/log.h>

namespace {

class HtmlPagePrinter : public PagePrinter {
 public:
  HtmlPagePrinter(const wxString& name, wxWindow* parent) : m_printing(name, parent) {}
  void PageSetup() override { m_printing.PageSetup(); }
  // A picture that does not decode is left out quietly, as on the page (whose pictures its view
  // decodes itself): wx would report each one in a box of its own.
  void PreviewPage(const wxString& html, const wxString& basePath) override {
    wxLogNull quiet;
    m_printing.PreviewText(html, basePath);
  }
  void PrintPage(const wxString& html, const wxString& basePath) override {
    wxLogNull quiet;
    m_printing.PrintText(html, basePath);
  }

 private:
  wxHtmlEasyPrinting m_printing;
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
