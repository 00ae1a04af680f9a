#include "viewers/PagePrinter.h"

#include "render/ShownPictures.h"

#include <wx/html/htmprint.h>
#include <wx/log.h>

namespace {

// A printout that lays its page out with the pictures its print made ready, and holds them as long
// as it lives: a preview's go when its frame closes.
class PicturedPrintout : public wxHtmlPrintout {
 public:
  PicturedPrintout(const wxString& title, std::shared_ptr<const PrintPictures> pictures)
      : wxHtmlPrintout(title), m_pictures(std::move(pictures)) {}
  void OnPreparePrinting() override {
    const PrintWithPictures laidOut(m_pictures);
    wxHtmlPrintout::OnPreparePrinting();
  }

 private:
  std::shared_ptr<const PrintPictures> m_pictures;
};

class PicturedPrinting : public wxHtmlEasyPrinting {
 public:
  PicturedPrinting(const wxString& name, wxWindow* parent) : wxHtmlEasyPrinting(name, parent) {}
  // The pictures of the printouts made from now on (both of a preview's).
  void Use(std::shared_ptr<const PrintPictures> pictures) { m_pictures = std::move(pictures); }

 protected:
  wxHtmlPrintout* CreatePrintout() override {
    // As the base makes it (no fonts, headers or footers are set here), with the pictures.
    auto* printout = new PicturedPrintout(GetName(), m_pictures);
    printout->SetFonts(wxEmptyString, wxEmptyString);
    return printout;
  }

 private:
  std::shared_ptr<const PrintPictures> m_pictures;
};

class HtmlPagePrinter : public PagePrinter {
 public:
  HtmlPagePrinter(const wxString& name, wxWindow* parent) : m_printing(name, parent), m_parent(parent) {}
  void PageSetup() override { m_printing.PageSetup(); }
  // The page's pictures are made ready first, the window answering under a progress dialog that can
  // cancel the print; one that does not decode shows the quiet broken-picture sign, as on the page.
  void PreviewPage(const wxString& html, const wxString& basePath) override {
    if (!Prepare(html, basePath)) return;
    wxLogNull quiet;
    m_printing.PreviewText(html, basePath);
    m_printing.Use(nullptr);  // the preview's printouts hold them
  }
  void PrintPage(const wxString& html, const wxString& basePath) override {
    if (!Prepare(html, basePath)) return;
    wxLogNull quiet;
    m_printing.PrintText(html, basePath);
    m_printing.Use(nullptr);
  }

 private:
  bool Prepare(const wxString& html, const wxString& basePath) {
    std::shared_ptr<const PrintPictures> pictures = WaitForPagePictures(html, basePath, m_parent);
    if (!pictures) return false;
    m_printing.Use(std::move(pictures));
    return true;
  }

  PicturedPrinting m_printing;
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
