#pragma once
// What the settings dialogs of the three grid viewers share, on top of the settings-dialog
// convention: the two groups of click actions ("Mouse left button single click", "Mouse right
// button single click"), radio groups that stand for stored values, and the "Background color of
// cell" box whose picture button runs the colour dialog.

#include "viewers/SettingsDialog.h"

#include <wx/string.h>

#include <vector>

class wxBitmapButton;
class wxBoxSizer;
class wxNotebook;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;

// Radio buttons of one group, each standing for a stored value. A value no button stands for
// selects the fall-back button; the selected button gives its value back.
class ValueRadioGroup {
 public:
  struct Choice {
    wxString label;      // translated
    const char* name;    // the button's window name
    const char* value;   // the stored value
  };

  // The buttons in a row (a new row after `perRow` buttons) inside a titled box on `page`.
  wxSizer* Build(wxWindow* page, const wxString& title, const std::vector<Choice>& choices, size_t fallback,
                 size_t perRow = 0);
  void Select(const wxString& value);
  wxString Value() const;
  wxRadioButton* Button(size_t i) const { return m_buttons[i]; }

 private:
  std::vector<wxRadioButton*> m_buttons;
  std::vector<wxString> m_values;
  size_t m_fallback = 0;
};

class GridSettingsDialog : public SettingsDialog {
 public:
  ValueRadioGroup m_leftClick;    // falls back to "Memo"
  ValueRadioGroup m_rightClick;   // falls back to "MultiViewer"
  wxNotebook* m_notebook = nullptr;
  wxTextCtrl* m_colourField = nullptr;
  wxBitmapButton* m_colourButton = nullptr;
  wxString m_customColours;  // the custom colour list that the colour button last read
  wxString m_cellColour;     // the cell colour last handed in or chosen

 protected:
  GridSettingsDialog(wxWindow* parent);

  // The notebook "ID_NOTEBOOK1" with its one page "ID_PANEL1" in two columns of boxes; the left
  // column starts with "Size of frame" and the two click groups.
  struct Page {
    wxWindow* page;
    wxBoxSizer* left;
    wxBoxSizer* right;
  };
  Page BeginPage();
  // Lays the page out under the tab `label`, with the row of "Set default", "Cancel" and "OK" under
  // the notebook.
  void EndPage(const Page& page, const wxString& label);
  // "Mouse left button single click" over "Mouse right button single click".
  void BuildClickBoxes(wxWindow* page, wxSizer* column);
  // "Background color of cell": "Color code:", its field and the picture button that picks it.
  wxSizer* BuildColourBox(wxWindow* page);
  // "Size of cell": "Width:" and "Hight:" with their fields in one row.
  wxSizer* BuildCellSizeBox(wxWindow* page, wxTextCtrl** widthField, wxTextCtrl** heightField);
  // A row of a label and its single-line field, added to `box`; returns the field.
  static wxTextCtrl* AddLabelledField(wxWindow* page, wxSizer* box, const char* labelName, const wxString& label,
                                      const char* fieldName);
  // Shows the cell colour in the colour field.
  void ShowCellColour(const wxString& colour);

  void OnPickColour(wxCommandEvent& event);
};
