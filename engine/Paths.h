#pragma once
// The folder part of a path, cut the one way every folder of the program cuts it, and the path of a
// folder without links.

#include <wx/string.h>

namespace paths {

// The text before the last native separator of the path; "" when it has none or only a leading one
// (a bare name, or a file right under the root).
wxString FolderOf(const wxString& path);

// The path without links of a folder (or file) that is there; "" when it cannot be reached, with
// the system's error in `error` when asked for.
wxString RealPathOf(const wxString& path, int* error = nullptr);

}  // namespace paths
