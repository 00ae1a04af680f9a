#pragma once
// What the script tests share: a scratch folder of their own, files written into it, and a command
// line run through the shell, its exit code and what it wrote.

#include "support/RunShell.h"
#include "support/ScratchFolder.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <fstream>
#include <map>
#include <string>

using Files = std::map<std::string, std::string>;  // relative path -> bytes

// Writes each file under `root` as its bytes stand, folders made as needed.
inline void WriteFiles(const wxString& root, const Files& files) {
  for (const auto& [relative, bytes] : files) {
    const wxString path = root + "/" + wxString::FromUTF8(relative);
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    std::ofstream(path.fn_str(), std::ios::binary | std::ios::trunc) << bytes;
  }
}
