#pragma once
// A stand-in archiver: the program folder's archiver (share/tavimor/7z/7z) made a script that does
// the real archiver's work for one command and then holds, still running, until the test lets it
// go: a test sees the windows and the progress while the archiver works, and what a Cancel or a
// quit leaves on disk (the archiver's work is done by then, its output in place). Or one that
// prints a given output first and holds before its work: a state of the archiver's progress.

#include "support/ProgramFolder.h"

#include <wx/filefn.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// The stand-in's files in the program folder: its process id while it holds, and the file that
// lets it go.
constexpr char kArchiverHeld[] = "archiver.held";
constexpr char kArchiverGo[] = "archiver.go";

// The stand-in's file of what it prints before it holds (HoldArchiverHavingPrinted).
constexpr char kArchiverPrints[] = "archiver.prints";

// Writes the stand-in: its first run of `command` runs `firstRun` (shell lines, with $d the program
// folder and "hold" the holding until let go); every other command, and every later run, runs the
// real archiver at once.
inline bool WriteStandInArchiver(const ProgramFolder& program, const std::string& command, const std::string& firstRun) {
  std::string folder(program.Path().utf8_str());
  std::string quoted;
  for (const char c : folder) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string script =
      "#!/bin/sh\n"
      "d='" + quoted + "'\n"
      "hold() {\n"
      "  echo $$ > \"$d/" + kArchiverHeld + ".tmp\" && mv \"$d/" + kArchiverHeld + ".tmp\" \"$d/" + kArchiverHeld + "\"\n"
      "  while [ ! -e \"$d/" + kArchiverGo + "\" ]; do sleep 0.02; done\n"
      "  rm -f \"$d/" + kArchiverHeld + "\"\n"
      "}\n"
      "if [ \"$1\" = '" + command + "' ] && [ ! -e \"$d/archiver.ran\" ]; then\n"
      "  : > \"$d/archiver.ran\"\n" +
      firstRun +
      "fi\n"
      "exec 7zz \"$@\"\n";
  for (const char* left : {"archiver.ran", kArchiverHeld, kArchiverGo})
    if (program.Exists(left)) wxRemoveFile(program.Abs(left));
  return program.WriteFile("share/tavimor/7z/7z", script) &&
         chmod(program.Abs("share/tavimor/7z/7z").fn_str(), 0755) == 0;
}

// The archiver's first run of `command` ("a": a backup, "x": a restore's extraction) does that
// command's whole work and then holds until let go, ending then with the real archiver's exit
// code; every other command, and every later run, runs the real archiver at once. False when the
// script could not be written.
inline bool HoldArchiverAfter(const ProgramFolder& program, const std::string& command) {
  return WriteStandInArchiver(program, command,
                              "  7zz \"$@\"; code=$?\n"
                              "  hold\n"
                              "  exit $code\n");
}

// The archiver's first run of `command` prints `printed` on its standard output, as the real one
// prints its log and progress, and holds before any work until let go; then it does the real
// archiver's work. A test sees what the program makes of a state of the archiver's output.
inline bool HoldArchiverHavingPrinted(const ProgramFolder& program, const std::string& command,
                                      const std::string& printed) {
  return program.WriteFile(kArchiverPrints, printed) &&
         WriteStandInArchiver(program, command,
                              std::string("  cat \"$d/") + kArchiverPrints + "\"\n"
                              "  hold\n");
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
