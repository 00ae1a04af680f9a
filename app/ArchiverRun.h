#pragma once
// One run of the archiver as a separate process. The GUI does not wait for it; its end arrives as
// the process's termination on the GUI thread, with the exit code and what it printed.

#include <wx/arrstr.h>
#include <wx/process.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class ArchiverRun : public wxProcess {
 public:
  // Exit code (0 = success) and the process's output (standard output, then standard error).
  using Finished = std::function<void(int exitCode, const wxString& output)>;

  // Starts argv[0] with the other elements as its arguments (no shell, no splitting), in `folder`
  // when it is not empty. `finished` is called once, on the GUI thread, when the process has ended.
  // Returns false when the process could not be started; `finished` is then never called.
  static bool Start(const wxArrayString& argv, const wxString& folder, Finished finished);

 private:
  explicit ArchiverRun(Finished finished);
  ~ArchiverRun() override;

  void OnTerminate(int pid, int status) override;
  void OnDrainTimer(wxTimerEvent& event);
  // Reads whatever the process has written so far, so that it never blocks on a full pipe.
  void Drain();

  Finished m_finished;
  wxTimer m_drainTimer;
  std::string m_out;
  std::string m_err;
};
