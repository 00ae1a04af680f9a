#pragma once
// The start work of the application object, kept apart from wxApp so that it runs the same way in
// the program and in tests: language, catalogues, the diary's lock, password, diary location,
// main frame.

#include <wx/arrstr.h>
#include <wx/string.h>

class PA_TavimorMain;
class wxLocale;

// Undoes the restores of the diary that the program's end left unfinished, telling the user. What
// this installation cannot tell for its own is left as it is: added to `untrusted`, or, without
// it, told (TellLeftAsTheyAre).
void UndoUnfinishedRestores(const wxString& diaryDir, wxArrayString* untrusted = nullptr);
// The same for the record edit frame's saves.
void UndoUnfinishedSaves(const wxString& diaryDir, wxArrayString* untrusted = nullptr);
// Tells the user of files and folders of saves or restores found in the diary that were left as
// they are, by their paths; nothing when there are none.
void TellLeftAsTheyAre(const wxArrayString& paths);
// What opening a diary whose lock this process has just taken finds left over: unfinished
// restores and saves (undone unless their owner is still at work), kept copies of cut-off saves,
// temporaries of cut-off rewrites; what this installation did not write is left and told once.
void RecoverOpenedDiary(const wxString& diaryDir);

// Runs the start-up with the application's locale and returns the shown main frame. The diary's
// lock is taken as the process's (DiaryLock::OfOpenDiary); a diary folder that this process cannot
// write, and that holds no lock file, is opened for reading only.
// A refused start (a second copy, a lock that cannot be told, a wrong password) ends the process
// through platform::ExitProcess and returns null.
PA_TavimorMain* RunStartUp(wxLocale& locale);
