#include "viewers/PrintLayout.h"

#include "render/DeviceRows.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"

#include <wx/dc.h>
#include <wx/filesys.h>
#include <wx/graphics.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

namespace {

// The pixel of a page's HTML on a screen of this density is printed as large as on the screen
// (what the toolkit's own HTML print takes).
constexpr double kTypicalScreenDpi = 96.0;
// A word longer than this many narrow characters may break where a line is full: no shorter word
// is wider than the paper in the page's fonts.
constexpr size_t kLongestUnbrokenWord = 30;
// The parts laid out for drawing that stay laid out (the pages around the one shown).
constexpr size_t kPartsKeptForDrawing = 48;

// Each picture cell below `cell` takes its picture from `pictures`, drawn into the box the layout
// gave it.
void GivePictures(wxHtmlCell* cell, const std::map<wxString, wxBitmap>& pictures) {
  for (; cell; cell = cell->GetNext()) {
    if (auto* picture = dynamic_cast<PictureCell*>(cell)) {
      const auto found = pictures.find(picture->GetPath());
      if (found != pictures.end()) picture->ArriveBitmap(found->second);
    } else if (auto* container = dynamic_cast<wxHtmlContainerCell*>(cell)) {
      GivePictures(container->GetFirstChild(), pictures);
    }
  }
}

}  // namespace

bool PrintGeometry::SamePaperAs(const PrintGeometry& other) const {
  return std::abs(pageMM.x - other.pageMM.x) <= 1 && std::abs(pageMM.y - other.pageMM.y) <= 1 &&
         marginTop == other.marginTop && marginBottom == other.marginBottom && marginLeft == other.marginLeft &&
         marginRight == other.marginRight;
}

bool PrintGeometry::IsUsable() const {
  return pageMM.x > 0 && pageMM.y > 0 && pagePixels.x > 0 && pagePixels.y > 0 && ppiPrinter > 0 && ppiScreen > 0 &&
         marginLeft + marginRight < pageMM.x && marginTop + marginBottom < pageMM.y;
}

PrintLayout::PrintLayout(PrintDocument document, const PrintGeometry& geometry, const wxString& basePath)
    : m_document(std::move(document)), m_geometry(geometry), m_basePath(basePath), m_measureBitmap(1, 1) {
  const double perMMX = static_cast<double>(geometry.pagePixels.x) / geometry.pageMM.x;
  const double perMMY = static_cast<double>(geometry.pagePixels.y) / geometry.pageMM.y;
  m_area.x = std::max(1, static_cast<int>(perMMX * (geometry.pageMM.x - geometry.marginLeft - geometry.marginRight)));
  m_area.y = std::max(1, static_cast<int>(perMMY * (geometry.pageMM.y - geometry.marginTop - geometry.marginBottom)));
  m_pixelScale = geometry.ppiPrinter / kTypicalScreenDpi;
  m_fontScale = static_cast<double>(geometry.ppiPrinter) / geometry.ppiScreen;
  m_measure.SelectObject(m_measureBitmap);
  m_files = std::make_unique<wxFileSystem>();
  if (!basePath.empty()) m_files->ChangePathTo(basePath, true);
  m_parser = std::make_unique<PageParser>();
  m_parser->SetFS(m_files.get());
  m_parser->MeasureOn(&m_measure, m_pixelScale, m_fontScale);
  m_parser->DrawnAtAnyScale(true);
  m_parser->SetFonts(wxEmptyString, wxEmptyString, nullptr);
}

PrintLayout::~PrintLayout() {
  m_drawn.clear();
  m_measure.SelectObject(wxNullBitmap);
}

std::unique_ptr<wxHtmlContainerCell> PrintLayout::LayOut(size_t part,
                                                         const std::map<wxString, wxBitmap>* pictures) const {
  wxLogNull quiet;
  const wxString html = HtmlWindow::WithLineBreakChances(m_document.html(part), kLongestUnbrokenWord);
  std::unique_ptr<wxHtmlContainerCell> cells(static_cast<wxHtmlContainerCell*>(m_parser->Parse(html)));
  if (!cells) return cells;
  cells->SetIndent(0, wxHTML_INDENT_ALL, wxHTML_UNITS_PIXELS);
  cells->Layout(m_area.x);
  if (pictures) GivePictures(cells->GetFirstChild(), *pictures);
  return cells;
}

bool PrintLayout::Step(std::chrono::milliseconds budget, size_t mostParts) {
  const auto until = std::chrono::steady_clock::now() + budget;
  for (size_t laidOut = 0; !Done() && laidOut < std::max<size_t>(mostParts, 1); ++laidOut) {
    const size_t part = m_next++;
    if (std::unique_ptr<wxHtmlContainerCell> cells = LayOut(part)) Place(part, *cells);
    if (std::chrono::steady_clock::now() >= until) break;
  }
  // An empty document still has its page.
  if (Done() && m_pages.empty()) NewPage();
  return Done();
}

int PrintLayout::BreakWithin(const wxHtmlContainerCell& cells, int from, int room, int pageHeight) {
  int at = from + room;
  // Each cell moves the break up where it would cut it; a move can bring the break into another
  // cell, so the cells are asked again until none moves it.
  for (int round = 0; round < 10000; ++round) {
    const int before = at;
    if (!cells.AdjustPagebreak(&at, pageHeight)) break;
    if (at <= from) return from;
    if (at >= before) break;
  }
  return at;
}

void PrintLayout::NewPage() {
  m_pages.emplace_back();
  m_used = 0;
}

void PrintLayout::Place(size_t part, const wxHtmlContainerCell& cells) {
  const int width = cells.GetWidth();
  m_widest = std::max(m_widest, width);
  const int height = cells.GetHeight();
  if (height <= 0) return;
  const double scale = width > m_area.x ? static_cast<double>(m_area.x) / width : 1.0;
  const int pageHeight = std::max(1, static_cast<int>(m_area.y / scale));
  if (m_pages.empty()) NewPage();
  int from = 0;
  while (from < height) {
    const int room = static_cast<int>((m_area.y - m_used) / scale);
    if (height - from <= room) {
      m_pages.back().push_back({part, from, height, m_used, scale});
      m_used += static_cast<int>(std::ceil((height - from) * scale));
      return;
    }
    int end = BreakWithin(cells, from, room, pageHeight);
    if (end <= from) {
      if (m_used > 0) {
        NewPage();
        continue;
      }
      // Nothing fits on a whole page by the rules: a heading may end it, else the page is cut
      // where it ends (a picture taller than a page).
      const HeadingsMayEndAPage headingMayEnd;
      end = BreakWithin(cells, from, room, pageHeight);
      if (end <= from) end = from + room;
    }
    m_pages.back().push_back({part, from, end, m_used, scale});
    NewPage();
    from = end;
  }
}

const std::vector<PageSlice>& PrintLayout::SlicesOf(int page) const {
  static const std::vector<PageSlice> none;
  if (page < 1 || page > PageCount()) return none;
  return m_pages[static_cast<size_t>(page - 1)];
}

std::vector<size_t> PrintLayout::PartsOf(int page) const {
  std::vector<size_t> parts;
  for (const PageSlice& slice : SlicesOf(page))
    if (parts.empty() || parts.back() != slice.part) parts.push_back(slice.part);
  return parts;
}

void PrintLayout::DrawPage(wxDC& dc, int page, const std::map<wxString, wxBitmap>* pictures) {
  // Parts laid out with other pictures are laid out again with these.
  if (pictures != m_drawnPictures) {
    m_drawn.clear();
    m_drawnPictures = pictures;
  }
  if (m_eachPageOnce) {
    const std::vector<size_t> onPage = PartsOf(page);
    m_drawn.remove_if([&onPage](const auto& drawn) {
      return std::find(onPage.begin(), onPage.end(), drawn.first) == onPage.end();
    });
  }
  const double perMMX = static_cast<double>(m_geometry.pagePixels.x) / m_geometry.pageMM.x;
  const double perMMY = static_cast<double>(m_geometry.pagePixels.y) / m_geometry.pageMM.y;
  const double left = perMMX * m_geometry.marginLeft;
  const double top = perMMY * m_geometry.marginTop;
  double userX = 1;
  double userY = 1;
  dc.GetUserScale(&userX, &userY);
  dc.SetBackgroundMode(wxTRANSPARENT);
  const std::vector<PageSlice>& slices = SlicesOf(page);
  for (const PageSlice& slice : slices) {
    auto kept = std::find_if(m_drawn.begin(), m_drawn.end(), [&](const auto& drawn) { return drawn.first == slice.part; });
    if (kept == m_drawn.end()) {
      m_drawn.emplace_front(slice.part, LayOut(slice.part, pictures));
      if (m_drawn.size() > kPartsKeptForDrawing) m_drawn.pop_back();
      kept = m_drawn.begin();
    }
    const wxHtmlContainerCell* cells = kept->second.get();
    if (!cells) continue;
    // In the part's own units: a part wider than the paper is drawn smaller.
    dc.SetUserScale(userX * slice.scale, userY * slice.scale);
    const int x = static_cast<int>(left / slice.scale);
    const int y = static_cast<int>((top + slice.at) / slice.scale);
    const int height = slice.to - slice.from;
    wxHtmlRenderingInfo info;
    wxDefaultHtmlRenderingStyle style;
    info.SetStyle(&style);
    dc.SetBrush(*wxWHITE_BRUSH);
    // The slice's rows only, across the whole paper: a line's glyphs may stand out of the width
    // they were measured at by a pixel or two when the text is drawn small (a preview's zoom), and
    // a clip at the printable width cut the last digit of a right-aligned time line. At the page's
    // top and foot, only a preview's rows wholly within the page: the row that holds its edge holds
    // what stands on the page before or after as well (the next page's time line), drawn blended
    // into it. Where one part follows another on the page, the row their edges share is drawn by
    // both, as the paper shows them (a Toki record's closing rule went missing from that row).
    const double paperWidth = m_geometry.pagePixels.x / slice.scale;
    const auto [rowsTop, rowsEnd] =
        DeviceRows(dc).RowsReached(y, height, &slice == &slices.front(), &slice == &slices.back());
    if (rowsEnd <= rowsTop) continue;
    if (wxGraphicsContext* graphics = dc.GetGraphicsContext()) {
      // A clip of the graphics context's own, to the fraction of a row (a cell that clips for
      // itself does so within it).
      graphics->PushState();
      graphics->Clip(0, rowsTop, paperWidth, rowsEnd - rowsTop);
      const_cast<wxHtmlContainerCell*>(cells)->Draw(dc, x, y - slice.from, y, y + height, info);
      graphics->PopState();
    } else {
      const int clipTop = static_cast<int>(std::ceil(rowsTop));
      const int clipEnd = static_cast<int>(std::floor(rowsEnd));
      dc.SetClippingRegion(0, clipTop, static_cast<int>(std::ceil(paperWidth)), std::max(clipEnd - clipTop, 0));
      const_cast<wxHtmlContainerCell*>(cells)->Draw(dc, x, y - slice.from, y, y + height, info);
      dc.DestroyClippingRegion();
    }
  }
  dc.SetUserScale(userX, userY);
}
