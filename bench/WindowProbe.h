#pragma once
// Watches whether the window's thread answers, from a thread of its own, as a desktop's ping does:
// every 10 ms a ping is posted to the window's thread (as an event queued from outside, answered
// when the thread's event loop next runs, also inside a modal dialog's loop), and the time each
// waited for its answer is noted. The longest of these is the longest the window's thread did
// not answer, whatever kept it (a handler that decodes, a lock, a bitmap, a nested wait).

#include <atomic>
#include <memory>
#include <thread>

class WindowProbe {
 public:
  // Starts watching; the toolkit must be running.
  WindowProbe();
  ~WindowProbe();
  WindowProbe(const WindowProbe&) = delete;
  WindowProbe& operator=(const WindowProbe&) = delete;

  // Stops watching: the longest time in milliseconds a ping waited (one still unanswered counts
  // until now).
  long Stop();

 private:
  void Watch();

  std::atomic<bool> m_stop{false};
  std::atomic<long> m_longest{0};
  std::thread m_thread;
};
