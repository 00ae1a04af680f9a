#pragma once
// The main frame: shows the open diary's name and carries the program's menus and tool bar.

#include <wx/frame.h>

class wxStaticText;

class PA_TavimorMain : public wxFrame {
 public:
  PA_TavimorMain(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

  wxStaticText* m_diaryNameLabel = nullptr;
};
