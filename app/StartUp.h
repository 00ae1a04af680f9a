#pragma once
// The start work of the application object, kept apart from wxApp so that it runs the same way in
// the program and in tests: language, catalogues, single-instance lock, password, diary location,
// main frame.

#include <wx/string.h>

class PA_TavimorMain;
class wxLocale;
class wxSingleInstanceChecker;

// The lock name of a diary id: only its letters, digits and "_" (empty when none is left).
wxString SingleInstanceLockName(const wxString& diaryId);
// The per-user folder of the lock files ($XDG_RUNTIME_DIR/tavimor, else ~/.tavimor), made when
// missing.
wxString SingleInstanceFolder();
// Takes the lock of the diary id in the checker. False when no lock could be taken (an empty
// name among the reasons); the start then goes on unchecked.
bool TakeSingleInstanceLock(wxSingleInstanceChecker& checker, const wxString& diaryId);

// Undoes the restores of the diary that the program's end left unfinished, telling the user.
void UndoUnfinishedRestores(const wxString& diaryDir);

// Runs the start-up with the application's checker and locale and returns the shown main frame.
// A refused start (a second copy, a wrong password) ends the process through
// platform::ExitProcess and returns null.
PA_TavimorMain* RunStartUp(wxSingleInstanceChecker& checker, wxLocale& locale);
