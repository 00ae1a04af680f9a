#pragma once
// Pictures in the memo window: the 180 x 180 photo field, the 28 x 28 portrait, and staging a
// picked or dropped file as the window's picture.

#include "engine/Index.h"

#include <wx/image.h>
#include <wx/string.h>

constexpr int kPhotoSide = 180;
constexpr int kPortraitSide = 28;

// The picture placed unscaled at the top left of a transparent 180 x 180 canvas (cut off beyond);
// the record edit frame's picture dialog uses a larger square.
wxImage OnPhotoCanvas(const wxImage& picture, int side = kPhotoSide);
// The 28 x 28 middle square of a portrait picture (cut, not scaled): shifted left by half the
// difference of its sides when wider than high, else up; transparent where the picture ends.
wxImage PortraitSquare(const wxImage& picture);

// The longer side of a picture as its header declares it, read without decoding (a window's thread
// asks no decoder); 0 when the header cannot tell or the file is missing.
int HeaderLongerSide(const wxString& path);

// The filter lists of the memo's two picture choosers, the kinds of picture, each in any letter
// case, then every file: "Opening an image for the diary" offers the kinds a record's picture
// takes, the settings' portrait every kind the picture loader reads.
wxString RecordPictureChooserWildcard();
wxString PortraitChooserWildcard();

// Whether the file's extension is one that a record picture may have (bmp, gif, jpg, jpeg, pcx,
// png, pnm, tga, xpm; any case).
bool HasPictureExtension(const wxString& path);

// Stages a file as the window's picture under `stagedBase` when its extension is accepted, without
// reading it as a picture (the window has it decoded away from its thread first, MemoPictureField):
// true when it is staged. Otherwise the picture staged before is gone.
bool StagePictureFile(Index& index, const wxString& path, const wxString& stagedBase);

// Stages a file as the window's picture under `stagedBase` when its extension is accepted and it
// loads as a picture, decoded on the caller's thread; `shown` is then the picture fitted into the photo field. Otherwise nothing
// changes (the picture staged before stays) and the result is false.
bool StagePicture(Index& index, const wxString& path, const wxString& stagedBase, wxImage& shown);

// The picture file fitted into the photo field and placed on its canvas; false (and `shown`
// untouched) when the file is missing or no picture.
bool FitOnPhotoCanvas(Index& index, const wxString& path, wxImage& shown);
