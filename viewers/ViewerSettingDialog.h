#pragma once
// The settings dialogs of the diary viewer and the Toki viewer: one implementation. Both set the
// viewer's frame size, a page design picked from the built-in and the user's design lists, and how
// pages show the moon age and the weather pictures (settings shared by every viewer's pages). The
// Toki viewer's dialog also sets the number of records per page, and offers only the built-in
// designs in its default-design list.

#include "viewers/SettingsDialog.h"

class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxRadioButton;
class wxSpinCtrl;

class ViewerSettingDialog : public SettingsDialog {
 public:
  // Fills the controls from key=value lines and reads both design lists anew, nothing picked.
  void SetValues(const wxArrayString& lines);

  wxArrayString m_defaultDesignLines;  // the design lines behind the default-design list
  wxArrayString m_userDesignLines;     // the design lines behind the user-design list

  wxNotebook* m_notebook = nullptr;
  wxComboBox* m_defaultDesigns = nullptr;
  wxComboBox* m_userDesigns = nullptr;
  wxSpinCtrl* m_step = nullptr;  // records per page; the Toki viewer's dialog only
  wxRadioButton* m_moonImage = nullptr;
  wxRadioButton* m_moonText = nullptr;
  wxRadioButton* m_moonNone = nullptr;
  wxCheckBox* m_weatherTransparent = nullptr;

 protected:
  struct Kind {
    wxString pageName;
    FrameSizeKeys frameSize;
    const char* designKey;   // "ViewDiary_Design=" or "ViewToki_Design="
    bool withStep;           // the records-per-page box and its "VIEW_STEP=" line
    bool builtinDesignsOnly; // the default-design list without the user's designs
  };
  ViewerSettingDialog(wxWindow* parent, const Kind& kind);

 private:
  void BuildPage(wxWindow* page);
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  // The design line picked (the default-design list first), or the empty text.
  wxString ChosenDesign() const;

  const Kind m_kind;
};

// The diary viewer's dialog (page "Diary").
class P_SettingViewDiary : public ViewerSettingDialog {
 public:
  // The dialog is always made with its own id at the default position and size.
  explicit P_SettingViewDiary(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize);
};

// The Toki viewer's dialog (page "Toki Diary").
class P_SettingViewToki : public ViewerSettingDialog {
 public:
  explicit P_SettingViewToki(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize);
};

// The records-per-page value that the Toki viewer's dialog stores for the text of its box: the
// leading whole number, kept within 1 .. 20 (1 for a text without one).
int RecordsPerPageFromText(const wxString& text);
