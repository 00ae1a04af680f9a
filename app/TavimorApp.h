#pragma once
// The application object: settles language, lock, password and diary location, then shows the
// main frame. It holds the locale for the whole run (the diary's lock is the process's).

#include "app/StartUp.h"

#include <wx/app.h>
#include <wx/intl.h>

// Sets the opener of every window that a lower folder opens and a higher one defines (ui/Openers.h),
// as the application does at start.
void RegisterAllOpeners();

class PA_TavimorApp : public wxApp {
 public:
  PA_TavimorApp();
  bool OnInit() override;
  int OnExit() override;

  wxLocale m_locale;
};
