#pragma once
// The file work of a restore, done so that the diary stays exactly as it was until an archive has
// been extracted whole, whatever ends the restore (the archiver failing, a full disk, the program
// killed): the archive is extracted into a staging folder inside the diary folder (Extraction()),
// then committed as one step (StagedCommit): the archive's files come in, and the registered
// month files and their years' pictures are set aside with the files they replace. A failure, or
// a staging folder found at the next opening (engine/DiaryRecovery.h), puts the diary back.

#include "engine/StagedCommit.h"

class RestoreStaging : public StagedCommit {
 public:
  // Makes a new staging folder inside the diary folder (with the extraction folder in it), under
  // a name that `taken` does not refuse. Usable() is false when it could not be made. `lifeHook` as
  // StagedCommit's. Its marker notes `archive`, the file restored from: a recovery that undoes the
  // restore names it as where the backup's version stands.
  explicit RestoreStaging(const wxString& diaryDir, const NameTaken& taken = {}, const LifeHook& lifeHook = {},
                          const wxString& archive = wxString());

  // Puts the extracted diary in place of the diary folder's files. The month files are the
  // diary's registered ones (names that are no month-file name are passed over); the archive's
  // diary replaces them and their years' pictures whether it holds them or not. Not committed,
  // with the diary put back, when the extraction holds no settings file or anything could not be
  // moved; as StagedCommit::Commit otherwise.
  Outcome Commit(const wxArrayString& monthFiles, const MoveHook& afterMove = {}, const Progress& progress = {});

 private:
  wxString m_diaryDir;
};
