#pragma once
// A command line run through the shell: its exit code and what it wrote to its standard output.

#include <cstdio>
#include <string>

#include <sys/wait.h>

struct ShellRun {
  int exitCode;        // -1 when the command did not end by itself
  std::string output;  // its standard output
};

inline ShellRun RunShell(const std::string& command) {
  ShellRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
