#pragma once
// The few places where the program reaches outside itself and that tests replace or answer: the
// default browser, ending the process and the message box. Each seam has a default that does the
// real thing. Also the heap setting of the process.

#include <wx/string.h>
#include <functional>

class wxWindow;

namespace platform {

using BrowserLauncher = std::function<bool(const wxString& target)>;
using ProcessExit = std::function<void(int code)>;

// Hands a target to the default browser. Returns false when it could not be handed over.
bool LaunchBrowser(const wxString& target);
// Replaces the launcher; an empty function restores the default one.
void SetBrowserLauncher(BrowserLauncher launcher);

// Ends the process at once (start-up refusals). Tests replace it to observe the code instead.
void ExitProcess(int code);
void SetProcessExit(ProcessExit exitFunction);

// Keeps the memory that a large load frees for the next one instead of handing it back to the
// system: each viewer loads the whole diary, and a page handed back costs a fault when touched
// again. The heap's next 128 MiB ask the system for huge pages, which take far fewer faults. Called
// once at start.
void KeepFreedMemory();

// Puts up a message box (wxOK, wxYES_NO or wxOK | wxCANCEL in `style`) and returns the answer as
// wxMessageBox does (wxOK, wxYES, wxNO, wxCANCEL). Every message box of the program, engine code
// included, goes through here; tests answer it under wxTEST_DIALOG like any other modal dialog.
int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);

}  // namespace platform
