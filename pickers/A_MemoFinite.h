#pragma once
// The fixed-phrase picker of the memo window: lists the names of the diary's fixed phrases and
// returns the picked entry's text as stored (U+0008 where the phrase breaks a line). The first
// selection picks and closes.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxPanel;

class A_MemoFinite : public wxDialog {
 public:
  A_MemoFinite(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~A_MemoFinite() override;

  bool m_chosen = false;
  wxString m_result;

 private:
  void OnSelect(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;
  wxArrayString m_entries;  // the list lines as read; row i of the list box is entry i
  wxPanel* m_panel = nullptr;
  wxListBox* m_list = nullptr;
  wxButton* m_cancelButton = nullptr;
};
