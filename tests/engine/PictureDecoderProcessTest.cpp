// The decoder as a process: found in the program folder, never stood in for by a decoding in this
// process, and replaced after it hangs or is killed in the middle of a picture. Stand-in decoders
// (shell scripts in a program folder of their own) play the decoder that misbehaves.

#include "engine/PictureDecoder.h"
#include "engine/PictureWire.h"
#include "engine/Pictures.h"
#include "support/KilledChild.h"
#include "support/LargePictures.h"
#include "support/ProgramFolder.h"
#include "support/StandInDecoder.h"
#include "support/ScratchFolder.h"

#include "PictureSeeds.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A fresh sound picture written into the folder, one the loader has not decoded before.
wxString FreshPictureIn(const std::string& folder) {
  static unsigned made = 7000;
  const wxString path = wxString::FromUTF8(folder) + wxString::Format("/fresh-%u.png", ++made);
  return WriteBytes(path, seeds::FreshPicture(made)) ? path : wxString();
}

// The bytes of a request for a fresh picture: its header, then the file (every fresh picture has
// as many bytes).
std::string RequestBytes(const std::string& pictureFolder) {
  return std::to_string(sizeof(pictures::wire::RequestHeader) + ReadBytes(FreshPictureIn(pictureFolder)).size());
}

// Stand-in decoders: ready, then each answers no picture in its own way.
std::string HoldsThenSleeps(const std::string& request) {
  return "printf R; head -c " + request + " >/dev/null; printf H >&3; exec sleep 60";
}
std::string HoldsThenEnds(const std::string& request) {
  return "printf R; head -c " + request + " >/dev/null; printf H >&3; kill -KILL $$";
}

const wxString kFixtures = wxString(TAVIMOR_TEST_FIXTURES) + "/pictures/";

// The bytes this process has read from files so far.
unsigned long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string name;
  unsigned long long value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return 0;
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
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const struct {
    std::string firstRun;
    bool loads;
    double mostSeconds;  // by when the picture is given up or loaded
    const char* why;
  } cases[] = {
      {"printf R; exec sleep 60", false, 2.0 + 3.0, "ready, then never answers: killed when its time is up"},
      {HoldsThenSleeps(request), false, 2.0 + 3.0, "takes the picture and never answers"},
      {HoldsThenEnds(request), false, 1.5, "killed while it works on the picture"},
      {"printf R; head -c " + request + " >/dev/null; printf H >&3; printf '\\001\\000\\000\\000'; kill -SEGV $$", false, 1.5,
       "a crash after the first bytes of its answer"},
      {"printf R; head -c 8 >/dev/null; kill -KILL $$", true, 1.5, "killed before it holds the whole picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder scratch("tavimor-decoder");
    const std::string folder = StandInDecoderFolder(scratch, c.firstRun);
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

// Each thread has a decoder of its own: while a picture of another thread (the pages' decoding
// thread) is held by its decoder, this thread's pictures (a window's own) are decoded at once, and
// the held one is not given up for them; let go, it loads.
TEST(PictureDecoderProcessTest, AThreadsPicturesNeverWaitForAnotherThreads) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string large = pictures.Path() + "/large.jpg";
  ASSERT_TRUE(WriteLargeJpeg(large, 6000, 4000));
  const ScratchFolder scratch("tavimor-decoder");
  const std::string folder = StandInDecoderFolder(scratch, HoldsUntilLetGo());
  ASSERT_FALSE(folder.empty());
  pictures::StartDecoder(wxString::FromUTF8(folder));
  wxImage held;
  bool heldLoaded = false;
  // The decoder just started goes to the first thread that asks: the other one.
  const long before = pictures::CountsSoFar().requests;
  std::thread pages([&] { heldLoaded = pictures::LoadShownPicture(wxString::FromUTF8(large), 300, held); });
  WaitFor([&] { return pictures::CountsSoFar().requests != before; });
  const bool holding = DecoderHolds(folder) && pictures::CountsSoFar().requests == before + 1;
  const long givenUp = pictures::CountsSoFar().givenUp;
  wxImage image;
  for (int i = 0; i < 3 && holding; ++i) {
    EXPECT_TRUE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
    EXPECT_EQ(image.IsOk() ? image.GetSize() : wxSize(), wxSize(5, 3));
  }
  EXPECT_TRUE(DecoderHolds(folder)) << "still held";
  EXPECT_EQ(pictures::CountsSoFar().givenUp, givenUp) << "the held picture was not given up for them";
  EXPECT_TRUE(LetDecoderGo(folder));
  pages.join();
  ASSERT_TRUE(holding);
  EXPECT_TRUE(heldLoaded);
  EXPECT_EQ(held.GetSize(), wxSize(300, 200));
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

// A decoder that keeps failing is paid for twice at most, then rests: every picture after is
// unreadable at once, no decoder started or waited for, until the rest is over; then a fresh
// decoder is tried. What the program waited is counted, not timed: the starts it waited for and
// the pictures it handed over.
TEST(PictureDecoderProcessTest, ADecoderThatKeepsFailingRestsBeforeItIsTriedAgain) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const struct {
    std::string everyRun;
    long startsWaitedFor;  // of the 20 pictures
    long givenUp;
    const char* why;
  } cases[] = {
      {"exit 3", 1, 0, "ends before it is ready: one start waited for"},
      {"exec sleep 60", 1, 0, "never says it is ready: one start waited for, at most its start's time"},
      {"printf R; exec sleep 60", 2, 2, "ready, then never answers: two pictures given up"},
      {HoldsThenEnds(request), 2, 2, "brought down by every picture: two pictures given up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder scratch("tavimor-decoder");
    const std::string folder = StandInDecoderFolder(scratch, c.everyRun, c.everyRun);
    ASSERT_FALSE(folder.empty());
    pictures::StartDecoder(wxString::FromUTF8(folder));
    const pictures::DecoderCounts before = pictures::CountsSoFar();
    wxImage image;
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
    const pictures::DecoderCounts after = pictures::CountsSoFar();
    EXPECT_EQ(after.startsWaitedFor - before.startsWaitedFor, c.startsWaitedFor);
    EXPECT_EQ(after.givenUp - before.givenUp, c.givenUp);
    EXPECT_EQ(after.requests - before.requests, c.givenUp);
    EXPECT_EQ(after.refusedResting - before.refusedResting, 20 - c.startsWaitedFor);
    EXPECT_EQ(pictures::LastAsked(), pictures::Asked::kNotAsked);
  }

  // Once the rest is over, the next picture starts a fresh decoder, which works again.
  const ScratchFolder scratch("tavimor-decoder");
  const std::string folder = StandInDecoderFolder(scratch, "exit 3");
  pictures::StartDecoder(wxString::FromUTF8(folder));
  wxImage image;
  EXPECT_FALSE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
  EXPECT_FALSE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image)) << "resting";
  pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds - 100);
  EXPECT_FALSE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image)) << "resting to its end";
  pictures::LetRestTimePass(100);
  EXPECT_TRUE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
}

// A file the decoder failed on (no picture, brought the decoder down) is remembered by its
// identity: no road hands it to the decoder again, though a working decoder is there, until the
// file changes.
TEST(PictureDecoderProcessTest, AFileThatFailedIsNotHandedAgainUntilItChanges) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const struct {
    std::string firstRun;  // of the decoder; later runs are the built one
    bool notAPicture;      // the file itself is none
    const char* why;
  } cases[] = {
      {"exec '" TAVIMOR_BUILT_PROGRAM "/" + std::string(pictures::kDecoderName) + "'", true,
       "a GIF whose data is cut short: the decoder answers that it is no picture"},
      {HoldsThenEnds(request), false, "brought the decoder down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder scratch("tavimor-decoder");
    pictures::StartDecoder(wxString::FromUTF8(StandInDecoderFolder(scratch, c.firstRun)));
    const wxString path = c.notAPicture ? wxString::FromUTF8(pictures.Path()) + "/cut.gif" : FreshPictureIn(pictures.Path());
    if (c.notAPicture) {
      ASSERT_TRUE(WriteBytes(path, ReadBytes(kFixtures + "gif-cut-short-data.gif")));
    }
    wxImage image;
    long requests = pictures::CountsSoFar().requests;
    EXPECT_FALSE(pictures::LoadPicture(path, image));
    EXPECT_EQ(pictures::CountsSoFar().requests, requests + 1);

    requests = pictures::CountsSoFar().requests;
    EXPECT_FALSE(pictures::LoadPicture(path, image));
    EXPECT_FALSE(pictures::LoadShownPicture(path, 100, image));
    EXPECT_FALSE(pictures::LoadFittedPicture(path, 100, image));
    EXPECT_EQ(pictures::PictureSize(path), wxSize());
    EXPECT_TRUE(pictures::IsRefusedPicture(path));
    EXPECT_EQ(pictures::CountsSoFar().requests, requests) << "nothing handed to the working decoder";

    ASSERT_TRUE(WriteBytes(path, seeds::FreshPicture(77)));
    EXPECT_TRUE(pictures::LoadPicture(path, image)) << "changed, it is read again";
  }
}

// A picture that ran out of its time (a busy machine) is no fault of the file: it is not remembered,
// and the next road that asks for it hands it to the decoder again, which shows it. One that found
// the decoder resting is asked for again once the rest is over.
TEST(PictureDecoderProcessTest, APictureThatRanOutOfTimeIsAskedForAgain) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const ScratchFolder scratch("tavimor-decoder");
  pictures::StartDecoder(wxString::FromUTF8(StandInDecoderFolder(scratch, HoldsThenSleeps(request))));
  const wxString path = FreshPictureIn(pictures.Path());
  wxImage image;
  EXPECT_FALSE(pictures::LoadShownPicture(path, 100, image));
  EXPECT_EQ(pictures::LastAsked(), pictures::Asked::kOutOfTime);
  EXPECT_FALSE(pictures::IsRefusedPicture(path));
  const long requests = pictures::CountsSoFar().requests;
  ASSERT_TRUE(pictures::LoadShownPicture(path, 100, image));
  EXPECT_EQ(image.GetSize(), wxSize(5, 3));
  EXPECT_EQ(pictures::CountsSoFar().requests, requests + 1);

  // A decoder that cannot start makes the decoder rest: the picture is unreadable meanwhile, and
  // shows once the rest is over.
  const ScratchFolder failing("tavimor-decoder");
  pictures::StartDecoder(wxString::FromUTF8(StandInDecoderFolder(failing, "exit 3")));
  const wxString resting = FreshPictureIn(pictures.Path());
  EXPECT_FALSE(pictures::LoadShownPicture(resting, 100, image));
  EXPECT_FALSE(pictures::LoadShownPicture(resting, 100, image)) << "resting";
  EXPECT_EQ(pictures::LastAsked(), pictures::Asked::kNotAsked);
  pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
  EXPECT_TRUE(pictures::LoadShownPicture(resting, 100, image));
}

// A file larger than the decoder takes is refused by its size: the roads that read a file do not
// read it, and the road of any wxImage load reads no more than one byte beyond that size.
TEST(PictureDecoderProcessTest, AFileLargerThanTheDecoderTakesIsRefusedUnread) {
  const ScratchFolder scratch("tavimor-huge");
  const wxString path = wxString::FromUTF8(scratch.Path()) + "/huge.png";
  // A sparse file with a sound picture's header.
  ASSERT_TRUE(WriteBytes(path, seeds::FreshPicture(3)));
  ASSERT_EQ(truncate(path.fn_str(), static_cast<off_t>(pictures::kMostPictureFileBytes + 1)), 0);
  const long requests = pictures::CountsSoFar().requests;
  const unsigned long long read = BytesReadSoFar();
  wxImage image;
  EXPECT_FALSE(pictures::LoadPicture(path, image));
  EXPECT_FALSE(pictures::LoadShownPicture(path, 100, image));
  EXPECT_FALSE(pictures::LoadFittedPicture(path, 100, image));
  EXPECT_EQ(pictures::PictureSize(path), wxSize());
  EXPECT_TRUE(pictures::IsRefusedPicture(path));
  EXPECT_LT(BytesReadSoFar() - read, 1u << 20);

  const unsigned long long beforeStream = BytesReadSoFar();
  {
    wxFileInputStream stream(path);
    wxLogNull quiet;
    EXPECT_FALSE(image.LoadFile(stream, wxBITMAP_TYPE_PNG));
  }
  EXPECT_LE(BytesReadSoFar() - beforeStream, pictures::kMostPictureFileBytes + (1u << 20));
  EXPECT_EQ(pictures::CountsSoFar().requests, requests);
}

}  // namespace
