/*
 * Times how responsive the GUI thread is: a background thread posts a CallAfter ping, waits for it
 * to run, folds the wait into an atomic maximum and pauses before the next ping. Stop ends the
 * loop, joins the thread and returns that maximum.
 */
#include "bench/WindowProbe.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPingEvery = std::chrono::milliseconds(10);
constexpr auto kLookEvery = std::chrono::milliseconds(1);

long MillisecondsSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

// The thread starts in the initializer. m_stop and m_longest are declared before m_thread, so they
// are set before Watch runs.
WindowProbe::WindowProbe() : m_thread([this] { Watch(); }) {}

WindowProbe::~WindowProbe() { Stop(); }

long WindowProbe::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  return m_longest;
}

void WindowProbe::Watch() {
  while (!m_stop) {
    // The answer is a flag of its own: a ping answered after the probe has gone touches only it.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    const Clock::time_point sent = Clock::now();
    wxTheApp->CallAfter([answered] { *answered = true; });
    while (!*answered && !m_stop) std::this_thread::sleep_for(kLookEvery);
    // When Stop interrupts the wait, this still measures up to that moment, so an unanswered ping
    // counts too.
    const long waited = MillisecondsSince(sent);
    long longest = m_longest;
    // This is an atomic maximum: on failure, longest is reloaded. For example, with 12 stored and
    // 30 waited, 30 is written; with 40 stored, the loop ends at once.
    while (waited > longest && !m_longest.compare_exchange_weak(longest, waited)) {
    }
    std::this_thread::sleep_for(kPingEvery);
  }
}
