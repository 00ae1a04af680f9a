#pragma once
// The memo settings dialog: what a new record starts with (keywords, title, text, picture size and
// position), the portrait of the photo frame, the encoding of "Open Text" and the frame size of a
// new memo window. Unlike the viewers' dialogs it loads the settings itself when it is built, and
// "OK" stores its ten lines itself before the opener takes them as its copy of the settings.
// Picking a portrait picture writes the three portrait files at once, whatever the outcome. Return
// takes "OK".

#include "ui/PositionRadios.h"
#include "ui/SettingsDialog.h"

#include <wx/arrstr.h>

class wxBitmapButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxNotebook;
class wxRadioButton;
class wxSpinButton;
class wxSpinEvent;
class wxStaticBitmap;

class A_TavimorMemoSetting : public SettingsDialog {
 public:
  // Always a child of the parent with its own id, at the default position and size.
  explicit A_TavimorMemoSetting(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize);
  ~A_TavimorMemoSetting() override;

  // Fills the controls from key=value lines: a line belongs to the first of the dialog's keys it
  // contains anywhere, a later line wins, and a key that no line holds keeps its former value.
  void SetValues(const wxArrayString& lines);

  // The values the last SetValues left (the stored texts of the keys).
  struct StoredValues {
    wxString frameWidth, frameHeight;
    wxString imageSizeFix, imageSizeMax, imageSizeMin;
    wxString portrait, portraitPath;
    wxString startImagePosition, startImageSize;
    wxString startKeyword, startText, startTitle;
    wxString textEncoding;
  };
  StoredValues m_stored;
  wxArrayString m_keywords;   // the keyword list, row i of the list box is keyword i
  int m_startSize = 0;        // the start picture size that the arrows step
  int m_sizeMax = 0;
  int m_sizeFix = 0;          // above it the picture is centred
  int m_sizeMin = 0;
  wxString m_position;        // the start position last chosen, or the stored one
  wxString m_encoding;        // the encoding "OK" stores

  wxNotebook* m_notebook = nullptr;
  wxListBox* m_keywordList = nullptr;
  wxCheckBox* m_portraitCheck = nullptr;
  wxTextCtrl* m_portraitPathField = nullptr;
  wxComboBox* m_encodingBox = nullptr;
  wxTextCtrl* m_titleField = nullptr;
  wxTextCtrl* m_sentenceField = nullptr;
  wxTextCtrl* m_sizeField = nullptr;
  wxSpinButton* m_sizeSpin = nullptr;
  wxRadioButton* m_left = nullptr;
  wxRadioButton* m_center = nullptr;
  wxRadioButton* m_right = nullptr;

 private:
  wxSizer* BuildKeywordColumn(wxWindow* page);
  wxSizer* BuildPortraitBox(wxWindow* page);
  wxSizer* BuildEncodingBox(wxWindow* page);
  wxSizer* BuildStartBox(wxWindow* page);

  void TakeValues(const wxArrayString& lines);
  void ShowValues();
  void EnforcePositionForSize();
  ui::PositionRadios Radios() const { return {m_left, m_center, m_right}; }
  void StepStartSize(bool up);
  wxArrayString CollectLines() const;

  void OnKeywordClear(wxCommandEvent& event);
  void OnOpenPortraitImage(wxCommandEvent& event);
  void OnEncodingSelected(wxCommandEvent& event);
  void OnSizeSpinUp(wxSpinEvent& event);
  void OnSizeSpinDown(wxSpinEvent& event);
  void OnPositionLeft(wxCommandEvent& event);
  void OnPositionCenter(wxCommandEvent& event);
  void OnPositionRight(wxCommandEvent& event);
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
};
