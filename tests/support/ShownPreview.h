#pragma once
// A print preview on the screen: the preview frame shown, what a window shows on the display (the
// preview's canvas), and a page of a print laid out again and drawn straight, with no clip at all,
// at the size a preview draws it: what the page holds, uncut, to hold against what the preview drew.
// GDK's functions are looked up by name, as no GTK headers are installed.

#include "render/ShownPictures.h"
#include "viewers/PrintLayout.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/html/htmlcell.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <map>
#include <memory>

// The print preview frame on the screen, or none.
inline wxPreviewFrame* ShownPreview() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && frame->IsShown() && !frame->IsBeingDeleted())
      return frame;
  return nullptr;
}

// The client area of a shown window as the display shows it now, read from the screen (a window
// over it shows too); an image of no size when the display cannot be read.
inline wxImage PixelsOnScreen(wxWindow* window) {
  using Root = void* (*)();
  using FromWindow = void* (*)(void*, int, int, int, int);
  using Number = int (*)(void*);
  using Pixels = unsigned char* (*)(void*);
  using Release = void (*)(void*);
  static const auto root = reinterpret_cast<Root>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
  static const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
  static const auto channels = reinterpret_cast<Number>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
  static const auto stride = reinterpret_cast<Number>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
  static const auto pixelsOf = reinterpret_cast<Pixels>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
  static const auto release = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "g_object_unref"));
  if (!root || !fromWindow || !channels || !stride || !pixelsOf || !release) return wxImage();
  const wxSize size = window->GetClientSize();
  const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
  void* shown = size.x > 0 && size.y > 0 ? fromWindow(root(), at.x, at.y, size.x, size.y) : nullptr;
  if (!shown) return wxImage();
  wxImage image(size, false);
  const int step = channels(shown);
  const int row = stride(shown);
  const unsigned char* from = pixelsOf(shown);
  unsigned char* to = image.GetData();
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x, to += 3) {
      const unsigned char* pixel = from + y * row + x * step;
      to[0] = pixel[0];
      to[1] = pixel[1];
      to[2] = pixel[2];
    }
  release(shown);
  return image;
}

// The pictures a page's print makes ready, by file, as a preview's wait makes them: each picture
// of the page whose file stands, at its own size; a missing one is not among them (its box shows
// the broken sign).
inline std::map<wxString, wxBitmap> PicturesOf(const wxString& html) {
  std::map<wxString, wxBitmap> pictures;
  for (const auto& drawn : DrawnPictureSides(html)) {
    const wxString path = PicturePathOf(drawn.first, wxEmptyString);
    if (!path.empty() && wxFileExists(path)) pictures[path] = wxBitmap(wxImage(path));
  }
  return pictures;
}

// Page `page` of the layout drawn as the paper of `size` pixels shows it (the printer's pixels
// scaled to it), on white: each of its slices laid out afresh and drawn straight, with no clip;
// pictures from `pictures` (none: their boxes show the broken sign).
inline wxImage PageDrawnWhole(const PrintLayout& layout, int page, const std::map<wxString, wxBitmap>* pictures,
                              const wxSize& size) {
  const PrintGeometry& paper = layout.Geometry();
  wxBitmap sheet(size);
  {
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBackgroundMode(wxTRANSPARENT);
    for (const PageSlice& slice : layout.SlicesOf(page)) {
      std::unique_ptr<wxHtmlContainerCell> cells = layout.LayOut(slice.part, pictures);
      if (!cells) continue;
      dc.SetUserScale(static_cast<double>(size.x) / paper.pagePixels.x * slice.scale,
                      static_cast<double>(size.y) / paper.pagePixels.y * slice.scale);
      const double perMMX = static_cast<double>(paper.pagePixels.x) / paper.pageMM.x;
      const double perMMY = static_cast<double>(paper.pagePixels.y) / paper.pageMM.y;
      const int x = static_cast<int>(perMMX * paper.marginLeft / slice.scale);
      const int y = static_cast<int>((perMMY * paper.marginTop + slice.at) / slice.scale);
      wxHtmlRenderingInfo info;
      wxDefaultHtmlRenderingStyle style;
      info.SetStyle(&style);
      dc.SetBrush(*wxWHITE_BRUSH);
      cells->Draw(dc, x, y - slice.from, y, y + slice.to - slice.from, info);
    }
  }
  return sheet.ConvertToImage();
}
