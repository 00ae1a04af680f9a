#pragma once
// Creating a new diary and changing to another one while the program runs: the two choosers and
// the checks, shared by the main frame's Environment commands, the general settings dialog and the
// start-up check of the diary location.
// Both commands change which diary current.cfg names; the caller re-reads its settings. The
// process's diary lock moves with them: a diary that another copy of the program has open is
// refused, and one opened is cleared of what a cut-off run left in it. Neither runs while a backup
// or restore runs: it still works on the diary open now. Before another diary opens, every window
// of the open diary closes (CloseWindowsOfTheDiary): the record edit frame, the memo windows and
// the almanac each ask first about unsaved work as at the program's end (Yes saves into the diary
// open now, No drops, Cancel stops the command), then the viewers close: no window keeps or shows
// a record of one diary while another is open.

#include <wx/string.h>

#include <functional>

class DiaryLock;
class Index;
class wxWindow;

enum class DiaryCommandResult {
  Cancelled,  // the user dropped the chooser, or kept a window with unsaved work: nothing changed
  Changed,    // current.cfg names the new or chosen diary now
  Failed,     // refused or failed: current.cfg is unchanged and the user has been told
};

// Takes into `taken` the lock of a diary about to be opened, before anything changes. False, with
// the user told, while another copy of the program has that diary open or its lock cannot be told
// (the lock path is no plain file, the lock file cannot be opened); the diary open now stays, and
// so does its lock. A diary without a folder yet is no refusal: it is locked once it is there; nor
// is a folder that this process cannot write and that holds no lock file, nor a diary that another
// user can change: it is opened for reading.
bool LockDiaryToOpen(const wxString& diaryDir, DiaryLock& taken);

// The diary is open now: its lock becomes the process's (the one before is let go) and what a cut
// off run left there is dealt with before anything is written to it. The diary that was open
// already needs neither, nor does a diary opened for reading; one opened for reading is told of
// with its reason (another user can change it: the folder and what to change; its user may not
// write its folder).
void TakeOpenedDiary(const wxString& diaryDir, DiaryLock& taken);

// The folder chooser of "Create a new diary", starting in the working folder. True and the
// chosen folder when the user confirmed it.
bool ChooseNewDiaryFolder(wxWindow* parent, wxString& folder);

// The file chooser of "Change to a different diary". True and the chosen path when confirmed.
bool ChooseSettingsFile(wxWindow* parent, wxString& path);

// Makes the diary <folder>/kestrum (or opens the one that is there) and selects it. When the
// folders or the settings file cannot be made, or another copy has that diary open, current.cfg
// stays as it was, the user gets an error, and the result is false; false too, with nothing made,
// when the user keeps a window with unsaved work open.
bool CreateDiaryIn(Index& index, const wxString& folder);


// Selects the diary of a settings file. A path where no file exists changes nothing, silently;
// a file that is not a diary settings file, a diary that another copy has open, or a current.cfg
// that cannot be written, is refused with a message.
DiaryCommandResult ChangeDiaryTo(Index& index, const wxString& path);

// "Create a new diary": the folder chooser, then CreateDiaryIn.
DiaryCommandResult CreateNewDiaryCommand(wxWindow* parent, Index& index);

// "Change to a different diary": the file chooser, then ChangeDiaryTo. When the diary was
// changed, `report` (when given) receives "I changed the configuration file.".
DiaryCommandResult ChangeDiaryCommand(wxWindow* parent, Index& index,
                                      const std::function<void(const wxString&)>& report = {});

// The start-up check of the diary location: current.cfg names a diary, or the program folder's
// diary is selected, or a first one is made there and the user greeted. When current.cfg names
// a diary whose settings file a cut-off commit set aside, that diary is opened and recovered; when
// it names none (or the recovery did not bring the file back), the user is asked for the settings
// file of the diary (as "Change to a different diary" takes it). True when a new diary was made.
bool CheckDiaryLocation(Index& index);
