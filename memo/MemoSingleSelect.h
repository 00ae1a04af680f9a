#pragma once
// The record chooser: one record out of several, picked by its time. The row the user clicks,
// double-clicks, moves to with a key or presses Enter on chooses (there is no confirming button);
// the close box chooses nothing. Row n stands for
// the n-th given record, whatever the rows say.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;

class MemoSingleSelect : public wxDialog {
 public:
  MemoSingleSelect(const wxArrayString& recordLines, wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~MemoSingleSelect() override;

  bool m_chosen = false;
  wxString m_result;  // the chosen record line, unchanged

  static const long ID_PANEL1;
  static const long ID_LISTBOX;

 private:
  void Choose(int row);

  Index m_index;
  wxArrayString m_candidates;
  wxArrayString m_shownTimes;
  wxListBox* m_list = nullptr;
};
