// The picture loader: every picture is decoded in the decoder process, so that a crafted or
// damaged file ends at most the decoder; the header guard in front refuses what it knows at once.
// Everything here runs in this process: a decoder brought down would show as a signal here, and
// a decoder's memory as this process growing.

#include "engine/Index.h"
#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "engine/ShownPictures.h"
#include "support/FailingDecoder.h"
#include "support/ProcessSizes.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include "PictureSeeds.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const wxString kFixtures = wxString(TAVIMOR_TEST_FIXTURES) + "/pictures/";

// More than this process grows by anything but its own work on a picture's pixels.
const size_t kGrowthBudget = 64u << 20;

// The hostile files the guard knows, and whether it refuses them by their header alone (see
// tests/fixtures/pictures/README.md).
struct Hostile {
  const char* name;
  bool headerRefused;  // false: the header is sound or fools the guard; only decoding finds it
};
const Hostile kHostile[] = {
    {"pnm-maxval-zero.jpg", true},           // PNM with maximum value 0 under a JPEG name: division by zero
    {"pnm-mutant-a.pnm", true},              // header cut before the maximum value: division by zero
    {"pnm-mutant-b.pnm", true},              // maximum value not a number: division by zero
    {"gif-frame-outside-screen.gif", true},  // frame beyond the screen, short data: uninitialised reads
    {"gif-cut-short-data.gif", false},       // short data: giflib finds it
    {"bmp-asks-660mb.bmp", true},            // 166 bytes asking for 218 million pixels
    {"bmp-asks-500mb.bmp", true},            // 59 bytes asking for 162 million pixels
    {"ani-steps-beyond-frames.ani", true},   // 12289 steps of one frame, no order: reads past the frames
    // Files made to pass the guard, each a decoder read differently from its check.
    {"iff24-nocmap.iff", false},                      // 24 planes without a colour map
    {"ani-seq-in-rate.ani", false},                   // the order hidden in the rates' body
    {"bmp-rle8-absolute-run.bmp", false},             // an absolute run past the row
    {"bmp-rle4-absolute-run-bottom-row.bmp", false},  // the same in RLE4 on the first row
    {"tga16-truecolour-with-cmap.tga", false},        // a colour map on a true-colour picture
    {"tiff-dup-tags.tif", false},                     // the size tags twice, 12000 x 12000 first
};

TEST(PictureGuardTest, RefusesWhatItKnowsByTheHeaderAlone) {
  for (const Hostile& hostile : kHostile) {
    SCOPED_TRACE(hostile.name);
    const std::string bytes = ReadBytes(kFixtures + hostile.name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(pictures::IsDecodable(bytes), !hostile.headerRefused);
    EXPECT_EQ(pictures::IsRefusedPicture(kFixtures + hostile.name), hostile.headerRefused);
  }
}

// Every crafted file of the fixtures (the hostile pictures of every format and the damaged GIFs)
// is unreadable on the loader's road and on the road of any wxImage load (wxHTML, a page's print),
// whether the guard or the decoder finds it; this process goes on, no larger, and a sound
// picture loads after each once the rest that two failures in a row began is over.
TEST(PictureDecoderTest, EveryCraftedFileIsUnreadableAndThisProcessGoesOn) {
  const std::vector<wxString> files = seeds::CraftedFiles();
  ASSERT_GE(files.size(), 20u);
  const wxString sound = kFixtures + "sound-5x3.gif";
  const size_t before = StatusBytes("VmHWM");
  for (const wxString& path : files) {
    SCOPED_TRACE(path.utf8_string());
    wxImage image;
    EXPECT_FALSE(pictures::LoadPicture(path, image));
    EXPECT_FALSE(image.IsOk());
    wxFileInputStream stream(path);
    wxImage direct;
    wxLogNull quiet;
    EXPECT_FALSE(direct.LoadFile(stream, wxBITMAP_TYPE_ANY));
    pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);
    wxImage next;
    ASSERT_TRUE(pictures::LoadPicture(sound, next));
    EXPECT_EQ(next.GetSize(), wxSize(5, 3));
  }
  EXPECT_LT(StatusBytes("VmHWM"), before + kGrowthBudget);
}

// With no guard in front, the decoder alone takes what the guard refuses: a division by zero,
// a picture of 218 million pixels, reads past the frames. It ends or refuses, this process goes
// on no larger, and the next picture gets a working decoder (no rest begins: each failure is
// followed by a picture decoded, not one kept from before).
TEST(PictureDecoderTest, TheDecoderAloneContainsWhatTheGuardRefuses) {
  const size_t before = StatusBytes("VmHWM");
  unsigned fresh = 100;
  for (const wxString& path : seeds::CraftedFiles()) {
    SCOPED_TRACE(path.utf8_string());
    wxImage image;
    if (pictures::DecodeInDecoder(ReadBytes(path), wxBITMAP_TYPE_ANY, -1, image)) {
      // A decoder may make something of damage; never more than the pixel cap.
      EXPECT_LE(static_cast<unsigned long long>(image.GetWidth()) * image.GetHeight(), pictures::kMostPixels);
    }
    wxImage next;
    ASSERT_TRUE(pictures::DecodeInDecoder(seeds::FreshPicture(++fresh), wxBITMAP_TYPE_ANY, -1, next));
    EXPECT_EQ(next.GetSize(), wxSize(5, 3));
  }
  EXPECT_LT(StatusBytes("VmHWM"), before + kGrowthBudget);

  // A division by zero ends the decoder that met it; the next picture has a new one.
  wxImage image;
  ASSERT_TRUE(pictures::DecodeInDecoder(seeds::FreshPicture(1), wxBITMAP_TYPE_ANY, -1, image));
  const long first = pictures::DecoderProcessId();
  ASSERT_GT(first, 0);
  EXPECT_FALSE(pictures::DecodeInDecoder(ReadBytes(kFixtures + "pnm-maxval-zero.jpg"), wxBITMAP_TYPE_ANY, -1, image));
  EXPECT_NE(pictures::DecoderProcessId(), first);
  EXPECT_TRUE(pictures::DecodeInDecoder(seeds::FreshPicture(2), wxBITMAP_TYPE_ANY, -1, image));
}

// Sound pictures of every format load through the decoder as they were made: their size, their
// pixels (for the formats that keep them exactly), a GIF's transparent colour, a cursor's hot
// spot, the pictures of a file of several.
TEST(PictureDecoderTest, SoundPicturesOfEveryFormatComeBackWhole) {
  const std::vector<seeds::Seed> all = seeds::SoundPictures();
  ASSERT_EQ(all.size(), 14u);
  const ScratchFolder scratch("tavimor-pictures");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  const wxImage made = seeds::SeedPicture();
  for (const seeds::Seed& seed : all) {
    SCOPED_TRACE(seed.name);
    EXPECT_TRUE(pictures::IsDecodable(seed.bytes));
    const wxString path = folder + "/seed." + seed.name;
    ASSERT_TRUE(WriteBytes(path, seed.bytes));
    wxImage image;
    ASSERT_TRUE(pictures::LoadPicture(path, image));
    EXPECT_FALSE(pictures::IsRefusedPicture(path));
    if (seed.name == "pgm-text") {
      EXPECT_EQ(image.GetSize(), wxSize(3, 2));
      EXPECT_EQ(image.GetRed(2, 1), 255);
      continue;
    }
    ASSERT_EQ(image.GetSize(), wxSize(8, 6));
    if (seed.name == "png" || seed.name == "bmp" || seed.name == "pcx" || seed.name == "pnm" || seed.name == "tga" ||
        seed.name == "tif" || seed.name == "xpm") {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.GetData()), 8 * 6 * 3),
                std::string(reinterpret_cast<const char*>(made.GetData()), 8 * 6 * 3));
    }
    if (seed.name == "gif") {
      ASSERT_TRUE(image.HasAlpha()) << "its transparent colour";
      EXPECT_EQ(image.GetAlpha(3, 0), 0);  // colour 3, the transparent one
      EXPECT_EQ(image.GetAlpha(0, 0), 255);
      EXPECT_EQ(image.GetRed(1, 0), 255);
    }
    // Measured and fitted in the decoder as the whole picture measures and fits here.
    EXPECT_EQ(pictures::PictureSize(path), image.GetSize());
    wxImage fitted;
    ASSERT_TRUE(pictures::LoadFittedPicture(path, 5, fitted));
    const wxImage expected = pictures::FitPicture(image, 5);
    ASSERT_EQ(fitted.GetSize(), expected.GetSize());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fitted.GetData()), 3 * 5 * 3),
              std::string(reinterpret_cast<const char*>(expected.GetData()), 3 * 5 * 3));
    if (seed.name == "cur") {
      EXPECT_TRUE(image.HasOption(wxIMAGE_OPTION_CUR_HOTSPOT_X)) << "the hot spot";
    }
  }

  // A picture's alpha comes back byte for byte.
  wxImage translucent = made.Copy();
  translucent.SetAlpha();
  for (int i = 0; i < 8 * 6; ++i) translucent.GetAlpha()[i] = static_cast<unsigned char>(5 * i);
  ASSERT_TRUE(translucent.SaveFile(folder + "/alpha.png", wxBITMAP_TYPE_PNG));
  wxImage alpha;
  ASSERT_TRUE(pictures::LoadPicture(folder + "/alpha.png", alpha));
  ASSERT_TRUE(alpha.HasAlpha());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(alpha.GetAlpha()), 8 * 6),
            std::string(reinterpret_cast<const char*>(translucent.GetAlpha()), 8 * 6));

  // An icon file of two pictures (two written by wx, put in one directory): counted, and each read
  // by its index, through wx's own calls.
  const std::string small = seeds::Written(made, wxBITMAP_TYPE_ICO);
  const std::string large = seeds::Written(made.Scale(16, 12), wxBITMAP_TYPE_ICO);
  ASSERT_GT(small.size(), 22u);
  ASSERT_GT(large.size(), 22u);
  const std::string smallData = small.substr(22);
  const std::string largeData = large.substr(22);
  const std::string both = std::string("\0\0\1\0\2\0", 6) + small.substr(6, 12) + seeds::Le32(38) +
                           large.substr(6, 12) + seeds::Le32(38 + smallData.size()) + smallData + largeData;
  const wxString icons = folder + "/two.ico";
  ASSERT_TRUE(WriteBytes(icons, both));
  EXPECT_EQ(wxImage::GetImageCount(icons, wxBITMAP_TYPE_ICO), 2);
  wxImage second;
  ASSERT_TRUE(second.LoadFile(icons, wxBITMAP_TYPE_ICO, 1));
  EXPECT_EQ(second.GetSize(), wxSize(16, 12));
  // A size asked of the load is kept to, with the original size told.
  wxImage limited;
  limited.SetOption(wxIMAGE_OPTION_MAX_WIDTH, 8);
  limited.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, 8);
  ASSERT_TRUE(limited.LoadFile(icons, wxBITMAP_TYPE_ICO, 1));
  EXPECT_EQ(limited.GetSize(), wxSize(8, 6));
  EXPECT_EQ(limited.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_WIDTH), 16);
}

// A small picture loaded again comes as its file is now, whatever a caller did to the copy it got.
TEST(PictureDecoderTest, APictureLoadedAgainIsItsFileNotWhatACallerDidToItsCopy) {
  const ScratchFolder scratch("tavimor-again");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString path = wxString::FromUTF8(scratch.Path()) + "/again.png";
  ASSERT_TRUE(WriteBytes(path, seeds::FreshPicture(9)));
  wxImage first;
  ASSERT_TRUE(pictures::LoadPicture(path, first));
  ASSERT_EQ(first.GetRed(0, 0), 9);
  first.GetData()[0] = 123;
  wxImage second;
  ASSERT_TRUE(pictures::LoadPicture(path, second));
  EXPECT_EQ(second.GetRed(0, 0), 9);
  ASSERT_TRUE(WriteBytes(path, seeds::FreshPicture(10)));
  wxImage changed;
  ASSERT_TRUE(pictures::LoadPicture(path, changed));
  EXPECT_EQ(changed.GetRed(0, 0), 10);
}

// The memo's picture road with each crafted file as the chosen or stored picture: its size and
// fit read as unreadable, the copy and the staging keep the file as it is.
TEST(PictureDecoderTest, MemoPictureRoadTreatsCraftedFilesAsUnreadable) {
  const ScratchFolder scratch("tavimor-memo");
  ASSERT_FALSE(scratch.Path().empty());
  const wxString folder = wxString::FromUTF8(scratch.Path());
  Index index;
  for (const wxString& path : seeds::CraftedFiles()) {
    SCOPED_TRACE(path.utf8_string());
    EXPECT_EQ(index.GetImageMaxSide(path), 0);
    wxImage fitted;
    EXPECT_FALSE(index.FitImage(path, 200, fitted));
    wxString copy = folder + "/copy.jpg";
    index.CopyImageLimited(path, copy, 200);
    const wxString base = folder + "/staged";
    EXPECT_TRUE(index.StageImage(path, base));
    wxString staged;
    wxString preview;
    index.GetStagedImage(200, staged, preview, base);
  }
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
  EXPECT_FALSE(pictures::IsDecodable(bytes));
}

// The program's own pictures are decoded in this process, with no decoder (none can start here),
// and only they: a file reached from the resource folder whose real place is elsewhere (a diary's
// picture, named by a climb or through a link) is not decoded here, nor one the guard refuses, nor
// one beyond the bounds of a little picture. A resource folder that is itself a link, as an
// installation may make it, is the program's still.
TEST(ProgramPictureTest, OnlyThePicturesTheProgramWasInstalledWithAreDecodedHere) {
  const ProgramFolder program;
  const wxString res = program.Abs("share/tavimor/res");
  // The diary folder as it stands by default, beside share/ in the program folder.
  ASSERT_TRUE(program.WriteFile("kestrum/outside.png", seeds::FreshPicture(20)));
  ASSERT_EQ(symlink(program.Abs("kestrum/outside.png").fn_str(), (res + "/linked.png").fn_str()), 0);
  ASSERT_EQ(symlink(res.fn_str(), program.Abs("res-link").fn_str()), 0);
  ASSERT_TRUE(program.WriteFile("share/tavimor/res/hostile.png", ReadBytes(kFixtures + "pnm-maxval-zero.jpg")));
  ASSERT_TRUE(program.WriteFile("share/tavimor/res/wide.png", seeds::Written(wxImage(pictures::kMostProgramPictureSide + 1, 2), wxBITMAP_TYPE_PNG)));
  ASSERT_TRUE(program.WriteFile("share/tavimor/res/padded.png",
                                ReadBytes(res + "/sys_save.png") + std::string(pictures::kMostProgramPictureBytes, '\0')));
  const struct {
    wxString folder;
    wxString name;
    wxSize size;  // 0 x 0: not decoded here
    const char* why;
  } cases[] = {
      {res, "sys_save.png", wxSize(22, 22), "a tool's picture"},
      {res, "Tavimor.ico", wxSize(64, 64), "the program's icon, its largest picture"},
      {res, "emoji/v/v388.gif", wxSize(24, 24), "an emoji, a GIF"},
      {program.Abs("res-link"), "sys_save.png", wxSize(22, 22), "the resource folder reached through a link"},
      {res, "../../../kestrum/outside.png", wxSize(), "a diary's picture named by a climb"},
      {res, "linked.png", wxSize(), "a link in the folder to a diary's picture"},
      {res, "hostile.png", wxSize(), "a file the guard refuses (wx's decoder divides by zero)"},
      {res, "wide.png", wxSize(), "wider than a little picture"},
      {res, "padded.png", wxSize(), "a file larger than a little picture's"},
      {res, "no/such.png", wxSize(), "no file"},
  };
  const FailingDecoder failing;
  const pictures::DecoderCounts before = pictures::CountsSoFar();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    wxImage image;
    EXPECT_EQ(pictures::LoadProgramPicture(c.folder, c.name, image), c.size != wxSize());
    EXPECT_EQ(image.IsOk() ? image.GetSize() : wxSize(), c.size);
  }
  EXPECT_EQ(pictures::CountsSoFar().requests, before.requests) << "no decoder asked";
}

}  // namespace

// A picture held at one size serves every box it can fill: as it is when it is the size asked for,
// the whole picture, or larger by no more than a quarter (drawn scaled into its box); scaled down
// (and then held at that size) when larger still; and not at all for a box larger than anything
// held of a picture that was shrunk. A file that changed is another file.
TEST(PictureMemoryTest, AHeldPictureServesEveryBoxItCanFill) {
  const struct {
    int heldSide;      // the side it was decoded within (0: whole)
    wxSize heldSize;   // what came back
    wxSize declared;   // the size its header declares (0 x 0: not read)
    int askedSide;
    const char* serves;  // "as it is", "scaled", or "no"
    wxSize given;
  } cases[] = {
      {300, {300, 200}, {}, 300, "as it is", {300, 200}},       // the very side
      {300, {300, 200}, {}, 280, "as it is", {300, 200}},       // a view narrowed a little draws it scaled
      {300, {300, 200}, {}, 200, "scaled", {200, 133}},         // much smaller: scaled down
      {300, {300, 200}, {}, 400, "no", {}},                     // shrunk to 300: a larger box needs the decoder
      {300, {300, 200}, {900, 600}, 400, "no", {}},             // so its header says
      {300, {300, 200}, {300, 200}, 400, "as it is", {300, 200}},  // its own size: whole
      {300, {120, 80}, {}, 2048, "as it is", {120, 80}},        // the whole picture serves any larger box
      {300, {120, 80}, {}, 60, "scaled", {60, 40}},
      {0, {64, 48}, {}, 1000, "as it is", {64, 48}},            // held whole (a small file's picture)
      {1024, {1024, 768}, {}, 300, "scaled", {300, 225}},       // the print's picture serves a page's box
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(wxString::Format("held %d (%dx%d), asked %d", c.heldSide, c.heldSize.x, c.heldSize.y, c.askedSide));
    pictures::PictureMemory memory;
    pictures::FileIdentity file;
    file.path = "/nowhere/held.png";
    file.size = 1;
    memory.Hold(file, c.heldSide, wxImage(c.heldSize.x, c.heldSize.y));
    if (c.declared.x > 0) memory.Declare(file, c.declared);
    wxImage given;
    const std::string serves = c.serves;
    EXPECT_EQ(memory.Held(file, c.askedSide, given), serves == "as it is");
    EXPECT_EQ(memory.CanScaleDown(file, c.askedSide), serves == "scaled");
    if (serves == "scaled") {
      ASSERT_TRUE(memory.ScaledDown(file, c.askedSide, given));
      EXPECT_TRUE(memory.Held(file, c.askedSide, given)) << "held at its side from now on";
    }
    EXPECT_EQ(given.IsOk() ? given.GetSize() : wxSize(), c.given);
    pictures::FileIdentity changed = file;
    changed.modifiedNanoseconds = 1;
    EXPECT_FALSE(memory.Held(changed, c.askedSide, given));
    EXPECT_FALSE(memory.CanScaleDown(changed, c.askedSide));
  }
}
