#include "app/DiaryCommands.h"

#include "app/Backup.h"
#include "app/Catalogues.h"
#include "app/DiaryWindows.h"
#include "app/StartUp.h"
#include "engine/Config.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "engine/StagedCommit.h"
#include "ui/FileFilters.h"
#include "ui/Messages.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

wxString DiaryDirIn(const wxString& folder) { return folder + "/" + Config::kDiaryDirName; }

void ReportDiaryNotCreated(const wxString& folder) {
  ui::ShowMessage(wxString::Format(_("The diary could not be created in this folder:\n%s"), DiaryDirIn(folder)));
}

// Before another diary opens, the windows of the one open now close, those holding unsaved work
// asking first (CloseWindowsOfTheDiary); false when the user keeps one open. The diary open now
// chosen again leaves them as they are.
bool WindowsLeaveTheOpenDiary(const wxString& diaryDir) {
  return DiaryLock::OfOpenDiary().DiaryDir() == diaryDir || CloseWindowsOfTheDiary(nullptr);
}

// The diary current.cfg names lacks its settings file because a commit of an earlier version, cut
// off, set it aside: that diary is opened where it is named, so that its recovery puts it back.
// True when it is found again.
bool RecoveredNamedDiary(Index& index) {
  const wxString diaryDir = Config().NamedDiaryDir();
  if (diaryDir.empty() || !StagedCommit::SettingsFileSetAsideIn(diaryDir)) return false;
  DiaryLock taken;
  if (!LockDiaryToOpen(diaryDir, taken)) return false;
  TakeOpenedDiary(diaryDir, taken);
  return index.SettleDiaryLocation() == DiaryLocation::Named;
}

// The entries of the choosers of a diary's settings file: its own name, any settings file, every file.
wxString SettingsFileWildcard() {
  return ui::ChooserWildcard(
      {ui::FilesNamed(wxTRANSLATE("kestrum config file (kestrum.cfg)"), Config::kSettingsFileName),
       ui::FilesWithExtensions(wxTRANSLATE("Config files (*.cfg)"), {"cfg"}), ui::EveryFile()});
}

// The start found current.cfg naming no diary: asks for the settings file of the lost one.
void AskForLostDiary(Index& index) {
  ui::ShowMessage(_("Location of the diary data cannot be determined.\nPlease specify the folder of the diary."));
  wxFileDialog dialog(nullptr, _("Select a different setting that existed (Please select the \"kestrum.cfg\")"), "./",
                      wxEmptyString, SettingsFileWildcard(), wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return;
  ChangeDiaryTo(index, dialog.GetPath());
}

}  // namespace

bool LockDiaryToOpen(const wxString& diaryDir, DiaryLock& taken) {
  if (DiaryLock::OfOpenDiary().Holds(diaryDir)) return true;
  const DiaryLock::Outcome outcome = taken.Take(diaryDir);
  if (DiaryLock::LetsOpen(outcome)) return true;
  TellDiaryLockRefusal(outcome, diaryDir);
  return false;
}

void TakeOpenedDiary(const wxString& diaryDir, DiaryLock& taken) {
  DiaryLock& open = DiaryLock::OfOpenDiary();
  if (open.Holds(diaryDir)) return;
  // Opened for reading only (others can change it, or its user may not write it), the diary is told
  // of once per opening.
  const bool toldBefore = open.DiaryDir() == diaryDir && !open.ReadOnlyReason().empty();
  open = std::move(taken);
  // A diary only read is left as it is: without its lock, another copy may be at work in it.
  if (open.Holds(diaryDir)) RecoverOpenedDiary(diaryDir);
  else if (open.FolderOthersCanChange() && !toldBefore) ownership::TellDiaryOthersCanChange(*open.FolderOthersCanChange());
  else if (!open.ReadOnlyReason().empty() && !toldBefore) TellDiaryWriteRefused(open.ReadOnlyReason());
}

bool ChooseNewDiaryFolder(wxWindow* parent, wxString& folder) {
  wxDirDialog dialog(parent, _("Create a new diary"), wxGetCwd(), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                     wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
  if (dialog.ShowModal() != wxID_OK) return false;
  folder = dialog.GetPath();
  return true;
}

bool ChooseSettingsFile(wxWindow* parent, wxString& path) {
  wxFileDialog dialog(parent, _("Select the setting of diary existing. (Please select \"kestrum.cfg\".)"), "./",
                      wxEmptyString, SettingsFileWildcard(), wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return false;
  path = dialog.GetPath();
  return true;
}

bool CreateDiaryIn(Index& index, const wxString& folder) {
  // A running backup or restore still reads (or writes) the diary open now: its lock must not go.
  if (RefusedWhileArchiveCommandRunning()) return false;
  const wxString diaryDir = DiaryDirIn(folder);
  const bool madeNow = !wxFileName::FileExists(diaryDir + "/" + Config::kSettingsFileName);
  if (folder.empty() || !wxDirExists(folder)) {
    ReportDiaryNotCreated(folder);
    return false;
  }
  // Asked before the new diary's folder is made: kept windows leave nothing behind.
  if (!WindowsLeaveTheOpenDiary(diaryDir)) return false;
  // The diary folder comes first, so that its lock is taken before the diary is selected.
  if (!wxDirExists(diaryDir)) {
    wxLogNull quiet;
    wxMkdir(diaryDir, 0777);
  }
  DiaryLock taken;
  if (!LockDiaryToOpen(diaryDir, taken)) return false;
  // The facade leaves current.cfg alone unless the folders and the settings file are all there.
  if (index.CreateNewDiary(folder)) {
    TakeOpenedDiary(diaryDir, taken);
    // A new diary starts in the language the user works in now; a diary that was there keeps its own.
    const wxString language = RunningLanguage();
    if (madeNow && IsLanguageCodeForm(language)) index.SetLanguage(language);
    return true;
  }
  ReportDiaryNotCreated(folder);
  return false;
}

DiaryCommandResult ChangeDiaryTo(Index& index, const wxString& path) {
  if (path.empty() || !wxFileName::FileExists(path)) return DiaryCommandResult::Cancelled;
  const wxString absolute = wxFileName(path).GetAbsolutePath();
  if (!index.IsDiarySettingsFile(absolute)) {
    ui::ShowMessage(wxString::Format(_("The chosen file is not the settings file of a diary:\n%s\nNothing has been changed."),
                                 absolute));
    return DiaryCommandResult::Failed;
  }
  if (RefusedWhileArchiveCommandRunning()) return DiaryCommandResult::Failed;
  const wxString diaryDir = Config::DiaryDirOfSettingsFile(absolute);
  DiaryLock taken;
  if (!LockDiaryToOpen(diaryDir, taken)) return DiaryCommandResult::Failed;
  // Asked once the chosen diary can be opened: a refused one closes no window.
  if (!WindowsLeaveTheOpenDiary(diaryDir)) return DiaryCommandResult::Cancelled;
  if (!index.SetCurrentConfigPath(absolute)) {
    ui::ShowMessage(wxString::Format(_("The choice could not be stored in:\n%s"), index.m_currentCfgPath));
    return DiaryCommandResult::Failed;
  }
  TakeOpenedDiary(diaryDir, taken);
  return DiaryCommandResult::Changed;
}

DiaryCommandResult CreateNewDiaryCommand(wxWindow* parent, Index& index) {
  wxString folder;
  if (!ChooseNewDiaryFolder(parent, folder)) return DiaryCommandResult::Cancelled;
  return CreateDiaryIn(index, folder) ? DiaryCommandResult::Changed : DiaryCommandResult::Failed;
}

DiaryCommandResult ChangeDiaryCommand(wxWindow* parent, Index& index,
                                      const std::function<void(const wxString&)>& report) {
  wxString path;
  if (!ChooseSettingsFile(parent, path)) return DiaryCommandResult::Cancelled;
  const DiaryCommandResult result = ChangeDiaryTo(index, path);
  if (result == DiaryCommandResult::Changed && report) report(_("I changed the configuration file."));
  return result;
}

bool CheckDiaryLocation(Index& index) {
  switch (index.SettleDiaryLocation()) {
    case DiaryLocation::Lost:
      if (!RecoveredNamedDiary(index)) AskForLostDiary(index);
      return false;
    case DiaryLocation::NotCreated:
      ReportDiaryNotCreated(index.m_programDir);
      return false;
    case DiaryLocation::Created:
      ui::ShowMessage(_("If you are new user, You can use it at continuance.\nWhen you change the preservation place "
                        "of the diary \nin new one, or when past diary data exist,\nyou choose [setting], and change "
                        "folder.\nThe preservation places of the current diary are\nas follows.\n") +
                          index.m_programDir,
                      nullptr, _("*** Thank you for your using this software. ***"));
      return true;
    case DiaryLocation::Named:
    case DiaryLocation::Adopted:
      break;
  }
  return false;
}
