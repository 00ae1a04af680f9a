#pragma once
// What the window benchmarks share: the start of the program under a display, the benchmark's
// generated diary made ready in a program folder whose resources are this build's, made the
// working folder, as the program would start in it, and the event loop run and commands given as
// a user's clicks give them.

#include "bench/DiaryGenerator.h"

#include <wx/event.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>

class wxFrame;
class wxWindow;

// The diary of `years` years in <root>/years<N> (seed 20261214): generated unless it is already
// there, current.cfg written, this build's share/tavimor linked; the working folder is changed to
// it. False (and a message on stderr) when it could not be generated.
bool PrepareWindowBenchDiary(const std::string& root, int years, diarygen::Manifest& manifest);

// The start of a window benchmark: its own flags (--years=N, --bench_root=DIR) taken out of the
// command line and Google Benchmark's read, the heap set as the program sets it at start, the
// toolkit started on the display, the diary prepared and a shown main frame made. Returns the exit
// status to end with when a step failed (a message on stderr), else 0.
int StartWindowBench(int& argc, char** argv, const char* program, int& years, std::string& root,
                     diarygen::Manifest& manifest, wxFrame*& mainFrame);

// Runs the event loop for `milliseconds`, or until `done`.
void RunEventLoopFor(int milliseconds, const std::function<bool()>& done = {});

// Every message box or question a road raises is answered at once with its first choice (Yes where
// it asks Yes or No, else OK), so that a road never stops for a user (a file dialog a road answers
// itself).
class AnswerEveryDialog : public wxModalDialogHook {
 public:
  AnswerEveryDialog() { Register(); }
  ~AnswerEveryDialog() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}
};

// A user's command on a control of a window, found by its name.
void Command(wxWindow* top, const char* name, wxEventType type, int value = 0);
