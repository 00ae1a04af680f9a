#pragma once
// The few places where the program reaches outside itself and that tests replace or answer: the
// default browser, ending the process and the message box. Each seam has a default that does the
// real thing. Also the heap setting of the process.

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <functional>
#include <vector>

class wxTextCtrl;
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

// On a thread other than the first, which allocates from a heap of its own: that heap asks the
// system for huge pages as the first thread's does (KeepFreedMemory), for a thread that reads a
// diary beside the windows. Its fresh 4 KiB pages cost it twice the reading's own time; each heap
// of such a thread spans 64 MiB on a 64 MiB boundary, and the one it allocates from now is
// advised (a load larger than that takes its further heaps as they come). Nothing on the first
// thread.
void AdviseHugePagesInThreadHeap();

// Hands the memory freed so far back to the system, all of it: for the moments when what was freed
// is not what the next load needs (the pictures of a page or a print preview that closed).
void GiveBackFreedMemory();

// The labels of a box's buttons in the diary's language. The toolkit labels a button of a standard
// id (wxID_OK, wxID_CANCEL, ...) in the system's language, whatever label it is given: a box gives
// its buttons ids of their own and these labels.
struct ButtonLabels {
  ButtonLabels();
  wxString yes;
  wxString no;
  wxString ok;
  wxString cancel;
};

// Labels the Cancel button of a progress dialog in the diary's language (the dialog's own button
// is made with the system's).
void LabelCancelButton(wxWindow* progressDialog);

// The title of a box: its caption, unless that is empty or wx's default "Message", which GTK shows
// as no title at all; then the title of the window the box is shown over (its top-level window),
// or, over none (or one without a title), the program's name "Tavimor".
wxString BoxTitle(const wxString& caption, wxWindow* parent);

// Puts up a message box (wxOK, wxYES_NO or wxOK | wxCANCEL in `style`) and returns the answer as
// wxMessageBox does (wxOK, wxYES, wxNO, wxCANCEL). Every message box of the program, engine code
// included, goes through here, titled by BoxTitle; tests answer it under wxTEST_DIALOG like any
// other modal dialog.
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

// The entries a listed message names in its text; the rest are counted there and all of them can
// be read in its scrolled list.
constexpr size_t kNamedEntries = 5;
// An entry named in a plain box holds at most this many characters without a blank (a line of a
// box on the smallest screen), and twice as many in all; a listed message's text names at most
// this many characters of an entry, shortening a longer one in its middle.
constexpr size_t kLongestNamedEntry = 90;

// A message that names a list of entries (files, months), however long it is: `text`, the entries,
// then `closing` (a question, say). A short list of entries that wrap whole is one MessageBox, the
// entries a line each. A longer one is a ListedMessageDialog. Styles and answers as MessageBox.
int ListedMessageBox(const wxString& text, const wxArrayString& entries, const wxString& closing,
                     const wxString& caption, long style, wxWindow* parent = nullptr);

// The box of a long list: its text names the first kNamedEntries entries and counts the rest, a
// scrolled text under it holds the whole list, and the box is no larger than the screen's client
// area, its buttons in view (the list gives up height first). Titled by BoxTitle. Tests answer it
// under wxTEST_DIALOG.
class ListedMessageDialog : public wxDialog {
 public:
  ListedMessageDialog(wxWindow* parent, const wxString& text, const wxArrayString& entries, const wxString& closing,
                      const wxString& caption, long style);
  // What the box says above its list: the text, the entries named and the count of the others.
  const wxString& GetMessage() const { return m_message; }
  // The closing text under the list ("" when none).
  const wxString& GetClosing() const { return m_closing; }
  // The whole list as its scrolled text holds it, one entry a line.
  wxString GetListText() const;
  // The labels of its buttons in order, without mnemonic marks, joined by "|" ("Yes|No").
  wxString GetButtonLabels() const;

 private:
  wxString m_message;
  wxString m_closing;
  wxTextCtrl* m_list = nullptr;
  wxArrayString m_buttonLabels;
};

}  // namespace platform
