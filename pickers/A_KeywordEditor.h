#pragma once
// The keyword list editor: the diary's keyword list as plain text, one keyword per line. "OK"
// writes the non-empty lines as the list, keeps them in m_keywords and sets m_chosen; "Cancel"
// and the close box write nothing. When the list cannot be written the editor says so and stays
// open with the user's text, m_chosen left false. Cancel, Escape and the close box first ask
// about a list changed since it was read (Yes saves it as OK does, No drops it, Cancel stays).
// "Add a keyword previously used" never adds a keyword holding a byte that is no UTF-8: the status
// line below the list names those it left out and their records.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxBitmapButton;
class wxButton;
class wxCloseEvent;
class wxNotebook;
class wxPanel;
class wxTextCtrl;

class A_KeywordEditor : public wxDialog {
 public:
  A_KeywordEditor(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
  ~A_KeywordEditor() override;

  bool m_chosen = false;
  wxArrayString m_keywords;

 private:
  void FillKeywordText();
  // The keywords of the text: its non-empty lines.
  wxArrayString TypedKeywords() const;
  bool SaveList();
  void OnClose(wxCloseEvent& event);
  void OnClearText(wxCommandEvent& event);
  void OnAddUsedKeywords(wxCommandEvent& event);
  // Shows a status text below the list (wrapped, and scrolled where it is long), or hides the empty.
  void ShowStatus(const wxString& text);
  void OnCancel(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  Index m_index;
  wxArrayString m_savedKeywords;  // the list as the file holds it
  wxNotebook* m_notebook = nullptr;
  wxPanel* m_page = nullptr;
  wxBitmapButton* m_clearButton = nullptr;
  wxButton* m_addUsedButton = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxTextCtrl* m_status = nullptr;  // what the last "add used" left out; hidden otherwise
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;
};
