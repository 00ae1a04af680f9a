#pragma once
// The keyword dialog of the record edit frame: the diary's keyword list, any number of items
// selected, for the clicked record only or for every record shown. The caller reads m_ok, then
// m_result (each selected keyword followed by ",", in list order; empty clears) and m_scope.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;
class wxRadioBox;

class EditKeyword : public wxDialog {
 public:
  EditKeyword(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  ~EditKeyword() override;

  wxString m_result;
  wxString m_scope;
  bool m_ok = false;

  wxRadioBox* m_area = nullptr;
  wxListBox* m_list = nullptr;

  static const long ID_PANEL1;
  static const long ID_RADIOBOX_AREA;
  static const long ID_LISTBOX_KEYWORD;
  static const long ID_BUTTON_CLEAR;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

 private:
  void BuildResult();

  void OnScope(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnListDoubleClick(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;
  wxArrayString m_keywords;
};
