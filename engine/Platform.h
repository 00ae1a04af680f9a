#pragma once
// The few places where the program reaches outside itself and that tests replace or answer: the
// default browser, ending the process and the message box. Each seam has a default that does the
// real thing. Also the heap setting of the process.

#include <wx/string.h>
#include <functional>
#include <vector>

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

// A thread without windows (a worker that writes into the diary, whose lock checks may tell the
// user why a write was refused) holds its message boxes while one of these lives on it: each is
// kept, not shown, and answered at once, a notice as read (wxOK) and a question as cancelled
// (wxCANCEL). The window's thread shows the kept ones when the worker is done.
class HeldMessages {
 public:
  struct Message {
    wxString text;
    wxString caption;
  };
  HeldMessages();
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // The messages kept so far, each text once, in the order they first came.
  const std::vector<Message>& Kept() const { return m_kept; }
  void Keep(const wxString& text, const wxString& caption);

 private:
  HeldMessages* m_outer;
  std::vector<Message> m_kept;
};

}  // namespace platform
