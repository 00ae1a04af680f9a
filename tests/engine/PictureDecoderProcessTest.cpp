// The decoder as a process: found in the program folder, never stood in for by a decoding in this
// process, and replaced after it hangs or is killed in the middle of a picture. Stand-in decoders
// (shell scripts in a program folder of their own) play the decoder that misbehaves.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include "PictureSeeds.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

namespace {

// A fresh sound picture written into the folder, one the loader has not decoded before.
wxString FreshPictureIn(const std::string& folder) {
  static unsigned made = 7000;
  const wxString path = wxString::FromUTF8(folder) + wxString::Format("/fresh-%u.png", ++made);
  return WriteBytes(path, seeds::FreshPicture(made)) ? path : wxString();
}

// Puts the built program's decoder back when the test ends, however it ends.
class BuiltDecoderAfterwards {
 public:
  BuiltDecoderAfterwards() = default;
  ~BuiltDecoderAfterwards() { pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM); }
  BuiltDecoderAfterwards(const BuiltDecoderAfterwards&) = delete;
  BuiltDecoderAfterwards& operator=(const BuiltDecoderAfterwards&) = delete;
};

// A program folder whose decoder is a script: its first run does `firstRun`, every later run
// is the built decoder.
std::string StandInFolder(const ScratchFolder& scratch, const std::string& firstRun) {
  const std::string script = scratch.Path() + "/" + pictures::kDecoderName;
  const std::string body = "#!/bin/sh\n"
                           "if [ -e \"$0.ran\" ]; then exec '" TAVIMOR_BUILT_PROGRAM "/" +
                           std::string(pictures::kDecoderName) + "'; fi\n"
                           ": > \"$0.ran\"\n" + firstRun + "\n";
  if (!WriteBytes(wxString::FromUTF8(script), body) || chmod(script.c_str(), 0755) != 0) return std::string();
  return scratch.Path();
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A decoder that hangs or ends in the middle of a picture: that picture is unreadable, at the
// latest when its time is up, the decoder is gone, and the next picture gets a working one. One
// that ends before it holds the whole picture was not brought down by it: the picture goes to a
// new decoder and loads.
TEST(PictureDecoderProcessTest, ADecoderThatFailsMidPictureCostsOnlyThatPicture) {
  const BuiltDecoderAfterwards restore;
  // The request: a header of 32 bytes, then the file (every fresh picture has as many bytes).
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = std::to_string(32 + ReadBytes(FreshPictureIn(pictures.Path())).size());
  const struct {
    std::string firstRun;
    bool loads;
    double mostSeconds;  // by when the picture is given up or loaded
    const char* why;
  } cases[] = {
      {"printf R; exec sleep 60", false, 2.0 + 3.0, "ready, then never answers: killed when its time is up"},
      {"printf R; head -c " + request + " >/dev/null; printf H >&3; exec sleep 60", false, 2.0 + 3.0,
       "takes the picture and never answers"},
      {"printf R; head -c " + request + " >/dev/null; printf H >&3; kill -KILL $$", false, 1.5,
       "killed while it works on the picture"},
      {"printf R; head -c " + request + " >/dev/null; printf H >&3; printf '\\001\\000\\000\\000'; kill -SEGV $$", false, 1.5,
       "a crash after the first bytes of its answer"},
      {"printf R; head -c 8 >/dev/null; kill -KILL $$", true, 1.5, "killed before it holds the whole picture"},
      {"exit 3", false, 1.5, "ends before it is ready"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder scratch("tavimor-decoder");
    const std::string folder = StandInFolder(scratch, c.firstRun);
    ASSERT_FALSE(folder.empty());
    pictures::StartDecoder(wxString::FromUTF8(folder));
    const long standIn = pictures::DecoderProcessId();
    ASSERT_GT(standIn, 0);
    const auto start = std::chrono::steady_clock::now();
    wxImage image;
    EXPECT_EQ(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image), c.loads);
    EXPECT_LT(SecondsSince(start), c.mostSeconds);
    EXPECT_EQ(image.IsOk(), c.loads);
    EXPECT_NE(kill(static_cast<pid_t>(standIn), 0), 0) << "the failed decoder is gone";
    ASSERT_TRUE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
    EXPECT_EQ(image.GetSize(), wxSize(5, 3));
  }
}

// A decoder that is killed while it waits between pictures is not the next picture's fault: that
// picture gets a new decoder and loads.
TEST(PictureDecoderProcessTest, ADecoderKilledBetweenPicturesIsReplacedForTheNext) {
  const ScratchFolder pictures("tavimor-fresh");
  wxImage image;
  ASSERT_TRUE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
  const long first = pictures::DecoderProcessId();
  ASSERT_GT(first, 0);
  ASSERT_EQ(kill(static_cast<pid_t>(first), SIGKILL), 0);
  ASSERT_TRUE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
  EXPECT_NE(pictures::DecoderProcessId(), first);
}

// The decoder is the program folder's: a folder without one has no pictures at all (nothing is
// decoded in this process in its place), and a program folder made as the tests make one, with
// the decoder beside share/tavimor, has them.
TEST(PictureDecoderProcessTest, TheDecoderIsFoundInTheProgramFolderOnly) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder empty("tavimor-nodecoder");
  const wxString fresh = FreshPictureIn(empty.Path());
  pictures::StartDecoder(wxString::FromUTF8(empty.Path()));
  wxImage image;
  EXPECT_FALSE(pictures::LoadPicture(fresh, image));
  EXPECT_FALSE(pictures::LoadPicture(fresh, image)) << "nor at the next try";
  wxImage direct;
  wxLogNull quiet;
  EXPECT_FALSE(direct.LoadFile(fresh, wxBITMAP_TYPE_ANY));

  const ProgramFolder program;
  pictures::StartDecoder(program.Path());
  EXPECT_TRUE(pictures::LoadPicture(fresh, image));
}

}  // namespace
