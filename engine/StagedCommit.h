#pragma once
// Puts a set of files into the diary folder as one step, whatever ends the program on the way:
//   1. a staging folder is made inside the diary folder and its marker written first; the new
//      files are made in it (StagedPath());
//   2. Commit() writes the plan (every file that comes in, and whether it replaces one), sets
//      aside every file the diary will lose, then moves the new files into place; the diary's
//      settings file, by which the start finds the diary, is never missing on the way: a copy of
//      it is set aside and the new one is renamed over it;
//   3. the plan becomes the note that the commit stood (one rename: from then on the new files
//      stand), then the staging folder is removed, its marker next to last and that note last:
//      a folder cut off on the way still tells that its commit stood.
// The object owns its staging folder for its whole life: it holds a lock on the marker, so that
// no other process (nor another look of this one) takes the commit for one whose owner is gone,
// and when it ends without a commit it undoes what was done and removes the folder. A staging
// folder found later (RecoverUnfinished) whose owner is gone is undone the same way: without a
// plan the diary was never touched; with one, the files that were moved in are removed or
// replaced by the set-aside ones again. Moves are renames inside one file system, each of them
// whole. The restore and the record edit frame's save both commit this way.

#include "engine/FileLock.h"
#include "engine/StagingPlan.h"
#include "engine/StagingSeal.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <set>
#include <string>

class StagedCommit {
 public:
  // What a staging folder is for: the start of its name, the stem of its marker and plan file
  // names ("<stem>.mark", "<stem>.plan"; only a stem that RecoverUnfinished knows), and the line
  // the marker holds for a person who finds it.
  struct Purpose {
    const char* folderPrefix;
    const char* fileStem;
    const char* markerText;
  };
  // The two kinds of staging folder: a restore's and the record edit frame's save's.
  static const Purpose kRestorePurpose;
  static const Purpose kEditSavePurpose;
  // The moments of a staging folder's own life that tests stop the process at: the folder made
  // (its marker not yet written), and each entry removed at its end.
  enum class LifeStep { FolderMade, EntryRemoved };
  using LifeHook = std::function<void(LifeStep)>;
  // Whether a name for the staging folder is taken by something that will come (the restore's
  // archive entries); names that exist in the diary folder are never used.
  using NameTaken = std::function<bool(const wxString& name)>;

  // Makes a new staging folder inside the diary folder under a free name that begins with the
  // purpose's prefix. Usable() is false when it could not be made. `note` is a line the marker
  // holds beside the purpose's (a restore's archive), given back by a recovery that clears the folder.
  StagedCommit(const wxString& diaryDir, const Purpose& purpose, const NameTaken& taken = {},
               const LifeHook& lifeHook = {}, const wxString& note = wxString());
  // Undoes what was done and removes the staging folder unless the commit was made (or the
  // folder is no longer this object's).
  ~StagedCommit();
  StagedCommit(const StagedCommit&) = delete;
  StagedCommit& operator=(const StagedCommit&) = delete;

  bool Usable() const { return m_marker.IsHeld(); }
  const wxString& Folder() const { return m_dir; }
  // The folder below which the new files stand as "kestrum/<path in the diary folder>" (the
  // restore's archiver extracts its "kestrum/..." entries there).
  wxString Extraction() const;
  // Where the new file of a path relative to the diary folder is made.
  wxString StagedPath(const wxString& relative) const;
  // Makes the folders that StagedPath(relative) lies in (never the staging folder itself).
  bool MakeStagedParent(const wxString& relative) const;
  // Where the new content of a diary file (relative path) is to be written: StagedPath, or, when
  // the diary reaches that file through a link (the file itself or a folder on its way), beside
  // the file the link names, on that file's own file system, so that the commit puts it in place
  // of that file in one step and the link stays as it is. "" and the system's reason when no
  // such place can be had.
  wxString StageFile(const wxString& relative, wxString* reason);

  // Notes, sealed, the records the commit moves into another year (staging::RecordMoves), before
  // anything is staged: the note stays until the files set aside are gone. A recovery reads it only
  // to tell which record of the diary a set-aside one may be (RecordMovesNoteOf). False when it could
  // not be written.
  bool NoteRecordMoves(const staging::RecordMoves& moves);

  // Called after the plan is written (0) and after each file moved by Commit, with the number
  // moved so far (tests stop the process there).
  using MoveHook = std::function<void(size_t moved)>;
  // What a Commit came to.
  enum class Outcome {
    kCommitted,  // everything in place and on the disk, the staging folder gone
    // The commit stands (everything in place, the staging folder gone), but the disk reported an
    // error (SyncError) when the note that it stood was synced: nothing is undone after that
    // point, and a power cut may yet lose the note and with it the commit.
    kCommittedSyncFailed,
    // Nothing of the commit stands: the diary is put back (RollBack), or, when the staging folder
    // vanished or was replaced under it, left as it stands without another step.
    kNotCommitted,
  };
  // What a Commit is doing, for a progress dialog: its files written out to the disk, then set
  // aside and moved into place, then the folders whose entries changed written out; then, the
  // commit standing, the note that it stood written out and what was set aside cleared away.
  enum class CommitStep { kWritingOut, kPuttingInPlace, kWritingOutFolders, kFinishing };
  // Called as the commit goes: `done` of `total` of the step (at its start with 0, then after each;
  // the last step is told once, with no total).
  using Progress = std::function<void(CommitStep step, size_t done, size_t total)>;
  // Puts the staged files in place, once the diary's lock is held and its folders are still its
  // user's alone (DiaryLock::AllowsWritingIn); `alsoAside` are further files of the diary (relative paths)
  // that it loses without a replacement. Every folder whose entries change is synced, those of
  // the diary below the diary folder without links (found once, when the diary was locked or
  // this object made): a diary folder that is a link is synced where it leads.
  Outcome Commit(const wxArrayString& alsoAside = wxArrayString(), const MoveHook& afterMove = {},
                 const Progress& progress = {});
  // The system's error of the sync that failed after the commit stood (kCommittedSyncFailed).
  int SyncError() const { return m_syncError; }
  // Undoes whatever an unfinished Commit did, then removes the staging folder. False when a file
  // could not be put back, or when the folder fails a check of ReadTrusted (then nothing is done);
  // the staging folder is then kept.
  bool RollBack();

  // Where the staging folder at `folder` notes its record moves (NoteRecordMoves); "" when it holds
  // no marker. A recovery reads the note as it stands, whoever sealed it: a note it cannot check it
  // takes only to tell, never to act on.
  static wxString RecordMovesNoteOf(const wxString& folder);

  // True when the folder at `path` is a staging folder (it holds a staging marker of this version or
  // an earlier one): it belongs to a commit, never to the diary.
  static bool IsStagingFolder(const wxString& path);
  // The marker a staging folder holds (whatever stands there); "" when it holds none.
  static wxString MarkerOf(const wxString& folder);
  // The folder below which a staging folder holds the files it set aside ("old").
  static wxString SetAsideFolderOf(const wxString& folder);
  // The folder below which a staging folder holds its new files ("new/kestrum"), by their paths in
  // the diary.
  static wxString StagedFolderOf(const wxString& folder);
  // The folder below which another installation's recovery keeps the earlier files of months it
  // put back without records the diary holds elsewhere ("held"); never removed with the folder.
  static wxString HeldBackFolderOf(const wxString& folder);
  // Where a recovery of this installation keeps for the user, once it clears a staging folder, what
  // that folder held and the diary does not: "kept_<its name>" in the diary folder, with "new"
  // (new files its commit never put in, by their paths in the diary) and "earlier" (earlier files
  // held back). No staging folder: never undone, compared or told again, and a backup takes it
  // with the rest of the diary folder.
  static wxString KeptFolderOf(const wxString& folder);
  // True for the name of a kept folder (an entry of the diary folder): what is kept there for the
  // user is no leftover of any save.
  static bool IsKeptFolderName(const wxString& name);
  static wxString KeptNewFolderOf(const wxString& folder);
  static wxString KeptEarlierFolderOf(const wxString& folder);
  // Which of the new files that a staging folder's commit never put in (paths relative to `staged`,
  // its StagedFolderOf) are worth keeping for the user, decided once the diary is as it stands
  // after the undo; the others go with the folder.
  using KeepNew = std::function<wxArrayString(const wxString& staged, const wxArrayString& files)>;
  // What a recovery makes of an earlier month file that another installation held back in a staging
  // folder this installation undoes (HeldBackFolderOf): that installation had put the month back
  // without records the commit had moved into other months, and the undo takes those months back to
  // their earlier versions. Called once the set-aside files are back, with the staging folder, the
  // held file and the month's path in the diary.
  enum class HeldBack {
    kTakenBack,  // the diary's file holds every record of it now: the held file goes
    kKept,       // it stays, kept for the user with the folder's other files (KeptFolderOf)
    kFailed,     // the diary's file could not be written: the undo stops there, the folder is kept
  };
  using TakeBackHeld =
      std::function<HeldBack(const wxString& folder, const wxString& held, const wxString& relative)>;
  // True when a staging folder of the diary folder holds the diary's settings file set aside and
  // the diary lacks it: a commit of an earlier version, cut off, moved it out of the diary. It only
  // says that the diary is there to be recovered; what is obeyed is the recovery's to check.
  static bool SettingsFileSetAsideIn(const wxString& diaryDir);
  // What RecoverUnfinished found beside the unfinished commits it undid.
  struct Recovered {
    wxArrayString stood;           // staging folders of commits that had stood, cleared away
    // Files of the diary (relative paths) in the commit's version whose set-aside versions are gone
    // from the staging folder (another installation's opening compared and took them out): such a
    // commit is not undone (the others would lose the records it moved into these); its folder goes
    // to `notUndone`, to be settled record by record. Only month files count: another
    // installation takes any other set-aside file out only when the diary's holds the same bytes.
    wxArrayString commitsVersion;
    wxArrayString notUndone;  // those staging folders (without `recovered` they go to `untrusted`)
    // What the folders cleared held for the user, moved to their kept folders (KeptFolderOf), by
    // full path: new files the KeepNew kept, and earlier files another installation had held back.
    // A folder whose files could not be moved there stays whole and is named in `keptNew` itself.
    wxArrayString keptNew;
    wxArrayString keptEarlier;
    size_t droppedNew = 0;  // new files of those folders that went with them
    // The notes of the markers (StagedCommit's `note`) of the commits undone or cleared, each once.
    wxArrayString notes;
  };
  // Undoes every unfinished commit whose staging folder name begins with `prefix` and whose owner
  // is gone; a commit that stood is only cleared away (also one cut off when its folder held only
  // the note that it stood) and goes to `recovered`, and a folder with that name and no marker
  // that holds no file of the diary (HoldsNoFileOfTheDiary) is removed. Returns how many unfinished
  // commits were found; `kept` receives the staging folders that could not be undone wholly.
  // Left as they are, never read into the diary, are the folders this installation cannot tell
  // for its own: one that fails a check of ReadTrusted (its seals among them), one whose marker is
  // no plain file, one without a marker that may hold files of the diary, a link with a staging
  // folder's name. They go to `untrusted`, or, without it, count and go to `kept` as well.
  // A folder cleared here keeps for the user what `keepNew` keeps of its new files (none without
  // it) and any earlier files held back in it (KeptFolderOf), told in `recovered`.
  // An undone folder's held-back earlier months go to `takeBackHeld` (none without it).
  static int RecoverUnfinished(const wxString& diaryDir, const wxString& prefix, wxArrayString* kept,
                               wxArrayString* untrusted = nullptr, Recovered* recovered = nullptr,
                               const KeepNew& keepNew = {}, const TakeBackHeld& takeBackHeld = {});
  // Clears a staging folder this installation sealed whose commit could not be undone
  // (Recovered::notUndone) once it has been settled record by record and nothing is set aside in it
  // any more, as RecoverUnfinished clears one, told in `recovered`. False, the folder as it is, when
  // its owner is at work, it fails a check of ReadTrusted, or a file is still set aside in it (or
  // beside a file that a link of the diary names).
  static bool ClearSettled(const wxString& folder, const KeepNew& keepNew, Recovered& recovered);

 private:
  // Takes up a staging folder found in the diary folder, when its owner is gone.
  explicit StagedCommit(const wxString& stagingDir);

  // True when the folder (without a marker) holds nothing but what an extraction writes: files
  // and folders below "new", and empty folders.
  static bool HoldsNoFileOfTheDiary(const wxString& folder);
  // True when what the staging folder holds may be acted on: its marker, links list and plan (or
  // the note that the commit stood) bear this installation's seal and are plain files with one
  // name within their bounds, "old" and "new" are plain folders holding no link, a set-aside file
  // has one name, every path its plan and links list give is a place inside the diary reached
  // without passing a link, or a file that a link of the diary leads to now. A diary folder may
  // come from anywhere: a folder planted there is never obeyed.
  // What was checked is handed back, so that the undo acts on that and reads nothing again: the
  // plan (`hasPlan` false without one) and the files set aside in "old".
  struct Contents {
    bool hasPlan = false;
    staging::Plan plan;
    wxArrayString setAside;
  };
  // The links list of a folder taken up at recovery is read here (m_linkedTargets).
  bool ReadTrusted(Contents& contents);
  // Reads and parses the plan at `path` (the plan or the note that the commit stood); false when it
  // is missing, no plain file with one name, larger than a plan can be, not sealed, or not a plan.
  bool ReadPlan(const wxString& path, staging::Plan& plan) const;
  // What a seal of the staging folder's file that ends in `end` is made for: the folder's name and
  // the file's role.
  std::string SealContext(const char* end) const;
  // True while the marker at the staging folder's path is the one this object holds.
  bool StillOurs() const;
  bool IsCommitted() const;
  // True when the folder holds nothing but the note that the commit stood, sealed here: the end of a
  // commit that stood, cut off before that note went.
  bool IsOnlyTheNoteThatItStood() const;
  // Removes the staging folder: what it holds first (but what another installation held back),
  // the marker next to last, the note that the commit stood last, so that a folder cut off on the
  // way still tells that its commit stood. Taken up at a recovery (m_keeping), it first moves what
  // it keeps for the user to the kept folder (KeepForTheUser); when that fails, the folder stays.
  void Remove();
  // Moves the new files that m_keepNew keeps, and the files held back in "held", one by one to the
  // kept folder (never over anything there, never into a link); the other new files go. False when
  // one could not be moved.
  bool KeepForTheUser();
  // What a folder taken up at recovery and cleared there came to, into `recovered`.
  void TellKept(Recovered& recovered) const;
  // Hands each earlier file another installation held back (HeldBackFolderOf) to m_takeBackHeld
  // once the undo has put the set-aside files back. False when one failed.
  bool TakeBackHeldFiles();
  bool MoveAside(const wxString& relative);
  // Whether the diary must never lack the file at `relative`, even for a moment: its settings
  // file, without which the next start cannot find the diary to undo a cut-off commit.
  static bool KeepsInPlace(const wxString& relative);
  // Sets aside a copy of the file at `relative` (written whole, then moved into "old"), leaving the
  // file where it is for the new one to replace.
  bool CopyAside(const wxString& relative);
  // The list of linked targets (m_linkedTargets) as the staging folder holds it, for a folder
  // taken up at recovery; false, the list empty, when it is there but not one this installation
  // wrote.
  bool ReadLinkedTargets(wxArrayString& targets) const;
  wxString BesideTarget(const wxString& target, const char* role) const;

  wxString PlanPath() const;
  wxString MovesPath() const;
  wxString LinksPath() const;
  wxString DonePath() const;
  wxString MarkerPath() const;
  wxString OldPath(const wxString& relative) const;
  wxString DiaryPath(const wxString& relative) const;
  // Syncs each path (once each): one of the diary below m_realDiaryDir (durable::SyncBelow),
  // any other as it is. False, with the first failure's error, when any failed. `eachDone` is
  // called after each path with the number synced so far.
  bool SyncAll(const std::set<wxString>& paths, int* error, const std::function<void(size_t)>& eachDone = {}) const;

  seal::KeyHeld m_keyHeld;  // the marker, plan and links list are sealed and checked with one reading of the key
  wxString m_diaryDir;
  // m_diaryDir without links: the locked diary's, or found when this object was made; at recovery
  // found at the first StageFile.
  wxString m_realDiaryDir;
  // The files that a link of the diary names and that this commit replaces (StageFile), each with
  // its new content and its set-aside copy beside it; kept on disk too, for an undo after a kill.
  wxArrayString m_linkedTargets;
  wxString m_dir;
  wxString m_stem;
  LifeHook m_lifeHook;
  FileLock m_marker;  // the lock on the marker, held for the object's whole life
  FileLock::Outcome m_markerTaken = FileLock::Outcome::kUnavailable;  // for a folder taken up at recovery
  bool m_finished = false;  // committed, rolled back or given up: nothing more to do at the end
  int m_syncError = 0;
  bool m_untrusted = false;    // RollBack found the folder failing a check of ReadTrusted
  wxArrayString m_commitsVersion;  // RollBack found these files in the commit's version, nothing undone (Recovered)
  bool m_folderLeft = false;   // Remove emptied the folder, which still stood (see the destructor)
  // Taken up at a recovery: what the folder holds for the user is kept (KeepForTheUser), by
  // m_keepNew's choice of its new files; what was kept and dropped, and the marker's note.
  bool m_keeping = false;
  KeepNew m_keepNew;
  TakeBackHeld m_takeBackHeld;
  wxString m_note;
  wxArrayString m_keptNew;
  wxArrayString m_keptEarlier;
  size_t m_droppedNew = 0;
};
