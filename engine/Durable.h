#pragma once
// Forcing what a step wrote to the disk, so that a step reported as done outlives a power cut:
// a file's content, or a folder's entries (the names that renames, new files and removals changed
// there).

#include <wx/string.h>

#include <functional>

namespace durable {

// Syncs the file or folder at `path` (a link there is not followed). False when it could not be
// opened or the system could not write it out (a file system that cannot sync such an entry at
// all is taken as synced), with the system's error in `error` when asked for.
bool Sync(const wxString& path, int* error = nullptr);

// Syncs the entry at `relative` below the folder `base` ("" syncs `base` itself). `base` is a path
// without links, found before; it and every name below it are opened without following a link,
// each from the folder opened before it: a link that took the place of a folder on the way is
// never followed, and the sync fails with ELOOP or ENOTDIR.
bool SyncBelow(const wxString& base, const wxString& relative, int* error = nullptr);

// Tests watch every sync (the path, as it is synced); an empty watcher ends the watch.
void WatchSyncs(std::function<void(const wxString& path)> watcher);
// Tests make the syncs of the paths that `fails` picks fail as a disk error does (EIO), after the
// entry was opened; an empty function ends it.
void FailSyncs(std::function<bool(const wxString& path)> fails);

}  // namespace durable
