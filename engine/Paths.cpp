#include "engine/Paths.h"

#include <wx/filename.h>

namespace paths {

wxString FolderOf(const wxString& path) {
  const size_t last = path.rfind(wxFileName::GetPathSeparator());
  return last == wxString::npos ? wxString() : path.substr(0, last);
}

}  // namespace paths
