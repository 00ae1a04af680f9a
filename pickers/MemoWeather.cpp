#include "pickers/MemoWeather.h"
#include "pickers/PickerPictures.h"

#include "ui/DialogKeys.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

struct WeatherRow {
  const char* code;
  const char* tooltip;
};

// Button n shows picture n and stores code n; the order is that of the weather code table.
const WeatherRow kWeather[MemoWeather::kWeatherCount] = {
    {"Sun", wxTRANSLATE("Mostly Sunny")},
    {"Sun_part_Cloud", wxTRANSLATE("Sunny and cloudy")},
    {"Sun_part_Rain", wxTRANSLATE("Sunny and rainy")},
    {"Sun_part_Snow", wxTRANSLATE("Sunny and snow")},
    {"Sun_then_Cloud", wxTRANSLATE("Sunny, then cloudy")},
    {"Sun_then_Rain", wxTRANSLATE("Sunny, then rainy")},
    {"Sun_then_Snow", wxTRANSLATE("Sunny, then snow")},
    {"Cloud", wxTRANSLATE("Cloudy")},
    {"Cloud_part_Sun", wxTRANSLATE("Cloudy and sunny")},
    {"Cloud_part_Rain", wxTRANSLATE("Cloudy and rainy")},
    {"Cloud_part_Snow", wxTRANSLATE("Cloudy and snow")},
    {"Cloud_then_Sun", wxTRANSLATE("Cloudy, then sunny")},
    {"Cloud_then_Rain", wxTRANSLATE("Cloudy, then rainy")},
    {"Cloud_then_Snow", wxTRANSLATE("Cloudy, then snow")},
    {"Rain", wxTRANSLATE("Rain")},
    {"Rain_part_Sun", wxTRANSLATE("Rain and sunny")},
    {"Rain_part_Cloud", wxTRANSLATE("Rain and cloudy")},
    {"Rain_part_Snow", wxTRANSLATE("Rain and snow")},
    {"Rain_then_Sun", wxTRANSLATE("Rain, then sunny")},
    {"Rain_then_Cloud", wxTRANSLATE("Rain, then cloudy")},
    {"Rain_then_Snow", wxTRANSLATE("Rain, then snow")},
    {"Snow", wxTRANSLATE("Snow")},
    {"Snow_part_Sun", wxTRANSLATE("Snow and sunny")},
    {"Snow_part_Cloud", wxTRANSLATE("Snow and cloudy")},
    {"Snow_part_Rain", wxTRANSLATE("Snow and rainy")},
    {"Snow_then_Sun", wxTRANSLATE("Snow, then sunny")},
    {"Snow_then_Cloud", wxTRANSLATE("Snow, then cloudy")},
    {"Snow_then_Rain", wxTRANSLATE("Snow, then rainy")},
    {"Bigsnow", wxTRANSLATE("Many snow")},
    {"Bigrain", wxTRANSLATE("Storms")},
};

struct WeatherIds {
  wxWindowID buttons[MemoWeather::kWeatherCount];
  WeatherIds() {
    for (wxWindowID& id : buttons) id = wxNewId();
  }
};

const WeatherIds kButtonIds;
const wxWindowID ID_BUTTON3 = wxNewId();
const wxWindowID ID_BUTTON2 = wxNewId();
const wxWindowID ID_PANEL1 = wxNewId();

}  // namespace

MemoWeather::MemoWeather(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Weather"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
         "wxID_ANY");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* gridRow = new wxBoxSizer(wxHORIZONTAL);
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, m_panel, _("Select the weather"));
  auto* grid = new wxGridSizer(5, 7, 0, 0);
  for (int n = 0; n < kWeatherCount; ++n) {
    const wxString picture = wxString::Format("share/tavimor/res/weather/weather%02d.png", n + 1);
    m_weatherButtons[n] =
        new wxBitmapButton(m_panel, kButtonIds.buttons[n], LoadButtonPicture(picture), wxDefaultPosition,
                           wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                           wxString::Format("ID_BITMAPBUTTON%d", n + 1));
    m_weatherButtons[n]->SetToolTip(wxGetTranslation(kWeather[n].tooltip));
    grid->Add(m_weatherButtons[n], 1, wxALIGN_BOTTOM, 0);
  }
  box->Add(grid, 1, wxALL | wxEXPAND, 5);
  gridRow->Add(box, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(gridRow, 1, wxALL | wxEXPAND, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  buttonRow->AddStretchSpacer(1);
  m_noWeatherButton = new wxButton(m_panel, ID_BUTTON3, _("Not record the weather"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON3");
  buttonRow->Add(m_noWeatherButton, 0, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_BOTTOM, 5);
  m_cancelButton = new wxButton(m_panel, ID_BUTTON2, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON2");
  buttonRow->Add(m_cancelButton, 0, wxALL | wxALIGN_BOTTOM, 5);
  panelSizer->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

  m_panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);

  for (int n = 0; n < kWeatherCount; ++n)
    Bind(wxEVT_BUTTON, &MemoWeather::OnWeatherButton, this, kButtonIds.buttons[n]);
  Bind(wxEVT_BUTTON, &MemoWeather::OnNoWeather, this, ID_BUTTON3);
  Bind(wxEVT_BUTTON, &MemoWeather::OnCancel, this, ID_BUTTON2);
  // Mouse events do not travel up to the dialog, so the right click is caught on the panel itself.
  m_panel->Bind(wxEVT_RIGHT_DOWN, &MemoWeather::OnRightDown, this);
}

MemoWeather::~MemoWeather() = default;

void MemoWeather::OnWeatherButton(wxCommandEvent& event) {
  for (int n = 0; n < kWeatherCount; ++n) {
    if (event.GetId() == kButtonIds.buttons[n]) {
      m_result = kWeather[n].code;
      Accept();
      return;
    }
  }
}

void MemoWeather::OnNoWeather(wxCommandEvent&) {
  m_result.clear();
  m_resultWord = "OK";
  Close(false);
}

void MemoWeather::OnCancel(wxCommandEvent&) {
  m_resultWord = "Cancel";
  Close(false);
}

void MemoWeather::OnRightDown(wxMouseEvent&) {
  m_resultWord = "Cancel";
  Close(false);
}

void MemoWeather::Accept() {
  m_resultWord = "OK";
  Close(false);
}
