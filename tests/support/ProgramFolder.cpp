/*
 * Sets up and cleans up a temporary program folder for each test, and offers file helpers used
 * around it. The constructor copies the built share tree into a fresh folder, links the picture
 * decoder beside it and switches the working folder there. The destructor undoes both.
 */
#include "support/ProgramFolder.h"

#include "engine/PictureDecoder.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

bool CopyTree(const wxString& from, const wxString& to) {
  if (!wxFileName::Mkdir(to, 0777, wxPATH_MKDIR_FULL)) return false;
  wxDir dir(from);
  if (!dir.IsOpened()) return false;
  wxString name;
  bool ok = true;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    const wxString source = from + "/" + name;
    const wxString target = to + "/" + name;
    if (wxDirExists(source)) {
      // The recursive copy is written first so it still runs after an earlier failure; the result
      // reports any failure, but everything that can be copied is copied.
      ok = CopyTree(source, target) && ok;
    } else {
      ok = wxCopyFile(source, target) && ok;
      struct stat info;
      // The source's permission bits are copied so that executables stay executable; a failed stat
      // or chmod leaves the copy's mode as it was.
      if (stat(source.fn_str(), &info) == 0) chmod(target.fn_str(), info.st_mode & 07777);
    }
  }
  return ok;
}

ProgramFolder::ProgramFolder() {
  // mkdtemp fills in the Xs in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/tavimor-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  // On failure m_path stays empty, and the destructor then removes nothing.
  if (!made) {
    ADD_FAILURE() << "cannot make a temporary program folder";
    return;
  }
  m_path = wxString::FromUTF8(made);
  if (!CopyTree(TAVIMOR_BUILT_SHARE, m_path + "/share/tavimor")) {
    ADD_FAILURE() << "cannot copy the built share/tavimor from " << TAVIMOR_BUILT_SHARE;
  }
  // The picture decoder stands beside share/tavimor, as in the built and the installed folder.
  const wxString decoder = wxString("/") + pictures::kDecoderName;
  if (symlink((TAVIMOR_BUILT_PROGRAM + decoder).fn_str(), (m_path + decoder).fn_str()) != 0) {
    ADD_FAILURE() << "cannot link the built picture decoder into the program folder";
  }
  m_previousCwd = wxGetCwd();
  wxSetWorkingDirectory(m_path);
}

ProgramFolder::~ProgramFolder() {
  // The old working folder is restored first, so the process is no longer inside the folder when
  // it is removed.
  if (!m_previousCwd.empty()) wxSetWorkingDirectory(m_previousCwd);
  if (!m_path.empty()) wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString ProgramFolder::Abs(const wxString& relative) const { return m_path + "/" + relative; }

bool ProgramFolder::WriteFile(const wxString& relative, const std::string& bytes) const {
  const wxString path = Abs(relative);
  // A failure to make the folders is not reported here; the write below then fails and returns
  // false.
  wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
  return WriteBytes(path, bytes);
}

bool WriteBytes(const wxString& path, const std::string& bytes) {
  std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ReadBytes(const wxString& path) {
  std::ifstream in(path.fn_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<wxString, std::string> FilesBelow(const wxString& folder) {
  std::map<wxString, std::string> files;
  if (!wxDirExists(folder)) return files;
  wxArrayString paths;
  wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  // The key drops the folder and its separator: folder "/t/d" and path "/t/d/2024/a.txt" give
  // "2024/a.txt".
  for (const wxString& path : paths) files[path.Mid(folder.length() + 1)] = ReadBytes(path);
  return files;
}

wxArrayString FoldersIn(const wxString& folder, const wxString& pattern) {
  wxArrayString found;
  wxDir dir(folder);
  wxString name;
  // If the folder cannot be opened, GetFirst is never called and the list stays empty.
  for (bool more = dir.IsOpened() && dir.GetFirst(&name, pattern, wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name))
    found.Add(name);
  return found;
}

std::string ProgramFolder::ReadFile(const wxString& relative) const { return ReadBytes(Abs(relative)); }

bool ProgramFolder::Exists(const wxString& relative) const {
  const wxString path = Abs(relative);
  return wxFileExists(path) || wxDirExists(path);
}
