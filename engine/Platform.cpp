#include "engine/Platform.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>

#include <malloc.h>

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

void KeepFreedMemory() {
  // Freed memory stays with the process up to a few whole diaries, and blocks of up to 32 MiB (the
  // largest the allocator allows for this setting) come from the heap, so that they are kept too.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  return wxMessageBox(text, caption, style, parent);
}

}  // namespace platform
