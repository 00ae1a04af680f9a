/*
 * Lists and deletes what a diary folder holds beside the diary: the staging folders that
 * StagedCommit recognises and the lock file. LoadSave then removes the temporaries of rewrites.
 */
#include "app/NoPartOfTheDiary.h"

#include "engine/DiaryLock.h"
#include "engine/LoadSave.h"
#include "engine/StagedCommit.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

wxArrayString EntriesNoPartOfTheDiary(const wxString& diaryDir) {
  // Folders that cannot be read, and removals that fail, raise no toolkit message; they only leave
  // names out of the result.
  wxLogNull quiet;
  wxArrayString entries;
  wxDir dir(diaryDir);
  wxString name;
  // Only folders directly inside the diary folder are looked at, hidden ones included.
  for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    if (StagedCommit::IsStagingFolder(diaryDir + "/" + name)) entries.Add(name);
  }
  // The sort runs before the lock is added, so the lock's name always comes last.
  entries.Sort();
  // A lock "file" that is a folder is one all the same: put in place, it would stand for the lock.
  const wxString lock = diaryDir + "/" + kDiaryLockFileName;
  if (wxFileExists(lock) || wxDirExists(lock)) entries.Add(kDiaryLockFileName);
  return entries;
}

wxArrayString RemoveWhatIsNoPartOfTheDiary(const wxString& diaryDir) {
  wxLogNull quiet;
  wxArrayString removed;
  for (const wxString& entry : EntriesNoPartOfTheDiary(diaryDir)) {
    const wxString path = diaryDir + "/" + entry;
    // A lock that is a folder falls through to the recursive Rmdir and is reported with "/".
    if (entry == kDiaryLockFileName && !wxDirExists(path)) {
      if (wxRemoveFile(path)) removed.Add(entry);
    } else if (wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE)) {
      removed.Add(entry + "/");
    }
  }
  LoadSave::RemoveLeftoverTemps(diaryDir, &removed);
  return removed;
}
