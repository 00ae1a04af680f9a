#pragma once
// Plays the program killed at a chosen moment: `work` runs in a child process and calls `stop` at
// the moment; the child then waits there until the parent kills it (SIGKILL, as a crash or a
// power cut would end it). The child touches no window; it ends with _exit when `work` returns.

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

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
