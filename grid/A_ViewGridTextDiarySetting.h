#pragma once
// The settings dialog of the grid day table viewer: frame and cell sizes, the cell colour, the
// characters per line and the lines per record by the number of records of a day, what a left and
// a right click on a cell opens, and whether the table shows the full year. Filled by the opener;
// "OK" hands back 13 key=value lines.

#include "grid/GridSettingsDialog.h"

class wxCheckBox;

class A_ViewGridTextDiarySetting : public GridSettingsDialog {
 public:
  // The dialog is always made with its own id at the default position and size.
  explicit A_ViewGridTextDiarySetting(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~A_ViewGridTextDiarySetting() override;

  // Shows the values of the viewer's keys in the lines: a field whose key no line holds is emptied;
  // the cell colour and the present size keep their former values then.
  void SetValues(const wxArrayString& lines);

  wxCheckBox* m_compression = nullptr;
  wxTextCtrl* m_cellWidthField = nullptr;
  wxTextCtrl* m_cellHeightField = nullptr;
  wxTextCtrl* m_wordSizeField = nullptr;
  wxTextCtrl* m_lineSizeFields[4] = {nullptr, nullptr, nullptr, nullptr};  // one, two, three, four or more

 private:
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
};
