#pragma once
// The folder part of a path, cut the one way every folder of the program cuts it; what stands at a
// path, links never followed; and the one resolver of links.

#include <wx/string.h>

namespace paths {

// The text before the last native separator of the path; "" when it has none or only a leading one
// (a bare name, or a file right under the root).
wxString FolderOf(const wxString& path);

// What stands at a path, the path's last name never followed (a link is told as a link).
enum class Kind { Missing, Folder, File, Link, Other };
struct Entry {
  Kind kind = Kind::Missing;
  int error = 0;                   // the system's error when nothing could be looked at (ENOENT: nothing there)
  unsigned long long links = 0;    // names the entry has (hard links)
  unsigned long long size = 0;
  unsigned long long device = 0, inode = 0;
};
Entry EntryAt(const wxString& path);
Kind KindOf(const wxString& path);
bool IsLink(const wxString& path);
// A plain file (no link, no folder), whatever the number of its names.
bool IsPlainFile(const wxString& path);

// What a resolved path's last name may be.
enum class LastName {
  MustExist,    // "" when nothing stands there
  MayBeMissing  // kept when nothing stands there, or where a link at the end leads nowhere
};
// The path with every link on the way followed, by a full path without links; "" when it cannot
// be reached, with the system's error in `error` when asked for.
wxString RealPathOf(const wxString& path, int* error = nullptr, LastName last = LastName::MustExist);

}  // namespace paths
