#pragma once
// The pictures of a page, as the HTML view and the print draw them. Every <img> of a page becomes a
// picture cell laid out at once with its box at the size the tag gives, or the picture's header
// (pictures::HeaderSize): a page's text and boxes stand before any picture is decoded. In the view
// each cell asks for its picture, decoded no larger than its box, through the view's
// ViewPictures (engine/ShownPictures.h: held pictures at once, the rest decoded by a thread of their
// own, the boxes in view first), and draws it into its box when it arrives; the view keeps
// answering input meanwhile. A cell dropped with its page drops its request. The print takes the
// pictures a page's print waited for (WaitForPagePictures), or those the view holds, by the files'
// identity. A picture that does not decode shows the quiet broken-picture sign at its own size in
// its box.

#include "engine/ShownPictures.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/html/htmlcell.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class PictureCell;
class wxWindow;

// Sent to a view (on its own thread) when pictures it asked for arrived.
wxDECLARE_EVENT(EVT_PICTURES_ARRIVED, wxThreadEvent);

// The pictures one view asks for: the cells that wait, by their request's ticket.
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

 private:
  wxWindow* m_view;
  std::unique_ptr<pictures::PictureRequests> m_requests;
  std::map<long, PictureCell*> m_waiting;
  std::vector<long> m_inView;
  long m_backgroundTicket = 0;
  wxImage m_background;  // arrived, not yet taken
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
  PictureCell(std::shared_ptr<ViewPictures> view, const wxString& source, const wxString& path, wxSize natural,
              int width, bool widthPercent, int height, double scale, int align);
  ~PictureCell() override;

  void Layout(int width) override;
  void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;

  // The picture arrived (an invalid one: it failed).
  void Arrive(const wxImage& picture);
  State GetState() const { return m_state; }
  const wxString& GetSource() const { return m_source; }
  const wxString& GetPath() const { return m_path; }
  // The size of the picture drawn into the box; 0 x 0 while none is.
  wxSize GetPictureSize() const;
  // True when the box's size changed with the picture that arrived (its header told none).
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

// Decodes the pictures of a page before it is printed or previewed, with a progress dialog over
// `parent` that can be cancelled; relative locations are read from `basePath`. The print then
// draws them (until the next call). False when the user cancelled.
bool WaitForPagePictures(const wxString& html, const wxString& basePath, wxWindow* parent);

// The file a page's picture location names (a path, a file: address, or one relative to `basePath`);
// empty when it names no local file.
wxString PicturePathOf(const wxString& location, const wxString& basePath);
