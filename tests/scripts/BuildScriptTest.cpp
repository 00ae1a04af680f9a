// The build script's job count: the environment variable when it is set, else every core. The
// script runs against a stand-in cmake that only records how it was called.

#include "scripts/ScriptRun.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

class BuildScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_root.empty());
    const std::string stub = m_root + "/cmake";
    std::ofstream(stub) << "#!/bin/sh\necho \"$*\" >> '" << m_root << "/calls'\n";
    chmod(stub.c_str(), 0755);
  }

  // Runs scripts/build.sh with the variable set to `jobs` (unset for null); its exit code.
  int Build(const char* jobs) {
    std::string command = jobs ? std::string("env TAVIMOR_BUILD_JOBS='") + jobs + "' " : "env -u TAVIMOR_BUILD_JOBS ";
    command += "PATH='" + m_root + "':\"$PATH\" ";
    command += std::string("'") + TAVIMOR_SOURCE_DIR + "/scripts/build.sh' 2>/dev/null";
    return RunShell(command).exitCode;
  }

  const ScratchFolder m_scratch{"tavimor-build"};
  const std::string& m_root = m_scratch.Path();
};

TEST_F(BuildScriptTest, JobCountComesFromTheVariableWhenSet) {
  const std::string cores = RunShell("printf %s \"$(nproc)\"").output;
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
