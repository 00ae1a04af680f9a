#include "app/TavimorMain.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

PA_TavimorMain::PA_TavimorMain(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Tavimor Diary"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
         "wxID_ANY");
  SetClientSize(318, 128);

  wxImage icon;
  if (icon.LoadFile("share/tavimor/res/Tavimor.ico", wxBITMAP_TYPE_ANY) && icon.IsOk()) {
    wxIcon frameIcon;
    frameIcon.CopyFromBitmap(wxBitmap(icon));
    SetIcon(frameIcon);
  }

  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                            "ID_PANEL_PA_TAVIMORMAIN");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* line = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                "ID_STATICLINE1");
  panelSizer->Add(line, 0, wxALL | wxEXPAND, 5);
  m_diaryNameLabel = new wxStaticText(panel, wxID_ANY, _("Label"), wxDefaultPosition, wxDefaultSize, 0,
                                      "ID_STATICTEXT_DIARY_NAME");
  panelSizer->Add(m_diaryNameLabel, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
  panel->SetSizer(panelSizer);
  panelSizer->Fit(panel);
  panelSizer->SetSizeHints(panel);
  frameSizer->Add(panel, 1, wxALL | wxEXPAND, 5);
  SetSizer(frameSizer);
}
