#include "app/Backup.h"

#include "app/ArchiveCommand.h"
#include "app/ArchiverRun.h"
#include "engine/Index.h"
#include "engine/RecordFormat.h"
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

#include <memory>
#include <set>

namespace {

// One backup or restore at a time: two of them on one diary would undo each other's work.
bool g_commandRunning = false;

const char* const kDiaryDirName = "kestrum";
const char* const kSettingsFileName = "kestrum.cfg";
const char* const kPictureDirName = "img";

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
  wxString parentDir;
  wxString dataDir;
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
  // A diary directly below the root has an empty parent text.
  diary.parentDir = index.m_diaryParentDir.empty() ? index.m_separator : index.m_diaryParentDir;
  diary.dataDir = index.m_dataDir;
  diary.backupDir = index.GetSettingFrom("GEN_BACKUP_DIR=", settings);
  diary.zipType = index.GetSettingFrom("GEN_ZIPTYPE=", settings);
  diary.monthFiles = index.GetMonthFileNames(settings);
  return diary;
}

bool RefuseWhileRunning() {
  if (!g_commandRunning) return false;
  ui::ShowMessage(_("The archiver is still at work.\nPlease wait until it has finished."));
  return true;
}

bool ArchiverPresent(const wxString& archiver) {
  if (wxFileName::IsFileExecutable(archiver)) return true;
  ui::ShowMessage(wxString::Format(_("The archiver could not be found:\n%s"), archiver));
  return false;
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
    g_commandRunning = false;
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
    m_aside = std::make_unique<MonthFilesAside>(m_diary.dataDir, AsideFolder(), m_diary.separator);
    wxString failed;
    if (!m_aside->MoveAside(m_diary.monthFiles, &failed)) {
      ui::ShowMessage(wxString::Format(_("The diary's month files could not be set aside:\n%s\n\nNothing was restored."),
                                   failed));
      return End(false);
    }
    if (!Run(archive::ExtractArguments(m_diary.archiver, m_type, m_archivePath), m_diary.parentDir,
             &RestoreJob::OnExtracted)) {
      m_aside->PutBack();
      ui::ShowMessage(_("The archiver could not be started.\n\nNothing was restored."));
      End(false);
    }
  }

  void OnExtracted(int code, const wxString& output) {
    if (code == 0) {
      m_aside->Discard();
      m_reporter.Reload();
      m_reporter.Report(_("Finished Recovery"));
      return End(true);
    }
    wxString failed;
    if (m_aside->PutBack(&failed)) {
      ui::ShowMessage(wxString::Format(
          _("The restore did not finish correctly (archiver exit code %d).\n\n%s\nThe month files and pictures were put back."),
          code, Tail(output)));
    } else {
      ui::ShowMessage(wxString::Format(
          _("The restore did not finish correctly, and some files could not be put back.\nThey are kept in:\n%s"),
          m_aside->Folder()));
    }
    // The archiver may have rewritten the settings before it failed.
    m_reporter.Reload();
    End(false);
  }

  // A holding folder inside the diary folder that no entry of the archive reaches.
  wxString AsideFolder() const {
    const wxString base = "restore_" + Stamp();
    wxString name = base;
    for (int n = 2;; ++n) {
      bool taken = wxDirExists(m_diary.diaryDir + m_diary.separator + name) ||
                   wxFileExists(m_diary.diaryDir + m_diary.separator + name);
      for (const archive::Entry& entry : m_entries) {
        if (archive::EntryLiesIn(entry.path, wxString(kDiaryDirName) + "/" + name)) taken = true;
      }
      if (!taken) return m_diary.diaryDir + m_diary.separator + name;
      name = wxString::Format("%s_%d", base, n);
    }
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
  std::unique_ptr<MonthFilesAside> m_aside;
};

}  // namespace

bool IsArchiveCommandRunning() { return g_commandRunning; }

bool StartDiaryBackup(wxWindow* parent, const ArchiveCallbacks& callbacks) {
  if (RefuseWhileRunning()) return false;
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
  if (!ArchiverPresent(diary.archiver)) return false;

  wxFileName archiveName = wxFileName::DirName(diary.backupDir);
  archiveName.MakeAbsolute();
  archiveName.SetFullName(archive::BackupFileName(Stamp(), diary.zipType));
  const wxString archivePath = archiveName.GetFullPath();
  const wxArrayString argv =
      archive::BackupArguments(diary.archiver, diary.zipType, archivePath, diary.diaryDir, diary.separator);

  const Reporter reporter(parent, callbacks);
  g_commandRunning = true;
  const bool started = ArchiverRun::Start(argv, wxString(), [reporter, archivePath](int code, const wxString& output) {
    if (code == 0 && wxFileExists(archivePath)) {
      reporter.Report(_("Finished backup"));
      reporter.Finish(true);
      return;
    }
    ui::ShowMessage(wxString::Format(_("The backup did not finish correctly (archiver exit code %d).\n\n%s"), code,
                                 Tail(output)));
    reporter.Finish(false);
  });
  if (!started) {
    g_commandRunning = false;
    ui::ShowMessage(_("The archiver could not be started."));
    return false;
  }
  return true;
}

bool StartDiaryRestore(wxWindow* parent, const ArchiveCallbacks& callbacks) {
  if (RefuseWhileRunning()) return false;
  const OpenDiary diary = ReadOpenDiary();
  wxFileDialog dialog(parent, _("Select a file to recover"), diary.backupDir, wxEmptyString,
                      "ALL file (*.*)|*.*|zip files (*.zip)|*.zip|7z files (*.7z)|*.7z", wxFD_OPEN,
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return false;
  return RestoreDiaryFrom(dialog.GetPath(), parent, callbacks);
}

bool RestoreDiaryFrom(const wxString& archivePath, wxWindow* parent, const ArchiveCallbacks& callbacks) {
  if (RefuseWhileRunning()) return false;
  const wxString type = archive::TypeOfArchiveFile(archivePath);
  if (type.empty()) {
    ui::ShowMessage(_("Only a .zip or .7z archive can be restored."));
    return false;
  }
  if (!wxFileExists(archivePath)) {
    ui::ShowMessage(wxString::Format(_("The file cannot be read as an archive:\n%s\n\nNothing was restored."), archivePath));
    return false;
  }
  OpenDiary diary = ReadOpenDiary();
  if (!ArchiverPresent(diary.archiver)) return false;

  wxFileName absolute(archivePath);
  absolute.MakeAbsolute();
  auto* job = new RestoreJob(std::move(diary), absolute.GetFullPath(), type, Reporter(parent, callbacks));
  g_commandRunning = true;
  if (!job->Begin()) {
    delete job;
    g_commandRunning = false;
    ui::ShowMessage(_("The archiver could not be started.\n\nNothing was restored."));
    return false;
  }
  return true;
}

// ---- MonthFilesAside ----

MonthFilesAside::MonthFilesAside(const wxString& dataDir, const wxString& asideDir, const wxString& separator)
    : m_dataDir(dataDir), m_asideDir(asideDir), m_separator(separator) {}

bool MonthFilesAside::Move(const wxString& from, const wxString& to) {
  wxLogNull quiet;  // failures are reported to the user by the caller
  if (!wxFileName::Mkdir(wxFileName(to).GetPath(), 0777, wxPATH_MKDIR_FULL)) return false;
  if (!wxRenameFile(from, to, false)) return false;
  m_moved.emplace_back(from, to);
  return true;
}

bool MonthFilesAside::MoveAside(const wxArrayString& monthFiles, wxString* failed) {
  std::set<wxString> years;
  for (const wxString& name : monthFiles) {
    if (!record::IsMonthFileName(name)) continue;
    const wxString year = name.Left(4);
    const wxString yearDir = m_dataDir + m_separator + year;
    const wxString asideYear = m_asideDir + m_separator + year;
    wxArrayString sources;
    wxArrayString targets;
    if (wxFileExists(yearDir + m_separator + name)) {
      sources.Add(yearDir + m_separator + name);
      targets.Add(asideYear + m_separator + name);
    }
    const wxString pictures = yearDir + m_separator + kPictureDirName;
    if (years.insert(year).second && wxDirExists(pictures)) {
      wxDir dir(pictures);
      wxString file;
      for (bool more = dir.IsOpened() && dir.GetFirst(&file, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
           more = dir.GetNext(&file)) {
        sources.Add(pictures + m_separator + file);
        targets.Add(asideYear + m_separator + kPictureDirName + m_separator + file);
      }
    }
    for (size_t i = 0; i < sources.size(); ++i) {
      if (Move(sources[i], targets[i])) continue;
      if (failed) *failed = sources[i];
      PutBack();
      return false;
    }
  }
  return true;
}

bool MonthFilesAside::PutBack(wxString* failed) {
  wxLogNull quiet;
  std::vector<std::pair<wxString, wxString>> stayed;
  for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) {
    const wxString& original = it->first;
    const wxString& aside = it->second;
    wxFileName::Mkdir(wxFileName(original).GetPath(), 0777, wxPATH_MKDIR_FULL);
    if (!wxRenameFile(aside, original, true)) {
      if (failed && stayed.empty()) *failed = original;
      stayed.push_back(*it);
    }
  }
  m_moved.assign(stayed.rbegin(), stayed.rend());
  if (!m_moved.empty()) return false;
  Discard();
  return true;
}

void MonthFilesAside::Discard() {
  wxLogNull quiet;
  if (wxDirExists(m_asideDir)) wxFileName::Rmdir(m_asideDir, wxPATH_RMDIR_RECURSIVE);
  m_moved.clear();
}
