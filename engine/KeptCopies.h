#pragma once
// The old files a save keeps until its step is done (kept copies ".<file>.tavimor-<token>.kept"
// beside the files they were kept for, the step's note ".replaced.tavimor-<token>.note", and the
// marks ".<file>.tavimor-<token>.new" of the files new to their places), and what the next opening
// makes of those a killed program left. The token of a step is drawn at
// random and carries this installation's mark of it (engine/StagingSeal.h), the note its seal: a
// kept copy or note that does not, or that has another name (a hard link), is no save's of this
// installation and is never put back, read into the diary or removed.

#include "engine/StagingSeal.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

// The old files of a set replaced together, kept until the step the set belongs to is done: each
// file that a rewrite replaced stays reachable as a kept copy beside it (a second link to it, so a
// full disk does not stop this), and each file that was new is noted, and marked beside it before it
// comes in (where a seal can be had). Dropped without Keep(), it puts every old file back and removes
// the new ones.
// A program killed on the way leaves kept copies; the next opening (kept::RecoverWorkingFiles)
// decides from the disk alone whether their step stood: Ready() notes, before the step, the record
// lines the step brings into its month files and those it takes out. A kept copy is put back only
// while no such note exists (its step never began) or the month files show the step did not stand;
// where they show it stood, or cannot tell, the files in place stay and the kept copies go. A kept
// copy appears under its kept name in one step, holding the old file whole. A new picture whose mark
// a killed program left goes at the next opening unless a record names it: the step that brought
// it did not stand (or it stood without it).
class ReplacedFiles {
 public:
  // What tells from the diary's month files whether a step stood: the month files it writes (names
  // "yyyymm.txt") and the record lines it brings into them and takes out of them.
  struct StepLines {
    wxArrayString months;
    wxArrayString added;
    wxArrayString removed;
  };

  ReplacedFiles() = default;
  ~ReplacedFiles() { PutBack(); }
  ReplacedFiles(const ReplacedFiles&) = delete;
  ReplacedFiles& operator=(const ReplacedFiles&) = delete;
  // Keeps the file at `target` (a path in the file system's encoding, no link) before it is
  // replaced. False when an existing file could not be kept (or no seal can be had for its name).
  bool KeepOld(const std::string& target);
  // The step is about to be taken: notes what it changes in the month files (a line both added and
  // removed tells nothing), beside the kept copies, sealed. False when the note could not be
  // written (or would be larger than an opening reads): the step must not be taken. Nothing is
  // written when nothing was kept.
  bool Ready(const StepLines& step);
  // The step was not taken after all: the note goes, the kept copies wait for a later step.
  void NotReady();
  // True when old files are kept (Ready then has something to note).
  bool HoldsOldFiles() const;
  // The step is done: the old files go for good.
  void Keep();
  // Puts every old file back where it was and removes the files that were new.
  void PutBack();

 private:
  struct Replaced {
    std::string target;
    std::string kept;         // empty: there was no file at the target
    bool recoverable = true;  // false: kept under a temporary's name, which no opening puts back
    std::string newMark;      // a file new to the target: its mark beside it ("" when none was made)
  };
  // The step's token, drawn (with this installation's mark) when first needed; false when no
  // mark can be had.
  bool HaveToken();
  void RemoveNote();
  // Calls `act` with each other set that keeps an older copy of a file this one replaced.
  void ForOwners(const std::function<void(ReplacedFiles& owner)>& act) const;
  seal::KeyHeld m_keyHeld;  // the token's mark and the note's seal from one reading of the key
  std::vector<Replaced> m_replaced;
  wxString m_token;  // the part of the kept copies' names and the note's that ties them together
  wxString m_note;   // the note Ready wrote
};

namespace kept {

// The name of the file that a kept copy ReplacedFiles left holds ("" for any other name).
wxString KeptFileOf(const wxString& name);
// True when a step's token (the part of its kept copies' and note's names) carries this
// installation's mark.
bool IsSealedToken(const wxString& token);

// What the kept copies of a step found at an opening come to.
enum class Step {
  NotTaken,  // no note, or the month files as before the step: the kept copies go back
  Stood,     // the month files as after the step: the files in place stay
  Unknown,   // neither can be told (a note or month file unreadable, a change that tells nothing)
};
// What the note of a step (a file ReplacedFiles::Ready wrote) and the month files of the diary
// `diaryFolder` tell about it. Only a month file's name is taken from the note: the file is the
// one of that name in the diary's data folder, read as every read of the diary reads it. A note
// without this installation's seal, larger than a step writes, or with another name tells
// nothing.
Step StepOfNote(const wxString& diaryFolder, const wxString& notePath);

// At the diary's opening (`folder`), while no rewrite can be running: every kept copy below the
// folder goes back over the file it was kept for where its step was not taken (StepOfNote), and
// goes otherwise; the notes go after them. A file whose mark says it was new to its place goes
// where it is a picture of a year's picture folder (a plain file with one name) that no record of
// the diary's month files of that year names (all of them read), and the mark goes. A link is never followed, and only a plain file with
// one name is put back. Kept copies and notes of a step whose token or note is not sealed by this
// installation, and a kept copy or mark that is no plain file or has another name, stay as they are:
// `untrusted` receives their paths relative to the folder. The number put back.
int PutBackKeptFiles(const wxString& folder, wxArrayString* untrusted = nullptr);
// PutBackKeptFiles and LoadSave::RemoveLeftoverTemps in one walk of the folder. The number of
// files put back or removed; `removed` receives the paths of the temporaries removed, relative to
// the folder.
int RecoverWorkingFiles(const wxString& folder, wxArrayString* removed = nullptr, wxArrayString* untrusted = nullptr);

}  // namespace kept
