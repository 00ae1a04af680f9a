#include "engine/Platform.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>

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

int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  return wxMessageBox(text, caption, style, parent);
}

}  // namespace platform
