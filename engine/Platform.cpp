#include "engine/Platform.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

BrowserLauncher& Launcher() {
  static BrowserLauncher launcher;
  return launcher;
}

ProcessExit& Exit() {
  static ProcessExit exitFunction;
  return exitFunction;
}

}  // namespace

bool LaunchBrowser(const wxString& target) {
  if (Launcher()) return Launcher()(target);
  // The toolkit would put up its own error box; the caller says what failed where it fits.
  wxLogNull quiet;
  return wxLaunchDefaultBrowser(target);
}

void SetBrowserLauncher(BrowserLauncher launcher) { Launcher() = std::move(launcher); }

void ExitProcess(int code) {
  if (Exit()) {
    Exit()(code);
    return;
  }
  std::exit(code);
}

void SetProcessExit(ProcessExit exitFunction) { Exit() = std::move(exitFunction); }

namespace {

// Asks for huge pages in the next `size` bytes of the heap: the heap is grown once by that much
// (untouched, so nothing is resident yet) and the grown part advised. A diary load touches tens of
// MiB for the first time, and a fresh 4 KiB page costs tens of microseconds on a virtual machine;
// where the system gives huge pages on request, 2 MiB come with one fault. Without them nothing
// changes.
void AdviseHugePagesInHeap(size_t size) {
  const size_t hugePage = 2 * 1024 * 1024;
  mallopt(M_TOP_PAD, static_cast<int>(size));
  void* const grown = std::malloc(256 * 1024);
  if (!grown) return;
  const auto first = reinterpret_cast<std::uintptr_t>(grown);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t from = (first + hugePage - 1) & ~(hugePage - 1);
  const std::uintptr_t to = end & ~(hugePage - 1);
  if (end != static_cast<std::uintptr_t>(-1) && first < end && from < to)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(grown);
}

}  // namespace

void KeepFreedMemory() {
  // Freed memory stays with the process up to a few whole diaries, and blocks of up to 32 MiB (the
  // largest the allocator allows for this setting) come from the heap, so that they are kept too.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  AdviseHugePagesInHeap(128 * 1024 * 1024);
}

namespace {

thread_local HeldMessages* t_held = nullptr;

}  // namespace

HeldMessages::HeldMessages() : m_outer(t_held) { t_held = this; }

HeldMessages::~HeldMessages() { t_held = m_outer; }

void HeldMessages::Keep(const wxString& text, const wxString& caption) {
  for (const Message& kept : m_kept)
    if (kept.text == text) return;
  m_kept.push_back({text, caption});
}

int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  if (t_held) {
    t_held->Keep(text, caption);
    return (style & (wxYES_NO | wxCANCEL)) ? wxCANCEL : wxOK;
  }
  // The icon wxMessageBox would give: a question for Yes and No, else a notice.
  if (!(style & wxICON_NONE) && !(style & wxICON_MASK)) style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
  wxMessageDialog box(parent, text, caption, style);
  // The toolkit labels its own buttons in the system's language, not in the diary's.
  const wxString yes = _("&Yes");
  const wxString no = _("&No");
  const wxString ok = _("OK");
  const wxString cancel = _("Cancel");
  if ((style & wxYES_NO) && (style & wxCANCEL)) box.SetYesNoCancelLabels(yes, no, cancel);
  else if (style & wxYES_NO) box.SetYesNoLabels(yes, no);
  else if (style & wxCANCEL) box.SetOKCancelLabels(ok, cancel);
  else box.SetOKLabel(ok);
  switch (box.ShowModal()) {
    case wxID_OK: return wxOK;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    default: return wxCANCEL;
  }
}

}  // namespace platform
