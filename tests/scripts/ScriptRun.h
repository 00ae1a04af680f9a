#pragma once
// What the script tests share: a scratch folder of their own, files written into it, and a command
// line run through the shell, its exit code and what it wrote.

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>

using Files = std::map<std::string, std::string>;  // relative path -> bytes

// Writes each file under `root` as its bytes stand, folders made as needed.
inline void WriteFiles(const wxString& root, const Files& files) {
  for (const auto& [relative, bytes] : files) {
    const wxString path = root + "/" + wxString::FromUTF8(relative);
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    std::ofstream(path.fn_str(), std::ios::binary | std::ios::trunc) << bytes;
  }
}

struct ShellRun {
  int exitCode;        // -1 when the command did not end by itself
  std::string output;  // its standard output
};

inline ShellRun RunShell(const std::string& command) {
  ShellRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A folder under /tmp named from `prefix`, removed with all it holds at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()))
      m_path = pattern;
    else
      ADD_FAILURE() << "cannot make a scratch folder";
  }
  ~ScratchFolder() {
    if (!m_path.empty()) wxFileName::Rmdir(wxString::FromUTF8(m_path), wxPATH_RMDIR_RECURSIVE);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Absolute, without a trailing separator; empty when it could not be made.
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};
