#include "ui/WorkInBackground.h"

#include "engine/Platform.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ui {

struct WorkProgress::State {
  mutable std::mutex mutex;
  Seen seen;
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

bool WorkProgress::StopCancel() {
  std::lock_guard<std::mutex> hold(m_state->mutex);
  if (m_state->cancelled) return false;
  m_state->seen.cancelAllowed = false;
  return true;
}

bool WorkProgress::Cancelled() const { return m_state->cancelled; }

void WorkProgress::Cancel() {
  std::lock_guard<std::mutex> hold(m_state->mutex);
  if (m_state->seen.cancelAllowed) m_state->cancelled = true;
}

WorkProgress::Seen WorkProgress::Look() const {
  std::lock_guard<std::mutex> hold(m_state->mutex);
  return m_state->seen;
}

bool RunWithProgress(wxWindow* parent, const WorkDialog& dialog,
                     const std::function<void(Index&, WorkProgress&)>& work) {
  WorkProgress progress;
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
    wxWindow* cancel = shown.FindWindow(wxID_CANCEL);
    // The toolkit labels its own button in the system's language, not in the diary's.
    if (cancel) cancel->SetLabel(_("Cancel"));
    // A click reaches the worker at once, not at the dialog's next update: a worker that comes to
    // where stopping is no longer safe meanwhile would take it for no click at all.
    if (cancel)
      cancel->Bind(wxEVT_BUTTON, [&progress](wxCommandEvent& event) {
        progress.Cancel();
        event.Skip();
      });
    wxString lastText = dialog.text;
    bool toldCancelling = false;
    while (!finished) {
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
      // The windows repaint and take their own pictures meanwhile; the dialog keeps input to itself.
      wxTheApp->Yield(true);
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(40);
      else wxMilliSleep(20);
    }
  }
  // The worker has told its end: all that is left of it is its return.
  worker.join();
  for (const platform::HeldMessages::Message& held : messages)
    platform::MessageBox(held.text, held.caption, wxOK | wxCENTRE, parent);
  return progress.Cancelled();
}

}  // namespace ui
