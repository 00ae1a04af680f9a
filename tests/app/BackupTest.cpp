// Backup and restore with the real archiver: the commands are started as the main frame starts
// them, and the test runs the event loop until the archiver's end has been handled. A diary on
// disk is compared file by file before and after.

#include "app/ArchiveCommand.h"
#include "app/ArchiverRun.h"
#include "app/Catalogues.h"
#include "app/Backup.h"
#include "app/RestoreStaging.h"
#include "app/DiaryCommands.h"
#include "app/StartUp.h"
#include "edit/EditSave.h"
#include "edit/PX_Edit.h"
#include "engine/Config.h"
#include "engine/DiaryLock.h"
#include "engine/Durable.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "engine/SealKey.h"
#include "engine/StagingSeal.h"
#include "grid/P_Saijiki.h"
#include "grid/P_ViewGridTextFileList.h"
#include "memo/TavimorMemo.h"
#include "StartedProgram.h"
#include "support/Gate.h"
#include "support/CommonDialogs.h"
#include "support/Driver.h"
#include "support/KilledChild.h"
#include "support/LinkedFolder.h"
#include "support/NativeDialogs.h"
#include "support/OwnerlessDrive.h"
#include "support/ProgramFolder.h"
#include "support/RecoveryKinds.h"
#include "support/ShownChooser.h"
#include "support/ProgressDialogs.h"
#include "support/StandInArchiver.h"
#include "support/TreeSnapshot.h"
#include "support/WriteLimit.h"
#include "viewers/P_ViewDiary.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/translation.h>
#include <wx/weakref.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <numeric>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

wxArrayString Lines(std::initializer_list<wxString> items) {
  wxArrayString lines;
  for (const wxString& item : items) lines.Add(item);
  return lines;
}

// What one command did, as its opener saw it.
struct CommandRun {
  bool started = false;
  bool ended = false;
  bool succeeded = false;
  std::vector<wxString> reports;  // the texts put into the status bar
  bool statusCleared = false;      // the status bar was cleared as the work began
  int reloads = 0;
};

using Starter = std::function<bool(const ArchiveCallbacks&)>;

// Runs the event loop until `done` says so, at most 60 s (then the test fails).
void RunLoopUntil(wxGUIEventLoop& loop, const std::function<bool()>& done) {
  if (done()) return;
  wxTimer guard;
  guard.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) {
    ADD_FAILURE() << "the archiver's end was not reported within 60 s";
    loop.ScheduleExit();
  });
  guard.StartOnce(60000);
  loop.Run();
}

// Starts a command and runs the event loop until it has ended (the archiver's termination arrives
// through the loop); a command refused at once never enters the loop. The state lives on the heap
// so that an end arriving after a timed-out wait does no harm.
CommandRun RunCommand(const Starter& start, const std::function<void()>& onReload = {}) {
  struct State {
    CommandRun run;
    wxGUIEventLoop* loop = nullptr;
  };
  auto state = std::make_shared<State>();
  wxGUIEventLoop loop;
  state->loop = &loop;
  ArchiveCallbacks callbacks;
  callbacks.report = [state](const wxString& text) {
    if (!text.empty()) state->run.reports.push_back(text);
    else if (state->run.reports.empty()) state->run.statusCleared = true;
  };
  callbacks.reload = [state, onReload] {
    ++state->run.reloads;
    if (state->loop && onReload) onReload();
  };
  callbacks.finished = [state](bool succeeded) {
    state->run.ended = true;
    state->run.succeeded = succeeded;
    if (state->loop && state->loop->IsRunning()) state->loop->ScheduleExit();
  };
  state->run.started = start(callbacks);
  if (state->run.started) RunLoopUntil(loop, [state] { return state->run.ended; });
  state->loop = nullptr;
  EXPECT_FALSE(IsArchiveCommandRunning());
  return state->run;
}

// Runs the archiver directly (to make and list test archives) and returns its exit code.
int RunArchiver(const wxArrayString& argv, const wxString& folder, wxString* output = nullptr) {
  const archive::RunEnd end = archive::RunArchiver(argv, folder);
  EXPECT_TRUE(end.started);
  if (output) *output = end.output;
  return end.started ? end.exitCode : -1000;
}

// A zip file holding the named entries (name, content), made without the archiver so that it can
// hold names the archiver would never write.
void WriteZip(const wxString& path, const std::vector<std::pair<wxString, std::string>>& entries) {
  wxFFileOutputStream file(path);
  wxZipOutputStream zip(file);
  for (const auto& entry : entries) {
    zip.PutNextEntry(entry.first);
    zip.Write(entry.second.data(), entry.second.size());
  }
  ASSERT_TRUE(zip.Close());
}

const char kHome[] = "my \"diary\" 'home' *";  // blanks, quotes and a wildcard in the diary's parent
const char kBackupDir[] = "back up \"x\" ?";

// The user's answer to the restore's question (the diary is about to be replaced).
ExpectMessage AnswerRestore(int answer = wxID_YES, std::vector<ShownBox>* asked = nullptr) {
  return ExpectMessage(asked, answer);
}

// Whether a sync is that of a restored file in the restore's working folder.
bool IsRestoredFile(const wxString& path) { return path.Find("/new/kestrum/") != wxNOT_FOUND; }
// Whether a sync is the last of a restore: its working folder once it holds the note that the
// restore stood.
bool IsNoteThatTheRestoreStood(const wxString& path) { return wxFileExists(path + "/restore.done"); }

// A restore's commit held on the restore's worker, until let go: at its first write of a restored
// file to the disk, or at the first sync that `at` names.
class HeldCommit {
 public:
  explicit HeldCommit(bool (*at)(const wxString& path) = IsRestoredFile) {
    durable::WatchSyncs([this, at](const wxString& path) {
      if (!at(path) || m_held.exchange(true)) return;
      m_go.Wait();
    });
  }
  ~HeldCommit() {
    m_go.Open();
    durable::WatchSyncs({});
  }
  HeldCommit(const HeldCommit&) = delete;
  HeldCommit& operator=(const HeldCommit&) = delete;
  bool Holds() const { return m_held && !m_go.IsOpen(); }
  void LetGo() { m_go.Open(); }

 private:
  std::atomic<bool> m_held{false};
  Gate m_go;
};

class BackupTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    m_home = m_program.Abs(m_homeName);
    m_diary = m_home + "/kestrum";
    m_backup = m_program.Abs(m_backupName);
    ASSERT_TRUE(wxFileName::Mkdir(m_home, 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(m_backup, 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(Index().CreateNewDiary(m_home));
    ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_BACKUP_DIR=" + m_backup, "NEW_GEN_DATA_FILE=202312.txt",
                                      "NEW_GEN_DATA_FILE=202401.txt", "NEW_GEN_DATA_FILE=202402.txt"})));
    Write("data/2023/202312.txt", "5\x07" "1000\x07" "2023/12/24 (Sun) 20:00:00\x07...\n");
    Write("data/2024/202401.txt", "5\x07" "1001\x07" "2024/01/05 (Fri) 08:00:00\x07...\n");
    Write("data/2024/202402.txt", "5\x07" "1002\x07" "2024/02/11 (Sun) 09:30:00\x07...\n");
    Write("data/2024/img/20240105_1001_lin.jpg", "display picture");
    Write("data/2024/img/20240105_1001_org.jpg", "original picture");
    Write("data/2023/img/20231224_1000_lin.png", "december picture");
    Write("keyword_list.cfg", "walk\nrain\n");
  }

  void Write(const wxString& relative, const std::string& bytes) {
    ASSERT_TRUE(m_program.WriteFile(m_homeName + "/kestrum/" + relative, bytes));
  }
  std::string Read(const wxString& relative) const {
    return m_program.ReadFile(m_homeName + "/kestrum/" + relative);
  }

  std::map<wxString, std::string> DiarySnapshot() const { return FilesBelow(m_diary); }

  wxArrayString BackupFiles() const {
    wxArrayString files;
    wxDir::GetAllFiles(m_backup, &files, wxEmptyString, wxDIR_FILES);
    return files;
  }

  wxString Archiver() const { return m_program.Abs("share/tavimor/7z/7z"); }

  // An archive of the diary as it stands, made by the backup command.
  wxString BackUp() {
    const CommandRun run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
    EXPECT_TRUE(run.succeeded);
    const wxArrayString files = BackupFiles();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? wxString() : files[0];
  }

  // The paths of every entry of an archive, as its listing gives them.
  std::vector<wxString> ArchivedPaths(const wxString& archive, const wxString& type) const {
    wxString listing;
    EXPECT_EQ(RunArchiver(archive::ListArguments(Archiver(), type, archive), wxString(), &listing), 0);
    std::vector<wxString> paths;
    for (const archive::Entry& entry : archive::ParseListing(listing)) paths.push_back(entry.path);
    return paths;
  }

  // Folders the restore may have left in the diary folder.
  std::vector<wxString> LeftoverFolders(const wxString& pattern = "restore_*") const {
    std::vector<wxString> found;
    wxDir dir(m_diary);
    wxString name;
    for (bool more = dir.GetFirst(&name, pattern, wxDIR_DIRS); more; more = dir.GetNext(&name)) found.push_back(name);
    return found;
  }
  // The restores' leftovers that an opening moved aside as they were, once it had told them.
  std::vector<wxString> KeptAsideFolders() const { return LeftoverFolders("kept_restore_*"); }
  // Removes the restores' leftovers, also those kept aside.
  void RemoveLeftovers() const {
    for (const std::vector<wxString>& folders : {LeftoverFolders(), KeptAsideFolders()})
      for (const wxString& folder : folders) wxFileName::Rmdir(m_diary + "/" + folder, wxPATH_RMDIR_RECURSIVE);
  }

  // The diary moved to `real` after a backup and reached through its old path, a link to it,
  // locked through the link as the program's start locks it; then restored from that backup.
  void ExpectRestoredThroughALinkedDiaryFolder(const wxString& real) {
    auto archived = DiarySnapshot();
    const wxString archive = BackUp();
    ASSERT_FALSE(archive.empty());
    ASSERT_TRUE(MoveAndLeaveLink(m_diary, real));
    Write("data/2024/202401.txt", "changed after the backup\n");
    Write("data/2024/img/20240301_1005_lin.jpg", "later picture");
    ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Changed"})));
    ASSERT_EQ(DiaryLock::OfOpenDiary().Take(m_diary), DiaryLock::Outcome::kTaken);
    struct Unlock {
      ~Unlock() { DiaryLock::OfOpenDiary().Release(); }
    } unlock;
    archived[kDiaryLockFileName] = ReadBytes(m_diary + "/" + kDiaryLockFileName);  // the live lock stays

    WatchedSyncs syncs;
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                  AnswerRestore(wxID_YES));
    EXPECT_TRUE(run.succeeded);
    EXPECT_EQ(run.reports, std::vector<wxString>{"Finished Recovery"});
    EXPECT_EQ(FilesBelow(real), archived);
    // The diary folder (its settings file replaced) and a folder of it, synced where the link leads.
    EXPECT_EQ(syncs.Paths().count(real), 1u);
    EXPECT_EQ(syncs.Paths().count(real + "/data/2024"), 1u);
    for (const wxString& path : syncs.Paths())
      EXPECT_FALSE(path.StartsWith(m_diary)) << path << ": synced by a path through the link";
    struct stat info {};
    EXPECT_TRUE(lstat(m_diary.fn_str(), &info) == 0 && S_ISLNK(info.st_mode));
    EXPECT_TRUE(LeftoverFolders().empty());
  }

  // A backup, the diary moved on after it (MoveOnAfterTheBackup), and what a cut-off restore of
  // that backup needs.
  struct RestoreToCutOff {
    std::map<wxString, std::string> archived;  // the diary's files when it was backed up
    wxArrayString months;                      // the months the diary registers now
    wxString extracted;                        // the archive, extracted
  };
  RestoreToCutOff BackUpAndMoveOn() {
    RestoreToCutOff restore;
    const wxString archive = BackUp();
    EXPECT_FALSE(archive.empty());
    restore.archived = DiarySnapshot();
    restore.archived.erase(kDiaryLockFileName);
    MoveOnAfterTheBackup();
    restore.months = Index().GetMonthFileNames(Index().LoadSettings());
    restore.extracted = ExtractedForCutOff(archive);
    return restore;
  }

  // The archive extracted as the restore extracts it (the archiver runs here, outside a child that
  // is killed), for CutOffRestore.
  wxString ExtractedForCutOff(const wxString& archive) {
    const wxString extracted = m_program.Abs("extracted");
    EXPECT_TRUE(wxMkdir(extracted));
    EXPECT_EQ(RunArchiver(archive::ExtractArguments(Archiver(), "zip", archive), extracted), 0);
    return extracted;
  }
  // The restore of an extracted archive, run in a child process which owns its staging folder, and
  // killed after the given number of files moved (0: with the archive extracted, before the diary
  // is touched). False when the restore ended before it was stopped.
  // With `alsoItsEnd`, each entry its staging folder loses once the restore stood is a step too,
  // counted on from the last file moved.
  bool CutOffRestore(const RestoreToCutOff& restore, size_t stopAt, bool alsoItsEnd = false) {
    const wxString& extracted = restore.extracted;
    const wxArrayString& months = restore.months;
    wxArrayString extractedFiles;
    wxDir::GetAllFiles(extracted, &extractedFiles, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    return KillChildAtStep(stopAt, [&](const StopAtStep& stopHere) {
      size_t step = 0;
      RestoreStaging staging(m_diary, {}, [&](StagedCommit::LifeStep life) {
        if (alsoItsEnd && life == StagedCommit::LifeStep::EntryRemoved) stopHere(++step);
      });
      for (const wxString& file : extractedFiles) {
        const wxString copy = staging.Extraction() + file.Mid(extracted.length());
        if (!wxFileName::Mkdir(wxFileName(copy).GetPath(), 0777, wxPATH_MKDIR_FULL) || !wxCopyFile(file, copy)) return;
      }
      stopHere(0);
      staging.Commit(months, [&](size_t moved) {
        step = moved;
        stopHere(moved);
      });
    });
  }
  // The diary moves on after a backup: a month changed, a picture and a year added, the settings
  // changed, the keyword list removed.
  void MoveOnAfterTheBackup() {
    Write("data/2024/202401.txt", "changed after the backup\n");
    Write("data/2024/img/20240301_1005_lin.jpg", "later picture");
    Write("data/2025/202501.txt", "a new year\n");
    ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Changed", "NEW_GEN_DATA_FILE=202501.txt"})));
    ASSERT_TRUE(wxRemoveFile(m_diary + "/keyword_list.cfg"));
  }

  // The diary's parent and the backup folder, in the program folder.
  wxString m_homeName = kHome;
  wxString m_backupName = kBackupDir;
  wxString m_home;
  wxString m_diary;
  wxString m_backup;
};

class BackupRoundTrip : public BackupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackupRoundTrip, RestoreBringsBackTheArchivedDiary) {
  const wxString type = GetParam();
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=" + type})));
  const auto archived = DiarySnapshot();

  const CommandRun backup =
      RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
  EXPECT_TRUE(backup.started);
  EXPECT_TRUE(backup.succeeded);
  EXPECT_EQ(backup.reports, std::vector<wxString>{"Finished backup"});
  const wxArrayString archives = BackupFiles();
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_TRUE(wxRegEx("/[0-9]{8}_[0-9]{6}\\." + type + "$").Matches(archives[0])) << archives[0];
  EXPECT_EQ(DiarySnapshot(), archived) << "a backup changes nothing in the diary";

  // The diary moves on: a month changed, one lost, a picture and a whole month added.
  Write("data/2024/202401.txt", "changed\n");
  ASSERT_TRUE(wxRemoveFile(m_diary + "/data/2024/202402.txt"));
  Write("data/2024/img/20240301_1005_lin.jpg", "later picture");
  Write("data/2024/202403.txt", "march\n");
  ASSERT_TRUE(Index().SaveSettings(Lines({"NEW_GEN_DATA_FILE=202403.txt", "GEN_DIARY_NAME=Changed"})));

  ShownFileDialog shown;
  std::map<wxString, std::string> atReload;
  CommandRun restore;
  wxTEST_DIALOG(restore = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryRestore(nullptr, callbacks); },
                                     [&] { atReload = DiarySnapshot(); }),
                ExpectFile(archives[0], wxID_OK, &shown), AnswerRestore(wxID_YES));

  EXPECT_EQ(shown.message, "Select a file to recover");
  EXPECT_EQ(shown.wildcard, "ALL file (*.*)|*|zip files (*.zip)|*.[zZ][iI][pP]|7z files (*.7z)|*.7[zZ]");
  EXPECT_EQ(shown.directory, m_backup);
  EXPECT_TRUE(restore.succeeded);
  EXPECT_EQ(restore.reports, std::vector<wxString>{"Finished Recovery"});
  EXPECT_EQ(restore.reloads, 1);
  // The registered months of the moment (202403 among them) and their years' pictures were
  // replaced by the archive's: the diary is the archived one, file for file.
  EXPECT_EQ(DiarySnapshot(), archived);
  EXPECT_EQ(atReload, archived) << "the reload comes after the extraction";
  EXPECT_TRUE(LeftoverFolders().empty());
  Index fresh;
  EXPECT_EQ(fresh.GetSettingFrom("GEN_DIARY_NAME=", fresh.LoadSettings()), "Tavimor");
}

INSTANTIATE_TEST_SUITE_P(BothTypes, BackupRoundTrip, ::testing::Values("zip", "7z"));

TEST_F(BackupTest, DataRecoveryAsksNamingTheArchivesDateAndNoChangesNothing) {
  const wxString made = BackUp();
  ASSERT_FALSE(made.empty());
  // An archive as the backup names it, from a day long before the diary's last records.
  const wxString archive = m_backup + "/20240131_081500.zip";
  ASSERT_TRUE(wxRenameFile(made, archive));
  Write("data/2024/202402.txt", "written after the backup\n");
  const auto before = DiarySnapshot();

  wxString asked;
  long style = 0;
  auto answer = [&](int code) {
    return ExpectDialog<wxMessageDialog>([&asked, &style, code](wxMessageDialog* box) {
      asked = box->GetMessage();
      style = box->GetMessageDialogStyle();
      return code;
    });
  };
  CommandRun declined;
  wxTEST_DIALOG(declined = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryRestore(nullptr, callbacks); }),
                ExpectFile(archive, wxID_OK), answer(wxID_NO));
  EXPECT_EQ(asked,
            "Restore the diary from the backup of 2024/01/31 08:15:00?\n\nThe whole diary is replaced by the backup: "
            "every record written or changed since then will be replaced and lost.");
  EXPECT_TRUE(style & wxYES_NO);
  EXPECT_TRUE(style & wxNO_DEFAULT) << "No is the answer Enter gives";
  EXPECT_FALSE(declined.started);
  EXPECT_TRUE(declined.reports.empty());
  EXPECT_EQ(declined.reloads, 0);
  EXPECT_EQ(DiarySnapshot(), before);
  EXPECT_TRUE(LeftoverFolders().empty());

  CommandRun accepted;
  wxTEST_DIALOG(accepted = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryRestore(nullptr, callbacks); }),
                ExpectFile(archive, wxID_OK), answer(wxID_YES));
  EXPECT_TRUE(accepted.succeeded);
  EXPECT_EQ(accepted.reports, std::vector<wxString>{"Finished Recovery"});
  EXPECT_EQ(Read("data/2024/202402.txt"), "5\x07" "1002\x07" "2024/02/11 (Sun) 09:30:00\x07...\n");
}

// The newest backup of a folder, by the time each backup names (its stamp) or else holds (its
// file's time), compared as times: one named otherwise, renamed since or named by a stamp that is no
// date, counts by its file's time; what is no backup archive counts for nothing, however new.
TEST_F(BackupTest, TheNewestBackupIsTheOneOfTheLatestTime) {
  const wxDateTime old(1, wxDateTime::Jan, 2020, 10, 0, 0);
  const wxDateTime later(1, wxDateTime::Jun, 2025, 10, 0, 0);
  struct File {
    const char* name;
    const wxDateTime* modified;  // none: the file's time as it is written
    bool folder;
  };
  const struct {
    std::vector<File> files;
    const char* newest;
    const char* why;
  } cases[] = {
      {{{"20231231_235959.zip", &old, false}, {"20240105_081500.7z", &old, false}, {"20240101_000000.zip", &later, false}},
       "20240105_081500.7z", "the stamps' times, whatever the files' own times"},
      {{{"20240105_081500.zip", &old, false}, {"my backup.ZIP", &later, false}}, "my backup.ZIP",
       "a backup renamed since counts by its file's time"},
      {{{"9.zip", &old, false}, {"10.zip", &later, false}}, "10.zip", "times, not the names' order of texts"},
      {{{"20241399_000000.zip", &old, false}, {"20240105_081500.zip", &old, false}}, "20240105_081500.zip",
       "a stamp that is no date counts by the file's time"},
      {{{"20240105_081500.zip", &old, false},
        {"20990101_000000.zip.part", nullptr, false},
        {"20990101_000000.txt", nullptr, false},
        {"20990101_000000.7z", nullptr, true}},
       "20240105_081500.zip", "an unfinished backup, another file and a folder are no backups"},
      {{{"20240105_081500.zip", &old, false}, {"旅行の前.7z", &later, false}}, "旅行の前.7z", "a Japanese name"},
      {{{"notes.txt", nullptr, false}}, "", "no backup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString folder = m_program.Abs("newest");
    if (wxDirExists(folder)) {
      ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
    }
    ASSERT_TRUE(wxMkdir(folder));
    for (const File& file : c.files) {
      const wxString path = folder + "/" + wxString::FromUTF8(file.name);
      if (file.folder) {
        ASSERT_TRUE(wxMkdir(path));
        continue;
      }
      ASSERT_TRUE(m_program.WriteFile("newest/" + wxString::FromUTF8(file.name), "archive"));
      if (file.modified) {
        ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, file.modified, nullptr));
      }
    }
    const wxString newest = archive::NewestBackupIn(folder);
    EXPECT_EQ(newest, *c.newest ? folder + "/" + wxString::FromUTF8(c.newest) : wxString());
  }
  EXPECT_EQ(archive::NewestBackupIn(m_program.Abs("no such folder")), "");
  EXPECT_EQ(archive::NewestBackupIn(""), "") << "no backup folder set";
}

// The restore's file chooser, run for real, has chosen the newest backup when it comes up, so that
// Return restores that one (after the restore's question, which names its time), not the first of
// the folder's list, the oldest: GTK's own chooser in each language, the question as its catalogue
// has it.
class RestoreChooserTest : public BackupTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    wxTranslations::Set(nullptr);
    BackupTest::TearDown();
  }
};

TEST_P(RestoreChooserTest, ReturnInTheRestoresChooserRestoresTheNewestBackup) {
  const wxString language = GetParam();
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
  const wxDateTime old(1, wxDateTime::Jan, 2020, 10, 0, 0);
  for (const char* name : {"20231231_235959.zip", "20240101_000000.zip", "20240105_081500.7z", "20240103_120000.zip"}) {
    ASSERT_TRUE(m_program.WriteFile(m_backupName + "/" + name, "archive"));
    ASSERT_TRUE(wxFileName(m_backup + "/" + name).SetTimes(nullptr, &old, nullptr));
  }
  const auto before = DiarySnapshot();
  const GtkCalls gtk;
  ASSERT_TRUE(gtk.Found());
  // The one dialog of GTK's of the given kind that is up, or null.
  const auto shownDialog = [&gtk](const char* kind) -> void* {
    void* found = nullptr;
    GtkCalls::List* shown = gtk.toplevels();
    for (GtkCalls::List* at = shown; at; at = at->next)
      if (gtk.Is(at->data, kind) && gtk.visible(at->data)) found = at->data;
    gtk.freeList(shown);
    return found;
  };
  wxString chosen, asked;
  bool returnPressed = false;
  NativeDialogsRunForReal real;
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!returnPressed) {
      // The chooser has read its folder and chosen a file: Return, as the user presses it.
      void* chooser = shownDialog("GtkFileChooserDialog");
      if (!chooser || (chosen = FileChosenIn(chooser)).empty()) return;
      wxUIActionSimulator().Char(WXK_RETURN);
      returnPressed = true;
      return;
    }
    // The restore's question: its text read, then No.
    void* question = shownDialog("GtkMessageDialog");
    if (!question) return;
    asked = wxJoin(LabelsIn(question), '\n', '\0');
    gtk.respond(question, -9);  // GTK_RESPONSE_NO
    user.Stop();
  });
  user.Start(10);
  wxTimer safety;
  safety.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    user.Stop();
    ADD_FAILURE() << "the chooser or the question never came, or the chooser chose nothing";
    for (const char* kind : {"GtkFileChooserDialog", "GtkMessageDialog"})
      if (void* shown = shownDialog(kind)) gtk.respond(shown, -4);
  });
  safety.StartOnce(20000);
  const CommandRun run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryRestore(nullptr, callbacks); });
  user.Stop();
  safety.Stop();
  EXPECT_EQ(chosen, m_backup + "/20240105_081500.7z") << "the newest backup is chosen as the chooser comes up";
  EXPECT_TRUE(returnPressed);
  const wxString question = language == "ja_JP"
                                ? wxString::FromUTF8("2024/01/05 08:15:00 のバックアップから日記を復元しますか?")
                                : wxString("Restore the diary from the backup of 2024/01/05 08:15:00?");
  EXPECT_TRUE(asked.Contains(question)) << "Return restores the newest backup, asked about first: " << asked;
  EXPECT_FALSE(run.started);
  EXPECT_EQ(DiarySnapshot(), before);
}

// The restore's chooser on a backup folder that also holds archives another system named in
// capitals ("OLD.ZIP", "week.7Z") and a file without a dot: the zip and 7z entries list their
// archives in any letter case, the first entry every file. Closed without a choice, it restores
// nothing.
TEST_P(RestoreChooserTest, TheRestoresChooserListsTheArchivesInAnyLetterCase) {
  const wxString language = GetParam();
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
  const ChooserEntryNames& names = kChooserEntryNames[language == "ja_JP" ? 1 : 0];
  ASSERT_TRUE(UsersFolder::WriteInto(m_backup));
  const auto before = DiarySnapshot();
  CommandRun run;
  CheckChooser(
      [&] { run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryRestore(nullptr, callbacks); }); },
      m_backup,
      {{"zip archives in any case", wxString::FromUTF8(names.zip), UsersFolder::Zips()},
       {"7z archives in any case", wxString::FromUTF8(names.sevenZip), UsersFolder::SevenZips()},
       {"every file, also one without a dot", wxString::FromUTF8(names.all), UsersFolder::All()}},
      wxString());
  EXPECT_FALSE(run.started);
  EXPECT_EQ(DiarySnapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Languages, RestoreChooserTest, ::testing::Values("en_GB", "ja_JP"));

TEST_F(BackupTest, AnArchivesTimeIsItsNamesStampOrElseItsFileTime) {
  ASSERT_TRUE(m_program.WriteFile("work/renamed.zip", "x"));
  ASSERT_TRUE(m_program.WriteFile("work/20241331_081500.zip", "x"));
  const wxDateTime fileTime(1, wxDateTime::Mar, 2023, 10, 20, 30);
  for (const char* name : {"work/renamed.zip", "work/20241331_081500.zip"})
    ASSERT_TRUE(wxFileName(m_program.Abs(name)).SetTimes(nullptr, &fileTime, nullptr));
  const struct {
    const char* relative;
    wxDateTime expected;
    const char* why;
  } cases[] = {
      {"work/20240131_081500.zip", wxDateTime(31, wxDateTime::Jan, 2024, 8, 15, 0), "the stamp, file or not"},
      {"work/renamed.zip", fileTime, "no stamp: the file's time"},
      {"work/20241331_081500.zip", fileTime, "no such month: not a stamp"},
      {"work/absent.7z", wxDateTime(), "neither"},
  };
  for (const auto& c : cases) {
    const wxDateTime got = archive::ArchiveTime(m_program.Abs(c.relative));
    EXPECT_EQ(got.IsValid(), c.expected.IsValid()) << c.why;
    if (got.IsValid() && c.expected.IsValid()) {
      EXPECT_EQ(got, c.expected) << c.why;
    }
  }
}

TEST_F(BackupTest, BackupIsRefusedWithAReasonAndStartsNothing) {
  struct Case {
    const char* name;
    wxString change;
    const char* messageStart;
  } cases[] = {
      {"no folder set", "GEN_BACKUP_DIR=", "The backup folder is not set.\n\n[Setting]-[Change the setting]-[General]"},
      {"folder gone", "GEN_BACKUP_DIR=" + m_program.Abs("gone"),
       "It was not possible to confirm the backup folder.\n\nPlease check your settings."},
      {"type in capitals", "GEN_ZIPTYPE=ZIP", "The archive type \"ZIP\" is not known."},
      // A switch smuggled in with the type never reaches the archiver.
      {"type with a switch", "GEN_ZIPTYPE=zip -sdel", "The archive type \"zip -sdel\" is not known."},
      {"empty type", "GEN_ZIPTYPE=", "The archive type \"\" is not known."},
      // Each backup would hold all the earlier ones.
      {"the diary folder", "GEN_BACKUP_DIR=" + m_diary, "The backup folder lies inside the diary folder:\n"},
      {"inside the diary", "GEN_BACKUP_DIR=" + m_diary + "/img", "The backup folder lies inside the diary folder:\n"},
      {"inside through a link", "GEN_BACKUP_DIR=" + m_program.Abs("link-to-diary/data"),
       "The backup folder lies inside the diary folder:\n"},
  };
  ASSERT_EQ(symlink(m_diary.fn_str(), m_program.Abs("link-to-diary").fn_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_BACKUP_DIR=" + m_backup, "GEN_ZIPTYPE=zip", c.change})));
    const auto settled = DiarySnapshot();
    wxString message;
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); }),
                  ExpectMessage(&message));
    EXPECT_FALSE(run.started);
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(message.StartsWith(c.messageStart)) << message;
    EXPECT_TRUE(BackupFiles().empty());
    EXPECT_EQ(DiarySnapshot(), settled);
  }
}

TEST_F(BackupTest, ABackupLeavesOutLeftoverTemporariesAndIsNamedOnlyWhenItSucceeded) {
  // Temporaries of rewrites cut off by the program's end, and files that merely look alike.
  Write(".kestrum.cfg.tavimor-Ab12Cd", "half a settings file");
  Write("data/2024/.202401.txt.tavimor-Zz9Yy8", "half a month");
  Write("data/2024/notes.tavimor-Ab12Cd", "the user's own file");
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  const std::vector<wxString> paths = ArchivedPaths(archive, "zip");
  EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](const wxString& path) { return path.Contains(".tavimor-"); }), 1);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "kestrum/data/2024/notes.tavimor-Ab12Cd"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "kestrum/data/2024/202401.txt"), paths.end());
  ASSERT_TRUE(wxRemoveFile(archive));

  // An archiver that dies halfway, having written the start of the archive it was given: nothing
  // in the backup folder looks like a backup.
  const std::string archiver = m_program.ReadFile("share/tavimor/7z/7z");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z",
                                  "#!/bin/sh\nnext=\n"
                                  "for a in \"$@\"; do if [ -n \"$next\" ]; then echo PK > \"$a\"; break; fi; "
                                  "[ \"$a\" = -- ] && next=1; done\n"
                                  "kill -KILL $$\n"));
  wxString message;
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); }),
                ExpectMessage(&message));
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z", archiver));
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.succeeded);
  EXPECT_TRUE(message.StartsWith("The backup did not finish correctly")) << message;
  EXPECT_TRUE(BackupFiles().empty());
}

// What stands in the diary folder without being part of the diary: the working folders of an
// edit-frame save and of a restore (each marked as such, as a cut-off one is left), the lock file
// and a temporary of a rewrite.
void WriteWhatIsNoPartOfTheDiary(const std::function<void(const wxString&, const std::string&)>& write) {
  write("edit_save_x/restore.mark", "Tavimor edit save in progress\n");
  write("edit_save_x/restore.plan", "R data/2024/202401.txt\n");
  write("edit_save_x/old/data/2024/202401.txt", "the month before a save that was cut off\n");
  write("restore_x/restore.mark", "Tavimor restore in progress\n");
  write("restore_x/new/kestrum/data/2024/202402.txt", "a month of an older restore\n");
  write(kDiaryLockFileName, "");
  write("data/2024/.202401.txt.tavimor-Ab12Cd", "half a month");
}

TEST_F(BackupTest, ABackupLeavesOutWorkingFoldersTheLockFileAndTemporaries) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=7z"})));
  WriteWhatIsNoPartOfTheDiary([this](const wxString& relative, const std::string& bytes) { Write(relative, bytes); });
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  const std::vector<wxString> paths = ArchivedPaths(archive, "7z");
  for (const wxString& path : paths) {
    EXPECT_FALSE(path.StartsWith("kestrum/edit_save_x") || path.StartsWith("kestrum/restore_x") ||
                 path == wxString("kestrum/") + kDiaryLockFileName || path.Contains(".tavimor-"))
        << path;
  }
  EXPECT_NE(std::find(paths.begin(), paths.end(), "kestrum/data/2024/202401.txt"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "kestrum/kestrum.cfg"), paths.end());
}

// An archive that holds working folders (made by an older version, or by hand) is restored
// without them: the next start finds no unfinished commit to undo over the restored months.
TEST_F(BackupTest, ARestoreLeavesOutWhatIsNoPartOfTheDiaryAndSaysSo) {
  const auto archived = DiarySnapshot();
  std::vector<std::pair<wxString, std::string>> entries;
  for (const auto& file : archived) entries.emplace_back("kestrum/" + file.first, file.second);
  WriteWhatIsNoPartOfTheDiary([&entries](const wxString& relative, const std::string& bytes) {
    entries.emplace_back("kestrum/" + relative, bytes);
  });
  const wxString archive = m_backup + "/20240131_081500.zip";
  WriteZip(archive, entries);
  // The diary moves on after the backup.
  Write("data/2024/202401.txt", "changed after the backup\n");
  Write("data/2024/202402.txt", "changed after the backup too\n");

  wxString message;
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES), ExpectMessage(&message));
  EXPECT_TRUE(run.succeeded);
  EXPECT_EQ(run.reports, std::vector<wxString>{"Finished Recovery"});
  EXPECT_EQ(message,
            "The diary was restored. These entries of the archive are no part of a diary and were left out:\n"
            "edit_save_x/\nrestore_x/\n.tavimor.lock\ndata/2024/.202401.txt.tavimor-Ab12Cd");
  EXPECT_EQ(DiarySnapshot(), archived);

  // The next start's recovery finds nothing to undo, and the months stay the archive's.
  EXPECT_EQ(StagedCommit::RecoverUnfinished(m_diary, StagedCommit::kRestorePurpose.folderPrefix, nullptr), 0);
  EXPECT_EQ(StagedCommit::RecoverUnfinished(m_diary, StagedCommit::kEditSavePurpose.folderPrefix, nullptr), 0);
  EXPECT_EQ(DiarySnapshot(), archived);
}

// A lock "file" that came as a folder is no part of the diary either: put in place it would stand
// where the diary's live lock file is.
TEST_F(BackupTest, ARestoreLeavesOutALockFileThatIsAFolder) {
  const auto archived = DiarySnapshot();
  std::vector<std::pair<wxString, std::string>> entries;
  for (const auto& file : archived) entries.emplace_back("kestrum/" + file.first, file.second);
  entries.emplace_back(wxString("kestrum/") + kDiaryLockFileName + "/inside.txt", "a file in the lock folder");
  const wxString archive = m_backup + "/20240131_081500.zip";
  WriteZip(archive, entries);

  wxString message;
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES), ExpectMessage(&message));
  EXPECT_TRUE(run.succeeded);
  EXPECT_EQ(message, wxString("The diary was restored. These entries of the archive are no part of a diary and were "
                              "left out:\n") + kDiaryLockFileName + "/");
  EXPECT_FALSE(wxDirExists(m_diary + "/" + kDiaryLockFileName));
  EXPECT_EQ(DiarySnapshot(), archived);
}

// The record edit frame does not save while a backup runs (the archive would take its working
// folder and months half replaced); once the backup has ended the same save goes through. Nor
// while a restore runs: its commit would meet the save's.
TEST_F(BackupTest, TheEditFramesSaveIsRefusedWhileABackupOrRestoreRuns) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=7z"})));
  const std::string february = "5\x07" "1002\x07" "2024/02/11 (Sun) 09:30:00\x07Sun\x07Walk\x07text\x07\x07L\x07\x07\x07\x07\n";
  Write("data/2024/202402.txt", february);
  auto* edit = new PX_Edit(nullptr);
  edit->Show();
  ASSERT_EQ(edit->m_grid->GetCellValue(0, edit->m_colDiary), "text");
  edit->m_grid->SetCellValue(0, edit->m_colDiary, "typed during the backup");

  // The save is pressed while the archiver works (held), from within the command's wait.
  ASSERT_TRUE(HoldArchiverAfter(m_program, "a"));
  wxString message;
  const WatchProgress whileBackingUp([this](wxGenericProgressDialog&) { return HeldArchiver(m_program) != 0; },
                                     [&](wxGenericProgressDialog&) {
                                       wxTEST_DIALOG(Press(edit, "ID_BUTTON_SAVE"), ExpectMessage(&message));
                                       LetArchiverGo(m_program);
                                     },
                                     [this] { LetArchiverGo(m_program); });
  const CommandRun backup = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
  EXPECT_TRUE(whileBackingUp.Acted());
  EXPECT_TRUE(backup.succeeded);
  EXPECT_EQ(message, "A backup or restore is running.\nPlease save again when it has finished.");
  EXPECT_EQ(Read("data/2024/202402.txt"), february);

  Press(edit, "ID_BUTTON_SAVE");
  EXPECT_NE(Read("data/2024/202402.txt").find("typed during the backup"), std::string::npos);

  // A restore closes the frame first (it holds records the restore replaces); one opened while the
  // restore runs does not save either.
  const wxArrayString archives = BackupFiles();
  ASSERT_EQ(archives.size(), 1u);
  ASSERT_TRUE(HoldArchiverAfter(m_program, "x"));
  wxWeakRef<PX_Edit> before(edit);
  PX_Edit* during = nullptr;
  wxString restoreMessage;
  const WatchProgress whileRestoring(
      [this](wxGenericProgressDialog&) { return HeldArchiver(m_program) != 0; },
      [&](wxGenericProgressDialog&) {
        // Closed (its deletion waits for the event loop's idle time, after the restore).
        EXPECT_TRUE(!before || wxTheApp->IsScheduledForDestruction(before.get())) << "closed by the restore";
        during = new PX_Edit(nullptr);
        during->Show();
        during->m_grid->SetCellValue(0, during->m_colDiary, "typed during the restore");
        wxTEST_DIALOG(Press(during, "ID_BUTTON_SAVE"), ExpectMessage(&restoreMessage));
        LetArchiverGo(m_program);
      },
      [this] { LetArchiverGo(m_program); });
  CommandRun restore;
  wxTEST_DIALOG(restore = RunCommand([&](const ArchiveCallbacks& callbacks) {
                  return RestoreDiaryFrom(archives[0], nullptr, callbacks);
                }),
                AnswerRestore(wxID_YES));
  EXPECT_TRUE(whileRestoring.Acted());
  EXPECT_TRUE(restore.succeeded);
  EXPECT_EQ(restoreMessage, message);
  EXPECT_EQ(Read("data/2024/202402.txt"), february);
  if (during) during->Destroy();
  PumpEvents();
}

// A restore replaces the diary under the windows that hold its records: after its own question,
// the memo windows and the record edit frame close, each asking first about unsaved work as at the
// program's end. Cancel keeps them and restores nothing; No drops the work; Yes saves it into the
// diary first (which the restore then replaces, as its question said).
TEST_F(BackupTest, ARestoreClosesTheWindowsHoldingRecordsAskingFirst) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=7z"})));
  const std::string february = "5\x07" "1002\x07" "2024/02/11 (Sun) 09:30:00\x07Sun\x07Walk\x07text\x07\x07L\x07\x07\x07\x07\n";
  Write("data/2024/202402.txt", february);
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  const auto archived = DiarySnapshot();
  const struct {
    bool editFrame;  // else a memo window
    int answer;
    bool restored;
    const char* why;
  } cases[] = {
      {false, wxID_CANCEL, false, "Cancel keeps the memo window with its text, nothing is restored"},
      {false, wxID_NO, true, "No drops the typed record, the diary is restored"},
      {false, wxID_YES, true, "Yes saves the record, then the diary is restored"},
      {true, wxID_CANCEL, false, "Cancel keeps the edit frame with its edit, nothing is restored"},
      {true, wxID_NO, true, "No drops the edit, the diary is restored"},
      {true, wxID_YES, true, "Yes writes the edit, then the diary is restored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Write("data/2024/202402.txt", february);
    wxWeakRef<wxWindow> holder;
    // Whatever ends the case, a window it left open goes before the next one.
    struct DestroyLeft {
      wxWeakRef<wxWindow>& window;
      ~DestroyLeft() {
        if (window) window->Destroy();
        PumpEvents();
      }
    } destroyLeft{holder};
    if (c.editFrame) {
      auto* edit = new PX_Edit(nullptr);
      holder = edit;
      edit->Show();
      edit->Raise();
      TypeIntoGridCell(edit->m_grid, 0, edit->m_colDiary, "typed before the restore", true);
      ASSERT_FALSE(HasFatalFailure());
    } else {
      auto* memo = new P_TavimorMemo(nullptr);
      holder = memo;
      memo->Show();
      memo->m_diary->SetValue("typed before the restore");
    }
    const wxString month = c.editFrame ? wxString("data/2024/202402.txt")
                                       : "data/" + wxDateTime::Now().Format("%Y/%Y%m") + ".txt";
    std::vector<ShownBox> shown;
    // What the diary holds while the restore's unpacking is held, before its commit replaces the
    // diary: the windows have closed by then, and a Yes has saved.
    bool savedFirst = false;
    const wxString path = m_diary + "/" + month;
    std::optional<WatchProgress> onceRestoring;
    if (c.restored) {
      ASSERT_TRUE(HoldArchiverAfter(m_program, "x"));
      onceRestoring.emplace([this](wxGenericProgressDialog&) { return HeldArchiver(m_program) != 0; },
                            [&](wxGenericProgressDialog&) {
                              savedFirst = wxFileExists(path) &&
                                           ReadBytes(path).find("typed before the restore") != std::string::npos;
                              LetArchiverGo(m_program);
                            },
                            [this] { LetArchiverGo(m_program); });
    }
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) {
                    return RestoreDiaryFrom(archive, nullptr, callbacks);
                  }),
                  AnswerRestore(wxID_YES), ExpectMessage(&shown, c.answer));
    if (onceRestoring) {
      EXPECT_TRUE(onceRestoring->Acted());
    }
    PumpEvents();
    EXPECT_EQ(ShownText(shown), c.editFrame ? "Data have been edited. \nDo you want to save?|Attention"
                                            : "The record has changes that have not been saved.\nDo you want to save "
                                              "them?|Memo");
    EXPECT_EQ(run.started, c.restored);
    EXPECT_EQ(run.succeeded, c.restored);
    EXPECT_EQ(savedFirst, c.answer == wxID_YES);
    EXPECT_EQ(bool(holder), !c.restored) << "a restored diary keeps no window of the one before";
    if (c.restored) {
      // The flag a save sets marks the diary as changed; it is no part of its records.
      auto restored = DiarySnapshot();
      restored.erase("DataIsChanged.flg");
      EXPECT_TRUE(restored == archived) << "the diary is the archive's";
    }
    if (holder) {
      auto* memo = dynamic_cast<P_TavimorMemo*>(holder.get());
      if (memo) {
        EXPECT_EQ(memo->m_diary->GetValue(), "typed before the restore");
      }
      auto* edit = dynamic_cast<PX_Edit*>(holder.get());
      if (edit) {
        EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colDiary), "typed before the restore");
      }
    }
  }
}

// The viewers and the almanac close with a restore too, the almanac asking first about its notes:
// Cancel there stops the restore before anything changed, with every window as it was; after No
// the diary is restored and none of them is left showing the diary as it was before.
TEST_F(BackupTest, ARestoreClosesTheViewersAndAsksTheAlmanacFirst) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=7z"})));
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  const struct {
    int answer;
    bool restored;
    const char* why;
  } cases[] = {
      {wxID_CANCEL, false, "Cancel keeps the almanac with its note and the viewers; nothing is restored"},
      {wxID_NO, true, "No drops the note; the diary is restored and no window of it stays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Write("saijiki.dat", "");
    std::vector<wxWeakRef<wxWindow>> windows;
    struct DestroyLeft {
      std::vector<wxWeakRef<wxWindow>>& windows;
      ~DestroyLeft() {
        for (auto& window : windows)
          if (window) window->Destroy();
        PumpEvents();
      }
    } destroyLeft{windows};
    auto* almanac = new P_Saijiki(nullptr);
    windows.emplace_back(new P_ViewDiary(nullptr));
    windows.emplace_back(new P_ViewGridTextFileList(nullptr));
    windows.emplace_back(almanac);
    for (auto& window : windows) window->Show();
    almanac->m_grid->SetCellValue(0, 0, "note");

    std::vector<ShownBox> shown;
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                  AnswerRestore(wxID_YES), ExpectMessage(&shown, c.answer));
    PumpEvents();
    EXPECT_EQ(ShownText(shown), "The almanac has notes that have not been saved.\nDo you want to save them?|"
                                "Duzi Veved, Saijiki");
    EXPECT_EQ(run.succeeded, c.restored);
    for (const auto& window : windows) EXPECT_EQ(bool(window), !c.restored);
    if (!c.restored) {
      EXPECT_EQ(static_cast<P_Saijiki*>(windows.back().get())->m_grid->GetCellValue(0, 0), "note");
    }
    EXPECT_EQ(Read("saijiki.dat").find(",note,"), std::string::npos);
  }
}

// Without a key the seal can trust, neither the edit frame's save nor a restore writes anything,
// and each tells why once: the key file's path and what to do, in place of its own failure.
TEST_F(BackupTest, TheEditFramesSaveAndARestoreWithoutAKeyToTrustTellWhyOnceAndWriteNothing) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=7z"})));
  const std::string february = "5\x07" "1002\x07" "2024/02/11 (Sun) 09:30:00\x07Sun\x07Walk\x07text\x07\x07L\x07\x07\x07\x07\n";
  Write("data/2024/202402.txt", february);
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  Write("data/2024/202401.txt", "changed after the backup\n");
  const wxString key = seal::KeyPath();
  const wxString elsewhere = m_program.Abs("elsewhere.key");
  const std::string goodKey(32, 'k');
  const wxString useless = "Tavimor's key file cannot be used:\n" + key + "\n\n";
  const wxString unmade = "Tavimor cannot make its key file:\n" + key + "\n\n";
  struct Case {
    const char* why;
    std::function<bool()> plant;
    const wxString& told;
  };
  const Case cases[] = {
      {"a key others may read", [&] { return WriteBytes(key, goodKey) && chmod(key.fn_str(), 0644) == 0; }, useless},
      {"a link to a key of this user", [&] {
         return WriteBytes(elsewhere, goodKey) && chmod(elsewhere.fn_str(), 0600) == 0 &&
                symlink(elsewhere.fn_str(), key.fn_str()) == 0;
       }, useless},
      {"a folder in its place", [&] { return wxMkdir(key); }, useless},
      {"no key, and a program folder the user cannot write", [&] {
         return geteuid() != 0 && chmod(Config::Current()->m_programDir.fn_str(), 0555) == 0;
       }, unmade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    {
      wxLogNull quiet;  // what the row before left may be gone already
      if (wxDirExists(key)) wxRmdir(key);
      wxRemoveFile(key);
      wxRemoveFile(elsewhere);
    }
    if (!c.plant()) {
      EXPECT_EQ(std::string(c.why), "no key, and a program folder the user cannot write") << "root writes any folder";
      continue;
    }
    const auto before = DiarySnapshot();
    auto* edit = new PX_Edit(nullptr);
    edit->Show();
    EXPECT_EQ(edit->m_grid->GetCellValue(0, edit->m_colDiary), "text");
    edit->m_grid->SetCellValue(0, edit->m_colDiary, "typed without a key");
    wxString saveMessage;
    wxTEST_DIALOG(Press(edit, "ID_BUTTON_SAVE"), ExpectMessage(&saveMessage));
    EXPECT_TRUE(saveMessage.StartsWith(c.told)) << saveMessage;
    EXPECT_EQ(edit->m_statusBar->GetStatusText(), "Not saved");
    // The frame flags the diary as changed before it writes: a mark, no part of its records.
    auto afterSave = DiarySnapshot();
    afterSave.erase("DataIsChanged.flg");
    auto withoutFlag = before;
    withoutFlag.erase("DataIsChanged.flg");
    EXPECT_EQ(afterSave, withoutFlag);
    edit->Destroy();
    PumpEvents();

    const auto beforeRestore = DiarySnapshot();
    wxString restoreMessage;
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                  AnswerRestore(wxID_YES), ExpectMessage(&restoreMessage));
    chmod(Config::Current()->m_programDir.fn_str(), 0755);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(restoreMessage, saveMessage);
    EXPECT_EQ(DiarySnapshot(), beforeRestore);
    EXPECT_TRUE(LeftoverFolders().empty());
  }
}

// The program folder, the diary and the backup folder on a drive that keeps no owners or modes
// (exFAT, as on a USB stick: every file shows 0777). Such a drive takes no quotes, '*' or '?' in a
// name: the folders are named plainly there.
class BackupOnOwnerlessDriveTest : public BackupTest {
 protected:
  void SetUp() override {
    m_onDrive.emplace(m_program);
    if (!m_onDrive->Reason().empty()) GTEST_SKIP() << "no drive without owners here: " << m_onDrive->Reason();
    m_homeName = "diary home";
    m_backupName = "back up";
    BackupTest::SetUp();
  }
  void TearDown() override { m_onDrive.reset(); }

  std::optional<ProgramOnOwnerlessDrive> m_onDrive;
};

// The key made there is taken as this user's: the restore stands, with nothing left of its
// working folder, and the edit frame's save after it too.
TEST_F(BackupOnOwnerlessDriveTest, ARestoreAndASaveOnAUsbStickStand) {
  const auto archived = DiarySnapshot();
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  Write("data/2024/202401.txt", "changed after the backup\n");
  ASSERT_TRUE(wxRemoveFile(m_diary + "/data/2023/img/20231224_1000_lin.png"));

  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES));
  EXPECT_TRUE(run.succeeded);
  EXPECT_EQ(run.reports, std::vector<wxString>{"Finished Recovery"});
  auto restored = DiarySnapshot();
  restored.erase(kDiaryLockFileName);
  auto expected = archived;
  expected.erase(kDiaryLockFileName);
  EXPECT_EQ(restored, expected);
  EXPECT_TRUE(LeftoverFolders().empty());
  EXPECT_TRUE(wxFileExists(seal::KeyPath()));

  auto* edit = new PX_Edit(nullptr);
  edit->Show();
  edit->m_grid->SetCellValue(0, edit->m_colDiary, "typed on the stick");
  Press(edit, "ID_BUTTON_SAVE");
  EXPECT_EQ(edit->m_statusBar->GetStatusText(), "Save completed");
  EXPECT_NE(Read("data/2024/202402.txt").find("typed on the stick"), std::string::npos);
  EXPECT_TRUE(FoldersIn(m_diary, "edit_save_*").empty());
  edit->Destroy();
  PumpEvents();
}

TEST_F(BackupTest, MissingArchiverIsReportedForBothCommands) {
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  Write("data/2024/202401.txt", "changed\n");
  const auto before = DiarySnapshot();
  ASSERT_TRUE(wxRemoveFile(Archiver()));

  wxString backupMessage;
  wxString restoreMessage;
  CommandRun backup;
  CommandRun restore;
  wxTEST_DIALOG(backup = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); }),
                ExpectMessage(&backupMessage));
  wxTEST_DIALOG(restore = RunCommand([&](const ArchiveCallbacks& callbacks) {
                  return RestoreDiaryFrom(archive, nullptr, callbacks);
                }),
                ExpectMessage(&restoreMessage));
  EXPECT_FALSE(backup.started);
  EXPECT_FALSE(restore.started);
  EXPECT_EQ(backupMessage, "The archiver could not be found:\n" + Archiver());
  EXPECT_EQ(restoreMessage, "The archiver could not be found:\n" + Archiver());
  EXPECT_EQ(BackupFiles().size(), 1u);
  EXPECT_EQ(DiarySnapshot(), before);
}

TEST_F(BackupTest, RestoreRefusesAnythingButASoundDiaryArchiveAndTouchesNothing) {
  const std::string settings = "GEN_DIARY_ID=20240101_000000\n";
  const wxString work = m_program.Abs("work");
  ASSERT_TRUE(wxFileName::Mkdir(work, 0777, wxPATH_MKDIR_FULL));

  // A real archive whose stored month text is then damaged: it lists, but fails the test.
  const wxString damaged = work + "/damaged.zip";
  Write("data/2024/202401.txt", "UNIQUE-MONTH-TEXT-0123456789\n");
  ASSERT_EQ(RunArchiver(Lines({Archiver(), "a", "-tzip", "-mx0", "-spd", "--", damaged, m_diary + "/"}), wxString()), 0);
  std::string bytes = ReadBytes(damaged);
  const size_t at = bytes.find("UNIQUE-MONTH-TEXT");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'X';
  ASSERT_TRUE(m_program.WriteFile("work/damaged.zip", bytes));

  // A real archive holding a symbolic link that points out of the diary.
  const wxString linked = m_program.Abs("linked");
  ASSERT_TRUE(m_program.WriteFile("linked/kestrum/kestrum.cfg", settings));
  ASSERT_EQ(symlink("/tmp", (linked + "/kestrum/outside").fn_str()), 0);
  ASSERT_EQ(RunArchiver(Lines({Archiver(), "a", "-t7z", "-snl", "-spd", "--", work + "/link.7z", linked + "/kestrum/"}), wxString()), 0);

  WriteZip(work + "/climbs.zip", {{"kestrum/kestrum.cfg", settings}, {"kestrum/../escaped.txt", "x"}});
  WriteZip(work + "/backslash.zip", {{"kestrum/kestrum.cfg", settings}, {"kestrum\\..\\..\\escaped.txt", "x"}});
  WriteZip(work + "/beside.ZIP", {{"kestrum/kestrum.cfg", settings}, {"other/escaped.txt", "x"}});
  WriteZip(work + "/nosettings.zip", {{"kestrum/data/2024/202401.txt", "x"}});
  ASSERT_TRUE(m_program.WriteFile("work/junk.zip", "this is no archive"));
  ASSERT_TRUE(m_program.WriteFile("work/junk.7z", "this is no archive either"));
  ASSERT_TRUE(m_program.WriteFile("work/notes.txt", "a text file"));
  Write("data/2024/202401.txt", "5\x07" "1001\x07" "2024/01/05 (Fri) 08:00:00\x07...\n");

  struct Case {
    const char* file;
    const char* messageStart;
    bool started;  // refused only after the archiver has listed or tested it
  } cases[] = {
      {"notes.txt", "Only a .zip or .7z archive can be restored.", false},
      {"absent.zip", "The file cannot be read as an archive:", false},
      {"junk.zip", "The file cannot be read as an archive:", true},
      {"junk.7z", "The file cannot be read as an archive:", true},
      {"climbs.zip", "This archive holds an entry outside the diary folder \"kestrum\":\nkestrum/../escaped.txt", true},
      {"backslash.zip", "This archive holds an entry outside the diary folder \"kestrum\":", true},
      {"beside.ZIP", "This archive holds an entry outside the diary folder \"kestrum\":\nother/escaped.txt", true},
      {"link.7z", "This archive holds a link:\nkestrum/outside", true},
      {"nosettings.zip", "This archive holds no diary settings file (kestrum/kestrum.cfg).", true},
      {"damaged.zip", "The archive is damaged or cannot be read:", true},
  };
  const auto before = DiarySnapshot();
  const auto parentBefore = FilesBelow(m_home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    wxString message;
    CommandRun run;
    const wxString path = work + "/" + c.file;
    auto restore = [&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(path, nullptr, callbacks); };
    // An archive the archiver has to look at is asked about first (no file changes before Yes).
    if (c.started) {
      wxTEST_DIALOG(run = RunCommand(restore), AnswerRestore(wxID_YES), ExpectMessage(&message));
    } else {
      wxTEST_DIALOG(run = RunCommand(restore), ExpectMessage(&message));
    }
    EXPECT_TRUE(message.StartsWith(c.messageStart)) << message;
    EXPECT_TRUE(message.EndsWith("Nothing was restored.") || !c.started) << message;
    EXPECT_EQ(run.started, c.started);
    EXPECT_FALSE(run.succeeded);
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(run.reloads, 0);
    EXPECT_EQ(DiarySnapshot(), before);
    EXPECT_EQ(FilesBelow(m_home), parentBefore);
    EXPECT_FALSE(wxFileExists(m_program.Abs("escaped.txt")));
  }
}

TEST_F(BackupTest, AnExtractionThatFailsLeavesTheDiaryAsItWas) {
  // A month far larger than the file-size limit below, so that a "full disk" stops the extraction.
  std::string large;
  for (int i = 0; large.size() < 600 * 1024; ++i) large += std::to_string(i * 7919 % 100003) + " ";
  Write("data/2024/202402.txt", large);
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  Write("data/2024/202401.txt", "changed after the backup\n");
  Write("data/2024/img/20240301_1005_lin.jpg", "later picture");
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Changed", "NEW_GEN_DATA_FILE=202403.txt"})));
  const auto before = DiarySnapshot();
  const std::string archiver = m_program.ReadFile("share/tavimor/7z/7z");

  struct Case {
    const char* name;
    std::function<std::unique_ptr<WriteLimit>()> prepare;
  } cases[] = {
      // The archiver writes part of the diary (its settings first), then dies.
      {"archiver killed",
       [this] {
         EXPECT_TRUE(m_program.WriteFile("share/tavimor/7z/7z",
                                         "#!/bin/sh\n"
                                         "if [ \"$1\" = x ]; then mkdir -p kestrum && echo GEN_DIARY_NAME=Half > "
                                         "kestrum/kestrum.cfg; kill -KILL $$; fi\n"
                                         "exec 7zz \"$@\"\n"));
         return nullptr;
       }},
      {"disk full", [] { return std::make_unique<WriteLimit>(256 * 1024); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxString message;
    CommandRun run;
    {
      const std::unique_ptr<WriteLimit> limit = c.prepare();
      wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                    AnswerRestore(wxID_YES), ExpectMessage(&message));
    }
    ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z", archiver));
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.succeeded);
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(run.reloads, 0) << "nothing changed, nothing to re-read";
    EXPECT_TRUE(message.StartsWith("The restore did not finish correctly (archiver exit code ")) << message;
    EXPECT_TRUE(message.EndsWith("The diary was left as it was.")) << message;
    EXPECT_EQ(DiarySnapshot(), before);
    EXPECT_TRUE(LeftoverFolders().empty()) << "what the failed run wrote stays behind";
  }
}

TEST_F(BackupTest, ARestoreThatCannotPutTheArchiveInPlaceUndoesItself) {
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  Write("data/2024/202401.txt", "changed after the backup\n");
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Changed"})));
  // A file stands where the archive's year folder 2023 must go: that year cannot be put in place,
  // after other files of the diary have already been set aside.
  ASSERT_TRUE(wxFileName::Rmdir(m_diary + "/data/2023", wxPATH_RMDIR_RECURSIVE));
  Write("data/2023", "a file in the way");
  const auto before = DiarySnapshot();

  wxString message;
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES), ExpectMessage(&message));
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.succeeded);
  EXPECT_EQ(message, "The restored files could not be put in place.\n\nThe diary was put back as it was.");
  EXPECT_EQ(DiarySnapshot(), before);
  EXPECT_TRUE(LeftoverFolders().empty());
}

TEST_F(BackupTest, ARestoreThroughADiaryFolderThatIsALinkPutsTheArchiveWhereItLeads) {
  ExpectRestoredThroughALinkedDiaryFolder(m_program.Abs("elsewhere/diary"));
}

TEST_F(BackupTest, ARestoreThroughADiaryFolderThatIsALinkToAnotherFileSystemPutsTheArchiveThere) {
  SecondFileSystem disk(m_program.Abs("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "no second file system could be mounted: " << disk.Reason();
  ExpectRestoredThroughALinkedDiaryFolder(m_program.Abs("disk/diary"));
}

TEST_F(BackupTest, ARestoreThatStoodIsToldAsRestoredWhenTheDiskThenReportsAnError) {
  const auto archived = DiarySnapshot();
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  Write("data/2024/202401.txt", "changed after the backup\n");
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_DIARY_NAME=Changed"})));

  wxString message;
  CommandRun run;
  {
    const FailingSyncAfterCommit diskError;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                  AnswerRestore(wxID_YES), ExpectMessage(&message));
  }
  EXPECT_TRUE(run.succeeded);
  EXPECT_EQ(run.reports, std::vector<wxString>{"Finished Recovery"});
  EXPECT_EQ(run.reloads, 1);
  EXPECT_EQ(message, "The diary was restored, but the disk reported an error while the restored files were being "
                     "written out:\n" +
                         wxString(strerror(EIO)) +
                         "\n\nThey may be lost if the computer stops before the disk has kept them. Please check the disk.");
  EXPECT_EQ(DiarySnapshot(), archived);
  EXPECT_TRUE(LeftoverFolders().empty());
}

TEST_F(BackupTest, ARestoreIntoMonthsReachedThroughLinksIsRefusedAndTouchesNothingOutside) {
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  // Since the backup, months live outside the diary, reached through links: a restore would
  // move files there by paths that pass a link, or set a link aside into its staging folder,
  // which no undo after a kill may follow.
  struct Case {
    const char* why;
    const char* moved;  // moved out of the diary, a link left in its place
  };
  for (const Case& c : {Case{"a year folder that is a link", "data/2024"},
                        Case{"a month file that is a link", "data/2024/202401.txt"}}) {
    SCOPED_TRACE(c.why);
    const wxString outside = m_program.Abs("outside");
    ASSERT_TRUE(wxFileName::Mkdir(outside, 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxRenameFile(m_diary + "/" + c.moved, outside + "/moved"));
    ASSERT_EQ(symlink((outside + "/moved").fn_str(), (m_diary + "/" + c.moved).fn_str()), 0);
    const auto diaryBefore = TreeSnapshot(m_diary);
    const auto outsideBefore = TreeSnapshot(outside);

    wxString message;
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                  AnswerRestore(wxID_YES), ExpectMessage(&message));
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(message, "The restored files could not be put in place.\n\nThe diary was put back as it was.");
    EXPECT_EQ(SnapshotChanges(diaryBefore, TreeSnapshot(m_diary)), "");
    EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(outside)), "");
    EXPECT_TRUE(LeftoverFolders().empty());

    ASSERT_TRUE(wxRemoveFile(m_diary + "/" + c.moved));
    ASSERT_TRUE(wxRenameFile(outside + "/moved", m_diary + "/" + c.moved));
    ASSERT_TRUE(wxFileName::Rmdir(outside, wxPATH_RMDIR_RECURSIVE));
  }
}

TEST_F(BackupTest, ARestoreCutOffByTheProgramsEndIsUndoneAtTheNextStart) {
  const RestoreToCutOff restore = BackUpAndMoveOn();
  const auto before = DiarySnapshot();

  // Nine files are set aside (the settings file, the ninth, as a copy: it stays in place) and
  // eight put in place.
  const auto cutOff = [&](size_t stopAt) {
    EXPECT_TRUE(CutOffRestore(restore, stopAt)) << "the restore ended before it was stopped";
  };
  for (const size_t stopAt : {0u, 1u, 5u, 8u, 9u, 12u, 15u}) {
    SCOPED_TRACE(stopAt);
    cutOff(stopAt);
    wxString message;
    wxTEST_DIALOG(RecoverOpenedDiary(m_diary), ExpectMessage(&message));
    EXPECT_EQ(message, "A restore that did not finish was found and undone.\nThe diary is as it was before that restore.");
    EXPECT_EQ(DiarySnapshot(), before);
    EXPECT_TRUE(LeftoverFolders().empty());
  }
  // A start without anything left over says nothing.
  EXPECT_EQ(StagedCommit::RecoverUnfinished(m_diary, StagedCommit::kRestorePurpose.folderPrefix, nullptr), 0);

  // Cut off while files were set aside, the restore is found by another installation (another
  // program folder with a key of its own), which cannot check its seals: what was set aside comes
  // back all the same, and the diary is as it was. The copy of the settings file, which the diary
  // holds unchanged, is dropped untold. The archive's files, extracted and not put in, are kept and
  // named, never removed unread: the restore's folder is moved aside as it is, and no later opening
  // tells it again.
  for (const size_t stopAt : {1u, 5u, 9u}) {
    SCOPED_TRACE(stopAt);
    RemoveLeftovers();
    cutOff(stopAt);
    const ProgramFolder other;
    AnswerEveryBox answers;
    RecoverOpenedDiary(m_diary);
    const std::vector<ShownBox>& told = answers.Shown();
    ASSERT_EQ(RecoveryKinds(told), "put back, kept new");
    const size_t movedOut = std::min<size_t>(stopAt, 8);
    // More files than a box names are listed whole in a scrolled text.
    const wxString& files =
        movedOut > platform::kNamedEntries ? told[0].list : told[0].message.AfterFirst('\n').AfterFirst('\n');
    EXPECT_EQ(wxSplit(files, '\n').size(), movedOut) << told[0].message;
    EXPECT_EQ(told[0].message.Find("kestrum.cfg"), wxNOT_FOUND) << told[0].message;
    EXPECT_EQ(files.Find("kestrum.cfg"), wxNOT_FOUND) << files;
    // The archive's settings file, keyword list and January differ from the diary's; the rest adds nothing.
    EXPECT_TRUE((told[1].message + told[1].list).Contains("/new/kestrum/kestrum.cfg")) << told[1].message;
    auto now = DiarySnapshot();
    for (const wxString& folder : KeptAsideFolders())
      for (auto it = now.begin(); it != now.end();) it = it->first.StartsWith(folder + "/") ? now.erase(it) : std::next(it);
    EXPECT_EQ(now, before);
    EXPECT_TRUE(LeftoverFolders().empty());
    EXPECT_EQ(KeptAsideFolders().size(), 1u);
    EXPECT_NO_DIALOG(RecoverOpenedDiary(m_diary));
  }
}

// A restore cut off at any step, then the program started as a user starts it, on a diary outside
// the program folder that current.cfg names.
class RestoreCutOffStartTest : public StartedProgramOn<BackupTest> {
 protected:
  void SetUp() override {
    StartedProgramOn<BackupTest>::SetUp();
    ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO"})));
  }
  // The diary's files as the program leaves them, the lock file that a start makes aside.
  std::map<wxString, std::string> Opened() const {
    auto files = DiarySnapshot();
    files.erase(kDiaryLockFileName);
    return files;
  }
  // A start as a new process makes it: with the paths of the diary found from what stands now.
  // This process keeps the paths it built while current.cfg stays the same file; written anew,
  // it is looked at afresh.
  PA_TavimorMain* StartAnew() {
    End();
    EXPECT_TRUE(Index().SetCurrentConfigPath(m_diary + "/kestrum.cfg"));
    return Start();
  }
  // The set-aside settings file in the one staging folder a cut-off restore left ("" when none).
  wxString SetAsideSettings() const {
    const std::vector<wxString> left = LeftoverFolders();
    const wxString path = left.size() == 1 ? m_diary + "/" + left[0] + "/old/kestrum.cfg" : wxString();
    return wxFileExists(path) ? path : wxString();
  }
};

TEST_F(RestoreCutOffStartTest, ARestoreCutOffAtAnyStepLeavesADiaryTheNextStartOpensWhole) {
  const RestoreToCutOff restore = BackUpAndMoveOn();
  const auto before = Opened();

  // Each step of the restore once as this version leaves it, and once more, where the settings
  // file was set aside and the new one not yet in place, as an earlier version left it: the file
  // moved out of the diary into the staging folder. Either way the start opens the diary that
  // current.cfg names, undoes the restore and tells it once; nothing asks where the diary is.
  size_t stopAt = 0;
  size_t earlierStates = 0;
  for (;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    End();
    if (!CutOffRestore(restore, stopAt)) break;
    ASSERT_TRUE(wxFileExists(m_diary + "/kestrum.cfg")) << "the diary was left without its settings file";
    const bool settingsAside = !SetAsideSettings().empty() && ReadBytes(SetAsideSettings()) == before.at("kestrum.cfg") &&
                               ReadBytes(m_diary + "/kestrum.cfg") == before.at("kestrum.cfg");
    for (const bool earlierVersion : {false, true}) {
      SCOPED_TRACE(earlierVersion ? "as an earlier version left it" : "as this version leaves it");
      if (earlierVersion) {
        if (!settingsAside) continue;
        ++earlierStates;
        End();
        ASSERT_TRUE(CutOffRestore(restore, stopAt));
        ASSERT_TRUE(wxRemoveFile(m_diary + "/kestrum.cfg"));
      }
      std::vector<ShownBox> told;
      wxTEST_DIALOG(StartAnew(), ExpectMessage(&told));
      EXPECT_NE(m_frame, nullptr);
      ASSERT_EQ(told.size(), 1u);
      // Told in the language the start runs in (the diary's own is in its settings file).
      EXPECT_EQ(told[0].message,
                wxGetTranslation("A restore that did not finish was found and undone.\nThe diary is as it was before that restore."));
      EXPECT_EQ(Opened(), before);
      EXPECT_TRUE(LeftoverFolders().empty());
      EXPECT_EQ(Index().m_diaryDir, m_diary);
    }
  }
  EXPECT_EQ(stopAt, 18u) << "the archive extracted, nine files set aside, eight moved in";
  EXPECT_EQ(earlierStates, 7u) << "the settings file set aside until the new one is in place";

  // The restore that ran to its end stands; the next start has nothing to tell.
  EXPECT_NO_DIALOG(StartAnew());
  EXPECT_NE(m_frame, nullptr);
  EXPECT_EQ(Opened(), restore.archived);
}

TEST_F(RestoreCutOffStartTest, ACutOffRestoreOpensByAnotherInstallationsStartAndByAChangeOfDiary) {
  const RestoreToCutOff restore = BackUpAndMoveOn();
  const auto before = Opened();
  const wxString settings = m_diary + "/kestrum.cfg";
  // Killed with every file set aside and none moved in; the settings file then moved out of the
  // diary, as an earlier version moved it.
  const auto cutOffAsAnEarlierVersion = [&] {
    End();
    ASSERT_TRUE(CutOffRestore(restore, 9));
    ASSERT_FALSE(SetAsideSettings().empty());
    ASSERT_TRUE(wxRemoveFile(settings));
  };

  // Another installation, whose current.cfg names the diary, cannot check the restore's seals: the
  // files the diary lacks come back, the settings file among them, and the diary opens as it was;
  // the archive's files it had extracted are kept in its folder, and named.
  {
    cutOffAsAnEarlierVersion();
    const ProgramFolder other;
    ASSERT_TRUE(Index().SetCurrentConfigPath(settings));
    std::vector<ShownBox> told;
    {
      AnswerEveryBox answers;
      Start();
      told = answers.Shown();
    }
    EXPECT_NE(m_frame, nullptr);
    ASSERT_EQ(told.size(), 2u);
    // More files than a box names: the whole list is in its scrolled text.
    EXPECT_TRUE(told[0].list.EndsWith("\ndata/2025/202501.txt\nkestrum.cfg")) << told[0].list;
    EXPECT_TRUE(LeftoverFolders().empty());
    const std::vector<wxString> left = KeptAsideFolders();
    ASSERT_EQ(left.size(), 1u);
    auto now = Opened();
    for (auto it = now.begin(); it != now.end();) it = it->first.StartsWith(left[0] + "/") ? now.erase(it) : std::next(it);
    EXPECT_EQ(now, before);
    End();
    wxFileName::Rmdir(m_diary + "/" + left[0], wxPATH_RMDIR_RECURSIVE);
  }

  // Cut off by this version once the archive's settings file replaced the diary's, the diary opens
  // by a change of diary too.
  ASSERT_TRUE(CutOffRestore(restore, 16));
  ASSERT_NE(ReadBytes(settings), before.at("kestrum.cfg")) << "the archive's settings file is not in place yet";
  ASSERT_TRUE(Config().CreateNewDiary(m_program.Path()));
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO"})));
  EXPECT_NO_DIALOG(Start());
  Index index;
  wxString message;
  DiaryCommandResult changed = DiaryCommandResult::Failed;
  wxTEST_DIALOG(changed = ChangeDiaryTo(index, settings), ExpectMessage(&message));
  EXPECT_EQ(changed, DiaryCommandResult::Changed);
  EXPECT_EQ(message, "A restore that did not finish was found and undone.\nThe diary is as it was before that restore.");
  EXPECT_EQ(Opened(), before);
}

// A restore cut off at every step, the diary having moved on since the backup with a record moved
// from February to March and a memo's record of 2026 whose id 2024 holds too (ids start anew each
// year), then started from this program folder, from another one (whose key cannot check the
// restore's seals) and from this one with its key moved away. At every step each record stands once
// in the diary, known by its id within its year, none is lost (what is held back stays in the
// restore's folder), every month file of the diary is registered, so that the viewers show it, and
// the start tells what the diary holds.
TEST_F(RestoreCutOffStartTest, ARestoreCutOffAtAnyStepLeavesEveryRecordOnceRegisteredAndTold) {
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  RestoreToCutOff restore;
  restore.archived = Opened();
  MoveOnAfterTheBackup();
  Write("data/2024/202402.txt", "");
  Write("data/2024/202403.txt", "5\x07" "1002\x07" "2024/03/11 (Mon) 09:30:00\x07moved to March\n");
  Write("data/2026/202612.txt", "5\x07" "1001\x07" "2026/12/01 (Tue) 10:00:00\x07a memo's record\n");
  ASSERT_TRUE(Index().SaveSettings(Lines({"NEW_GEN_DATA_FILE=202403.txt", "NEW_GEN_DATA_FILE=202612.txt"})));
  restore.months = Index().GetMonthFileNames(Index().LoadSettings());
  restore.extracted = ExtractedForCutOff(archive);
  const auto before = Opened();

  // How often each record (its year and id) stands in the diary's month files; every month file
  // that the diary's settings file does not register, by name.
  const auto records = [&] {
    std::map<wxString, int> found;
    for (const auto& [path, bytes] : FilesBelow(m_diary + "/data"))
      if (record::IsMonthFileName(path.AfterLast('/')))
        for (const wxString& line : wxSplit(wxString::FromUTF8(bytes), '\n', '\0'))
          if (!record::IdOfRecordLine(line).empty()) ++found[path.Left(4) + "/" + record::IdOfRecordLine(line)];
    return found;
  };
  const auto unregistered = [&] {
    wxArrayString names;
    const wxArrayString settings = wxSplit(wxString::FromUTF8(ReadBytes(m_diary + "/kestrum.cfg")), '\n', '\0');
    for (const auto& [path, bytes] : FilesBelow(m_diary + "/data"))
      if (record::IsMonthFileName(path.AfterLast('/')) && settings.Index("GEN_DATA_FILE=" + path.AfterLast('/')) == wxNOT_FOUND)
        names.Add(path.AfterLast('/'));
    return wxJoin(names, ' ');
  };
  const std::map<wxString, int> movedOn = {{"2023/1000", 1}, {"2024/1002", 1}, {"2026/1001", 1}};
  const std::map<wxString, int> archived = {{"2023/1000", 1}, {"2024/1001", 1}, {"2024/1002", 1}};
  const wxString undone = "A restore that did not finish was found and undone.\nThe diary is as it was before that restore.";
  const wxString finished = "Finished Recovery";
  // Steps: 0 the archive extracted, 1-11 the diary's files set aside (the settings file as a copy),
  // 12-19 the archive's moved in, 20-23 the staging folder's new and set-aside files, marker and note
  // that the restore stood removed.
  struct Row {
    size_t first, last;
    wxString told;  // by this installation's start ("" nothing)
    bool restored;  // the diary is the archive's after it (else as before the restore)
  };
  const std::vector<Row> table = {{0, 19, undone, false}, {20, 22, finished, true}, {23, 23, "", true}};
  // What another installation's start (the same without the key) tells at a few steps.
  const std::map<size_t, wxString> another = {
      {0, "kept"},
      {11, "put back, kept new"},
      // The archive's February holds the record moved to March: March goes back without it; the
      // diary's January, moved on to a line that is no record, and its settings file, which differs
      // from the archive's now in place, stay set aside.
      {19, "put back, replaced, held back, notes kept, kept"},
      {21, "kept"},
  };
  const wxString key = seal::KeyPath();
  size_t stopAt = 0;
  for (const Row& row : table) {
    for (; stopAt <= row.last; ++stopAt) {
      for (const int opener : {0, 1, 2}) {
        SCOPED_TRACE(wxString::Format("step %zu, %s", stopAt,
                                      opener == 0 ? "this installation" : opener == 1 ? "another installation" : "without the key"));
        End();
        // Each run from the diary as it was before the restore.
        RemoveLeftovers();
        for (const auto& [path, bytes] : Opened()) wxRemoveFile(m_diary + "/" + path);
        for (const auto& [path, bytes] : before) Write(path, bytes);
        ASSERT_TRUE(CutOffRestore(restore, stopAt, true));
        std::optional<ProgramFolder> other;
        if (opener == 1) other.emplace();
        if (opener == 2) {
          ASSERT_EQ(rename(key.fn_str(), (key + ".away").fn_str()), 0);
        }
        std::vector<ShownBox> told;
        wxString expectedHere;
        {
          AnswerEveryBox answers;
          StartAnew();
          told = answers.Shown();
          // In the language the start runs in.
          expectedHere = row.told.empty() ? wxString() : wxGetTranslation(row.told);
        }
        if (opener != 0) {
          const auto expected = another.find(stopAt);
          if (expected != another.end()) {
            EXPECT_EQ(RecoveryKinds(told), expected->second) << ShownText(told);
          }
          EXPECT_FALSE(told.empty() && !LeftoverFolders().empty()) << "a leftover kept untold";
        }
        if (opener == 2) {
          ASSERT_EQ(rename((key + ".away").fn_str(), key.fn_str()), 0);
        }
        EXPECT_NE(m_frame, nullptr);
        // Told once: what was kept is moved aside as it was, and a later start tells it no more,
        // nor does one of this installation, whose seals the restore bears, after the other's.
        if (opener != 0 && !RecoveryKinds(told).Contains("question")) {
          EXPECT_NO_DIALOG(StartAnew());
          EXPECT_TRUE(LeftoverFolders().empty());
          if (opener == 1) {
            End();
            other.reset();
            EXPECT_NO_DIALOG(StartAnew());
          }
        }
        if (opener == 0) {
          ASSERT_EQ(told.size(), row.told.empty() ? 0u : 1u);
          EXPECT_EQ(told.empty() ? wxString() : told[0].message, expectedHere);
          EXPECT_EQ(Opened(), row.restored ? restore.archived : before);
          EXPECT_TRUE(LeftoverFolders().empty());
        }
        // Each record once; none lost: one not in the diary is held back in the restore's folder.
        std::map<wxString, int> inDiary = records();
        for (const auto& [record, count] : inDiary) EXPECT_EQ(count, 1) << record;
        for (const auto& [record, count] : row.restored || opener == 0 ? std::map<wxString, int>() : movedOn) {
          if (inDiary.count(record) > 0) continue;
          bool held = false;
          std::vector<wxString> folders = LeftoverFolders();
          for (const wxString& kept : KeptAsideFolders()) folders.push_back(kept);
          for (const wxString& left : folders)
            for (const auto& [path, bytes] : FilesBelow(m_diary + "/" + left + "/held"))
              held = held || wxString::FromUTF8(bytes).Contains("\x07" + record.AfterFirst('/') + "\x07");
          EXPECT_TRUE(held) << record << " is lost";
        }
        if (opener == 0) {
          EXPECT_EQ(inDiary, row.restored ? archived : movedOn);
        }
        EXPECT_EQ(unregistered(), "") << "months the viewers would not show";
        End();
        other.reset();
      }
    }
  }
  End();
  RemoveLeftovers();
  for (const auto& [path, bytes] : Opened()) wxRemoveFile(m_diary + "/" + path);
  for (const auto& [path, bytes] : before) Write(path, bytes);
  EXPECT_FALSE(CutOffRestore(restore, stopAt, true));
  EXPECT_EQ(stopAt, 24u);
}

// Quitting while a backup or restore runs, through the main frame as a user works it: the
// command's progress dialog takes the menus, but the frame's close box still works, and a close
// asks first. Cancel keeps the command going to its end and the program open; OK stops a backup,
// leaving no partial archive, and a restore before it changed the diary, told so, and the program
// ends; a restore that puts its files in place can no longer stop, and the question says so: it
// finishes, then the program ends. While the question is open the command does not go past the
// point where it could still stop: an unpack that ends meanwhile leaves the restore waiting before
// its commit, the diary untouched, until the answer. What an earlier command left in the status bar
// is gone while the command runs.
// A backup of the diary, kept outside the backup folder (whose archives a case looks at), and the
// diary moved on after it, kept aside so that each case starts the program on it afresh.
class QuitDuringArchiveCommandTest : public RestoreCutOffStartTest {
 protected:
  // The language the diary is kept in, and so the program's.
  virtual wxString Language() const { return "en_GB"; }
  void SetUp() override {
    RestoreCutOffStartTest::SetUp();
    ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_LANGUAGE=" + Language()})));
    archived = Opened();
    const wxString made = BackUp();
    ASSERT_FALSE(made.empty());
    ASSERT_TRUE(wxRenameFile(made, archive));
    MoveOnAfterTheBackup();
    movedOn = Opened();
    ASSERT_TRUE(CopyTree(m_diary, pristine));
    realArchiver = m_program.ReadFile("share/tavimor/7z/7z");
  }

  std::map<wxString, std::string> archived;  // the diary's files when it was backed up
  std::map<wxString, std::string> movedOn;   // and after it moved on
  const wxString archive = m_program.Abs("archive.zip");
  const wxString pristine = m_program.Abs("moved-on");
  std::string realArchiver;
};

TEST_F(QuitDuringArchiveCommandTest, AClosingMainFrameAsksFirst) {

  const wxString backupQuestion =
      "The backup is still at work.\n\nQuit and stop the backup? Its unfinished archive is removed.";
  const wxString restoreQuestion = "The restore is unpacking the archive.\n\nQuit and stop the restore? What it "
                                   "unpacked is removed, and the diary stays as it was.";
  const wxString commitQuestion = "The restore is writing the restored files to the disk and can no longer be "
                                  "stopped.\n\nQuit once it has finished?";
  const wxString stopped = "The restore was stopped before it changed the diary.\n\nThe diary is as it was.";
  struct Case {
    const char* why;
    bool restore;
    bool heldCommit;  // the restore held as it writes its files out (else the archiver held)
    bool unpackEndsWhileAsked;  // the held archiver let go while the question is open
    int answer;       // to the question
    const wxString& question;
    bool ends;
  };
  const Case cases[] = {
      {"Cancel: the backup goes on and the program stays", false, false, false, wxID_CANCEL, backupQuestion, false},
      {"OK: the backup stops, no partial archive, the program ends", false, false, false, wxID_OK, backupQuestion,
       true},
      {"Cancel: the restore goes on and the program stays", true, false, false, wxID_CANCEL, restoreQuestion, false},
      {"OK: the restore stops, told, the diary as it was, the program ends", true, false, false, wxID_OK,
       restoreQuestion, true},
      {"the unpack ends while asked, then OK: the restore waited before its commit and stops, the diary as it was",
       true, false, true, wxID_OK, restoreQuestion, true},
      {"the unpack ends while asked, then Cancel: the restore waited before its commit, then finishes", true, false,
       true, wxID_CANCEL, restoreQuestion, false},
      {"OK while the restore writes its files out: it finishes, then the program ends", true, true, false, wxID_OK,
       commitQuestion, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    End();
    ASSERT_TRUE(wxFileName::Rmdir(m_diary, wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(CopyTree(pristine, m_diary));
    for (const wxString& file : BackupFiles()) ASSERT_TRUE(wxRemoveFile(file));
    ASSERT_NE(Start(), nullptr);
    const wxWeakRef<PA_TavimorMain> frame(m_frame);
    // As an earlier command leaves it.
    m_frame->m_statusBar->SetStatusText("Finished backup", 0);

    std::optional<HeldCommit> heldCommit;
    if (c.heldCommit) {
      heldCommit.emplace();
      ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z", realArchiver));
    } else {
      ASSERT_TRUE(HoldArchiverAfter(m_program, c.restore ? "x" : "a"));
    }
    const auto letGo = [&] {
      if (heldCommit) heldCommit->LetGo();
      LetArchiverGo(m_program);
    };
    bool closeBoxKept = false, menusTaken = false;
    wxArrayString whileHeld;
    wxString statusWhileHeld = "(not looked at)";
    pid_t archiver = 0;
    std::vector<ShownBox> asked;
    std::vector<ShownBox> told;
    const WatchProgress watch(
        [&](wxGenericProgressDialog&) { return heldCommit ? heldCommit->Holds() : HeldArchiver(m_program) != 0; },
        [&](wxGenericProgressDialog&) {
          closeBoxKept = m_frame->IsThisEnabled();
          menusTaken = !m_frame->GetMenuBar()->IsEnabled() && !m_frame->m_toolBar->IsEnabled();
          whileHeld = BackupFiles();
          statusWhileHeld = m_frame->m_statusBar->GetStatusText(0);
          archiver = HeldArchiver(m_program);
          m_frame->Close();  // as the close box does
        },
        letGo);
    // The unpack ends while the question is open: the restore comes to its commit and waits there.
    bool waitedBeforeCommit = false;
    bool archiverEndedWhileAsked = false;
    std::map<wxString, std::string> diaryWhileAsked;
    const auto unpackEnds = [&] {
      LetArchiverGo(m_program);
      waitedBeforeCommit = WaitFor([] { return ArchiveCommandWaitsForAnswer(); });
      archiverEndedWhileAsked = !ProcessRuns(archiver);
      // The diary's own files: the restore's working folder holds what it unpacked.
      diaryWhileAsked = Opened();
      for (auto file = diaryWhileAsked.begin(); file != diaryWhileAsked.end();)
        file = file->first.StartsWith("restore_") ? diaryWhileAsked.erase(file) : std::next(file);
    };
    // Once the question was answered, a command that goes on is let go; an OK while the archiver
    // works stops it instead.
    std::optional<WatchProgress> answered;
    if (c.answer == wxID_CANCEL || c.heldCommit)
      answered.emplace([&](wxGenericProgressDialog&) { return !asked.empty(); },
                       [&](wxGenericProgressDialog&) {
                         EXPECT_TRUE(frame) << "the frame stays while the command runs";
                         letGo();
                       },
                       letGo);
    const ExpectMessage question(&asked, c.answer, c.unpackEndsWhileAsked ? std::function<void()>(unpackEnds) : nullptr);
    if (!c.restore) {
      wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DATA_BACKUP), question);
    } else if (c.answer == wxID_OK && !c.heldCommit) {
      wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DATA_RECOVERY), ExpectFile(archive, wxID_OK),
                    AnswerRestore(wxID_YES), question, ExpectMessage(&told));
    } else {
      wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DATA_RECOVERY), ExpectFile(archive, wxID_OK),
                    AnswerRestore(wxID_YES), question);
    }
    PumpEvents();
    EXPECT_TRUE(watch.Acted());
    if (answered) {
      EXPECT_TRUE(answered->Acted());
    }
    EXPECT_TRUE(closeBoxKept);
    EXPECT_TRUE(menusTaken);
    EXPECT_EQ(statusWhileHeld, "") << "what the earlier command told is gone while this one runs";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, c.question);
    EXPECT_EQ(asked[0].caption, "Quit");
    if (c.unpackEndsWhileAsked) {
      EXPECT_TRUE(waitedBeforeCommit) << "the restore waits before its commit while the question is open";
      EXPECT_TRUE(archiverEndedWhileAsked) << "the unpack had ended";
      EXPECT_EQ(diaryWhileAsked, movedOn) << "nothing of the diary changed before the answer";
    }
    EXPECT_EQ(bool(frame), !c.ends);
    if (!frame) m_frame = nullptr;
    EXPECT_FALSE(IsArchiveCommandRunning());
    if (m_frame) {
      EXPECT_TRUE(m_frame->IsEnabled());
      EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled() && m_frame->m_toolBar->IsEnabled()) << "the menus come back";
    }
    if (!c.restore) {
      EXPECT_EQ(whileHeld.size(), 1u) << "the archiver had written its archive under the partial name";
      const wxArrayString left = BackupFiles();
      if (c.ends) {
        EXPECT_TRUE(left.empty()) << "no partial archive is left";
        EXPECT_FALSE(ProcessRuns(archiver)) << "the archiver ended with the backup";
      } else {
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left[0].EndsWith(".zip")) << left[0];
      }
      EXPECT_EQ(Opened(), movedOn);
    } else if (c.answer == wxID_OK && !c.heldCommit) {
      EXPECT_EQ(ShownText(told), stopped + "|Data Recovery") << "told once, under the command's title";
      EXPECT_FALSE(ProcessRuns(archiver)) << "the archiver ended with the restore";
      EXPECT_EQ(Opened(), movedOn);
    } else {
      EXPECT_EQ(Opened(), archived) << "the restore finished";
    }
    EXPECT_TRUE(LeftoverFolders().empty());
  }
}

// Whether a sync is that of a year's folder of the diary itself (the restore's commit writing out
// the folders whose entries changed), not of its working folder.
bool IsYearFolderOfTheDiary(const wxString& path) {
  return path.Find("/kestrum/data/") != wxNOT_FOUND && path.Find("/restore_") == wxNOT_FOUND && wxDirExists(path);
}

// A restore's worker held as its commit begins, its Cancel gone and nothing written yet, until let go.
class HeldCommitBeginning {
 public:
  HeldCommitBeginning() {
    SetRestoreCommitBeginsHook([this] {
      if (m_held.exchange(true)) return;
      m_go.Wait();
    });
  }
  ~HeldCommitBeginning() {
    m_go.Open();
    SetRestoreCommitBeginsHook({});
  }
  HeldCommitBeginning(const HeldCommitBeginning&) = delete;
  HeldCommitBeginning& operator=(const HeldCommitBeginning&) = delete;
  bool Holds() const { return m_held && !m_go.IsOpen(); }
  void LetGo() { m_go.Open(); }

 private:
  std::atomic<bool> m_held{false};
  Gate m_go;
};

// Whether a sync is that of the copy a restore's commit keeps of the settings file it replaces in
// place, as it puts the restored files in place.
bool IsKeptCopyOfTheSettingsFile(const wxString& path) {
  return path.EndsWith("/copy") && path.Find("/restore_") != wxNOT_FOUND;
}

// The restore's texts a case reads, in the diary's language as its catalogue gives them.
struct RestoreTexts {
  const char* stepLine;  // of the step's number, as the dialog's first line begins
  // The close's question while the dialog shows each step (reading the archive .. the restored diary standing).
  const char* questions[7];
  const char* listing;  // the commit's line before its first write
  const char* stopped;
  const char* recovery;  // the command's title
  const char* quit;      // the question's title
  const char* finished;  // the status bar's text after a restore
};

const RestoreTexts kEnglishRestoreTexts = {
    "Step %d of 7",
    {"The restore is reading the archive.\n\nQuit and stop the restore? The diary stays as it was.",
     "The restore is checking the archive.\n\nQuit and stop the restore? The diary stays as it was.",
     "The restore is unpacking the archive.\n\nQuit and stop the restore? What it unpacked is removed, and the diary "
     "stays as it was.",
     "The restore is writing the restored files to the disk and can no longer be stopped.\n\nQuit once it has "
     "finished?",
     "The restore is putting the restored files in place and can no longer be stopped.\n\nQuit once it has finished?",
     "The restore is writing the diary's folders to the disk and can no longer be stopped.\n\nQuit once it has "
     "finished?",
     "The restored diary stands; the restore is clearing away the diary's earlier files and can no longer be "
     "stopped.\n\nQuit once it has finished?"},
    "Listing the files to put in place",
    "The restore was stopped before it changed the diary.\n\nThe diary is as it was.",
    "Data Recovery",
    "Quit",
    "Recovery finished",
};

const RestoreTexts kJapaneseRestoreTexts = {
    "手順 %d / 7",
    {"復元はアーカイブを読んでいます。\n\n復元を中止して終了しますか? 日記は元のままです。",
     "復元はアーカイブを確かめています。\n\n復元を中止して終了しますか? 日記は元のままです。",
     "復元はアーカイブを展開しています。\n\n復元を中止して終了しますか? 展開したものは削除され、日記は元のままです。",
     "復元は復元したファイルをディスクに書き出しているところで、もう中止できません。\n\n終わってから終了しますか?",
     "復元は復元したファイルを日記に置いているところで、もう中止できません。\n\n終わってから終了しますか?",
     "復元は日記のフォルダーをディスクに書き出しているところで、もう中止できません。\n\n終わってから終了しますか?",
     "日記の復元は済んでいます。復元は日記の以前のファイルを片づけているところで、もう中止できません。\n\n"
     "終わってから終了しますか?"},
    "日記に置くファイルを調べています",
    "復元は日記を変える前に中止されました。\n\n日記は元のままです。",
    "データの復元",
    "終了",
    "復元が終わりました",
};

class QuitDuringRestoreTest : public QuitDuringArchiveCommandTest, public ::testing::WithParamInterface<const char*> {
 protected:
  wxString Language() const override { return GetParam(); }
  const RestoreTexts& Texts() const {
    return Language() == "ja_JP" ? kJapaneseRestoreTexts : kEnglishRestoreTexts;
  }
};

// The main frame closed at every moment of a restore, from its own question to the box that tells
// its end: a close while its work runs (each step held, by the stand-in archiver, as its commit
// begins or at a write of its commit) is asked about at once, naming the step the dialog shows, one
// that came during its question as the work begins; OK stops the restore while it may stop (told,
// the diary as it was) or lets its commit finish, then the program ends; Cancel lets the restore
// finish and the program stays. A close after the work ended (while the box tells that it stopped)
// asks nothing: the program ends once the box is read.
TEST_P(QuitDuringRestoreTest, ARestoresCloseIsAskedNamingItsStepOrWaitsAtEveryMomentAndItsAnswerIsKept) {
  const RestoreTexts& texts = Texts();
  enum class At { OwnQuestion, Archiver, CommitBegins, Commit, StoppedBox };
  struct Moment {
    const char* why;
    At at;
    const char* archiverCommand;  // the stand-in holds its run (At::Archiver, At::StoppedBox)
    bool (*commitWrite)(const wxString& path);  // the commit held at this write (At::Commit)
    int step;  // the step the dialog tells while held, and so the question
  };
  const Moment moments[] = {
      {"while the restore asks whether to replace the diary", At::OwnQuestion, nullptr, nullptr, 1},
      {"step 1, reading the archive", At::Archiver, "l", nullptr, 1},
      {"step 2, checking the archive", At::Archiver, "t", nullptr, 2},
      {"step 3, unpacking the archive", At::Archiver, "x", nullptr, 3},
      {"step 4 as the commit begins: its Cancel gone, nothing written yet", At::CommitBegins, nullptr, nullptr, 4},
      {"step 4, writing the restored files out", At::Commit, nullptr, IsRestoredFile, 4},
      {"step 5, putting the restored files in place", At::Commit, nullptr, IsKeptCopyOfTheSettingsFile, 5},
      {"step 6, writing the diary's folders out", At::Commit, nullptr, IsYearFolderOfTheDiary, 6},
      {"step 7, the restored diary standing", At::Commit, nullptr, IsNoteThatTheRestoreStood, 7},
      {"after the work, while its end is told", At::StoppedBox, "x", nullptr, 3},
  };
  for (const Moment& moment : moments) {
    for (const int answer : {wxID_OK, wxID_CANCEL}) {
      if (moment.at == At::StoppedBox && answer == wxID_CANCEL) continue;  // nothing is asked
      SCOPED_TRACE(wxString::Format("%s, %s", moment.why, answer == wxID_OK ? "OK" : "Cancel"));
      End();
      ASSERT_TRUE(wxFileName::Rmdir(m_diary, wxPATH_RMDIR_RECURSIVE));
      ASSERT_TRUE(CopyTree(pristine, m_diary));
      ASSERT_NE(Start(), nullptr);
      const wxWeakRef<PA_TavimorMain> frame(m_frame);

      const bool inCommit = moment.at == At::CommitBegins || moment.at == At::Commit;
      std::optional<HeldCommit> heldCommit;
      std::optional<HeldCommitBeginning> heldBeginning;
      if (moment.commitWrite) heldCommit.emplace(moment.commitWrite);
      if (moment.at == At::CommitBegins) heldBeginning.emplace();
      if (moment.archiverCommand) ASSERT_TRUE(HoldArchiverAfter(m_program, moment.archiverCommand));
      else ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z", realArchiver));
      const auto held = [&] {
        if (heldCommit) return heldCommit->Holds();
        if (heldBeginning) return heldBeginning->Holds();
        return HeldArchiver(m_program) != 0;
      };
      const auto letGo = [&] {
        if (heldCommit) heldCommit->LetGo();
        if (heldBeginning) heldBeginning->LetGo();
        LetArchiverGo(m_program);
      };
      const auto close = [&] {
        if (frame) m_frame->Close();  // as the close box does
      };
      const wxString stepLine = wxString::Format(wxString::FromUTF8(texts.stepLine), moment.step);
      std::vector<ShownBox> asked, told;
      wxString toldWhileHeld;
      // At the held step: the close, or (the box that tells the end) the user's Cancel.
      std::optional<WatchProgress> atTheStep;
      if (moment.at != At::OwnQuestion)
        atTheStep.emplace(
            [&](wxGenericProgressDialog& shown) { return held() && shown.GetMessage().StartsWith(stepLine); },
            [&](wxGenericProgressDialog& shown) {
              toldWhileHeld = shown.GetMessage();
              if (moment.at == At::StoppedBox) CancelProgress();
              else close();
            },
            letGo);
      // Once answered, a restore that goes on is let go (an OK while it may stop has stopped it).
      std::optional<WatchProgress> goesOn;
      if (moment.at != At::StoppedBox)
        goesOn.emplace([&](wxGenericProgressDialog&) { return !asked.empty(); },
                       [&](wxGenericProgressDialog&) { letGo(); }, letGo);
      const ExpectMessage confirm(nullptr, wxID_YES, moment.at == At::OwnQuestion ? std::function<void()>(close) : nullptr);
      // What the dialog behind the question shows while it is open.
      wxString shownWhileAsked;
      const ExpectMessage question(&asked, answer, [&] {
        if (wxGenericProgressDialog* shown = ShownProgressDialog()) shownWhileAsked = shown->GetMessage();
      });
      const ExpectMessage end(&told, wxID_OK, moment.at == At::StoppedBox ? std::function<void()>(close) : nullptr);
      const bool stops = answer == wxID_OK && !inCommit;
      if (moment.at == At::StoppedBox) {
        wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DATA_RECOVERY), ExpectFile(archive, wxID_OK),
                      confirm, end);
      } else if (stops) {
        wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DATA_RECOVERY), ExpectFile(archive, wxID_OK),
                      confirm, question, end);
      } else {
        wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_DATA_RECOVERY), ExpectFile(archive, wxID_OK),
                      confirm, question);
      }
      letGo();
      PumpEvents();
      if (atTheStep) {
        EXPECT_TRUE(atTheStep->Acted());
      }
      if (moment.at == At::CommitBegins) {
        EXPECT_EQ(toldWhileHeld.AfterFirst('\n'), wxString::FromUTF8(texts.listing))
            << "the commit's step is shown from the moment its Cancel goes";
      }
      if (moment.at == At::StoppedBox) {
        EXPECT_TRUE(asked.empty()) << "nothing runs any more: nothing is asked";
      } else {
        ASSERT_EQ(asked.size(), 1u) << "asked once";
        // A close during the restore's own question is asked as the work begins: at whichever step
        // the work has come to by then.
        int stepShown = 0;
        for (int step = 1; step <= 7; ++step)
          if (shownWhileAsked.StartsWith(wxString::Format(wxString::FromUTF8(texts.stepLine), step))) stepShown = step;
        ASSERT_NE(stepShown, 0) << "the dialog behind the question names a step: " << shownWhileAsked;
        if (moment.at != At::OwnQuestion) {
          EXPECT_EQ(stepShown, moment.step);
        }
        EXPECT_EQ(asked[0].message, wxString::FromUTF8(texts.questions[stepShown - 1])) << "the step shown";
        EXPECT_EQ(asked[0].caption, wxString::FromUTF8(texts.quit));
      }
      const bool ends = answer == wxID_OK;
      EXPECT_EQ(bool(frame), !ends) << (ends ? "the program ends" : "the program stays");
      if (!frame) m_frame = nullptr;
      EXPECT_FALSE(IsArchiveCommandRunning());
      if (ends && !inCommit) {
        EXPECT_EQ(ShownText(told), wxString::FromUTF8(texts.stopped) + "|" + wxString::FromUTF8(texts.recovery));
        EXPECT_EQ(Opened(), movedOn) << "the diary as it was";
      } else {
        EXPECT_TRUE(told.empty()) << ShownText(told);
        EXPECT_EQ(Opened(), archived) << "the restore finished";
      }
      if (m_frame) {
        EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), wxString::FromUTF8(texts.finished))
            << "told as the catalogue has it";
        EXPECT_TRUE(m_frame->IsEnabled() && m_frame->GetMenuBar()->IsEnabled()) << "the frame takes input again";
      }
      EXPECT_TRUE(LeftoverFolders().empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, QuitDuringRestoreTest, ::testing::Values("en_GB", "ja_JP"));

TEST_F(BackupTest, TheRestoresArchiverEndsWithTheProgram) {
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  const auto before = DiarySnapshot();
  // An archiver that is still extracting when the program is killed: it tells its process id,
  // then goes on as one process for ten minutes.
  const wxString pidFile = m_program.Abs("archiver.pid");
  const std::string archiver = m_program.ReadFile("share/tavimor/7z/7z");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z", "#!/bin/sh\n"
                                                         "if [ \"$1\" = x ]; then echo $$ > '" +
                                                             std::string(pidFile.fn_str()) +
                                                             "'; exec sleep 600; fi\n"
                                                             "exec 7zz \"$@\"\n"));

  // The program's process runs the restore's extraction into its staging folder and is killed
  // while the archiver is at work. Meanwhile a second copy's opening leaves that restore alone.
  {
    PausedChild program([&](const std::function<void()>& pause) {
      RestoreStaging staging(m_diary);
      if (!staging.Usable()) return 1;
      // A worker of the restore waits for the archiver, as the program's does.
      std::thread([&] { archive::RunArchiver(archive::ExtractArguments(Archiver(), "zip", archive), staging.Extraction()); })
          .detach();
      if (!WaitFor([&] { return !ReadBytes(pidFile).empty(); })) return 1;
      pause();
      return 0;
    });
    ASSERT_TRUE(program.Paused());
    EXPECT_NO_DIALOG(RecoverOpenedDiary(m_diary));
    EXPECT_EQ(LeftoverFolders().size(), 1u) << "the restore at work lost its staging folder";
  }  // killed here
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/7z/7z", archiver));
  const pid_t pid = static_cast<pid_t>(std::stol(ReadBytes(pidFile)));
  ASSERT_GT(pid, 0);
  // The archiver is ended by the system with its program, not at once: looked at until it is gone.
  const bool gone = WaitFor([&] { return !ProcessRuns(pid); });
  EXPECT_TRUE(gone) << "the archiver runs on";
  if (!gone) kill(pid, SIGKILL);

  // The next start finds the restore's staging folder and removes it; nothing refills it.
  wxString message, caption;
  wxTEST_DIALOG(RecoverOpenedDiary(m_diary), ExpectMessage(&message, &caption));
  EXPECT_EQ(message, "A restore that did not finish was found and undone.\nThe diary is as it was before that restore.");
  EXPECT_EQ(caption, "Data Recovery") << "the box is titled with the command it tells of";
  EXPECT_EQ(DiarySnapshot(), before);
  EXPECT_TRUE(LeftoverFolders().empty());
}

TEST_F(BackupTest, OneArchiverCommandAtATime) {
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_ZIPTYPE=7z"})));
  ASSERT_TRUE(HoldArchiverAfter(m_program, "a"));
  wxString message;
  CommandRun second;
  const WatchProgress whileBackingUp([this](wxGenericProgressDialog&) { return HeldArchiver(m_program) != 0; },
                                     [&](wxGenericProgressDialog&) {
                                       wxTEST_DIALOG(second.started = RestoreDiaryFrom(m_program.Abs("any.zip"), nullptr, {}),
                                                     ExpectMessage(&message));
                                       LetArchiverGo(m_program);
                                     },
                                     [this] { LetArchiverGo(m_program); });
  const CommandRun first = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
  EXPECT_TRUE(whileBackingUp.Acted());
  EXPECT_TRUE(first.succeeded);
  EXPECT_FALSE(second.started);
  EXPECT_EQ(message, "The archiver is still at work.\nPlease wait until it has finished.");
}

// Presses Cancel of a command's progress dialog, as the user does, once the held archiver holds
// and the dialog's text matches `pattern`; notes what the dialog offered then, after `look` at the disk.
class CancelOnceHeld {
 public:
  CancelOnceHeld(const ProgramFolder& program, const wxString& pattern, const std::function<void()>& look)
      : m_watch([&program, pattern](wxGenericProgressDialog& shown) {
                  return HeldArchiver(program) != 0 && wxRegEx(pattern, wxRE_ADVANCED).Matches(shown.GetMessage());
                },
                [this, &program, look](wxGenericProgressDialog& shown) {
                  caption = shown.GetTitle();
                  cancelOffered = shown.FindWindow(wxID_CANCEL)->IsEnabled();
                  archiver = HeldArchiver(program);
                  look();
                  CancelProgress();
                },
                [&program] { LetArchiverGo(program); }) {}
  bool Acted() const { return m_watch.Acted(); }

  wxString caption;
  bool cancelOffered = false;
  pid_t archiver = 0;

 private:
  WatchProgress m_watch;
};

// The backup under its progress dialog, while the archiver works (held once it wrote its archive
// under the partial name): the files it took of all, and a Cancel, which ends the archiver and
// leaves no partial archive; the diary is untouched. The watch's timer acting at all shows the
// window's thread answering meanwhile.
TEST_F(BackupTest, ABackupShowsItsProgressAndCancelLeavesNoPartialArchive) {
  const auto diary = DiarySnapshot();
  ASSERT_TRUE(HoldArchiverAfter(m_program, "a"));
  wxArrayString whileHeld;
  const CancelOnceHeld watch(m_program,
                             wxString::Format("^Backing up the diary\n%zu of %zu files, [0-9]+%% of [0-9]+ KB$",
                                              diary.size(), diary.size()),
                             [&] { whileHeld = BackupFiles(); });
  const CommandRun run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
  ASSERT_TRUE(watch.Acted()) << "the files taken, of all, were shown while the archiver worked";
  EXPECT_EQ(watch.caption, "Data Backup");
  EXPECT_TRUE(watch.cancelOffered);
  ASSERT_EQ(whileHeld.size(), 1u);
  EXPECT_TRUE(whileHeld[0].EndsWith(".zip.part")) << whileHeld[0];
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.succeeded);
  EXPECT_EQ(run.reports, std::vector<wxString>{"Backup stopped"});
  EXPECT_FALSE(ProcessRuns(watch.archiver)) << "Cancel ends the archiver";
  EXPECT_TRUE(BackupFiles().empty()) << "no partial archive is left";
  EXPECT_EQ(DiarySnapshot(), diary);
}

// The restore under its progress dialog: while the archiver unpacks (held once it unpacked the
// whole archive into the restore's working folder), the files unpacked of all and a Cancel, which
// ends the archiver and removes what it unpacked, and says that the diary is as it was.
TEST_F(BackupTest, ARestoreShowsItsProgressAndCancelWhileUnpackingLeavesTheDiaryAsItWas) {
  const size_t archivedFiles = DiarySnapshot().size();
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  MoveOnAfterTheBackup();
  const auto before = DiarySnapshot();
  ASSERT_TRUE(HoldArchiverAfter(m_program, "x"));
  size_t unpacked = 0;
  const CancelOnceHeld watch(
      m_program,
      wxString::Format("^Step 3 of 7: Unpacking the archive\n%zu of %zu files, [0-9]+%% of [0-9]+ KB$", archivedFiles,
                       archivedFiles),
      [&] {
        for (const wxString& folder : LeftoverFolders())
          unpacked += FilesBelow(m_diary + "/" + folder + "/new/kestrum").size();
      });
  wxString told, caption;
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES), ExpectMessage(&told, &caption));
  ASSERT_TRUE(watch.Acted()) << "the files unpacked, of all, were shown while the archiver worked";
  EXPECT_EQ(watch.caption, "Data Recovery");
  EXPECT_TRUE(watch.cancelOffered);
  EXPECT_EQ(unpacked, archivedFiles);
  EXPECT_FALSE(run.succeeded);
  EXPECT_TRUE(run.reports.empty());
  EXPECT_EQ(run.reloads, 0);
  EXPECT_EQ(told, "The restore was stopped before it changed the diary.\n\nThe diary is as it was.");
  EXPECT_EQ(caption, "Data Recovery") << "the box is titled with the command it tells of";
  EXPECT_FALSE(ProcessRuns(watch.archiver)) << "Cancel ends the archiver";
  EXPECT_EQ(DiarySnapshot(), before);
  EXPECT_TRUE(LeftoverFolders().empty()) << "nothing unpacked is left";
}

// Once the restore puts its files in place (files that belong together), its dialog says so and
// how far it is, and offers no Cancel: a press that comes anyway counts for nothing, and the
// restore stands.
TEST_F(BackupTest, ARestoresCommitShowsItsProgressWithoutCancel) {
  const auto archived = DiarySnapshot();
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  MoveOnAfterTheBackup();
  HeldCommit held;
  wxString text;
  bool cancelOffered = true;
  // The count the commit tells once it puts its first file in place reaches the dialog a moment after
  // the commit holds there: the dialog is read once it shows it.
  const wxRegEx counting("^Step 4 of 7: Writing the restored files to the disk\n[0-9]+ of [0-9]+ files and folders$",
                         wxRE_ADVANCED);
  const WatchProgress watch([&](wxGenericProgressDialog& shown) { return held.Holds() && counting.Matches(shown.GetMessage()); },
                            [&](wxGenericProgressDialog& shown) {
                              text = shown.GetMessage();
                              cancelOffered = shown.FindWindow(wxID_CANCEL)->IsEnabled();
                              CancelProgress();
                              held.LetGo();
                            },
                            [&held] { held.LetGo(); });
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES));
  ASSERT_TRUE(watch.Acted()) << "the commit's count was shown while it held: " << text;
  EXPECT_FALSE(cancelOffered);
  EXPECT_TRUE(run.succeeded);
  EXPECT_EQ(run.reports, std::vector<wxString>{"Finished Recovery"});
  EXPECT_EQ(run.reloads, 1);
  EXPECT_EQ(DiarySnapshot(), archived);
  EXPECT_TRUE(LeftoverFolders().empty());
}

// The restore's progress dialog names each step with its number and tells it with a count of its
// own; the last (the restored diary standing, what it replaced is cleared away, with the last write
// to the disk) is a step too, told without a count. The dialog keeps one size throughout, each
// text within it. Held as the unpack ends and at the last step, so that both are seen.
TEST_F(BackupTest, ARestoresDialogNamesEachStepWithItsOwnCountAndKeepsOneSize) {
  const size_t archivedFiles = DiarySnapshot().size();
  const wxString archive = BackUp();
  ASSERT_FALSE(archive.empty());
  MoveOnAfterTheBackup();
  ASSERT_TRUE(HoldArchiverAfter(m_program, "x"));
  HeldCommit lastStep(IsNoteThatTheRestoreStood);
  ProgressStates states;
  const wxString unpackedWhole = wxString::Format("\n%zu of %zu files", archivedFiles, archivedFiles);
  const WatchProgress unpacked(
      [&](wxGenericProgressDialog& shown) {
        return HeldArchiver(m_program) != 0 && shown.GetMessage().StartsWith("Step 3 of 7") &&
               shown.GetMessage().Contains(unpackedWhole);
      },
      [&](wxGenericProgressDialog&) {
        states.Look();
        LetArchiverGo(m_program);
      },
      [&] { LetArchiverGo(m_program); });
  const WatchProgress finishing(
      [&](wxGenericProgressDialog& shown) { return lastStep.Holds() && shown.GetMessage().StartsWith("Step 7 of 7"); },
      [&](wxGenericProgressDialog&) {
        states.Look();
        lastStep.LetGo();
      },
      [&] { lastStep.LetGo(); });
  CommandRun run;
  wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                AnswerRestore(wxID_YES));
  EXPECT_TRUE(unpacked.Acted());
  EXPECT_TRUE(finishing.Acted());
  EXPECT_TRUE(run.succeeded);

  const wxString files = wxString::Format("%zu", archivedFiles);
  const struct {
    const char* name;
    wxString count;  // the line below the step's name
  } steps[] = {
      {"Reading the archive", wxRegEx::QuoteMeta(wxFileName(archive).GetFullName())},
      {"Checking the archive", "[0-9]+ of " + files + " files, [0-9]+% of [0-9]+ KB"},
      {"Unpacking the archive", "[0-9]+ of " + files + " files, [0-9]+% of [0-9]+ KB"},
      {"Writing the restored files to the disk",
       "([0-9]+ of [0-9]+ files and folders|Listing the files to put in place)"},
      {"Putting the restored files in place", "[0-9]+ of [0-9]+ files"},
      {"Writing the diary's folders to the disk", "[0-9]+ of [0-9]+ folders"},
      {"Clearing away the diary's earlier files", "The restored diary stands\\."},
  };
  ASSERT_FALSE(states.States().empty());
  const wxSize size = states.States().front().size;
  long lastSeen = 0;
  std::set<long> seen;
  for (const ProgressStates::State& state : states.States()) {
    SCOPED_TRACE(state.text);
    wxRegEx form("^Step ([1-7]) of 7: ([^\n]*)\n(.*)$", wxRE_ADVANCED);
    ASSERT_TRUE(form.Matches(state.text));
    long step = 0;
    ASSERT_TRUE(form.GetMatch(state.text, 1).ToLong(&step));
    EXPECT_GE(step, lastSeen) << "the steps come in their order";
    lastSeen = step;
    seen.insert(step);
    EXPECT_EQ(form.GetMatch(state.text, 2), steps[step - 1].name);
    EXPECT_TRUE(wxRegEx("^" + steps[step - 1].count + "$", wxRE_ADVANCED).Matches(form.GetMatch(state.text, 3)));
    EXPECT_EQ(state.size, size) << "one size as the text changes";
    EXPECT_LE(state.textArea.GetRight(), state.client.x) << "the whole text within the dialog";
  }
  EXPECT_EQ(seen.count(3), 1u);
  EXPECT_EQ(seen.count(7), 1u);
}

// A backup tells how far it is by bytes too: while a large file is packed, the count of files
// stands still and the archiver's progress figures (which it prints and rubs out with backspaces,
// a figure now and then lower than the one before) move the bar and the text. The real archiver
// prints what is read: every file it takes, and figures.
TEST_F(BackupTest, ABackupsProgressGoesByBytesWhileTheCountOfFilesStandsStill) {
  const size_t files = DiarySnapshot().size();
  wxString printed;
  ASSERT_EQ(RunArchiver(archive::BackupArguments(Archiver(), "zip", m_backup + "/real.zip", "kestrum", "*.tmp"), m_home,
                        &printed),
            0);
  ASSERT_TRUE(wxRemoveFile(m_backup + "/real.zip"));
  const std::string bytes(printed.utf8_str());
  EXPECT_EQ(archive::FilesLogged(bytes, '+'), files);
  EXPECT_GE(archive::PercentDone(bytes), 0);

  ASSERT_TRUE(HoldArchiverHavingPrinted(m_program, "a",
                                        "\nScanning the drive:\n  0M Scan\b\b\b\b\b\b\b\b\b         \b\b\b\b\b\b\b\b\b"
                                        "1 folder, 9 files, 5000 bytes (5 KiB)\n\n"
                                        "  0%\b\b\b\b    \b\b\b\b+ kestrum/data/2024/img/20240105_1001_org.jpg\n"
                                        " 12% 1\b\b\b\b\b\b      \b\b\b\b\b\b 40% 1\b\b\b\b\b\b      \b\b\b\b\b\b"
                                        " 37% 1\b\b\b\b\b\b      \b\b\b\b\b\b"));
  int value = -1, range = -1;
  const wxString expected = wxString::Format("^Backing up the diary\n1 of %zu files, 40%% of [0-9]+ KB$", files);
  const WatchProgress watch(
      [&](wxGenericProgressDialog& shown) {
        return HeldArchiver(m_program) != 0 && wxRegEx(expected, wxRE_ADVANCED).Matches(shown.GetMessage());
      },
      [&](wxGenericProgressDialog& shown) {
        value = shown.GetValue();
        range = shown.GetRange();
        LetArchiverGo(m_program);
      },
      [&] { LetArchiverGo(m_program); });
  const CommandRun run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
  EXPECT_TRUE(watch.Acted());
  EXPECT_EQ(value, 40);
  EXPECT_EQ(range, 100);
  EXPECT_TRUE(run.succeeded);
}

// What a backup tells of the files it has done, in each language, whatever the archiver printed
// (held having printed it): a file is done once its bytes, with those of the files named before it,
// lie within the bytes done. The archiver names every file of a 7z archive before it packs any, so
// a file named is no file done; once it says that all went well, every file is done, though its
// last figure stays short of 100%. The diary's large picture, with a Japanese name, is most of its
// bytes.
class BackupCountTest : public BackupTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    wxTranslations::Set(nullptr);
    BackupTest::TearDown();
  }
};

TEST_P(BackupCountTest, ABackupTellsTheFilesWhoseBytesAreDone) {
  const wxString language = GetParam();
  if (!language.empty()) {
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
  }
  const wxString big = wxString::FromUTF8("data/2024/img/旅行_1005_org.jpg");
  Write(big, std::string(200000, 'p'));
  std::vector<std::string> small;
  for (const auto& file : DiarySnapshot())
    if (file.first != big) small.push_back("+ kestrum/" + std::string(file.first.utf8_str()) + "\n");
  const std::string bigNamed = "+ kestrum/" + std::string(big.utf8_str()) + "\n";
  const std::string smallNamed = std::accumulate(small.begin(), small.end(), std::string());
  const size_t files = small.size() + 1;
  size_t bytes = 0;
  for (const auto& file : DiarySnapshot()) bytes += file.second.size();
  const size_t kilobytes = (bytes + 1023) / 1024;
  const std::string rubOut = "\b\b\b\b\b\b      \b\b\b\b\b\b";
  const struct {
    std::string printed;
    size_t done;
    int percent;
    const char* why;
  } cases[] = {
      {"  0%" + rubOut + bigNamed + smallNamed + " 50% 1" + rubOut, 0, 50,
       "every file named, the large one first: none is done while its bytes are not"},
      {"  0%" + rubOut + smallNamed + bigNamed + " 50% 1" + rubOut, files - 1, 50,
       "every file named, the small ones first: they are done within half of the bytes"},
      {"  0%" + rubOut + smallNamed + " 98% 3" + rubOut + bigNamed + " 98% 4" + rubOut +
           "\nFiles read from disk: 4\nEverything is Ok\n",
       files, 100, "the archiver's word that all went well, its last figure 98%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(HoldArchiverHavingPrinted(m_program, "a", c.printed));
    const wxString expected =
        language.empty()
            ? wxString::Format("Backing up the diary\n%zu of %zu files, %d%% of %zu KB", c.done, files, c.percent,
                               kilobytes)
            : wxString::Format(wxString::FromUTF8("日記をバックアップしています\n%zu / %zu ファイル、%d%% (%zu KB 中)"),
                               c.done, files, c.percent, kilobytes);
    const WatchProgress watch(
        [&](wxGenericProgressDialog& shown) { return HeldArchiver(m_program) != 0 && shown.GetMessage() == expected; },
        [&](wxGenericProgressDialog&) { CancelProgress(); }, [&] { LetArchiverGo(m_program); });
    const CommandRun run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
    EXPECT_TRUE(watch.Acted());
    EXPECT_FALSE(run.succeeded);
    EXPECT_TRUE(BackupFiles().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BackupCountTest, ::testing::Values("", "ja_JP"));

// A backup of a diary of a few hundred pictures with the real archiver: the count of files done
// starts low and rises with the bytes, and never tells more files done than the bytes done hold.
// The archiver names a 7z archive's every file within its first moments, and a zip archive's each
// file as it takes it; half of the pictures have Japanese names.
TEST_F(BackupTest, ABackupsCountOfFilesRisesWithItsBytes) {
  const size_t smallFiles = DiarySnapshot().size();
  const size_t pictures = 300;
  const size_t pictureBytes = 48 * 1024;
  std::string bytes(pictureBytes, '\0');
  unsigned state = 20261217;
  for (size_t i = 0; i < pictures; ++i) {
    // Bytes no archiver can make smaller, as a photo's are.
    for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    Write(i % 2 ? wxString::Format("data/2024/img/20240105_%04zu_org.jpg", i)
                : wxString::Format(wxString::FromUTF8("data/2024/img/旅行_%04zu_org.jpg"), i),
          bytes);
  }
  const size_t files = smallFiles + pictures;
  for (const char* type : {"7z", "zip"}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(Index().SaveSettings(Lines({wxString("GEN_ZIPTYPE=") + type})));
    for (const wxString& file : BackupFiles()) ASSERT_TRUE(wxRemoveFile(file));
    CommandRun run;
    std::vector<ProgressStates::State> states;
    {
      ProgressStates watched;
      run = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
      states = watched.States();
    }
    EXPECT_TRUE(run.succeeded);
    std::vector<long> counts;
    for (const ProgressStates::State& state : states) {
      SCOPED_TRACE(state.text);
      if (state.text == "Backing up the diary") continue;  // before the worker told its first count
      wxRegEx form("^Backing up the diary\n([0-9]+) of ([0-9]+) files, ([0-9]+)% of 15 MB$", wxRE_ADVANCED);
      ASSERT_TRUE(form.Matches(state.text));
      long done = 0, all = 0, percent = 0;
      ASSERT_TRUE(form.GetMatch(state.text, 1).ToLong(&done) && form.GetMatch(state.text, 2).ToLong(&all) &&
                  form.GetMatch(state.text, 3).ToLong(&percent));
      EXPECT_EQ(all, static_cast<long>(files));
      // The pictures are nearly all of the bytes: no more of them are done than the bytes done hold.
      EXPECT_LE(done, static_cast<long>(pictures * percent / 100 + smallFiles)) << "files done beyond the bytes done";
      if (counts.empty() || counts.back() != done) counts.push_back(done);
    }
    ASSERT_FALSE(counts.empty());
    EXPECT_LT(counts.front(), static_cast<long>(files / 2)) << "the count starts low";
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << "and only rises";
    if (std::string(type) == "7z") {
      EXPECT_GE(counts.size(), 3u) << "the count rises as the archiver packs";
    }
  }
}

TEST_F(BackupTest, CommandsWorkOnTheDiaryOpenNow) {
  // A second diary becomes the open one after the first one's facades were built.
  Index builtBefore;
  const wxString second = m_program.Abs("second");
  ASSERT_TRUE(wxFileName::Mkdir(second, 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(Index().CreateNewDiary(second));
  ASSERT_TRUE(Index().SaveSettings(Lines({"GEN_BACKUP_DIR=" + m_backup, "NEW_GEN_DATA_FILE=201009.txt"})));
  ASSERT_TRUE(m_program.WriteFile("second/kestrum/data/2010/201009.txt", "september\n"));
  const auto firstDiary = DiarySnapshot();
  const auto secondDiary = FilesBelow(second + "/kestrum");

  const CommandRun backup = RunCommand([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(nullptr, callbacks); });
  ASSERT_TRUE(backup.succeeded);
  const wxArrayString archives = BackupFiles();
  ASSERT_EQ(archives.size(), 1u);
  wxString listing;
  ASSERT_EQ(RunArchiver(archive::ListArguments(Archiver(), "zip", archives[0]), wxString(), &listing), 0);
  std::vector<wxString> paths;
  for (const archive::Entry& entry : archive::ParseListing(listing)) paths.push_back(entry.path);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "kestrum/data/2010/201009.txt"), paths.end());
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "kestrum/data/2024/202401.txt"), paths.end());

  ASSERT_TRUE(m_program.WriteFile("second/kestrum/data/2010/201009.txt", "changed\n"));
  CommandRun restore;
  wxTEST_DIALOG(restore = RunCommand([&](const ArchiveCallbacks& callbacks) {
                  return RestoreDiaryFrom(archives[0], nullptr, callbacks);
                }),
                AnswerRestore(wxID_YES));
  EXPECT_TRUE(restore.succeeded);
  EXPECT_EQ(FilesBelow(second + "/kestrum"), secondDiary);
  EXPECT_EQ(DiarySnapshot(), firstDiary) << "the diary that was open before is not touched";
  EXPECT_EQ(builtBefore.m_diaryDir, m_diary);
}

TEST_F(BackupTest, ALongListingArrivesWhole) {
  // Far more output than a pipe holds: the archiver must not stall while the GUI goes on.
  for (int i = 0; i < 600; ++i) Write(wxString::Format("data/2024/img/picture_%03d.jpg", i), "p");
  const wxString archive = m_program.Abs("long.zip");
  ASSERT_EQ(RunArchiver(Lines({Archiver(), "a", "-tzip", "-spd", "--", archive, m_diary + "/"}), wxString()), 0);
  wxString listing;
  ASSERT_EQ(RunArchiver(archive::ListArguments(Archiver(), "zip", archive), wxString(), &listing), 0);
  EXPECT_GT(listing.length(), 100000u);
  const std::vector<archive::Entry> entries = archive::ParseListing(listing);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const archive::Entry& entry) { return entry.path.Contains("/picture_"); }),
            600);
  EXPECT_EQ(archive::CheckDiaryEntries(entries, "kestrum", "kestrum.cfg"), archive::EntryCheck::Ok);
}

TEST(ArchiveEntries, OnlyEntriesInsideTheDiaryFolderPass) {
  using archive::Entry;
  using archive::EntryCheck;
  const Entry settings{"kestrum/kestrum.cfg", " -rw-r--r--", false};
  struct Case {
    Entry entry;
    EntryCheck expected;
  } cases[] = {
      {{"kestrum", "D drwxr-xr-x", true}, EntryCheck::Ok},
      {{"kestrum/data/2024/202401.txt", "A", false}, EntryCheck::Ok},
      {{"kestrum/..data", "", false}, EntryCheck::Ok},
      {{"kestrumx/a.txt", "", false}, EntryCheck::Outside},
      {{"Kestrum/a.txt", "", false}, EntryCheck::Outside},
      {{"kestrum/../a.txt", "", false}, EntryCheck::Outside},
      {{"kestrum/data/../../a.txt", "", false}, EntryCheck::Outside},
      {{"kestrum\\..\\a.txt", "", false}, EntryCheck::Outside},
      {{"/kestrum/a.txt", "", false}, EntryCheck::Outside},
      {{"\\kestrum\\a.txt", "", false}, EntryCheck::Outside},
      {{"C:/kestrum/a.txt", "", false}, EntryCheck::Outside},
      {{"..", "", true}, EntryCheck::Outside},
      {{"", "", false}, EntryCheck::Outside},
      {{"kestrum/link", "A lrwxrwxrwx", false}, EntryCheck::Link},
      {{"kestrum/link", " lrwxrwxrwx", false}, EntryCheck::Link},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.path.utf8_str().data());
    wxString offending;
    EXPECT_EQ(archive::CheckDiaryEntries({settings, c.entry}, "kestrum", "kestrum.cfg", &offending), c.expected);
    if (c.expected != EntryCheck::Ok) {
      EXPECT_EQ(offending, c.entry.path);
    }
  }
  EXPECT_EQ(archive::CheckDiaryEntries({}, "kestrum", "kestrum.cfg"), EntryCheck::NoSettingsFile);
  EXPECT_EQ(archive::CheckDiaryEntries({{"kestrum/kestrum.cfg", "D", true}}, "kestrum", "kestrum.cfg"),
            EntryCheck::NoSettingsFile);
  EXPECT_EQ(archive::CheckDiaryEntries({{"kestrum/data/kestrum.cfg", "", false}}, "kestrum", "kestrum.cfg"),
            EntryCheck::NoSettingsFile);
}

TEST(ArchiveEntries, RestoreTypeComesFromTheExtensionInAnyCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"/b/20240101_000000.zip", "zip"}, {"/b/x.ZIP", "zip"},     {"/b/x.7Z", "7z"},  {"/b/x.tar.7z", "7z"},
      {"/b/x.zip.txt", ""},              {"/b/dir.zip/file", ""}, {"/b/zip", ""},    {"/b/x.gz", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(archive::TypeOfArchiveFile(c.first), c.second) << c.first;
}

// The restore's unpack tells its files done and its bytes measured alike, whatever the archiver
// prints (held having printed it): files it named, files whose bytes lie within the percent of bytes
// it printed (the archive's eight small files come before its settings file and one large
// picture), and never the figure of the archive's opening as the unpack's percent.
TEST_F(BackupTest, ARestoresUnpackTellsItsFilesAndBytesMeasuredAlike) {
  const wxString archive = m_program.Abs("made.zip");
  std::vector<std::pair<wxString, std::string>> entries;
  for (int i = 1; i <= 8; ++i) entries.emplace_back(wxString::Format("kestrum/data/2024/20240%d.txt", i), std::string(10, 'r'));
  entries.emplace_back("kestrum/kestrum.cfg", std::string(100, 's'));
  entries.emplace_back("kestrum/data/2024/img/20240105_1001_org.jpg", std::string(800, 'p'));  // 980 bytes in all
  WriteZip(archive, entries);
  const std::string rubOut = "\b\b\b\b\b\b      \b\b\b\b\b\b";
  const struct {
    std::string printed;
    const char* told;
    const char* why;
  } cases[] = {
      {"  0%\b\b\b\b    \b\b\b\b- kestrum/data/2024/202401.txt\n  1% 1" + rubOut +
           "- kestrum/data/2024/202402.txt\n  1% 2" + rubOut + "- kestrum/data/2024/202403.txt\n",
       "3 of 10 files, 1% of 1 KB", "the files the archiver named, ahead of its bytes"},
      {"  0%\b\b\b\b    \b\b\b\b- kestrum/\n 20% 1" + rubOut, "9 of 10 files, 20% of 1 KB",
       "the bytes unpacked ahead of the files named: the files within them"},
      {" 81% 4096 Open\b\b\b\b\b\b\b\b\b\b\b\b\b\b              \b\b\b\b\b\b\b\b\b\b\b\b\b\b--\nPath = made.zip\n"
       "Type = zip\n\n  0%\b\b\b\b    \b\b\b\b- kestrum/data/2024/202401.txt\n",
       "1 of 10 files, 0% of 1 KB", "the archive's opening is no part of the unpack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(HoldArchiverHavingPrinted(m_program, "x", c.printed));
    // Looked at once the dialog tells what the archiver printed (the unpack's count before it reads
    // anything is "0 of 10 files, 0% of 1 KB"), then cancelled.
    wxString shown;
    const WatchProgress watch(
        [&](wxGenericProgressDialog& dialog) {
          return HeldArchiver(m_program) != 0 && dialog.GetMessage().StartsWith("Step 3 of 7") &&
                 !dialog.GetMessage().EndsWith("\n0 of 10 files, 0% of 1 KB");
        },
        [&](wxGenericProgressDialog& dialog) {
          shown = dialog.GetMessage();
          CancelProgress();
        },
        [&] { LetArchiverGo(m_program); });
    CommandRun run;
    wxTEST_DIALOG(run = RunCommand([&](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, nullptr, callbacks); }),
                  AnswerRestore(wxID_YES), ExpectMessage());
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(shown, wxString("Step 3 of 7: Unpacking the archive\n") + c.told);
    EXPECT_FALSE(run.succeeded);
  }
}

// The archiver's output as it comes: log lines that name files, progress figures it prints and
// rubs out with backspaces in front of them or between them, and its word that its work ended well.
TEST(ArchiverOutput, FilesAndPercentAreReadAsTheArchiverPrintsThem) {
  const struct {
    const char* printed;
    size_t files;  // named with "+"
    int percent;
    bool ended;
    const char* why;
  } cases[] = {
      {"", 0, -1, false, "nothing printed yet"},
      {"+ kestrum/a.txt\n+ kestrum/b.txt\n", 2, -1, false, "log lines without figures"},
      {"  0%\b\b\b\b    \b\b\b\b+ kestrum/a.txt\n", 1, 0, false, "a figure rubbed out in front of the log line"},
      {"+ kestrum/\n+ kestrum/data/\n", 0, -1, false, "folders are no files"},
      {"+ kestrum/a.txt\n+ kestrum/b.t", 1, -1, false, "a line not printed whole yet"},
      {" 90% 3\b\b\b\b\b\b      \b\b\b\b\b\b 80% 3\b\b\b\b\b\b", 0, 90, false, "a lower figure after a higher one"},
      {"100%\b\b\b\b", 0, 100, false, "the last figure"},
      {"+ kestrum/data/2024/img/100% sure.jpg\n", 1, -1, false, "a per cent sign in a file's name is no figure"},
      {"\n 45% 12 + kestrum/a.txt\b\b\b\b", 0, 45, false, "a figure at the start of a line"},
      {"Extracting archive: a.zip\n 81% 4096 Open\b\b\b\b\b\b\b\b\b\b\b\b\b\b              "
       "\b\b\b\b\b\b\b\b\b\b\b\b\b\b--\nPath = a.zip\n\n  0%\b\b\b\b    \b\b\b\b+ kestrum/a.txt\n",
       1, 0, false, "the figure of the archive's opening (its entries read) is not the work's"},
      {" 98% 2\b\b\b\b\b\b      \b\b\b\b\b\b+ kestrum/b.txt\n 98% 3\b\b\b\b\b\b      \b\b\b\b\b\b\n"
       "Files read from disk: 3\nArchive size: 1200 bytes (2 KiB)\nEverything is Ok\n",
       1, 98, true, "its last figure short of 100% and then its word that all went well"},
      {"+ kestrum/Everything is Ok\n", 1, -1, false, "the words in a file's name are not the archiver's own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(archive::FilesLogged(c.printed, '+'), c.files);
    EXPECT_EQ(archive::PercentDone(c.printed), c.percent);
    EXPECT_EQ(archive::WorkEndedWell(c.printed), c.ended);
  }
}

// The names the archiver logs are read on from where the last reading stopped, as its output comes
// in pieces that end anywhere (within a name, between backspaces): each named once, in its order,
// Japanese names whole.
TEST(ArchiverOutput, NamesAreReadOnFromWhereTheLastReadingStopped) {
  const std::string printed =
      "\nScanning the drive:\n1 folder, 4 files, 90 bytes (1 KiB)\n\n"
      "  0%\b\b\b\b    \b\b\b\b+ kestrum/kestrum.cfg\n"
      "  0% 1\b\b\b\b\b\b      \b\b\b\b\b\b+ kestrum/data/\n"
      "+ kestrum/data/2024/202401.txt\n"
      " 40% 2\b\b\b\b\b\b      \b\b\b\b\b\b+ kestrum/data/2024/img/\xe6\x97\xa5\xe8\xa8\x98_1001_lin.jpg\n"
      "+ kestrum/keyword_list.cfg\n 80% 4";
  const std::vector<std::string> all = {"kestrum/kestrum.cfg", "kestrum/data/2024/202401.txt",
                                        "kestrum/data/2024/img/\xe6\x97\xa5\xe8\xa8\x98_1001_lin.jpg",
                                        "kestrum/keyword_list.cfg"};
  for (const size_t piece : {size_t(1), size_t(7), size_t(64), printed.size()}) {
    SCOPED_TRACE(piece);
    std::vector<std::string> names;
    size_t from = 0;
    for (size_t end = piece;; end += piece) {
      const std::vector<std::string> read = archive::FilesLoggedFrom(printed.substr(0, std::min(end, printed.size())), '+', from);
      names.insert(names.end(), read.begin(), read.end());
      if (end >= printed.size()) break;
    }
    EXPECT_EQ(names, all);
  }
}

}  // namespace
