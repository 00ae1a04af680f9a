#pragma once
// A folder of a test's own outside any program folder, removed with all it holds at the end, even
// when the test stops at a failed assertion.

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>
#include <string>

// A folder under /tmp named from `prefix`.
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
    if (!m_path.empty() && !m_kept) wxFileName::Rmdir(wxString::FromUTF8(m_path), wxPATH_RMDIR_RECURSIVE);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Absolute, without a trailing separator; empty when it could not be made.
  const std::string& Path() const { return m_path; }
  // Leaves the folder in place at the end, for a person to look at what a failed test left there.
  void Keep() { m_kept = true; }

 private:
  std::string m_path;
  bool m_kept = false;
};
