#pragma once
// "One Click Search": lists the saved searches by name; one click on a name (or the first move of
// the selection with the keyboard) picks that search and closes. m_chosen is true when the picked
// entry has a condition, which is then in m_condition; "Cancel" and the close box pick nothing.
// The opener reads the saved-search lines, hands them over with SetList and applies the condition.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxPanel;

class P_ViewOneCleckSearch : public wxDialog {
 public:
  // Position and size are not used: the dialog opens at the default position, 180 by 300.
  P_ViewOneCleckSearch(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
  ~P_ViewOneCleckSearch() override;

  // Fills the list from saved-search lines (name, U+0007, condition, U+0007).
  void SetList(const wxArrayString& lines);

  bool m_chosen = false;
  wxString m_condition;

 private:
  void OnCancel(wxCommandEvent& event);
  void Pick(int item);

  Index m_index;
  wxArrayString m_names;
  wxArrayString m_conditions;

  wxPanel* m_panel = nullptr;
  wxListBox* m_list = nullptr;
  wxButton* m_cancelButton = nullptr;
};

// Runs the one-click search over saved-search lines and releases the dialog. Returns true with
// the picked condition when an entry with a condition was picked.
bool PickSavedSearch(wxWindow* parent, const wxArrayString& lines, wxString& condition);
