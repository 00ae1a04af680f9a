// The start of the program: first start (language, new diary, greeting), later starts, the
// single-instance lock held by another process, and the start-up password.

#include "AppDialogs.h"

#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/StartUp.h"
#include "app/TavimorMain.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/ProgramFolder.h"
#include "support/ScopedEnv.h"
#include "support/Seams.h"
#include "support/WithoutRights.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>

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
    for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) wxMilliSleep(50);
    if (waitpid(m_pid, &status, WNOHANG) == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
    }
  }
  // Waits until the other process holds the lock.
  bool WaitUntilHolding() const {
    for (int i = 0; m_pid > 0 && i < 400; ++i) {
      if (wxFileExists(m_ready)) return true;
      wxMilliSleep(50);
    }
    return false;
  }

 private:
  wxString m_ready;
  pid_t m_pid = 0;
};

class StartUpTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    // A runtime folder of the test's own: the locks of this start live there.
    const wxString runtimeDir = m_program.Abs("run");
    wxFileName::Mkdir(runtimeDir, 0700, wxPATH_MKDIR_FULL);
    m_runtimeDir.emplace("XDG_RUNTIME_DIR", runtimeDir);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
    m_locale.reset();
    wxTranslations::Set(nullptr);
    m_runtimeDir.reset();
  }

  // One start with a fresh application state (lock and locale).
  PA_TavimorMain* Start() {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    m_locale.reset();
    DiaryLock::OfOpenDiary().Release();
    m_locale = std::make_unique<wxLocale>();
    m_frame = RunStartUp(*m_locale);
    return m_frame;
  }

  std::unique_ptr<wxLocale> m_locale;
  PA_TavimorMain* m_frame = nullptr;
  std::optional<ScopedEnv> m_runtimeDir;
};

}  // namespace

// Helper mode of this program (see LockHoldingProcess); a plain test run skips it.
TEST(DiaryLockHolder, HoldsTheLockUntilStopped) {
  wxString request;
  if (!wxGetEnv(kHoldLockVariable, &request)) GTEST_SKIP() << "runs only as the helper process of a start-up test";
  const wxString ready = request.AfterFirst('|');
  DiaryLock lock;
  ASSERT_EQ(lock.Take(request.BeforeFirst('|')), DiaryLock::Outcome::kTaken);
  wxFile(ready, wxFile::write).Write("ready");
  for (int i = 0; i < 1200 && !wxFileExists(ready + ".stop"); ++i) wxMilliSleep(50);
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
  EXPECT_EQ(first.Take(m_program.Abs("missing")), DiaryLock::Outcome::kUnavailable);
  EXPECT_TRUE(first.Holds(m_program.Abs("kestrum")));
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("other/kestrum"), 0777, wxPATH_MKDIR_FULL));
  EXPECT_EQ(first.Take(m_program.Abs("other/kestrum")), DiaryLock::Outcome::kTaken);
  EXPECT_EQ(second.Take(m_program.Abs("kestrum")), DiaryLock::Outcome::kTaken);
}

TEST_F(StartUpTest, FirstStartAsksLanguageThenCreatesTheDiaryAndGreets) {
  struct Case {
    std::vector<wxString> names;
    bool ok;
    const char* stored;
    const char* title;  // UTF-8
  };
  const Case cases[] = {
      {{"English"}, true, "en_GB", "Tavimor Diary"},
      {{"Japanese"}, true, "ja_JP", "Tavimor 日記"},
      {{"English"}, false, "ja_JP", "Tavimor 日記"},  // cancelled: Japanese
      {{}, true, "ja_JP", "Tavimor 日記"},            // OK without a choice: as Cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + wxString(" ") + (c.names.empty() ? wxString("-") : c.names[0]));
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
    std::vector<ShownBox> refusal;
    if (c.starts) {
      wxTEST_DIALOG(Start(), AnswerPasswordPrompt(c.typed, c.ok, &caption));
      EXPECT_NE(m_frame, nullptr);
      EXPECT_TRUE(exit.codes.empty());
    } else {
      wxTEST_DIALOG(Start(), AnswerPasswordPrompt(c.typed, c.ok, &caption), ExpectMessage(&refusal));
      EXPECT_EQ(m_frame, nullptr);
      EXPECT_EQ(ShownText(refusal), wxString::FromUTF8("パスワードが違います。|Message"));
      EXPECT_EQ(exit.codes, std::vector<int>{0});
    }
    EXPECT_EQ(caption, wxString::FromUTF8("パスワードの入力"));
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
