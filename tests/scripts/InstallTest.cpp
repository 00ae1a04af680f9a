// The install step of the run command: a built program folder is copied into the place the
// program runs from, replacing the program files there and leaving what the user keeps alone.

#include "scripts/ScriptRun.h"
#include "support/ScratchFolder.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>

#include <sys/stat.h>

namespace {

// Runs scripts/install.sh; its exit code.
int Install(const wxString& from, const wxString& to) {
  const std::string command = std::string("'") + TAVIMOR_SOURCE_DIR + "/scripts/install.sh' '" +
                              from.utf8_string() + "' '" + to.utf8_string() + "' 2>/dev/null";
  return RunShell(command).exitCode;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
    m_root = wxString::FromUTF8(m_scratch.Path());
    m_built = m_root + "/build/program";
    m_place = m_root + "/home/tavimor";
    // A built program folder, with what running the program inside the build tree leaves there.
    WriteFiles(m_built, m_program);
    WriteFiles(m_built, {{"current.cfg", "/build/program/kestrum/kestrum.cfg\n"},
                         {"kestrum/kestrum.cfg", "GEN_DIARY_NAME=built\n"},
                         {"share/tavimor/design/user.cfg", "builtHash\n"}});
    for (const char* program : kPrograms) chmod((m_built + "/" + program).fn_str(), 0755);
  }

  // Every program file as built; the news addresses only when the place had none of its own.
  void ExpectProgramFilesInstalled(bool ownAddresses) {
    for (const auto& [relative, bytes] : m_program) {
      if (ownAddresses && relative == "share/tavimor/info_address.cfg") continue;
      EXPECT_EQ(ReadBytes(m_place + "/" + relative), bytes) << relative;
    }
    for (const char* program : kPrograms) {
      struct stat info;
      ASSERT_EQ(stat((m_place + "/" + program).fn_str(), &info), 0) << program;
      EXPECT_TRUE(info.st_mode & S_IXUSR) << program;
    }
  }

  // The program and its picture decoder, which it finds beside itself.
  static constexpr const char* kPrograms[] = {"tavimor", "tavimor-picture-decoder"};

  ScratchFolder m_scratch{"tavimor-install"};
  wxString m_root, m_built, m_place;
  const Files m_program = {
      {"tavimor", "#!/bin/sh\n# new program\n"},
      {"tavimor-picture-decoder", "#!/bin/sh\n# new decoder\n"},
      {"share/tavimor/res/sys_memo.png", "new picture"},
      {"share/tavimor/design/design.cfg", "new designs\n"},
      {"share/tavimor/locale/ja/app.mo", "new catalogue"},
      {"share/tavimor/7z/7z", "#!/bin/sh\n"},
      {"share/tavimor/info_address.cfg", ""},
  };
};

}  // namespace

TEST_F(InstallTest, AnEmptyPlaceGetsTheProgramFilesOnly) {
  ASSERT_EQ(Install(m_built, m_place), 0);
  ExpectProgramFilesInstalled(false);
  // The diary, current.cfg and the password file of runs in the build tree stay there.
  for (const char* absent : {"current.cfg", "kestrum", "share/tavimor/design/user.cfg"})
    EXPECT_FALSE(wxFileExists(m_place + "/" + absent) || wxDirExists(m_place + "/" + absent)) << absent;
}

TEST_F(InstallTest, AnExistingPlaceKeepsEveryUserFileByteForByte) {
  const Files userFiles = {
      {"current.cfg", "/home/user/.local/share/tavimor/kestrum/kestrum.cfg\n"},
      {"kestrum/kestrum.cfg", "GEN_DIARY_NAME=years of writing\nGEN_LANGUAGE=en_GB\n"},
      {"kestrum/data/2024/202403.txt", "1001\x07record\n"},
      {"kestrum/finite_list.cfg", "phrase\x07text\x07\n"},
      {"info.htm", "<html>news</html>"},
      {"share/tavimor/design/user.cfg", "userHash\n"},
      {"share/tavimor/info_address.cfg", "http://news.example/\n"},
  };
  WriteFiles(m_place, userFiles);
  WriteFiles(m_place, {{"tavimor", "old program"}, {"share/tavimor/design/design.cfg", "old designs\n"}});

  ASSERT_EQ(Install(m_built, m_place), 0);
  ExpectProgramFilesInstalled(true);
  for (const auto& [relative, bytes] : userFiles) EXPECT_EQ(ReadBytes(m_place + "/" + relative), bytes) << relative;

  // A second install of the same build changes nothing of the user's either.
  ASSERT_EQ(Install(m_built, m_place), 0);
  for (const auto& [relative, bytes] : userFiles) EXPECT_EQ(ReadBytes(m_place + "/" + relative), bytes) << relative;
}

TEST_F(InstallTest, RefusesWhatIsNoBuiltProgramFolderOrTheSameFolder) {
  EXPECT_NE(Install(m_root + "/nothing", m_place), 0);
  // A build without its picture decoder would leave the program unable to show any picture.
  wxRemoveFile(m_built + "/tavimor-picture-decoder");
  EXPECT_NE(Install(m_built, m_place), 0);
  EXPECT_FALSE(wxFileExists(m_place + "/tavimor"));
  EXPECT_NE(Install(m_built, m_built), 0);
  EXPECT_EQ(ReadBytes(m_built + "/current.cfg"), "/build/program/kestrum/kestrum.cfg\n");
}
