#include "app/RestoreStaging.h"

#include "engine/RecordFormat.h"

#include <wx/filefn.h>

namespace {

const char kSep = '/';
const char kPictureDirName[] = "img";
const char kSettingsFileName[] = "kestrum.cfg";

}  // namespace

const char* const RestoreStaging::kFolderPrefix = "restore_";

RestoreStaging::RestoreStaging(const wxString& diaryDir, const wxString& folderName)
    : StagedCommit(diaryDir, folderName, "Tavimor restore in progress"), m_diaryDir(diaryDir) {}

bool RestoreStaging::Commit(const wxArrayString& monthFiles, const MoveHook& afterMove) {
  if (!wxFileExists(StagedPath(kSettingsFileName))) {
    Discard();
    return false;
  }
  wxArrayString aside;
  for (const wxString& name : monthFiles) {
    if (!record::IsMonthFileName(name)) continue;
    const wxString yearDir = wxString("data") + kSep + name.Left(4);
    aside.Add(yearDir + kSep + name);
    for (const wxString& picture : FilesBelow(m_diaryDir, yearDir + kSep + kPictureDirName)) aside.Add(picture);
  }
  return StagedCommit::Commit(aside, afterMove);
}

int RestoreStaging::RecoverUnfinishedRestores(const wxString& diaryDir, wxArrayString* kept) {
  return RecoverUnfinished(diaryDir, kFolderPrefix, kept);
}
