#include "app/ArchiveCommand.h"

#include <wx/crt.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <initializer_list>

#include <cstdlib>

namespace archive {

namespace {

// "-spd" keeps "*" and "?" in names literal; "--" ends the switches, so no path is read as one.
const char* const kNoWildcards = "-spd";
const char* const kEndOfSwitches = "--";
// The archiver's progress figures on its standard output (PercentDone in ArchiverRun.h).
const char* const kProgressByBytes = "-bsp1";

// The parts of an entry path; both separators count, so a name made on another system cannot
// hide a ".." part.
wxArrayString PartsOf(const wxString& path) { return wxStringTokenize(path, "/\\", wxTOKEN_RET_EMPTY_ALL); }

bool IsAbsolute(const wxString& path) {
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  // A drive letter ("C:") names a place outside the extraction folder on the system that made it.
  return path.length() >= 2 && path[1] == ':' && wxIsalpha(path[0]);
}

// A symbolic link shows as a Unix mode that begins with "l" among the attribute words.
bool IsLink(const wxString& attributes) {
  wxStringTokenizer words(attributes, " ");
  while (words.HasMoreTokens()) {
    const wxString word = words.GetNextToken();
    if (word.length() == 10 && word[0] == 'l') return true;
  }
  return false;
}

// The archiver, its command with that command's own switches, the type, the switches every call
// takes, then the archive: each one argument.
wxArrayString ArchiverCall(const wxString& archiver, std::initializer_list<const char*> command,
                           const wxString& type, const wxString& archivePath) {
  wxArrayString argv;
  argv.Add(archiver);
  for (const char* word : command) argv.Add(word);
  argv.Add("-t" + type);
  argv.Add(kNoWildcards);
  argv.Add(kEndOfSwitches);
  argv.Add(archivePath);
  return argv;
}

}  // namespace

bool IsArchiveType(const wxString& type) { return type == "zip" || type == "7z"; }

wxString TypeOfArchiveFile(const wxString& path) {
  const size_t slash = path.find_last_of("/\\");
  const wxString name = slash == wxString::npos ? path : path.Mid(slash + 1);
  const int dot = name.Find('.', true);
  if (dot == wxNOT_FOUND) return wxString();
  const wxString extension = name.Mid(dot + 1).Lower();
  return IsArchiveType(extension) ? extension : wxString();
}

wxString ArchiverPath(const wxString& sevenZipDir, const wxString& separator) {
  return sevenZipDir + separator + "7z";
}

wxString BackupFileName(const wxString& stamp, const wxString& type) { return stamp + "." + type; }

wxDateTime ArchiveTime(const wxString& path) {
  const wxFileName file(path);
  wxDateTime stamped;
  wxString::const_iterator end;
  const wxString name = file.GetName();
  if (stamped.ParseFormat(name, "%Y%m%d_%H%M%S", &end) && end == name.end()) return stamped;
  return file.FileExists() ? file.GetModificationTime() : wxDateTime();
}

wxString NewestBackupIn(const wxString& folder) {
  // No backup folder is set until the user sets one.
  if (folder.empty() || !wxDirExists(folder)) return wxString();
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return wxString();
  wxArrayString names;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    names.Add(name);
  // In the order of their names, so that of two made at one time the same one is taken every time.
  names.Sort();
  wxString newest;
  wxDateTime newestTime;
  for (const wxString& entry : names) {
    const wxString path = wxFileName(folder, entry).GetFullPath();
    if (TypeOfArchiveFile(entry).empty() || !wxFileName::FileExists(path)) continue;
    const wxDateTime made = ArchiveTime(path);
    if (!made.IsValid() || (newestTime.IsValid() && !made.IsLaterThan(newestTime))) continue;
    newest = path;
    newestTime = made;
  }
  return newest;
}

wxArrayString BackupArguments(const wxString& archiver, const wxString& type, const wxString& archivePath,
                              const wxString& diaryDirName, const wxString& excluded,
                              const wxArrayString& excludedEntries) {
  // No "-spd" here: it would also make the exclusion pattern literal. The only name the archiver
  // matches is the diary folder's own plain name, given relative to its working folder, so no
  // character of a folder above it can act as a wildcard. (The excluded entries are names the
  // program gave its own working folders and lock file.)
  wxArrayString argv;
  argv.Add(archiver);
  argv.Add("a");
  argv.Add("-t" + type);
  // Each file named as it is taken (its log level 1), and how far the archiver is by bytes: the
  // progress counts both.
  argv.Add("-bb1");
  argv.Add(kProgressByBytes);
  argv.Add("-xr!" + excluded);
  for (const wxString& entry : excludedEntries) argv.Add("-x!" + diaryDirName + "/" + entry);
  argv.Add(kEndOfSwitches);
  argv.Add(archivePath);
  // The trailing separator makes the archiver store the folder under its own name.
  argv.Add(diaryDirName + "/");
  return argv;
}

wxString PartialBackupName(const wxString& finalName) { return finalName + ".part"; }

bool FolderLiesIn(const wxString& folder, const wxString& container) {
  auto canonical = [](const wxString& path) {
    wxFileName name = wxFileName::DirName(path);
    name.MakeAbsolute();
    // Links are followed where the folder exists, so that no other spelling of a place escapes.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_SHORTCUT);
    wxString text = name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (wxDirExists(text)) {
      if (char* resolved = realpath(text.fn_str(), nullptr)) {
        text = wxString(resolved, wxConvFile);
        free(resolved);
        if (!text.EndsWith("/")) text += "/";
      }
    }
    return text;
  };
  if (folder.empty() || container.empty()) return false;
  return canonical(folder).StartsWith(canonical(container));
}

wxArrayString ListArguments(const wxString& archiver, const wxString& type, const wxString& archivePath) {
  return ArchiverCall(archiver, {"l", "-slt"}, type, archivePath);
}

wxArrayString TestArguments(const wxString& archiver, const wxString& type, const wxString& archivePath) {
  return ArchiverCall(archiver, {"t", "-bb1", kProgressByBytes}, type, archivePath);
}

wxArrayString ExtractArguments(const wxString& archiver, const wxString& type, const wxString& archivePath) {
  return ArchiverCall(archiver, {"x", "-y", "-bb1", kProgressByBytes}, type, archivePath);
}

std::vector<Entry> ParseListing(const wxString& output) {
  std::vector<Entry> entries;
  wxStringTokenizer lines(output, "\r\n", wxTOKEN_STRTOK);
  bool inEntries = false;
  Entry* current = nullptr;
  while (lines.HasMoreTokens()) {
    const wxString line = lines.GetNextToken();
    if (!inEntries) {
      // The archive's own block comes first; the entries follow a line of dashes.
      if (line.StartsWith("----------")) inEntries = true;
      continue;
    }
    wxString value;
    if (line.StartsWith("Path = ", &value)) {
      entries.emplace_back();
      current = &entries.back();
      current->path = value;
    } else if (current && line.StartsWith("Attributes = ", &value)) {
      current->attributes = value;
      if (value.StartsWith("D")) current->folder = true;
    } else if (current && line.StartsWith("Folder = ", &value)) {
      if (value == "+") current->folder = true;
    } else if (current && line.StartsWith("Size = ", &value)) {
      value.ToULongLong(&current->size);
    }
  }
  return entries;
}

EntryCheck CheckDiaryEntries(const std::vector<Entry>& entries, const wxString& diaryDirName,
                             const wxString& settingsFileName, wxString* offending) {
  bool settingsFound = false;
  for (const Entry& entry : entries) {
    const wxArrayString parts = PartsOf(entry.path);
    bool inside = !IsAbsolute(entry.path) && !parts.empty() && parts[0] == diaryDirName;
    for (const wxString& part : parts) {
      if (part == "..") inside = false;
    }
    if (!inside) {
      if (offending) *offending = entry.path;
      return EntryCheck::Outside;
    }
    if (IsLink(entry.attributes)) {
      if (offending) *offending = entry.path;
      return EntryCheck::Link;
    }
    if (!entry.folder && parts.size() == 2 && parts[1] == settingsFileName) settingsFound = true;
  }
  return settingsFound ? EntryCheck::Ok : EntryCheck::NoSettingsFile;
}

bool EntryLiesIn(const wxString& entryPath, const wxString& folder) {
  const wxArrayString parts = PartsOf(entryPath);
  const wxArrayString folderParts = PartsOf(folder);
  if (parts.size() < folderParts.size()) return false;
  for (size_t i = 0; i < folderParts.size(); ++i) {
    if (parts[i] != folderParts[i]) return false;
  }
  return true;
}

}  // namespace archive
