#pragma once
// A point a worker thread waits at until the test opens it. The wait is for that state, with a
// bound: a test that never opens its gate fails with a word instead of hanging its program.
// A waiter may go on, and its stack go, as soon as Open has set the gate: a gate lives where both
// its opener and its waiter reach it until both are done (the test's scope, never a worker's stack).

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

class Gate {
 public:
  void Open() {
    // Told under the lock: a waiter cannot leave Wait between the state and the word.
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
  }
  bool IsOpen() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
  }
  // Returns once the gate is open, or after `most` with a failure of the test.
  void Wait(std::chrono::milliseconds most = std::chrono::minutes(2)) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_opened.wait_for(lock, most, [this] { return m_open; }))
      ADD_FAILURE() << "a worker waited at a gate the test never opened";
  }

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_opened;
  bool m_open = false;
};
