#include "engine/Paths.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdlib>

namespace paths {

wxString FolderOf(const wxString& path) {
  const size_t last = path.rfind(wxFileName::GetPathSeparator());
  return last == wxString::npos ? wxString() : path.substr(0, last);
}

wxString RealPathOf(const wxString& path, int* error) {
  char* real = realpath(path.fn_str(), nullptr);
  if (!real) {
    if (error) *error = errno;
    return wxString();
  }
  const wxString resolved(real, wxConvFile);
  free(real);
  return resolved;
}

}  // namespace paths
