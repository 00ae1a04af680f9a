#pragma once
// Everything below a folder as it stands, links not followed: each entry by its path inside the
// folder (UTF-8), with a file's bytes, a link's text, or the mark of a folder or of anything else. Two snapshots
// compare equal only when nothing was made, removed, moved or rewritten there; SnapshotChanges
// names what differs.

#include "support/ProgramFolder.h"

#include <wx/dir.h>
#include <wx/string.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

using Snapshot = std::map<std::string, std::string>;

inline void AddToSnapshot(const wxString& base, const wxString& relative, Snapshot& into) {
  wxDir dir(relative.empty() ? base : base + "/" + relative);
  if (!dir.IsOpened()) return;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    const wxString path = relative.empty() ? name : relative + "/" + name;
    const wxString full = base + "/" + path;
    const std::string key(path.utf8_str());
    struct stat info {};
    if (lstat(full.fn_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      char text[4096];
      const ssize_t length = readlink(full.fn_str(), text, sizeof text);
      into[key] = "link -> " + std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
    } else if (S_ISDIR(info.st_mode)) {
      into[key] = "folder";
      AddToSnapshot(base, path, into);
    } else if (!S_ISREG(info.st_mode)) {
      into[key] = "other";  // a named pipe or a device is never opened: a pipe would wait for a writer
    } else {
      into[key] = "file: " + ReadBytes(full);
    }
  }
}

inline Snapshot TreeSnapshot(const wxString& folder) {
  Snapshot snapshot;
  AddToSnapshot(folder, wxString(), snapshot);
  return snapshot;
}

// The entries that are not the same in both snapshots, one per line ("" when none).
inline std::string SnapshotChanges(const Snapshot& before, const Snapshot& after) {
  std::string changes;
  for (const auto& [path, what] : before) {
    const auto now = after.find(path);
    if (now == after.end()) changes += "gone: " + path + "\n";
    else if (now->second != what) changes += "changed: " + path + "\n";
  }
  for (const auto& [path, what] : after)
    if (before.count(path) == 0) changes += "new: " + path + "\n";
  return changes;
}

// The snapshot with what stood at `from` (a path inside its folder, with all below it) named as
// standing at `to`: a folder moved as it is compares equal to it.
inline Snapshot Renamed(const Snapshot& snapshot, const std::string& from, const std::string& to) {
  Snapshot renamed;
  for (const auto& [path, what] : snapshot) {
    if (path == from) renamed[to] = what;
    else if (path.rfind(from + "/", 0) == 0) renamed[to + path.substr(from.size())] = what;
    else renamed[path] = what;
  }
  return renamed;
}
