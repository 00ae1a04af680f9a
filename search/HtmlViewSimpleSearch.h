#pragma once
// "Simple Search": narrows the opener's records by a date range, keywords (all of, any of) and
// words of the diary text. "Search" leaves the matching records and the new condition, sets m_ok
// and closes; "Cancel" and the close box leave m_ok false. The dialog presets itself from the
// opener's last condition and writes no file.

#include "search/SearchDialog.h"

class wxButton;
class wxPanel;

class HtmlViewSimpleSearch : public SearchDialog {
 public:
  // Created with any id at the default position whatever id, position and size are given.
  HtmlViewSimpleSearch(const wxString& lastCondition, const wxArrayString& records, wxWindow* parent,
                       wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
  // The dialog reads the records it is given while it lives: a temporary list would be gone.
  HtmlViewSimpleSearch(const wxString& lastCondition, wxArrayString&& records, wxWindow* parent,
                       wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize) = delete;
  ~HtmlViewSimpleSearch() override;

 private:
  void BuildControls();

  wxPanel* m_panel = nullptr;
  wxButton* m_searchButton = nullptr;
  wxButton* m_clearButton = nullptr;
  wxButton* m_cancelButton = nullptr;
};
