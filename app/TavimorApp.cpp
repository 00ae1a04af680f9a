#include "app/TavimorApp.h"

#include "app/StartUp.h"
#include "design/Openers.h"
#include "engine/Platform.h"
#include "exchange/Openers.h"
#include "search/Openers.h"
#include "viewers/Openers.h"

void RegisterAllOpeners() {
  RegisterViewersOpeners();
  RegisterSearchOpeners();
  RegisterExchangeOpeners();
  RegisterDesignOpeners();
}

bool PA_TavimorApp::OnInit() {
  platform::KeepFreedMemory();
  RegisterAllOpeners();
  // A refused start has already ended the process inside the start-up.
  RunStartUp(m_locale);
  return true;
}
