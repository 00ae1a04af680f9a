#pragma once
// The fixed-phrase chooser: offers the texts its caller hands in and returns the one picked. The
// first selection (a click, an arrow key or a double click) picks and closes.

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxPanel;

class MemoFinite : public wxDialog {
 public:
  MemoFinite(const wxArrayString& phrases, wxWindow* parent, wxWindowID id = wxID_ANY,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~MemoFinite() override;

  bool m_chosen = false;
  wxString m_result;

 private:
  void OnSelect(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxArrayString m_phrases;  // the non-empty texts handed in; row i shows element i
  wxPanel* m_panel = nullptr;
  wxListBox* m_list = nullptr;
  wxButton* m_cancelButton = nullptr;
};
