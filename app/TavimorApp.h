#pragma once
// The application object: settles language, lock, password and diary location, then shows the
// main frame. It holds the single-instance lock and the locale for the whole run.

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/snglinst.h>

class PA_TavimorApp : public wxApp {
 public:
  bool OnInit() override;

  // Declared in this order so that the locale goes first and the lock last.
  wxSingleInstanceChecker m_checker;
  wxLocale m_locale;
};
