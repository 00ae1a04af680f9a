#pragma once
// A quit of the program while one of its commands runs (a backup, a restore, an import): the main
// frame's close, from its close box or "Quit", is neither lost nor closes the frame under the
// command, whatever moment of the command it comes at.

#include "ui/WorkInBackground.h"

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <memory>

namespace ui {

// Holds the close of a window (the main frame) for a command's time, from its start to its end.
// A close that may be refused is refused and noted. While a job of the command runs under a
// progress dialog (RunWithProgress over the window or a dialog opened from it) and has a question,
// the close is asked about at once ("Quit"): OK stops the job where it may still stop, or lets it
// finish once it no longer may; Cancel keeps the job going and forgets the close. A close at any
// other moment of the command (before its job, while one of its own questions is open, after its
// job) waits for the next job's question, or, when none comes, for the command's end. The answer
// is kept: once OK was given no further close is asked about. A close that cannot be refused (the
// session ends) goes on at once.
class QuitDuringCommand {
 public:
  // Holds the close of the top-level window `window` lies in; a null window holds nothing, nor does
  // a command inside one that holds the same window's close already.
  explicit QuitDuringCommand(wxWindow* window);
  // The command has ended and told its end: the window closes now when the user chose to quit, or
  // when a close came that no question took.
  ~QuitDuringCommand();
  QuitDuringCommand(const QuitDuringCommand&) = delete;
  QuitDuringCommand& operator=(const QuitDuringCommand&) = delete;

  // The command holding the close of the top-level window `window` is or lies in, or of a window
  // it was opened from (the main frame above a dialog of a command); null when none does.
  static QuitDuringCommand* Of(wxWindow* window);

  // The window whose close is held (null once it has gone).
  wxWindow* Window() const { return m_window; }
  // Whether the user chose to quit: the command ends where it can, and a dialog of it closes once
  // it has told what its job came to.
  bool QuitChosen() const { return m_quitChosen; }
  // Whether a close came that is still to be asked about.
  bool CloseWaits() const { return m_closeWaits; }

  // A job of the command with a question runs on a worker under a progress dialog, for its time
  // (RunWithProgress). From the moment a close comes (or from the job's start, when one waits
  // already) until it is asked about, the job does not pass the point where it could no longer
  // stop (WorkProgress::StaysStoppable): the question is that of the moment the user closed.
  class Job {
   public:
    Job(QuitDuringCommand* quit, const QuitQuestion& question, WorkProgress& progress);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // Asks about the close that waits, from the dialog's wait on the window's thread, the dialog
    // showing `shown`. A close that comes while the question is open is the same close.
    void AskWhenCloseWaits(const wxString& shown);

   private:
    QuitDuringCommand* m_quit;
    const QuitQuestion& m_question;
    WorkProgress& m_progress;
  };

 private:
  void OnClose(wxCloseEvent& event);
  // Keeps the running job stoppable while a close waits for its question.
  void HoldJob();

  wxWeakRef<wxWindow> m_window;
  bool m_closeWaits = false;
  bool m_asking = false;
  bool m_quitChosen = false;
  WorkProgress* m_job = nullptr;
  std::unique_ptr<WorkProgress::StaysStoppable> m_jobHeld;
};

}  // namespace ui
