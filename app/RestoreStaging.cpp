/*
 * Turns a restore into a StagedCommit with the restore purpose. Commit turns the registered month
 * names into the diary files to set aside, then hands over to the base commit.
 */
#include "app/RestoreStaging.h"

#include "engine/Config.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"

#include <wx/filefn.h>

RestoreStaging::RestoreStaging(const wxString& diaryDir, const NameTaken& taken, const LifeHook& lifeHook,
                               const wxString& archive)
    : StagedCommit(diaryDir, kRestorePurpose, taken, lifeHook, archive), m_diaryDir(diaryDir) {}

StagedCommit::Outcome RestoreStaging::Commit(const wxArrayString& monthFiles, const MoveHook& afterMove,
                                             const Progress& progress) {
  // An extraction without a settings file is not taken for a diary: the staging is rolled back and
  // nothing moves.
  if (!wxFileExists(StagedPath(Config::kSettingsFileName))) {
    RollBack();
    return Outcome::kNotCommitted;
  }
  wxArrayString aside;
  for (const wxString& name : monthFiles) {
    if (!record::IsMonthFileName(name)) continue;
    aside.Add(Config::MonthFileInDiary(name));
    // The pictures are listed from the live diary folder, as they stand before the commit.
    for (const wxString& picture : LoadSave::FilesBelow(m_diaryDir, Config::YearPicturesInDiary(name))) aside.Add(picture);
  }
  return StagedCommit::Commit(aside, afterMove, progress);
}
