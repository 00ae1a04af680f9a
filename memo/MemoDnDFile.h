#pragma once
// The drop target of a picture field: a picture file dropped on the field is handed to its owner,
// which stages it under its staged-picture name and shows it fitted into its field. The memo
// window installs one on its photo field; the record edit frame's picture dialog on its own.

#include "engine/Index.h"

#include <wx/dnd.h>
#include <wx/string.h>

#include <functional>

class wxStaticBitmap;

class MemoDnDFile : public wxFileDropTarget {
 public:
  // `target` shows the dropped picture; it owns this drop target once it is installed on it.
  MemoDnDFile(wxStaticBitmap* target, const wxString& stagedImageBase);
  ~MemoDnDFile() override;

  // Hands the first dropped file to m_onDropped, which stages and shows it only when it is a
  // picture of an accepted type. Always true.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

  wxStaticBitmap* m_target;
  wxString m_droppedPath;
  Index m_index;
  wxString m_stagedImageBase;
  // Told the first dropped file: the owner has the picture decoded away from its thread and stages
  // it once it arrived.
  std::function<void(const wxString& path)> m_onDropped;
};
