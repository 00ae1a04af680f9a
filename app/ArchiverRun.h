#pragma once
// One run of the archiver as a separate process. The GUI does not wait for it; its end arrives on
// the GUI thread, with the exit code and what it printed. The archiver ends with the program: a
// program that is killed leaves no archiver writing on into the diary folder.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <sys/types.h>

#include <functional>
#include <string>

class ArchiverRun : public wxEvtHandler {
 public:
  // Exit code (0 = success; minus the signal's number when a signal ended it) and the process's
  // output (standard output, then standard error).
  using Finished = std::function<void(int exitCode, const wxString& output)>;

  // Starts argv[0] with the other elements as its arguments (no shell, no splitting), in `folder`
  // when it is not empty. `finished` is called once, on the GUI thread, when the process has ended.
  // Returns false when the process could not be started; `finished` is then never called.
  // Called on the GUI thread: the archiver is ended when the thread that started it ends.
  static bool Start(const wxArrayString& argv, const wxString& folder, Finished finished);

 private:
  explicit ArchiverRun(Finished finished);
  ~ArchiverRun() override;

  void OnPollTimer(wxTimerEvent& event);
  // Reads whatever the process has written so far, so that it never blocks on a full pipe.
  void Drain();

  Finished m_finished;
  wxTimer m_pollTimer;
  pid_t m_pid = -1;
  int m_outFd = -1;
  int m_errFd = -1;
  std::string m_out;
  std::string m_err;
};
