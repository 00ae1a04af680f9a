#include "ui/WorkInBackground.h"

#include "engine/Platform.h"
#include "ui/QuitDuringCommand.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ui {

struct WorkProgress::State {
  mutable std::mutex mutex;
  std::condition_variable stoppableEnded;
  Seen seen;
  int keptStoppable = 0;
  std::atomic<bool> cancelled{false};
};

WorkProgress::WorkProgress() : m_state(std::make_unique<State>()) {}
WorkProgress::~WorkProgress() = default;

void WorkProgress::Tell(long done, long total, const wxString& text) {
  std::lock_guard<std::mutex> hold(m_state->mutex);
  m_state->seen.done = done;
  m_state->seen.total = total;
  if (!text.empty()) m_state->seen.text = text;
}

bool WorkProgress::StopCancel(const wxString& textFromHere) {
  std::unique_lock<std::mutex> hold(m_state->mutex);
  if (m_state->keptStoppable > 0) {
    m_state->seen.waitingAtStopCancel = true;
    m_state->stoppableEnded.wait(hold, [this] { return m_state->keptStoppable == 0; });
    m_state->seen.waitingAtStopCancel = false;
  }
  if (m_state->cancelled) return false;
  m_state->seen.cancelAllowed = false;
  if (!textFromHere.empty()) {
    m_state->seen.text = textFromHere;
    m_state->seen.done = m_state->seen.total = 0;
  }
  return true;
}

bool WorkProgress::Cancelled() const { return m_state->cancelled; }

void WorkProgress::Cancel() {
  std::lock_guard<std::mutex> hold(m_state->mutex);
  if (m_state->seen.cancelAllowed) m_state->cancelled = true;
}

WorkProgress::StaysStoppable::StaysStoppable(WorkProgress& progress) : m_progress(progress) {
  std::lock_guard<std::mutex> hold(m_progress.m_state->mutex);
  ++m_progress.m_state->keptStoppable;
}

WorkProgress::StaysStoppable::~StaysStoppable() {
  {
    std::lock_guard<std::mutex> hold(m_progress.m_state->mutex);
    --m_progress.m_state->keptStoppable;
  }
  m_progress.m_state->stoppableEnded.notify_all();
}

WorkProgress::Seen WorkProgress::Look() const {
  std::lock_guard<std::mutex> hold(m_state->mutex);
  return m_state->seen;
}

namespace {

// While it lives, a top-level window that a progress dialog disabled takes its close box again:
// the window is enabled, what it holds is not. Its close is handled by the command that holds it
// (QuitDuringCommand). The toolkit hands a frame no close box while a modal dialog is open (the
// import's dialog, whose job this may be), but a dialog's it does: the window counts as a dialog
// meanwhile.
class CloseBoxKept {
 public:
  explicit CloseBoxKept(wxWindow* window) {
    if (!window || window->IsThisEnabled()) return;
    std::vector<wxWindow*> held(window->GetChildren().begin(), window->GetChildren().end());
    // A frame's menu bar, whether or not the toolkit lists it among its children.
    if (auto* frame = dynamic_cast<wxFrame*>(window))
      if (frame->GetMenuBar() && std::find(held.begin(), held.end(), frame->GetMenuBar()) == held.end())
        held.push_back(frame->GetMenuBar());
    for (wxWindow* child : held) {
      if (child->IsTopLevel() || !child->IsThisEnabled()) continue;
      child->Disable();
      m_disabled.emplace_back(child);
    }
    m_extraStyle = window->GetExtraStyle();
    window->SetExtraStyle(m_extraStyle | wxTOPLEVEL_EX_DIALOG);
    window->Enable();
    m_window = window;
  }
  ~CloseBoxKept() {
    for (const wxWeakRef<wxWindow>& child : m_disabled)
      if (child) child->Enable();
    if (!m_window) return;
    m_window->SetExtraStyle(m_extraStyle);
    // Disabled again for the progress dialog, which enables it as it goes.
    m_window->Disable();
  }
  CloseBoxKept(const CloseBoxKept&) = delete;
  CloseBoxKept& operator=(const CloseBoxKept&) = delete;

 private:
  wxWeakRef<wxWindow> m_window;
  long m_extraStyle = 0;
  std::vector<wxWeakRef<wxWindow>> m_disabled;
};

// While it lives, a close of `window` (the progress dialog, or the dialog of the command that the
// job runs over: the import's) goes the way of the close of the window the command holds
// (QuitDuringCommand): the window manager hands Alt+F4 to whichever window has the keys, and a
// keyboard user's close is the close box's. The job's own Cancel stays with its button.
class CloseGoesToHeldWindow {
 public:
  CloseGoesToHeldWindow(wxWindow* window, QuitDuringCommand* quit) : m_window(window), m_quit(quit) {
    if (m_window && m_quit) m_window->Bind(wxEVT_CLOSE_WINDOW, &CloseGoesToHeldWindow::OnClose, this);
  }
  ~CloseGoesToHeldWindow() {
    if (m_window && m_quit) m_window->Unbind(wxEVT_CLOSE_WINDOW, &CloseGoesToHeldWindow::OnClose, this);
  }
  CloseGoesToHeldWindow(const CloseGoesToHeldWindow&) = delete;
  CloseGoesToHeldWindow& operator=(const CloseGoesToHeldWindow&) = delete;

 private:
  void OnClose(wxCloseEvent& event) {
    wxWindow* held = m_quit->Window();
    if (!event.CanVeto() || !held) return event.Skip();
    event.Veto();
    held->Close();
  }

  wxWeakRef<wxWindow> m_window;
  QuitDuringCommand* m_quit;
};

// Makes the dialog as wide as the widest of the texts it is to show (as the screen allows), so that
// it keeps one width: the dialog widens itself for a longer text, never narrows, and a dialog whose
// width jumps as its text changes is hard to read.
void MakeWideEnoughFor(wxGenericProgressDialog& shown, const WorkDialog& dialog) {
  if (dialog.widestTexts.empty()) return;
  // The dialog's text is its first static text.
  wxStaticText* label = nullptr;
  for (wxWindow* child : shown.GetChildren())
    if ((label = dynamic_cast<wxStaticText*>(child))) break;
  if (!label) return;
  std::vector<wxString> texts = dialog.widestTexts;
  texts.push_back(dialog.text);
  texts.push_back(dialog.cancellingText);
  int widest = 0;
  for (const wxString& text : texts)
    for (const wxString& line : wxSplit(text, '\n', '\0')) widest = std::max(widest, label->GetTextExtent(line).x);
  const int displayIndex = wxDisplay::GetFromWindow(&shown);
  const wxRect area = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetClientArea();
  const int around = shown.GetSize().x - label->GetSize().x;
  widest = std::min(widest, area.width - around);
  if (widest <= label->GetSize().x) return;
  label->SetMinSize(wxSize(widest, label->GetMinSize().y));
  shown.Fit();
  shown.Centre(wxCENTER_FRAME | wxBOTH);
}

// Gives the keys back where they went before the progress dialog took them: to the window that had
// the focus, or, when it went meanwhile (or can take no keys), to the window the job ran over. The
// toolkit gives them back to neither: the control lost its focus when the dialog disabled it, and
// its top-level window the input focus when the dialog went.
void GiveFocusBack(wxWindow* hadFocus, wxWindow* ranOver) {
  wxWindow* target = hadFocus && hadFocus->IsShownOnScreen() && hadFocus->IsEnabled() ? hadFocus : ranOver;
  if (!target || !target->IsShownOnScreen()) return;
  if (wxWindow* top = wxGetTopLevelParent(target)) top->Raise();
  if (!target->IsTopLevel()) {
    target->SetFocus();
    return;
  }
  // A top-level window hands the focus to its first control that takes it. The toolkit's own way
  // finds none while the window manager has not yet given the window back its focus (after a file
  // chooser and a progress dialog long enough to take it): then the first child that takes keys is
  // given them, and a panel among them passes them to its own first control.
  if (target->NavigateIn()) return;
  for (wxWindow* child : target->GetChildren()) {
    if (child->IsTopLevel() || !child->AcceptsFocusFromKeyboard()) continue;
    child->SetFocus();
    return;
  }
}

}  // namespace

bool RunWithProgress(wxWindow* parent, const WorkDialog& dialog,
                     const std::function<void(Index&, WorkProgress&)>& work) {
  // A window that closes meanwhile (a close nothing could veto) leaves the messages no parent.
  const wxWeakRef<wxWindow> parentLeft(parent);
  const wxWeakRef<wxWindow> hadFocus(wxWindow::FindFocus());
  WorkProgress progress;
  // A close of the window a command holds is asked about from the dialog's wait; one that waits
  // already holds the job stoppable from its start.
  QuitDuringCommand* const quit = QuitDuringCommand::Of(parent);
  QuitDuringCommand::Job quitting(quit, dialog.quitQuestion, progress);
  std::atomic<bool> finished{false};
  std::vector<platform::HeldMessages::Message> messages;
  std::thread worker([&work, &progress, &finished, &messages, index = Index()]() mutable {
    {
      platform::HeldMessages held;
      work(index, progress);
      messages = held.Kept();
    }
    finished = true;
  });

  {
    // A range of 1 until the worker tells one: the bar pulses meanwhile.
    int range = 1;
    wxProgressDialog shown(dialog.caption, dialog.text, range, parent,
                           wxPD_APP_MODAL | wxPD_AUTO_HIDE | (dialog.cancellable ? wxPD_CAN_ABORT : 0));
    platform::LabelCancelButton(&shown);
    MakeWideEnoughFor(shown, dialog);
    wxWindow* cancel = shown.FindWindow(wxID_CANCEL);
    // A click reaches the worker at once, not at the dialog's next update: a worker that comes to
    // where stopping is no longer safe meanwhile would take it for no click at all.
    if (cancel)
      cancel->Bind(wxEVT_BUTTON, [&progress](wxCommandEvent& event) {
        progress.Cancel();
        event.Skip();
      });
    const CloseBoxKept closeBox(quit ? quit->Window() : nullptr);
    // The dialog of the command the job runs over (the import's) keeps its close box too.
    wxWindow* const ranOver = parent ? wxGetTopLevelParent(parent) : nullptr;
    const bool between = quit && ranOver && ranOver != quit->Window();
    const CloseBoxKept ranOverCloseBox(between ? ranOver : nullptr);
    const CloseGoesToHeldWindow ranOverClose(between ? ranOver : nullptr, quit);
    const CloseGoesToHeldWindow progressClose(&shown, quit);
    wxString lastText = dialog.text;
    bool toldCancelling = false;
    size_t shownLines = dialog.text.Freq('\n') + 1;
    // Shows what the worker told last.
    const auto show = [&] {
      const WorkProgress::Seen seen = progress.Look();
      if (cancel && !seen.cancelAllowed && cancel->IsEnabled()) cancel->Disable();
      if (!progress.Cancelled()) {
        if (!seen.text.empty()) lastText = seen.text;
        bool goOn;
        if (seen.total > 0) {
          if (seen.total != range) shown.SetRange(range = static_cast<int>(std::min<long>(seen.total, INT32_MAX)));
          // The bar stays short of its end, where the dialog would hide itself.
          goOn = shown.Update(static_cast<int>(std::min<long>(seen.done, range - 1)), lastText);
        } else {
          goOn = shown.Pulse(lastText);
        }
        if (!goOn) {
          // A click the worker was not told of: one it came too late for goes for nothing, and
          // the dialog goes on without Cancel.
          progress.Cancel();
          shown.Resume();
          if (cancel) cancel->Disable();
        }
      }
      // Once the worker is to stop, the dialog says so until it has.
      if (progress.Cancelled() && !toldCancelling) {
        toldCancelling = true;
        shown.Resume();
        if (cancel) cancel->Disable();
        shown.Pulse(dialog.cancellingText.empty() ? lastText : dialog.cancellingText);
      }
      // The dialog widens itself for a longer text, not for one of more lines: it is made as tall.
      const size_t lines = shown.GetMessage().Freq('\n') + 1;
      if (lines > shownLines) {
        shownLines = lines;
        shown.Fit();
      }
    };
    while (!finished) {
      show();
      // The windows repaint and take their own pictures meanwhile; the dialog keeps input to itself.
      wxTheApp->Yield(true);
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(40);
      else wxMilliSleep(20);
      // Here no handling of the toolkit's events is under way: a question may be asked. A close
      // that came as the job ended waits for the command's end. The dialog behind the question
      // shows the work as it is when asked: the question names that work.
      if (finished) break;
      if (quit && quit->CloseWaits()) show();
      quitting.AskWhenCloseWaits(shown.GetMessage());
    }
  }
  // The worker has told its end: all that is left of it is its return.
  worker.join();
  for (const platform::HeldMessages::Message& held : messages)
    platform::MessageBox(held.text, held.caption, wxOK | wxCENTRE, parentLeft);
  GiveFocusBack(hadFocus, parentLeft);
  return progress.Cancelled();
}

namespace {

// The threads RunBesideTheWindows started, each with whether its work has ended.
struct BesideTheWindows {
  std::mutex mutex;
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};

BesideTheWindows& Beside() {
  // Never destroyed: the program's end waits for the threads, not for the order of statics.
  static auto* const beside = new BesideTheWindows;
  return *beside;
}

}  // namespace

void RunBesideTheWindows(std::function<void()> work) {
  BesideTheWindows& beside = Beside();
  const std::lock_guard<std::mutex> lock(beside.mutex);
  // Threads whose work has ended are let go here, so that the list holds only those at work.
  auto& threads = beside.threads;
  for (auto thread = threads.begin(); thread != threads.end();) {
    if (!*thread->second) {
      ++thread;
      continue;
    }
    thread->first.join();
    thread = threads.erase(thread);
  }
  auto ended = std::make_shared<std::atomic<bool>>(false);
  threads.emplace_back(std::thread([work = std::move(work), ended] {
                         // Such work reads diaries: its heap takes huge pages as the window's does.
                         platform::AdviseHugePagesInThreadHeap();
                         work();
                         *ended = true;
                       }),
                       ended);
}

void WaitForWorkBesideTheWindows() {
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
  {
    const std::lock_guard<std::mutex> lock(Beside().mutex);
    threads.swap(Beside().threads);
  }
  for (auto& thread : threads) thread.first.join();
}

namespace {

std::mutex g_workForAWindowHookMutex;
std::function<void()> g_workForAWindowHook;

void RunWorkForAWindowHook() {
  std::function<void()> hook;
  {
    const std::lock_guard<std::mutex> lock(g_workForAWindowHookMutex);
    hook = g_workForAWindowHook;
  }
  if (hook) hook();
}

}  // namespace

void SetWorkForAWindowHook(const std::function<void()>& hook) {
  const std::lock_guard<std::mutex> lock(g_workForAWindowHookMutex);
  g_workForAWindowHook = hook;
}

// What the work's thread and its window share: the window is forgotten when the work's owner goes.
struct WorkForAWindow::State {
  std::mutex mutex;
  bool ended = false;  // the work has ended; its outcome waits for a window or is on its way
  bool dropped = false;  // no window will take the outcome
  wxEvtHandler* owner = nullptr;
  std::function<void()> arrived;
  std::vector<platform::HeldMessages::Message> messages;
};

namespace {

// Queues the outcome to its window; the state's lock is held.
void HandOver(const std::shared_ptr<WorkForAWindow::State>& state) {
  state->owner->CallAfter([state] {
    wxEvtHandler* owner;
    std::function<void()> arrived;
    {
      const std::lock_guard<std::mutex> lock(state->mutex);
      owner = state->owner;
      arrived = state->arrived;
    }
    if (!owner) return;
    for (const platform::HeldMessages::Message& message : state->messages)
      platform::MessageBox(message.text, message.caption, wxOK | wxCENTRE, dynamic_cast<wxWindow*>(owner));
    arrived();
  });
}

}  // namespace

WorkForAWindow::WorkForAWindow(std::function<void()> work) : m_state(std::make_shared<State>()) {
  RunBesideTheWindows([state = m_state, work = std::move(work)] {
    RunWorkForAWindowHook();
    std::vector<platform::HeldMessages::Message> messages;
    {
      platform::HeldMessages held;
      work();
      messages = held.Kept();
    }
    // Handed over under the lock, so that an owner going meanwhile either gets it queued (and drops
    // it with its queue) or is no longer asked.
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->messages = std::move(messages);
    state->ended = true;
    if (state->owner) HandOver(state);
  });
}

WorkForAWindow::WorkForAWindow(wxEvtHandler* owner, std::function<void()> work, std::function<void()> arrived)
    : WorkForAWindow(std::move(work)) {
  GiveTo(owner, std::move(arrived));
}

void WorkForAWindow::GiveTo(wxEvtHandler* owner, std::function<void()> arrived) {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_state->dropped) return;
  m_state->owner = owner;
  m_state->arrived = std::move(arrived);
  if (m_state->ended) HandOver(m_state);
}

WorkForAWindow::~WorkForAWindow() {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->dropped = true;
  m_state->owner = nullptr;
  m_state->arrived = nullptr;
}

}  // namespace ui
