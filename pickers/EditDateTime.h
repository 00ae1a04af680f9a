#pragma once
// The date and time picker for a record. It shows the given record time in a date picker and in
// hour, minute and second lists, with a list of whole hours that sets all three at once.
// "OK" returns the record time shown; "Release" is chosen too but sets m_released and returns no
// time (the caller then applies no new time); "Cancel" and the close box return nothing.

#include "engine/Index.h"

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxDatePickerCtrl;
class wxPanel;
class wxStaticText;

class EditDateTime : public wxDialog {
 public:
  EditDateTime(const wxString& initialTime, wxWindow* parent, wxWindowID id = wxID_ANY,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~EditDateTime() override;

  wxString m_result;       // after "OK": the record time shown
  bool m_chosen = false;   // true after "OK" or "Release"
  bool m_released = false; // true after "Release"

 private:
  void OnHourPreset(wxCommandEvent& event);
  void OnTimeChoice(wxCommandEvent& event);
  void OnRelease(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  Index m_index;
  wxPanel* m_panel = nullptr;
  wxDatePickerCtrl* m_datePicker = nullptr;
  wxChoice* m_wholeHourChoice = nullptr;
  wxChoice* m_hourChoice = nullptr;
  wxChoice* m_minuteChoice = nullptr;
  wxChoice* m_secondChoice = nullptr;
  wxStaticText* m_hourLabel = nullptr;
  wxStaticText* m_minuteLabel = nullptr;
  wxStaticText* m_secondLabel = nullptr;
  wxButton* m_releaseButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;
};
