#pragma once
// Pictures for the loader's tests: a sound picture of every format, the crafted files, and the
// damage a fuzz makes of them, both blind (bytes changed, cut, grown) and aware of the structures
// that decoders trust (BMP run-length runs, TGA colour maps, TIFF tags, IFF and ANI chunks).

#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <gif_lib.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace seeds {

inline std::string Le16(unsigned value) { return {static_cast<char>(value), static_cast<char>(value >> 8)}; }
inline std::string Le32(uint32_t value) { return Le16(value & 0xffff) + Le16(value >> 16); }
inline std::string Be16(unsigned value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
inline std::string Be32(uint32_t value) { return Be16(value >> 16) + Be16(value & 0xffff); }

// A RIFF or IFF chunk: its id, its length, its body, padded to an even length.
inline std::string Chunk(const std::string& id, const std::string& body, bool bigEndian) {
  std::string chunk = id + (bigEndian ? Be32(body.size()) : Le32(body.size())) + body;
  if (body.size() % 2) chunk += '\0';
  return chunk;
}

// The 8 x 6 picture the seeds hold, in colours that tell its pixels apart.
inline wxImage SeedPicture() {
  wxImage picture(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      picture.SetRGB(x, y, static_cast<unsigned char>(x * 32), static_cast<unsigned char>(y * 40), (x + y) % 2 ? 200 : 10);
  return picture;
}

// An 8 x 6 GIF of four colours, one of them transparent, interlaced (wx does not write GIFs: its
// encoder frees a pointer it does not own).
inline std::string Gif() {
  std::string bytes;
  auto append = [](GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, append, &error);
  const GifColorType colours[] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 8, 6, 2, 0, map);
  GraphicsControlBlock control{0, false, 0, 3};
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
  EGifPutImageDesc(gif, 0, 0, 8, 6, true, nullptr);
  for (int row = 0; row < 6; ++row) {
    GifPixelType line[8];
    for (int x = 0; x < 8; ++x) line[x] = static_cast<GifPixelType>((x + row) % 4);
    EGifPutLine(gif, line, 8);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

// An animated cursor of one frame.
inline std::string Ani(const std::string& icon) {
  std::string header = Le32(36) + Le32(1) + Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(10) + Le32(1);
  const std::string body = "ACON" + Chunk("anih", header, false) + Chunk("LIST", "fram" + Chunk("icon", icon, false), false);
  return "RIFF" + Le32(body.size()) + body;
}

// An 8 x 6 ILBM of two planes, packed with ByteRun1 (a literal run of two bytes per plane row).
inline std::string Iff() {
  std::string header;
  header += std::string("\x00\x08\x00\x06", 4);  // width, height
  header += std::string(4, '\0');                // position
  header += std::string("\x02\x00\x01\x00", 4);  // planes, no mask, ByteRun1, pad
  header += std::string("\x00\x00\x01\x01\x00\x08\x00\x06", 8);
  const std::string palette("\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", 12);
  std::string body;
  for (int row = 0; row < 6; ++row)
    for (int plane = 0; plane < 2; ++plane) body += std::string("\x01", 1) + static_cast<char>(0x55 << plane) + '\0';
  const std::string form = "ILBM" + Chunk("BMHD", header, true) + Chunk("CMAP", palette, true) + Chunk("BODY", body, true);
  return "FORM" + Be32(form.size()) + form;
}

// A picture as wx writes it in a format; empty when wx does not write it.
inline std::string Written(const wxImage& picture, wxBitmapType type) {
  wxMemoryOutputStream out;
  wxImage copy = picture;
  if (!copy.SaveFile(out, type)) return std::string();
  std::string bytes(out.GetLength(), '\0');
  out.CopyTo(&bytes[0], bytes.size());
  return bytes;
}

// A sound 5 x 3 PNG of its own for each `n`: bytes no earlier decoding has seen, so that its load
// goes to the decoder (the loader keeps the last small pictures it decoded).
inline std::string FreshPicture(unsigned n) {
  wxImage picture(5, 3);
  picture.SetRGB(0, 0, static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n >> 16));
  return Written(picture, wxBITMAP_TYPE_PNG);
}

struct Seed {
  std::string name;
  std::string bytes;
};

// A sound picture of every format a handler reads.
inline std::vector<Seed> SoundPictures() {
  std::vector<Seed> all;
  const wxImage picture = SeedPicture();
  for (const auto& [name, type] : std::vector<std::pair<const char*, wxBitmapType>>{
           {"png", wxBITMAP_TYPE_PNG}, {"jpg", wxBITMAP_TYPE_JPEG}, {"bmp", wxBITMAP_TYPE_BMP},
           {"pcx", wxBITMAP_TYPE_PCX}, {"pnm", wxBITMAP_TYPE_PNM}, {"tga", wxBITMAP_TYPE_TGA},
           {"tif", wxBITMAP_TYPE_TIFF}, {"xpm", wxBITMAP_TYPE_XPM}, {"ico", wxBITMAP_TYPE_ICO},
           {"cur", wxBITMAP_TYPE_CUR}}) {
    const std::string bytes = Written(picture, type);
    if (bytes.empty()) {
      ADD_FAILURE() << "wx does not write " << name;
      continue;
    }
    all.push_back({name, bytes});
  }
  all.push_back({"gif", Gif()});
  all.push_back({"pgm-text", "P2\n3 2\n255\n0 10 20\n30 40 255\n"});
  for (const Seed& seed : all)
    if (seed.name == "ico") {
      all.push_back({"ani", Ani(seed.bytes)});
      break;
    }
  all.push_back({"iff", Iff()});
  return all;
}

// Every crafted file of the fixtures (damaged GIFs and hostile pictures of every format), by path.
inline std::vector<wxString> CraftedFiles() {
  std::vector<wxString> files;
  for (const char* folder : {"/pictures", "/gif"}) {
    wxArrayString found;
    wxDir::GetAllFiles(wxString(TAVIMOR_TEST_FIXTURES) + folder, &found, wxEmptyString, wxDIR_FILES);
    for (const wxString& path : found) {
      const wxString name = wxFileName(path).GetFullName();
      if (name != "README.md" && !name.StartsWith("sound")) files.push_back(path);
    }
  }
  return files;
}

// ---- Damage.

using Random = std::mt19937;

inline unsigned Below(Random& random, unsigned limit) { return limit ? random() % limit : 0; }

// Damage of the kinds a disk or a hostile sender makes: bytes changed (often in the header, where
// the sizes are), cut short, grown, a run removed.
inline std::string Mutate(const std::string& seed, Random& random) {
  std::string bytes = seed;
  const unsigned edits = 1 + random() % 4;
  auto position = [&]() -> size_t {
    if (bytes.empty()) return 0;
    const size_t span = random() % 2 ? std::min<size_t>(bytes.size(), 64) : bytes.size();
    return random() % span;
  };
  static const unsigned char kEdges[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '0', '9', ' ', '\n', '#'};
  for (unsigned e = 0; e < edits; ++e) {
    const size_t at = position();
    switch (random() % 6) {
      case 0:
        if (!bytes.empty()) bytes[at] = static_cast<char>(random());
        break;
      case 1:
        if (!bytes.empty()) bytes[at] = static_cast<char>(kEdges[random() % sizeof kEdges]);
        break;
      case 2:
        bytes.resize(at);
        break;
      case 3:
        for (unsigned i = 1 + random() % 8; i > 0; --i) bytes.insert(bytes.begin() + at, static_cast<char>(random()));
        break;
      case 4:
        for (size_t i = at; i < bytes.size() && i < at + 1 + random() % 4; ++i) bytes[i] = static_cast<char>(0xff);
        break;
      default:
        bytes.erase(at, random() % 16);
        break;
    }
  }
  return bytes;
}

// A byte count near `exact`: mostly right, sometimes off by a little or a lot.
inline uint32_t NearLength(Random& random, uint32_t exact) {
  switch (random() % 6) {
    case 0: return exact + 1 + Below(random, 8);
    case 1: return exact - std::min<uint32_t>(exact, 1 + Below(random, 8));
    case 2: return static_cast<uint32_t>(random());
    default: return exact;
  }
}

// A BMP of 4 or 8 bits a pixel packed with RLE4 or RLE8: encoded runs, absolute runs (some past
// the row or the picture), moves, row and picture ends, in a random order; bottom-up or top-down.
inline std::string BmpRunLengths(Random& random) {
  const bool rle4 = random() % 2;
  const unsigned width = 1 + Below(random, 48);
  const unsigned height = 1 + Below(random, 48);
  const bool topDown = random() % 5 == 0;
  std::string data;
  for (unsigned op = Below(random, 4 * height + 8); op > 0; --op) {
    switch (random() % 6) {
      case 0:
      case 1:  // an encoded run
        data += static_cast<char>(1 + Below(random, random() % 3 ? width + 2 : 255));
        data += static_cast<char>(random());
        break;
      case 2: {  // an absolute run, its pixels to a word's boundary
        const unsigned count = 3 + Below(random, random() % 3 ? width + 4 : 253);
        data += std::string("\0", 1) + static_cast<char>(count);
        const unsigned bytes = rle4 ? (count + 1) / 2 : count;
        for (unsigned i = 0; i < bytes + (bytes & 1); ++i) data += static_cast<char>(random());
        break;
      }
      case 3:  // a row end
        data += std::string("\0\0", 2);
        break;
      case 4:  // a move
        data += std::string("\0\2", 2) + static_cast<char>(Below(random, width + 4)) + static_cast<char>(Below(random, 4));
        break;
      default:  // the end, perhaps early
        data += std::string("\0\1", 2);
        break;
    }
  }
  if (random() % 2) data += std::string("\0\1", 2);
  const unsigned bits = rle4 ? 4 : 8;
  const unsigned colours = 1u << bits;
  std::string palette;
  for (unsigned i = 0; i < colours; ++i) palette += Le32(random() & 0xffffff);
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
  const int32_t storedHeight = topDown ? -static_cast<int32_t>(height) : static_cast<int32_t>(height);
  std::string info = Le32(40) + Le32(width) + Le32(static_cast<uint32_t>(storedHeight)) + Le16(1) + Le16(bits) +
                     Le32(rle4 ? 2 : 1) + Le32(NearLength(random, data.size())) + Le32(2835) + Le32(2835) +
                     Le32(random() % 4 ? 0 : Below(random, 300)) + Le32(0);
  return "BM" + Le32(offset + data.size()) + Le32(0) + Le32(offset) + info + palette + data;
}

// A TGA of any type (mapped, true-colour, grey; packed or not), with or without a colour map of
// any entry size, whatever the type says: runs and raw packets that may overrun the picture,
// indexes beyond the map, origin bits in both directions.
inline std::string TgaColourMaps(Random& random) {
  static const unsigned kTypes[] = {1, 2, 3, 9, 10, 11};
  static const unsigned kDepths[] = {8, 15, 16, 24, 32};
  static const unsigned kEntryBits[] = {15, 16, 24, 32};
  const unsigned type = kTypes[random() % 6];
  const bool hasMap = random() % 3 != 0;
  const unsigned mapFirst = random() % 4 ? 0 : Below(random, 300);
  const unsigned mapLength = hasMap ? Below(random, 300) : 0;
  const unsigned entryBits = hasMap ? kEntryBits[random() % 4] : 0;
  const unsigned depth = kDepths[random() % 5];
  const unsigned width = 1 + Below(random, 40);
  const unsigned height = 1 + Below(random, 40);
  const std::string id(Below(random, 4), 'i');
  std::string bytes;
  bytes += static_cast<char>(id.size());
  bytes += static_cast<char>(hasMap ? 1 : random() % 8 == 0);
  bytes += static_cast<char>(type);
  bytes += Le16(mapFirst) + Le16(mapLength) + static_cast<char>(entryBits);
  bytes += Le16(0) + Le16(0) + Le16(width) + Le16(height);
  bytes += static_cast<char>(depth);
  bytes += static_cast<char>((random() % 2 ? 0x20 : 0) | (random() % 4 ? 0 : 0x10) | Below(random, 9));
  bytes += id;
  const unsigned mapBytes = mapLength * ((entryBits + 7) / 8);
  for (unsigned i = 0; i < mapBytes; ++i) bytes += static_cast<char>(random());
  const unsigned pixelBytes = (depth + 7) / 8;
  const bool packed = type >= 9;
  unsigned drawn = 0;
  const unsigned pixels = width * height;
  while (drawn < pixels + (random() % 4 ? 0 : 64)) {
    if (random() % 64 == 0) break;  // cut short
    const unsigned count = 1 + Below(random, random() % 4 ? 8 : 128);
    if (packed) {
      const bool run = random() % 2;
      bytes += static_cast<char>((run ? 0x80 : 0) | (count - 1));
      for (unsigned i = 0; i < (run ? 1 : count) * pixelBytes; ++i) bytes += static_cast<char>(random());
    } else {
      for (unsigned i = 0; i < count * pixelBytes; ++i) bytes += static_cast<char>(random());
    }
    drawn += count;
  }
  return bytes;
}

// A TIFF whose directory repeats some of its tags (width, height, samples, bits, strips, rows a
// strip) with other values, in an order of its own, over strips of any length.
inline std::string TiffRepeatedTags(Random& random) {
  const bool little = random() % 2;
  auto u16 = [little](unsigned v) { return little ? Le16(v) : Be16(v); };
  auto u32 = [little](uint32_t v) { return little ? Le32(v) : Be32(v); };
  struct Entry {
    unsigned tag;
    unsigned type;  // 3 SHORT, 4 LONG
    uint32_t value;
  };
  const unsigned width = 1 + Below(random, 64);
  const unsigned height = 1 + Below(random, 64);
  const unsigned samples = random() % 3 ? 3 : 1 + Below(random, 4);
  const unsigned bits = random() % 3 ? 8 : 1u << Below(random, 5);
  const uint32_t stripBytes = width * height * samples * bits / 8 + 1;
  const uint32_t dataAt = 8;
  std::vector<Entry> entries = {
      {256, 3, width}, {257, 3, height}, {258, 3, bits}, {259, 3, random() % 6 ? 1u : 5u},
      {262, 3, samples >= 3 ? 2u : 1u}, {273, 4, dataAt}, {277, 3, samples}, {278, 3, 1 + Below(random, height + 4)},
      {279, 4, NearLength(random, stripBytes)}};
  // Repeats: a tag again, with another value, before or after its first.
  for (unsigned r = 1 + Below(random, 4); r > 0; --r) {
    Entry again = entries[random() % entries.size()];
    switch (random() % 3) {
      case 0: again.value = 1 + Below(random, 2000); break;
      case 1: again.value = static_cast<uint32_t>(random()); break;
      default: again.value = 1 + Below(random, 8); break;
    }
    if (again.value > 0xffff) again.type = 4;
    entries.insert(entries.begin() + Below(random, entries.size() + 1), again);
  }
  std::string data(stripBytes, '\0');
  for (char& c : data) c = static_cast<char>(random());
  const uint32_t directoryAt = dataAt + static_cast<uint32_t>(data.size()) + (data.size() & 1);
  std::string bytes = (little ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + u32(directoryAt) + data;
  if (data.size() & 1) bytes += '\0';
  bytes += u16(entries.size());
  for (const Entry& entry : entries) {
    bytes += u16(entry.tag) + u16(entry.type) + u32(1);
    bytes += entry.type == 3 ? u16(entry.value) + u16(0) : u32(entry.value);
  }
  bytes += u32(0);
  return bytes;
}

// An ILBM whose chunks say lengths other than what they hold, come twice, or are missing: the
// header, the colour map (any length, or none, as 24 planes may go without one), the body.
inline std::string IffChunkLengths(Random& random) {
  static const unsigned kPlanes[] = {1, 2, 4, 5, 6, 8, 24, 32};
  auto header = [&random]() {
    std::string h = Be16(1 + Below(random, 40)) + Be16(1 + Below(random, 40)) + std::string(4, '\0');
    h += static_cast<char>(kPlanes[random() % 8]);
    h += static_cast<char>(Below(random, 4));  // masking
    h += static_cast<char>(Below(random, 3));  // compression
    h += std::string("\0\0\0\x01\x01\x00\x28\x00\x28", 9);
    return h;
  };
  auto chunk = [&random](const std::string& id, const std::string& body) {
    std::string c = id + Be32(NearLength(random, body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
  };
  std::string form = "ILBM";
  for (unsigned i = 0, n = 1 + Below(random, 4); i < n; ++i) {
    switch (random() % 4) {
      case 0:
      case 1:
        form += chunk("BMHD", header());
        break;
      case 2: {
        std::string map(3 * Below(random, 300), '\0');
        for (char& c : map) c = static_cast<char>(random());
        form += chunk("CMAP", map);
        break;
      }
      default:
        form += chunk("CAMG", Be32(random() % 2 ? 0x800 : 0x80));
        break;
    }
  }
  std::string body(Below(random, 4000), '\0');
  for (char& c : body) c = static_cast<char>(random());
  form += chunk("BODY", body);
  return "FORM" + Be32(NearLength(random, form.size())) + form;
}

// An animated cursor whose header, frames, order and rates disagree, with chunks inside the
// bodies of others and lengths that say more or less than they hold.
inline std::string AniChunkLengths(Random& random, const std::string& icon) {
  auto chunk = [&random](const std::string& id, const std::string& body) {
    std::string c = id + Le32(NearLength(random, body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
  };
  const unsigned frames = 1 + Below(random, 3);
  const unsigned steps = random() % 3 ? frames : 1 + Below(random, 40);
  const std::string header =
      Le32(36) + Le32(random() % 4 ? frames : Below(random, 8)) + Le32(steps) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
      Le32(10) + Le32(random() % 2 ? 3 : 1);
  std::string icons = "fram";
  for (unsigned i = 0; i < frames; ++i) icons += chunk("icon", icon);
  std::string sequence;
  for (unsigned i = 0, n = random() % 3 ? steps : Below(random, 40); i < n; ++i)
    sequence += Le32(random() % 8 ? Below(random, frames) : Below(random, 64));
  std::string rates;
  for (unsigned i = 0, n = Below(random, steps + 2); i < n; ++i) rates += Le32(1 + Below(random, 20));
  std::vector<std::string> parts = {chunk("anih", header), chunk("LIST", icons)};
  switch (random() % 3) {
    case 0: parts.push_back(chunk("seq ", sequence)); parts.push_back(chunk("rate", rates)); break;
    case 1: parts.push_back(chunk("rate", rates + chunk("seq ", sequence))); break;  // one inside the other
    default: if (random() % 2) parts.push_back(chunk("seq ", sequence)); break;
  }
  std::shuffle(parts.begin() + 1, parts.end(), random);
  std::string body = "ACON";
  for (const std::string& part : parts) body += part;
  return "RIFF" + Le32(NearLength(random, body.size())) + body;
}

}  // namespace seeds
