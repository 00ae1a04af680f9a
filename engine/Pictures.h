#pragma once

// The one road by which the program decodes pictures: every decoding of a diary's pictures goes to
// the decoder process (engine/PictureDecoder.h); in front of it, a guard that reads each format's
// header refuses at once what no decoder should be given. The guard is no longer the safety:
// whatever passes it and still brings a decoder down ends only the decoder process. Only the
// program's own pictures, installed with it, are decoded here (LoadProgramPicture).

#include "engine/PictureDecoder.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/string.h>

#include <string>

namespace pictures {

// True when the decoder of `type` may see `bytes`: its header is well formed, asks for at most
// kMostPixels and for no more pixels than the data can hold; for the formats whose decoders
// trust the run-length data (PCX, TGA, IFF) the runs stay inside the picture. False for a type
// whose header this does not know.
bool GuardAllows(wxBitmapType type, const std::string& bytes);

// The size the header of `type` declares for the picture in `bytes` (the largest of several: a
// GIF's screen, an icon file's largest icon); 0 x 0 when the guard refuses them.
wxSize DeclaredSize(wxBitmapType type, const std::string& bytes);

// True when some installed decoder takes these bytes (by their content, not a name) and the
// guard lets it see them.
bool IsDecodable(const std::string& bytes);

// Wraps every installed image handler (installing wx's handlers when none but the default is
// there): a handler still tells whether bytes are its format and still writes pictures, but its
// pictures are read through the guard and decoded in the decoder process (GIF there by giflib:
// engine/decoder/GifDecoder.h). Every decoding through wxImage goes that way, also where no caller
// of ours stands before (a page's print, wxHTML). Again is harmless; a handler added later is
// wrapped at the next call.
void GuardImageHandlers();

// Reads the stream from where it stands to its end into `bytes`; false (and nothing kept) when it
// holds more than kMostPictureFileBytes: unread when the stream tells its length, else after no
// more than one byte beyond.
bool ReadPictureStream(wxInputStream& stream, std::string& bytes);

// Loads a picture of any installed format, quietly, through the guard and the decoder process.
// False when the file is missing, refused or does not decode; `image` is then invalid. The roads
// that read a file (these below) remember, while the program runs, every file that failed (larger
// than kMostPictureFileBytes, refused by the guard, bringing the decoder down, no picture) by its
// identity (path, size, modification time): it is not read or handed to the decoder again until it
// changes. One that ran out of the decoder's time, or found the decoder resting, is tried again at
// the next call.
bool LoadPicture(const wxString& path, wxImage& image);

// LoadPicture for a page that draws the picture within a square of `mostSide` pixels: a larger
// picture comes back fitted into it (a JPEG decoded at a reduced scale), so that only what the
// page can show crosses over and is kept. The pictures so shown are held by the file's identity
// and the side (engine/ShownPictures.h); a larger one held is scaled down for `mostSide` instead of
// decoded again. A window's page asks through PictureRequests, which calls
// this on a thread of its own.
bool LoadShownPicture(const wxString& path, int mostSide, wxImage& image);

// The bounds of the program's own pictures (its tools', buttons' and icon): their files are small
// and their pictures no larger than a little icon file's largest, so that one is decoded on the
// window's thread in no time.
constexpr size_t kMostProgramPictureBytes = 1u << 20;
constexpr int kMostProgramPictureSide = 512;

// Loads `name` from the program's resource folder `resourceFolder` (share/tavimor/res of the
// program folder): a picture the program was installed with, decoded in this process at once and
// quietly, so that a window's tools, picture buttons and icon show even when no decoder can start.
// A diary's pictures (outside input) are decoded in the decoder alone: false for a file whose real
// path (every link followed) lies outside that folder, one larger than kMostProgramPictureBytes or
// declaring more than kMostProgramPictureSide on a side, and one the guard refuses.
bool LoadProgramPicture(const wxString& resourceFolder, const wxString& name, wxImage& image);

// The size of a picture of `picture` pixels fitted into a square of `side` pixels: its longer side
// `side`, its shorter side in proportion (at least 1).
wxSize FittedSize(wxSize picture, int side);
// The picture scaled to FittedSize.
wxImage FitPicture(const wxImage& picture, int side);

// Loads a picture fitted into a square of `side` pixels (FitPicture), decoded and fitted in the
// decoder process; false as LoadPicture, or when `side` is below 1.
bool LoadFittedPicture(const wxString& path, int side, wxImage& image);

// The size the picture's header declares, never decoded, for the box a page lays out before the
// picture arrives; kept by the file's identity. The header is read from the file's first bytes, or
// walked to wherever it lies (a JPEG's frame after any amount of camera data, a TIFF's directory
// after its strips, the icons of an icon file, an ILBM's header): only the segments' markers, the
// directories and the chunks' heads are read, never the bodies between them. 0 x 0 when the header
// cannot tell, or the file is missing or failed before; a whole file that no guard lets through is
// remembered as failed.
wxSize HeaderSize(const wxString& path);

// The size of a picture, decoded in the decoder process (a JPEG at its smallest scale) and kept by
// the file's identity; 0 x 0 as LoadPicture is false.
wxSize PictureSize(const wxString& path);

// True when the file is remembered as failed (by any road above, or HeaderSize); reads nothing.
bool HasFailed(const wxString& path);

// True when the file exists and is not a picture the guard lets any decoder see, or failed before.
bool IsRefusedPicture(const wxString& path);

}  // namespace pictures
