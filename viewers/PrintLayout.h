#pragma once
// The pages of a print. A document is a number of parts (a day's page is one part; the Toki
// viewer's whole set is one part a record), each an HTML page of its own, laid out at the paper's
// printable width and cut into pages where its layout allows: a picture or a line is never cut
// across pages where it fits on one, a record's heading never stays alone at a page's foot, and a
// record's time line goes with its centred picture where the two fit on a page. The parts follow
// one another on the pages without a gap. A part wider than the paper (a table of fixed width in a
// record's text) is printed smaller, so that nothing is cut at the right edge.
//
// A long document is laid out a few parts at a time (Step), the window's thread answering between
// the steps; only where each page's parts begin and end is kept, and a page's parts are laid out
// again when it is drawn. Pictures are laid out by their headers' sizes and drawn into their boxes
// from the pictures the print made ready (render/ShownPictures.h: a preview's page's with
// WaitForPagePictures, a print's pages' with PrintPicturesAhead). The layout is in the printer's
// pixels of its geometry; a DC of another resolution draws it at its own scale.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class wxDC;
class wxHtmlContainerCell;
class PageParser;
class wxFileSystem;

// A document to print: `parts` HTML pages, the page of part i given by `html(i)`.
struct PrintDocument {
  size_t parts = 0;
  std::function<wxString(size_t part)> html;
};

// The paper as a printout sees it, and the margins (mm) of the page setup.
struct PrintGeometry {
  wxSize pageMM;
  wxSize pagePixels;
  int ppiPrinter = 0;
  int ppiScreen = 0;
  double marginTop = 0;
  double marginBottom = 0;
  double marginLeft = 0;
  double marginRight = 0;

  // The same paper (to the millimetre either way: a size is told in whole millimetres, rounded
  // one way or the other) and the same margins; the resolution may differ.
  bool SamePaperAs(const PrintGeometry& other) const;
  bool IsUsable() const;
};

// A part's stretch [from, to) (in the part's own layout) drawn at `at` from the top of the page's
// printable area, `scale` times its layout's size (below 1 for a part wider than the paper).
struct PageSlice {
  size_t part = 0;
  int from = 0;
  int to = 0;
  int at = 0;
  double scale = 1;
};

class PrintLayout {
 public:
  // Relative picture locations are read from `basePath`.
  PrintLayout(PrintDocument document, const PrintGeometry& geometry, const wxString& basePath);
  ~PrintLayout();
  PrintLayout(const PrintLayout&) = delete;
  PrintLayout& operator=(const PrintLayout&) = delete;

  // Lays out the next parts for about `budget`, no more than `mostParts` of them (one at least);
  // true once every part is.
  bool Step(std::chrono::milliseconds budget, size_t mostParts = static_cast<size_t>(-1));
  bool Done() const { return m_next >= m_document.parts; }
  size_t PartsDone() const { return m_next; }
  size_t Parts() const { return m_document.parts; }

  // The pages known so far (every page once Done); pages count from 1.
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  const std::vector<PageSlice>& SlicesOf(int page) const;
  // The parts on a page, in order.
  std::vector<size_t> PartsOf(int page) const;

  const PrintGeometry& Geometry() const { return m_geometry; }
  // The printable area in layout units (the printer's pixels).
  wxSize Area() const { return m_area; }
  // The widest a part was laid out, before any was printed smaller.
  int WidestPart() const { return m_widest; }

  // The part laid out as its pages were cut; its pictures are drawn from `pictures` (by file),
  // a picture not among them as the broken sign.
  std::unique_ptr<wxHtmlContainerCell> LayOut(size_t part, const std::map<wxString, wxBitmap>* pictures = nullptr) const;
  // Draws page `page` into a DC whose logical units are the printer's pixels, from the page's
  // top left corner; the page's pictures from `pictures`. Of a DC that draws at a fraction of those
  // pixels (a preview), only the rows of pixels that lie wholly within the page's stretch of the
  // print; a row that two parts on the page share shows both.
  void DrawPage(wxDC& dc, int page, const std::map<wxString, wxBitmap>* pictures);
  // For a print, which draws each page once in whatever order its pages come: the parts kept laid
  // out between pages are only those of the page drawn (a part that runs on from the page before
  // or to the page after is among them), so that the pictures they hold are a page's at most. A
  // preview keeps the parts of the pages around the one shown.
  void DrawEachPageOnce() { m_eachPageOnce = true; }

 private:
  // Where the part's stretch from `from` ends on a page that has `room` left of `pageHeight`
  // (both in the part's units): the lowest break at most `from + room` that cuts no picture, line
  // or heading; `from` itself when nothing fits.
  static int BreakWithin(const wxHtmlContainerCell& cells, int from, int room, int pageHeight);
  void Place(size_t part, const wxHtmlContainerCell& cells);
  void NewPage();

  PrintDocument m_document;
  PrintGeometry m_geometry;
  wxString m_basePath;
  wxSize m_area;
  double m_pixelScale = 1;
  double m_fontScale = 1;
  // The layout measures text here, the same whichever DC draws it.
  wxBitmap m_measureBitmap;
  mutable wxMemoryDC m_measure;
  std::unique_ptr<wxFileSystem> m_files;
  std::unique_ptr<PageParser> m_parser;

  size_t m_next = 0;
  std::vector<std::vector<PageSlice>> m_pages;
  int m_used = 0;  // of the last page's height
  int m_widest = 0;
  // The parts laid out last for drawing, kept while pages next to each other are drawn.
  std::list<std::pair<size_t, std::unique_ptr<wxHtmlContainerCell>>> m_drawn;
  const std::map<wxString, wxBitmap>* m_drawnPictures = nullptr;
  bool m_eachPageOnce = false;
};
