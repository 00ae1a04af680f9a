#pragma once
// A stand-in archiver: the program folder's archiver (share/tavimor/7z/7z) made a script that does
// the real archiver's work for one command and then holds, still running, until the test lets it
// go: a test sees the windows and the progress while the archiver works, and what a Cancel or a
// quit leaves on disk (the archiver's work is done by then, its output in place).

#include "support/ProgramFolder.h"

#include <wx/filefn.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// The stand-in's files in the program folder: its process id while it holds, and the file that
// lets it go.
constexpr char kArchiverHeld[] = "archiver.held";
constexpr char kArchiverGo[] = "archiver.go";

// The archiver's first run of `command` ("a": a backup, "x": a restore's extraction) does that
// command's whole work and then holds until let go, ending then with the real archiver's exit
// code; every other command, and every later run, runs the real archiver at once. False when the
// script could not be written.
inline bool HoldArchiverAfter(const ProgramFolder& program, const std::string& command) {
  std::string folder(program.Path().utf8_str());
  std::string quoted;
  for (const char c : folder) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string script =
      "#!/bin/sh\n"
      "d='" + quoted + "'\n"
      "if [ \"$1\" = '" + command + "' ] && [ ! -e \"$d/archiver.ran\" ]; then\n"
      "  : > \"$d/archiver.ran\"\n"
      "  7zz \"$@\"; code=$?\n"
      "  echo $$ > \"$d/" + kArchiverHeld + ".tmp\" && mv \"$d/" + kArchiverHeld + ".tmp\" \"$d/" + kArchiverHeld + "\"\n"
      "  while [ ! -e \"$d/" + kArchiverGo + "\" ]; do sleep 0.02; done\n"
      "  rm -f \"$d/" + kArchiverHeld + "\"\n"
      "  exit $code\n"
      "fi\n"
      "exec 7zz \"$@\"\n";
  for (const char* left : {"archiver.ran", kArchiverHeld, kArchiverGo})
    if (program.Exists(left)) wxRemoveFile(program.Abs(left));
  return program.WriteFile("share/tavimor/7z/7z", script) &&
         chmod(program.Abs("share/tavimor/7z/7z").fn_str(), 0755) == 0;
}

// The process id of the stand-in while it holds; 0 when it does not.
inline pid_t HeldArchiver(const ProgramFolder& program) {
  const std::string text = program.ReadFile(kArchiverHeld);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

// Lets a held stand-in go on.
inline bool LetArchiverGo(const ProgramFolder& program) { return program.WriteFile(kArchiverGo, ""); }

// True while a process of that id runs (one ended and not yet reaped counts as ended).
inline bool ProcessRuns(pid_t pid) {
  const std::string stat = ReadBytes(wxString::Format("/proc/%d/stat", static_cast<int>(pid)));
  const size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}
