/*
 * Decodes GIF pictures with giflib from bytes held in memory and installs that decoder as wx's GIF
 * image handler. The handler reads the whole stream into a string. DecodeGif then walks the file's
 * records once: extensions set the transparent index, frames before the wanted one are read past
 * undecoded, and the wanted frame is expanded through its colour table into the wxImage's RGB and
 * alpha. Counting frames uses the same walk with no image. InstallRealDecoders swaps the GIF entry
 * in wx's handler list.
 */
#include "engine/decoder/GifDecoder.h"

#include "engine/Pictures.h"

#include <wx/image.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pictures {

namespace {

// The read position in the GIF's bytes; `bytes` must outlive the giflib file that reads through
// it.
struct MemoryReader {
  const std::string* bytes;
  size_t at;
};

// giflib's read callback copies at most what is left, so a read past the end returns fewer bytes
// (0 at the end) and never leaves the string; a negative `wanted` copies nothing.
int ReadFromMemory(GifFileType* gif, GifByteType* into, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t count = std::min<size_t>(static_cast<size_t>(std::max(wanted, 0)), reader->bytes->size() - reader->at);
  std::memcpy(into, reader->bytes->data() + reader->at, count);
  reader->at += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// The file keeps a pointer to `reader` as its user data. In DecodeGif, `gif` is declared after
// `reader`, so it is closed before `reader` goes away.
GifFile OpenGif(const std::string& bytes, MemoryReader& reader) {
  reader = MemoryReader{&bytes, 0};
  int error = 0;
  return GifFile(DGifOpen(&reader, ReadFromMemory, &error));
}

// Reads the data of a frame without decoding it.
bool SkipGifFrame(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Decodes frame `wanted` (from 0) of a GIF into `image`, or counts the frames when `image` is null.
// Returns the number of frames read, or -1 on damage.
int DecodeGif(const std::string& bytes, int wanted, wxImage* image) {
  MemoryReader reader{&bytes, 0};
  GifFile gif = OpenGif(bytes, reader);
  if (!gif) return -1;
  int frames = 0;
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return -1;
    if (record == TERMINATE_RECORD_TYPE) return frames;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR) return -1;
      if (code == GRAPHICS_EXT_FUNC_CODE && extension != nullptr) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK) transparent = control.TransparentColor;
      }
      while (extension != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR) return -1;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return -1;
    const GifImageDesc& desc = gif->Image;
    // With no image, every frame is skipped and counted, so the walk reaches the terminator and
    // returns the frame count.
    if (image == nullptr || frames != wanted) {
      if (!SkipGifFrame(gif.get())) return -1;
      ++frames;
      // Resetting after a skipped frame keeps one frame's control block from applying to the next.
      transparent = NO_TRANSPARENT_COLOR;
      continue;
    }
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    const int width = desc.Width;
    const int height = desc.Height;
    // The frame's own colour table wins over the screen's, and the pixel bound caps the buffer
    // below.
    if (map == nullptr || width <= 0 || height <= 0 || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) > kMostPixels) return -1;
    std::vector<GifPixelType> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (desc.Interlace) {
      // Interlaced rows come in four passes: for height 5 the rows are filled in the order 0, 4,
      // 2, 1, 3.
      static const int kStart[] = {0, 4, 2, 1};
      static const int kStep[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < height; row += kStep[pass])
          if (DGifGetLine(gif.get(), &pixels[static_cast<size_t>(row) * width], width) == GIF_ERROR) return -1;
    } else {
      for (int row = 0; row < height; ++row)
        if (DGifGetLine(gif.get(), &pixels[static_cast<size_t>(row) * width], width) == GIF_ERROR) return -1;
    }
    image->Create(width, height, false);
    if (!image->IsOk()) return -1;
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = nullptr;
    if (transparent != NO_TRANSPARENT_COLOR) {
      image->SetAlpha();
      alpha = image->GetAlpha();
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
      const int index = pixels[i];
      // An index beyond the table's colours is painted black rather than read outside the table.
      const GifColorType colour = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      rgb[3 * i] = colour.Red;
      rgb[3 * i + 1] = colour.Green;
      rgb[3 * i + 2] = colour.Blue;
      if (alpha) alpha[i] = index == transparent ? 0 : 255;
    }
    // The wanted index plus one, which is positive even for frame 0.
    return frames + 1;
  }
}

class GiflibGifHandler : public wxImageHandler {
 public:
  GiflibGifHandler() {
    SetName("GIF file");
    SetExtension("gif");
    SetType(wxBITMAP_TYPE_GIF);
    SetMimeType("image/gif");
  }

  bool LoadFile(wxImage* image, wxInputStream& stream, bool, int index) override {
    std::string bytes;
    return ReadPictureStream(stream, bytes) && DecodeGifFrame(bytes, index, image);
  }

  static bool DecodeGifFrame(const std::string& bytes, int index, wxImage* image) {
    // A negative index asks for frame 0. The count alone is positive even when `index` is past the
    // last frame, so the image's state decides.
    return DecodeGif(bytes, std::max(index, 0), image) > 0 && image->IsOk();
  }

 protected:
  bool DoCanRead(wxInputStream& stream) override {
    char header[6] = {};
    if (!stream.Read(header, sizeof header) || stream.LastRead() != sizeof header) return false;
    return std::memcmp(header, "GIF87a", 6) == 0 || std::memcmp(header, "GIF89a", 6) == 0;
  }

  int DoGetImageCount(wxInputStream& stream) override {
    std::string bytes;
    // Damage (-1) counts as no frames.
    return ReadPictureStream(stream, bytes) ? std::max(DecodeGif(bytes, 0, nullptr), 0) : 0;
  }
};

}  // namespace

void InstallRealDecoders() {
  // wx's handlers are set up here only when the PNG handler is missing.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
    auto* handler = static_cast<wxImageHandler*>(node->GetData());
    // A handler already of this class is kept, so a second call changes nothing; the replacement
    // takes the old handler's place in the list.
    if (handler->GetType() != wxBITMAP_TYPE_GIF || dynamic_cast<GiflibGifHandler*>(handler)) continue;
    delete handler;
    node->SetData(new GiflibGifHandler);
  }
}

}  // namespace pictures
