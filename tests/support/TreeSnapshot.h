#pragma once
// Everything below a folder as it stands, links not followed: each entry by its path inside the
// folder, with a file's bytes, a link's text, or the mark of a folder. Two snapshots compare equal
// only when nothing was made, removed, moved or rewritten there.

#include "support/ProgramFolder.h"

#include <wx/dir.h>
#include <wx/string.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

inline void AddToSnapshot(const wxString& base, const wxString& relative, std::map<wxString, std::string>& into) {
  wxDir dir(relative.empty() ? base : base + "/" + relative);
  if (!dir.IsOpened()) return;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    const wxString path = relative.empty() ? name : relative + "/" + name;
    const wxString full = base + "/" + path;
    struct stat info {};
    if (lstat(full.fn_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      char text[4096];
      const ssize_t length = readlink(full.fn_str(), text, sizeof text);
      into[path] = "link -> " + std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
    } else if (S_ISDIR(info.st_mode)) {
      into[path] = "folder";
      AddToSnapshot(base, path, into);
    } else {
      into[path] = "file: " + ReadBytes(full);
    }
  }
}

inline std::map<wxString, std::string> TreeSnapshot(const wxString& folder) {
  std::map<wxString, std::string> snapshot;
  AddToSnapshot(folder, wxString(), snapshot);
  return snapshot;
}
