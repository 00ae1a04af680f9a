/*
 * Each recorder installs its hook into the platform layer while it lives and clears it on
 * destruction.
 */
#include "support/Seams.h"

#include "engine/Platform.h"

#include <wx/app.h>

RecordingBrowser::RecordingBrowser(bool opens) {
  platform::SetBrowserLauncher([this, opens](const wxString& target) {
    targets.push_back(target);
    return opens;
  });
}

RecordingBrowser::~RecordingBrowser() { platform::SetBrowserLauncher(nullptr); }

RecordingExit::RecordingExit() {
  platform::SetProcessExit([this](int code) { codes.push_back(code); });
}

RecordingExit::~RecordingExit() { platform::SetProcessExit(nullptr); }

void PumpEvents() {
  // Five rounds, since handling one event can queue further events or idle work.
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
  }
}
