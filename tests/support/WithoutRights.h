#pragma once
// Makes a file unreadable for the code under test, also when the tests run as the super-user:
// the file gets mode 000 and, for root, this thread's file-system user becomes "nobody" (the
// permission checks of root are then those of a plain user). The folders on the way are opened
// for searching so that only the file itself is out of reach. Everything is undone at the end.

#include <wx/filename.h>
#include <wx/string.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

class WithoutRights {
 public:
  // `file` is made unreadable; `top` is the outermost folder that must stay searchable.
  WithoutRights(const wxString& file, const wxString& top) : m_file(file) {
    struct stat info {};
    if (stat(file.fn_str(), &info) == 0) m_fileMode = info.st_mode & 07777;
    chmod(file.fn_str(), 0);
    if (geteuid() != 0) return;
    for (wxString folder = wxFileName(file).GetPath(); folder.length() >= top.length();
         folder = wxFileName(folder).GetPath()) {
      if (stat(folder.fn_str(), &info) != 0) break;
      m_folders.emplace_back(folder, info.st_mode & 07777);
      chmod(folder.fn_str(), (info.st_mode & 07777) | 0111);
      if (folder == top) break;
    }
    setfsuid(65534);
    m_dropped = true;
  }
  ~WithoutRights() {
    if (m_dropped) setfsuid(0);
    for (const auto& folder : m_folders) chmod(folder.first.fn_str(), folder.second);
    chmod(m_file.fn_str(), m_fileMode);
  }
  WithoutRights(const WithoutRights&) = delete;
  WithoutRights& operator=(const WithoutRights&) = delete;

 private:
  wxString m_file;
  mode_t m_fileMode = 0644;
  bool m_dropped = false;
  std::vector<std::pair<wxString, mode_t>> m_folders;
};
