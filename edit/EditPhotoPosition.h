#pragma once
// The picture position dialog of the record edit frame: left, centre or right, for the clicked
// record only or for every record shown. A record whose picture is too large for the side is
// offered the centre only, while the choice is for that record alone. The caller reads m_ok, then
// m_position ("L", "C" or "R", or the text it gave) and m_scope ("Only" or "All").

#include <wx/dialog.h>

class wxMouseEvent;
class wxRadioBox;
class wxRadioButton;

class EditPhotoPosition : public wxDialog {
 public:
  EditPhotoPosition(const wxString& position, bool centerOnly, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~EditPhotoPosition() override;

  wxString m_position;
  wxString m_scope = "Only";
  bool m_ok = false;
  bool m_centerOnly = false;

  wxRadioBox* m_area = nullptr;
  wxRadioButton* m_left = nullptr;
  wxRadioButton* m_center = nullptr;
  wxRadioButton* m_right = nullptr;

  static const long ID_PANEL1;
  static const long ID_RADIOBOX_AREA;
  static const long ID_RADIOBUTTON1;
  static const long ID_RADIOBUTTON2;
  static const long ID_RADIOBUTTON3;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

 private:
  // The centre only, Left and Right usable only when the choice is for every record.
  void HoldToCenter();

  void OnScope(wxCommandEvent& event);
  void OnLeft(wxCommandEvent& event);
  void OnCenter(wxCommandEvent& event);
  void OnRight(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnRightDown(wxMouseEvent& event);
};
