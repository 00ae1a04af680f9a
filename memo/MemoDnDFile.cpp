/*
 * Keeps the first dropped file's path, or an empty path when none came, and passes it to the
 * owner's callback when one is set.
 */
#include "memo/MemoDnDFile.h"

MemoDnDFile::MemoDnDFile(wxStaticBitmap* target, const wxString& stagedImageBase)
    : m_target(target), m_stagedImageBase(stagedImageBase) {}

MemoDnDFile::~MemoDnDFile() = default;

bool MemoDnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames) {
  m_droppedPath = fileNames.empty() ? wxString() : fileNames[0];
  if (m_onDropped) m_onDropped(m_droppedPath);
  return true;
}
