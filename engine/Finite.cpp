#include "engine/Finite.h"

namespace {
const wxChar kBel = wxChar(0x0007);
}

Finite::Finite() = default;
Finite::~Finite() = default;

wxArrayString Finite::ReadFixedPhrases(const wxString& /*folder*/) {
  const wxArrayString lines = ReadOrCreateLines(m_finiteListPath);
  if (lines.empty() || lines[0].Find(kBel) != wxNOT_FOUND) return lines;
  // An older list of plain phrases: each phrase is its own name and text.
  wxArrayString entries;
  for (const wxString& line : lines) entries.Add(line + kBel + line + kBel + "\n");
  return entries;
}

bool Finite::WriteFixedPhrases(const wxString& /*folder*/, const wxString& content) {
  return WriteText(m_finiteListPath, content);
}
