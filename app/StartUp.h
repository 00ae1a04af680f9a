#pragma once
// The start work of the application object, kept apart from wxApp so that it runs the same way in
// the program and in tests: language, catalogues, the diary's lock, password, diary location,
// main frame, then the windows the start settings ask for.

#include <wx/string.h>

class PA_TavimorMain;
class wxLocale;

// What opening a diary whose lock this process has just taken finds left over
// (recovery::RecoverDiary), told to the user; set-aside months that the diary holds again are
// offered back with a question.
void RecoverOpenedDiary(const wxString& diaryDir);

// Runs the start-up with the application's locale and returns the shown main frame; the windows
// the start settings ask for open from the event loop once the frame is on screen
// (ui::WhenFrameKnown). The diary's lock is taken as the process's (DiaryLock::OfOpenDiary); a
// diary folder that this process cannot write, and that holds no lock file, is opened for reading
// only.
// A refused start (a second copy, a lock that cannot be told, a wrong password) ends the process
// through platform::ExitProcess and returns null.
PA_TavimorMain* RunStartUp(wxLocale& locale);
