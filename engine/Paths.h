#pragma once
// The folder part of a path, cut the one way every folder of the program cuts it.

#include <wx/string.h>

namespace paths {

// The text before the last native separator of the path; "" when it has none or only a leading one
// (a bare name, or a file right under the root).
wxString FolderOf(const wxString& path);

}  // namespace paths
