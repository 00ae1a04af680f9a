#include "viewers/PagePrinter.h"

#include "engine/Platform.h"
#include "render/ShownPictures.h"

#include <wx/app.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/progdlg.h>

#include <algorithm>

namespace {

// A document of a few parts laid out within this time needs no progress dialog (a day's page); a
// longer one, and any of more parts, is laid out in steps of the second time under a dialog, the
// windows answering between them.
constexpr std::chrono::milliseconds kLaidOutAtOnce(300);
constexpr size_t kMostPartsLaidOutAtOnce = 50;
constexpr std::chrono::milliseconds kStepOfLayout(100);
// The dialog tells how far the layout is at least this often, in parts.
constexpr size_t kMostPartsAStep = 20;

// What each printout of one command prints: the document, where its pictures are read from, and
// the margins of the page setup.
struct PrintJob {
  PrintDocument document;
  wxString basePath;
  PrintGeometry margins;  // only its margins
};

void TakeMargins(PrintGeometry& geometry, const PrintJob& job) {
  geometry.marginTop = job.margins.marginTop;
  geometry.marginBottom = job.margins.marginBottom;
  geometry.marginLeft = job.margins.marginLeft;
  geometry.marginRight = job.margins.marginRight;
}

// A printout of a document, laid out for the paper it is given (PrintLayout). A page's pictures are
// made ready before it is drawn (a preview's when its page is chosen, a print's between pages) and
// held until the next page's are: the last go when the printout goes (a preview's when its frame
// closes).
class LaidOutPrintout : public wxPrintout {
 public:
  LaidOutPrintout(const wxString& title, std::shared_ptr<const PrintJob> job) : wxPrintout(title), m_job(std::move(job)) {}

  // The paper and margins as this printout was told them.
  PrintGeometry GeometryNow() {
    PrintGeometry geometry;
    GetPageSizeMM(&geometry.pageMM.x, &geometry.pageMM.y);
    GetPageSizePixels(&geometry.pagePixels.x, &geometry.pagePixels.y);
    int x = 0;
    GetPPIPrinter(&x, &geometry.ppiPrinter);
    GetPPIScreen(&x, &geometry.ppiScreen);
    TakeMargins(geometry, *m_job);
    return geometry;
  }

  // Lays the document out for `geometry`: at once when that is quick, else in steps under a
  // progress dialog over `parent` (with Cancel when `cancellable`). False when none could be made
  // or the user cancelled it.
  bool LayOutFor(const PrintGeometry& geometry, wxWindow* parent, bool cancellable) {
    m_layout.reset();
    if (!geometry.IsUsable()) return false;
    auto layout = std::make_unique<PrintLayout>(m_job->document, geometry, m_job->basePath);
    if (layout->Parts() > kMostPartsLaidOutAtOnce || !layout->Step(kLaidOutAtOnce)) {
      const int total = static_cast<int>(std::max<size_t>(layout->Parts(), 1));
      wxProgressDialog progress(_("Print"), Told(*layout), total, parent,
                                wxPD_APP_MODAL | wxPD_AUTO_HIDE | (cancellable ? wxPD_CAN_ABORT : 0));
      platform::LabelCancelButton(&progress);
      while (!layout->Step(kStepOfLayout, kMostPartsAStep)) {
        // The windows repaint meanwhile; the dialog keeps input to itself.
        wxTheApp->Yield(true);
        if (!progress.Update(std::min(static_cast<int>(layout->PartsDone()), total - 1), Told(*layout))) return false;
      }
    }
    m_layout = std::move(layout);
    m_pictures.reset();
    m_picturesPage = 0;
    return true;
  }

  // Makes the pictures of the page ready, under the picture wait's progress dialog over `parent`
  // when they must be decoded. False when the user cancelled: the page shows the broken sign in
  // their place.
  bool ReadyPicturesOf(int page, wxWindow* parent) {
    if (!m_layout || page == m_picturesPage) return true;
    wxString html;
    for (size_t part : m_layout->PartsOf(page)) html << m_job->document.html(part);
    m_pictures.reset();  // the last page's go first
    m_pictures = WaitForPagePictures(html, m_job->basePath, parent);
    m_picturesPage = page;
    return m_pictures != nullptr;
  }

  const PrintLayout* Layout() const { return m_layout.get(); }

  void OnPreparePrinting() override {
    // A print whose printer or paper differ from what the layout was made for is laid out again.
    const PrintGeometry geometry = GeometryNow();
    if (!m_layout || m_layout->Geometry() != geometry) LayOutFor(geometry, nullptr, false);
  }
  bool HasPage(int page) override { return m_layout && page >= 1 && page <= m_layout->PageCount(); }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
    const int pages = m_layout ? m_layout->PageCount() : 0;
    *minPage = 1;
    *maxPage = pages;
    *pageFrom = 1;
    *pageTo = pages;
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc || !dc->IsOk()) return false;
    if (!HasPage(page)) return true;
    // A print makes each page's pictures ready before drawing it; a preview made them ready when
    // its page was chosen (no window waits inside a paint).
    if (!IsPreview()) ReadyPicturesOf(page, nullptr);
    int width = 0;
    int height = 0;
    dc->GetSize(&width, &height);
    const wxSize pixels = m_layout->Geometry().pagePixels;
    dc->SetUserScale(static_cast<double>(width) / pixels.x, static_cast<double>(height) / pixels.y);
    wxLogNull quiet;
    m_layout->DrawPage(*dc, page, m_pictures && m_picturesPage == page ? &m_pictures->bitmaps : nullptr);
    return true;
  }

 private:
  static wxString Told(const PrintLayout& layout) {
    return wxString::Format(_("Laying out the pages: %d of %d"), static_cast<int>(layout.PartsDone()),
                            static_cast<int>(layout.Parts()));
  }

  std::shared_ptr<const PrintJob> m_job;
  std::unique_ptr<PrintLayout> m_layout;
  std::shared_ptr<const PrintPictures> m_pictures;
  int m_picturesPage = 0;
};

// A preview whose page, when the user chooses it, has its pictures made ready before it is drawn.
class PicturesFirstPreview : public wxPrintPreview {
 public:
  PicturesFirstPreview(LaidOutPrintout* shown, LaidOutPrintout* forPrinting, wxPrintDialogData* data)
      : wxPrintPreview(shown, forPrinting, data), m_shown(shown) {}
  bool SetCurrentPage(int page) override {
    if (page != GetCurrentPage()) m_shown->ReadyPicturesOf(page, GetFrame());
    return wxPrintPreview::SetCurrentPage(page);
  }

 private:
  LaidOutPrintout* m_shown;
};

// The resolution a GTK print of this quality has (its printer DC's), for a layout made before the
// print dialog.
int ResolutionOf(int quality) { return quality > 0 ? quality : (1 << std::max(0, quality + 4)) * 150; }

class HtmlPagePrinter : public PagePrinter {
 public:
  HtmlPagePrinter(const wxString& name, wxWindow* parent) : m_printing(name, parent), m_parent(parent) {}
  void PageSetup() override { m_printing.PageSetup(); }
  void PreviewPage(const wxString& html, const wxString& basePath) override {
    PreviewParts(OnePageDocument(html), basePath);
  }
  void PrintPage(const wxString& html, const wxString& basePath) override {
    PrintParts(OnePageDocument(html), basePath);
  }

  void PreviewParts(const PrintDocument& document, const wxString& basePath) override {
    const std::shared_ptr<const PrintJob> job = Job(document, basePath);
    auto* shown = new LaidOutPrintout(m_printing.GetName(), job);
    auto* forPrinting = new LaidOutPrintout(m_printing.GetName(), job);
    wxPrintDialogData data(*m_printing.GetPrintData());
    auto* preview = new PicturesFirstPreview(shown, forPrinting, &data);  // owns both printouts
    // The preview told the printout its paper: the pages are laid out and the first page's
    // pictures made ready before any window shows them.
    if (!preview->IsOk() || !shown->LayOutFor(shown->GeometryNow(), m_parent, true) ||
        !shown->ReadyPicturesOf(1, m_parent)) {
      delete preview;
      return;
    }
    // The preview frame's own texts are the toolkit's, in its catalogue.
    auto* frame = new wxPreviewFrame(preview, m_parent, m_printing.GetName() + wxGetTranslation(" Preview"),
                                     wxPoint(100, 100), wxSize(650, 500));
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show(true);
  }

  void PrintParts(const PrintDocument& document, const wxString& basePath) override {
    LaidOutPrintout printout(m_printing.GetName(), Job(document, basePath));
    // Laid out before the print dialog for the paper and quality chosen so far, where Cancel
    // stops it; a print on another paper is laid out again once the dialog is answered.
    if (!printout.LayOutFor(ExpectedGeometry(), m_parent, true)) return;
    wxPrintDialogData data(*m_printing.GetPrintData());
    wxPrinter printer(&data);
    wxLogNull quiet;
    if (printer.Print(m_parent, &printout, true)) *m_printing.GetPrintData() = printer.GetPrintDialogData().GetPrintData();
  }

 private:
  std::shared_ptr<const PrintJob> Job(const PrintDocument& document, const wxString& basePath) {
    auto job = std::make_shared<PrintJob>();
    job->document = document;
    job->basePath = basePath;
    const wxPageSetupDialogData& setup = *m_printing.GetPageSetupData();
    job->margins.marginTop = setup.GetMarginTopLeft().y;
    job->margins.marginBottom = setup.GetMarginBottomRight().y;
    job->margins.marginLeft = setup.GetMarginTopLeft().x;
    job->margins.marginRight = setup.GetMarginBottomRight().x;
    m_job = job;
    return job;
  }

  // The paper of the print data at the resolution its quality gives, as the print will see it.
  PrintGeometry ExpectedGeometry() {
    const wxPrintData& data = *m_printing.GetPrintData();
    const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId());
    if (!paper) paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
    PrintGeometry geometry;
    geometry.pageMM = paper ? paper->GetSizeMM() : wxSize(210, 297);
    if (data.GetOrientation() == wxLANDSCAPE) std::swap(geometry.pageMM.x, geometry.pageMM.y);
    geometry.ppiPrinter = ResolutionOf(data.GetQuality());
    geometry.ppiScreen = wxGetDisplayPPI().y;
    geometry.pagePixels = wxSize(static_cast<int>(geometry.pageMM.x * geometry.ppiPrinter / 25.4),
                                 static_cast<int>(geometry.pageMM.y * geometry.ppiPrinter / 25.4));
    TakeMargins(geometry, *m_job);
    return geometry;
  }

  wxHtmlEasyPrinting m_printing;  // the print data and page setup that last between commands
  wxWindow* m_parent;
  std::shared_ptr<const PrintJob> m_job;
};

PagePrinterMaker& Maker() {
  static PagePrinterMaker maker;
  return maker;
}

}  // namespace

PrintDocument OnePageDocument(const wxString& html) {
  PrintDocument document;
  document.parts = 1;
  document.html = [html](size_t) { return html; };
  return document;
}

std::unique_ptr<PagePrinter> MakePagePrinter(const wxString& name, wxWindow* parent) {
  if (Maker()) return Maker()(name, parent);
  return std::make_unique<HtmlPagePrinter>(name, parent);
}

void SetPagePrinterMaker(PagePrinterMaker maker) { Maker() = std::move(maker); }
