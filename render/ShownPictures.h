#pragma once
// The pictures of a page, as the HTML view and the print draw them. Every <img> of a page becomes a
// picture cell laid out at once with its box at the size the tag gives, or the picture's header
// (pictures::HeaderSize): a page's text and boxes stand before any picture is decoded. In the view
// each cell asks for its picture, decoded no larger than its box, through the view's
// ViewPictures (engine/ShownPictures.h: held pictures at once, the rest decoded by a thread of their
// own, the boxes in view first), and draws it into its box when it arrives; the view keeps
// answering input meanwhile. A cell dropped with its page drops its request. The print takes the
// pictures its page's print made ready (WaitForPagePictures), by file, while it is laid out
// (PrintWithPictures); they go with the print (a preview's when its frame closes). A picture that
// does not decode shows the quiet broken-picture sign at its own size in its box, a box declared
// smaller than the sign grown to hold it. A picture whose header told no size is laid out again at
// the size it arrived at, no wider than its container (a page lays out a declared one so). A large
// picture becomes a bitmap a band of rows at a time (BitmapInSteps), so that no step keeps the
// window's thread long.

#include "engine/ShownPictures.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/html/htmlcell.h>
#include <wx/string.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class PictureCell;
class wxWindow;

// Sent to a view (on its own thread) when pictures it asked for arrived.
wxDECLARE_EVENT(EVT_PICTURES_ARRIVED, wxThreadEvent);

// A bitmap made from a picture a band of rows at a time: a large picture made into a bitmap at
// once (and drawn the first time) keeps the window's thread hundreds of milliseconds. A picture of
// up to kMostPixelsAtOnce is made in one step as it is; a larger one in steps of about that many
// pixels, its transparent parts laid over `under` (the colour it is drawn on).
class BitmapInSteps {
 public:
  static constexpr int kMostPixelsAtOnce = 128 * 1024;

  BitmapInSteps(const wxImage& picture, const wxColour& under);
  // Makes the next band; true once the bitmap is whole.
  bool Step();
  bool Done() const { return m_row >= m_height; }
  // The bitmap, whole once Done.
  const wxBitmap& Bitmap() const { return m_bitmap; }

 private:
  wxImage m_picture;
  wxColour m_under;
  wxBitmap m_bitmap;
  int m_height = 0;
  int m_row = 0;
  int m_rowsPerStep = 1;
};

// The pictures one view asks for: the cells that wait, by their request's ticket. Gone with the
// view's last cell, it hands the memory of large pictures back to the system.
class ViewPictures {
 public:
  explicit ViewPictures(wxWindow* view);
  ~ViewPictures();

  // Asks for the cell's picture within a square of `side` pixels: the cell gets it at once when it
  // is held or broken, or when it arrives (TakeArrivals). Asked again, the earlier request goes.
  void Ask(PictureCell* cell, const wxString& path, int side);
  // The cell is gone: its request is dropped.
  void Forget(const PictureCell* cell);
  // A waiting cell was drawn: its request goes before those not in view, after this paint.
  void InView(const PictureCell* cell);
  // Hands the pictures that arrived to their cells; the cells that changed.
  std::vector<PictureCell*> TakeArrivals();
  // The page's background picture, asked for as a cell's (no larger than a page shows any picture);
  // TakeBackground hands it over once it is there (at once when it is held). A new page drops the
  // request of the one before.
  void AskBackground(const wxString& path);
  bool TakeBackground(wxImage& picture);
  void DropBackground();
  // The view is going: nothing is sent to it from now on.
  void Detach();
  // A large opaque picture that arrived becomes its cell's bitmap a band at a time, one band at each
  // arrival event the view gets (one is sent while any is under way): the cell whose bitmap became
  // whole, else null.
  PictureCell* MakeBitmapStep();

 private:
  // Hands the picture to the cell: at once, or a band at a time when it is large.
  void Give(PictureCell* cell, const wxImage& picture);
  void SendArrival();

  wxWindow* m_view;
  std::deque<std::pair<PictureCell*, BitmapInSteps>> m_making;
  std::unique_ptr<pictures::PictureRequests> m_requests;
  std::map<long, PictureCell*> m_waiting;
  std::vector<long> m_inView;
  long m_backgroundTicket = 0;
  wxImage m_background;  // arrived, not yet taken
  size_t m_pictureBytes = 0;  // of the pictures handed to the cells
};

// True while a picture cell opens its picture's location: any other picture a page opens is the
// toolkit's own (a page's background).
bool IsOpeningForPictureCell();

class PictureCell : public wxHtmlCell {
 public:
  enum class State { kWaiting, kShown, kBroken };

  // `width` and `height` as the tag gives them (wxDefaultCoord when it gives none; `width` in per
  // cent of the container's width when `widthPercent`); `natural` the header's size (0 x 0 when
  // unknown). Without `view` (a print) the picture is taken at once from those held.
  // `source` is the location as the page names it, `path` the file it is (empty when none is).
  // A print's cell takes its picture from those of the print laid out (PrintWithPictures).
  PictureCell(std::shared_ptr<ViewPictures> view, const wxString& source, const wxString& path, wxSize natural,
              int width, bool widthPercent, int height, double scale, int align);
  ~PictureCell() override;

  void Layout(int width) override;
  void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;

  // The picture arrived (an invalid one: it failed).
  void Arrive(const wxImage& picture);
  // The picture arrived as a bitmap (an invalid one: it failed).
  void ArriveBitmap(const wxBitmap& bitmap);
  State GetState() const { return m_state; }
  const wxString& GetSource() const { return m_source; }
  const wxString& GetPath() const { return m_path; }
  // The size of the picture drawn into the box; 0 x 0 while none is.
  wxSize GetPictureSize() const;
  // True when the box's size changed with the picture that arrived (its header told none, or the
  // box is too small for the broken sign): the containers around it have forgotten their layout.
  bool NeedsLayout() const { return m_needsLayout; }
  long GetTicket() const { return m_ticket; }
  void SetTicket(long ticket) { m_ticket = ticket; }

 private:
  wxSize SignSize() const;

  std::shared_ptr<ViewPictures> m_view;
  wxString m_source;
  wxString m_path;
  wxSize m_natural;
  int m_width;
  bool m_widthPercent;
  int m_height;
  double m_scale;
  int m_align;
  State m_state = State::kWaiting;
  wxBitmap m_bitmap;
  int m_askedSide = 0;
  bool m_needsLayout = false;
  long m_ticket = 0;
};

// The side of the square each picture of `html` is drawn within, by the location its <img> tag
// names: the larger of the tag's width and height in pixels. 0 for a picture that some tag draws at
// a size of its own or of the view (no width or height, or one in per cent).
std::map<wxString, int> DrawnPictureSides(const wxString& html);

// The pictures a page's print draws, made ready by file; they live as long as a print holds them,
// and the memory of large ones goes back to the system with them.
class PrintPictures {
 public:
  PrintPictures();
  ~PrintPictures();
  PrintPictures(const PrintPictures&) = delete;
  PrintPictures& operator=(const PrintPictures&) = delete;

  std::map<wxString, wxBitmap> bitmaps;

  // How many sets are alive: a closed preview holds none.
  static int Alive();
  // The bitmaps the live sets hold now, and their pixels' bytes: what prints and previews hold of
  // pictures.
  static size_t HeldBitmaps();
  static size_t HeldBytes();
};

// Decodes the pictures of a page before it is printed or previewed, with a progress dialog over
// `parent` that can be cancelled; relative locations are read from `basePath`. Its requests go
// before those of every view; the pictures held are taken at once. Each picture becomes a bitmap
// between two turns of the dialog, a band at a time. Null when the user cancelled.
std::shared_ptr<const PrintPictures> WaitForPagePictures(const wxString& html, const wxString& basePath,
                                                         wxWindow* parent);

// The pictures of a print's pages, asked for ahead of the page being printed: while one page
// prints, the pictures of the next pages are decoded (in a print's turn, before any view's), and
// each that arrived becomes a bitmap a band at a time between two turns of the window's thread.
// Pages may come in any order (the print dialog's "Reverse" prints the last first, collated copies
// print them all again): the pages ahead are those that follow in the order the pages come, and a
// picture goes once no page from the one printed to the last page ahead draws it, so that a print
// holds the pictures of a few pages whatever their order. Relative locations are read from
// `basePath`; `pageHtml(page)` is what page `page` (1 to `pages`) draws.
class PrintPicturesAhead {
 public:
  // The pages asked for from the one printed on (itself among them), and the most pictures waiting
  // or held undrawn that asking ahead may leave (the page printed always asks for all of its own).
  static constexpr int kPagesAhead = 8;
  static constexpr int kMostPicturesAhead = 24;

  PrintPicturesAhead(std::function<wxString(int page)> pageHtml, int pages, const wxString& basePath);
  ~PrintPicturesAhead();
  PrintPicturesAhead(const PrintPicturesAhead&) = delete;
  PrintPicturesAhead& operator=(const PrintPicturesAhead&) = delete;

  // The print is at `page`: its pictures and those of the pages that follow it are asked for, as
  // far as the reach goes, and the pictures that no page in reach draws are let go. The pages
  // follow in the direction of the last step from one page to one near it (forwards until a step
  // back comes); a jump (the next copy beginning) keeps the direction.
  void From(int page);
  // Takes the pictures that arrived and makes bitmaps of them for about `budget` (one band at
  // least); with none to make, waits up to `budget` for one to arrive.
  void Work(std::chrono::milliseconds budget);
  // True once every picture of `page` (asked for with From) is a bitmap or failed.
  bool Ready(int page) const;
  // The bitmaps made and not let go, by file; the same map, changing, throughout the print.
  const std::map<wxString, wxBitmap>& Bitmaps() const { return m_made->bitmaps; }
  // The farthest page, in the direction pages come, whose pictures were asked for (the reach).
  int AskedThrough() const { return m_reach; }
  // The pictures held now: asked for and not let go (waiting, made or failed).
  size_t Held() const { return m_pictures.size(); }

 private:
  struct Picture;
  void Ask(const wxString& path, int side);
  void TakeArrivals();
  bool MakeStep();
  void LetGo(const wxString& path);

  std::function<wxString(int)> m_pageHtml;
  const int m_pages;
  const wxString m_basePath;
  std::shared_ptr<PrintPictures> m_made;
  std::map<wxString, std::unique_ptr<Picture>> m_pictures;
  std::map<int, std::vector<wxString>> m_ofPage;  // the files each page asked for draws
  std::map<long, wxString> m_waiting;             // by ticket
  std::deque<wxString> m_toMake;                  // arrived, in the order they came
  std::unique_ptr<BitmapInSteps> m_making;
  wxString m_makingPath;
  int m_reach = 0;
  int m_last = 0;  // the page From was at last
  int m_step = 1;  // the direction pages come in
  size_t m_madeBytes = 0;
  struct Arrived;
  std::shared_ptr<Arrived> m_arrived;  // shared with the decoding thread's call
  std::unique_ptr<pictures::PictureRequests> m_requests;
};

// While it lives, the pages laid out for a print (its parser without a view) take their pictures
// from `pictures`; a picture not among them shows the broken sign.
class PrintWithPictures {
 public:
  explicit PrintWithPictures(std::shared_ptr<const PrintPictures> pictures);
  ~PrintWithPictures();
  PrintWithPictures(const PrintWithPictures&) = delete;
  PrintWithPictures& operator=(const PrintWithPictures&) = delete;

 private:
  std::shared_ptr<const PrintPictures> m_before;
};

// The file a page's picture location names (a path, a file: address, or one relative to `basePath`);
// empty when it names no local file.
wxString PicturePathOf(const wxString& location, const wxString& basePath);
