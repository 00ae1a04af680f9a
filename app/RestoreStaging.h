#pragma once
// The file work of a restore, done so that the diary stays exactly as it was until an archive has
// been extracted whole, whatever ends the restore (the archiver failing, a full disk, the program
// killed):
//   1. the archive is extracted into a staging folder inside the diary folder (Extraction());
//   2. Commit() writes the plan (every file the archive brings), sets aside every file the diary
//      will lose (those files, the registered month files and their years' pictures), then moves
//      the extracted files into place;
//   3. the staging folder is removed.
// A failure in step 2, or a staging folder found at the next start (RecoverUnfinishedRestores),
// undoes what was done: without a plan the diary was never touched; with one, the archive's files
// that were moved in are removed and the set-aside files are moved back.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class RestoreStaging {
 public:
  // Makes a new staging folder `folderName` inside the diary folder (with the extraction folder
  // in it). Usable() is false when it could not be made.
  RestoreStaging(const wxString& diaryDir, const wxString& folderName);
  // Takes up a staging folder that exists already (found at start).
  explicit RestoreStaging(const wxString& stagingDir);

  bool Usable() const { return m_usable; }
  const wxString& Folder() const { return m_dir; }
  // The archiver's working folder: the archive's "kestrum/..." entries land below it.
  wxString Extraction() const;

  // Called after each file moved by Commit, with the number moved so far (tests stop the process
  // there).
  using MoveHook = std::function<void(size_t moved)>;
  // Puts the extracted diary in place of the diary folder's files (see above). The month files
  // are the diary's registered ones (names that are no month-file name are passed over). True when
  // everything is in place and the staging folder is gone; otherwise the diary is put back
  // (RollBack) and false comes back.
  bool Commit(const wxArrayString& monthFiles, const MoveHook& afterMove = {});
  // Undoes whatever an unfinished Commit did, then removes the staging folder. False when a file
  // could not be put back; the staging folder (holding it) is then kept.
  bool RollBack();
  // Removes the staging folder with everything in it.
  void Discard();

  // The name prefix of staging folders; a folder is taken for one only when it holds the marker.
  static const char* const kFolderPrefix;
  // Undoes every unfinished restore found in the diary folder. Returns how many were found;
  // `kept` receives the staging folders that could not be undone wholly (their files stay there).
  static int RecoverUnfinishedRestores(const wxString& diaryDir, wxArrayString* kept);

 private:
  wxString PlanPath() const;
  wxString NewPath(const wxString& relative) const;
  wxString OldPath(const wxString& relative) const;
  wxString DiaryPath(const wxString& relative) const;
  // The files (and folders the diary lacks) below the extracted diary folder, by relative path.
  void ListExtracted(wxArrayString& files, wxArrayString& newFolders) const;

  wxString m_diaryDir;
  wxString m_dir;
  bool m_usable = false;
};
