/*
 * Answers questions about paths without following a last-name link. FolderOf cuts a path at its
 * last separator. EntryAt reads one lstat into an Entry, and KindOf, IsLink and IsPlainFile are
 * built on it. RealPathOf hands the whole path to realpath; with MayBeMissing it resolves only the
 * folder and follows a link at the end by hand.
 */
#include "engine/Paths.h"

#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace paths {

wxString FolderOf(const wxString& path) {
  // For example, "/home/a" gives "/home", while "/a" gives "", since its separator stands at 0.
  const size_t last = path.rfind(wxFileName::GetPathSeparator());
  return last == wxString::npos ? wxString() : path.substr(0, last);
}

Entry EntryAt(const wxString& path) {
  Entry entry;
  struct stat info {};
  // lstat reports a link as a link; an empty path gets ENOENT without any system call.
  if (path.empty() || lstat(path.fn_str(), &info) != 0) {
    entry.error = path.empty() ? ENOENT : errno;
    return entry;
  }
  entry.kind = S_ISDIR(info.st_mode)   ? Kind::Folder
               : S_ISREG(info.st_mode) ? Kind::File
               : S_ISLNK(info.st_mode) ? Kind::Link
                                       : Kind::Other;
  entry.links = info.st_nlink;
  entry.size = static_cast<unsigned long long>(info.st_size);
  entry.device = info.st_dev;
  entry.inode = info.st_ino;
  return entry;
}

Kind KindOf(const wxString& path) { return EntryAt(path).kind; }
bool IsLink(const wxString& path) { return KindOf(path) == Kind::Link; }
bool IsPlainFile(const wxString& path) { return KindOf(path) == Kind::File; }

namespace {

wxString RealPathOfExisting(const wxString& path, int* error) {
  char* real = realpath(path.fn_str(), nullptr);
  if (!real) {
    if (error) *error = errno;
    return wxString();
  }
  const wxString resolved(real, wxConvFile);
  free(real);
  return resolved;
}

}  // namespace

wxString RealPathOf(const wxString& path, int* error, LastName last) {
  if (last == LastName::MustExist) return RealPathOfExisting(path, error);
  // The folder is resolved whole; a link at the end is followed by hand, so that one that leads
  // nowhere still gives the place it names.
  int ignored = 0;
  int* told = error ? error : &ignored;
  wxString named = path;
  // After 41 rounds the path is taken as a loop and ELOOP is reported.
  for (int depth = 0; depth <= 40; ++depth) {
    const wxString folder = wxFileName(named).GetPath();
    const wxString realFolder = RealPathOfExisting(folder.empty() ? wxString("/") : folder, told);
    if (realFolder.empty()) return wxString();
    // The root gives an empty prefix, so the joined path does not start with two slashes.
    const wxString here = (realFolder == "/" ? wxString() : realFolder) + "/" + wxFileName(named).GetFullName();
    if (!IsLink(here)) return here;
    char text[4096];
    // readlink writes no terminator, so one byte is kept free for the one set below.
    const ssize_t length = readlink(here.fn_str(), text, sizeof(text) - 1);
    if (length < 0) {
      *told = errno;
      return wxString();
    }
    text[length] = '\0';
    const wxString link = wxString(text, wxConvFile);
    // A relative link target is read from the link's own resolved folder.
    named = link.StartsWith("/") ? link : realFolder + "/" + link;
  }
  *told = ELOOP;
  return wxString();
}

}  // namespace paths
