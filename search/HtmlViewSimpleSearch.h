#pragma once
// "Simple Search": narrows the opener's records by a date range, keywords (all of, any of) and
// words of the diary text. "Search" leaves the matching records in m_hits (in their given order)
// and the new condition in m_condition, sets m_ok and closes; "Cancel" and the close box leave
// m_ok false. The dialog presets itself from the opener's last condition and writes no file.

#include "engine/Index.h"
#include "search/SearchFields.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxPanel;
class wxStaticText;

class HtmlViewSimpleSearch : public wxDialog {
 public:
  // Created with any id at the default position whatever id, position and size are given.
  HtmlViewSimpleSearch(const wxString& lastCondition, const wxArrayString& records, wxWindow* parent,
                       wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
  ~HtmlViewSimpleSearch() override;

  bool m_ok = false;
  wxArrayString m_hits;
  wxArrayString m_conditionParts;
  wxString m_condition;

  // Builds the condition from the controls (m_conditionParts, m_condition) and returns its hits.
  wxArrayString RunSearch();
  void ApplyCondition(const wxString& condition);
  wxString PickCalendarDate(const wxString& currentText);
  void ClearControls();

 private:
  void BuildControls();
  void BindHandlers();
  void OnStartDateCalendar(wxCommandEvent& event);
  void OnEndDateCalendar(wxCommandEvent& event);
  void OnClearKeyAll(wxCommandEvent& event);
  void OnClearKeyAny(wxCommandEvent& event);
  void OnSearch(wxCommandEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;
  wxArrayString m_records;
  wxArrayString m_keywords;

  wxPanel* m_panel = nullptr;
  SearchFields m_fields;
  wxStaticText* m_info = nullptr;
  wxButton* m_searchButton = nullptr;
  wxButton* m_clearButton = nullptr;
  wxButton* m_cancelButton = nullptr;
};
