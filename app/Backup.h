#pragma once
// Backing the open diary up into an archive and restoring it from one, through the archiver in the
// program's archiver folder. Each command reads the diary, its folders and its month list afresh
// (a new Index and the settings of the moment), so a change of diary never mixes two diaries.
// The archiver runs as a separate process; the GUI goes on, and the outcome is reported when the
// process has ended.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

// What a backup or restore tells the window that started it. Every member may be left empty.
struct ArchiveCallbacks {
  // Puts a text into the window's status bar ("Finished backup", "Finished Recovery").
  std::function<void(const wxString&)> report;
  // Re-reads the window's settings; called after a restore's extraction has ended.
  std::function<void()> reload;
  // The very end of the command, with its outcome; after the messages and the reload.
  std::function<void(bool succeeded)> finished;
};

// "Data Backup". Refuses with a message when the backup folder is unset, missing or inside the
// diary folder, the archive
// type is not "zip" or "7z", the diary folder or the archiver is missing, or another backup or
// restore is still running. The archive leaves out what is no part of the diary (NoPartOfTheDiary.h);
// while the archiver runs the record edit frame does not save. Returns true when the archiver was
// started; `finished` follows.
bool StartDiaryBackup(wxWindow* parent, const ArchiveCallbacks& callbacks);

// "Data Recovery": asks for an archive in a file dialog, then RestoreDiaryFrom. False when the
// dialog was cancelled or the restore was refused at once.
bool StartDiaryRestore(wxWindow* parent, const ArchiveCallbacks& callbacks);

// Restores the diary open now from the archive. Before anything is touched the archive must end in
// .zip or .7z and the user must say Yes to replacing the diary with the archive of that date (No is
// the default and changes nothing), and every window of the diary closes (CloseWindowsOfTheDiary), those
// holding unsaved work asking first (Cancel keeps it and changes nothing); then the archive must list only entries inside the diary folder (no absolute path, no "..", no link, the
// settings file among them) and pass the archiver's test. Then the archive is extracted into a
// staging folder and, only when that succeeded, put in place of the diary's files (see
// RestoreStaging): until then the diary is exactly as it was. What of the archive is no part of a
// diary (NoPartOfTheDiary.h) is left out, and the user is told which entries.
// Returns true when the checks were started; `finished` follows.
bool RestoreDiaryFrom(const wxString& archivePath, wxWindow* parent, const ArchiveCallbacks& callbacks);

// True, after telling the user, when the backup folder is the diary folder or lies inside it
// (every backup would then hold all the earlier ones).
bool RefuseBackupFolderInDiary(const wxString& backupDir, const wxString& diaryDir);

// True while a backup or restore is running.
bool IsArchiveCommandRunning();
// True, after telling the user ("The archiver is still at work..."), while one is running.
bool RefusedWhileArchiveCommandRunning();
