/*
 * Reads the keyword list from m_keywordListPath and writes it back there whole, through
 * ReadOrCreateLines and WriteLines.
 */
#include "engine/Keyword.h"

Keyword::Keyword() = default;
Keyword::~Keyword() = default;

wxArrayString Keyword::ReadKeywordList(const wxString& /*folder*/) {
  return ReadOrCreateLines(m_keywordListPath);
}

bool Keyword::WriteKeywordList(const wxString& /*folder*/, const wxArrayString& keywords) {
  wxArrayString kept;
  for (const wxString& keyword : keywords) {
    // Empty keywords are dropped, so the written list holds no blank lines.
    if (!keyword.empty()) kept.Add(keyword);
  }
  return WriteLines(m_keywordListPath, kept);
}
