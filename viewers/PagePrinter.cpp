#include "viewers/PagePrinter.h"

#include "viewers/PageRanges.h"

#include "engine/Platform.h"
#include "render/ShownPictures.h"
#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#if defined(__WXGTK__) && wxUSE_GTKPRINT
#include <wx/gtk/print.h>

#include <dlfcn.h>
#endif

#include <algorithm>
#include <functional>

namespace {

// A document of a few parts laid out within this time needs no progress dialog (a day's page); a
// longer one, and any of more parts, is laid out in steps of the second time under a dialog, the
// windows answering between them.
constexpr std::chrono::milliseconds kLaidOutAtOnce(300);
constexpr size_t kMostPartsLaidOutAtOnce = 50;
constexpr std::chrono::milliseconds kStepOfLayout(100);
// The dialog tells how far the layout is at least this often, in parts.
constexpr size_t kMostPartsAStep = 20;
// While the toolkit prints, the program's queued events are taken at least this often (ms).
constexpr int kTakeQueuedEventsEvery = 50;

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

// The toolkit's print job under way: GTK's print operation, which wx's printer makes for each print
// and keeps in its print data while the print runs. GTK's calls are looked up in the running
// program.
class ToolkitJob {
 public:
  explicit ToolkitJob(wxPrinter& printer) : m_printer(printer) {}

  // Ends the job. GTK draws a print's pages in a loop of its own, which a page that says "stop"
  // does not stop; a job cancelled sends nothing to the printer or the file.
  void Cancel() {
#if defined(__WXGTK__) && wxUSE_GTKPRINT
    using CancelCall = void (*)(void*);
    static const auto cancel = reinterpret_cast<CancelCall>(dlsym(RTLD_DEFAULT, "gtk_print_operation_cancel"));
    if (void* operation = Operation(); operation && cancel) cancel(operation);
#endif
  }

  // The page ranges chosen in the print dialog; none when every page prints.
  std::vector<PageRange> ChosenRanges() const {
    std::vector<PageRange> chosen;
#if defined(__WXGTK__) && wxUSE_GTKPRINT
    struct GtkRange {
      int start;  // counted from 0
      int end;    // -1: the last page
    };
    using Settings = void* (*)(void*);
    using PrintPages = int (*)(void*);
    using Ranges = GtkRange* (*)(void*, int*);
    using Free = void (*)(void*);
    static const auto settingsOf = reinterpret_cast<Settings>(dlsym(RTLD_DEFAULT, "gtk_print_operation_get_print_settings"));
    static const auto printPages = reinterpret_cast<PrintPages>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get_print_pages"));
    static const auto rangesOf = reinterpret_cast<Ranges>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get_page_ranges"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    constexpr int kPrintRanges = 2;  // GTK_PRINT_PAGES_RANGES
    void* operation = Operation();
    if (!operation || !settingsOf || !printPages || !rangesOf || !release) return chosen;
    void* settings = settingsOf(operation);
    if (!settings || printPages(settings) != kPrintRanges) return chosen;
    int count = 0;
    GtkRange* ranges = rangesOf(settings, &count);
    for (int i = 0; i < count; ++i) chosen.push_back({ranges[i].start + 1, ranges[i].end < 0 ? 0 : ranges[i].end + 1});
    release(ranges);
#endif
    return chosen;
  }

  // The toolkit goes through every page of the document, `pages` of them, and itself picks those of
  // the ranges chosen by their numbers. wx tells it as many pages as the ranges hold instead, so the
  // ranges were applied twice ("2-6" printed pages 2 to 5, "10-20" two pages, "100-110" none): once
  // wx has told its count, the toolkit is told the document's, before it counts its pages.
  void GoesThroughPages(int pages) {
#if defined(__WXGTK__) && wxUSE_GTKPRINT
    using Callback = void (*)();
    using Connect = unsigned long (*)(void*, const char*, Callback, void*, void (*)(void*, void*), int);
    static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    void* operation = Operation();
    if (!operation || !connect) return;
    // GTK asks "paginate" after the job's beginning, which is where wx told its count.
    connect(operation, "paginate", reinterpret_cast<Callback>(&TellPages), new int(pages), &ForgetPages, 0);
#else
    (void)pages;
#endif
  }

 private:
#if defined(__WXGTK__) && wxUSE_GTKPRINT
  void* Operation() const {
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(m_printer.GetPrintDialogData().GetPrintData().GetNativeData());
    return native ? native->GetPrintJob() : nullptr;
  }
  static int TellPages(void* operation, void* /*context*/, void* pages) {
    using SetPages = void (*)(void*, int);
    static const auto setPages = reinterpret_cast<SetPages>(dlsym(RTLD_DEFAULT, "gtk_print_operation_set_n_pages"));
    if (setPages) setPages(operation, *static_cast<int*>(pages));
    return 1;  // paginated
  }
  static void ForgetPages(void* pages, void* /*closure*/) { delete static_cast<int*>(pages); }
#endif

  wxPrinter& m_printer;
};

// A print's pages under way: one progress dialog for the whole print, which tells the page printed
// of how many and whose Cancel ends the job, and the pictures of the pages ahead asked for before
// their pages come. The window's thread answers between pages and while a page's pictures come.
class PrintRun {
 public:
  // `printed`: the pages of one copy, those of the ranges chosen.
  PrintRun(const PrintLayout& layout, int printed, std::shared_ptr<const PrintJob> job, wxWindow* parent)
      : m_pages(layout.PageCount()),
        m_printed(std::max(printed, 1)),
        m_pictures(
            [&layout, job](int page) {
              wxString html;
              for (size_t part : layout.PartsOf(page)) html << job->document.html(part);
              return html;
            },
            layout.PageCount(), job->basePath),
        m_parent(parent) {}

  // Tells the page and makes its pictures ready; false when the user cancelled.
  bool BeforePage(int page) {
    m_pictures.From(page);
    // The dialog comes with the first page printed, which tells it (the last one in a print in
    // reverse); its bar goes by the pages printed of those a copy holds, in whatever order they
    // come.
    const int done = m_begun++ % m_printed;
    if (!m_progress) {
      m_progress = std::make_unique<wxProgressDialog>(_("Print"), PageText(page), m_printed, m_parent,
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
      platform::LabelCancelButton(m_progress.get());
    }
    // The windows repaint and take their events meanwhile; the dialog keeps input to itself.
    wxTheApp->Yield(true);
    if (m_progress->WasCancelled() || !m_progress->Update(done, PageText(page))) return false;
    m_told = page;
    while (!m_pictures.Ready(page)) {
      m_pictures.Work(kPictureStep);
      wxTheApp->Yield(true);
      if (!m_progress->Update(done)) return false;
    }
    return true;
  }
  // The page the progress told last: the one printed when the user cancelled.
  int Told() const { return m_told; }
  const std::map<wxString, wxBitmap>& Pictures() const { return m_pictures.Bitmaps(); }

 private:
  // How long the pictures are worked on between two turns of the window's thread.
  static constexpr std::chrono::milliseconds kPictureStep{30};

  wxString PageText(int page) const { return wxString::Format(_("Printing page %d of %d"), page, m_pages); }

  const int m_pages;
  const int m_printed;
  PrintPicturesAhead m_pictures;
  wxWindow* m_parent;
  std::unique_ptr<wxProgressDialog> m_progress;
  int m_told = 1;
  int m_begun = 0;  // pages
};

// A printout of a document, laid out for the paper it is given (PrintLayout). A preview's page has
// its pictures made ready when it is chosen and held until the next page's are (the last go when
// the preview's frame closes); a print's pages under way are a PrintRun's.
class LaidOutPrintout : public wxPrintout {
 public:
  LaidOutPrintout(const wxString& title, std::shared_ptr<const PrintJob> job, wxWindow* parent)
      : wxPrintout(title), m_job(std::move(job)), m_parent(parent) {}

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

  // Makes the pictures of a preview's page ready, under the picture wait's progress dialog over
  // `parent` when they must be decoded. False when the user cancelled: the page shows the broken
  // sign in their place.
  bool ReadyPicturesOf(int page, wxWindow* parent) {
    if (!m_layout || page == m_picturesPage) return true;
    wxString html;
    for (size_t part : m_layout->PartsOf(page)) html << m_job->document.html(part);
    m_pictures.reset();  // the last page's go first
    m_pictures = WaitForPagePictures(html, m_job->basePath, parent);
    m_picturesPage = page;
    return m_pictures != nullptr;
  }

  // A print of this printout begins in the toolkit's job (the preview's printout prints again after
  // a cancelled print).
  void BeginJob(ToolkitJob* job) {
    m_cancelledAt = 0;
    m_noPageChosen = false;
    m_toolkitJob = job;
  }
  void EndJob() { m_toolkitJob = nullptr; }
  // The page at which the user cancelled the print; 0 when no page was cancelled (a layout cancelled
  // after the print dialog ends the job before its first page).
  int CancelledAt() const { return std::max(m_cancelledAt, 0); }
  int Pages() const { return m_layout ? m_layout->PageCount() : 0; }
  // True when the page ranges chosen for the print hold no page of it: nothing was printed.
  bool NoPageChosen() const { return m_noPageChosen; }

  void OnPreparePrinting() override {
    // A print on other paper, or with other margins, than the layout was made for is laid out again;
    // another resolution draws the same layout at its own scale.
    const PrintGeometry geometry = GeometryNow();
    if (m_layout && m_layout->Geometry().SamePaperAs(geometry)) return;
    if (!LayOutFor(geometry, m_parent, !IsPreview())) Cancel(kBeforeAnyPage);
  }
  void OnBeginPrinting() override {
    if (IsPreview() || !m_layout || m_cancelledAt != 0 || !m_toolkitJob) return;
    m_toolkitJob->GoesThroughPages(m_layout->PageCount());
    const int printed = PagesInRanges(m_toolkitJob->ChosenRanges(), m_layout->PageCount());
    if (printed == 0) {
      m_noPageChosen = true;
      Cancel(kBeforeAnyPage);
      return;
    }
    m_layout->DrawEachPageOnce();
    m_run = std::make_unique<PrintRun>(*m_layout, printed, m_job, m_parent);
  }
  void OnEndPrinting() override { m_run.reset(); }
  bool HasPage(int page) override { return page >= 1 && page <= std::max(Pages(), 1); }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
    // A print whose layout was cancelled still tells a page (the toolkit takes none as a fault);
    // its job is cancelled, and nothing is drawn.
    const int pages = std::max(Pages(), 1);
    *minPage = 1;
    *maxPage = pages;
    *pageFrom = 1;
    *pageTo = pages;
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc || !dc->IsOk() || m_cancelledAt != 0) return false;
    if (!m_layout || page > m_layout->PageCount()) return true;
    // A preview made its page's pictures ready when the page was chosen (no window waits inside a
    // paint); a print makes them ready before each page, those of the pages ahead asked for.
    const std::map<wxString, wxBitmap>* pictures = nullptr;
    if (IsPreview()) {
      if (m_pictures && m_picturesPage == page) pictures = &m_pictures->bitmaps;
    } else if (m_run) {
      if (!m_run->BeforePage(page)) {
        Cancel(m_run->Told());
        return false;
      }
      pictures = &m_run->Pictures();
    }
    // A printer's own DC paints the whole page in the background colour each time one is set (the
    // page's HTML sets one for every word), which the PDF or PostScript of a print cannot hold:
    // each page became a picture of itself, seconds a page and its text lost. Drawn through a
    // graphics context on the printer's page, text and pictures stay what they are.
    std::unique_ptr<wxGCDC> onPaper;
    if (auto* printer = dynamic_cast<wxPrinterDC*>(dc)) {
      onPaper = std::make_unique<wxGCDC>(*printer);
      if (onPaper->IsOk()) dc = onPaper.get();
    }
    int width = 0;
    int height = 0;
    dc->GetSize(&width, &height);
    const wxSize pixels = m_layout->Geometry().pagePixels;
    dc->SetUserScale(static_cast<double>(width) / pixels.x, static_cast<double>(height) / pixels.y);
    wxLogNull quiet;
    m_layout->DrawPage(*dc, page, pictures);
    return true;
  }

 private:
  static wxString Told(const PrintLayout& layout) {
    return wxString::Format(_("Laying out the pages: %d of %d"), static_cast<int>(layout.PartsDone()),
                            static_cast<int>(layout.Parts()));
  }
  static constexpr int kBeforeAnyPage = -1;
  void Cancel(int page) {
    if (m_cancelledAt == 0) m_cancelledAt = page;
    m_run.reset();
    if (m_toolkitJob) m_toolkitJob->Cancel();
  }

  std::shared_ptr<const PrintJob> m_job;
  wxWindow* m_parent;
  std::unique_ptr<PrintLayout> m_layout;
  std::shared_ptr<const PrintPictures> m_pictures;  // a preview's page's
  int m_picturesPage = 0;
  std::unique_ptr<PrintRun> m_run;
  ToolkitJob* m_toolkitJob = nullptr;  // the print's under way
  int m_cancelledAt = 0;
  bool m_noPageChosen = false;
};

// Prints the printout (the print dialog first when `prompt`); a print the user cancelled says so,
// and so does one whose page ranges hold none of its pages. True when the print data holds what the
// dialog chose.
bool PrintThrough(wxPrintDialogData& data, LaidOutPrintout& printout, wxWindow* parent, bool prompt) {
  wxPrinter printer(&data);
  ToolkitJob job(printer);
  printout.BeginJob(&job);
  // No window takes input until the toolkit has sent the job (after the last page, seconds for a
  // large one): a command meanwhile (a reload, new settings, a second print, a close) would take
  // away what the print reads. The windows still paint.
  const wxWindowDisabler noInput;
  // The toolkit's own loops of a print (GTK's sends the finished job to the printer or the file a
  // piece at a time, seconds for a large one) run the windows' paints and timers but never the
  // program's queued events: a timer takes those meanwhile.
  wxTimer answering;
  answering.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
  });
  answering.Start(kTakeQueuedEventsEvery);
  bool printed = false;
  {
    wxLogNull quiet;
    printed = printer.Print(parent, &printout, prompt);
  }
  answering.Stop();
  printout.EndJob();
  const bool answered = printed || printout.CancelledAt() != 0 || printout.NoPageChosen();
  if (answered) data = printer.GetPrintDialogData();
  // A print cancelled at a page says what stood; one cancelled while it was laid out said nothing
  // yet, as its layout before the dialog does.
  if (printout.CancelledAt() != 0)
    ui::ShowMessage(wxString::Format(_("The print was cancelled at page %d of %d; a file chosen for it stands "
                                       "as it was."),
                                     printout.CancelledAt(), std::max(printout.Pages(), 1)),
                    parent);
  if (printout.NoPageChosen())
    ui::ShowMessage(wxString::Format(_("The pages chosen lie past the last page of the print, which has %d pages; a "
                                       "file chosen for it stands as it was."),
                                     printout.Pages()),
                    parent);
  return answered;
}

// A preview whose page, when the user chooses it, has its pictures made ready before it is drawn,
// and whose print goes as the print command's does.
class PicturesFirstPreview : public wxPrintPreview {
 public:
  PicturesFirstPreview(LaidOutPrintout* shown, LaidOutPrintout* forPrinting, wxPrintDialogData* data)
      : wxPrintPreview(shown, forPrinting, data), m_shown(shown), m_forPrinting(forPrinting) {}
  bool SetCurrentPage(int page) override {
    if (page != GetCurrentPage()) m_shown->ReadyPicturesOf(page, GetFrame());
    return wxPrintPreview::SetCurrentPage(page);
  }
  bool Print(bool interactive) override {
    wxPrintDialogData data(GetPrintDialogData());
    const bool printed = PrintThrough(data, *m_forPrinting, GetFrame(), interactive);
    // The print dialog took the keys: they go back to the page shown, so that Escape and the page
    // keys work again without a click into it.
    if (wxWindow* canvas = GetCanvas()) canvas->SetFocus();
    if (wxWindow* frame = GetFrame()) frame->Raise();
    return printed;
  }

 private:
  LaidOutPrintout* m_shown;
  LaidOutPrintout* m_forPrinting;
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
    auto* shown = new LaidOutPrintout(m_printing.GetName(), job, m_parent);
    auto* forPrinting = new LaidOutPrintout(m_printing.GetName(), job, m_parent);
    wxPrintDialogData data(*m_printing.GetPrintData());
    auto* preview = new PicturesFirstPreview(shown, forPrinting, &data);  // owns both printouts
    // The preview told the printout its paper: the pages are laid out and the first page's
    // pictures made ready before any window shows them.
    if (!preview->IsOk() || !shown->LayOutFor(shown->GeometryNow(), m_parent, true) ||
        !shown->ReadyPicturesOf(1, m_parent)) {
      delete preview;
      return;
    }
    // The preview frame's own texts are the toolkit's, in its catalogue; its title names the window
    // whose page it shows.
    auto* frame = new wxPreviewFrame(preview, m_parent, PreviewTitle(), wxPoint(100, 100), wxSize(650, 500));
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show(true);
    // The keys go to the page shown at once, as a viewer's go to its page: the preview holds the
    // other windows while it is up, and a window manager left it without the keyboard (Escape dead
    // until a click into it) unless asked to give it.
    if (wxWindow* canvas = preview->GetCanvas()) canvas->SetFocus();
    frame->Raise();
  }

  void PrintParts(const PrintDocument& document, const wxString& basePath) override {
    LaidOutPrintout printout(m_printing.GetName(), Job(document, basePath), m_parent);
    // Laid out before the print dialog for the paper chosen so far, where Cancel stops it; a print
    // on other paper is laid out again once the dialog is answered.
    if (!printout.LayOutFor(ExpectedGeometry(), m_parent, true)) return;
    wxPrintDialogData data(*m_printing.GetPrintData());
    if (PrintThrough(data, printout, m_parent, true)) *m_printing.GetPrintData() = data.GetPrintData();
  }

  wxPrintData* PrintData() override { return m_printing.GetPrintData(); }

 private:
  // "Diary - Print Preview", by the title of the window that prints (the toolkit composed "Print
  // diary Preview" from the print's name).
  wxString PreviewTitle() const {
    const auto* owner = m_parent ? dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(m_parent)) : nullptr;
    if (!owner || owner->GetTitle().empty()) return _("Print Preview");
    return wxString::Format(_("%s - Print Preview"), owner->GetTitle());
  }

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
