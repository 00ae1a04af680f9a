#pragma once
// The drop target of a picture field: a picture file dropped on the field is staged under the
// owner's staged-picture name and shown fitted into 180 x 180 pixels. The memo window installs one
// on its photo field; the record edit frame's picture dialog on its own.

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

  // Takes the first dropped file (m_onDropped, when set, takes it instead). It is staged and shown
  // only when it is a picture of an accepted type; otherwise the field and the picture staged
  // before stay. Always true.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

  wxStaticBitmap* m_target;
  wxString m_droppedPath;
  Index m_index;
  wxString m_stagedImageBase;
  // When set, told the first dropped file in place of the staging above: the owner has the picture
  // decoded away from its thread and stages it once it arrived (the memo window).
  std::function<void(const wxString& path)> m_onDropped;
};
