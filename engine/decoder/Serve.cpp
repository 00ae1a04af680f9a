#include "engine/decoder/Serve.h"

#include "engine/PictureDecoder.h"
#include "engine/PictureWire.h"
#include "engine/Pictures.h"
#include "engine/decoder/Confine.h"
#include "engine/decoder/GifDecoder.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pictures {

using namespace wire;

namespace {

// The decoder's own descriptors block.
bool ReadAll(int fd, void* into, size_t size) {
  return MoveAll(
      static_cast<char*>(into), size, [fd](char* at, size_t count) { return read(fd, at, count); },
      [] { return false; });
}

bool WriteAll(int fd, const void* data, size_t size) {
  return MoveAll(
      static_cast<char*>(const_cast<void*>(data)), size,
      [fd](char* at, size_t count) { return write(fd, at, count); }, [] { return false; });
}

// The reply for a decoded picture (or, when `image` is not valid, the answer that it is none).
bool WritePicture(int out, const wxImage& image) {
  ReplyHeader reply;
  if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
      static_cast<unsigned long long>(image.GetWidth()) * image.GetHeight() > kMostPixels)
    return WriteAll(out, &reply, sizeof reply);
  reply.ok = 1;
  reply.width = static_cast<uint32_t>(image.GetWidth());
  reply.height = static_cast<uint32_t>(image.GetHeight());
  reply.alpha = image.HasAlpha() ? 1 : 0;
  if (image.HasMask()) {
    reply.mask = 1;
    reply.maskRed = image.GetMaskRed();
    reply.maskGreen = image.GetMaskGreen();
    reply.maskBlue = image.GetMaskBlue();
  }
  std::vector<unsigned char> palette;
#if wxUSE_PALETTE
  if (image.HasPalette()) {
    const wxPalette& colours = image.GetPalette();
    for (int i = 0; i < colours.GetColoursCount() && i < 256; ++i) {
      unsigned char red = 0, green = 0, blue = 0;
      colours.GetRGB(i, &red, &green, &blue);
      palette.insert(palette.end(), {red, green, blue});
    }
  }
#endif
  reply.paletteColours = static_cast<uint32_t>(palette.size() / 3);
  std::string options;
  for (size_t i = 0; i < kCarriedOptionCount; ++i) {
    const char* name = kCarriedOptions[i];
    if (!image.HasOption(name)) continue;
    const std::string value = image.GetOption(name).utf8_string();
    if (options.size() + std::strlen(name) + value.size() + 2 > kMostOptionBytes) continue;
    options.append(name).append(1, '\0').append(value).append(1, '\0');
  }
  reply.optionBytes = static_cast<uint32_t>(options.size());
  const size_t pixels = static_cast<size_t>(reply.width) * reply.height;
  return WriteAll(out, &reply, sizeof reply) && WriteAll(out, palette.data(), palette.size()) &&
         WriteAll(out, options.data(), options.size()) && WriteAll(out, image.GetData(), 3 * pixels) &&
         (!reply.alpha || WriteAll(out, image.GetAlpha(), pixels));
}

// A JPEG larger than twice the side wanted is decoded at the smallest of libjpeg's scales (1/2,
// 1/4, 1/8) that still gives that side, through wx's maximum size options set to exactly that
// scale's size: a photo of 100 MP is read in a fraction of its time and memory.
void AskReducedJpeg(wxImage& image, wxBitmapType type, const std::string& bytes, int side) {
  if (type != wxBITMAP_TYPE_JPEG && type != wxBITMAP_TYPE_ANY) return;
  const wxSize declared = DeclaredSize(wxBITMAP_TYPE_JPEG, bytes);
  const int longer = std::max(declared.x, declared.y);
  if (longer <= 0) return;
  int scale = 1;
  while (scale < 8 && (longer + 2 * scale - 1) / (2 * scale) >= side) scale *= 2;
  if (scale == 1) return;
  image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, (declared.x + scale - 1) / scale);
  image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, (declared.y + scale - 1) / scale);
}

// The size of the whole picture, of which `image` may be a reduced decoding.
wxSize WholeSize(const wxImage& image) {
  if (!image.HasOption(wxIMAGE_OPTION_ORIGINAL_WIDTH) || !image.HasOption(wxIMAGE_OPTION_ORIGINAL_HEIGHT))
    return image.GetSize();
  const wxSize whole(image.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_WIDTH), image.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_HEIGHT));
  return whole.x > 0 && whole.y > 0 ? whole : image.GetSize();
}

// The decoded picture as the request wants it: fitted into its square, or shrunk into the largest
// one. The size comes from the picture's own size before a reduced decoding, so that a picture
// decoded at a reduced scale comes back at the size the whole one would.
wxImage Fitted(const wxImage& image, const RequestHeader& request) {
  const wxSize whole = WholeSize(image);
  int side = static_cast<int>(request.fitSide);
  if (side <= 0) {
    side = static_cast<int>(request.mostSide);
    if (side <= 0 || std::max(image.GetWidth(), image.GetHeight()) <= side) return image;
  }
  const wxSize fitted = FittedSize(whole, side);
  return fitted == image.GetSize() ? image : image.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL);
}

// Takes fresh memory from the top of the heap and frees it: the allocator checks its own
// records there, which a decoder that wrote past its buffers has mostly broken.
void ProbeHeap() {
  void* probe = std::malloc(4 * 1024 * 1024);
  static_cast<volatile char*>(probe)[0] = 0;
  std::free(probe);
}

// Answers one request; false when the program has gone or the request cannot be held.
bool Answer(int in, int out, const RequestHeader& request, LookAtRequest looked) {
  if (request.bytes > kMostPictureFileBytes) return false;
  bool written = false;
  {
    std::string bytes;
    try {
      bytes.resize(request.bytes);
    } catch (...) {
      return false;
    }
    if (!ReadAll(in, &bytes[0], bytes.size()) || !WriteAll(kHeldDescriptor, &kHasIt, 1)) return false;
    if (looked) looked(bytes);
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    const auto type = static_cast<wxBitmapType>(request.type);
    if (request.kind == kCount) {
      ReplyHeader reply;
      try {
        reply.count = wxImage::GetImageCount(stream, type);
      } catch (...) {
        reply.count = 0;
      }
      reply.ok = reply.count > 0 ? 1 : 0;
      written = WriteAll(out, &reply, sizeof reply);
    } else {
      wxImage image;
      if (request.maxWidth) image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, static_cast<int>(request.maxWidth));
      if (request.maxHeight) image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, static_cast<int>(request.maxHeight));
      // A measure needs no pixel: any scale gives the size.
      const int side = request.kind == kMeasure ? 1 : static_cast<int>(request.fitSide ? request.fitSide : request.mostSide);
      if (side > 0 && !request.maxWidth && !request.maxHeight) AskReducedJpeg(image, type, bytes, side);
      try {
        if (!image.LoadFile(stream, type, request.index)) image = wxImage();
      } catch (...) {
        image = wxImage();
      }
      if (image.IsOk() && request.kind == kDecode) image = Fitted(image, request);
      if (request.kind == kMeasure) {
        ReplyHeader reply;
        if (image.IsOk()) {
          const wxSize whole = WholeSize(image);
          reply.ok = 1;
          reply.width = static_cast<uint32_t>(whole.x);
          reply.height = static_cast<uint32_t>(whole.y);
        }
        written = WriteAll(out, &reply, sizeof reply);
      } else {
        written = WritePicture(out, image);
      }
    }
  }
  ProbeHeap();
  return written && WriteAll(out, &kCameThrough, 1);
}

}  // namespace

int ServeDecoding(int in, int out, LookAtRequest looked) {
  // Limits first, before any byte of a picture is read: the address space, no core files, and an
  // end with the program that started it.
  const rlimit space{kDecoderAddressSpace, kDecoderAddressSpace};
  rlimit current{};
  getrlimit(RLIMIT_AS, &current);
  rlimit capped = space;
  if (current.rlim_max != RLIM_INFINITY && current.rlim_max < capped.rlim_max) capped.rlim_cur = capped.rlim_max = current.rlim_max;
  if (setrlimit(RLIMIT_AS, &capped) != 0) return 3;
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  signal(SIGPIPE, SIG_IGN);
  // Blocks up to 32 MiB come from the heap and freed memory is kept up to 64 MiB, so that the
  // pictures of a page reuse the memory of the one before instead of faulting in fresh pages.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

  wxInitializer wx;
  if (!wx.IsOk()) return 4;
  // A library's warning about a picture (libjpeg's "Corrupt JPEG data", libpng's, libtiff's) is
  // no failure: what it decodes is answered. Nothing of it may reach the standard error, which the
  // confinement forbids: the handlers load quietly (wx then hands libjpeg a message writer that
  // writes nothing), and wx's log, where libpng's and libtiff's warnings go, is off.
  wxImage::SetDefaultLoadFlags(wxImage::GetDefaultLoadFlags() & ~wxImage::Load_Verbose);
  wxLog::EnableLogging(false);
  // An assertion means a decoder gone astray: end here, and the picture is unreadable.
  wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { _exit(5); });
  InstallRealDecoders();
  // A decoder that cannot be confined serves nothing: its pictures are unreadable.
  if (!ConfineToDecoding(in, out, kHeldDescriptor)) return 6;
  if (!WriteAll(out, &kReady, 1)) return 0;
  for (;;) {
    RequestHeader request;
    if (!ReadAll(in, &request, sizeof request)) return 0;  // the program has gone
    if (!Answer(in, out, request, looked)) return 0;
  }
}

}  // namespace pictures
