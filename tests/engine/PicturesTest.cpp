// The picture guard and loader: hostile files refused before any decoder sees them, and a mutation
// fuzz of the loader over every installed format, each decoding in a child process so that a crash
// is a failed test naming the file.

#include "engine/Index.h"
#include "engine/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <gif_lib.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const wxString kFixtures = wxString(TAVIMOR_TEST_FIXTURES) + "/pictures/";

// The hostile files and what each does to a bare decoder (see tests/fixtures/pictures/README.md).
struct Hostile {
  const char* name;
  bool headerRefused;  // false: the header is sound, the decoder finds the damage
};
const Hostile kHostile[] = {
    {"pnm-maxval-zero.jpg", true},           // PNM with maximum value 0 under a JPEG name: division by zero
    {"pnm-mutant-a.pnm", true},              // header cut before the maximum value: division by zero
    {"pnm-mutant-b.pnm", true},              // maximum value not a number: division by zero
    {"gif-frame-outside-screen.gif", true},  // frame beyond the screen, short data: uninitialised reads
    {"gif-cut-short-data.gif", false},       // short data: wx's decoder reads uninitialised memory
    {"bmp-asks-660mb.bmp", true},            // 166 bytes asking for 218 million pixels
    {"bmp-asks-500mb.bmp", true},            // 59 bytes asking for 162 million pixels
    // Mutants the fuzz below found crashing before the guard knew their format.
    {"ani-steps-beyond-frames.ani", true},  // 12289 steps of one frame, no order: reads past the frames
};

// The virtual memory this process has now, in bytes.
size_t AddressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The cases a child process could not finish: the case it was in and how it ended.
struct Failure {
  size_t index;
  std::string how;
};

// The most memory this process has held, in bytes.
size_t PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Runs `decode` for every case index in child processes. A case that ends its child, or after
// which the child has held more than `budget` bytes beyond what it held at its start, is named;
// the next child goes on after it. (Fresh memory is filled, so all that a decoder asks for counts;
// the address space is limited to four budgets, so that a runaway cannot take the machine.)
std::vector<Failure> DecodeInChildren(size_t cases, size_t budget, const std::function<void(size_t)>& decode) {
  std::vector<Failure> failures;
  size_t next = 0;
  while (next < cases) {
    int channel[2];
    if (pipe(channel) != 0) return {{next, "no pipe"}};
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      const rlimit limit{AddressSpaceNow() + 4 * budget, AddressSpaceNow() + 4 * budget};
      setrlimit(RLIMIT_AS, &limit);
      const size_t start = PeakMemory();
      mallopt(M_PERTURB, 165);  // freed and fresh memory filled: uninitialised reads show
      // A decoder that trips one of wx's own checks has gone astray: count it as a crash.
      wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { _exit(10); });
      // The decoders' complaints about damage are expected here.
      if (freopen("/dev/null", "w", stderr) == nullptr) _exit(11);
      for (size_t i = next; i < cases; ++i) {
        const uint32_t at = static_cast<uint32_t>(i);
        if (write(channel[1], &at, sizeof at) != sizeof at) _exit(3);
        decode(i);
        if (PeakMemory() > start + budget) _exit(12);
      }
      _exit(0);
    }
    close(channel[1]);
    uint32_t at = 0;
    size_t last = next;
    bool any = false;
    while (read(channel[0], &at, sizeof at) == sizeof at) {
      last = at;
      any = true;
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
    std::ostringstream how;
    if (WIFSIGNALED(status)) how << "signal " << WTERMSIG(status);
    else if (WEXITSTATUS(status) == 10) how << "a wx assertion";
    else if (WEXITSTATUS(status) == 12) how << "more than " << (budget >> 20) << " MB";
    else how << "exit " << WEXITSTATUS(status);
    failures.push_back({any ? last : next, how.str()});
    next = (any ? last : next) + 1;
  }
  return failures;
}

const size_t kBudget = 256u << 20;

// The hostile files are refused by the guard itself, whatever decoder would claim them (but the
// one whose damage only decoding finds), and the loader says unreadable.
TEST(PictureGuardTest, RefusesTheHostileFilesBeforeAnyDecoder) {
  for (const Hostile& hostile : kHostile) {
    SCOPED_TRACE(hostile.name);
    const std::string bytes = ReadBytes(kFixtures + hostile.name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(pictures::IsDecodable(bytes), !hostile.headerRefused);
    EXPECT_EQ(pictures::IsRefusedPicture(kFixtures + hostile.name), hostile.headerRefused);
  }
  const std::vector<Failure> failures = DecodeInChildren(std::size(kHostile), kBudget, [](size_t i) {
    wxImage image;
    if (pictures::LoadPicture(kFixtures + kHostile[i].name, image)) _exit(4);
    // The road of wxHTML's print and of any other wxImage load: the guarded handlers.
    wxFileInputStream stream(kFixtures + kHostile[i].name);
    wxImage direct;
    if (direct.LoadFile(stream, wxBITMAP_TYPE_ANY)) _exit(5);
  });
  for (const Failure& failure : failures) ADD_FAILURE() << kHostile[failure.index].name << ": " << failure.how;
}

// Sound pictures of every format still load, each to its size and colours.
class PictureSeeds {
 public:
  struct Seed {
    std::string name;
    std::string bytes;
  };

  PictureSeeds() {
    wxImage picture(8, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        picture.SetRGB(x, y, static_cast<unsigned char>(x * 32), static_cast<unsigned char>(y * 40), (x + y) % 2 ? 200 : 10);
    for (const auto& [name, type] : std::vector<std::pair<const char*, wxBitmapType>>{
             {"png", wxBITMAP_TYPE_PNG}, {"jpg", wxBITMAP_TYPE_JPEG}, {"bmp", wxBITMAP_TYPE_BMP},
             {"pcx", wxBITMAP_TYPE_PCX}, {"pnm", wxBITMAP_TYPE_PNM},
             {"tga", wxBITMAP_TYPE_TGA}, {"tif", wxBITMAP_TYPE_TIFF}, {"xpm", wxBITMAP_TYPE_XPM},
             {"ico", wxBITMAP_TYPE_ICO}, {"cur", wxBITMAP_TYPE_CUR}}) {
      wxMemoryOutputStream out;
      if (!picture.SaveFile(out, type)) {
        ADD_FAILURE() << "wx does not write " << name;
        continue;
      }
      std::string bytes(out.GetLength(), '\0');
      out.CopyTo(&bytes[0], bytes.size());
      m_seeds.push_back({name, bytes});
    }
    // Formats wx does not write (its GIF encoder frees a pointer it does not own): made by hand
    // or by giflib.
    m_seeds.push_back({"gif", Gif()});
    m_seeds.push_back({"pgm-text", "P2\n3 2\n255\n0 10 20\n30 40 255\n"});
    m_seeds.push_back({"ani", Ani(Find("ico"))});
    m_seeds.push_back({"iff", Iff()});
  }

  const std::vector<Seed>& All() const { return m_seeds; }

  const std::string& Find(const std::string& name) const {
    for (const Seed& seed : m_seeds)
      if (seed.name == name) return seed.bytes;
    static const std::string none;
    return none;
  }

 private:
  static std::string Le32(uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
  }
  static std::string Be32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
  }
  static std::string Chunk(const std::string& id, const std::string& body, bool bigEndian) {
    std::string chunk = id + (bigEndian ? Be32(body.size()) : Le32(body.size())) + body;
    if (body.size() % 2) chunk += '\0';
    return chunk;
  }

  // An 8 x 6 GIF of four colours, one of them transparent, interlaced.
  static std::string Gif() {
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
  static std::string Ani(const std::string& icon) {
    std::string header = Le32(36) + Le32(1) + Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(10) + Le32(1);
    const std::string body = "ACON" + Chunk("anih", header, false) + Chunk("LIST", "fram" + Chunk("icon", icon, false), false);
    return "RIFF" + Le32(body.size()) + body;
  }

  // An 8 x 6 ILBM of two planes, packed with ByteRun1 (a literal run of two bytes per plane row).
  static std::string Iff() {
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

  std::vector<Seed> m_seeds;
};

TEST(PictureGuardTest, LoadsSoundPicturesOfEveryFormat) {
  const PictureSeeds seeds;
  ASSERT_EQ(seeds.All().size(), 14u);
  const ScratchFolder scratch("tavimor-pictures");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  for (const PictureSeeds::Seed& seed : seeds.All()) {
    SCOPED_TRACE(seed.name);
    EXPECT_TRUE(pictures::IsDecodable(seed.bytes));
    const wxString path = folder + "/seed." + seed.name;
    ASSERT_TRUE(WriteBytes(path, seed.bytes));
    wxImage image;
    ASSERT_TRUE(pictures::LoadPicture(path, image));
    if (seed.name == "pgm-text") {
      EXPECT_EQ(image.GetSize(), wxSize(3, 2));
      EXPECT_EQ(image.GetRed(2, 1), 255);
    } else {
      EXPECT_EQ(image.GetSize(), wxSize(8, 6));
    }
    if (seed.name == "gif") {
      EXPECT_TRUE(image.HasAlpha()) << "its transparent colour";
    }
    EXPECT_FALSE(pictures::IsRefusedPicture(path));
  }
}

// Damage of the kinds a disk or a hostile sender makes: bytes changed (often in the header, where
// the sizes are), cut short, grown, a run removed.
std::string Mutate(const std::string& seed, std::mt19937& random) {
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

// A few hundred mutants of a sound picture of each format go through the loader and through a
// bare wxImage load (the road of a page's print): none ends the process, none takes more than its
// budget of memory. A mutant that does is named, kept in a folder and reported.
TEST(PictureGuardTest, MutatedPicturesOfEveryFormatNeverCrashTheLoader) {
  const PictureSeeds seeds;
  ScratchFolder scratch("tavimor-fuzz");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  const size_t kMutantsPerSeed = 200;
  std::vector<std::string> mutants;
  std::vector<std::string> names;
  for (size_t s = 0; s < seeds.All().size(); ++s) {
    std::mt19937 random(4100 + static_cast<unsigned>(s));
    for (size_t m = 0; m < kMutantsPerSeed; ++m) {
      mutants.push_back(Mutate(seeds.All()[s].bytes, random));
      names.push_back(seeds.All()[s].name + "-" + std::to_string(m));
    }
  }
  const std::vector<Failure> failures = DecodeInChildren(mutants.size(), kBudget, [&](size_t i) {
    const wxString path = folder + "/mutant";
    if (!WriteBytes(path, mutants[i])) _exit(6);
    wxImage image;
    pictures::LoadPicture(path, image);
    wxMemoryInputStream stream(mutants[i].data(), mutants[i].size());
    wxImage direct;
    wxLogNull quiet;
    direct.LoadFile(stream, wxBITMAP_TYPE_ANY);
  });
  for (const Failure& failure : failures) {
    const wxString kept = folder + "/" + names[failure.index];
    WriteBytes(kept, mutants[failure.index]);
    ADD_FAILURE() << names[failure.index] << ": " << failure.how << " (kept as " << kept.utf8_string() << ")";
  }
  if (!failures.empty()) scratch.Keep();
}

// The memo's picture road with each hostile file as the chosen or stored picture: its size and
// fit read as unreadable, the copy and the staging keep the file as it is, nothing decodes it.
TEST(PictureGuardTest, MemoPictureRoadTreatsHostileFilesAsUnreadable) {
  const std::vector<Failure> failures = DecodeInChildren(std::size(kHostile), kBudget, [](size_t i) {
    Index index;
    const wxString path = kFixtures + kHostile[i].name;
    if (index.GetImageMaxSide(path) != 0) _exit(7);
    wxImage fitted;
    if (index.FitImage(path, 200, fitted)) _exit(8);
    const ScratchFolder scratch("tavimor-memo");
    if (scratch.Path().empty()) _exit(13);
    const wxString folder = wxString::FromUTF8(scratch.Path());
    wxString copy = folder + "/copy.jpg";
    index.CopyImageLimited(path, copy, 200);
    const wxString base = folder + "/staged";
    if (!index.StageImage(path, base)) _exit(9);
    wxString staged;
    wxString preview;
    index.GetStagedImage(200, staged, preview, base);
  });
  for (const Failure& failure : failures) ADD_FAILURE() << kHostile[failure.index].name << ": " << failure.how;
}

// The guard's own walks stay bounded: an animated cursor (its header first, as wx's decoder
// looks for) of LISTs nested a million deep is refused without exhausting the stack.
TEST(PictureGuardTest, DeeplyNestedChunksAreRefusedWithoutExhaustingTheStack) {
  const size_t kDepth = 1000000;
  std::string bytes;
  bytes.reserve(12 * kDepth + 12);
  bytes += "RIFF????ACON";
  bytes += std::string("anih\x24\0\0\0\x24\0\0\0\x01\0\0\0\x01\0\0\0", 20) + std::string(24, '\0');
  for (size_t level = 0; level < kDepth; ++level) {
    const uint32_t length = static_cast<uint32_t>(12 * (kDepth - level - 1) + 4);
    bytes += "LIST";
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(length >> shift);
    bytes += "fram";
  }
  const std::vector<Failure> failures = DecodeInChildren(1, kBudget, [&](size_t) {
    if (pictures::IsDecodable(bytes)) _exit(4);
  });
  for (const Failure& failure : failures) ADD_FAILURE() << "nested chunks: " << failure.how;
}

}  // namespace
