// A fuzz of the picture loader, in this process: blind mutants of a sound picture of every
// format, and pictures made with the structures that decoders trust gone wrong (BMP run-length
// runs, TGA colour maps, TIFF tags that repeat, IFF and ANI chunk lengths). None may end this
// process or make it large; the decoders they bring down are replaced as they go.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "support/ProcessSizes.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include "PictureSeeds.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Kind {
  const char* name;
  size_t count;
  std::function<std::string(seeds::Random&)> make;
};

// Each made file goes through the loader (the guard, then the decoder) and, for the structured
// kinds, straight to the decoder as well, so that the decoders see also what the guard would
// refuse. A sound picture must load at the end of each kind; the decoders that ended are counted.
void RunKinds(const std::vector<Kind>& kinds, bool alsoUnguarded) {
  const ScratchFolder scratch("tavimor-fuzz");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  const wxString sound = wxString(TAVIMOR_TEST_FIXTURES) + "/pictures/sound-5x3.gif";
  const size_t before = StatusBytes("VmHWM");
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    seeds::Random random(4500 + static_cast<unsigned>(kind.count));
    size_t loaded = 0;
    size_t decodersEnded = 0;
    long decoder = pictures::DecoderProcessId();
    long rests = pictures::CountsSoFar().rests;
    for (size_t i = 0; i < kind.count; ++i) {
      // A file of its own for each: a file that failed is not handed to a decoder again.
      const wxString path = folder + wxString::Format("/made-%zu", i);
      const std::string bytes = kind.make(random);
      ASSERT_TRUE(WriteBytes(path, bytes));
      wxImage image;
      if (pictures::LoadPicture(path, image)) ++loaded;
      if (alsoUnguarded) pictures::DecodeInDecoder(bytes, wxBITMAP_TYPE_ANY, -1, image);
      // Every made file reaches a decoder: a rest that failures in a row began is ended at once.
      // A decoder that answered goes on to the next file, as it does in the program.
      if (pictures::CountsSoFar().rests != rests) {
        pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);
        rests = pictures::CountsSoFar().rests;
      }
      const long now = pictures::DecoderProcessId();
      if (now != decoder) ++decodersEnded;
      decoder = now;
    }
    wxImage image;
    EXPECT_TRUE(pictures::LoadPicture(sound, image));
    std::printf("[ fuzz     ] %s: %zu made, %zu loaded, %zu decoders ended\n", kind.name, kind.count, loaded,
                decodersEnded);
  }
  EXPECT_LT(StatusBytes("VmHWM"), before + (64u << 20)) << "this process grew by decoding";
}

// A hundred mutants of a sound picture of each format.
TEST(PictureFuzzTest, MutantsOfEveryFormatNeverEndThisProcess) {
  const std::vector<seeds::Seed> all = seeds::SoundPictures();
  std::vector<Kind> kinds;
  for (const seeds::Seed& seed : all) {
    const std::string bytes = seed.bytes;
    kinds.push_back({nullptr, 100, [bytes](seeds::Random& random) { return seeds::Mutate(bytes, random); }});
  }
  for (size_t i = 0; i < kinds.size(); ++i) kinds[i].name = all[i].name.c_str();
  RunKinds(kinds, false);
}

// Pictures made wrong where decoders trust their structures, a few hundred of each kind.
TEST(PictureFuzzTest, StructuresThatDecodersTrustNeverEndThisProcess) {
  std::string icon;
  for (const seeds::Seed& seed : seeds::SoundPictures())
    if (seed.name == "ico") icon = seed.bytes;
  ASSERT_FALSE(icon.empty());
  RunKinds({{"BMP run-length runs", 400, seeds::BmpRunLengths},
            {"TGA colour maps", 400, seeds::TgaColourMaps},
            {"TIFF repeated tags", 250, seeds::TiffRepeatedTags},
            {"IFF chunk lengths", 250, seeds::IffChunkLengths},
            {"ANI chunk lengths", 250, [icon](seeds::Random& random) { return seeds::AniChunkLengths(random, icon); }}},
           true);
}

}  // namespace
