#pragma once
// One run of the archiver as a separate process, waited for by the thread that starts it: a
// worker, so that the window's thread never waits for the archiver. The archiver ends with that
// thread, and so with the program: a program that is killed leaves no archiver writing on into the
// diary folder or the backup folder.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace archive {

// How a run ended.
struct RunEnd {
  bool started = false;  // false when the process could not be started (nothing else is set then)
  bool stopped = false;  // ended because the watch asked for it
  // Exit code (0 = success; minus the signal's number when a signal ended it).
  int exitCode = -1;
  // What the process printed: its standard output, then its standard error.
  wxString output;
};

// Called about every 50 ms while the archiver runs, with what it has printed on its standard output
// so far; false ends the archiver (and whatever it started) at once.
using RunWatch = std::function<bool(const std::string& printedSoFar)>;

// Starts argv[0] with the other elements as its arguments (no shell, no splitting), in `folder`
// when it is not empty, and waits until it has ended. Never on the window's thread.
RunEnd RunArchiver(const wxArrayString& argv, const wxString& folder, const RunWatch& watch = {});

// How many lines of the archiver's log (its switch -bb1) name a file (not a folder) with `mark`:
// "+" a file taken into an archive, "T" a file tested, "-" a file extracted.
size_t FilesLogged(const std::string& printed, char mark);
// The names of the files (not folders) that lines of the log name with `mark`, as printed, read
// from `from` on; `from` moves past the last line printed whole, so that the next call reads on
// from there. A 7z archive's packing names every file long before it has taken its bytes.
std::vector<std::string> FilesLoggedFrom(const std::string& printed, char mark, size_t& from);
// Whether the archiver has told that its work ended well ("Everything is Ok"): every file it named
// is done, whatever its last progress figure said (it prints none at 100%).
bool WorkEndedWell(const std::string& printed);
// How far the archiver is by the bytes of its work, from the figures its progress (its switch -bsp1)
// prints and rubs out with backspaces (" 45% 12"): the highest percent printed so far, or -1 while
// none was. A large file moves it while the count of files stands still. The figures it prints
// while it opens an archive (" 81% 4096 Open": its list of entries read) are not its work's.
int PercentDone(const std::string& printed);

}  // namespace archive
