#include "engine/Pictures.h"

#include "engine/Config.h"
#include "engine/LoadSave.h"
#include "engine/PictureDecoder.h"
#include "engine/Paths.h"
#include "engine/ShownPictures.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace pictures {

namespace {

// A file read a block at a time where a walk of its headers looks, so that the bodies between
// the headers (a photo's camera data, a TIFF's strips) are passed over unread; its first bytes,
// already read, are the first block, and the file is opened only when the walk looks beyond them.
// A walk that would load more than kMostBlocks blocks (4 MiB: a file made of headers is no picture
// a page shows), or a read that fails, reads nothing more: every byte is then 0 and the walk is
// worth nothing (Failed).
class FileBlocks {
 public:
  FileBlocks(const wxString& path, size_t size, const std::string& head)
      : m_path(path), m_size(size), m_block(head.begin(), head.end()) {}

  bool Failed() const { return m_failed; }

  unsigned Byte(size_t at) {
    if (at < m_blockAt || at - m_blockAt >= m_block.size()) Load(at);
    return m_failed ? 0 : m_block[at - m_blockAt];
  }

 private:
  static constexpr size_t kBlockBytes = 4096;
  static constexpr unsigned kMostBlocks = 1024;

  void Load(size_t at) {
    if (m_failed) return;
    const auto offset = static_cast<wxFileOffset>(at);
    if (at >= m_size || ++m_loads > kMostBlocks || !Opened() || m_file.Seek(offset) != offset) {
      m_failed = true;
      return;
    }
    m_block.resize(std::min(kBlockBytes, m_size - at));
    size_t filled = 0;
    while (filled < m_block.size()) {
      const ssize_t got = m_file.Read(&m_block[filled], m_block.size() - filled);
      if (got <= 0) {
        m_failed = true;
        return;
      }
      filled += static_cast<size_t>(got);
    }
    m_blockAt = at;
  }

  bool Opened() {
    if (m_file.IsOpened()) return true;
    wxLogNull quiet;
    return m_file.Open(m_path, wxFile::read);
  }

  wxString m_path;
  wxFile m_file;
  size_t m_size;
  std::vector<unsigned char> m_block;
  size_t m_blockAt = 0;
  unsigned m_loads = 0;
  bool m_failed = false;
};

// A run of bytes read with bounds checks; a read beyond the end is never made (callers ask Has).
// The bytes are in memory, or in a file read where the checks look (FileBlocks).
struct Span {
  const unsigned char* data = nullptr;
  size_t size = 0;
  FileBlocks* file = nullptr;
  size_t base = 0;  // where the span begins in `file`

  explicit Span(const std::string& bytes)
      : data(reinterpret_cast<const unsigned char*>(bytes.data())), size(bytes.size()) {}
  Span(const unsigned char* at, size_t count) : data(at), size(count) {}
  Span(FileBlocks& blocks, size_t at, size_t count) : size(count), file(&blocks), base(at) {}

  bool Has(size_t at, size_t count) const { return at <= size && count <= size - at; }
  unsigned U8(size_t at) const { return file ? file->Byte(base + at) : data[at]; }
  unsigned U16le(size_t at) const { return U8(at) | (U8(at + 1) << 8); }
  unsigned U16be(size_t at) const { return (U8(at) << 8) | U8(at + 1); }
  unsigned long U32le(size_t at) const {
    return static_cast<unsigned long>(U16le(at)) | (static_cast<unsigned long>(U16le(at + 2)) << 16);
  }
  unsigned long U32be(size_t at) const {
    return (static_cast<unsigned long>(U16be(at)) << 16) | static_cast<unsigned long>(U16be(at + 2));
  }
  bool Is(size_t at, const char* text) const {
    const size_t length = std::strlen(text);
    if (!Has(at, length)) return false;
    if (!file) return std::memcmp(data + at, text, length) == 0;
    for (size_t i = 0; i < length; ++i)
      if (U8(at + i) != static_cast<unsigned char>(text[i])) return false;
    return true;
  }
  Span Part(size_t at, size_t count) const { return file ? Span(*file, base + at, count) : Span(data + at, count); }
};

using Count = unsigned long long;

// The largest picture the header walk under way has declared (a GIF's screen, an icon file's
// largest icon), for DeclaredSize.
thread_local Count t_declaredWidth = 0;
thread_local Count t_declaredHeight = 0;

bool WithinCap(Count width, Count height) {
  const bool within = width > 0 && height > 0 && width <= kMostPixels / height;
  if (within && width * height > t_declaredWidth * t_declaredHeight) {
    t_declaredWidth = width;
    t_declaredHeight = height;
  }
  return within;
}

Count CeilDiv(Count value, Count divisor) { return (value + divisor - 1) / divisor; }

// ---- PNG: zlib's deflate expands at most 1032 times.

const Count kMostDeflateRatio = 1032;

bool PngAllows(Span s) {
  if (!s.Is(0, "\x89PNG\r\n\x1a\n") || !s.Has(8, 25) || s.U32be(8) != 13 || !s.Is(12, "IHDR")) return false;
  const Count width = s.U32be(16);
  const Count height = s.U32be(20);
  const unsigned depth = s.U8(24);
  const unsigned colour = s.U8(25);
  if (s.U8(26) != 0 || s.U8(27) != 0 || s.U8(28) > 1) return false;
  unsigned channels = 0;
  bool depthOk = false;
  switch (colour) {
    case 0: channels = 1; depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: channels = 3; depthOk = depth == 8 || depth == 16; break;
    case 3: channels = 1; depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: channels = 2; depthOk = depth == 8 || depth == 16; break;
    case 6: channels = 4; depthOk = depth == 8 || depth == 16; break;
    default: return false;
  }
  if (!depthOk || width > 0x7fffffffUL || height > 0x7fffffffUL || !WithinCap(width, height)) return false;
  // The compressed picture data: every IDAT chunk, the last one as far as the file goes.
  Count compressed = 0;
  size_t at = 8;
  while (s.Has(at, 8)) {
    const Count length = s.U32be(at);
    const bool idat = s.Is(at + 4, "IDAT");
    if (!s.Has(at + 8, length)) {
      if (idat) compressed += s.size - (at + 8);
      break;
    }
    if (idat) compressed += length;
    if (s.Is(at + 4, "IEND")) break;
    at += 12 + length;
  }
  const Count raw = height * (1 + CeilDiv(width * depth * channels, 8));
  return raw <= (compressed + 64) * kMostDeflateRatio;
}

// ---- JPEG: every 8 x 8 block of the picture costs its entropy-coded data at least one bit.

const unsigned kMostJpegScans = 200;

// The bytes a header may hold between its segments that are no marker (a copy's stray bytes, fill
// bytes 0xFF, stuffed zeros 0xFF 0x00): libjpeg passes over any number, warning that they are
// "extraneous", and reads on; the walk passes over this many in one header and refuses the file
// at more.
const size_t kMostJpegSkippedBytes = 64u << 10;

// What libjpeg does with a marker before the first scan.
enum class JpegMarker { kBare, kSegment, kFrame, kScan, kStop };

JpegMarker KindOfJpegMarker(unsigned marker) {
  if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) return JpegMarker::kBare;  // TEM, RST0-7
  if (marker == 0xDA) return JpegMarker::kScan;
  // The frames it decodes: baseline, extended, progressive, and their arithmetic kinds.
  if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA) return JpegMarker::kFrame;
  // Tables, restart interval, line count, the applications' segments, comments.
  if (marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
      (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)
    return JpegMarker::kSegment;
  // A second start or an end before any scan, the frames it does not decode (lossless,
  // differential, JPG) and the reserved markers end its reading.
  return JpegMarker::kStop;
}

// Walks a JPEG's segments by their lengths, from its start to its first scan, looking only at
// their markers and the frame: the size the frame declares and where the scan begins. Between the
// segments it finds the next marker as libjpeg does, passing over what is no marker (up to
// kMostJpegSkippedBytes in all), so that what the decoder reads with a warning is read here too.
// False at damage the decoder stops at, or without a frame before the scan.
bool JpegFrame(Span s, Count& width, Count& height, size_t& scanStart) {
  if (!s.Has(0, 4) || s.U8(0) != 0xFF || s.U8(1) != 0xD8) return false;
  size_t at = 2;
  size_t skipped = 0;
  bool frame = false;
  for (;;) {
    // The next marker: the first byte after a run of 0xFF that is not 0; `at` its 0xFF.
    unsigned marker = 0;
    while (marker == 0) {
      const size_t from = at;
      while (s.Has(at, 1) && s.U8(at) != 0xFF && at - from <= kMostJpegSkippedBytes) ++at;
      size_t next = at + 1;
      while (s.Has(next, 1) && s.U8(next) == 0xFF && next - from <= kMostJpegSkippedBytes) ++next;
      if (!s.Has(next, 1)) return false;
      marker = s.U8(next);
      // A stuffed zero is passed over with the bytes before it; a marker's own 0xFF is not.
      const size_t end = marker == 0 ? next + 1 : next - 1;
      skipped += end - from;
      if (skipped > kMostJpegSkippedBytes) return false;
      at = end;
    }
    const JpegMarker kind = KindOfJpegMarker(marker);
    if (kind == JpegMarker::kStop) return false;
    if (kind == JpegMarker::kBare) {
      at += 2;
      continue;
    }
    if (!s.Has(at, 4)) return false;
    const size_t length = s.U16be(at + 2);
    if (length < 2 || !s.Has(at + 2, length)) return false;
    if (kind == JpegMarker::kFrame) {
      if (frame || length < 8) return false;
      height = s.U16be(at + 5);
      width = s.U16be(at + 7);
      const unsigned components = s.U8(at + 9);
      if (components < 1 || components > 4 || length < 8 + 3 * components) return false;
      for (unsigned c = 0; c < components; ++c) {
        const unsigned sampling = s.U8(at + 11 + 3 * c);
        if ((sampling >> 4) < 1 || (sampling >> 4) > 4 || (sampling & 15) < 1 || (sampling & 15) > 4) return false;
      }
      frame = true;
    }
    if (kind == JpegMarker::kScan) {
      scanStart = at;
      return frame;
    }
    at += 2 + length;
  }
}

bool JpegAllows(Span s) {
  Count width = 0;
  Count height = 0;
  size_t scanStart = 0;
  if (!JpegFrame(s, width, height, scanStart) || !WithinCap(width, height)) return false;
  // A decoder runs over the whole picture once per scan: a file of many scans is slow to no end.
  unsigned scans = 0;
  for (size_t i = scanStart; i + 1 < s.size; ++i) {
    if (s.U8(i) == 0xFF && s.U8(i + 1) == 0xDA && ++scans > kMostJpegScans) return false;
  }
  const Count data = s.size - scanStart;
  return CeilDiv(width, 8) * CeilDiv(height, 8) <= data * 8;
}

// ---- BMP and the pictures of icons and cursors (a device-independent bitmap).

struct Dib {
  size_t headerSize = 0;
  Count width = 0;
  Count height = 0;  // as stored, before the halving of icons
  unsigned bits = 0;
  unsigned long compression = 0;
  Count colours = 0;
};

bool ReadDib(Span s, size_t at, Dib& dib) {
  if (!s.Has(at, 4)) return false;
  dib.headerSize = s.U32le(at);
  long long width = 0;
  long long height = 0;
  if (dib.headerSize == 12) {
    if (!s.Has(at, 12)) return false;
    width = s.U16le(at + 4);
    height = static_cast<int16_t>(s.U16le(at + 6));
    dib.bits = s.U16le(at + 10);
  } else if (dib.headerSize == 40 || dib.headerSize == 52 || dib.headerSize == 56 || dib.headerSize == 108 ||
             dib.headerSize == 124) {
    if (!s.Has(at, dib.headerSize)) return false;
    width = static_cast<int32_t>(s.U32le(at + 4));
    height = static_cast<int32_t>(s.U32le(at + 8));
    dib.bits = s.U16le(at + 14);
    dib.compression = s.U32le(at + 16);
    dib.colours = s.U32le(at + 32);
  } else {
    return false;
  }
  if (width <= 0 || height == 0) return false;
  dib.width = static_cast<Count>(width);
  dib.height = static_cast<Count>(height < 0 ? -height : height);
  const unsigned b = dib.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;
  const unsigned long c = dib.compression;
  const bool compressionOk = c == 0 || (c == 1 && b == 8) || (c == 2 && b == 4) || (c == 3 && (b == 16 || b == 32));
  return compressionOk && dib.colours <= 256;
}

Count DibRowBytes(Count width, unsigned bits) { return CeilDiv(width * bits, 32) * 4; }

// A run-length pair of BMP draws at most 255 pixels from 2 bytes.
const Count kMostBmpRunPixelsPerByte = 128;

bool BmpAllows(Span s) {
  Dib dib;
  if (!s.Is(0, "BM") || !s.Has(0, 14) || !ReadDib(s, 14, dib) || !WithinCap(dib.width, dib.height)) return false;
  const Count offset = s.U32le(10);
  if (offset > s.size) return false;
  const Count data = s.size - offset;
  if (dib.compression == 1 || dib.compression == 2) return dib.width * dib.height <= data * kMostBmpRunPixelsPerByte;
  const Count lastRow = CeilDiv(dib.width * dib.bits, 8);
  return DibRowBytes(dib.width, dib.bits) * (dib.height - 1) + lastRow <= data;
}

bool IconAllows(Span s, bool cursor);

bool IconPictureAllows(Span picture) {
  if (picture.Is(0, "\x89PNG\r\n\x1a\n")) return PngAllows(picture);
  Dib dib;
  if (!ReadDib(picture, 0, dib) || dib.compression != 0) return false;
  const Count height = dib.height / 2;  // the colours above the transparency mask
  if (!WithinCap(dib.width, height)) return false;
  const Count palette = dib.bits <= 8 ? (dib.colours ? dib.colours : (1ULL << dib.bits)) * 4 : 0;
  return dib.headerSize + palette + DibRowBytes(dib.width, dib.bits) * height <= picture.size;
}

bool IconAllows(Span s, bool cursor) {
  if (!s.Has(0, 6) || s.U16le(0) != 0 || s.U16le(2) != (cursor ? 2u : 1u)) return false;
  const unsigned count = s.U16le(4);
  if (count == 0 || !s.Has(6, 16 * static_cast<size_t>(count))) return false;
  for (unsigned i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    const size_t size = s.U32le(entry + 8);
    const size_t offset = s.U32le(entry + 12);
    if (!s.Has(offset, size) || !IconPictureAllows(s.Part(offset, size))) return false;
  }
  return true;
}

// ---- ANI: a RIFF of icons, their order and their rates.

const unsigned long kMostAniSteps = 65536;

bool AniAllows(Span s) {
  if (!s.Is(0, "RIFF") || !s.Is(8, "ACON")) return false;
  const size_t end = std::min<Count>(s.size, 8 + static_cast<Count>(s.U32le(4)));
  unsigned long frames = 0;
  unsigned long steps = 0;
  bool header = false;
  unsigned long icons = 0;
  std::vector<unsigned long> sequence;
  bool sequenced = false;
  size_t rateBytes = 0;
  bool rated = false;
  // Walks the chunks of [at, stop); a LIST's chunks are walked in turn (LISTs in LISTs are
  // damage: a file of them nested deep would exhaust the stack).
  auto walk = [&](size_t at, size_t stop, bool inList, auto& self) -> bool {
    while (at + 8 <= stop) {
      const size_t length = s.U32le(at + 4);
      if (length > stop - at - 8) return false;
      const size_t body = at + 8;
      if (s.Is(at, "anih")) {
        if (length < 36) return false;
        frames = s.U32le(body + 4);
        steps = s.U32le(body + 8);
        header = true;
      } else if (s.Is(at, "LIST")) {
        if (inList || length < 4 || !self(body + 4, body + length, true, self)) return false;
      } else if (s.Is(at, "icon")) {
        const Span icon = s.Part(body, length);
        if (!IconAllows(icon, false) && !IconAllows(icon, true)) return false;
        ++icons;
      } else if (s.Is(at, "seq ")) {
        sequenced = true;
        for (size_t i = 0; i + 4 <= length; i += 4) sequence.push_back(s.U32le(body + i));
      } else if (s.Is(at, "rate")) {
        rated = true;
        rateBytes = length;
      }
      at = body + length + (length & 1);
    }
    return true;
  };
  if (!walk(12, end, false, walk) || !header || icons == 0) return false;
  if (frames != icons || steps == 0 || steps > kMostAniSteps) return false;
  // Without an order of its own, the steps are the frames one after another.
  if (!sequenced && steps > icons) return false;
  if (sequenced && (sequence.size() != steps ||
                    std::any_of(sequence.begin(), sequence.end(), [icons](unsigned long i) { return i >= icons; })))
    return false;
  return !rated || rateBytes >= 4 * static_cast<size_t>(steps);
}

// ---- GIF: a strict walk of the whole file (decoded by giflib).

// LZW codes have at least 3 bits and stand for at most 4096 pixels each.
Count MostGifPixels(Count data) { return (data * 8 / 3 + 1) * 4096; }

bool GifAllows(Span s) {
  // Skips data sub-blocks up to and including their terminator; adds their bytes to `data`.
  auto skipSubBlocks = [&s](size_t& at, Count& data) {
    for (;;) {
      if (!s.Has(at, 1)) return false;
      const unsigned length = s.U8(at);
      at += 1;
      if (length == 0) return true;
      if (!s.Has(at, length)) return false;
      at += length;
      data += length;
    }
  };
  if (!s.Has(0, 13) || !(s.Is(0, "GIF87a") || s.Is(0, "GIF89a"))) return false;
  const Count screenWidth = s.U16le(6);
  const Count screenHeight = s.U16le(8);
  if (!WithinCap(screenWidth, screenHeight)) return false;
  size_t at = 13;
  if (s.U8(10) & 0x80) at += 3u << ((s.U8(10) & 7) + 1);
  bool frame = false;
  for (;;) {
    if (!s.Has(at, 1)) return false;
    const unsigned tag = s.U8(at);
    Count data = 0;
    if (tag == 0x3B) return frame;
    if (tag == 0x21) {
      if (!s.Has(at, 2)) return false;
      at += 2;
      if (!skipSubBlocks(at, data)) return false;
    } else if (tag == 0x2C) {
      if (!s.Has(at, 11)) return false;
      const Count width = s.U16le(at + 5);
      const Count height = s.U16le(at + 7);
      // A frame lies on the screen.
      if (!WithinCap(width, height) || s.U16le(at + 1) + width > screenWidth || s.U16le(at + 3) + height > screenHeight)
        return false;
      const unsigned flags = s.U8(at + 9);
      at += 10;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      if (!s.Has(at, 1) || s.U8(at) < 2 || s.U8(at) > 8) return false;
      at += 1;
      if (!skipSubBlocks(at, data) || width * height > MostGifPixels(data)) return false;
      frame = true;
    } else {
      return false;
    }
  }
}

// ---- PCX: 8-bit pictures of one or three planes, their runs walked.

bool PcxAllows(Span s) {
  if (!s.Has(0, 128) || s.U8(0) != 10 || s.U8(1) > 5 || s.U8(1) == 1 || s.U8(2) != 1) return false;
  const unsigned bits = s.U8(3);
  const unsigned planes = s.U8(65);
  if (bits != 8 || (planes != 1 && planes != 3)) return false;
  const unsigned left = s.U16le(4);
  const unsigned top = s.U16le(6);
  const unsigned right = s.U16le(8);
  const unsigned bottom = s.U16le(10);
  if (right < left || bottom < top) return false;
  const Count width = right - left + 1;
  const Count height = bottom - top + 1;
  const Count lineBytes = s.U16le(66);
  if (!WithinCap(width, height) || lineBytes < width) return false;
  // A one-plane picture ends with its palette: a mark and 256 colours.
  if (planes == 1 && (!s.Has(128, 769) || s.U8(s.size - 769) != 12)) return false;
  // Every run stays inside its line; the file holds every line.
  size_t at = 128;
  for (Count row = 0; row < height; ++row) {
    Count remaining = lineBytes * planes;
    while (remaining > 0) {
      if (!s.Has(at, 1)) return false;
      const unsigned code = s.U8(at++);
      if ((code & 0xC0) != 0xC0) {
        --remaining;
        continue;
      }
      const Count run = code & 0x3F;
      if (!s.Has(at, 1) || run > remaining) return false;
      ++at;
      remaining -= run;
    }
  }
  return true;
}

// ---- PNM: the binary and text forms P2, P3, P5 and P6 in their plain layout.

bool PnmAllows(Span s) {
  if (!s.Has(0, 3) || s.U8(0) != 'P') return false;
  const unsigned kind = s.U8(1);
  if (kind != '2' && kind != '3' && kind != '5' && kind != '6') return false;
  size_t at = 2;
  auto space = [&s](size_t i) {
    const unsigned c = s.U8(i);
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  };
  // The numbers of the header: separated by white space; no comment (the decoder misreads them).
  auto number = [&](Count& value) {
    bool sawSpace = false;
    while (s.Has(at, 1) && space(at)) {
      ++at;
      sawSpace = true;
    }
    if (!sawSpace) return false;
    size_t digits = 0;
    value = 0;
    while (s.Has(at, 1) && s.U8(at) >= '0' && s.U8(at) <= '9') {
      if (++digits > 9) return false;
      value = value * 10 + (s.U8(at) - '0');
      ++at;
    }
    return digits > 0;
  };
  if (s.U8(2) != '\n' && !(s.Has(2, 2) && s.U8(2) == '\r' && s.U8(3) == '\n')) return false;
  Count width = 0;
  Count height = 0;
  Count most = 0;
  if (!number(width) || !number(height) || !number(most)) return false;
  // Exactly one white space after the largest value, then the pixels.
  if (!s.Has(at, 1) || !space(at) || most < 1 || most > 65535 || !WithinCap(width, height)) return false;
  ++at;
  const Count data = s.size - at;
  const Count samples = width * height * ((kind == '3' || kind == '6') ? 3 : 1);
  if (kind == '5' || kind == '6') return samples * (most > 255 ? 2 : 1) <= data;
  return samples * 2 <= data + 1;  // a digit and a separator each
}

// ---- TGA: colour-mapped, true-colour and grey pictures, plain or run-length, their runs walked.

bool TgaAllows(Span s) {
  if (!s.Has(0, 18)) return false;
  const unsigned idLength = s.U8(0);
  const unsigned mapType = s.U8(1);
  const unsigned type = s.U8(2);
  const unsigned mapFirst = s.U16le(3);
  const unsigned mapLength = s.U16le(5);
  const unsigned mapBits = s.U8(7);
  const Count width = s.U16le(12);
  const Count height = s.U16le(14);
  const unsigned bits = s.U8(16);
  const bool mapped = type == 1 || type == 9;
  const bool grey = type == 3 || type == 11;
  const bool trueColour = type == 2 || type == 10;
  if (!mapped && !grey && !trueColour) return false;
  if (mapType > 1 || (mapped && (mapType != 1 || bits != 8 || mapLength == 0 || mapFirst + mapLength > 256)))
    return false;
  if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
  if (grey && bits != 8) return false;
  if (trueColour && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  if (!WithinCap(width, height)) return false;
  const size_t mapBytes = mapType == 1 ? mapLength * static_cast<size_t>(CeilDiv(mapBits, 8)) : 0;
  size_t at = 18 + idLength + mapBytes;
  const size_t pixelBytes = CeilDiv(bits, 8);
  const Count pixels = width * height;
  auto indexOk = [&](size_t i) {
    return !mapped || (s.U8(i) >= mapFirst && s.U8(i) < mapFirst + mapLength);
  };
  if (type < 9) {
    if (!s.Has(at, pixels * pixelBytes)) return false;
    for (Count i = 0; mapped && i < pixels; ++i)
      if (!indexOk(at + i)) return false;
    return true;
  }
  // Every packet stays inside the picture; the file holds every packet.
  Count drawn = 0;
  while (drawn < pixels) {
    if (!s.Has(at, 1)) return false;
    const unsigned head = s.U8(at++);
    const Count count = (head & 0x7F) + 1;
    if (count > pixels - drawn) return false;
    const size_t stored = (head & 0x80) ? pixelBytes : pixelBytes * count;
    if (!s.Has(at, stored)) return false;
    for (size_t i = 0; mapped && i < stored; ++i)
      if (!indexOk(at + i)) return false;
    at += stored;
    drawn += count;
  }
  return true;
}

// ---- TIFF (decoded by libtiff): every directory's size, its data within deflate's reach. The size
// declared is the first directory's: the page the decoder gives.

const unsigned kMostTiffDirectories = 256;

bool TiffAllows(Span s) {
  if (!s.Has(0, 8)) return false;
  const bool little = s.Is(0, "II*");
  if (!little && !s.Is(0, "MM\0*")) return false;
  if (little && s.U8(3) != 0) return false;
  auto u16 = [&](size_t at) { return little ? s.U16le(at) : s.U16be(at); };
  auto u32 = [&](size_t at) { return little ? s.U32le(at) : s.U32be(at); };
  size_t directory = u32(4);
  // The directories visited: one named again is a loop. An editor that rewrote a first directory
  // leaves it after the later ones, so their order in the file tells nothing.
  std::vector<size_t> visited;
  Count firstWidth = 0;
  Count firstHeight = 0;
  while (directory != 0) {
    if (visited.size() >= kMostTiffDirectories || !s.Has(directory, 2) ||
        std::find(visited.begin(), visited.end(), directory) != visited.end())
      return false;
    visited.push_back(directory);
    const unsigned entries = u16(directory);
    if (!s.Has(directory + 2, 12 * static_cast<size_t>(entries) + 4)) return false;
    Count width = 0;
    Count height = 0;
    Count bitsPerSample = 1;
    Count samples = 1;
    for (unsigned e = 0; e < entries; ++e) {
      const size_t entry = directory + 2 + 12 * static_cast<size_t>(e);
      const unsigned tag = u16(entry);
      const unsigned fieldType = u16(entry + 2);
      const Count value = fieldType == 3 ? u16(entry + 8) : fieldType == 4 ? u32(entry + 8) : 0;
      if (tag == 256) width = value;
      if (tag == 257) height = value;
      if (tag == 258 && u32(entry + 4) == 1) bitsPerSample = value;
      if (tag == 258 && u32(entry + 4) > 1) bitsPerSample = 16;  // the values lie elsewhere; take the most
      if (tag == 277) samples = value;
    }
    if (!WithinCap(width, height) || samples < 1 || samples > 8 || bitsPerSample < 1 || bitsPerSample > 64) return false;
    if (visited.size() == 1) {
      firstWidth = width;
      firstHeight = height;
    }
    if (CeilDiv(width * bitsPerSample * samples, 8) * height > (static_cast<Count>(s.size) + 64) * kMostDeflateRatio)
      return false;
    const size_t next = directory + 2 + 12 * static_cast<size_t>(entries);
    directory = u32(next);
  }
  if (visited.empty()) return false;
  t_declaredWidth = firstWidth;
  t_declaredHeight = firstHeight;
  return true;
}

// ---- XPM: a C array of strings; every pixel is its characters in the text.

const Count kMostXpmCharsPerPixel = 16;

bool XpmAllows(Span s) {
  if (!s.Is(0, "/* XPM */")) return false;
  size_t at = 9;
  while (s.Has(at, 1) && s.U8(at) != '"') ++at;
  if (!s.Has(at, 1)) return false;
  ++at;
  Count values[4] = {};
  for (Count& value : values) {
    while (s.Has(at, 1) && (s.U8(at) == ' ' || s.U8(at) == '\t')) ++at;
    size_t digits = 0;
    while (s.Has(at, 1) && s.U8(at) >= '0' && s.U8(at) <= '9') {
      if (++digits > 9) return false;
      value = value * 10 + (s.U8(at++) - '0');
    }
    if (digits == 0) return false;
  }
  const Count width = values[0];
  const Count height = values[1];
  const Count colours = values[2];
  const Count chars = values[3];
  if (!WithinCap(width, height) || colours < 1 || chars < 1 || chars > kMostXpmCharsPerPixel) return false;
  // Each colour line holds its characters and at least "c #" and a colour; each pixel its characters.
  return colours * (chars + 5) + width * height * chars <= s.size;
}

// ---- IFF (ILBM): the header, the palette, and the packed body walked to the picture's size.

struct Ilbm {
  Count width = 0;
  Count height = 0;
  unsigned planes = 0;
  unsigned masking = 0;
  unsigned compression = 0;
  bool header = false;
  Count paletteColours = 0;
  size_t body = 0;
  size_t bodyLength = 0;
  bool hasBody = false;
};

// Walks an ILBM's chunks by their lengths: its header, its palette's length, where its body lies.
// False when a chunk runs past the form.
bool IlbmChunks(Span s, Ilbm& ilbm) {
  if (!s.Is(0, "FORM") || !s.Is(8, "ILBM")) return false;
  const size_t end = std::min<Count>(s.size, 8 + static_cast<Count>(s.U32be(4)));
  size_t at = 12;
  while (at + 8 <= end) {
    const size_t length = s.U32be(at + 4);
    if (length > end - at - 8) return false;
    if (s.Is(at, "BMHD")) {
      if (length < 20) return false;
      ilbm.width = s.U16be(at + 8);
      ilbm.height = s.U16be(at + 10);
      ilbm.planes = s.U8(at + 16);
      ilbm.masking = s.U8(at + 17);
      ilbm.compression = s.U8(at + 18);
      ilbm.header = true;
    } else if (s.Is(at, "CMAP")) {
      ilbm.paletteColours = length / 3;
    } else if (s.Is(at, "BODY")) {
      ilbm.body = at + 8;
      ilbm.bodyLength = length;
      ilbm.hasBody = true;
    }
    at += 8 + length + (length & 1);
  }
  return true;
}

bool IffAllows(Span s) {
  Ilbm ilbm;
  if (!IlbmChunks(s, ilbm)) return false;
  const unsigned planes = ilbm.planes;
  const size_t body = ilbm.body;
  const size_t bodyLength = ilbm.bodyLength;
  if (!ilbm.header || !ilbm.hasBody || !WithinCap(ilbm.width, ilbm.height) || ilbm.compression > 1 || ilbm.masking > 3)
    return false;
  if (planes < 1 || (planes > 8 && planes != 24 && planes != 32)) return false;
  if (planes <= 8 && ilbm.paletteColours < (1u << std::min(planes, 8u)) / 4) return false;  // HAM/EHB use a quarter
  const Count rowBytes = CeilDiv(ilbm.width, 16) * 2;
  const Count expected = rowBytes * ilbm.height * (planes + (ilbm.masking == 1 ? 1 : 0));
  if (ilbm.compression == 0) return expected <= bodyLength;
  // ByteRun1: a literal run of n+1 bytes or a repeat of one byte 257-n times, never past the end.
  Count made = 0;
  size_t i = 0;
  while (made < expected) {
    if (i >= bodyLength) return false;
    const unsigned code = s.U8(body + i++);
    if (code < 128) {
      const Count count = code + 1;
      if (count > expected - made || count > bodyLength - i) return false;
      i += count;
      made += count;
    } else if (code > 128) {
      const Count count = 257 - code;
      if (count > expected - made || i >= bodyLength) return false;
      ++i;
      made += count;
    }
  }
  return true;
}

// An installed handler whose pictures are read through the guard and decoded in the decoder
// process; it keeps the handler itself for its look at a header and for writing pictures.
class GuardedHandler : public wxImageHandler {
 public:
  explicit GuardedHandler(wxImageHandler* handler) : m_handler(handler) {
    SetName(handler->GetName());
    SetExtension(handler->GetExtension());
    SetAltExtensions(handler->GetAltExtensions());
    SetType(handler->GetType());
    SetMimeType(handler->GetMimeType());
  }
  ~GuardedHandler() override { delete m_handler; }

  // A picture read through wxImage comes back no larger than kMostShownSide.
  bool LoadFile(wxImage* image, wxInputStream& stream, bool, int index) override {
    std::string bytes;
    if (!ReadPictureStream(stream, bytes) || !GuardAllows(GetType(), bytes)) return false;
    return DecodeInDecoder(bytes, GetType(), index, *image, 0, kMostShownSide);
  }

  bool SaveFile(wxImage* image, wxOutputStream& stream, bool verbose) override {
    return m_handler->SaveFile(image, stream, verbose);
  }

  wxImageHandler& Handler() { return *m_handler; }

 protected:
  // The handler's look at the first bytes: LoadFile guards, and a picture it refuses is no picture.
  bool DoCanRead(wxInputStream& stream) override {
    return m_handler->CanRead(stream);
  }

  int DoGetImageCount(wxInputStream& stream) override {
    std::string bytes;
    if (!ReadPictureStream(stream, bytes) || !GuardAllows(GetType(), bytes)) return 0;
    return CountInDecoder(bytes, GetType());
  }

 private:
  wxImageHandler* m_handler;
};

}  // namespace

bool GuardAllows(wxBitmapType type, const std::string& bytes) {
  const Span s(bytes);
  switch (type) {
    case wxBITMAP_TYPE_PNG: return PngAllows(s);
    case wxBITMAP_TYPE_JPEG: return JpegAllows(s);
    case wxBITMAP_TYPE_BMP: return BmpAllows(s);
    case wxBITMAP_TYPE_ICO: return IconAllows(s, false);
    case wxBITMAP_TYPE_CUR: return IconAllows(s, true);
    case wxBITMAP_TYPE_ANI: return AniAllows(s);
    case wxBITMAP_TYPE_GIF: return GifAllows(s);
    case wxBITMAP_TYPE_PCX: return PcxAllows(s);
    case wxBITMAP_TYPE_PNM: return PnmAllows(s);
    case wxBITMAP_TYPE_TGA: return TgaAllows(s);
    case wxBITMAP_TYPE_TIFF: return TiffAllows(s);
    case wxBITMAP_TYPE_XPM: return XpmAllows(s);
    case wxBITMAP_TYPE_IFF: return IffAllows(s);
    default: return false;
  }
}

wxSize DeclaredSize(wxBitmapType type, const std::string& bytes) {
  t_declaredWidth = 0;
  t_declaredHeight = 0;
  if (!GuardAllows(type, bytes)) return wxSize();
  return wxSize(static_cast<int>(t_declaredWidth), static_cast<int>(t_declaredHeight));
}

void GuardImageHandlers() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
    auto* handler = static_cast<wxImageHandler*>(node->GetData());
    if (!dynamic_cast<GuardedHandler*>(handler)) node->SetData(new GuardedHandler(handler));
  }
}

bool ReadPictureStream(wxInputStream& stream, std::string& bytes) {
  bytes.clear();
  // A stream that tells how much it holds (a file's) is refused by that, unread, and read into
  // room made once.
  const wxFileOffset length = stream.GetLength();
  const wxFileOffset at = stream.TellI();
  if (length != wxInvalidOffset && at != wxInvalidOffset && length >= at) {
    const unsigned long long left = static_cast<unsigned long long>(length - at);
    if (left > kMostPictureFileBytes) return false;
    bytes.reserve(static_cast<size_t>(left));
  }
  char chunk[65536];
  while (stream.CanRead()) {
    const size_t room = kMostPictureFileBytes + 1 - bytes.size();
    stream.Read(chunk, std::min(sizeof chunk, room));
    const size_t got = stream.LastRead();
    if (got == 0) break;
    bytes.append(chunk, got);
    if (bytes.size() > kMostPictureFileBytes) {
      bytes.clear();
      return false;
    }
  }
  return true;
}

namespace {

// The type of the first installed handler that takes the bytes and whose guard lets them through;
// wxBITMAP_TYPE_INVALID when none.
wxBitmapType GuardedType(const std::string& bytes) {
  GuardImageHandlers();
  for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
    auto* handler = static_cast<GuardedHandler*>(node->GetData());
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (handler->Handler().CanRead(stream) && GuardAllows(handler->GetType(), bytes)) return handler->GetType();
  }
  return wxBITMAP_TYPE_INVALID;
}

// Reads a picture file and finds the decoder it is for: false, without reading it, when it is
// larger than the decoder takes or failed before; false when no guard lets it through (and it is
// remembered so).
bool ReadPictureFile(const wxString& path, FileIdentity& identity, std::string& bytes, wxBitmapType& type) {
  if (!IdentityOf(path, identity) || Memory().Failed(identity)) return false;
  if (identity.size > kMostPictureFileBytes || !LoadSave::ReadFileBytes(path, bytes, kMostPictureFileBytes)) {
    Memory().Fail(identity);
    return false;
  }
  type = GuardedType(bytes);
  if (type != wxBITMAP_TYPE_INVALID) return true;
  Memory().Fail(identity);
  return false;
}

// After the decoder gave no picture for the file: remembered when the decoder answered that it is
// none or failed on it on its own (in a fresh decoder too); one that the machine's slowness kept
// from the decoder, or that found no decoder to ask, is asked for again at a later showing.
void NoteNoPicture(const FileIdentity& file) {
  if (LastAsked() == Asked::kAnswered || LastAsked() == Asked::kFailedOnIt) Memory().Fail(file);
}

// The first bytes of a file, up to `most`.
bool ReadHead(const wxString& path, size_t most, std::string& head) {
  wxLogNull quiet;
  wxFile file;
  if (!file.Open(path, wxFile::read)) return false;
  head.resize(most);
  size_t filled = 0;
  while (filled < head.size()) {
    const ssize_t got = file.Read(&head[filled], head.size() - filled);
    if (got == wxInvalidOffset) return false;
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  head.resize(filled);
  return true;
}

// The formats whose header may lie anywhere in a large file: a JPEG's frame after its camera data,
// a TIFF's directories after its strips, the pictures of an icon file, an ILBM's header among its
// chunks.
bool IsHeaderWalked(wxBitmapType type) {
  return type == wxBITMAP_TYPE_JPEG || type == wxBITMAP_TYPE_TIFF || type == wxBITMAP_TYPE_ICO ||
         type == wxBITMAP_TYPE_CUR || type == wxBITMAP_TYPE_IFF;
}

// The size the header of a file of a walked format declares, read from the file itself beyond its
// first bytes `head`: only the segments' markers, the directories and the chunks' heads are read,
// the bodies between them passed over. 0 x 0 when the walk finds none.
wxSize WalkedSize(wxBitmapType type, const wxString& path, size_t size, const std::string& head) {
  FileBlocks blocks(path, size, head);
  const Span s(blocks, 0, size);
  t_declaredWidth = 0;
  t_declaredHeight = 0;
  bool found = false;
  switch (type) {
    case wxBITMAP_TYPE_JPEG: {
      Count width = 0;
      Count height = 0;
      size_t scanStart = 0;
      found = JpegFrame(s, width, height, scanStart) && WithinCap(width, height);
      break;
    }
    case wxBITMAP_TYPE_IFF: {
      Ilbm ilbm;
      found = IlbmChunks(s, ilbm) && ilbm.header && WithinCap(ilbm.width, ilbm.height);
      break;
    }
    // These checks read the headers alone.
    case wxBITMAP_TYPE_TIFF: found = TiffAllows(s); break;
    case wxBITMAP_TYPE_ICO: found = IconAllows(s, false); break;
    case wxBITMAP_TYPE_CUR: found = IconAllows(s, true); break;
    default: break;
  }
  if (!found || blocks.Failed()) return wxSize();
  return wxSize(static_cast<int>(t_declaredWidth), static_cast<int>(t_declaredHeight));
}

// Whole pictures of small files are held with their bytes: a page and the windows show the same
// weather, moon and decoration pictures again and again.
constexpr size_t kMostWholeHeldFileBytes = 64 * 1024;
constexpr int kMostWholeHeldSide = 256;

// A picture of the program's own resource folder (installed with it) read and decoded in this
// process, as its windows' tools are: a page's weather, moon and emoji pictures wait for no
// decoder. False for any other path, and for a file there that LoadProgramPicture refuses.
bool LoadProgramPictureAt(const wxString& path, wxImage& image, int fitSide, int mostSide) {
  const wxString folder = Config::ProgramResourceDir();
  if (!path.StartsWith(folder + "/") || !LoadProgramPicture(folder, path.Mid(folder.length() + 1), image)) return false;
  if (fitSide > 0) image = FitPicture(image, fitSide);
  else if (mostSide > 0 && (image.GetWidth() > mostSide || image.GetHeight() > mostSide)) image = FitPicture(image, mostSide);
  return true;
}

bool LoadFromFile(const wxString& path, wxImage& image, int fitSide, int mostSide) {
  image = wxImage();
  ForgetLastAsked();
  if (LoadProgramPictureAt(path, image, fitSide, mostSide)) return true;
  FileIdentity file;
  std::string bytes;
  wxBitmapType type = wxBITMAP_TYPE_INVALID;
  if (!ReadPictureFile(path, file, bytes, type)) return false;
  const bool whole = fitSide == 0 && mostSide == 0 && bytes.size() <= kMostWholeHeldFileBytes;
  if (whole && Memory().Held(file, 0, image, &bytes)) return true;
  if (DecodeInDecoder(bytes, type, -1, image, fitSide, mostSide) && image.GetWidth() > 0 && image.GetHeight() > 0) {
    if (whole && image.GetWidth() <= kMostWholeHeldSide && image.GetHeight() <= kMostWholeHeldSide)
      Memory().Hold(file, 0, image, &bytes);
    return true;
  }
  NoteNoPicture(file);
  image = wxImage();
  return false;
}

}  // namespace

bool LoadPicture(const wxString& path, wxImage& image) { return LoadFromFile(path, image, 0, 0); }

bool LoadShownPicture(const wxString& path, int mostSide, wxImage& image) {
  mostSide = std::max(mostSide, 1);
  FileIdentity file;
  if (IdentityOf(path, file) && (Memory().Held(file, mostSide, image) || Memory().ScaledDown(file, mostSide, image)))
    return true;
  if (!LoadFromFile(path, image, 0, mostSide)) return false;
  Memory().Hold(file, mostSide, image);
  return true;
}

wxSize HeaderSize(const wxString& path) {
  FileIdentity file;
  if (!IdentityOf(path, file) || Memory().Failed(file)) return wxSize();
  wxSize size;
  if (Memory().Declared(file, size) || Memory().Measured(file, size)) return size;
  if (file.size > kMostPictureFileBytes) {
    Memory().Fail(file);
    return wxSize();
  }
  // A file's first bytes hold the header of most formats; where a header may lie anywhere in a
  // large file, the file itself is walked to it (WalkedSize). A file of up to 256 KiB is checked
  // whole when its first bytes tell nothing.
  GuardImageHandlers();
  for (const size_t most : {16u << 10, 256u << 10}) {
    std::string head;
    if (!ReadHead(path, most, head)) return wxSize();
    const bool whole = head.size() == file.size;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
      auto* handler = static_cast<GuardedHandler*>(node->GetData());
      wxMemoryInputStream stream(head.data(), head.size());
      if (!handler->Handler().CanRead(stream)) continue;
      const wxBitmapType type = handler->GetType();
      if (!whole && IsHeaderWalked(type)) {
        size = WalkedSize(type, path, file.size, head);
      } else {
        t_declaredWidth = 0;
        t_declaredHeight = 0;
        const bool allowed = GuardAllows(type, head);
        if (whole && !allowed) continue;
        size = wxSize(static_cast<int>(t_declaredWidth), static_cast<int>(t_declaredHeight));
      }
      if (size.x > 0 && size.y > 0) {
        Memory().Declare(file, size);
        return size;
      }
    }
    if (whole) {
      // A whole file that no guard lets through is no picture.
      Memory().Fail(file);
      return wxSize();
    }
  }
  return wxSize();
}

bool IsDecodable(const std::string& bytes) { return GuardedType(bytes) != wxBITMAP_TYPE_INVALID; }

bool LoadProgramPicture(const wxString& resourceFolder, const wxString& name, wxImage& image) {
  image = wxImage();
  const wxString folder = paths::RealPathOf(resourceFolder);
  const wxString file = paths::RealPathOf(resourceFolder + "/" + name);
  std::string bytes;
  if (folder.empty() || file.empty() || !file.StartsWith(folder + "/") || !paths::IsPlainFile(file) ||
      !LoadSave::ReadFileBytes(file, bytes, kMostProgramPictureBytes))
    return false;
  const wxBitmapType type = GuardedType(bytes);
  const wxSize declared = DeclaredSize(type, bytes);
  auto* guarded = dynamic_cast<GuardedHandler*>(wxImage::FindHandler(type));
  if (!guarded || declared.x > kMostProgramPictureSide || declared.y > kMostProgramPictureSide) return false;
  wxLogNull quiet;
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  if (!guarded->Handler().LoadFile(&image, stream, false, -1) || !image.IsOk()) {
    image = wxImage();
    return false;
  }
  return true;
}

wxSize FittedSize(wxSize picture, int side) {
  const double ratio = static_cast<double>(picture.GetHeight()) / picture.GetWidth();
  int width = side;
  int height = side;
  if (ratio < 1) height = static_cast<int>(side * ratio);
  else width = static_cast<int>(side / ratio);
  // A very long and thin picture keeps at least one pixel on its short side.
  return wxSize(std::max(width, 1), std::max(height, 1));
}

wxImage FitPicture(const wxImage& picture, int side) {
  const wxSize fitted = FittedSize(picture.GetSize(), side);
  return picture.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL);
}

bool LoadFittedPicture(const wxString& path, int side, wxImage& image) {
  image = wxImage();
  return side >= 1 && LoadFromFile(path, image, side, 0);
}

wxSize PictureSize(const wxString& path) {
  FileIdentity file;
  wxSize size;
  if (IdentityOf(path, file) && Memory().Measured(file, size)) return size;
  std::string bytes;
  wxBitmapType type = wxBITMAP_TYPE_INVALID;
  if (!ReadPictureFile(path, file, bytes, type)) return wxSize();
  size = MeasureInDecoder(bytes, type);
  if (size.x > 0 && size.y > 0) Memory().Measure(file, size);
  else NoteNoPicture(file);
  return size;
}

bool HasFailed(const wxString& path) {
  FileIdentity file;
  return IdentityOf(path, file) && Memory().Failed(file);
}

bool IsRefusedPicture(const wxString& path) {
  FileIdentity file;
  std::string bytes;
  wxBitmapType type = wxBITMAP_TYPE_INVALID;
  return IdentityOf(path, file) && !ReadPictureFile(path, file, bytes, type);
}

}  // namespace pictures
