// Large sound pictures up to the pixel cap, made by the test: they come back at the size asked
// for, decoded at a reduced scale where the format allows, within the decoder's allowance even
// when the decoder gets only part of its core, and without their whole pixels in this process.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "support/LargePictures.h"
#include "support/ProcessSizes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

namespace {

// While it lives, this process and its decoder share one core with a busy process, as on a machine
// where another program keeps the processor busy: the decoder gets only part of its core.
class DecoderSharesItsCore {
 public:
  DecoderSharesItsCore() {
    sched_getaffinity(0, sizeof(m_wasAllowed), &m_wasAllowed);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &m_wasAllowed)) continue;
      CPU_SET(cpu, &one);
      break;
    }
    // A decoder started from now on inherits the one core; the one running is moved onto it.
    sched_setaffinity(0, sizeof(one), &one);
    const pid_t decoder = static_cast<pid_t>(pictures::DecoderProcessId());
    if (decoder > 0) sched_setaffinity(decoder, sizeof(one), &one);
    m_busy = fork();
    if (m_busy == 0) {
      for (volatile unsigned long spin = 0;; spin = spin + 1) {
      }
    }
  }
  ~DecoderSharesItsCore() {
    if (m_busy > 0) {
      kill(m_busy, SIGKILL);
      waitpid(m_busy, nullptr, 0);
    }
    sched_setaffinity(0, sizeof(m_wasAllowed), &m_wasAllowed);
    const pid_t decoder = static_cast<pid_t>(pictures::DecoderProcessId());
    if (decoder > 0) sched_setaffinity(decoder, sizeof(m_wasAllowed), &m_wasAllowed);
  }
  DecoderSharesItsCore(const DecoderSharesItsCore&) = delete;
  DecoderSharesItsCore& operator=(const DecoderSharesItsCore&) = delete;

 private:
  cpu_set_t m_wasAllowed;
  pid_t m_busy = -1;
};

// A phone camera's photo (50 MP) and one at the pixel cap (100 MP), fitted into the memo's photo
// field and into a page's picture while the decoder shares its core with a busy process: each comes back at its
// size, none given up, and its size is measured whole.
TEST(LargePictureTest, PhotosUpToThePixelCapAreFittedOnABusyMachine) {
  const ScratchFolder scratch("tavimor-large");
  const struct {
    int width;
    int height;
    const char* why;
  } photos[] = {
      {8160, 6120, "a phone camera's photo, 50 MP"},
      {10000, 10000, "at the pixel cap, 100 MP"},
  };
  for (const auto& photo : photos) {
    SCOPED_TRACE(photo.why);
    const std::string path = scratch.Path() + "/photo.jpg";
    ASSERT_TRUE(WriteLargeJpeg(path, photo.width, photo.height));
    const wxString name = wxString::FromUTF8(path);
    const long givenUp = pictures::CountsSoFar().givenUp;
    const DecoderSharesItsCore busy;
    wxImage fitted;
    ASSERT_TRUE(pictures::LoadFittedPicture(name, 520, fitted));
    EXPECT_EQ(fitted.GetSize(), pictures::FittedSize(wxSize(photo.width, photo.height), 520));
    wxImage shown;
    ASSERT_TRUE(pictures::LoadShownPicture(name, 300, shown));
    EXPECT_EQ(shown.GetSize(), pictures::FittedSize(wxSize(photo.width, photo.height), 300));
    EXPECT_EQ(pictures::PictureSize(name), wxSize(photo.width, photo.height));
    EXPECT_EQ(pictures::CountsSoFar().givenUp, givenUp);
  }
}

// A grey PNG of 100 MP (about 100 KB) shown on a page at 400 pixels: PNG has no reduced decoding,
// but only the fitted picture crosses over, so that this process grows by a few MB at most.
TEST(LargePictureTest, AHugePngComesBackAtTheSizeThePageDrawsIt) {
  const ScratchFolder scratch("tavimor-large");
  const std::string path = scratch.Path() + "/grey.png";
  ASSERT_TRUE(WriteLargeGreyPng(path, 10000, 10000, 128));
  const wxString name = wxString::FromUTF8(path);
  const size_t resident = StatusBytes("VmRSS");
  RestartPeakBytes();
  wxImage shown;
  ASSERT_TRUE(pictures::LoadShownPicture(name, 400, shown));
  EXPECT_EQ(shown.GetSize(), wxSize(400, 400));
  EXPECT_EQ(shown.GetRed(200, 200), 128);
  wxImage fitted;
  ASSERT_TRUE(pictures::LoadFittedPicture(name, 240, fitted));
  EXPECT_EQ(fitted.GetSize(), wxSize(240, 240));
  EXPECT_LT(StatusBytes("VmHWM"), resident + (8u << 20)) << "this process held more than the fitted pixels";
}

}  // namespace
