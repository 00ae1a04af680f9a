#pragma once
// Folders that live elsewhere and are reached through a link: a tmpfs mounted for a test (another
// file system than the diary's), a folder moved there with a link left in its place, and the
// watch on the syncs a commit makes.

#include "engine/Durable.h"
#include "support/ProgramFolder.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

// A tmpfs mounted for the test: another file system than the diary's.
class SecondFileSystem {
 public:
  explicit SecondFileSystem(const wxString& folder) : m_folder(folder) {
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    if (mount("tavimor-test", folder.fn_str(), "tmpfs", 0, "size=4m") == 0)
      m_mounted = true;
    else
      m_reason = strerror(errno);
  }
  ~SecondFileSystem() {
    if (m_mounted) umount2(m_folder.fn_str(), MNT_DETACH);
  }
  // Makes it read-only: nothing can be written there, whoever tries.
  bool MakeReadOnly() { return mount(nullptr, m_folder.fn_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  bool Mounted() const { return m_mounted; }
  const std::string& Reason() const { return m_reason; }

 private:
  wxString m_folder;
  bool m_mounted = false;
  std::string m_reason;
};

// Moves the folder `folder` to `to` (a path that is not there yet, on any file system) and leaves
// a link to it in its place, as a diary kept on another disk is reached.
inline bool MoveAndLeaveLink(const wxString& folder, const wxString& to) {
  return CopyTree(folder, to) && wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE) &&
         symlink(to.fn_str(), folder.fn_str()) == 0;
}

// Every path synced while it lives.
class WatchedSyncs {
 public:
  WatchedSyncs() {
    durable::WatchSyncs([this](const wxString& path) { m_paths.insert(path); });
  }
  ~WatchedSyncs() { durable::WatchSyncs({}); }
  WatchedSyncs(const WatchedSyncs&) = delete;
  WatchedSyncs& operator=(const WatchedSyncs&) = delete;
  const std::set<wxString>& Paths() const { return m_paths; }

 private:
  std::set<wxString> m_paths;
};

// Makes the last sync of a staged commit fail as a disk error does (EIO) while it lives: that of
// the staging folder once it holds the note that the commit stood.
class FailingSyncAfterCommit {
 public:
  FailingSyncAfterCommit() {
    durable::FailSyncs([](const wxString& path) {
      return wxFileExists(path + "/commit.done") || wxFileExists(path + "/restore.done");
    });
  }
  ~FailingSyncAfterCommit() { durable::FailSyncs({}); }
  FailingSyncAfterCommit(const FailingSyncAfterCommit&) = delete;
  FailingSyncAfterCommit& operator=(const FailingSyncAfterCommit&) = delete;
};
