#pragma once
// The weather picker: 30 picture buttons, one per weather code, plus "no weather" and Cancel.
// The caller reads m_resultWord ("OK" or "Cancel"; empty when closed by the close box) and, on
// "OK", takes m_result as the record's weather (empty means no weather).

#include "engine/RecordFormat.h"

#include <wx/dialog.h>

class wxBitmapButton;
class wxButton;
class wxMouseEvent;
class wxPanel;

class MemoWeather : public wxDialog {
 public:
  MemoWeather(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  ~MemoWeather() override;

  static constexpr int kWeatherCount = record::kWeatherCount;

  wxString m_result;
  wxString m_resultWord;

 private:
  void OnWeatherButton(wxCommandEvent& event);
  void OnNoWeather(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void Accept();

  wxPanel* m_panel = nullptr;
  wxBitmapButton* m_weatherButtons[kWeatherCount] = {};
  wxButton* m_noWeatherButton = nullptr;
  wxButton* m_cancelButton = nullptr;
};
