#pragma once
// The few places where the program reaches outside itself and that tests replace: the default
// browser and ending the process. Each seam has a default that does the real thing. Also the
// heap setting of the process.

#include <wx/string.h>
#include <functional>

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
// again. Called once at start.
void KeepFreedMemory();

}  // namespace platform
