#pragma once
// The start work of the application object, kept apart from wxApp so that it runs the same way in
// the program and in tests: language, catalogues, single-instance lock, password, diary location,
// main frame.

#include <wx/string.h>

class PA_TavimorMain;
class wxLocale;

// The lock of one diary: an advisory lock on a file in the per-user lock folder, held for as long
// as this object (and the process) lives. The system drops it when the process ends, however it
// ends, so a lock file left behind by a killed run or a reboot never refuses a start; only a
// running Tavimor holding it does.
class SingleInstanceLock {
 public:
  enum class Outcome {
    kTaken,        // this process holds the lock now
    kHeld,         // another running process holds it
    kUnavailable,  // no lock could be taken (no name left of the id, no lock folder or file)
  };
  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock of the diary id (a lock held already is given up first).
  Outcome Take(const wxString& diaryId);
  void Release();

 private:
  int m_fd = -1;
};

// The lock name of a diary id: only its letters, digits and "_" (empty when none is left).
wxString SingleInstanceLockName(const wxString& diaryId);
// The per-user folder of the lock files ($XDG_RUNTIME_DIR/tavimor, else ~/.tavimor), made when
// missing.
wxString SingleInstanceFolder();

// Undoes the restores of the diary that the program's end left unfinished, telling the user.
void UndoUnfinishedRestores(const wxString& diaryDir);
// The same for the record edit frame's saves.
void UndoUnfinishedSaves(const wxString& diaryDir);

// Runs the start-up with the application's lock and locale and returns the shown main frame. A
// lock that cannot be taken at all lets the start go on unchecked.
// A refused start (a second copy, a wrong password) ends the process through
// platform::ExitProcess and returns null.
PA_TavimorMain* RunStartUp(SingleInstanceLock& lock, wxLocale& locale);
