#include "app/TavimorApp.h"

#include "app/StartUp.h"
#include "design/Openers.h"
#include "engine/DiaryLock.h"
#include "engine/PictureDecoder.h"
#include "engine/Platform.h"
#include "exchange/Openers.h"
#include "search/Openers.h"
#include "ui/WorkInBackground.h"
#include "viewers/Openers.h"

#include <wx/filefn.h>

void RegisterAllOpeners() {
  RegisterViewersOpeners();
  RegisterSearchOpeners();
  RegisterExchangeOpeners();
  RegisterDesignOpeners();
}

// The picture decoder starts before the toolkit does, and is ready before any window asks for a
// picture.
PA_TavimorApp::PA_TavimorApp() { pictures::StartDecoder(wxGetCwd()); }

bool PA_TavimorApp::OnInit() {
  platform::KeepFreedMemory();
  RegisterAllOpeners();
  // A refused start has already ended the process inside the start-up.
  RunStartUp(m_locale);
  return true;
}

// The diary is let go on the program's own way out, while everything it reaches still stands.
int PA_TavimorApp::OnExit() {
  // A reading a window no longer waits for may still go on: it ends before what it reaches goes.
  ui::WaitForWorkBesideTheWindows();
  DiaryLock::OfOpenDiary().Release();
  return wxApp::OnExit();
}
