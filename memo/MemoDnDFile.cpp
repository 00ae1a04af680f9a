#include "memo/MemoDnDFile.h"

#include "memo/MemoPictures.h"

#include <wx/statbmp.h>

MemoDnDFile::MemoDnDFile(wxStaticBitmap* target, const wxString& stagedImageBase)
    : m_target(target), m_stagedImageBase(stagedImageBase) {}

MemoDnDFile::~MemoDnDFile() = default;

bool MemoDnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames) {
  m_droppedPath = fileNames.empty() ? wxString() : fileNames[0];
  if (m_onDropped) {
    m_onDropped(m_droppedPath);
    return true;
  }
  wxImage shown;
  if (!StagePicture(m_index, m_droppedPath, m_stagedImageBase, shown)) return true;
  if (m_target) m_target->SetBitmap(wxBitmap(shown));
  return true;
}
