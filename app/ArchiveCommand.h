#pragma once
// The archiver's command lines as argument vectors and the reading of its archive listings.
// Nothing here runs a process: the vectors go to the archiver as they are, one argument per element,
// so blanks, quotes or wildcard characters in a folder name stay part of that name. The backup, the
// test and the extraction have the archiver name each file on a line of its own (FilesLogged in
// ArchiverRun.h) and print how far they are by bytes (PercentDone), which their progress dialogs
// tell.

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

namespace archive {

// The archive types the program writes and reads: exactly "zip" or "7z".
bool IsArchiveType(const wxString& type);

// The archive type of a file by its extension, letter case ignored: "zip", "7z", or "" for any
// other file.
wxString TypeOfArchiveFile(const wxString& path);

// The archiver in the program's archiver folder.
wxString ArchiverPath(const wxString& sevenZipDir, const wxString& separator);

// Name of a backup archive: the stamp and the type's extension ("20240131_081500.zip").
wxString BackupFileName(const wxString& stamp, const wxString& type);
// When a backup archive was made: the stamp of its name ("20240131_081500.zip"), or else, for an
// archive renamed since, the file's modification time; invalid when neither can be read.
wxDateTime ArchiveTime(const wxString& path);

// The newest backup archive among the plain files of `folder` (a .zip or .7z file, by the time
// ArchiveTime gives it, compared as a date and time); empty when there is none, or no such folder
// (none set).
wxString NewestBackupIn(const wxString& folder);

// Adds the diary folder, stored under its own name, to the archive `archivePath`, leaving out the
// files matching `excluded` (a wildcard pattern of names, at any depth) and the entries of the
// diary folder named in `excludedEntries`. Runs in the folder above the diary folder, which is
// named by its plain name `diaryDirName`.
wxArrayString BackupArguments(const wxString& archiver, const wxString& type, const wxString& archivePath,
                              const wxString& diaryDirName, const wxString& excluded,
                              const wxArrayString& excludedEntries = wxArrayString());
// The name a backup archive has while it is written; it gets its final name only when the
// archiver ended with success, so a cut-off backup never looks like a good one.
wxString PartialBackupName(const wxString& finalName);
// True when `folder` is `container` or lies below it (after dots, links and relative parts are
// resolved). A backup folder inside the diary would make every backup hold the earlier ones.
bool FolderLiesIn(const wxString& folder, const wxString& container);
// Lists every entry of the archive, one field per line.
wxArrayString ListArguments(const wxString& archiver, const wxString& type, const wxString& archivePath);
// Reads the whole archive and checks it.
wxArrayString TestArguments(const wxString& archiver, const wxString& type, const wxString& archivePath);
// Extracts the archive, overwriting without asking, into the working folder of the process.
wxArrayString ExtractArguments(const wxString& archiver, const wxString& type, const wxString& archivePath);

// One entry of a listing.
struct Entry {
  wxString path;        // as stored, "/" or "\" between the parts
  wxString attributes;  // the archiver's attribute text ("D drwxr-xr-x", " -rw-r--r--", "A")
  bool folder = false;
  wxULongLong_t size = 0;  // bytes, once unpacked
};

// The entries of a listing (the output of ListArguments); the archive's own header block is not
// an entry.
std::vector<Entry> ParseListing(const wxString& output);

// What a listing says about an archive offered for a restore.
enum class EntryCheck {
  Ok,               // every entry lies inside the diary folder and the settings file is there
  Outside,          // an entry is absolute, climbs with "..", or lies outside the diary folder
  Link,             // an entry is a symbolic link (extracting it could lead outside the folder)
  NoSettingsFile,   // no diary settings file in it: restoring would leave an empty diary
};

// Checks the entries against the diary folder name ("kestrum") and its settings file name
// ("kestrum.cfg"). `offending` receives the first entry that failed, when there is one.
EntryCheck CheckDiaryEntries(const std::vector<Entry>& entries, const wxString& diaryDirName,
                             const wxString& settingsFileName, wxString* offending = nullptr);

// True when a path of the listing lies at or below `folder` (a path of parts below the diary folder,
// such as "kestrum/restore_x").
bool EntryLiesIn(const wxString& entryPath, const wxString& folder);

}  // namespace archive
