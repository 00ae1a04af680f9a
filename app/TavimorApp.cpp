#include "app/TavimorApp.h"

#include "app/TavimorMain.h"

#include <wx/image.h>

bool PA_TavimorApp::OnInit() {
  wxInitAllImageHandlers();
  auto* frame = new PA_TavimorMain(nullptr);
  frame->Show();
  SetTopWindow(frame);
  return true;
}
