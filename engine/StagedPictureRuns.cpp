#include "engine/StagedPictureRuns.h"

#include "engine/FileLock.h"
#include "engine/Paths.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

namespace staged_pictures {

const char* const kSuffixes[] = {"_org.txt", "_org.bmp", "_org.gif", "_org.jpg", "_org.pcx", "_org.png",
                                 "_org.pnm", "_org.tga", "_org.xpm", "_dia.txt", "_dia.bmp", "_dia.gif",
                                 "_dia.jpg", "_dia.pcx", "_dia.png", "_dia.pnm", "_dia.tga", "_dia.xpm"};
const size_t kSuffixCount = sizeof(kSuffixes) / sizeof(kSuffixes[0]);

namespace {

const wxString kStem = "memo_img";
const wxString kRunMark = "_run";
const wxString kLockStart = ".memo_img_run";
const wxString kLockEnd = ".lock";
// The marks a run tries for its lock: its process id, then the id with "-1" to "-9".
constexpr int kMarkTries = 10;

bool AllDigits(const wxString& text) {
  if (text.empty()) return false;
  for (wxUniChar c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A run's mark: digits, or digits, "-" and digits.
bool IsRunMark(const wxString& mark) {
  const int dash = mark.Find('-');
  if (dash == wxNOT_FOUND) return AllDigits(mark);
  return AllDigits(mark.Left(static_cast<size_t>(dash))) && AllDigits(mark.Mid(static_cast<size_t>(dash) + 1));
}

wxString LockName(const wxString& mark) { return kLockStart + mark + kLockEnd; }

// The mark of a run's lock file by its name; "" for any other name.
wxString MarkOfLockName(const wxString& name) {
  if (!name.StartsWith(kLockStart) || !name.EndsWith(kLockEnd) ||
      name.length() < kLockStart.length() + kLockEnd.length())
    return wxString();
  const wxString mark = name.Mid(kLockStart.length(), name.length() - kLockStart.length() - kLockEnd.length());
  return IsRunMark(mark) ? mark : wxString();
}

// The mark of a staged picture's file by its name ("memo_img", a window id, "_run", the mark, one of
// the endings); "" for any other name.
wxString MarkOfStagedName(const wxString& name) {
  if (!name.StartsWith(kStem)) return wxString();
  for (const char* suffix : kSuffixes) {
    const wxString ending(suffix);
    if (!name.EndsWith(ending) || name.length() < kStem.length() + ending.length()) continue;
    const wxString middle = name.Mid(kStem.length(), name.length() - kStem.length() - ending.length());
    const int run = middle.Find(kRunMark);
    if (run == wxNOT_FOUND) return wxString();
    wxString window = middle.Left(static_cast<size_t>(run));
    if (window.StartsWith("-")) window.Remove(0, 1);
    const wxString mark = middle.Mid(static_cast<size_t>(run) + kRunMark.length());
    return AllDigits(window) && IsRunMark(mark) ? mark : wxString();
  }
  return wxString();
}

// The names in a folder, hidden ones too; a name that is not text in the file names' encoding is
// left out (no run names a file so).
wxArrayString NamesIn(const wxString& folder) {
  wxArrayString names;
  DIR* listing = opendir(folder.fn_str());
  if (!listing) return names;
  while (const dirent* entry = readdir(listing)) {
    const wxString name(entry->d_name, *wxConvFileName);
    if (!name.empty() && name != "." && name != "..") names.Add(name);
  }
  closedir(listing);
  return names;
}

// Removes the staged pictures of a run: its files by name, plain files only (a link stays, and so
// does what it leads to).
void RemovePicturesOf(const wxString& folder, const wxArrayString& names, const wxString& mark) {
  for (const wxString& name : names) {
    if (MarkOfStagedName(name) != mark) continue;
    const wxString path = folder + "/" + name;
    if (paths::KindOf(path) == paths::Kind::File) unlink(path.fn_str());
  }
}

// The lock this process holds in a folder, with its mark.
struct Run {
  wxString folder;
  wxString mark;
  FileLock lock;
};

struct Runs {
  std::mutex oneAtATime;
  pid_t process = 0;
  std::vector<std::unique_ptr<Run>> held;
};

// This process's runs. Never destroyed: the locks are held until the process ends. A child made by
// fork inherits the parent's descriptors, not its locks' ownership: it lets them go and takes its own.
Runs& TheRuns() {
  static auto* const runs = new Runs;
  if (runs->process != getpid()) {
    runs->held.clear();
    runs->process = getpid();
  }
  return *runs;
}

// Takes a lock for this run in the folder, and clears what an ended run of the same mark left
// there. The run's mark; one no run takes a lock for when no lock could be held.
wxString TakeRun(Runs& runs, const wxString& folder) {
  const wxString pid = wxString::Format("%ld", static_cast<long>(getpid()));
  for (int attempt = 0; attempt < kMarkTries; ++attempt) {
    const wxString mark = attempt == 0 ? pid : wxString::Format("%s-%d", pid, attempt);
    const wxString path = folder + "/" + LockName(mark);
    auto run = std::make_unique<Run>();
    const FileLock::Outcome outcome = run->lock.Take(path, FileLock::Opening::kMade);
    if (outcome == FileLock::Outcome::kNoFile) break;
    // Taken from a run that cleared it away meanwhile: no lock at that name.
    if (outcome != FileLock::Outcome::kTaken || !run->lock.Holds(path)) continue;
    // Holding the mark's lock, this run is the only one that may stage under it: whatever stands
    // under it now was left by a run that ended.
    RemovePicturesOf(folder, NamesIn(folder), mark);
    run->folder = folder;
    run->mark = mark;
    runs.held.push_back(std::move(run));
    return mark;
  }
  return pid + "-0";
}

}  // namespace

wxString BaseOfWindow(int windowId) {
  const wxString folder = wxGetCwd();
  wxString mark;
  {
    Runs& runs = TheRuns();
    std::lock_guard<std::mutex> hold(runs.oneAtATime);
    // A folder that is gone (a test's program folder) needs its lock no more.
    for (auto run = runs.held.begin(); run != runs.held.end();)
      run = wxDirExists((*run)->folder) ? run + 1 : runs.held.erase(run);
    for (const auto& run : runs.held)
      if (run->folder == folder) mark = run->mark;
    if (mark.empty()) mark = TakeRun(runs, folder);
  }
  ClearLeftovers();
  return wxString::Format("%s%d", kStem, windowId) + kRunMark + mark;
}

void ClearLeftovers() {
  const wxString folder = wxGetCwd();
  const wxArrayString names = NamesIn(folder);
  for (const wxString& name : names) {
    const wxString mark = MarkOfLockName(name);
    if (mark.empty()) continue;
    const wxString path = folder + "/" + name;
    // A lock this process holds is refused here like any held one; a link or a file of several
    // names is no run's lock.
    FileLock lock;
    if (lock.Take(path, FileLock::Opening::kExisting) != FileLock::Outcome::kTaken || !lock.Holds(path)) continue;
    RemovePicturesOf(folder, names, mark);
    // The pictures first: cut off here, the lock file leads the next run to what is left.
    unlink(path.fn_str());
  }
}

}  // namespace staged_pictures
