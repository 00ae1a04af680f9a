#include "engine/Paths.h"

#include <wx/filename.h>

#include <cstdlib>

namespace paths {

wxString FolderOf(const wxString& path) {
  const size_t last = path.rfind(wxFileName::GetPathSeparator());
  return last == wxString::npos ? wxString() : path.substr(0, last);
}

wxString RealPathOf(const wxString& path) {
  char* real = realpath(path.fn_str(), nullptr);
  if (!real) return wxString();
  const wxString resolved(real, wxConvFile);
  free(real);
  return resolved;
}

}  // namespace paths
