#pragma once

// The one road by which the program decodes pictures: every decoding goes to the decoder process
// (engine/PictureDecoder.h); in front of it, a guard that reads each format's header refuses at
// once what no decoder should be given. The guard is no longer the safety: whatever passes it and
// still brings a decoder down ends only the decoder process.

#include <wx/image.h>
#include <wx/string.h>

#include <string>

namespace pictures {

// More pixels than any picture of a diary has; a header asking for more is damaged or hostile.
constexpr unsigned long long kMostPixels = 100000000ULL;

// True when the decoder of `type` may see `bytes`: its header is well formed, asks for at most
// kMostPixels and for no more pixels than the data can hold; for the formats whose decoders
// trust the run-length data (PCX, TGA, IFF) the runs stay inside the picture. False for a type
// whose header this does not know.
bool GuardAllows(wxBitmapType type, const std::string& bytes);

// True when some installed decoder takes these bytes (by their content, not a name) and the
// guard lets it see them.
bool IsDecodable(const std::string& bytes);

// Wraps every installed image handler (installing wx's handlers when none but the default is
// there): a handler still tells whether bytes are its format and still writes pictures, but its
// pictures are read through the guard and decoded in the decoder process (GIF there by giflib, not
// wx's decoder). Every decoding through wxImage goes that way, also where no caller of ours stands
// before (a page's print, wxHTML). Again is harmless; a handler added later is wrapped at the next
// call.
void GuardImageHandlers();

// Installs wx's image handlers with GIF decoded by giflib in place of wx's decoder, unwrapped:
// the decoders that the decoder process runs.
void InstallRealDecoders();

// Loads a picture of any installed format, quietly, through the guard and the decoder process.
// False when the file is missing, refused or does not decode; `image` is then invalid.
bool LoadPicture(const wxString& path, wxImage& image);

// The picture scaled to fit a square of `side` pixels: its longer side `side`, its shorter side in
// proportion (at least 1).
wxImage FitPicture(const wxImage& picture, int side);

// Loads a picture fitted into a square of `side` pixels (FitPicture), decoded and fitted in the
// decoder process; false as LoadPicture, or when `side` is below 1.
bool LoadFittedPicture(const wxString& path, int side, wxImage& image);

// The size of a picture, decoded in the decoder process; 0 x 0 as LoadPicture is false.
wxSize PictureSize(const wxString& path);

// True when the file exists and is not a picture the guard lets any decoder see.
bool IsRefusedPicture(const wxString& path);

}  // namespace pictures
