#include "app/TavimorApp.h"

#include "app/StartUp.h"
#include "design/Openers.h"
#include "engine/Platform.h"
#include "exchange/Openers.h"
#include "search/Openers.h"
#include "viewers/Openers.h"

bool PA_TavimorApp::OnInit() {
  platform::KeepFreedMemory();
  RegisterViewersOpeners();
  RegisterSearchOpeners();
  RegisterExchangeOpeners();
  RegisterDesignOpeners();
  // A refused start has already ended the process inside the start-up.
  RunStartUp(m_lock, m_locale);
  return true;
}
