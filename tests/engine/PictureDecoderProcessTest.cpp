// The decoder as a process: found in the program folder, never stood in for by a decoding in this
// process, and replaced after it hangs or is killed in the middle of a picture. Stand-in decoders
// (shell scripts in a program folder of their own) play the decoder that misbehaves.

#include "engine/PictureDecoder.h"
#include "engine/PictureWire.h"
#include "engine/Pictures.h"
#include "support/KilledChild.h"
#include "support/LargePictures.h"
#include "support/ProcessSizes.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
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

// A 6000 x 4000 photo in a folder of its own and a stand-in decoder that holds its first picture
// until let go, started; the built decoder again afterwards.
struct HoldingDecoder {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder photos{"tavimor-fresh"};
  const ScratchFolder scratch{"tavimor-decoder"};
  const std::string large = photos.Path() + "/large.jpg";
  const std::string folder = StandInDecoderFolder(scratch, HoldsUntilLetGo());
  const bool started = WriteLargeJpeg(large, 6000, 4000) && !folder.empty() && Start(folder);

 private:
  static bool Start(const std::string& folder) {
    pictures::StartDecoder(wxString::FromUTF8(folder));
    return true;
  }
};

// A decoder that hangs or ends in the middle of a picture is gone, and the next picture gets a
// working one. What the picture did not cause costs it nothing. A decoder that ended on it (killed
// while it works, a crash after the first bytes of its answer, killed before it held the whole
// picture) is followed by a fresh one, which decodes it. One that stops working on it (it got none
// of the machine: ready but never answering, holding the picture asleep, stopped) is the machine's
// doing: a thread of its own asks again and gets its picture; the window's thread, which never
// waits for more, hears that the picture is not there yet, and the file is not remembered as
// failed.
TEST(PictureDecoderProcessTest, WhatThePictureDidNotCauseCostsItNothing) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const struct {
    std::string firstRun;
    bool stalls;
    const char* why;
  } cases[] = {
      {"printf R; exec sleep 60", true, "ready, then never answers"},
      {HoldsThenSleeps(request), true, "takes the picture and never answers"},
      {"printf R; head -c " + request + " >/dev/null; printf H >&3; kill -STOP $$", true, "stopped while it works"},
      {HoldsThenEnds(request), false, "killed while it works on the picture"},
      {"printf R; head -c " + request + " >/dev/null; printf H >&3; printf '\\001\\000\\000\\000'; kill -SEGV $$", false,
       "a crash after the first bytes of its answer"},
      {"printf R; head -c 8 >/dev/null; kill -KILL $$", false, "killed before it holds the whole picture"},
  };
  for (const auto& c : cases) {
    for (const bool windowThread : {true, false}) {
      SCOPED_TRACE(std::string(c.why) + (windowThread ? ", the window's thread" : ", a thread of its own"));
      const ScratchFolder scratch("tavimor-decoder");
      const std::string folder = StandInDecoderFolder(scratch, c.firstRun);
      ASSERT_FALSE(folder.empty());
      pictures::StartDecoder(wxString::FromUTF8(folder));
      const long standIn = pictures::DecoderProcessId();
      ASSERT_GT(standIn, 0);
      const wxString path = FreshPictureIn(pictures.Path());
      wxImage image;
      bool loaded = false;
      pictures::Asked asked = pictures::Asked::kNotAsked;
      auto load = [&] {
        loaded = pictures::LoadPicture(path, image);
        asked = pictures::LastAsked();
      };
      if (windowThread) load();
      else std::thread(load).join();
      const bool loads = !c.stalls || !windowThread;
      EXPECT_EQ(loaded, loads);
      EXPECT_EQ(asked, loads ? pictures::Asked::kAnswered : pictures::Asked::kOutOfTime);
      EXPECT_EQ(image.IsOk() ? image.GetSize() : wxSize(), loads ? wxSize(5, 3) : wxSize());
      EXPECT_FALSE(pictures::IsRefusedPicture(path)) << "not remembered as failed";
      EXPECT_NE(kill(static_cast<pid_t>(standIn), 0), 0) << "the failed decoder is gone";
      ASSERT_TRUE(pictures::LoadPicture(FreshPictureIn(pictures.Path()), image));
      EXPECT_EQ(image.GetSize(), wxSize(5, 3));
    }
  }
}

// Each thread has a decoder of its own: while a picture of another thread (the pages' decoding
// thread) is held by its decoder, this thread's pictures (a window's own) are decoded at once, and
// the held one is not given up for them; let go, it loads.
TEST(PictureDecoderProcessTest, AThreadsPicturesNeverWaitForAnotherThreads) {
  const HoldingDecoder decoder;
  ASSERT_TRUE(decoder.started);
  const std::string& large = decoder.large;
  const std::string& folder = decoder.folder;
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
    EXPECT_TRUE(pictures::LoadPicture(FreshPictureIn(decoder.photos.Path()), image));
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

// A job the user stops (the picture work of a save) does not wait for its picture: while its
// request is held, the stop ends it at once; the decoder at work on it is ended (it was never let
// go), the picture is not taken for a failed one, and the thread's next request, the job's stop
// gone, gets a fresh decoder and its picture.
TEST(PictureDecoderProcessTest, AStoppedJobsRequestGivesUpAtOnceAndCostsThePictureNothing) {
  const HoldingDecoder decoder;
  ASSERT_TRUE(decoder.started);
  const std::string& large = decoder.large;
  const std::string& folder = decoder.folder;
  const long standIn = pictures::DecoderProcessId();
  ASSERT_GT(standIn, 0);
  std::atomic<bool> stop{false};
  bool stoppedLoaded = true;
  pictures::Asked stoppedAsked = pictures::Asked::kAnswered;
  bool laterLoaded = false;
  wxImage later;
  std::thread job([&] {
    {
      const pictures::StopDecodingWhen stopping([&stop] { return stop.load(); });
      wxImage image;
      stoppedLoaded = pictures::LoadFittedPicture(wxString::FromUTF8(large), 300, image);
      stoppedAsked = pictures::LastAsked();
    }
    laterLoaded = pictures::LoadFittedPicture(wxString::FromUTF8(large), 300, later);
  });
  const bool held = WaitFor([&] { return DecoderHolds(folder); }, 30000);
  stop = true;
  if (!held) LetDecoderGo(folder);
  job.join();
  ASSERT_TRUE(held);
  ForgetEndedHold(folder);
  EXPECT_FALSE(stoppedLoaded);
  EXPECT_EQ(stoppedAsked, pictures::Asked::kNotAsked) << "neither the picture's failure nor the machine's";
  EXPECT_NE(kill(static_cast<pid_t>(standIn), 0), 0) << "the decoder at work on it is gone";
  EXPECT_FALSE(pictures::IsRefusedPicture(wxString::FromUTF8(large))) << "not remembered as failed";
  EXPECT_TRUE(laterLoaded);
  EXPECT_EQ(later.IsOk() ? later.GetSize() : wxSize(), wxSize(300, 200));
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

// A decoder that keeps failing is paid for twice at most, then rests: every picture the window's
// thread asks for after it is unreadable at once, no decoder started or waited for, until the rest
// is over; then a fresh decoder is tried. A picture that brings every decoder down is tried in a
// fresh one too before it is given up, so two such pictures cost four decoders. What the program
// waited is counted, not timed: the starts it waited for and the pictures it handed over.
TEST(PictureDecoderProcessTest, ADecoderThatKeepsFailingRestsBeforeItIsTriedAgain) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const struct {
    std::string everyRun;
    long tried;  // of the 20 pictures, before the rest
    long startsWaitedFor;
    long requests;
    long givenUp;
    const char* why;
  } cases[] = {
      {"exit 3", 1, 1, 0, 0, "ends before it is ready: one start waited for"},
      {"exec sleep 60", 2, 2, 0, 2, "never says it is ready: two starts given up for the machine"},
      {"printf R; exec sleep 60", 2, 2, 2, 2, "ready, then never answers: two pictures not there yet"},
      {HoldsThenEnds(request), 2, 4, 4, 2, "brought down by every picture: two pictures given up, each in a fresh decoder too"},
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
    EXPECT_EQ(after.requests - before.requests, c.requests);
    EXPECT_EQ(after.givenUp - before.givenUp, c.givenUp);
    EXPECT_EQ(after.rests - before.rests, 1);
    EXPECT_EQ(after.refusedResting - before.refusedResting, 20 - c.tried);
    EXPECT_EQ(pictures::LastAsked(), pictures::Asked::kResting);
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

// A file the decoder failed on (no picture, brought a decoder down and a fresh one too) is
// remembered by its identity: no road hands it to the decoder again, though a working decoder is there, until the
// file changes.
TEST(PictureDecoderProcessTest, AFileThatFailedIsNotHandedAgainUntilItChanges) {
  const BuiltDecoderAfterwards restore;
  const ScratchFolder pictures("tavimor-fresh");
  const std::string request = RequestBytes(pictures.Path());
  const struct {
    std::string firstRuns;  // of the decoder; later runs are the built one
    int runs;               // so many first runs
    bool notAPicture;       // the file itself is none
    long requests;          // handed to decoders
    const char* why;
  } cases[] = {
      {"exec '" TAVIMOR_BUILT_PROGRAM "/" + std::string(pictures::kDecoderName) + "'", 1, true, 1,
       "a GIF whose data is cut short: the decoder answers that it is no picture"},
      {HoldsThenEnds(request), 2, false, 2, "brought a decoder down, and a fresh one after it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder scratch("tavimor-decoder");
    const std::string built = "exec '" TAVIMOR_BUILT_PROGRAM "/" + std::string(pictures::kDecoderName) + "'";
    pictures::StartDecoder(wxString::FromUTF8(StandInDecoderFolder(scratch, c.firstRuns, built, c.runs)));
    const wxString path = c.notAPicture ? wxString::FromUTF8(pictures.Path()) + "/cut.gif" : FreshPictureIn(pictures.Path());
    if (c.notAPicture) {
      ASSERT_TRUE(WriteBytes(path, ReadBytes(kFixtures + "gif-cut-short-data.gif")));
    }
    wxImage image;
    long requests = pictures::CountsSoFar().requests;
    EXPECT_FALSE(pictures::LoadPicture(path, image));
    EXPECT_EQ(pictures::CountsSoFar().requests, requests + c.requests);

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
  EXPECT_EQ(pictures::LastAsked(), pictures::Asked::kResting);
  pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
  EXPECT_TRUE(pictures::LoadShownPicture(resting, 100, image));
}

// A stream that does not tell its length (as a pipe's): a sound picture's first bytes, then zeros,
// `size` bytes in all; it counts what is read of it.
class UntoldStream : public wxInputStream {
 public:
  UntoldStream(std::string head, unsigned long long size) : m_head(std::move(head)), m_left(size) {}
  unsigned long long Taken() const { return m_taken; }

 protected:
  size_t OnSysRead(void* buffer, size_t size) override {
    const size_t count = static_cast<size_t>(std::min<unsigned long long>(size, m_left));
    if (count == 0) {
      m_lasterror = wxSTREAM_EOF;
      return 0;
    }
    auto* into = static_cast<char*>(buffer);
    std::memset(into, 0, count);
    for (size_t i = 0; i < count && m_taken + i < m_head.size(); ++i) into[i] = m_head[m_taken + i];
    m_left -= count;
    m_taken += count;
    return count;
  }

 private:
  std::string m_head;
  unsigned long long m_left;
  unsigned long long m_taken = 0;
};

// A file larger than the decoder takes is refused by its size: the roads that read a file do not
// read it, nor does a wxImage load from the file's stream, which tells its length; from a stream
// that does not, a wxImage load reads no more than one byte beyond that size.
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
  EXPECT_LT(BytesReadSoFar() - beforeStream, 1u << 20) << "a file's stream tells its length";
  {
    UntoldStream untold(seeds::FreshPicture(3), pictures::kMostPictureFileBytes + (1u << 20));
    wxLogNull quiet;
    EXPECT_FALSE(image.LoadFile(untold, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(untold.Taken(), pictures::kMostPictureFileBytes + 1);
  }
  EXPECT_EQ(pictures::CountsSoFar().requests, requests);
}

}  // namespace
