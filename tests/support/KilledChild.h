#pragma once
// Plays the program killed at a chosen moment: `work` runs in a child process and calls `stop` at
// the moment; the child then waits there until the parent kills it (SIGKILL, as a crash or a
// power cut would end it). The child touches no window; it ends with _exit when `work` returns.

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Waits until a state that another process brings about holds (a file it writes, its state in
// /proc), looking again every few milliseconds, or until the timeout passes; the condition's last
// value. It handles no events: it also serves in a child process (Driver.h's WaitUntil, which
// handles the windows' events meanwhile, is the one for windows).
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMilliseconds = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits for the end of a child process of this one, for the timeout at the most; one that outlives
// it is killed. True, with its status, when it ended by itself.
inline bool WaitForExit(pid_t child, int timeoutMilliseconds, int* status) {
  // The child's process descriptor becomes readable when it ends: waited for, not looked at.
  const int watch = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (watch >= 0) {
    pollfd ended{watch, POLLIN, 0};
    const int ready = poll(&ended, 1, timeoutMilliseconds);
    close(watch);
    if (ready == 1) return waitpid(child, status, 0) == child;
  } else if (WaitFor([&] { return waitpid(child, status, WNOHANG) == child; }, timeoutMilliseconds)) {
    return true;
  }
  kill(child, SIGKILL);
  waitpid(child, status, 0);
  return false;
}

// True when the child reached `stop` and was killed there; false when `work` ended without it.
inline bool KillChildAtStop(const std::function<void(const std::function<void()>& stop)>& work) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    work([&] {
      ssize_t unused = write(channel[1], "s", 1);
      (void)unused;
      for (;;) pause();
    });
    ssize_t unused = write(channel[1], "d", 1);
    (void)unused;
    _exit(0);
  }
  close(channel[1]);
  char said = 0;
  const bool heard = read(channel[0], &said, 1) == 1;
  close(channel[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return heard && said == 's';
}

// A work of numbered steps (it calls `stopHere` after each with the step's number): killed after
// the step `stopAt`. True when it was killed there; false when the work ended before that step.
using StopAtStep = std::function<void(size_t step)>;
inline bool KillChildAtStep(size_t stopAt, const std::function<void(const StopAtStep& stopHere)>& work) {
  return KillChildAtStop([&](const std::function<void()>& stop) {
    work([&](size_t step) {
      if (step == stopAt) stop();
    });
  });
}

// Kills a work before each of its calls in turn: for n = 1, 2, ... `prepare` runs, then `work`
// runs in a child that is killed at its n-th call of the function it is given, then `afterKill`
// runs with n; until the work ends before its n-th call. The number of calls the work made.
inline size_t KillChildAtEveryCall(const std::function<void()>& prepare,
                                   const std::function<void(const std::function<void()>& call)>& work,
                                   const std::function<void(size_t n)>& afterKill) {
  for (size_t n = 1;; ++n) {
    prepare();
    const bool killed = KillChildAtStep(n, [&](const StopAtStep& stopHere) {
      size_t calls = 0;
      work([&] { stopHere(++calls); });
    });
    if (!killed) return n - 1;
    afterKill(n);
  }
}

// `work` runs in a child process and calls `pause` at the moment; the child waits there until
// Resume lets it go on. The child ends with _exit of what `work` returns; one that is still
// running when the object goes is killed.
class PausedChild {
 public:
  explicit PausedChild(const std::function<int(const std::function<void()>& pause)>& work) {
    int said[2];
    int go[2];
    if (pipe(said) != 0) return;
    if (pipe(go) != 0) {
      close(said[0]);
      close(said[1]);
      return;
    }
    m_child = fork();
    if (m_child == 0) {
      close(said[0]);
      close(go[1]);
      const int code = work([&] {
        ssize_t unused = write(said[1], "p", 1);
        char answer = 0;
        unused = read(go[0], &answer, 1);
        (void)unused;
      });
      _exit(code);
    }
    close(said[1]);
    close(go[0]);
    char first = 0;
    m_paused = m_child > 0 && read(said[0], &first, 1) == 1 && first == 'p';
    close(said[0]);
    m_go = go[1];
  }
  ~PausedChild() {
    // Killed before its pipe closes: the end of the pipe would let a paused child go on (its read
    // returns) and do its own clean-up before the kill arrives.
    if (m_child > 0) {
      kill(m_child, SIGKILL);
      waitpid(m_child, nullptr, 0);
    }
    if (m_go >= 0) close(m_go);
  }
  PausedChild(const PausedChild&) = delete;
  PausedChild& operator=(const PausedChild&) = delete;

  // True when the work reached its pause (false: it ended before, or no child could be made).
  bool Paused() const { return m_paused; }
  // Lets the child go on and waits for its end: its exit code (-1 when it did not exit by itself).
  int Resume() {
    if (m_child <= 0) return -1;
    if (!m_paused) {
      // The child is not reading: a word to it would raise SIGPIPE and end this whole program.
      kill(m_child, SIGKILL);
      waitpid(m_child, nullptr, 0);
      m_child = 0;
      return -1;
    }
    const ssize_t unused = write(m_go, "g", 1);
    (void)unused;
    int status = 0;
    waitpid(m_child, &status, 0);
    m_child = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_child = 0;
  int m_go = -1;
  bool m_paused = false;
};
