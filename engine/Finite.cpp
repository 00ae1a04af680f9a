#include "engine/Finite.h"

#include "engine/RecordFormat.h"

Finite::Finite() = default;
Finite::~Finite() = default;

wxArrayString Finite::ReadFixedPhrases(const wxString& /*folder*/) {
  const wxArrayString lines = ReadOrCreateLines(m_finiteListPath);
  if (lines.empty() || lines[0].Find(record::kFieldEnd) != wxNOT_FOUND) return lines;
  // An older list of plain phrases: each phrase is its own name and text.
  wxArrayString entries;
  for (const wxString& line : lines) entries.Add(line + record::kFieldEnd + line + record::kFieldEnd + "\n");
  return entries;
}

bool Finite::WriteFixedPhrases(const wxString& /*folder*/, const wxString& content) {
  return WriteText(m_finiteListPath, content);
}
