#pragma once
// Backing the open diary up into an archive and restoring it from one, through the archiver in the
// program's archiver folder. Each command reads the diary, its folders and its month list afresh
// (a new Index and the settings of the moment), so a change of diary never mixes two diaries.
// The archiver runs as a separate process, waited for on a worker thread under a progress dialog
// that tells the files done of all and offers Cancel while stopping is safe; the windows answer
// meanwhile. The opener's window (the main frame) keeps its close box, and its close is held by
// the command from its start to its end (ui::QuitDuringCommand): while the archiver's work runs it
// asks first: Cancel keeps the command going; OK stops it where it still may stop (as its Cancel
// does), or, once a restore puts its files in place, lets it finish; a close before or after that
// work (the restore's own questions among it) waits and is asked as the work starts, or goes on at
// the end. The window closes once the command has ended and told its end. While the question is
// open the command does not go past the point where it could still stop, so that the question
// asked is the true one and its OK still stops it. Each
// command returns once it has ended and its outcome was told.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

// What a backup or restore tells the window that started it. Every member may be left empty.
struct ArchiveCallbacks {
  // Puts a text into the window's status bar ("Finished backup", "Finished Recovery"); an empty one,
  // told as the command's work begins, takes away what an earlier command left there.
  std::function<void(const wxString&)> report;
  // Re-reads the window's settings; called after a restore's commit (when the diary may have changed).
  std::function<void()> reload;
  // The very end of the command, with its outcome; after the messages and the reload.
  std::function<void(bool succeeded)> finished;
};

// "Data Backup". Refuses with a message when the backup folder is unset, missing or inside the
// diary folder, the archive
// type is not "zip" or "7z", the diary folder or the archiver is missing, or another backup or
// restore is still running. The archive leaves out what is no part of the diary (NoPartOfTheDiary.h);
// while the archiver runs the record edit frame does not save. The archive is written under a
// partial name and gets its own only when the archiver ended well; a Cancel ends the archiver and
// removes what it wrote ("Backup stopped"). Returns true when the archiver was started, once it has
// ended; `finished` came before.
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
// diary (NoPartOfTheDiary.h) is left out, and the user is told which entries. A Cancel before the
// commit ends the archiver and removes what was unpacked, and says that the diary is as it was; the
// commit, whose files belong together, offers no Cancel.
// Returns true when the checks were started, once the restore has ended; `finished` came before.
bool RestoreDiaryFrom(const wxString& archivePath, wxWindow* parent, const ArchiveCallbacks& callbacks);

// True, after telling the user, when the backup folder is the diary folder or lies inside it
// (every backup would then hold all the earlier ones).
bool RefuseBackupFolderInDiary(const wxString& backupDir, const wxString& diaryDir);

// Called on a restore's worker as its commit begins, once its Cancel has gone and before it writes
// anything (tests hold it there); none by default.
void SetRestoreCommitBeginsHook(const std::function<void()>& hook);

// True while a backup or restore is running.
bool IsArchiveCommandRunning();
// True while the running command waits, before a step it could no longer stop, for the answer to
// a question whether to stop it.
bool ArchiveCommandWaitsForAnswer();
// Stops the running command where it still may stop, as its Cancel does: for a close of the program
// that cannot wait for an answer.
void StopArchiveCommand();
// True, after telling the user ("The archiver is still at work..."), while one is running.
bool RefusedWhileArchiveCommandRunning();
