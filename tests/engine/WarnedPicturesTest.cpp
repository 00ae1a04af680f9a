// Pictures their libraries only warn about, as cameras, phones and cut-off copies leave them: each
// comes back whole at its size from the real decoder, which goes on serving (a warning is no
// failure and never ends it). And the size a header declares is found however much a file holds
// before it.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "support/LargePictures.h"
#include "support/ProcessSizes.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include "PictureSeeds.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/mstream.h>

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The RGB bytes of `rows` rows of a picture from `firstRow` on.
std::string Rgb(const wxImage& image, int firstRow, int rows) {
  const size_t rowBytes = 3 * static_cast<size_t>(image.GetWidth());
  return std::string(reinterpret_cast<const char*>(image.GetData()) + rowBytes * firstRow, rowBytes * rows);
}

// Where the scan of a JPEG begins: its start-of-scan marker, found by walking the segments.
size_t ScanStart(const std::string& jpeg) {
  size_t at = 2;
  while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xDA)
    at += 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
  return at;
}

// The JPEG with `inserted` before the first segment of `marker`, found by walking the segments.
std::string BeforeMarker(const std::string& jpeg, unsigned char marker, const std::string& inserted) {
  size_t at = 2;
  while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != marker)
    at += 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
  return at + 4 <= jpeg.size() ? jpeg.substr(0, at) + inserted + jpeg.substr(at) : std::string();
}

// The JPEG with six APP1 segments of camera data before everything else, each with the largest body
// a segment holds: 384 KiB before its frame.
std::string WithLargeCameraData(const std::string& jpeg) {
  std::string bytes = jpeg.substr(0, 2);
  for (const char fill : {'a', 'b', 'c', 'd', 'e', 'f'}) {
    bytes += std::string("\xFF\xE1\xFF\xFF" "Exif\0\0", 10);
    bytes.append(0xFFFF - 2 - 6, fill);
  }
  return bytes + jpeg.substr(2);
}

// An 800 x 600 picture whose pixels tell their place.
wxImage Gradient() {
  wxImage gradient(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) gradient.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y), 90);
  return gradient;
}

// The directory of an RGB TIFF page of one strip at `dataAt`, followed by the directory at `next`
// (0: none), with or without a private tag after the ones libtiff knows.
std::string TiffDirectory(const wxImage& picture, uint32_t dataAt, uint32_t next, bool privateTag = false) {
  struct Entry {
    unsigned tag, type;
    uint32_t value;
  };
  const uint32_t pixels = static_cast<uint32_t>(picture.GetWidth() * picture.GetHeight());
  std::vector<Entry> entries = {{256, 3, static_cast<uint32_t>(picture.GetWidth())},
                                {257, 3, static_cast<uint32_t>(picture.GetHeight())},
                                {258, 3, 8}, {259, 3, 1}, {262, 3, 2}, {273, 4, dataAt}, {277, 3, 3},
                                {278, 3, static_cast<uint32_t>(picture.GetHeight())}, {279, 4, 3 * pixels}, {284, 3, 1}};
  if (privateTag) entries.push_back({65000, 3, 7});
  std::string directory = seeds::Le16(static_cast<unsigned>(entries.size()));
  for (const Entry& entry : entries) {
    directory += seeds::Le16(entry.tag) + seeds::Le16(entry.type) + seeds::Le32(1);
    directory += entry.type == 3 ? seeds::Le16(entry.value) + seeds::Le16(0) : seeds::Le32(entry.value);
  }
  return directory + seeds::Le32(next);
}

std::string RgbData(const wxImage& picture) {
  return std::string(reinterpret_cast<const char*>(picture.GetData()), 3 * static_cast<size_t>(picture.GetWidth()) * picture.GetHeight());
}

// An RGB TIFF of one strip, by hand: its directory before the strip or after it (as libtiff writes
// one), with or without a private tag after the ones libtiff knows.
std::string RgbTiff(const wxImage& picture, bool privateTag, bool directoryLast) {
  const std::string data = RgbData(picture);
  const uint32_t directoryBytes = static_cast<uint32_t>(TiffDirectory(picture, 0, 0, privateTag).size());
  const uint32_t dataAt = directoryLast ? 8 : 8 + directoryBytes;
  const uint32_t directoryAt = directoryLast ? 8 + static_cast<uint32_t>(data.size()) : 8;
  const std::string directory = TiffDirectory(picture, dataAt, 0, privateTag);
  const std::string header = std::string("II*\0", 4) + seeds::Le32(directoryAt);
  return directoryLast ? header + data + directory : header + directory + data;
}

// A TIFF of two pages as an editor leaves it that rewrote its first: the first page's directory at
// the end, naming the second's, which stands before it; with `loop`, the second names the first
// again.
std::string RewrittenTiff(const wxImage& first, const wxImage& second, bool loop) {
  const uint32_t secondAt = 8;
  const uint32_t secondDataAt = secondAt + static_cast<uint32_t>(TiffDirectory(second, 0, 0).size());
  const uint32_t firstDataAt = secondDataAt + static_cast<uint32_t>(RgbData(second).size());
  const uint32_t firstAt = firstDataAt + static_cast<uint32_t>(RgbData(first).size());
  return std::string("II*\0", 4) + seeds::Le32(firstAt) + TiffDirectory(second, secondDataAt, loop ? firstAt : 0) +
         RgbData(second) + RgbData(first) + TiffDirectory(first, firstDataAt, secondAt);
}

// The decoder that served so far is the one that serves now, and no picture was given up.
class SameDecoderThroughout {
 public:
  SameDecoderThroughout() : m_decoder(pictures::DecoderProcessId()), m_counts(pictures::CountsSoFar()) {}
  void Check() const {
    EXPECT_EQ(pictures::DecoderProcessId(), m_decoder) << "the decoder was not replaced";
    EXPECT_EQ(pictures::CountsSoFar().starts, m_counts.starts) << "no decoder started";
    EXPECT_EQ(pictures::CountsSoFar().givenUp, m_counts.givenUp) << "no picture given up";
  }

 private:
  long m_decoder;
  pictures::DecoderCounts m_counts;
};

// A JPEG cut short, garbled in its scan, with bytes before its end marker, or with large camera
// data before its frame: its header's size is read, it decodes whole at that size (what the scan
// holds up to the damage as the sound file has it), and fitted at a reduced scale, all in the
// decoder that was running.
TEST(WarnedPicturesTest, AWarnedJpegArrivesWholeAtItsSize) {
  const ScratchFolder scratch("tavimor-warned");
  ASSERT_FALSE(scratch.Path().empty());
  const std::string soundPath = scratch.Path() + "/sound.jpg";
  ASSERT_TRUE(WriteLargeJpeg(soundPath, 800, 600));
  const std::string sound = ReadBytes(wxString::FromUTF8(soundPath));
  const size_t scan = ScanStart(sound);
  ASSERT_LT(scan + 1000, sound.size());
  const size_t data = sound.size() - 2 - scan;  // the scan up to its end marker
  wxImage whole;
  ASSERT_TRUE(pictures::LoadPicture(wxString::FromUTF8(soundPath), whole));
  ASSERT_EQ(whole.GetSize(), wxSize(800, 600));

  std::string garbled = sound;
  garbled.replace(scan + data / 2, 8, "\x5a\xa5\x13\x37\x42\x99\x01\x7e");
  const struct {
    std::string bytes;
    int soundRows;  // the rows from the top that come out as the sound file's
    const char* why;
  } cases[] = {
      {sound.substr(0, scan + data * 6 / 10), 60, "cut short in its scan, without its end marker"},
      {garbled, 60, "a few garbled bytes in the middle of its scan"},
      {sound.substr(0, sound.size() - 2) + "\x12\x34\x56\x78\xFF\xD9", 600, "four bytes before its end marker"},
      {WithLargeCameraData(sound), 600, "six blocks of 64 KiB of camera data before its frame"},
  };
  const SameDecoderThroughout same;
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString path = wxString::FromUTF8(scratch.Path()) + wxString::Format("/warned-%d.jpg", ++made);
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    EXPECT_EQ(pictures::HeaderSize(path), wxSize(800, 600));
    wxImage image;
    ASSERT_TRUE(pictures::LoadPicture(path, image));
    ASSERT_EQ(image.GetSize(), wxSize(800, 600));
    EXPECT_TRUE(Rgb(image, 0, c.soundRows) == Rgb(whole, 0, c.soundRows));
    wxImage shown;
    ASSERT_TRUE(pictures::LoadShownPicture(path, 200, shown));
    EXPECT_EQ(shown.GetSize(), wxSize(200, 150));
    EXPECT_EQ(pictures::PictureSize(path), wxSize(800, 600));
    EXPECT_FALSE(pictures::IsRefusedPicture(path));
  }
  same.Check();
}

// Damage between a header's segments, as copies and editors leave it, against what the decoder
// makes of the very bytes (given them unguarded): where it reads on past stray bytes with a warning,
// the check lets the file through and the header declares the size the picture decodes at, on
// every road (a page's box and picture, the memo's and Edit Image's picked picture); where it
// stops, the check refuses at once and the header tells no size. Beyond that only a run of stray
// bytes longer than any copy leaves is refused while the decoder would still read it. The same for
// a TIFF: its directories are read wherever they stand; one named again is a loop; its size is its
// first page's, the page the decoder gives, whatever size a later page has.
TEST(DamagedHeaderTest, TheCheckAndTheHeaderSizeAgreeWithWhatTheDecoderReads) {
  const ScratchFolder scratch("tavimor-damaged");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  ASSERT_TRUE(WriteLargeJpeg(scratch.Path() + "/sound.jpg", 800, 600));
  const std::string jpeg = ReadBytes(folder + "/sound.jpg");
  ASSERT_GT(jpeg.size(), 16u << 10) << "the header walked in the file, beyond the first bytes read at once";
  std::string lossless = jpeg;
  const size_t frame = lossless.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  lossless[frame + 1] = '\xC3';
  std::string longRun(1u << 20, '\x5a');  // no 0xFF in a mebibyte

  const wxImage gradient = Gradient();
  const wxImage small = gradient.GetSubImage(wxRect(0, 0, 80, 60));

  const struct {
    const char* name;
    std::string bytes;
    bool decoderReads;
    bool allowed;
    const char* why;
    wxSize shown = wxSize(200, 150);  // what a page shows within 200: the 800 x 600 picture unless told
  } cases[] = {
      {"dqt.jpg", BeforeMarker(jpeg, 0xDB, "\x12\x34"), true, true, "two stray bytes before its quantisation tables"},
      {"sos.jpg", BeforeMarker(jpeg, 0xDA, "\x12\x34"), true, true, "two stray bytes before its scan"},
      {"sof.jpg", BeforeMarker(jpeg, 0xC0, std::string(2, '\0')), true, true, "two zero bytes before its frame"},
      {"several.jpg", BeforeMarker(jpeg, 0xC4, std::string("abc\xFF\x00\xFF\xFF\x00" "def", 11) + std::string(900, '\x01')),
       true, true, "nine hundred stray bytes and stuffed zeros before its Huffman tables"},
      {"fill.jpg", BeforeMarker(jpeg, 0xDB, "\x07\xFF\xFF\xFF\xFF"), true, true, "a stray byte and fill bytes before a marker"},
      {"no-marker.jpg", BeforeMarker(jpeg, 0xDB, "\x12\xFF\x34"), false, false, "a 0xFF among the stray bytes before a byte that is no marker"},
      {"lossless.jpg", lossless, false, false, "a lossless frame, which the decoder does not read"},
      {"cut.jpg", BeforeMarker(jpeg, 0xDB, "\x12\x34").substr(0, 24), false, false, "cut short within its first segments"},
      {"cut-stray.jpg", jpeg.substr(0, 20) + "\x12\x34\x56", false, false, "cut short in stray bytes"},
      {"long-run.jpg", BeforeMarker(jpeg, 0xDB, longRun), true, false, "a mebibyte of stray bytes: more than any copy leaves"},
      {"rewritten.tif", RewrittenTiff(gradient, small, false), true, true, "its second directory before its first"},
      {"loop.tif", RewrittenTiff(gradient, small, true), true, false, "its second directory naming the first again: a loop"},
      {"small-first.tif", RewrittenTiff(small, gradient, false), true, true,
       "a later page larger than the first: the first page is the picture, and its size the header's", wxSize(80, 60)},
  };
  const SameDecoderThroughout same;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_FALSE(c.bytes.empty());
    const wxBitmapType type = wxString(c.name).EndsWith(".tif") ? wxBITMAP_TYPE_TIFF : wxBITMAP_TYPE_JPEG;
    wxImage decoded;
    EXPECT_EQ(pictures::DecodeInDecoder(c.bytes, type, -1, decoded), c.decoderReads) << "what the decoder does with it";
    EXPECT_EQ(pictures::GuardAllows(type, c.bytes), c.allowed);
    EXPECT_EQ(pictures::IsDecodable(c.bytes), c.allowed);
    const wxString path = folder + "/" + c.name;
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    EXPECT_EQ(pictures::HeaderSize(path), c.allowed ? decoded.GetSize() : wxSize());
    EXPECT_EQ(pictures::IsRefusedPicture(path), !c.allowed);
    wxImage shown;
    const bool loaded = pictures::LoadShownPicture(path, 200, shown);
    EXPECT_EQ(loaded, c.allowed);
    if (c.allowed && loaded) {
      EXPECT_EQ(shown.GetSize(), c.shown);
    }
  }
  EXPECT_EQ(pictures::CountInDecoder(RewrittenTiff(gradient, small, false), wxBITMAP_TYPE_TIFF), 2)
      << "the decoder reads the second directory too";
  same.Check();
}

// PNG (a CRC of an ancillary chunk wrong), TIFF (a tag libtiff does not know), GIF (an 87a file
// with extensions of 89a and one of nobody's), BMP (its sizes in the header wrong, bytes after the
// pixels): each decodes to the pixels of its sound file, in the decoder that was running.
TEST(WarnedPicturesTest, AWarnedPictureOfEachFormatDecodes) {
  const wxImage made = seeds::SeedPicture();
  const std::string png = seeds::Written(made, wxBITMAP_TYPE_PNG);
  const std::string bmp = seeds::Written(made, wxBITMAP_TYPE_BMP);
  const std::string gif = seeds::Gif();
  ASSERT_GT(png.size(), 33u);
  ASSERT_GT(bmp.size(), 54u);
  ASSERT_TRUE(gif.compare(0, 6, "GIF89a") == 0);

  // A text chunk after the header, whose CRC is not its own.
  const std::string text = std::string("tEXt") + std::string("Comment\0taken on a ferry", 24);
  std::string badCrc = png.substr(0, 33) + seeds::Be32(static_cast<uint32_t>(text.size() - 4)) + text +
                       seeds::Be32(~static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), text.size()))) +
                       png.substr(33);

  // The GIF as an 87a file, with a comment and an extension of a label no one uses before its frame.
  const size_t frame = gif.find("\x21\xF9");
  ASSERT_NE(frame, std::string::npos);
  const std::string oldGif = "GIF87a" + gif.substr(6, frame - 6) + std::string("\x21\xFE\x05" "ferry\0", 9) +
                             std::string("\x21\x99\x03" "abc\0", 7) + gif.substr(frame);

  // The file's size and the pixels' size said wrong, and bytes after the pixels.
  std::string sloppyBmp = bmp;
  sloppyBmp.replace(2, 4, seeds::Le32(7));
  sloppyBmp.replace(34, 4, seeds::Le32(3));
  sloppyBmp += std::string(16, '\x5a');

  const struct {
    const char* name;
    std::string sound;
    std::string warned;
  } cases[] = {
      {"png", png, badCrc},
      {"tif", RgbTiff(made, false, false), RgbTiff(made, true, false)},
      {"gif", gif, oldGif},
      {"bmp", bmp, sloppyBmp},
  };
  const ScratchFolder scratch("tavimor-warned");
  ASSERT_FALSE(scratch.Path().empty());
  const SameDecoderThroughout same;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const wxString folder = wxString::FromUTF8(scratch.Path());
    ASSERT_TRUE(WriteBytes(folder + "/sound." + c.name, c.sound));
    ASSERT_TRUE(WriteBytes(folder + "/warned." + c.name, c.warned));
    wxImage sound;
    wxImage warned;
    ASSERT_TRUE(pictures::LoadPicture(folder + "/sound." + c.name, sound));
    ASSERT_TRUE(pictures::LoadPicture(folder + "/warned." + c.name, warned));
    ASSERT_EQ(warned.GetSize(), wxSize(8, 6));
    EXPECT_TRUE(Rgb(warned, 0, 6) == Rgb(sound, 0, 6));
    ASSERT_EQ(warned.HasAlpha(), sound.HasAlpha());
    if (sound.HasAlpha()) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(warned.GetAlpha()), 8 * 6),
                std::string(reinterpret_cast<const char*>(sound.GetAlpha()), 8 * 6));
    }
    EXPECT_EQ(pictures::HeaderSize(folder + "/warned." + c.name), wxSize(8, 6));
  }
  same.Check();
}

// Files whose header lies beyond their first bytes: a photo's frame after 384 KiB of camera data,
// a TIFF's directory after its strip, the larger picture of an icon file after the smaller, an
// ILBM's header before a large body. Each declares the size it decodes at, read from its header
// alone (the bodies between passed over, not read).
TEST(HeaderSizeTest, AHeaderIsFoundWhereverTheFileHoldsIt) {
  const ScratchFolder scratch("tavimor-headers");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  ASSERT_TRUE(WriteLargeJpeg(scratch.Path() + "/sound.jpg", 800, 600));
  const std::string jpeg = ReadBytes(folder + "/sound.jpg");

  const wxImage gradient = Gradient();

  // Two icons written by wx in one directory, the small one first, the large one of noise that
  // packs into no less than its pixels.
  wxImage noise(256, 256);
  std::mt19937 random(7);
  for (int i = 0; i < 256 * 256 * 3; ++i) noise.GetData()[i] = static_cast<unsigned char>(random());
  const std::string small = seeds::Written(seeds::SeedPicture(), wxBITMAP_TYPE_ICO);
  const std::string large = seeds::Written(noise, wxBITMAP_TYPE_ICO);
  ASSERT_GT(small.size(), 22u);
  ASSERT_GT(large.size(), 22u);
  const std::string icons = std::string("\0\0\1\0\2\0", 6) + small.substr(6, 12) + seeds::Le32(38) +
                            large.substr(6, 12) + seeds::Le32(38 + static_cast<uint32_t>(small.size() - 22)) +
                            small.substr(22) + large.substr(22);

  // An uncompressed ILBM of 8 planes.
  std::string bitmapHeader = seeds::Be16(800) + seeds::Be16(600) + std::string(4, '\0');
  bitmapHeader += std::string("\x08\x00\x00\x00", 4);  // planes, no mask, not packed, pad
  bitmapHeader += std::string("\x00\x00\x01\x01", 4) + seeds::Be16(800) + seeds::Be16(600);
  std::string palette;
  for (int i = 0; i < 256; ++i) palette += std::string(3, static_cast<char>(i));
  std::string body(100 * 600 * 8, '\0');
  for (size_t i = 0; i < body.size(); i += 7) body[i] = static_cast<char>(i);
  const std::string form = "ILBM" + seeds::Chunk("BMHD", bitmapHeader, true) + seeds::Chunk("CMAP", palette, true) +
                           seeds::Chunk("BODY", body, true);
  const std::string ilbm = "FORM" + seeds::Be32(static_cast<uint32_t>(form.size())) + form;

  const struct {
    const char* name;
    std::string bytes;
    wxSize size;
  } cases[] = {
      {"camera.jpg", WithLargeCameraData(jpeg), wxSize(800, 600)},
      {"strip-first.tif", RgbTiff(gradient, false, true), wxSize(800, 600)},
      {"two.ico", icons, wxSize(256, 256)},
      {"large.iff", ilbm, wxSize(800, 600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.bytes.size(), 64u << 10) << "the header beyond the first bytes";
    const wxString path = folder + "/" + c.name;
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    const unsigned long long before = BytesReadSoFar();
    EXPECT_EQ(pictures::HeaderSize(path), c.size);
    EXPECT_LT(BytesReadSoFar() - before, 128u << 10) << "the bodies are passed over";
    EXPECT_EQ(pictures::PictureSize(path), c.size) << "as the decoder finds it";
  }
}

}  // namespace
