#pragma once
// A job that takes longer than a moment (an import, an export, a restore, the pictures of a save)
// runs on a worker thread of its own while a progress dialog over the window tells how far it is:
// the windows repaint and answer meanwhile, the dialog keeps input to itself.

#include "engine/Index.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class wxEvtHandler;
class wxWindow;

namespace ui {

// What the worker tells the window's thread, and the user's Cancel the other way. Every call is
// safe from either thread.
class WorkProgress {
 public:
  WorkProgress();
  ~WorkProgress();
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  // The worker is at `done` of `total` steps and says `text` (an empty text keeps the last one).
  // With no total the bar only shows that the work goes on.
  void Tell(long done, long total, const wxString& text = wxString());
  // The worker's work comes to where stopping is no longer safe (files that belong together are to
  // be put in place): Cancel is taken away, and a press that races it counts for nothing. False when
  // the user's Cancel came first: then the worker stops instead. While the job is held stoppable
  // (StaysStoppable), this waits until it no longer is. A `textFromHere` is told in the same step,
  // the bar going on without a count until the worker tells one: whoever looks sees the work that
  // can no longer stop named as such, never the one before it.
  bool StopCancel(const wxString& textFromHere = wxString());
  // Whether the user pressed Cancel; the worker stops at its next safe point.
  bool Cancelled() const;

  struct Seen {
    long done = 0;
    long total = 0;
    wxString text;
    bool cancelAllowed = true;
    bool waitingAtStopCancel = false;  // the worker waits in StopCancel while the job is held stoppable
  };
  Seen Look() const;
  // The user's Cancel (or a quit that stops the job), while it is offered.
  void Cancel();

  // While one lives (a question whether to stop the job is open), the job stays where it may still
  // stop: a worker that comes to StopCancel waits there until the last one has gone, so that an
  // answer that stops the job still can.
  class StaysStoppable {
   public:
    explicit StaysStoppable(WorkProgress& progress);
    ~StaysStoppable();
    StaysStoppable(const StaysStoppable&) = delete;
    StaysStoppable& operator=(const StaysStoppable&) = delete;

   private:
    WorkProgress& m_progress;
  };

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// What a close asks while a job of the command runs on a worker (ui/QuitDuringCommand.h), by
// whether the job may still stop (its Cancel is still offered) and by the text its progress dialog
// shows behind the question (the worker may have told a newer one meanwhile: the question names what
// the user sees); and how an OK stops it while it may (by default as its Cancel does).
struct QuitQuestion {
  std::function<wxString(bool mayStop, const wxString& shown)> text;
  std::function<void()> stop;
};

// The dialog's texts and whether it offers Cancel.
struct WorkDialog {
  WorkDialog(const wxString& caption, const wxString& text, bool cancellable = false,
             const wxString& cancellingText = wxString(), QuitQuestion quitQuestion = {})
      : caption(caption),
        text(text),
        cancellable(cancellable),
        cancellingText(cancellingText),
        quitQuestion(std::move(quitQuestion)) {}
  wxString caption;
  wxString text;            // shown until the worker tells anything
  bool cancellable;
  wxString cancellingText;  // shown once Cancel was pressed (or the job was cancelled otherwise), until the worker has ended
  // While a command holds the close of the window the dialog stands over (QuitDuringCommand: the
  // main frame, or the frame a dialog of the command was opened from), that window keeps its close
  // box meanwhile, and what it holds (menu bar, tool bar, panels) takes no input. A close of it is
  // asked about with this question from the dialog's wait, while the job stays stoppable
  // (WorkProgress::StaysStoppable); without a question, it waits for the command.
  QuitQuestion quitQuestion;
  // Texts the worker will tell, each at its widest (its counts at their largest): the dialog is
  // made as wide as the widest of them (and of the two above) from the start, and keeps that width
  // as its text changes. Left empty, it widens for a longer text as that comes.
  std::vector<wxString> widestTexts;
};

// Runs `work` on a worker thread with an Index of its own under the progress dialog over `parent`.
// A Cancel that comes from elsewhere (WorkProgress::Cancel, from a handler that runs meanwhile) shows
// as the dialog's own does. Returns once the work has ended; then the message boxes the worker's writes asked for (the diary's
// lock refused, say) are shown, and the keys go back to the window that had the focus (or to
// `parent` when that one has gone). Whether the user pressed Cancel. What `work` refers to stays
// untouched by the window's thread until this returns.
bool RunWithProgress(wxWindow* parent, const WorkDialog& dialog,
                     const std::function<void(Index&, WorkProgress&)>& work);

// Work that no window waits for (a reading a dialog takes when it arrives) runs on a thread of its
// own. The program's end waits for every such thread (WaitForWorkBesideTheWindows), so that none
// still reads while what it reaches goes away.
void RunBesideTheWindows(std::function<void()> work);
// Waits until the work RunBesideTheWindows started has ended; called at the program's end, once its
// windows have gone.
void WaitForWorkBesideTheWindows();

// Work whose outcome a window takes once it is done, while the window is already up and answers
// (the records a window opens on, read meanwhile): `work` runs beside the windows
// (RunBesideTheWindows), the message boxes its engine calls ask for held; then, while this lives,
// `arrived` runs on the window's thread through `owner`'s queue, the held messages shown first over
// the owner. Once this has gone (its window closed, its outcome no longer wanted), the work ends by
// itself and hands it to no one. What `work` writes is the window's thread's only from `arrived` on.
class WorkForAWindow {
 public:
  WorkForAWindow(wxEvtHandler* owner, std::function<void()> work, std::function<void()> arrived);
  // The work begun before its window stands (it reads while the window builds its controls); its
  // outcome waits until GiveTo names the window.
  explicit WorkForAWindow(std::function<void()> work);
  void GiveTo(wxEvtHandler* owner, std::function<void()> arrived);
  ~WorkForAWindow();
  WorkForAWindow(const WorkForAWindow&) = delete;
  WorkForAWindow& operator=(const WorkForAWindow&) = delete;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

// Called on the thread of each WorkForAWindow before its work (tests hold it there); none by default.
void SetWorkForAWindowHook(const std::function<void()>& hook);

}  // namespace ui
