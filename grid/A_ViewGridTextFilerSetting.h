#pragma once
// The settings dialog of the grid year table viewer: frame and cell sizes, the cell colour, the
// characters per line and lines per cell, what a left and a right click on a cell opens and what a
// cell shows. Filled by the opener; "OK" hands back ten key=value lines, the whole settings family
// of the viewer.

#include "grid/GridSettingsDialog.h"


class A_ViewGridTextFilerSetting : public GridSettingsDialog {
 public:
  // The dialog is always made with its own id at the default position and size.
  explicit A_ViewGridTextFilerSetting(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~A_ViewGridTextFilerSetting() override;

  // Takes the values of the viewer's keys and the present size from key=value lines (a key that no
  // line holds keeps its former value) and shows them.
  void SetValues(const wxArrayString& lines);

  wxTextCtrl* m_cellWidthField = nullptr;
  wxTextCtrl* m_cellHeightField = nullptr;
  wxTextCtrl* m_wordSizeField = nullptr;
  wxTextCtrl* m_lineSizeField = nullptr;
  ValueRadioGroup m_contents;

  // The values as last handed in.
  wxString m_cellWidth, m_cellHeight, m_wordSize, m_lineSize;
  wxString m_leftClickValue, m_rightClickValue, m_contentsValue, m_frameWidth, m_frameHeight;

 private:
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
};
