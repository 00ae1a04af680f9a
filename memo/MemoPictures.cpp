/*
 * Builds the memo window's picture canvases and stages picture files. Pictures are copied pixel by
 * pixel onto transparent squares, either from their top left (photo) or from their middle
 * (portrait). Staging checks the extension and hands the file to Index. StagePicture fits the file
 * before it stages it, so a file that does not decode leaves the earlier staged picture in place.
 */
#include "memo/MemoPictures.h"

#include "engine/Pictures.h"
#include "engine/RecordFormat.h"
#include "ui/FileFilters.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Every alpha byte starts at 0, so the pixels that CopyOnto does not reach stay transparent.
wxImage TransparentCanvas(int side) {
  wxImage canvas(side, side);
  canvas.SetAlpha();
  std::memset(canvas.GetAlpha(), 0, static_cast<size_t>(side) * side);
  return canvas;
}

// Copies the picture onto the canvas with its top left at (-left, -top) of the picture.
void CopyOnto(wxImage& canvas, const wxImage& picture, int left, int top) {
  // The copied area is the smaller of the canvas and what the picture has left past the offset: a
  // 40-wide picture at left 6 on a 28 canvas copies 28 columns, but at left 20 it copies only 20.
  const int width = std::min(canvas.GetWidth(), picture.GetWidth() - left);
  const int height = std::min(canvas.GetHeight(), picture.GetHeight() - top);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = x + left;
      const int py = y + top;
      canvas.SetRGB(x, y, picture.GetRed(px, py), picture.GetGreen(px, py), picture.GetBlue(px, py));
      // A pixel of the mask colour becomes fully transparent; any other pixel keeps its own alpha,
      // or 255 when the picture has none.
      const bool masked = picture.HasMask() && picture.GetRed(px, py) == picture.GetMaskRed() &&
                          picture.GetGreen(px, py) == picture.GetMaskGreen() &&
                          picture.GetBlue(px, py) == picture.GetMaskBlue();
      canvas.SetAlpha(x, y, masked ? 0 : (picture.HasAlpha() ? picture.GetAlpha(px, py) : 255));
    }
  }
}

}  // namespace

wxImage OnPhotoCanvas(const wxImage& picture, int side) {
  wxImage canvas = TransparentCanvas(side);
  if (picture.IsOk()) CopyOnto(canvas, picture, 0, 0);
  return canvas;
}

wxImage PortraitSquare(const wxImage& picture) {
  wxImage canvas = TransparentCanvas(kPortraitSide);
  if (!picture.IsOk()) return canvas;
  const int width = picture.GetWidth();
  const int height = picture.GetHeight();
  // A 60 x 40 portrait gives shift (60 - 40) / 2 = 10, so columns 10 to 37 and rows 0 to 27 are
  // copied; a square picture has shift 0.
  const int shift = (width > height ? width - height : height - width) / 2;
  if (width > height) CopyOnto(canvas, picture, shift, 0);
  else CopyOnto(canvas, picture, 0, shift);
  return canvas;
}

int HeaderLongerSide(const wxString& path) {
  const wxSize size = pictures::HeaderSize(path);
  return std::max(size.x, size.y);
}

namespace {

using ui::PictureFilter;
const std::initializer_list<PictureFilter> kMemoPictureEntries = {
    PictureFilter::kJpg, PictureFilter::kBmp, PictureFilter::kGif, PictureFilter::kPcx, PictureFilter::kPng,
    PictureFilter::kPnm, PictureFilter::kTga, PictureFilter::kTif, PictureFilter::kXpm, PictureFilter::kAll};

}  // namespace

wxString RecordPictureChooserWildcard() { return ui::RecordPictureWildcard(kMemoPictureEntries); }

wxString PortraitChooserWildcard() { return ui::PictureWildcard(kMemoPictureEntries); }

bool HasPictureExtension(const wxString& path) {
  // A path without any dot fails at once; otherwise only the lowercased text after the last dot is
  // checked.
  return path.Find('.') != wxNOT_FOUND && record::IsPictureExtension(path.AfterLast('.').Lower());
}

bool FitOnPhotoCanvas(Index& index, const wxString& path, wxImage& shown) {
  wxImage fitted;
  // Returns before fitting when the path is empty or the file is gone, so `shown` is written only
  // after Index has fitted the picture to kPhotoSide.
  if (path.empty() || !wxFileExists(path) || !index.FitImage(path, kPhotoSide, fitted)) return false;
  shown = OnPhotoCanvas(fitted);
  return true;
}

bool StagePictureFile(Index& index, const wxString& path, const wxString& stagedBase) {
  if (!HasPictureExtension(path)) return false;
  index.StageImage(path, stagedBase);
  // The facade reports success whatever it staged: the staged list tells.
  return wxFileExists(stagedBase + "_org.txt");
}

bool StagePicture(Index& index, const wxString& path, const wxString& stagedBase, wxImage& shown) {
  wxImage canvas;
  if (!HasPictureExtension(path) || !FitOnPhotoCanvas(index, path, canvas)) return false;
  if (!StagePictureFile(index, path, stagedBase)) return false;
  shown = canvas;
  return true;
}
