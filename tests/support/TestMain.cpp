// Test entry: brings up wxWidgets (GUI included; the runner provides an X display), routes log
// messages to stderr so no log window opens, turns every wx assert into a test failure, ends at
// once every modal dialog that nothing of the test answers (EndUnanswerableDialogs), and at the end
// waits for the work the windows left beside them, as the program's end does.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "support/NativeDialogs.h"
#include "ui/WorkInBackground.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A modal dialog shown for real that no test answers waits for a user who never comes: the test
// program would stand still until its time runs out, and no later test would run. Registered before
// any test, this hook is asked after every hook a test registers (wxTEST_DIALOG, EXPECT_NO_DIALOG,
// AnswerEveryBox), and ends at once with Cancel a dialog that has failed the test:
// - one that wx's testing hook reported as shown unexpectedly (its report is a wx assert, which
//   FailOnAssert turns into the failure and hands here);
// - a native message box, file or folder chooser that no hook answered: tests cannot reach such a
//   dialog on the screen, so it fails the test here, unless the test runs native dialogs for real
//   on purpose (NativeDialogsRunForReal). The program's own dialogs that no hook answers run as they
//   are: a test runs those for real on purpose (RunModal, WithShownModal).
class EndUnanswerableDialogs : public wxModalDialogHook {
 public:
  // wx's testing hook reports an unexpected dialog just before the hooks after it are asked.
  void Reported(const wxString& report) {
    if (wxThread::IsMain() && report.Contains(" was shown unexpectedly")) m_report = report;
  }
  void Forget() { m_report.clear(); }

 protected:
  int Enter(wxDialog* dialog) override {
    const wxString report = m_report;
    m_report.clear();
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    auto* file = dynamic_cast<wxFileDialog*>(dialog);
    auto* folder = dynamic_cast<wxDirDialog*>(dialog);
    // As wx's testing hook names the dialog in its report.
    const wxString named = box ? "A message box \"" + box->GetMessage() + "\"" : "with title \"" + dialog->GetTitle() + "\"";
    const bool reported = !report.empty() && report.Contains(named + " was shown unexpectedly");
    if (!reported && (NativeDialogsRunForReal::Active() || (!box && !file && !folder))) return wxID_NONE;
    const wxString described = box      ? named
                               : file   ? "A file chooser \"" + file->GetMessage() + "\""
                               : folder ? "A folder chooser \"" + folder->GetMessage() + "\""
                                        : "A dialog " + named;
    if (!reported) ADD_FAILURE() << described.utf8_str().data() << " was shown with nothing in the test to answer it.";
    fprintf(stderr, "%s was ended at once with Cancel.\n", described.utf8_str().data());
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  wxString m_report;
};

EndUnanswerableDialogs* g_unanswerable = nullptr;

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wx assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
      << msg.utf8_str().data();
  if (g_unanswerable) g_unanswerable->Reported(msg);
}

// What one test reported is not held against the next test's dialogs.
class ForgetReportsAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (g_unanswerable) g_unanswerable->Forget();
  }
};

// Whether the decoder this thread would ask next is the built program's, running.
bool BuiltDecoderRuns() {
  const long decoder = pictures::DecoderProcessId();
  if (decoder <= 0) return false;
  char running[PATH_MAX];
  const ssize_t length = readlink(("/proc/" + std::to_string(decoder) + "/exe").c_str(), running, sizeof running - 1);
  if (length <= 0) return false;
  running[length] = '\0';
  char* built = realpath((std::string(TAVIMOR_BUILT_PROGRAM) + "/" + pictures::kDecoderName).c_str(), nullptr);
  const bool same = built && std::strcmp(built, running) == 0;
  std::free(built);
  return same;
}

// Each test finds the built program's decoder working, as the program has it: a test whose
// pictures made the decoder rest or gave a picture up (engine/PictureDecoder.h), or that left
// another program folder's decoder or none, leaves the next a fresh one. Any other test leaves the
// decoder that runs, as the program goes on from picture to picture: a decoder started after every
// test would cost the machine a start of its own each time.
class DecoderAwakeAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { m_before = pictures::CountsSoFar(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const pictures::DecoderCounts now = pictures::CountsSoFar();
    if (now.rests != m_before.rests || now.givenUp != m_before.givenUp ||
        now.refusedResting != m_before.refusedResting || !BuiltDecoderRuns())
      pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);
  }

  pictures::DecoderCounts m_before;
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
  EndUnanswerableDialogs unanswerable;
  unanswerable.Register();
  g_unanswerable = &unanswerable;
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetReportsAfterEachTest);
  wxSetAssertHandler(FailOnAssert);
  const int result = RUN_ALL_TESTS();
  // As the program's end: a reading that a window started and no longer waits for (the export
  // dialog's records, say) ends before what it reaches goes.
  ui::WaitForWorkBesideTheWindows();
  g_unanswerable = nullptr;
  unanswerable.Unregister();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
