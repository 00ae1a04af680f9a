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
#include "ui/FileFilters.h"
#include "ui/Messages.h"
#include "ui/QuitDuringCommand.h"
#include "ui/WorkInBackground.h"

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

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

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
    if (OpenerAlive() && m_callbacks.finished) m_callbacks.finished(succeeded);
  }

 private:
  bool OpenerAlive() const { return !m_hadParent || m_parent; }

  wxWeakRef<wxWindow> m_parent;
  bool m_hadParent;
  ArchiveCallbacks m_callbacks;
};

// The backup or restore at work, for a quit that stops it: made on the window's thread for the
// command's time; its worker's progress attached while the worker runs. The window's thread
// reaches it from handlers that run inside the progress dialog's wait.
class RunningCommand {
 public:
  RunningCommand() {
    std::lock_guard<std::mutex> hold(Mutex());
    Now() = Seen{};
    Now().running = true;
  }
  ~RunningCommand() {
    std::lock_guard<std::mutex> hold(Mutex());
    Now() = Seen{};
  }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // The worker's progress, attached for the worker's time (a stop asked before it came reaches it).
  class Attached {
   public:
    explicit Attached(ui::WorkProgress& progress) {
      std::lock_guard<std::mutex> hold(Mutex());
      Now().progress = &progress;
      if (Now().stopAsked) progress.Cancel();
    }
    ~Attached() {
      std::lock_guard<std::mutex> hold(Mutex());
      Now().progress = nullptr;
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
  };

  struct Seen {
    bool running = false;
    bool stopAsked = false;  // a quit asked it to stop
    bool waitsForAnswer = false;  // held before its commit while a question is open
    ui::WorkProgress* progress = nullptr;
  };
  static Seen Look() {
    std::lock_guard<std::mutex> hold(Mutex());
    Seen seen = Now();
    if (seen.progress) {
      seen.waitsForAnswer = seen.progress->Look().waitingAtStopCancel;
    }
    seen.progress = nullptr;
    return seen;
  }
  // Stops the command where it still may stop, as its Cancel does.
  static void AskToStop() {
    std::lock_guard<std::mutex> hold(Mutex());
    if (!Now().running) return;
    Now().stopAsked = true;
    if (Now().progress) Now().progress->Cancel();
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static Seen& Now() {
    static Seen seen;
    return seen;
  }
};

// The test hook of SetRestoreCommitBeginsHook.
std::mutex g_commitBeginsHookMutex;
std::function<void()> g_commitBeginsHook;
std::function<void()> CommitBeginsHook() {
  const std::lock_guard<std::mutex> lock(g_commitBeginsHookMutex);
  return g_commitBeginsHook;
}

// ---- what the dialogs count ----

// The bar of an archiver's step goes by its bytes: a large file moves it while the count of files
// stands still.
constexpr long kPercent = 100;

// How far an archiver's run is: its files done of all, and its bytes by the percent it printed.
struct ArchiverCount {
  size_t files = 0;  // of all
  wxULongLong_t bytes = 0;  // of all the files
  // Where each file's bytes end, in the archive's order (known from a restore's listing).
  std::vector<wxULongLong_t> fileEnds;
  size_t done = 0;
  long percent = 0;

  // How far the archiver is by its bytes: the highest figure it printed, all of them once it told
  // that its work ended well.
  void ReadPercent(const std::string& printed) {
    percent = archive::WorkEndedWell(printed) ? kPercent : std::max<long>(percent, archive::PercentDone(printed));
  }
  // The bytes done by that figure.
  wxULongLong_t BytesDone() const { return bytes * static_cast<wxULongLong_t>(percent) / kPercent; }

  // A restore's step, which knows every file and its bytes in the archive's order from its listing.
  void Read(const std::string& printed, char mark) {
    ReadPercent(printed);
    // A file is done once the archiver named it, or once its bytes lie within the bytes it has
    // done, so that both figures tell of one thing: unpacking a 7z archive, the archiver gets far
    // ahead of the files it writes and names.
    const size_t within = percent >= kPercent ? fileEnds.size()
                                              : size_t(std::lower_bound(fileEnds.begin(), fileEnds.end(), BytesDone()) -
                                                       fileEnds.begin());
    done = std::min(std::max(archive::FilesLogged(printed, mark), within), files);
  }
};

// An amount of bytes as the user reads it: kilobytes below a megabyte, megabytes below ten
// gigabytes, gigabytes above; a part of a unit counts as a whole one.
wxString SizeText(wxULongLong_t bytes) {
  const wxULongLong_t kilo = 1024, mega = kilo * 1024, giga = mega * 1024;
  if (bytes < mega) return wxString::Format(_("%llu KB"), static_cast<unsigned long long>((bytes + kilo - 1) / kilo));
  if (bytes < 10 * giga) return wxString::Format(_("%llu MB"), static_cast<unsigned long long>((bytes + mega - 1) / mega));
  return wxString::Format(_("%llu GB"), static_cast<unsigned long long>((bytes + giga - 1) / giga));
}

wxString ArchiverCountText(const ArchiverCount& count) {
  return wxString::Format(_("%zu of %zu files, %ld%% of %s"), count.done, count.files, count.percent,
                          SizeText(count.bytes));
}

// A count at its widest, for the width of a dialog (WorkDialog::widestTexts): seven digits of files.
ArchiverCount WidestCount() {
  ArchiverCount count;
  count.files = count.done = 9999999;
  count.percent = kPercent;
  count.bytes = static_cast<wxULongLong_t>(9999) * 1024 * 1024 * 1024;
  return count;
}

// ---- the backup ----

wxString BackupProgressText(const ArchiverCount& count) {
  return _("Backing up the diary") + "\n" + ArchiverCountText(count);
}

// The count of a backup. The archiver names the files it takes, but a name is no file done: packing
// a 7z archive, it names every file within the first second and then works through their bytes for
// minutes. So a file is done once its bytes, with those of the files named before it, lie within
// the bytes the archiver has done.
class BackupCount {
 public:
  // The files the archive is to hold, and their bytes: those of the diary, the working folders and
  // lock file left out.
  BackupCount(const wxString& diaryDir, const wxArrayString& excludedEntries) {
    for (const wxString& relative : LoadSave::FilesBelow(diaryDir)) {
      bool excluded = false;
      for (const wxString& entry : excludedEntries)
        if (relative == entry || relative.StartsWith(entry + "/")) excluded = true;
      if (excluded) continue;
      struct stat info {};
      const wxULongLong_t size = lstat((diaryDir + "/" + relative).fn_str(), &info) == 0
                                     ? static_cast<wxULongLong_t>(info.st_size)
                                     : 0;
      ++m_count.files;
      m_count.bytes += size;
      // Named as the archiver names it: below the diary folder's own name.
      m_sizes[std::string((wxString(kDiaryDirName) + "/" + relative).utf8_str())] = size;
    }
  }

  void Read(const std::string& printed) {
    m_count.ReadPercent(printed);
    for (const std::string& name : archive::FilesLoggedFrom(printed, '+', m_readTo)) {
      // A name the archiver spelt otherwise (in a locale without its characters) counts as a file
      // of the diary's average size.
      const auto found = m_sizes.find(name);
      const wxULongLong_t size = found != m_sizes.end() ? found->second
                                 : m_count.files > 0    ? m_count.bytes / m_count.files
                                                        : 0;
      m_namedEnds.push_back((m_namedEnds.empty() ? 0 : m_namedEnds.back()) + size);
    }
    const size_t within =
        m_count.percent >= kPercent
            ? m_namedEnds.size()
            : size_t(std::upper_bound(m_namedEnds.begin(), m_namedEnds.end(), m_count.BytesDone()) - m_namedEnds.begin());
    m_count.done = std::min(within, m_count.files);
  }

  const ArchiverCount& Count() const { return m_count; }

 private:
  ArchiverCount m_count;
  std::unordered_map<std::string, wxULongLong_t> m_sizes;
  // Where the bytes of each file named so far end, in the order the archiver named them.
  std::vector<wxULongLong_t> m_namedEnds;
  size_t m_readTo = 0;  // where the archiver's log is read up to
};

// The plain files of `folder` whose names begin with `prefix`.
std::vector<wxString> FilesNamedFrom(const wxString& folder, const wxString& prefix) {
  std::vector<wxString> found;
  wxLogNull quiet;
  wxDir dir(folder);
  wxString name;
  for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    struct stat info {};
    const wxString path = folder + "/" + name;
    if (name.StartsWith(prefix) && lstat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode)) found.push_back(path);
  }
  return found;
}

enum class BackupEnd { kMade, kStopped, kFailed, kNotStarted };

// Runs the archiver into the partial archive, counting the files it takes; the archive gets its
// name only when the archiver ended well and no Cancel came first. Otherwise the partial archive
// and whatever else the archiver left beside it under that name go.
BackupEnd RunBackup(const wxArrayString& argv, const wxString& folder, const wxString& diaryDir,
                    const wxArrayString& excludedEntries, const wxString& archivePath, const wxString& partialPath,
                    ui::WorkProgress& progress, archive::RunEnd& end) {
  BackupCount count(diaryDir, excludedEntries);
  progress.Tell(0, kPercent, BackupProgressText(count.Count()));
  const wxString backupDir = wxFileName(partialPath).GetPath();
  const wxString partialName = wxFileName(partialPath).GetFullName();
  const std::vector<wxString> before = FilesNamedFrom(backupDir, partialName);
  end = archive::RunArchiver(argv, folder, [&](const std::string& printed) {
    count.Read(printed);
    progress.Tell(count.Count().percent, kPercent, BackupProgressText(count.Count()));
    return !progress.Cancelled();
  });
  if (!end.started) return BackupEnd::kNotStarted;
  {
    wxLogNull quiet;
    if (!end.stopped && end.exitCode == 0 && wxFileExists(partialPath) && progress.StopCancel() &&
        wxRenameFile(partialPath, archivePath, false))
      return BackupEnd::kMade;
    for (const wxString& left : FilesNamedFrom(backupDir, partialName))
      if (std::find(before.begin(), before.end(), left) == before.end()) wxRemoveFile(left);
  }
  return end.stopped || progress.Cancelled() ? BackupEnd::kStopped : BackupEnd::kFailed;
}

// ---- the restore ----

// The restore's steps, in their order: each is named with its number and told with a count of its
// own, or (reading the archive, finishing) without one.
enum class RestoreStep { kReading = 1, kChecking, kUnpacking, kWritingOut, kPuttingInPlace, kWritingOutFolders, kFinishing };
constexpr int kRestoreSteps = static_cast<int>(RestoreStep::kFinishing);

wxString StepName(RestoreStep step) {
  switch (step) {
    case RestoreStep::kReading: return _("Reading the archive");
    case RestoreStep::kChecking: return _("Checking the archive");
    case RestoreStep::kUnpacking: return _("Unpacking the archive");
    case RestoreStep::kWritingOut: return _("Writing the restored files to the disk");
    case RestoreStep::kPuttingInPlace: return _("Putting the restored files in place");
    case RestoreStep::kWritingOutFolders: return _("Writing the diary's folders to the disk");
    case RestoreStep::kFinishing: break;
  }
  return _("Clearing away the diary's earlier files");
}

// The step's line ("Step 3 of 7: Unpacking the archive").
wxString StepLine(RestoreStep step) {
  return wxString::Format(_("Step %d of %d: %s"), static_cast<int>(step), kRestoreSteps, StepName(step));
}
// The step's line above its count.
wxString StepText(RestoreStep step, const wxString& count) { return StepLine(step) + "\n" + count; }

// The step a text of the restore's dialog names; the first until the dialog tells one.
RestoreStep StepShown(const wxString& text) {
  for (int step = kRestoreSteps; step > static_cast<int>(RestoreStep::kReading); --step)
    if (text.StartsWith(StepLine(static_cast<RestoreStep>(step)) + "\n")) return static_cast<RestoreStep>(step);
  return RestoreStep::kReading;
}

// What the commit does before its first write: it lists what it puts in place and notes that list.
// Told with the step it begins, the moment its Cancel goes.
wxString CommitBeginsText() { return StepText(RestoreStep::kWritingOut, _("Listing the files to put in place")); }

// A step of the commit and what it counts.
RestoreStep StepOf(StagedCommit::CommitStep step) {
  switch (step) {
    case StagedCommit::CommitStep::kWritingOut: return RestoreStep::kWritingOut;
    case StagedCommit::CommitStep::kPuttingInPlace: return RestoreStep::kPuttingInPlace;
    case StagedCommit::CommitStep::kWritingOutFolders: return RestoreStep::kWritingOutFolders;
    case StagedCommit::CommitStep::kFinishing: break;
  }
  return RestoreStep::kFinishing;
}
wxString CommitCountText(StagedCommit::CommitStep step, size_t done, size_t total) {
  switch (step) {
    case StagedCommit::CommitStep::kWritingOut:
      return wxString::Format(_("%zu of %zu files and folders"), done, total);
    case StagedCommit::CommitStep::kPuttingInPlace:
      return wxString::Format(_("%zu of %zu files"), done, total);
    case StagedCommit::CommitStep::kWritingOutFolders:
      return wxString::Format(_("%zu of %zu folders"), done, total);
    case StagedCommit::CommitStep::kFinishing:
      break;
  }
  return _("The restored diary stands.");
}

// Every text the restore's dialog may show, each at its widest (counts of seven digits): the dialog
// is made as wide as the widest from the start and keeps that width.
std::vector<wxString> WidestRestoreTexts(const wxString& archiveName) {
  const size_t most = 9999999;
  const ArchiverCount count = WidestCount();
  std::vector<wxString> texts = {StepText(RestoreStep::kReading, archiveName),
                                 StepText(RestoreStep::kChecking, ArchiverCountText(count)),
                                 StepText(RestoreStep::kUnpacking, ArchiverCountText(count)), CommitBeginsText()};
  for (const StagedCommit::CommitStep step :
       {StagedCommit::CommitStep::kWritingOut, StagedCommit::CommitStep::kPuttingInPlace,
        StagedCommit::CommitStep::kWritingOutFolders, StagedCommit::CommitStep::kFinishing})
    texts.push_back(StepText(StepOf(step), CommitCountText(step, most, most)));
  return texts;
}

// How a restore ended, for the window's thread to tell: the messages, in order, and whether the
// diary changed under the windows.
struct RestoreEnd {
  bool succeeded = false;
  bool reload = false;    // the diary's files may have changed: the opener reads its settings again
  bool restored = false;  // the archive's diary stands
  std::vector<std::function<void()>> tell;

  void Message(const wxString& text) {
    tell.push_back([text] { ui::ShowMessage(text, nullptr, _("Data Recovery")); });
  }
};

// A restore from the archive's listing to its commit, run on a worker: every step waits for the
// archiver there, and the window's thread only shows how far it is.
class RestoreRun {
 public:
  RestoreRun(const OpenDiary& diary, const wxString& archivePath, const wxString& type, ui::WorkProgress& progress)
      : m_diary(diary), m_archivePath(archivePath), m_type(type), m_progress(progress) {}

  RestoreEnd Run() {
    if (!List() || !Test() || !Extract()) return std::move(m_end);
    Commit();
    return std::move(m_end);
  }

 private:
  // An archiver run of the restore's `step`, counting the files it names with `mark` (none for 0)
  // and its bytes. False when it was stopped or could not start; the end says so.
  bool RunStep(const wxArrayString& argv, const wxString& folder, RestoreStep step, char mark, archive::RunEnd& end) {
    ArchiverCount count = m_count;
    if (mark) m_progress.Tell(0, kPercent, StepText(step, ArchiverCountText(count)));
    end = archive::RunArchiver(argv, folder, [&](const std::string& printed) {
      if (mark) {
        count.Read(printed, mark);
        m_progress.Tell(count.percent, kPercent, StepText(step, ArchiverCountText(count)));
      }
      return !m_progress.Cancelled();
    });
    if (!end.started) {
      m_end.Message(_("The archiver could not be started.\n\nNothing was restored."));
      return false;
    }
    if (end.stopped) Stopped();
    return !end.stopped;
  }

  // The user's Cancel (or a quit) came before the diary was touched: what was unpacked goes.
  void Stopped() {
    m_staging.reset();
    m_end.Message(_("The restore was stopped before it changed the diary.\n\nThe diary is as it was."));
  }

  bool List() {
    m_progress.Tell(0, 0, StepText(RestoreStep::kReading, wxFileName(m_archivePath).GetFullName()));
    archive::RunEnd end;
    if (!RunStep(archive::ListArguments(m_diary.archiver, m_type, m_archivePath), wxString(), RestoreStep::kReading, 0,
                 end))
      return false;
    if (end.exitCode != 0) {
      m_end.Message(wxString::Format(_("The file cannot be read as an archive:\n%s\n\nNothing was restored."),
                                     m_archivePath));
      return false;
    }
    m_entries = archive::ParseListing(end.output);
    wxString offending;
    switch (archive::CheckDiaryEntries(m_entries, kDiaryDirName, kSettingsFileName, &offending)) {
      case archive::EntryCheck::Ok:
        break;
      case archive::EntryCheck::Outside:
        m_end.Message(wxString::Format(
            _("This archive holds an entry outside the diary folder \"kestrum\":\n%s\n\nNothing was restored."),
            offending));
        return false;
      case archive::EntryCheck::Link:
        m_end.Message(wxString::Format(_("This archive holds a link:\n%s\n\nNothing was restored."), offending));
        return false;
      case archive::EntryCheck::NoSettingsFile:
        m_end.Message(_("This archive holds no diary settings file (kestrum/kestrum.cfg).\n\nNothing was restored."));
        return false;
    }
    for (const archive::Entry& entry : m_entries) {
      if (entry.folder) continue;
      ++m_count.files;
      m_count.bytes += entry.size;
      m_count.fileEnds.push_back(m_count.bytes);
    }
    return true;
  }

  bool Test() {
    archive::RunEnd end;
    if (!RunStep(archive::TestArguments(m_diary.archiver, m_type, m_archivePath), wxString(), RestoreStep::kChecking,
                 'T', end))
      return false;
    if (end.exitCode != 0) {
      m_end.Message(wxString::Format(_("The archive is damaged or cannot be read:\n%s\n\n%s\nNothing was restored."),
                                     m_archivePath, Tail(end.output)));
      return false;
    }
    return true;
  }

  bool Extract() {
    // The staging folder's name is one that no entry of the archive reaches.
    m_staging = std::make_unique<RestoreStaging>(
        m_diary.diaryDir,
        [this](const wxString& name) {
          for (const archive::Entry& entry : m_entries)
            if (archive::EntryLiesIn(entry.path, wxString(kDiaryDirName) + "/" + name)) return true;
          return false;
        },
        StagedCommit::LifeHook(), m_archivePath);
    if (!m_staging->Usable()) {
      const wxString diaryDir = m_diary.diaryDir;
      m_end.tell.push_back([diaryDir] {
        if (!ui::TellWhenNoSealKey())
          ui::ShowMessage(wxString::Format(
                              _("The restore could not make its working folder in:\n%s\n\nNothing was restored."),
                              diaryDir),
                          nullptr, _("Data Recovery"));
      });
      return false;
    }
    archive::RunEnd end;
    if (!RunStep(archive::ExtractArguments(m_diary.archiver, m_type, m_archivePath), m_staging->Extraction(),
                 RestoreStep::kUnpacking, '-', end)) {
      m_staging.reset();
      return false;
    }
    if (end.exitCode != 0) {
      // Only the staging folder was written: removing it leaves the diary as it was.
      m_staging.reset();
      m_end.Message(wxString::Format(
          _("The restore did not finish correctly (archiver exit code %d).\n\n%s\nThe diary was left as it was."),
          end.exitCode, Tail(end.output)));
      return false;
    }
    return true;
  }

  void Commit() {
    // Working folders, a lock file or temporaries that came with the archive would be taken for
    // the diary's own at the next start.
    const wxString extracted = m_staging->Extraction() + "/" + kDiaryDirName;
    const wxArrayString leftOut = RemoveWhatIsNoPartOfTheDiary(extracted);
    // What could not be removed would be put in place over the diary's own (its live lock file).
    const wxArrayString stayed = EntriesNoPartOfTheDiary(extracted);
    if (!stayed.empty()) {
      m_staging.reset();
      m_end.Message(wxString::Format(_("These entries of the archive are no part of a diary and could not be left "
                                       "out:\n%s\n\nThe diary was left as it was."),
                                     wxJoin(stayed, '\n', '\0')));
      return;
    }
    // The files that belong together go in from here: no Cancel stops them half way. The dialog
    // names the commit's step from the moment the Cancel goes, so that a close meanwhile is asked
    // about the step that runs.
    if (!m_progress.StopCancel(CommitBeginsText())) return Stopped();
    if (const std::function<void()> hook = CommitBeginsHook()) hook();
    const StagedCommit::Outcome committed =
        m_staging->Commit(m_diary.monthFiles, {}, [this](StagedCommit::CommitStep step, size_t done, size_t total) {
          m_progress.Tell(static_cast<long>(done), static_cast<long>(total),
                          StepText(StepOf(step), CommitCountText(step, done, total)));
        });
    m_end.reload = true;
    if (committed != StagedCommit::Outcome::kNotCommitted) {
      m_end.succeeded = m_end.restored = true;
      // The restored diary stands: an error the disk reported after that is told as such.
      if (committed == StagedCommit::Outcome::kCommittedSyncFailed) {
        m_end.Message(wxString::Format(_("The diary was restored, but the disk reported an error while the restored "
                                         "files were being written out:\n%s\n\nThey may be lost if the computer "
                                         "stops before the disk has kept them. Please check the disk."),
                                       wxString(strerror(m_staging->SyncError()), wxConvLocal)));
      }
      if (!leftOut.empty()) {
        m_end.Message(wxString::Format(_("The diary was restored. These entries of the archive are no part of a "
                                         "diary and were left out:\n%s"),
                                       wxJoin(leftOut, '\n', '\0')));
      }
      return;
    }
    if (wxDirExists(m_staging->Folder())) {
      m_end.Message(wxString::Format(
          _("The restored files could not be put in place, and some files of the diary could not be put back.\nThey are kept in:\n%s"),
          m_staging->Folder()));
    } else {
      m_end.Message(_("The restored files could not be put in place.\n\nThe diary was put back as it was."));
    }
  }

  const OpenDiary& m_diary;
  wxString m_archivePath;
  wxString m_type;
  ui::WorkProgress& m_progress;
  RestoreEnd m_end;
  std::vector<archive::Entry> m_entries;
  ArchiverCount m_count;  // the files (not folders) the archive lists, and their bytes
  std::unique_ptr<RestoreStaging> m_staging;
};

// What a close of the main frame asks during a restore: whether to quit (OK) or keep the restore
// going (Cancel), naming the step its dialog shows. While the restore may still stop, OK stops it;
// once it puts its files in place it can no longer stop, and the question is whether to quit when
// it has finished.
wxString RestoreQuitQuestion(RestoreStep shown, bool mayStop) {
  if (mayStop) {
    switch (shown) {
      case RestoreStep::kReading:
        return _("The restore is reading the archive.\n\nQuit and stop the restore? The diary stays as it was.");
      case RestoreStep::kChecking:
        return _("The restore is checking the archive.\n\nQuit and stop the restore? The diary stays as it was.");
      default:
        return _("The restore is unpacking the archive.\n\nQuit and stop the restore? What it unpacked is removed, "
                 "and the diary stays as it was.");
    }
  }
  switch (shown) {
    case RestoreStep::kPuttingInPlace:
      return _("The restore is putting the restored files in place and can no longer be stopped.\n\n"
               "Quit once it has finished?");
    case RestoreStep::kWritingOutFolders:
      return _("The restore is writing the diary's folders to the disk and can no longer be stopped.\n\n"
               "Quit once it has finished?");
    case RestoreStep::kFinishing:
      return _("The restored diary stands; the restore is clearing away the diary's earlier files and can no "
               "longer be stopped.\n\nQuit once it has finished?");
    default:
      return _("The restore is writing the restored files to the disk and can no longer be stopped.\n\n"
               "Quit once it has finished?");
  }
}

// What a close of the opener's window (the main frame) asks while the command's job runs: whether
// to quit (OK) or keep the command going (Cancel). While the command may still stop, OK stops it
// as its Cancel does.
enum class ArchiveCommand { kBackup, kRestore };
ui::QuitQuestion QuitQuestionFor(ArchiveCommand command) {
  ui::QuitQuestion question;
  question.text = [command](bool mayStop, const wxString& shown) -> wxString {
    if (command == ArchiveCommand::kBackup)
      return _("The backup is still at work.\n\nQuit and stop the backup? Its unfinished archive is removed.");
    return RestoreQuitQuestion(StepShown(shown), mayStop);
  };
  question.stop = [] { RunningCommand::AskToStop(); };
  return question;
}

}  // namespace

// The running flag is the edit frame's (ui::SetArchiveCommandRunning), whose save waits meanwhile.
bool IsArchiveCommandRunning() { return ui::IsArchiveCommandRunning(); }

// One backup or restore at a time: two of them on one diary would undo each other's work.
bool RefusedWhileArchiveCommandRunning() {
  if (!IsArchiveCommandRunning()) return false;
  ui::ShowMessage(_("The archiver is still at work.\nPlease wait until it has finished."));
  return true;
}

void StopArchiveCommand() { RunningCommand::AskToStop(); }

void SetRestoreCommitBeginsHook(const std::function<void()>& hook) {
  const std::lock_guard<std::mutex> lock(g_commitBeginsHookMutex);
  g_commitBeginsHook = hook;
}

bool ArchiveCommandWaitsForAnswer() { return RunningCommand::Look().waitsForAnswer; }

bool RefuseBackupFolderInDiary(const wxString& backupDir, const wxString& diaryDir) {
  if (!archive::FolderLiesIn(backupDir, diaryDir)) return false;
  ui::ShowMessage(wxString::Format(_("The backup folder lies inside the diary folder:\n%s\n\nEvery backup would hold all "
                                 "the earlier ones. Please choose a folder outside the diary."),
                               backupDir));
  return true;
}

bool StartDiaryBackup(wxWindow* parent, const ArchiveCallbacks& callbacks) {
  // The opener's close waits for the command, from its start to its end.
  const ui::QuitDuringCommand quit(parent);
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
  const wxArrayString excludedEntries = EntriesNoPartOfTheDiary(diary.diaryDir);
  const wxArrayString argv = archive::BackupArguments(diary.archiver, diary.zipType, partialPath, kDiaryDirName,
                                                      LoadSave::LeftoverTempPattern(), excludedEntries);
  // The folder that holds the diary folder ("" before the separator: the diary lies in the root).
  const wxString diaryParent = diary.diaryDir.BeforeLast('/');

  const Reporter reporter(parent, callbacks);
  // The edit frame's save waits: its working folder and half-replaced months must not go into the archive.
  ui::SetArchiveCommandRunning(true);
  BackupEnd ended = BackupEnd::kNotStarted;
  archive::RunEnd end;
  // What an earlier command told in the status bar would stand as this one's while it runs.
  reporter.Report(wxString());
  {
    const RunningCommand running;
    ui::WorkDialog dialog(_("Data Backup"), _("Backing up the diary"), true,
                          _("Stopping the backup: its unfinished archive is removed."),
                          QuitQuestionFor(ArchiveCommand::kBackup));
    dialog.widestTexts = {BackupProgressText(WidestCount())};
    ui::RunWithProgress(parent, dialog,
                        [&](Index&, ui::WorkProgress& progress) {
                          const RunningCommand::Attached attached(progress);
                          ended = RunBackup(argv, diaryParent.empty() ? wxString("/") : diaryParent, diary.diaryDir,
                                            excludedEntries, archivePath, partialPath, progress, end);
                        });
  }
  ui::SetArchiveCommandRunning(false);
  switch (ended) {
    case BackupEnd::kNotStarted:
      ui::ShowMessage(_("The archiver could not be started."));
      return false;
    case BackupEnd::kMade:
      reporter.Report(_("Finished backup"));
      break;
    case BackupEnd::kStopped:
      reporter.Report(_("Backup stopped"));
      break;
    case BackupEnd::kFailed:
      ui::ShowMessage(wxString::Format(_("The backup did not finish correctly (archiver exit code %d).\n\n%s"),
                                       end.exitCode, Tail(end.output)),
                      nullptr, _("Data Backup"));
      break;
  }
  reporter.Finish(ended == BackupEnd::kMade);
  return true;
}

bool StartDiaryRestore(wxWindow* parent, const ArchiveCallbacks& callbacks) {
  // From the file dialog on: the restore it leads to holds the close on.
  const ui::QuitDuringCommand quit(parent);
  if (RefusedWhileArchiveCommandRunning()) return false;
  const OpenDiary diary = ReadOpenDiary();
  // The newest backup is chosen to begin with: Return restores it, not the first of the folder's list.
  wxFileDialog dialog(parent, _("Select a file to recover"), diary.backupDir,
                      wxFileName(archive::NewestBackupIn(diary.backupDir)).GetFullName(),
                      ui::ChooserWildcard({ui::EveryFile(),
                                           ui::FilesWithExtensions(wxTRANSLATE("zip files (*.zip)"), {"zip"}),
                                           ui::FilesWithExtensions(wxTRANSLATE("7z files (*.7z)"), {"7z"})}),
                      wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return false;
  return RestoreDiaryFrom(dialog.GetPath(), parent, callbacks);
}

bool RestoreDiaryFrom(const wxString& archivePath, wxWindow* parent, const ArchiveCallbacks& callbacks) {
  // The opener's close waits for the command, from its start (its own questions among it) to its end.
  const ui::QuitDuringCommand quit(parent);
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
  const OpenDiary diary = ReadOpenDiary();

  wxFileName absolute(archivePath);
  absolute.MakeAbsolute();
  const Reporter reporter(parent, callbacks);
  ui::SetArchiveCommandRunning(true);
  RestoreEnd end;
  bool stopAsked = false;
  reporter.Report(wxString());
  {
    const RunningCommand running;
    const wxString archiveName = absolute.GetFullName();
    ui::WorkDialog dialog(_("Data Recovery"), StepText(RestoreStep::kReading, archiveName), true,
                          _("Stopping the restore: what it unpacked is removed.\nThe diary stays as it was."),
                          QuitQuestionFor(ArchiveCommand::kRestore));
    dialog.widestTexts = WidestRestoreTexts(archiveName);
    ui::RunWithProgress(parent, dialog,
                        [&](Index&, ui::WorkProgress& progress) {
                          const RunningCommand::Attached attached(progress);
                          end = RestoreRun(diary, absolute.GetFullPath(), type, progress).Run();
                        });
    stopAsked = RunningCommand::Look().stopAsked;
  }
  ui::SetArchiveCommandRunning(false);
  if (end.reload) reporter.Reload();
  if (end.restored) reporter.Report(_("Finished Recovery"));
  for (const std::function<void()>& tell : end.tell) tell();
  // A quit that came as the restore began to put its files in place ends the program on a diary
  // that is the archive's: the user meant to stop it, and must not think it stopped.
  if (stopAsked && end.restored)
    ui::ShowMessage(_("The restore had already begun to put its files in place and has finished: the diary is now "
                      "the one of the backup."),
                    nullptr, _("Data Recovery"));
  reporter.Finish(end.succeeded);
  return true;
}
