#pragma once
// The almanac's settings dialog: frame size, cell size and the number of shown years. It follows
// the viewers' settings-dialog convention: filled by SetValues from the setting lines and the
// present-size lines, it hands back five key=value lines after "OK" and stores nothing itself.

#include "viewers/SettingsDialog.h"

class wxNotebook;
class wxTextCtrl;

class A_SaijikiSetting : public SettingsDialog {
 public:
  // The dialog is always made with its own id at the default position and size.
  explicit A_SaijikiSetting(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize);

  // Fills the five fields from key=value lines (a field that no line fills is emptied) and takes
  // the present size from the present-size lines (kept when no line holds them).
  void SetValues(const wxArrayString& lines);

  wxNotebook* m_notebook = nullptr;
  wxTextCtrl* m_cellWidthField = nullptr;
  wxTextCtrl* m_cellHeightField = nullptr;
  wxTextCtrl* m_periodField = nullptr;

 private:
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
};
