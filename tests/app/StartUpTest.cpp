// The start of the program: first start (language, new diary, greeting), later starts, the
// single-instance lock held by another process, and the start-up password.

#include "AppDialogs.h"
#include "StartedProgram.h"

#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/RestoreStaging.h"
#include "app/StartUp.h"
#include "app/TavimorMain.h"
#include "edit/EditSave.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/KilledChild.h"
#include "support/LinkedFolder.h"
#include "support/ProgramFolder.h"
#include "support/ReachableProgram.h"
#include "support/ScopedEnv.h"
#include "support/Seams.h"
#include "support/TreeSnapshot.h"
#include "support/WithoutRights.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char kHoldLockVariable[] = "TAVIMOR_TEST_HOLD_LOCK";

// A diary in the program folder as an earlier start leaves it.
void MakeDiary(const wxString& folder, const wxString& language, const wxString& diaryId) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(folder));
  wxArrayString changes;
  changes.Add("GEN_LANGUAGE=" + language);
  changes.Add("GEN_DIARY_ID=" + diaryId);
  changes.Add("GEN_GET_INFO=NO");
  ASSERT_TRUE(index.SaveSettings(changes));
}

// Another copy of the program, played by this test program itself in helper mode: it takes the
// lock of a diary folder and holds it until stopped. It runs with its own XDG_RUNTIME_DIR (as one
// started from another terminal, over ssh or on another machine would).
class LockHoldingProcess {
 public:
  LockHoldingProcess(const wxString& diaryDir, const wxString& folder) : m_ready(folder + "/lock-holder.ready") {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) return;
    wxSetEnv(kHoldLockVariable, diaryDir + "|" + m_ready);
    const wxString otherRuntimeDir = folder + "/other-run";
    wxFileName::Mkdir(otherRuntimeDir, 0700, wxPATH_MKDIR_FULL);
    const ScopedEnv otherRuntime("XDG_RUNTIME_DIR", otherRuntimeDir);
    char filter[] = "--gtest_filter=DiaryLockHolder.*";
    char* argv[] = {self, filter, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&m_pid, self, &actions, nullptr, argv, environ) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    wxUnsetEnv(kHoldLockVariable);
  }
  ~LockHoldingProcess() {
    if (m_pid <= 0) return;
    wxFile(m_ready + ".stop", wxFile::write).Write("stop");
    int status = 0;
    WaitForExit(m_pid, 10000, &status);
  }
  // Waits until the other process holds the lock.
  bool WaitUntilHolding() const { return m_pid > 0 && WaitFor([this] { return wxFileExists(m_ready); }, 20000); }

 private:
  wxString m_ready;
  pid_t m_pid = 0;
};

class StartUpTest : public StartedProgramTest {};

}  // namespace

// Helper mode of this program (see LockHoldingProcess); a plain test run skips it.
TEST(DiaryLockHolder, HoldsTheLockUntilStopped) {
  wxString request;
  if (!wxGetEnv(kHoldLockVariable, &request)) GTEST_SKIP() << "runs only as the helper process of a start-up test";
  const wxString ready = request.AfterFirst('|');
  DiaryLock lock;
  ASSERT_EQ(lock.Take(request.BeforeFirst('|')), DiaryLock::Outcome::kTaken);
  wxFile(ready, wxFile::write).Write("ready");
  WaitFor([&ready] { return wxFileExists(ready + ".stop"); }, 60000);
}

TEST_F(StartUpTest, ADiaryLockIsTheDiaryFolders) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  DiaryLock first;
  ASSERT_EQ(first.Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
  EXPECT_TRUE(m_program.Exists(wxString("kestrum/") + kDiaryLockFileName));
  // The same folder by another spelling is the same lock; taking it again changes nothing.
  DiaryLock second;
  EXPECT_EQ(second.Take(m_program.Abs("kestrum/../kestrum")), DiaryLock::Outcome::kHeld);
  EXPECT_EQ(first.Take(m_program.Abs("kestrum/../kestrum")), DiaryLock::Outcome::kTaken);
  // A lock that cannot be had keeps the one held; moving on to another diary lets it go.
  EXPECT_EQ(second.Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kHeld);
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("other/kestrum"), 0777, wxPATH_MKDIR_FULL));
  EXPECT_EQ(second.Take(m_program.Abs("other/kestrum")), DiaryLock::Outcome::kTaken);
  EXPECT_EQ(first.Take(m_program.Abs("other/kestrum")), DiaryLock::Outcome::kHeld);
  EXPECT_TRUE(first.Holds(m_program.Abs("kestrum")));
  // A diary without a folder has nothing to lock: it is no refusal, and the lock before is let go.
  EXPECT_EQ(first.Take(m_program.Abs("missing")), DiaryLock::Outcome::kNoFolder);
  EXPECT_FALSE(first.Holds(m_program.Abs("kestrum")));
  EXPECT_EQ(first.DiaryDir(), m_program.Abs("missing"));
}

TEST_F(StartUpTest, FirstStartAsksLanguageThenCreatesTheDiaryAndGreets) {
  struct Case {
    const char* system;  // the language the system asks for
    std::vector<wxString> names;
    bool ok;
    const char* stored;
    const char* title;  // UTF-8
  };
  const Case cases[] = {
      {"ja", {"English"}, true, "en_GB", "Tavimor Diary"},
      {"en", {"Japanese"}, true, "ja_JP", "Tavimor 日記"},
      {"en", {"English"}, false, "ja_JP", "Tavimor 日記"},  // cancelled: Japanese
      {"en", {}, true, "en_GB", "Tavimor Diary"},          // OK at once: the system's language
      {"ja", {}, true, "ja_JP", "Tavimor 日記"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + wxString(" ") + (c.names.empty() ? wxString("-") : c.names[0]));
    const ScopedEnv system("LANGUAGE", c.system);
    if (m_program.Exists("current.cfg")) wxRemoveFile(m_program.Abs("current.cfg"));
    if (m_program.Exists("kestrum")) wxFileName::Rmdir(m_program.Abs("kestrum"), wxPATH_RMDIR_RECURSIVE);
    wxTranslations::Set(nullptr);

    RecordingExit exit;
    wxArrayString listed;
    std::vector<ShownBox> greeting;
    wxTEST_DIALOG(Start(),
                  ExpectDialog<KestrumLanguage>([&](KestrumLanguage* dialog) {
                    listed = dialog->m_languageList->GetStrings();
                    for (const wxString& name : c.names) PickLanguage(dialog, name);
                    Press(c.ok ? dialog->m_okButton : dialog->m_cancelButton);
                  }),
                  ExpectMessage(&greeting));
    ASSERT_NE(m_frame, nullptr);
    EXPECT_TRUE(exit.codes.empty());
    // No catalogue is loaded while the language is being chosen.
    EXPECT_NE(listed.Index("English"), wxNOT_FOUND);
    EXPECT_NE(listed.Index("Japanese"), wxNOT_FOUND);

    for (const char* made : {"current.cfg", "kestrum/kestrum.cfg", "kestrum/data", "kestrum/img"})
      EXPECT_TRUE(m_program.Exists(made)) << made;
    EXPECT_NE(ShownText(greeting).Find(m_program.Path()), wxNOT_FOUND) << ShownText(greeting);
    EXPECT_EQ(Index().GetLanguage(), c.stored);
    EXPECT_EQ(m_frame->GetTitle(), wxString::FromUTF8(c.title));
    EXPECT_TRUE(m_frame->IsShown());
  }
}

TEST_F(StartUpTest, ADiaryCreatedUnderEnglishOpensInEnglish) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("japanese"), 0777, wxPATH_MKDIR_FULL));
  MakeDiary(m_program.Abs("japanese"), "ja_JP", "20240303_120000");
  ASSERT_TRUE(Index().SetCurrentConfigPath(m_program.Abs("kestrum/kestrum.cfg")));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("fresh"), 0777, wxPATH_MKDIR_FULL));
  RecordingExit exit;
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(m_frame->GetTitle(), "Tavimor Diary");

  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CREATE_NEW_DIARY),
                ExpectFolder(m_program.Abs("fresh")));
  EXPECT_EQ(Index().m_settingsFilePath, m_program.Abs("fresh/kestrum/kestrum.cfg"));
  EXPECT_EQ(Index().GetLanguage(), "en_GB");
  EXPECT_NO_DIALOG(Start());
  ASSERT_NE(m_frame, nullptr);
  EXPECT_EQ(m_frame->GetTitle(), "Tavimor Diary");

  // A diary that is already there is opened as it stands, in its own language.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_CREATE_NEW_DIARY),
                ExpectFolder(m_program.Abs("japanese")));
  EXPECT_EQ(Index().GetLanguage(), "ja_JP");
  EXPECT_TRUE(exit.codes.empty());
}

TEST_F(StartUpTest, FirstStartAdoptsADiaryAlreadyInTheProgramFolder) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  wxRemoveFile(m_program.Abs("current.cfg"));
  RecordingExit exit;
  wxTEST_DIALOG(Start(), AnswerLanguage({"English"}, true));  // no greeting: nothing was created
  ASSERT_NE(m_frame, nullptr);
  EXPECT_TRUE(m_program.Exists("current.cfg"));
  EXPECT_EQ(Index().GetDiaryId(), "20240101_120000");
}

TEST_F(StartUpTest, LaterStartGoesStraightToTheFrameInTheStoredLanguage) {
  MakeDiary(m_program.Path(), "ja_JP", "20240101_120000");
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());  // neither the language dialog nor any message
  ASSERT_NE(m_frame, nullptr);
  EXPECT_TRUE(exit.codes.empty());
  EXPECT_EQ(m_frame->GetTitle(), wxString::FromUTF8("Tavimor 日記"));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), "Tavimor Ver. 4.1.0");
  EXPECT_EQ(Index().GetLanguage(), "ja_JP");
}

TEST_F(StartUpTest, StoredLanguageThatIsNoLanguageCodeGivesEnglishAndIsLeftAlone) {
  // "../locale/ja" would reach the Japanese catalogue folder if it were taken as a folder name.
  MakeDiary(m_program.Path(), "../locale/ja", "20240101_120000");
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());
  ASSERT_NE(m_frame, nullptr);
  EXPECT_EQ(m_frame->GetTitle(), "Tavimor Diary");
  EXPECT_EQ(Index().GetLanguage(), "../locale/ja");
}

TEST_F(StartUpTest, SecondCopyOnTheSameDiaryIsRefusedBeforeThePassword) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(Index().SetPassword("abc123"));
  LockHoldingProcess other(m_program.Abs("kestrum"), m_program.Path());
  ASSERT_TRUE(other.WaitUntilHolding());

  RecordingExit exit;
  std::vector<ShownBox> refusal;
  wxTEST_DIALOG(Start(), ExpectMessage(&refusal));  // no password prompt before the refusal
  EXPECT_EQ(m_frame, nullptr);
  EXPECT_EQ(ShownText(refusal), "This diary is already open in another copy of Tavimor.|Already running");
  EXPECT_EQ(exit.codes, std::vector<int>{0});

  // Another diary starts while the other copy runs.
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("second"), 0777, wxPATH_MKDIR_FULL));
  MakeDiary(m_program.Abs("second"), "en_GB", "20240101_120000");  // the same id makes no matter
  RecordingExit secondExit;
  wxTEST_DIALOG(Start(), AnswerPasswordPrompt("abc123", true));
  ASSERT_NE(m_frame, nullptr);
  EXPECT_TRUE(secondExit.codes.empty());

  // Neither "Change to a different diary" nor "Create a new diary" opens the diary the other copy
  // has: each is refused as a start is, and this copy keeps its own diary and its lock.
  Index index;
  const wxString secondSettings = m_program.Abs("second/kestrum/kestrum.cfg");
  std::vector<ShownBox> changeRefused;
  DiaryCommandResult changed = DiaryCommandResult::Changed;
  wxTEST_DIALOG(changed = ChangeDiaryTo(index, m_program.Abs("kestrum/kestrum.cfg")), ExpectMessage(&changeRefused));
  EXPECT_EQ(changed, DiaryCommandResult::Failed);
  EXPECT_EQ(ShownText(changeRefused), "This diary is already open in another copy of Tavimor.|Already running");
  std::vector<ShownBox> createRefused;
  bool created = true;
  wxTEST_DIALOG(created = CreateDiaryIn(index, m_program.Path()), ExpectMessage(&createRefused));
  EXPECT_FALSE(created);
  EXPECT_EQ(ShownText(createRefused), ShownText(changeRefused));
  EXPECT_EQ(Index().m_settingsFilePath, secondSettings);
  EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(m_program.Abs("second/kestrum")));
}

TEST_F(StartUpTest, ALockFileLeftBehindNeverRefusesAStart) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  // The lock file of a run that ended long ago names a process id that now belongs to another,
  // living program (here: this test's parent).
  ASSERT_TRUE(m_program.WriteFile(wxString("kestrum/") + kDiaryLockFileName, std::to_string(getppid()) + "\n"));
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());
  EXPECT_NE(m_frame, nullptr);
  EXPECT_TRUE(exit.codes.empty());
  // Taken, the lock file is neither truncated nor written.
  EXPECT_EQ(m_program.ReadFile(wxString("kestrum/") + kDiaryLockFileName), std::to_string(getppid()) + "\n");

  // While this run holds the lock, another copy is refused; once it has let go, it starts.
  DiaryLock second;
  EXPECT_EQ(second.Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kHeld);
  DiaryLock::OfOpenDiary().Release();
  EXPECT_EQ(second.Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
}

TEST_F(StartUpTest, TemporariesOfCutOffRewritesAreRemovedAtStart) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(m_program.WriteFile("kestrum/.kestrum.cfg.tavimor-Ab12Cd", "half"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/.202401.txt.tavimor-x0Y1z2", "half"));
  // Names that only look alike are the user's.
  for (const char* kept : {"kestrum/data/2024/202401.txt.tavimor-Ab12Cd", "kestrum/.x.tavimor-Ab12C",
                           "kestrum/.x.tavimor-Ab12Cde", "kestrum/.x.tavimor-Ab.2Cd"})
    ASSERT_TRUE(m_program.WriteFile(kept, "mine"));
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());
  ASSERT_NE(m_frame, nullptr);
  EXPECT_FALSE(m_program.Exists("kestrum/.kestrum.cfg.tavimor-Ab12Cd"));
  EXPECT_FALSE(m_program.Exists("kestrum/data/2024/.202401.txt.tavimor-x0Y1z2"));
  for (const char* kept : {"kestrum/data/2024/202401.txt.tavimor-Ab12Cd", "kestrum/.x.tavimor-Ab12C",
                           "kestrum/.x.tavimor-Ab12Cde", "kestrum/.x.tavimor-Ab.2Cd"})
    EXPECT_TRUE(m_program.Exists(kept)) << kept;
}

TEST_F(StartUpTest, PicturesAKilledRunStagedAreRemovedAtStart) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(m_program.WriteFile("photo.png", "picture"));
  ASSERT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
    Index index;
    index.StageImage(m_program.Abs("photo.png"), index.StagedImageBaseOfWindow(-31001));
    stop();
  }));
  wxArrayString staged;
  wxDir::GetAllFiles(m_program.Path(), &staged, "memo_img-31001_run*", wxDIR_FILES);
  ASSERT_EQ(staged.size(), 2u);
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());
  ASSERT_NE(m_frame, nullptr);
  for (const wxString& path : staged) EXPECT_FALSE(wxFileExists(path)) << path;
}

TEST_F(StartUpTest, ThePasswordIsAskedAndAWrongOneEndsTheProgram) {
  MakeDiary(m_program.Path(), "ja_JP", "20240101_120000");
  ASSERT_TRUE(Index().SetPassword("abc123"));
  struct Case {
    const char* typed;
    bool ok;
    bool starts;
  };
  const Case cases[] = {
      {"abc123", true, true},
      {"abc124", true, false},
      {"ABC123", true, false},
      {"abc123", false, false},  // Cancel tests the empty text
      {"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wxString(c.typed) + (c.ok ? " OK" : " Cancel"));
    RecordingExit exit;
    wxString caption;
    wxString buttons;
    std::vector<ShownBox> refusal;
    if (c.starts) {
      wxTEST_DIALOG(Start(), AnswerPasswordPrompt(c.typed, c.ok, &caption, &buttons));
      EXPECT_NE(m_frame, nullptr);
      EXPECT_TRUE(exit.codes.empty());
    } else {
      wxTEST_DIALOG(Start(), AnswerPasswordPrompt(c.typed, c.ok, &caption, &buttons), ExpectMessage(&refusal));
      EXPECT_EQ(m_frame, nullptr);
      EXPECT_EQ(ShownText(refusal), wxString::FromUTF8("パスワードが違います。|Tavimor"));
      EXPECT_EQ(exit.codes, std::vector<int>{0});
    }
    EXPECT_EQ(caption, wxString::FromUTF8("パスワードの入力"));
    EXPECT_EQ(buttons, wxString::FromUTF8("キャンセル|OK")) << "the buttons in the diary's language too";
  }
}

TEST_F(StartUpTest, AnEmptyStoredPasswordPassesAlsoByCancel) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(Index().SetPassword(""));
  RecordingExit exit;
  wxTEST_DIALOG(Start(), AnswerPasswordPrompt("ignored", false));
  EXPECT_NE(m_frame, nullptr);
  EXPECT_TRUE(exit.codes.empty());
}

TEST_F(StartUpTest, SettingsThatCannotBeReadEndTheStartAndStayAsTheyWere) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  wxArrayString registration;
  registration.Add("NEW_GEN_DATA_FILE=202401.txt");
  ASSERT_TRUE(Index().SaveSettings(registration));
  const std::string stored = m_program.ReadFile("kestrum/kestrum.cfg");
  const wxString path = m_program.Abs("kestrum/kestrum.cfg");

  RecordingExit exit;
  std::vector<ShownBox> shown;
  {
    const WithoutRights locked(path, m_program.Path());
    wxTEST_DIALOG(Start(), ExpectMessage(&shown));
  }
  const wxString message = ShownText(shown);
  EXPECT_EQ(m_frame, nullptr);
  EXPECT_EQ(exit.codes, std::vector<int>{1});
  EXPECT_TRUE(message.StartsWith(wxString::FromUTF8("日記の設定ファイルを読み込めません:\n") + path)) << message;
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), stored);
}

// ---- a lock that never fails open: other logins, lock files removed while the program runs, and
// entries in the lock file's place ----

namespace {

const char kOtherLoginVariable[] = "TAVIMOR_TEST_OTHER_LOGIN";
const uid_t kNobody = 65534;
const gid_t kNoGroup = 65534;

const wxString kOpenElsewhere = "This diary is already open in another copy of Tavimor.|Already running";

// Every file of the diary with its bytes, its lock file left out (its note changes with its holder).
std::map<wxString, std::string> DiaryFiles(const wxString& diaryDir) {
  std::map<wxString, std::string> files = FilesBelow(diaryDir);
  files.erase(kDiaryLockFileName);
  return files;
}

// A write of the diary a test tries, named for the trace.
struct DiaryWrite {
  const char* what;
  std::function<bool()> write;
};

// Tries a write that must be refused with a message: the messages shown ("" and a failure when
// the write went through).
std::vector<ShownBox> RefusalOf(const DiaryWrite& attempt) {
  std::vector<ShownBox> refusal;
  bool written = true;
  wxTEST_DIALOG(written = attempt.write(), ExpectMessage(&refusal));
  EXPECT_FALSE(written) << attempt.what;
  return refusal;
}

// The outcome of taking the diary's lock in another process.
DiaryLock::Outcome TakenInAnotherProcess(const wxString& diaryDir) {
  const pid_t child = fork();
  if (child == 0) {
    DiaryLock lock;
    _exit(static_cast<int>(lock.Take(diaryDir)));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return DiaryLock::Outcome::kUnavailable;
  return static_cast<DiaryLock::Outcome>(WEXITSTATUS(status));
}

// Gives a folder tree to the user nobody.
void GiveToNobody(const wxString& folder) {
  nftw(
      folder.fn_str(), [](const char* path, const struct stat*, int, struct FTW*) { return lchown(path, kNobody, kNoGroup); },
      16, FTW_PHYS);
}

// While alive, this thread reaches files with the rights of the user nobody when it runs as root
// (a plain user has its own, which are enough).
class FilesAsNobody {
 public:
  FilesAsNobody() : m_dropped(geteuid() == 0) {
    if (m_dropped) setfsuid(kNobody);
  }
  ~FilesAsNobody() {
    if (m_dropped) setfsuid(0);
  }
  FilesAsNobody(const FilesAsNobody&) = delete;
  FilesAsNobody& operator=(const FilesAsNobody&) = delete;

 private:
  bool m_dropped;
};

// Another login on this machine (the user nobody), played by a copy of this test program in helper
// mode (OtherLogin.*), started in a program folder of its own whose current.cfg names the diary
// that the first copy has open. What it saw is left in <folder>/seen.txt, what it printed in
// <folder>/printed.txt. Needs root.
bool RunAsOtherLogin(const wxString& folder, const wxString& lockedSettings) {
  // The copy lies where the other login can reach it, wherever this program was built.
  const wxString program = CopyOfThisProgramIn(folder);
  if (program.empty()) return false;
  std::string self(program.fn_str());
  // Its own runtime folder, and the X display's key where it may read it.
  const wxString runtime = folder + "/run";
  wxFileName::Mkdir(runtime, 0700, wxPATH_MKDIR_FULL);
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string text(*variable);
    if (text.rfind("XAUTHORITY=", 0) == 0 || text.rfind("XDG_RUNTIME_DIR=", 0) == 0 || text.rfind("HOME=", 0) == 0)
      continue;
    variables.push_back(text);
  }
  wxString authority;
  if (wxGetEnv("XAUTHORITY", &authority) && wxFileExists(authority)) {
    wxCopyFile(authority, folder + "/Xauthority");
    variables.push_back("XAUTHORITY=" + std::string((folder + "/Xauthority").fn_str()));
  }
  variables.push_back("XDG_RUNTIME_DIR=" + std::string(runtime.fn_str()));
  variables.push_back("HOME=" + std::string(folder.fn_str()));
  variables.push_back(std::string(kOtherLoginVariable) + "=" + std::string(lockedSettings.fn_str()));
  GiveToNobody(folder);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(&variable[0]);
  environment.push_back(nullptr);
  char filter[] = "--gtest_filter=OtherLogin.*";
  char* argv[] = {&self[0], filter, nullptr};
  const std::string where(folder.fn_str());
  const std::string printed(folder + "/printed.txt");

  const pid_t child = fork();
  if (child == 0) {
    const int out = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(where.c_str()) != 0 || setgroups(0, nullptr) != 0 ||
        setgid(kNoGroup) != 0 || setuid(kNobody) != 0)
      _exit(126);
    execve(self.c_str(), argv, environment.data());
    _exit(127);
  }
  if (child < 0) return false;
  int status = 0;
  if (!WaitForExit(child, 60000, &status)) return false;
  return true;
}

}  // namespace

// Helper mode of this program (see RunAsOtherLogin); a plain test run skips it.
TEST(OtherLogin, IsRefusedTheDiaryAnotherUserHasOpen) {
  wxString locked;
  if (!wxGetEnv(kOtherLoginVariable, &locked)) GTEST_SKIP() << "runs only as the other login of a lock test";
  wxString seen;
  const ScopedEnv runtime("XDG_RUNTIME_DIR", wxGetCwd() + "/run");
  {
    // Started on the diary the first copy has open.
    RecordingExit exit;
    std::vector<ShownBox> refusal;
    wxLocale locale;
    PA_TavimorMain* frame = nullptr;
    wxTEST_DIALOG(frame = RunStartUp(locale), ExpectMessage(&refusal));
    seen << "start: " << ShownText(refusal) << "; exit " << (exit.codes.empty() ? -1 : exit.codes[0])
         << "; frame " << (frame ? "shown" : "none") << "\n";
    if (frame) frame->Destroy();
    PumpEvents();
  }
  wxTranslations::Set(nullptr);
  {
    // Started on its own diary, it tries "Change to a different diary".
    const wxString own = wxGetCwd() + "/kestrum";
    Index().SetCurrentConfigPath(own + "/kestrum.cfg");
    RecordingExit exit;
    wxLocale locale;
    PA_TavimorMain* frame = nullptr;
    EXPECT_NO_DIALOG(frame = RunStartUp(locale));
    std::vector<ShownBox> refusal;
    DiaryCommandResult changed = DiaryCommandResult::Changed;
    Index index;
    wxTEST_DIALOG(changed = ChangeDiaryTo(index, locked), ExpectMessage(&refusal));
    seen << "change: " << (changed == DiaryCommandResult::Failed ? "refused" : "not refused") << "; "
         << ShownText(refusal) << "; own lock " << (DiaryLock::OfOpenDiary().Holds(own) ? "kept" : "lost")
         << "; current " << (Index().m_diaryDir == own ? "own" : "changed") << "\n";
    if (frame) frame->Destroy();
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
  }
  wxFile("seen.txt", wxFile::write).Write(seen);
}

TEST_F(StartUpTest, AnotherLoginIsRefusedAtStartAndByAChangeOfDiary) {
  if (geteuid() != 0) GTEST_SKIP() << "the other login is played by switching to the user nobody, which needs root";
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  const wxString other = m_program.Abs("other");
  ASSERT_TRUE(CopyTree(m_program.Abs("share"), other + "/share"));
  MakeDiary(other, "en_GB", "20240202_120000");
  const wxString settings = m_program.Abs("kestrum/kestrum.cfg");
  ASSERT_TRUE(WriteBytes(other + "/current.cfg", std::string(settings.fn_str()) + "\n"));
  ASSERT_TRUE(Index().SetCurrentConfigPath(settings));
  RecordingExit exit;
  ASSERT_NE(Start(), nullptr);

  // The first copy's lock file may only be read by the other login, whose folder it may write (as
  // a folder shared between two logins lets it).
  const wxString diary = m_program.Abs("kestrum");
  ASSERT_EQ(chmod((diary + "/" + kDiaryLockFileName).fn_str(), 0644), 0);
  chmod(m_program.Path().fn_str(), 0755);
  for (const wxString& folder : {diary, diary + "/data", diary + "/img"}) chmod(folder.fn_str(), 0777);
  const auto before = DiaryFiles(diary);

  ASSERT_TRUE(RunAsOtherLogin(other, settings));
  EXPECT_EQ(wxString::FromUTF8(ReadBytes(other + "/seen.txt")),
            "start: " + kOpenElsewhere + "; exit 0; frame none\n" +
                "change: refused; " + kOpenElsewhere + "; own lock kept; current own\n")
      << ReadBytes(other + "/printed.txt");
  EXPECT_EQ(DiaryFiles(diary), before);
  EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(diary));
}

TEST_F(StartUpTest, ALockFileRemovedOrReplacedIsFoundBeforeTheNextWrite) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("kestrum/data/2024"), 0777, wxPATH_MKDIR_FULL));
  RecordingExit exit;
  ASSERT_NE(Start(), nullptr);
  const wxString diary = m_program.Abs("kestrum");
  const wxString lock = diary + "/" + kDiaryLockFileName;
  wxArrayString change;
  change.Add("GEN_GET_INFO=NO");

  // With no other copy about, the next write takes the lock again, and another copy is refused.
  struct Loss {
    const char* what;
    std::function<bool()> lose;
  };
  const Loss losses[] = {
      {"removed", [&] { return wxRemoveFile(lock); }},
      {"replaced by a copy", [&] { return wxCopyFile(lock, lock + ".copy") && wxRenameFile(lock + ".copy", lock); }},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.what);
    ASSERT_TRUE(loss.lose());
    EXPECT_FALSE(DiaryLock::OfOpenDiary().Holds(diary));
    bool saved = false;
    EXPECT_NO_DIALOG(saved = Index().SaveSettings(change));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(diary));
    EXPECT_EQ(TakenInAnotherProcess(diary), DiaryLock::Outcome::kHeld);
  }

  // Removed, and another copy has started meanwhile with a lock file of its own: every write of
  // this copy is refused before it changes anything.
  ASSERT_TRUE(wxRemoveFile(lock));
  {
    LockHoldingProcess otherCopy(diary, m_program.Path());
    ASSERT_TRUE(otherCopy.WaitUntilHolding());
    const auto before = DiaryFiles(diary);
    ASSERT_TRUE(m_program.WriteFile("picture.png", ReadBytes(m_program.Abs("share/tavimor/res/face-smile.png"))));
    wxArrayString keywords;
    keywords.Add("walk");
    wxArrayString monthLines;
    monthLines.Add("a record line");
    const DiaryWrite writes[] = {
        {"settings", [&] { return Index().SaveSettings(change); }},
        {"keyword list", [&] { return Index().WriteKeywordList(wxString(), keywords); }},
        {"fixed phrases", [&] { return Index().WriteFixedPhrases(wxString(), "hello\n"); }},
        {"user designs", [&] { return Index().SaveUserDesigns("DESIGN_NAME=mine\n"); }},
        {"a month file", [&] { return Index().WriteMonthFile("202401.txt", monthLines); }},
        {"year folders", [&] { return Index().MakeYearFolders("2031"); }},
        {"a picture copy",
         [&] {
           wxString destination = Index().m_imgDir + "/picture.png";
           return !Index().CopyImageLimited(m_program.Abs("picture.png"), destination, 100).empty();
         }},
        {"the edit frame's save",
         [&] {
           Index index;
           edit::MonthIdentities read;
           return edit::SaveMonths(index, {{"202401.txt", monthLines}}, read).outcome == edit::SaveOutcome::Saved;
         }},
        {"a restore's staging", [&] { return RestoreStaging(diary).Usable(); }},
    };
    for (const DiaryWrite& attempt : writes) {
      SCOPED_TRACE(attempt.what);
      EXPECT_EQ(ShownText(RefusalOf(attempt)), kOpenElsewhere);
      EXPECT_EQ(DiaryFiles(diary), before);
    }
    EXPECT_FALSE(wxDirExists(Index().m_dataDir + "/2031"));
  }
  // Once the other copy has ended, the next write takes the lock again.
  bool saved = false;
  EXPECT_NO_DIALOG(saved = Index().SaveSettings(change));
  EXPECT_TRUE(saved);
  EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(diary));
}

TEST_F(StartUpTest, ALockPathThatIsNoPlainFileOrCannotBeOpenedRefusesTheDiary) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("own"), 0777, wxPATH_MKDIR_FULL));
  MakeDiary(m_program.Abs("own"), "en_GB", "20240202_120000");
  const wxString settings = m_program.Abs("kestrum/kestrum.cfg");
  const wxString own = m_program.Abs("own/kestrum");
  const wxString lock = m_program.Abs("kestrum/") + kDiaryLockFileName;
  const wxString elsewhere = m_program.Abs("elsewhere.txt");
  ASSERT_TRUE(WriteBytes(elsewhere, "a file of someone else's\n"));
  // Files a hard link in the lock file's place would share their bytes with.
  const wxString ownMonth = own + "/data/2024/202401.txt";
  ASSERT_TRUE(wxFileName::Mkdir(own + "/data/2024", 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(WriteBytes(ownMonth, "1|1|2024/01/02 (Tue) 10:00:00|Sun|a|b||L||||\n"));
  const wxString programFile = m_program.Abs("info_address.cfg");
  ASSERT_TRUE(WriteBytes(programFile, "http://example.invalid/info\n"));
  std::map<wxString, std::string> shared;
  for (const wxString& file : {elsewhere, ownMonth, programFile}) shared[file] = ReadBytes(file);
  const wxString notAFile = "The lock file of the diary is not a plain file of its own:\n" + lock + "\n";
  const wxString unusable = "The lock file of the diary cannot be opened or locked:\n" + lock + "\n";

  struct Case {
    const char* what;
    std::function<bool()> make;
    const wxString& message;
  };
  const Case cases[] = {
      {"a folder", [&] { return wxFileName::Mkdir(lock, 0777); }, notAFile},
      {"a link to a file elsewhere", [&] { return symlink(elsewhere.fn_str(), lock.fn_str()) == 0; }, notAFile},
      {"a dangling link", [&] { return symlink(m_program.Abs("nothing").fn_str(), lock.fn_str()) == 0; }, notAFile},
      {"a FIFO", [&] { return mkfifo(lock.fn_str(), 0666) == 0; }, notAFile},
      {"a hard link to a file elsewhere", [&] { return link(elsewhere.fn_str(), lock.fn_str()) == 0; }, notAFile},
      {"a hard link to a month file of the diary open now",
       [&] { return link(ownMonth.fn_str(), lock.fn_str()) == 0; }, notAFile},
      {"a hard link to a file of the program folder",
       [&] { return link(programFile.fn_str(), lock.fn_str()) == 0; }, notAFile},
      {"a file that cannot be read", [&] { return WriteBytes(lock, "1\n"); }, unusable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This copy has a diary of its own open.
    ASSERT_TRUE(Index().SetCurrentConfigPath(own + "/kestrum.cfg"));
    RecordingExit exit;
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(Index().SetCurrentConfigPath(settings));
    ASSERT_TRUE(c.make());
    {
      std::optional<WithoutRights> unreadable;
      if (&c.message == &unusable) unreadable.emplace(lock, m_program.Path());
      const auto refusedWith = [&](const std::vector<ShownBox>& shown) {
        return shown.size() == 1 && shown[0].message.StartsWith(c.message);
      };
      // "Change to a different diary" and "Create a new diary" on it keep this copy's diary.
      std::vector<ShownBox> changeRefused;
      DiaryCommandResult changed = DiaryCommandResult::Changed;
      Index index;
      wxTEST_DIALOG(changed = ChangeDiaryTo(index, settings), ExpectMessage(&changeRefused));
      EXPECT_EQ(changed, DiaryCommandResult::Failed);
      EXPECT_TRUE(refusedWith(changeRefused)) << ShownText(changeRefused);
      std::vector<ShownBox> createRefused;
      bool created = true;
      wxTEST_DIALOG(created = CreateDiaryIn(index, m_program.Path()), ExpectMessage(&createRefused));
      EXPECT_FALSE(created);
      EXPECT_TRUE(refusedWith(createRefused)) << ShownText(createRefused);
      EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(own));
      // Neither does a start on it.
      std::vector<ShownBox> startRefused;
      wxTEST_DIALOG(Start(), ExpectMessage(&startRefused));
      EXPECT_EQ(m_frame, nullptr);
      EXPECT_TRUE(refusedWith(startRefused)) << ShownText(startRefused);
      EXPECT_EQ(exit.codes, std::vector<int>{0});
    }
    for (const auto& [file, bytes] : shared) EXPECT_EQ(ReadBytes(file), bytes) << file;
    EXPECT_FALSE(m_program.Exists("nothing"));
    ASSERT_TRUE(wxDirExists(lock) ? wxRmdir(lock) : unlink(lock.fn_str()) == 0);
  }
}

TEST_F(StartUpTest, ADiaryFolderThisProcessCannotWriteOpensForReadingOnly) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  const wxString diary = m_program.Abs("kestrum");
  // The folder's owner made it read-only (chmod a-w), while one folder inside it could be written:
  // the diary is only read, and the opening tells what stands, as for a diary of another user's
  // (see below), also to a process that could write past modes; a write is then refused without
  // telling it again.
  chmod(m_program.Path().fn_str(), 0755);
  ASSERT_TRUE(wxFileName::Mkdir(diary + "/data/2024", 0755, wxPATH_MKDIR_FULL));
  if (geteuid() == 0) GiveToNobody(diary);
  chmod(diary.fn_str(), 0555);
  const auto before = FilesBelow(diary);
  {
    const FilesAsNobody reader;
    RecordingExit exit;
    wxString told;
    wxTEST_DIALOG(Start(), ExpectMessage(&told));
    EXPECT_TRUE(told.StartsWith("This diary is opened for reading only: its folder is made read-only, so that not even "
                                "its owner may write it:\n" + diary + "\n"))
        << told;
    EXPECT_NE(m_frame, nullptr);
    EXPECT_TRUE(exit.codes.empty());
    EXPECT_FALSE(m_program.Exists(wxString("kestrum/") + kDiaryLockFileName));
    wxArrayString lines;
    lines.Add("a record line");
    bool written = true;
    EXPECT_NO_DIALOG(written = Index().WriteMonthFile("202401.txt", lines));
    EXPECT_FALSE(written);
  }
  chmod(diary.fn_str(), 0755);
  EXPECT_EQ(FilesBelow(diary), before);
}

// A diary whose folder its owner may write by its modes, on a drive that takes no writes: the
// opening says that the drive takes none, not that the folder was made read-only or that the user
// lacks a right that no right would mend.
TEST_F(StartUpTest, ADiaryOnADriveMountedReadOnlyOpensForReadingOnly) {
  SecondFileSystem drive(m_program.Abs("drive"));
  if (!drive.Mounted()) GTEST_SKIP() << "no file system could be mounted here: " << drive.Reason();
  MakeDiary(m_program.Abs("drive"), "en_GB", "20240101_120000");
  const wxString diary = m_program.Abs("drive/kestrum");
  if (!drive.MakeReadOnly()) GTEST_SKIP() << "the drive could not be made read-only: " << strerror(errno);
  RecordingExit exit;
  wxString told;
  wxTEST_DIALOG(Start(), ExpectMessage(&told));
  EXPECT_TRUE(told.StartsWith("This diary is opened for reading only: the drive it is on takes no writes (it is "
                              "mounted for reading only):\n" + diary + "\n"))
      << told;
  EXPECT_NE(m_frame, nullptr);
  EXPECT_TRUE(exit.codes.empty());
  End();
}

// ---- a diary that others can change is only read; a diary folder that changes under the lock,
// or a folder of another open diary reached through a link, is not written ----

namespace {

const char kOnlyRead[] = "This diary is opened for reading only: another user can change this folder of it:\n";

// The start of the message that tells why the diary at `folder` is only read.
wxString OnlyReadBecause(const wxString& folder, const wxString& why) { return kOnlyRead + folder + "\n\n" + why; }

}  // namespace

TEST_F(StartUpTest, ADiaryOthersCanChangeIsOpenedForReadingOnlyAndToldWhy) {
  const bool root = geteuid() == 0;
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("own"), 0755, wxPATH_MKDIR_FULL));
  MakeDiary(m_program.Abs("own"), "en_GB", "20240202_120000");
  const wxString diary = m_program.Abs("kestrum");
  const wxString settings = diary + "/kestrum.cfg";
  const wxString own = m_program.Abs("own/kestrum");
  const wxString outside = m_program.Abs("outside");
  ASSERT_TRUE(wxFileName::Mkdir(diary + "/data/2024", 0755, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2024/202401.txt", "1|1|2024/01/02 (Tue) 10:00:00|Sun|a|b||L||||\n"));
  ASSERT_TRUE(wxFileName::Mkdir(outside + "/2025", 0755, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(WriteBytes(outside + "/2025/202501.txt", "2|2|2025/01/02 (Thu) 10:00:00|Sun|a|b||L||||\n"));
  ASSERT_EQ(symlink((outside + "/2025").fn_str(), (diary + "/data/2025").fn_str()), 0);

  struct Case {
    const char* why;
    wxString folder;
    mode_t mode;
    uid_t owner;
    const char* group;  // "" keeps the folder's group
    wxString told;
    bool needsRoot;
  };
  const Case cases[] = {
      {"the diary folder every user may write", diary, 0777, 0, "", "Every user of this computer may write it.", false},
      {"a year folder every user may write, the sticky bit set", diary + "/data/2024", 01777, 0, "",
       "Every user of this computer may write it.", false},
      {"a year folder linked elsewhere, where every user may write", outside + "/2025", 0757, 0, "",
       "Every user of this computer may write it.", false},
      {"a year folder its group may write, nobody being in that group", diary + "/data/2024", 0775, 0, "nogroup",
       "The group nogroup, which holds other users, may write it.", true},
      {"the data folder owned by another user", diary + "/data", 0755, kNobody, "",
       "It belongs to the user nobody.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.needsRoot && !root) {
      std::cout << "skipped (changing an owner or a group needs root): " << c.why << "\n";
      continue;
    }
    // Where the message names the linked folder, it names it by its place in the diary.
    const wxString named = c.folder == outside + "/2025" ? diary + "/data/2025" : c.folder;
    struct stat was {};
    ASSERT_EQ(stat(c.folder.fn_str(), &was), 0);
    ASSERT_EQ(chmod(c.folder.fn_str(), c.mode), 0);
    const group* group = *c.group ? getgrnam(c.group) : nullptr;
    ASSERT_TRUE(!*c.group || group);
    if (root) {
      ASSERT_EQ(chown(c.folder.fn_str(), c.owner, group ? group->gr_gid : was.st_gid), 0);
    }
    const Snapshot diaryBefore = TreeSnapshot(diary);
    const Snapshot outsideBefore = TreeSnapshot(outside);
    const auto unchanged = [&] {
      EXPECT_EQ(SnapshotChanges(diaryBefore, TreeSnapshot(diary)), "");
      EXPECT_EQ(SnapshotChanges(outsideBefore, TreeSnapshot(outside)), "");
    };

    // A start opens it, tells why it is only read, and writes nothing into it: no lock file, no
    // settings, no month, whatever is asked.
    ASSERT_TRUE(Index().SetCurrentConfigPath(settings));
    RecordingExit exit;
    std::vector<ShownBox> told;
    wxTEST_DIALOG(Start(), ExpectMessage(&told));
    ASSERT_NE(m_frame, nullptr);
    EXPECT_TRUE(exit.codes.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].message.StartsWith(OnlyReadBecause(named, c.told))) << told[0].message;
    wxArrayString lines;
    lines.Add("1|1|2024/01/02 (Tue) 10:00:00|Sun|changed|b||L||||");
    wxArrayString change;
    change.Add("GEN_DIARY_NAME=changed");
    bool written = true;
    EXPECT_NO_DIALOG(written = Index().WriteMonthFile("202401.txt", lines) || Index().SaveSettings(change) ||
                               Index().WriteMonthFile("202501.txt", lines));
    EXPECT_FALSE(written);
    unchanged();

    // "Change to a different diary" from a diary of this user's own tells the same, and opens it
    // for reading; "Create a new diary" in its folder too.
    ASSERT_TRUE(Index().SetCurrentConfigPath(own + "/kestrum.cfg"));
    EXPECT_NO_DIALOG(Start());
    ASSERT_NE(m_frame, nullptr);
    Index index;
    for (const bool create : {false, true}) {
      SCOPED_TRACE(create ? "Create a new diary" : "Change to a different diary");
      std::vector<ShownBox> opened;
      bool changed = false;
      wxTEST_DIALOG(changed = create ? CreateDiaryIn(index, m_program.Path())
                                     : ChangeDiaryTo(index, settings) == DiaryCommandResult::Changed,
                    ExpectMessage(&opened));
      EXPECT_TRUE(changed);
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_TRUE(opened[0].message.StartsWith(OnlyReadBecause(named, c.told))) << opened[0].message;
      EXPECT_EQ(DiaryLock::OfOpenDiary().DiaryDir(), diary);
      EXPECT_FALSE(DiaryLock::OfOpenDiary().Holds(diary));
      EXPECT_NO_DIALOG(written = Index().WriteMonthFile("202401.txt", lines));
      EXPECT_FALSE(written);
      ASSERT_TRUE(Index().SetCurrentConfigPath(own + "/kestrum.cfg"));
      EXPECT_NO_DIALOG(Start());
    }
    unchanged();

    // Made this user's alone again, the diary is opened with its lock and written.
    ASSERT_EQ(chmod(c.folder.fn_str(), was.st_mode & 07777), 0);
    if (root) {
      ASSERT_EQ(chown(c.folder.fn_str(), was.st_uid, was.st_gid), 0);
    }
    std::vector<ShownBox> none;
    EXPECT_NO_DIALOG(ChangeDiaryTo(index, settings));
    EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(diary));
    EXPECT_NO_DIALOG(written = Index().WriteMonthFile("202401.txt", Index().ReadMonthFile("202401.txt")));
    EXPECT_TRUE(written);
    ASSERT_TRUE(Index().SetCurrentConfigPath(own + "/kestrum.cfg"));
    EXPECT_NO_DIALOG(Start());
  }
}

// A diary opened as this user's alone whose lock file goes while every user may write its folder:
// the next write takes no lock there, writes nothing, and tells why as an opening would.
TEST_F(StartUpTest, ADiaryOthersCameToBeAbleToChangeIsNotWrittenAndToldWhyAtTheNextWrite) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  const wxString diary = m_program.Abs("kestrum");
  RecordingExit exit;
  ASSERT_NE(Start(), nullptr);
  ASSERT_TRUE(DiaryLock::OfOpenDiary().Holds(diary));
  ASSERT_TRUE(wxRemoveFile(diary + "/" + kDiaryLockFileName));
  ASSERT_EQ(chmod(diary.fn_str(), 0777), 0);
  const auto before = DiaryFiles(diary);
  wxArrayString change;
  change.Add("GEN_GET_INFO=NO");
  const std::vector<ShownBox> refusal = RefusalOf({"settings", [&] { return Index().SaveSettings(change); }});
  chmod(diary.fn_str(), 0755);
  ASSERT_EQ(refusal.size(), 1u) << ShownText(refusal);
  EXPECT_TRUE(refusal[0].message.StartsWith(OnlyReadBecause(diary, "Every user of this computer may write it.")))
      << refusal[0].message;
  EXPECT_EQ(DiaryFiles(diary), before) << "no lock file made, nothing written";
}

TEST_F(StartUpTest, ADiaryOfAnotherUserThisProcessCannotWriteIsToldAsOnlyRead) {
  if (geteuid() != 0) GTEST_SKIP() << "reaching files as another user is played by switching to nobody, which needs root";
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  const wxString diary = m_program.Abs("kestrum");
  chmod(m_program.Path().fn_str(), 0755);
  chmod(diary.fn_str(), 0555);
  const auto before = FilesBelow(diary);
  {
    const FilesAsNobody reader;
    RecordingExit exit;
    std::vector<ShownBox> told;
    wxTEST_DIALOG(Start(), ExpectMessage(&told));
    EXPECT_NE(m_frame, nullptr);
    EXPECT_EQ(ShownText(told).BeforeFirst('|'),
              OnlyReadBecause(diary, "It belongs to the user root. Make your user its owner, or move the diary into "
                                     "a folder of your own.\n\nTavimor writes nothing into a diary that someone else "
                                     "can change under it, so nothing can be saved. Once the folder is yours alone, "
                                     "open the diary again (\"Change to a different diary\", or start Tavimor again)."));
  }
  chmod(diary.fn_str(), 0755);
  EXPECT_EQ(FilesBelow(diary), before);
}

TEST_F(StartUpTest, ADiaryFolderLinkRepointedUnderTheRunIsNoLongerWritten) {
  // The diary is opened through <program folder>/kestrum -> z/kestrum; y/kestrum is another diary.
  for (const char* folder : {"z", "y"}) {
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(folder), 0755, wxPATH_MKDIR_FULL));
    MakeDiary(m_program.Abs(folder), "en_GB", wxString(folder) == "z" ? "20240101_120000" : "20240202_120000");
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(folder) + "/kestrum/data/2024", 0755, wxPATH_MKDIR_FULL));
  }
  const wxString link = m_program.Abs("kestrum");
  const wxString z = m_program.Abs("z/kestrum");
  const wxString y = m_program.Abs("y/kestrum");
  ASSERT_EQ(symlink(z.fn_str(), link.fn_str()), 0);
  ASSERT_TRUE(Index().SetCurrentConfigPath(link + "/kestrum.cfg"));
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());
  ASSERT_NE(m_frame, nullptr);
  const auto repoint = [&](const wxString& to) {
    return unlink(link.fn_str()) == 0 && symlink(to.fn_str(), link.fn_str()) == 0;
  };
  wxArrayString lines;
  lines.Add("1|1|2024/01/02 (Tue) 10:00:00|Sun|a|b||L||||");
  wxArrayString change;
  change.Add("GEN_DIARY_NAME=changed");
  const DiaryWrite writes[] = {
      {"settings", [&] { return Index().SaveSettings(change); }},
      {"a month file", [&] { return Index().WriteMonthFile("202401.txt", lines); }},
      {"the data-changed flag", [&] { return Index().SetDataChanged(); }},
  };
  const wxString replaced = "The diary folder is no longer the folder that was opened:\n" + link + "\n";

  struct Case {
    const char* why;
    bool otherCopyHoldsY;
  };
  for (const Case c : {Case{"re-pointed to a diary another copy has open", true},
                       Case{"re-pointed to a diary no copy has open", false}}) {
    SCOPED_TRACE(c.why);
    std::optional<LockHoldingProcess> otherCopy;
    if (c.otherCopyHoldsY) {
      otherCopy.emplace(y, m_program.Abs("y"));
      ASSERT_TRUE(otherCopy->WaitUntilHolding());
    }
    ASSERT_TRUE(repoint(y));
    const Snapshot yBefore = TreeSnapshot(y);
    const Snapshot zBefore = TreeSnapshot(z);
    for (const DiaryWrite& attempt : writes) {
      SCOPED_TRACE(attempt.what);
      const std::vector<ShownBox> refusal = RefusalOf(attempt);
      ASSERT_EQ(refusal.size(), 1u);
      EXPECT_TRUE(refusal[0].message.StartsWith(replaced)) << refusal[0].message;
    }
    EXPECT_EQ(SnapshotChanges(yBefore, TreeSnapshot(y)), "");
    EXPECT_EQ(SnapshotChanges(zBefore, TreeSnapshot(z)), "");
    // Pointed back at the diary it opened, the link leads to the locked folder again.
    ASSERT_TRUE(repoint(z));
    bool written = false;
    EXPECT_NO_DIALOG(written = Index().SaveSettings(change));
    EXPECT_TRUE(written);
    EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(z));
  }
}

TEST_F(StartUpTest, AFolderLinkedIntoADiaryAnotherCopyHasOpenIsNotWritten) {
  MakeDiary(m_program.Path(), "en_GB", "20240101_120000");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("b"), 0755, wxPATH_MKDIR_FULL));
  MakeDiary(m_program.Abs("b"), "en_GB", "20240202_120000");
  const wxString a = m_program.Abs("kestrum");
  const wxString b = m_program.Abs("b/kestrum");
  const wxString elsewhere = m_program.Abs("elsewhere");
  ASSERT_TRUE(wxFileName::Mkdir(b + "/data/2026", 0755, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(WriteBytes(b + "/data/2026/202601.txt", "7|7|2026/01/02 (Fri) 10:00:00|Sun|b's|b||L||||\n"));
  ASSERT_TRUE(wxFileName::Mkdir(elsewhere + "/2027", 0755, wxPATH_MKDIR_FULL));
  // A's year 2026 is B's; A's year 2027 a folder of A's own kept elsewhere.
  ASSERT_TRUE(wxFileName::Mkdir(a + "/data", 0755, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink((b + "/data/2026").fn_str(), (a + "/data/2026").fn_str()), 0);
  ASSERT_EQ(symlink((elsewhere + "/2027").fn_str(), (a + "/data/2027").fn_str()), 0);
  ASSERT_TRUE(Index().SetCurrentConfigPath(a + "/kestrum.cfg"));
  RecordingExit exit;
  EXPECT_NO_DIALOG(Start());
  ASSERT_NE(m_frame, nullptr);
  wxArrayString lines;
  lines.Add("1|1|2026/01/02 (Fri) 10:00:00|Sun|a's|b||L||||");

  {
    LockHoldingProcess otherCopy(b, m_program.Abs("b"));
    ASSERT_TRUE(otherCopy.WaitUntilHolding());
    const Snapshot bBefore = TreeSnapshot(b);
    const DiaryWrite writes[] = {
        {"a month file of the linked year", [&] { return Index().WriteMonthFile("202601.txt", lines); }},
        {"a record appended to it", [&] { return Index().AppendText(a + "/data/2026/202601.txt", lines[0]); }},
        {"the edit frame's save",
         [&] {
           Index index;
           edit::MonthIdentities read = edit::ReadPeriod(index, wxArrayString(1, "202601.txt")).identities;
           return edit::SaveMonths(index, {{"202601.txt", lines}}, read).outcome == edit::SaveOutcome::Saved;
         }},
    };
    for (const DiaryWrite& attempt : writes) {
      SCOPED_TRACE(attempt.what);
      EXPECT_EQ(ShownText(RefusalOf(attempt)), kOpenElsewhere);
    }
    EXPECT_EQ(SnapshotChanges(bBefore, TreeSnapshot(b)), "");
    // A's own year kept elsewhere is written as ever, and A keeps its lock.
    bool written = false;
    EXPECT_NO_DIALOG(written = Index().WriteMonthFile("202701.txt", lines));
    EXPECT_TRUE(written);
    EXPECT_TRUE(wxFileExists(elsewhere + "/2027/202701.txt"));
    EXPECT_TRUE(DiaryLock::OfOpenDiary().Holds(a));
  }
  // With no copy at work in B, the linked year is written where the link leads, as before.
  bool written = false;
  EXPECT_NO_DIALOG(written = Index().WriteMonthFile("202601.txt", lines));
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadBytes(b + "/data/2026/202601.txt"), "1|1|2026/01/02 (Fri) 10:00:00|Sun|a's|b||L||||\n");
}
