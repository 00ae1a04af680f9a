#include "app/Backup.h"

#include "app/ArchiveCommand.h"
#include "app/ArchiverRun.h"
#include "app/DiaryWindows.h"
#include "app/NoPartOfTheDiary.h"
#include "app/RestoreStaging.h"
#include "engine/Config.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "ui/EditFrame.h"
#include "ui/Messages.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstring>
#include <memory>

namespace {

const char* const kDiaryDirName = Config::kDiaryDirName;
const char* const kSettingsFileName = Config::kSettingsFileName;

wxString Stamp() {
  wxString stamp = wxDateTime::Now().Format(_("%Y%m%d_%H%M%S"));
  // The stamp becomes a file name; a separator in it would put the file elsewhere.
  stamp.Replace("/", "_");
  stamp.Replace("\\", "_");
  return stamp;
}

// The last few lines the archiver printed: where it says what went wrong.
wxString Tail(const wxString& output) {
  const wxArrayString lines = wxStringTokenize(output, "\r\n", wxTOKEN_STRTOK);
  wxString tail;
  const size_t first = lines.size() > 6 ? lines.size() - 6 : 0;
  for (size_t i = first; i < lines.size(); ++i) tail += lines[i] + "\n";
  return tail;
}

// The diary open at the moment of the command, read afresh.
struct OpenDiary {
  wxString archiver;
  wxString diaryDir;
  wxString separator;
  wxString backupDir;
  wxString zipType;
  wxArrayString monthFiles;
};

OpenDiary ReadOpenDiary() {
  Index index;
  const wxArrayString settings = index.LoadSettings();
  OpenDiary diary;
  diary.separator = index.m_separator;
  diary.archiver = archive::ArchiverPath(index.m_sevenZipDir, index.m_separator);
  diary.diaryDir = index.m_diaryDir;
  diary.backupDir = index.GetSettingFrom("GEN_BACKUP_DIR=", settings);
  diary.zipType = index.GetSettingFrom("GEN_ZIPTYPE=", settings);
  diary.monthFiles = index.GetMonthFileNames(settings);
  return diary;
}

bool ArchiverPresent(const wxString& archiver) {
  if (wxFileName::IsFileExecutable(archiver)) return true;
  ui::ShowMessage(wxString::Format(_("The archiver could not be found:\n%s"), archiver));
  return false;
}

// The user's last word before a restore replaces the diary: an older archive chosen by mistake
// would silently take every record written since.
bool ConfirmRestore(const wxString& archivePath, wxWindow* parent) {
  const wxDateTime made = archive::ArchiveTime(archivePath);
  const wxString when = made.IsValid() ? made.Format("%Y/%m/%d %H:%M:%S") : wxFileName(archivePath).GetFullName();
  return ui::AskYesNo(wxString::Format(_("Restore the diary from the backup of %s?\n\nThe whole diary is replaced "
                                         "by the backup: every record written or changed since then will be "
                                         "replaced and lost."),
                                       when),
                      _("Data Recovery"), parent, ui::DefaultAnswer::No);
}

// Hands the outcome to the opener, as long as the opener still exists.
class Reporter {
 public:
  Reporter(wxWindow* parent, const ArchiveCallbacks& callbacks)
      : m_parent(parent), m_hadParent(parent != nullptr), m_callbacks(callbacks) {}

  void Report(const wxString& text) const {
    if (OpenerAlive() && m_callbacks.report) m_callbacks.report(text);
  }
  void Reload() const {
    if (OpenerAlive() && m_callbacks.reload) m_callbacks.reload();
  }
  void Finish(bool succeeded) const {
    ui::SetArchiveCommandRunning(false);
    if (OpenerAlive() && m_callbacks.finished) m_callbacks.finished(succeeded);
  }

 private:
  bool OpenerAlive() const { return !m_hadParent || m_parent; }

  wxWeakRef<wxWindow> m_parent;
  bool m_hadParent;
  ArchiveCallbacks m_callbacks;
};

// A restore from list to extraction; lives until the last archiver run has ended.
class RestoreJob {
 public:
  RestoreJob(OpenDiary diary, const wxString& archivePath, const wxString& type, Reporter reporter)
      : m_diary(std::move(diary)), m_archivePath(archivePath), m_type(type), m_reporter(std::move(reporter)) {}

  bool Begin() {
    return Run(archive::ListArguments(m_diary.archiver, m_type, m_archivePath), wxString(),
               &RestoreJob::OnListed);
  }

 private:
  bool Run(const wxArrayString& argv, const wxString& folder, void (RestoreJob::*next)(int, const wxString&)) {
    return ArchiverRun::Start(argv, folder, [this, next](int code, const wxString& output) { (this->*next)(code, output); });
  }

  void OnListed(int code, const wxString& output) {
    if (code != 0) {
      ui::ShowMessage(wxString::Format(_("The file cannot be read as an archive:\n%s\n\nNothing was restored."),
                                   m_archivePath));
      return End(false);
    }
    m_entries = archive::ParseListing(output);
    wxString offending;
    switch (archive::CheckDiaryEntries(m_entries, kDiaryDirName, kSettingsFileName, &offending)) {
      case archive::EntryCheck::Ok:
        break;
      case archive::EntryCheck::Outside:
        ui::ShowMessage(wxString::Format(
            _("This archive holds an entry outside the diary folder \"kestrum\":\n%s\n\nNothing was restored."),
            offending));
        return End(false);
      case archive::EntryCheck::Link:
        ui::ShowMessage(wxString::Format(_("This archive holds a link:\n%s\n\nNothing was restored."), offending));
        return End(false);
      case archive::EntryCheck::NoSettingsFile:
        ui::ShowMessage(_("This archive holds no diary settings file (kestrum/kestrum.cfg).\n\nNothing was restored."));
        return End(false);
    }
    if (!Run(archive::TestArguments(m_diary.archiver, m_type, m_archivePath), wxString(), &RestoreJob::OnTested)) {
      ui::ShowMessage(_("The archiver could not be started.\n\nNothing was restored."));
      End(false);
    }
  }

  void OnTested(int code, const wxString& output) {
    if (code != 0) {
      ui::ShowMessage(wxString::Format(_("The archive is damaged or cannot be read:\n%s\n\n%s\nNothing was restored."),
                                   m_archivePath, Tail(output)));
      return End(false);
    }
    // The staging folder's name is one that no entry of the archive reaches.
    m_staging = std::make_unique<RestoreStaging>(m_diary.diaryDir, [this](const wxString& name) {
      for (const archive::Entry& entry : m_entries)
        if (archive::EntryLiesIn(entry.path, wxString(kDiaryDirName) + "/" + name)) return true;
      return false;
    });
    if (!m_staging->Usable()) {
      if (!ui::TellWhenNoSealKey())
        ui::ShowMessage(wxString::Format(
            _("The restore could not make its working folder in:\n%s\n\nNothing was restored."), m_diary.diaryDir));
      return End(false);
    }
    if (!Run(archive::ExtractArguments(m_diary.archiver, m_type, m_archivePath), m_staging->Extraction(),
             &RestoreJob::OnExtracted)) {
      m_staging.reset();
      ui::ShowMessage(_("The archiver could not be started.\n\nNothing was restored."));
      End(false);
    }
  }

  void OnExtracted(int code, const wxString& output) {
    if (code != 0) {
      // Only the staging folder was written: removing it leaves the diary as it was.
      m_staging.reset();
      ui::ShowMessage(wxString::Format(
          _("The restore did not finish correctly (archiver exit code %d).\n\n%s\nThe diary was left as it was."),
          code, Tail(output)));
      return End(false);
    }
    // Working folders, a lock file or temporaries that came with the archive would be taken for
    // the diary's own at the next start.
    const wxString extracted = m_staging->Extraction() + "/" + kDiaryDirName;
    const wxArrayString leftOut = RemoveWhatIsNoPartOfTheDiary(extracted);
    // What could not be removed would be put in place over the diary's own (its live lock file).
    const wxArrayString stayed = EntriesNoPartOfTheDiary(extracted);
    if (!stayed.empty()) {
      m_staging.reset();
      ui::ShowMessage(wxString::Format(_("These entries of the archive are no part of a diary and could not be left "
                                         "out:\n%s\n\nThe diary was left as it was."),
                                       wxJoin(stayed, '\n', '\0')));
      return End(false);
    }
    const StagedCommit::Outcome committed = m_staging->Commit(m_diary.monthFiles);
    if (committed != StagedCommit::Outcome::kNotCommitted) {
      m_reporter.Reload();
      m_reporter.Report(_("Finished Recovery"));
      // The restored diary stands: an error the disk reported after that is told as such.
      if (committed == StagedCommit::Outcome::kCommittedSyncFailed) {
        ui::ShowMessage(wxString::Format(_("The diary was restored, but the disk reported an error while the restored "
                                           "files were being written out:\n%s\n\nThey may be lost if the computer "
                                           "stops before the disk has kept them. Please check the disk."),
                                         wxString(strerror(m_staging->SyncError()), wxConvLocal)));
      }
      if (!leftOut.empty()) {
        ui::ShowMessage(wxString::Format(_("The diary was restored. These entries of the archive are no part of a "
                                           "diary and were left out:\n%s"),
                                         wxJoin(leftOut, '\n', '\0')));
      }
      return End(true);
    }
    if (wxDirExists(m_staging->Folder())) {
      ui::ShowMessage(wxString::Format(
          _("The restored files could not be put in place, and some files of the diary could not be put back.\nThey are kept in:\n%s"),
          m_staging->Folder()));
    } else {
      ui::ShowMessage(_("The restored files could not be put in place.\n\nThe diary was put back as it was."));
    }
    m_reporter.Reload();
    End(false);
  }

  void End(bool succeeded) {
    m_reporter.Finish(succeeded);
    delete this;
  }

  OpenDiary m_diary;
  wxString m_archivePath;
  wxString m_type;
  Reporter m_reporter;
  std::vector<archive::Entry> m_entries;
  std::unique_ptr<RestoreStaging> m_staging;
};

}  // namespace

// The running flag is the edit frame's (ui::SetArchiveCommandRunning), whose save waits meanwhile.
bool IsArchiveCommandRunning() { return ui::IsArchiveCommandRunning(); }

// One backup or restore at a time: two of them on one diary would undo each other's work.
bool RefusedWhileArchiveCommandRunning() {
  if (!IsArchiveCommandRunning()) return false;
  ui::ShowMessage(_("The archiver is still at work.\nPlease wait until it has finished."));
  return true;
}

bool RefuseBackupFolderInDiary(const wxString& backupDir, const wxString& diaryDir) {
  if (!archive::FolderLiesIn(backupDir, diaryDir)) return false;
  ui::ShowMessage(wxString::Format(_("The backup folder lies inside the diary folder:\n%s\n\nEvery backup would hold all "
                                 "the earlier ones. Please choose a folder outside the diary."),
                               backupDir));
  return true;
}

bool StartDiaryBackup(wxWindow* parent, const ArchiveCallbacks& callbacks) {
  if (RefusedWhileArchiveCommandRunning()) return false;
  const OpenDiary diary = ReadOpenDiary();
  if (diary.backupDir.empty()) {
    ui::ShowMessage(_("The backup folder is not set.\n\n[Setting]-[Change the setting]-[General] Please set your folder."));
    return false;
  }
  if (!wxDirExists(diary.backupDir)) {
    ui::ShowMessage(_("It was not possible to confirm the backup folder.\n\nPlease check your settings."));
    return false;
  }
  if (!archive::IsArchiveType(diary.zipType)) {
    ui::ShowMessage(wxString::Format(_("The archive type \"%s\" is not known.\n\nPlease choose Zip or 7z in [Setting]."),
                                 diary.zipType));
    return false;
  }
  if (!wxDirExists(diary.diaryDir)) {
    ui::ShowMessage(wxString::Format(_("The diary folder cannot be found:\n%s"), diary.diaryDir));
    return false;
  }
  if (RefuseBackupFolderInDiary(diary.backupDir, diary.diaryDir)) return false;
  if (!ArchiverPresent(diary.archiver)) return false;

  wxFileName archiveName = wxFileName::DirName(diary.backupDir);
  archiveName.MakeAbsolute();
  archiveName.SetFullName(archive::BackupFileName(Stamp(), diary.zipType));
  const wxString archivePath = archiveName.GetFullPath();
  const wxString partialPath = archive::PartialBackupName(archivePath);
  const wxArrayString argv = archive::BackupArguments(diary.archiver, diary.zipType, partialPath, kDiaryDirName,
                                                      LoadSave::LeftoverTempPattern(),
                                                      EntriesNoPartOfTheDiary(diary.diaryDir));
  // The folder that holds the diary folder ("" before the separator: the diary lies in the root).
  const wxString diaryParent = diary.diaryDir.BeforeLast('/');

  const Reporter reporter(parent, callbacks);
  // The edit frame's save waits: its working folder and half-replaced months must not go into the archive.
  ui::SetArchiveCommandRunning(true);
  const auto finished = [reporter, archivePath, partialPath](int code, const wxString& output) {
    if (code == 0 && wxFileExists(partialPath) && wxRenameFile(partialPath, archivePath, false)) {
      reporter.Report(_("Finished backup"));
      reporter.Finish(true);
      return;
    }
    {
      wxLogNull quiet;
      if (wxFileExists(partialPath)) wxRemoveFile(partialPath);
    }
    ui::ShowMessage(wxString::Format(_("The backup did not finish correctly (archiver exit code %d).\n\n%s"), code,
                                 Tail(output)));
    reporter.Finish(false);
  };
  const bool started = ArchiverRun::Start(argv, diaryParent.empty() ? wxString("/") : diaryParent, finished);
  if (!started) {
    ui::SetArchiveCommandRunning(false);
    ui::ShowMessage(_("The archiver could not be started."));
    return false;
  }
  return true;
}

bool StartDiaryRestore(wxWindow* parent, const ArchiveCallbacks& callbacks) {
  if (RefusedWhileArchiveCommandRunning()) return false;
  const OpenDiary diary = ReadOpenDiary();
  wxFileDialog dialog(parent, _("Select a file to recover"), diary.backupDir, wxEmptyString,
                      _("ALL file (*.*)|*.*|zip files (*.zip)|*.zip|7z files (*.7z)|*.7z"), wxFD_OPEN,
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return false;
  return RestoreDiaryFrom(dialog.GetPath(), parent, callbacks);
}

bool RestoreDiaryFrom(const wxString& archivePath, wxWindow* parent, const ArchiveCallbacks& callbacks) {
  if (RefusedWhileArchiveCommandRunning()) return false;
  const wxString type = archive::TypeOfArchiveFile(archivePath);
  if (type.empty()) {
    ui::ShowMessage(_("Only a .zip or .7z archive can be restored."));
    return false;
  }
  if (!wxFileExists(archivePath)) {
    ui::ShowMessage(wxString::Format(_("The file cannot be read as an archive:\n%s\n\nNothing was restored."), archivePath));
    return false;
  }
  if (!ArchiverPresent(ReadOpenDiary().archiver)) return false;
  Index index;
  if (ui::RefusedDiaryWrite(index)) return false;
  if (!ConfirmRestore(archivePath, parent)) return false;
  // The windows of the diary close first, those holding unsaved work asking about it: a record they
  // kept would otherwise be saved into the restored diary, or while the restore replaces it, and a
  // viewer would go on showing the diary as it was.
  if (!CloseWindowsOfTheDiary(nullptr)) return false;
  // Read once they are closed: a month a save on the way began is among the months replaced.
  OpenDiary diary = ReadOpenDiary();

  wxFileName absolute(archivePath);
  absolute.MakeAbsolute();
  auto* job = new RestoreJob(std::move(diary), absolute.GetFullPath(), type, Reporter(parent, callbacks));
  ui::SetArchiveCommandRunning(true);
  if (!job->Begin()) {
    delete job;
    ui::SetArchiveCommandRunning(false);
    ui::ShowMessage(_("The archiver could not be started.\n\nNothing was restored."));
    return false;
  }
  return true;
}
