#include "app/TavimorApp.h"

#include "app/StartUp.h"

bool PA_TavimorApp::OnInit() {
  // A refused start has already ended the process inside the start-up.
  RunStartUp(m_lock, m_locale);
  return true;
}
