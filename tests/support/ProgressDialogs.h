#pragma once
// The progress dialog a window waits under (wxProgressDialog, the generic one on GTK): found among
// the shown windows, cancelled as the user's click on its Cancel button does, and watched while
// its job runs, acting at a state or noting every state it comes to.

#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <functional>
#include <vector>

// The progress dialog shown now; null when none is.
inline wxGenericProgressDialog* ShownProgressDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
    if (progress && progress->IsShown()) return progress;
  }
  return nullptr;
}

// Whether the progress dialog offers Cancel now: its button is there and not greyed.
inline bool OffersCancel(wxGenericProgressDialog& progress) {
  wxWindow* cancel = progress.FindWindow(wxID_CANCEL);
  return cancel && cancel->IsEnabled();
}

// Presses Cancel of the progress dialog shown now; false when none is shown.
inline bool CancelProgress() {
  wxGenericProgressDialog* progress = ShownProgressDialog();
  wxWindow* cancel = progress ? progress->FindWindow(wxID_CANCEL) : nullptr;
  if (!cancel) return false;
  Press(cancel);
  return true;
}

// Looks at the shown progress dialog from the window's thread, by a timer, while a job runs under
// it, and does `act` once `ready` holds for it, still inside the job's wait. The timer's ticks are
// themselves events of the window's thread: they come only while it answers. A safety timer fails
// the test when the dialog never came to the awaited state, and calls `giveUp` (which lets a held
// job go on).
class WatchProgress {
 public:
  WatchProgress(std::function<bool(wxGenericProgressDialog&)> ready, std::function<void(wxGenericProgressDialog&)> act,
                std::function<void()> giveUp, int timeoutMilliseconds = 20000)
      : m_ready(std::move(ready)), m_act(std::move(act)), m_giveUp(std::move(giveUp)) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      wxGenericProgressDialog* shown = ShownProgressDialog();
      if (shown) m_lastShown = shown->GetMessage();
      if (!shown || !m_ready(*shown)) return;
      m_timer.Stop();
      m_safety.Stop();
      m_acted = true;
      m_act(*shown);
    });
    m_safety.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      ADD_FAILURE() << "the progress dialog never came to the awaited state; it said last: " << m_lastShown;
      m_timer.Stop();
      if (m_giveUp) m_giveUp();
    });
    m_timer.Start(10);
    m_safety.StartOnce(timeoutMilliseconds);
  }
  WatchProgress(const WatchProgress&) = delete;
  WatchProgress& operator=(const WatchProgress&) = delete;
  bool Acted() const { return m_acted; }

 private:
  std::function<bool(wxGenericProgressDialog&)> m_ready;
  std::function<void(wxGenericProgressDialog&)> m_act;
  std::function<void()> m_giveUp;
  wxTimer m_timer;
  wxTimer m_safety;
  bool m_acted = false;
  wxString m_lastShown;
};

// Notes every state the shown progress dialog comes to while this lives, looked at by a timer of
// the window's thread (so only while that thread answers): its text, its size, where its text
// stands in it, and its bar.
class ProgressStates {
 public:
  struct State {
    wxString text;
    wxSize size;
    wxRect textArea;  // the dialog's text, in the dialog's client area
    wxSize client;
    int value = 0;
    int range = 0;
  };
  ProgressStates() {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_timer.Start(5);
  }
  ProgressStates(const ProgressStates&) = delete;
  ProgressStates& operator=(const ProgressStates&) = delete;
  // Looks at once as well (from a watch that acts at a held state).
  void Look() {
    wxGenericProgressDialog* shown = ShownProgressDialog();
    if (!shown) return;
    State state{shown->GetMessage(), shown->GetSize(), wxRect(), shown->GetClientSize(), shown->GetValue(),
                shown->GetRange()};
    for (wxWindow* child : shown->GetChildren())
      if (auto* text = dynamic_cast<wxStaticText*>(child)) {
        state.textArea = text->GetRect();
        break;
      }
    if (m_states.empty() || m_states.back().text != state.text || m_states.back().size != state.size ||
        m_states.back().value != state.value || m_states.back().range != state.range)
      m_states.push_back(state);
  }
  const std::vector<State>& States() const { return m_states; }

 private:
  wxTimer m_timer;
  std::vector<State> m_states;
};
