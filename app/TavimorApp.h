#pragma once
// The application object: settles language, lock, password and diary location, then shows the main frame.

#include <wx/app.h>

class PA_TavimorApp : public wxApp {
 public:
  bool OnInit() override;
};
