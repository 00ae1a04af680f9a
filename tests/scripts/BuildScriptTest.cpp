// The build script's job count: the environment variable when it is set, else every core. The
// script runs against a stand-in cmake that only records how it was called.

#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

std::string CommandOutput(const char* command) {
  std::string output;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

class BuildScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavimor-build-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    const std::string stub = m_root + "/cmake";
    std::ofstream(stub) << "#!/bin/sh\necho \"$*\" >> '" << m_root << "/calls'\n";
    chmod(stub.c_str(), 0755);
  }
  void TearDown() override { wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE); }

  // Runs scripts/build.sh with the variable set to `jobs` (unset for null); its exit code.
  int Build(const char* jobs) {
    std::string command = jobs ? std::string("env TAVIMOR_BUILD_JOBS='") + jobs + "' " : "env -u TAVIMOR_BUILD_JOBS ";
    command += "PATH='" + m_root + "':\"$PATH\" ";
    command += std::string("'") + TAVIMOR_SOURCE_DIR + "/scripts/build.sh' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string m_root;
};

TEST_F(BuildScriptTest, JobCountComesFromTheVariableWhenSet) {
  const std::string cores = CommandOutput("nproc");
  ASSERT_FALSE(cores.empty());
  const std::string configure = "-S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo\n";
  struct Case {
    const char* jobs;   // null: the variable is not set
    int exitCode;
    std::string calls;  // what cmake was asked, one call a line
    const char* why;
  } cases[] = {
      {nullptr, 0, configure + "--build build -j " + cores + "\n", "unset: every core"},
      {"", 0, configure + "--build build -j " + cores + "\n", "set but empty counts as unset"},
      {"3", 0, configure + "--build build -j 3\n", "a shared machine asks for fewer"},
      {"12", 0, configure + "--build build -j 12\n", "more than one digit"},
      {"0", 1, "", "no jobs would build nothing: refused before cmake runs"},
      {"three", 1, "", "not a number: refused before cmake runs"},
      {"-j 2", 1, "", "an option smuggled in: refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::remove((m_root + "/calls").c_str());
    EXPECT_EQ(Build(c.jobs), c.exitCode);
    EXPECT_EQ(ReadBytes(wxString::FromUTF8(m_root + "/calls")), c.calls);
  }
}

}  // namespace
