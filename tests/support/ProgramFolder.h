#pragma once
// A temporary program folder for one test: a copy of the built share/tavimor beside a link to the
// built picture decoder, made the working folder while the test runs, removed afterwards. Files are read and written relative to it.

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <string>

class ProgramFolder {
 public:
  ProgramFolder();   // makes the folder, copies share/tavimor, changes the working folder to it
  ~ProgramFolder();  // restores the working folder and removes the folder

  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // Absolute path of the program folder, without a trailing separator.
  const wxString& Path() const { return m_path; }
  // Absolute path of a file or folder given relative to the program folder ("share/tavimor/res").
  wxString Abs(const wxString& relative) const;

  // Writes bytes as they stand (folders made as needed). Returns false on failure.
  bool WriteFile(const wxString& relative, const std::string& bytes) const;
  // Reads the whole file as bytes; empty when missing.
  std::string ReadFile(const wxString& relative) const;
  bool Exists(const wxString& relative) const;

 private:
  wxString m_path;
  wxString m_previousCwd;
};

// Gives each test of a suite its own program folder.
class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolder m_program;
};

// Reads a whole file as bytes; empty when missing.
std::string ReadBytes(const wxString& path);
// Writes bytes as they stand over a file in a folder that is there. Returns false on failure.
bool WriteBytes(const wxString& path, const std::string& bytes);
// Every file below a folder, hidden ones too, by its path inside the folder ("2024/202401.txt"),
// with its bytes; empty when the folder is not there.
std::map<wxString, std::string> FilesBelow(const wxString& folder);
// The folders right inside a folder whose names match the pattern ("edit_save_*"), by name.
wxArrayString FoldersIn(const wxString& folder, const wxString& pattern);

// Copies a folder tree. Returns false when anything could not be copied.
bool CopyTree(const wxString& from, const wxString& to);
