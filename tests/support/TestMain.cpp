// Test entry: brings up wxWidgets (GUI included; the runner provides an X display), routes log
// messages to stderr so no log window opens, and turns every wx assert into a test failure.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wx assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
      << msg.utf8_str().data();
}

// A test whose pictures made the decoder rest (engine/PictureDecoder.h) leaves no rest to the next.
class DecoderAwakeAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DecoderAwakeAfterEachTest);
  // As the program does first thing: the decoder starts while the toolkit does.
  pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "wxWidgets could not start (is there an X display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  pictures::GuardImageHandlers();  // as the program does at start
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(FailOnAssert);
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
