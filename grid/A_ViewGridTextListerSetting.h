#pragma once
// The settings dialog of the grid list viewer: frame size, the row highlight colour, what a left
// and a right click on a row opens, the widths of its three columns and what the "Contents" column
// shows. Filled by the opener; "OK" hands back nine key=value lines, or tells which width it cannot
// take and stays.

#include "grid/GridSettingsDialog.h"


class A_ViewGridTextListerSetting : public GridSettingsDialog {
 public:
  // The dialog is always made with its own id at the default position and size.
  explicit A_ViewGridTextListerSetting(wxWindow* parent, wxWindowID id = wxID_ANY,
                                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~A_ViewGridTextListerSetting() override;

  // Takes the values of the viewer's keys and the present size from key=value lines (a key that no
  // line holds keeps its former value) and shows them.
  void SetValues(const wxArrayString& lines);

  ValueRadioGroup m_contents;
  // "Size of cell": the widths of the number, "Date" and "Contents" columns.
  wxTextCtrl* m_numberWidthField = nullptr;
  wxTextCtrl* m_dateWidthField = nullptr;
  wxTextCtrl* m_contentsWidthField = nullptr;

  // The values as last handed in.
  wxString m_leftClickValue;
  wxString m_rightClickValue;
  wxString m_contentsValue;
  wxString m_frameWidth;
  wxString m_frameHeight;
  wxString m_numberWidth;
  wxString m_dateWidth;
  wxString m_contentsWidth;

 private:
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
};
