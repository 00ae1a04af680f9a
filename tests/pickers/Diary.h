#pragma once
// A diary in the test's program folder, with helpers to write its list files as exact bytes and
// to store records through the facade.

#include "Driving.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <string>
#include <vector>

class DiaryTest : public ProgramFolderTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Index().CreateNewDiary(m_program.Path())); }

  static const char* FiniteList() { return "kestrum/finite_list.cfg"; }
  static const char* KeywordList() { return "kestrum/keyword_list.cfg"; }

  // Stores a record of the given time with the given keywords.
  void AddRecord(const wxString& time, const std::vector<wxString>& keywords) {
    wxString field;
    for (const wxString& keyword : keywords) field << keyword << wxChar(0x000B);
    wxArrayString keyLines;
    keyLines.Add("Tavimor_Time=" + time);
    keyLines.Add("Tavimor_Theme=theme");
    keyLines.Add("Tavimor_Diary=text");
    keyLines.Add("Tavimor_Keyword=" + field);
    ASSERT_FALSE(Index().AppendRecord(keyLines).empty()) << time.utf8_str().data();
  }

  // Makes the list file unwritable whoever runs the test: a folder takes its name.
  void BlockFile(const char* relative) {
    wxRemoveFile(m_program.Abs(relative));
    ASSERT_TRUE(wxMkdir(m_program.Abs(relative)));
  }
  void UnblockFile(const char* relative) { wxRmdir(m_program.Abs(relative)); }

  CallerFrame m_caller;
  wxFrame* m_frame = m_caller.frame;
};

// Bytes with the list marks written readably: '|' for U+0007, '~' for U+0008.
inline std::string Bytes(std::string text) {
  for (char& c : text) {
    if (c == '|') c = '\x07';
    if (c == '~') c = '\x08';
  }
  return text;
}
