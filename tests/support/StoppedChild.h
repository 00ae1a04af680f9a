#pragma once
// A kill test's child process: `work` runs in a child that stops for good at the step `stopAt`
// (work calls the stop function it is handed after each of its steps, with the step's number) and
// is killed there, as the end of the program would cut it off.

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using StopAtStep = std::function<void(size_t step)>;

// 's' when the child was stopped at the step, 'd' when its work ended first, 0 when it said nothing.
inline char RunChildStoppedAt(size_t stopAt, const std::function<void(const StopAtStep& stopHere)>& work) {
  int channel[2];
  if (pipe(channel) != 0) return 0;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const StopAtStep stopHere = [&](size_t step) {
      if (step != stopAt) return;
      ssize_t unused = write(channel[1], "s", 1);
      (void)unused;
      for (;;) pause();
    };
    work(stopHere);
    ssize_t unused = write(channel[1], "d", 1);
    (void)unused;
    _exit(0);
  }
  close(channel[1]);
  char said = 0;
  if (read(channel[0], &said, 1) != 1) said = 0;
  close(channel[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return said;
}
