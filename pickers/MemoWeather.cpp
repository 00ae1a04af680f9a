/*
 * Builds the weather picker: a grid of picture buttons, one for each entry of
 * record::kWeatherCodes, with a "no weather" button and Cancel below it. Each button's picture and
 * tooltip come from record's tables by the button's index. The weather buttons' ids come from a
 * table filled once at static initialisation. A weather button stores its code in m_result and
 * sets m_resultWord to "OK" through Accept. "No weather" clears m_result and also says "OK".
 * Cancel, or a right click on the panel, says "Cancel" and leaves m_result as it was. All four
 * paths close the dialog with Close(false).
 */
#include "pickers/MemoWeather.h"

#include "engine/RecordFormat.h"
#include "ui/Buttons.h"

#include "ui/DialogKeys.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

// Holds one window id per weather button, each taken from wxNewId when the table is built;
// OnWeatherButton maps a pressed id back to its index through this table.
struct WeatherIds {
  wxWindowID buttons[MemoWeather::kWeatherCount];
  WeatherIds() {
    for (wxWindowID& id : buttons) id = wxNewId();
  }
};

const WeatherIds kButtonIds;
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
  // The grid has 5 rows by 7 columns, which gives 35 cells for the weather buttons.
  auto* grid = new wxGridSizer(5, 7, 0, 0);
  for (int n = 0; n < kWeatherCount; ++n) {
    // Picture numbers start at 1 while the code table starts at 0: button n = 0 shows picture 1
    // and returns kWeatherCodes[0].code.
    const wxString picture = "weather/" + record::WeatherPictureName(n + 1);
    m_weatherButtons[n] =
        ui::PictureButton(m_panel, kButtonIds.buttons[n], picture, wxString::Format("ID_BITMAPBUTTON%d", n + 1),
                          wxGetTranslation(record::kWeatherCodes[n].tooltip));
    grid->Add(m_weatherButtons[n], 1, wxALIGN_BOTTOM, 0);
  }
  box->Add(grid, 1, wxALL | wxEXPAND, 5);
  gridRow->Add(box, 1, wxALL | wxEXPAND, 5);
  panelSizer->Add(gridRow, 1, wxALL | wxEXPAND, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  buttonRow->AddStretchSpacer(1);
  m_noWeatherButton = ui::NamedButton(m_panel, wxID_ANY, _("Not record the weather"), "ID_BUTTON3");
  buttonRow->Add(m_noWeatherButton, 0, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_BOTTOM, 5);
  m_cancelButton = ui::NamedButton(m_panel, wxID_ANY, _("Cancel"), "ID_BUTTON2");
  buttonRow->Add(m_cancelButton, 0, wxALL | wxALIGN_BOTTOM, 5);
  panelSizer->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

  m_panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);

  for (int n = 0; n < kWeatherCount; ++n)
    Bind(wxEVT_BUTTON, &MemoWeather::OnWeatherButton, this, kButtonIds.buttons[n]);
  // These two buttons have wxID_ANY ids, so their handlers are bound on the buttons themselves
  // rather than on the dialog by id.
  m_noWeatherButton->Bind(wxEVT_BUTTON, &MemoWeather::OnNoWeather, this);
  m_cancelButton->Bind(wxEVT_BUTTON, &MemoWeather::OnCancel, this);
  // Mouse events do not travel up to the dialog, so the right click is caught on the panel itself.
  m_panel->Bind(wxEVT_RIGHT_DOWN, &MemoWeather::OnRightDown, this);
}

MemoWeather::~MemoWeather() = default;

void MemoWeather::OnWeatherButton(wxCommandEvent& event) {
  for (int n = 0; n < kWeatherCount; ++n) {
    if (event.GetId() == kButtonIds.buttons[n]) {
      m_result = record::kWeatherCodes[n].code;
      Accept();
      return;
    }
  }
}

void MemoWeather::OnNoWeather(wxCommandEvent&) {
  // An empty m_result together with "OK" tells the caller to record no weather.
  m_result.clear();
  m_resultWord = "OK";
  Close(false);
}

void MemoWeather::OnCancel(wxCommandEvent&) {
  // m_result is left untouched, so the caller must check m_resultWord before reading it.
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
