#pragma once
// Forcing what a step wrote to the disk, so that a step reported as done outlives a power cut:
// a file's content, or a folder's entries (the names that renames, new files and removals changed
// there).

#include <wx/string.h>

#include <functional>
#include <set>

namespace durable {

// Syncs the file or folder at `path` (a link there is not followed). False when it could not be
// opened or the system could not write it out (a file system that cannot sync such an entry at
// all is taken as synced).
bool Sync(const wxString& path);
// Sync of each path, once each. False when any of them failed.
bool SyncAll(const std::set<wxString>& paths);

// Tests watch every sync (the path, as it is synced); an empty watcher ends the watch.
void WatchSyncs(std::function<void(const wxString& path)> watcher);

}  // namespace durable
