// A job run on a worker thread under the progress dialog: the steps and texts the worker tells show
// while the window's thread answers, Cancel reaches the worker and is taken away once stopping is no
// longer safe, a question about stopping (a close of the window a command holds) holds the worker
// before that point, and the message boxes the worker's writes asked for are shown once it has ended.

#include "engine/Platform.h"
#include "support/Driver.h"
#include "support/Gate.h"
#include "support/KilledChild.h"
#include "support/ProgressDialogs.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"
#include "ui/DialogKeys.h"
#include "ui/QuitDuringCommand.h"
#include "ui/WorkInBackground.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

wxWindow* CancelButton(wxGenericProgressDialog& shown) { return shown.FindWindow(wxID_CANCEL); }

}  // namespace

TEST(WorkInBackgroundTest, TheWorkersStepsShowWhileTheWindowsThreadAnswers) {
  CallerFrame caller;
  Gate letGo;
  int shownValue = -1, shownRange = -1;
  bool cancelOffered = true;
  const WatchProgress watch(
      [](wxGenericProgressDialog& shown) { return shown.GetMessage() == "Files done: 3 of 8"; },
      [&](wxGenericProgressDialog& shown) {
        // This runs on the window's thread while the worker is held: the windows answer.
        shownValue = shown.GetValue();
        shownRange = shown.GetRange();
        cancelOffered = CancelButton(shown) != nullptr && CancelButton(shown)->IsShown();
        letGo.Open();
      },
      [&] { letGo.Open(); });
  std::thread::id workedOn;
  const bool cancelled = ui::RunWithProgress(caller.frame, {"Work", "Starting"}, [&](Index&, ui::WorkProgress& progress) {
    workedOn = std::this_thread::get_id();
    progress.Tell(3, 8, "Files done: 3 of 8");
    letGo.Wait();
  });
  EXPECT_TRUE(watch.Acted());
  EXPECT_FALSE(cancelled);
  EXPECT_NE(workedOn, std::this_thread::get_id()) << "the work runs away from the window's thread";
  EXPECT_EQ(shownValue, 3);
  EXPECT_EQ(shownRange, 8);
  EXPECT_FALSE(cancelOffered) << "a job that cannot stop offers no Cancel";
  EXPECT_EQ(ShownProgressDialog(), nullptr) << "the dialog goes with the job";
}

TEST(WorkInBackgroundTest, CancelReachesTheWorkerUntilStoppingIsNoLongerSafe) {
  struct Case {
    const char* reason;
    bool stopCancelFirst;
    bool cancelledExpected;
  };
  for (const Case& c :
       {Case{"the user's Cancel stops the job at its next safe point", false, true},
        Case{"once the files that belong together are going in, Cancel is taken away and a press that raced it "
             "counts for nothing",
             true, false}}) {
    SCOPED_TRACE(c.reason);
    CallerFrame caller;
    Gate ready, letGo;
    bool cancelEnabledAfter = true;
    wxString textAfter;
    const WatchProgress watch(
        [&](wxGenericProgressDialog& shown) {
          return ready.IsOpen() && CancelButton(shown) != nullptr && CancelButton(shown)->IsEnabled() != c.stopCancelFirst;
        },
        [&](wxGenericProgressDialog& shown) {
          Press(CancelButton(shown));
          shown.CallAfter([&] {
            if (wxGenericProgressDialog* still = ShownProgressDialog()) {
              cancelEnabledAfter = CancelButton(*still)->IsEnabled();
              textAfter = still->GetMessage();
            }
            letGo.Open();
          });
        },
        [&] { letGo.Open(); });
    bool workerSawCancel = false;
    const bool cancelled = ui::RunWithProgress(
        caller.frame, {"Work", "Unpacking", true, "Cancelling"}, [&](Index&, ui::WorkProgress& progress) {
          const bool mayGoOn = !c.stopCancelFirst || progress.StopCancel();
          EXPECT_TRUE(mayGoOn);
          ready.Open();
          letGo.Wait();
          workerSawCancel = progress.Cancelled();
        });
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(cancelled, c.cancelledExpected);
    EXPECT_EQ(workerSawCancel, c.cancelledExpected);
    EXPECT_FALSE(cancelEnabledAfter) << "no second Cancel, and none once stopping is no longer safe";
    if (c.cancelledExpected) {
      EXPECT_EQ(textAfter, "Cancelling") << "the dialog says it stops";
    }
  }
}

// A close of the window whose close a command holds is asked about with the job's question: while
// that question is open, a worker that comes to where stopping is no longer safe waits there, so
// that the answer still decides. OK stops the job, and the window closes once the command has
// ended; Cancel lets the job pass, and the window stays.
TEST(WorkInBackgroundTest, AWorkerWaitsBeforeItCanNoLongerStopWhileAQuestionAboutStoppingIsOpen) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "OK stops the job" : "Cancel lets the job go on");
    CallerFrame caller;
    // The window's own handling of a close: noted, and refused so that the frame stays for the test.
    bool closed = false;
    caller.frame->Bind(wxEVT_CLOSE_WINDOW, [&closed](wxCloseEvent& event) {
      closed = true;
      event.Veto();
    });
    Gate ready, comeToStopping;
    std::atomic<ui::WorkProgress*> working{nullptr};
    bool waitedWhileAsked = false;
    const auto whileAsked = [&] {
      // The worker comes to where it could no longer stop while the question is open.
      comeToStopping.Open();
      const auto most = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!(waitedWhileAsked = working.load()->Look().waitingAtStopCancel) && std::chrono::steady_clock::now() < most)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    const WatchProgress watch([&](wxGenericProgressDialog&) { return ready.IsOpen(); },
                              [&](wxGenericProgressDialog&) { caller.frame->Close(); },  // as its close box does
                              [&] { comeToStopping.Open(); });
    ui::QuitQuestion question;
    question.text = [](bool mayStop, const wxString&) {
      return mayStop ? wxString("Quit and stop?") : wxString("Quit once done?");
    };
    std::vector<ShownBox> asked;
    bool wentOn = false, cancelled = false;
    {
      const ui::QuitDuringCommand command(caller.frame);
      wxTEST_DIALOG(cancelled = ui::RunWithProgress(caller.frame, {"Work", "Unpacking", true, "Stopping", question},
                                                    [&](Index&, ui::WorkProgress& progress) {
                                                      working = &progress;
                                                      ready.Open();
                                                      comeToStopping.Wait();
                                                      wentOn = progress.StopCancel();
                                                    }),
                    ExpectMessage(&asked, stop ? wxID_OK : wxID_CANCEL, whileAsked));
      EXPECT_FALSE(closed) << "the window stays while the command runs";
    }
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(ShownText(asked), "Quit and stop?|Quit");
    EXPECT_TRUE(waitedWhileAsked) << "the worker waited for the answer";
    EXPECT_EQ(wentOn, !stop);
    EXPECT_EQ(cancelled, stop);
    EXPECT_EQ(closed, stop) << "the window is closed once the command has ended, after OK";
  }
}

TEST(WorkInBackgroundTest, TheBoxesTheWorkerAskedForAreShownOnceItEnded) {
  CallerFrame caller;
  std::vector<ShownBox> shown;
  bool shownDuringWork = true;
  wxTEST_DIALOG(ui::RunWithProgress(caller.frame, {"Work", "Saving"},
                                    [&](Index&, ui::WorkProgress&) {
                                      platform::MessageBox("The diary is in use.", "Tavimor", wxOK);
                                      shownDuringWork = !shown.empty();
                                    }),
                ExpectMessage(&shown));
  EXPECT_FALSE(shownDuringWork);
  EXPECT_EQ(ShownText(shown), "The diary is in use.|Tavimor");
}

// The dialog widens itself for a longer text but not for one of more lines (a cancelling text of
// two short lines after a long one-line step): its text comes to stand clear of the bar all the same.
TEST(WorkInBackgroundTest, ATextOfMoreLinesStandsClearOfTheBar) {
  CallerFrame caller;
  Gate letGo;
  const auto textClearOfTheBar = [](wxGenericProgressDialog& shown) {
    int textBottom = -1, barTop = -1;
    for (wxWindow* child : shown.GetChildren()) {
      if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == shown.GetMessage())
        textBottom = text->GetRect().GetBottom();
      if (dynamic_cast<wxGauge*>(child)) barTop = child->GetRect().GetTop();
    }
    return textBottom >= 0 && barTop > textBottom;
  };
  const WatchProgress watch(
      [&](wxGenericProgressDialog& shown) {
        return shown.GetMessage() == "Stopping.\nNothing kept." && textClearOfTheBar(shown);
      },
      [&](wxGenericProgressDialog&) { letGo.Open(); }, [&] { letGo.Open(); }, 10000);
  ui::RunWithProgress(caller.frame,
                      {"Work", "The first step of the work, told on one long line", true, "Stopping.\nNothing kept."},
                      [&](Index&, ui::WorkProgress& progress) {
                        progress.Cancel();
                        letGo.Wait();
                      });
  EXPECT_TRUE(watch.Acted());
}

// Work beside the windows still going at the program's end is waited for, not left running while
// what it reaches goes; work that has ended is let go when the next starts.
TEST(WorkInBackgroundTest, TheProgramsEndWaitsForWorkBesideTheWindows) {
  Gate started;
  Gate letGo;
  std::atomic<bool> ended{false};
  std::atomic<int> finishedEarlier{0};
  for (int i = 0; i < 3; ++i) ui::RunBesideTheWindows([&finishedEarlier] { ++finishedEarlier; });
  ui::RunBesideTheWindows([&] {
    started.Open();
    letGo.Wait();
    ended = true;
  });
  started.Wait();
  std::atomic<bool> endedWhenWaited{false};
  Gate waited;
  std::thread programsEnd([&] {
    ui::WaitForWorkBesideTheWindows();
    endedWhenWaited = ended.load();
    waited.Open();
  });
  letGo.Open();
  waited.Wait();
  programsEnd.join();
  EXPECT_TRUE(endedWhenWaited) << "the end returned while the work still went on";
  EXPECT_EQ(finishedEarlier, 3);
}

// The keys go where they went before a job once its progress dialog has gone: to the window that
// had the focus, or, when that one went meanwhile, to the dialog that ran the job. Escape pressed
// at the keyboard then closes that dialog.
TEST(WorkInBackgroundTest, AfterAJobTheKeysReachTheDialogThatRanIt) {
  for (const bool fieldGoes : {false, true}) {
    SCOPED_TRACE(fieldGoes ? "the focused field goes during the job" : "the focused field stays");
    CallerFrame caller;
    wxDialog dialog(caller.frame, wxID_ANY, "Dialog", wxDefaultPosition, wxSize(300, 200));
    new wxButton(&dialog, wxID_ANY, "Button", wxPoint(10, 10));
    auto* field = new wxTextCtrl(&dialog, wxID_ANY, wxEmptyString, wxPoint(10, 60));
    ui::CloseOnEscape(&dialog);
    bool focusedBefore = false;
    bool typedIntoField = false;
    // Outlives the job and the call that opens it: the worker goes on once the field is gone.
    Gate gone;
    const int code = RunModal(dialog, [&] {
      field->SetFocus();
      focusedBefore = WaitUntil([field] { return wxWindow::FindFocus() == field; });
      ui::RunWithProgress(&dialog, {"Work", "Working", true}, [&](Index&, ui::WorkProgress&) {
        if (!fieldGoes) return;
        dialog.CallAfter([field, &gone] {
          field->Destroy();
          gone.Open();
        });
        gone.Wait();
      });
      wxUIActionSimulator user;
      if (!fieldGoes) {
        user.Char('a');
        typedIntoField = WaitUntil([field] { return field->GetValue() == "a"; });
      }
      user.Char(WXK_ESCAPE);
    });
    EXPECT_TRUE(focusedBefore);
    EXPECT_EQ(typedIntoField, !fieldGoes) << "a key typed goes into the field that had the focus";
    EXPECT_EQ(code, wxID_CANCEL) << "Escape closed the dialog";
  }
}

namespace {

// Set for the helper process of the test below: the folder it leaves its mark in.
constexpr char kWorkAtTheEndVariable[] = "TAVIMOR_TEST_WORK_AT_THE_END";

// Whether this process's main thread waits in the kernel on a futex, as it does while it joins a
// thread.
bool MainThreadWaits() {
  std::ifstream call("/proc/self/task/" + std::to_string(getpid()) + "/syscall");
  long number = -1;
  return (call >> number) && number == SYS_futex;
}

}  // namespace

// Helper mode of this program (see TheTestProgramsEndWaitsForWorkBesideTheWindows); a plain test run
// skips it. It leaves work beside the windows that goes on after the test, until the program's main
// thread waits for it, and marks its end unless the program's end has begun before.
TEST(WorkLeftAtTheEnd, GoesOnAfterItsTest) {
  wxString folder;
  if (!wxGetEnv(kWorkAtTheEndVariable, &folder)) GTEST_SKIP() << "runs only as the helper process of a test";
  static std::atomic<bool> testOver{false};
  static std::atomic<bool> exiting{false};
  std::atexit([] { exiting = true; });
  const std::string mark = (folder + "/ended").ToStdString();
  ui::RunBesideTheWindows([mark] {
    WaitFor([] { return testOver && (MainThreadWaits() || exiting); }, 60000);
    if (!exiting) std::ofstream(mark) << "ended";
  });
  testOver = true;
}

// The test program's end waits for the work the windows left beside them, as the program's end
// does (a test's export dialog may leave its reading of the records going): the work ends before the
// program does. Played by this program itself in a helper process.
TEST(WorkInBackgroundTest, TheTestProgramsEndWaitsForWorkBesideTheWindows) {
  const ScratchFolder folder("tavimor-work-at-the-end");
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
  pid_t child = 0;
  {
    const ScopedEnv helper(kWorkAtTheEndVariable, wxString::FromUTF8(folder.Path()));
    char filter[] = "--gtest_filter=WorkLeftAtTheEnd.*";
    char* argv[] = {self, filter, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&child, self, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  int status = 0;
  ASSERT_TRUE(WaitForExit(child, 60000, &status)) << "the helper process ended by itself";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(folder.Path() + "/ended")))
      << "the program ended while the work went on";
}
