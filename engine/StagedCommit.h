#pragma once
// Puts a set of files into the diary folder as one step, whatever ends the program on the way:
//   1. the new files are made in a staging folder inside the diary folder (StagedPath());
//   2. Commit() writes the plan (every file that comes in, and whether it replaces one), sets
//      aside every file the diary will lose, then moves the new files into place;
//   3. the plan is removed (from then on the new files stand), then the staging folder.
// A failure in step 2, or a staging folder found at the next start (RecoverUnfinished), undoes
// what was done: without a plan the diary was never touched; with one, the files that were moved
// in are removed or replaced by the set-aside ones again. Moves are renames inside one file
// system, each of them whole. The restore and the record edit frame's save both commit this way.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class StagedCommit {
 public:
  // Makes a new staging folder `folderName` inside the diary folder, marked as one with `marker`
  // (a line saying what it is for a person who finds it). Usable() is false when it could not be
  // made.
  StagedCommit(const wxString& diaryDir, const wxString& folderName, const char* marker);
  // Takes up a staging folder that exists already (found at start).
  explicit StagedCommit(const wxString& stagingDir);

  bool Usable() const { return m_usable; }
  const wxString& Folder() const { return m_dir; }
  // The folder below which the new files stand as "kestrum/<path in the diary folder>" (the
  // restore's archiver extracts its "kestrum/..." entries there).
  wxString Extraction() const;
  // Where the new file of a path relative to the diary folder is made.
  wxString StagedPath(const wxString& relative) const;

  // Called after the plan is written (0) and after each file moved by Commit, with the number
  // moved so far (tests stop the process there).
  using MoveHook = std::function<void(size_t moved)>;
  // Puts the staged files in place; `alsoAside` are further files of the diary (relative paths)
  // that it loses without a replacement. True when everything is in place and the staging folder
  // is gone; otherwise the diary is put back (RollBack) and false comes back.
  bool Commit(const wxArrayString& alsoAside = wxArrayString(), const MoveHook& afterMove = {});
  // Undoes whatever an unfinished Commit did, then removes the staging folder. False when a file
  // could not be put back; the staging folder (holding it) is then kept.
  bool RollBack();
  // Removes the staging folder with everything in it.
  void Discard();

  // The files below a folder of the diary (relative path), each as a path relative to the diary
  // folder, in name order.
  static wxArrayString FilesBelow(const wxString& diaryDir, const wxString& relative);
  // Undoes every unfinished commit whose staging folder name begins with `prefix`. Returns how
  // many were found; `kept` receives the staging folders that could not be undone wholly.
  // True when the folder at `path` is a staging folder (it holds a staging marker of this version or
  // an earlier one): it belongs to a commit, never to the diary.
  static bool IsStagingFolder(const wxString& path);
  static int RecoverUnfinished(const wxString& diaryDir, const wxString& prefix, wxArrayString* kept);

 private:
  wxString PlanPath() const;
  wxString OldPath(const wxString& relative) const;
  wxString DiaryPath(const wxString& relative) const;

  wxString m_diaryDir;
  wxString m_dir;
  bool m_usable = false;
};
