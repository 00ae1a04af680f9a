#pragma once
// "Advanced Search": the simple search's date range, keywords and words, plus weather, weekday
// and hour-slot boxes and keywords to exclude. "Search" leaves the matching records in m_hits and
// the new condition in m_condition, sets m_ok and closes; "Cancel" and the close box leave m_ok
// false. The dialog also keeps the saved searches: a grid of named conditions that only
// "Save file" writes to search_list.cfg.

#include "engine/Index.h"
#include "search/SearchFields.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxButton;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class HtmlViewDetailedSearch : public wxDialog {
 public:
  // Created with any id at the default position whatever id, position and size are given.
  HtmlViewDetailedSearch(const wxString& lastCondition, const wxArrayString& records, wxWindow* parent,
                         wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);
  ~HtmlViewDetailedSearch() override;

  bool m_ok = false;
  wxArrayString m_hits;
  wxArrayString m_conditionParts;
  wxString m_condition;

  // Builds the condition from the controls (m_conditionParts, m_condition) and returns its hits.
  wxArrayString RunSearch();
  void ApplyCondition(const wxString& condition);
  wxString PickCalendarDate(const wxString& currentText);
  void ClearControls();
  // Fills the saved-search grid from search_list.cfg.
  void LoadSavedSearches();

 private:
  void BuildControls();
  wxSizer* BuildMarkGroup(const wxString& title, int perRow, size_t first, size_t count);
  wxSizer* BuildPanelButtons();
  wxSizer* BuildSavedSearchGroup();
  wxSizer* BuildBottomRow();
  void BindHandlers();

  void OnStartDateCalendar(wxCommandEvent& event);
  void OnEndDateCalendar(wxCommandEvent& event);
  void OnClearKeyAll(wxCommandEvent& event);
  void OnClearKeyAny(wxCommandEvent& event);
  void OnClearKeyNot(wxCommandEvent& event);
  void OnSearch(wxCommandEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  void OnGridLabelClick(wxGridEvent& event);
  void OnGridLabelDoubleClick(wxGridEvent& event);
  void OnSaveInDb(wxCommandEvent& event);
  void OnOverrideOnDb(wxCommandEvent& event);
  void OnDeleteFromDb(wxCommandEvent& event);
  void SaveSavedSearches(wxCommandEvent& event);

  // The row of the saved-search grid that a label click chose, while the grid still selects it.
  bool HasChosenRow() const;
  void EndCellEdit();
  void EnableRowButtons(bool enable);
  void PutRow(int row, const wxString& name, const wxString& condition);

  Index m_index;
  wxArrayString m_records;
  wxArrayString m_keywords;
  wxString m_savedSearchName;
  int m_selectedRow = -1;

  wxPanel* m_panel = nullptr;
  wxTextCtrl* m_nameField = nullptr;
  std::vector<wxCheckBox*> m_markBoxes;  // parallel to MarkBoxes()
  SearchFields m_fields;
  wxButton* m_findButton = nullptr;
  wxButton* m_clearButton = nullptr;
  wxButton* m_overrideButton = nullptr;
  wxButton* m_saveInDbButton = nullptr;
  wxButton* m_deleteButton = nullptr;
  wxGrid* m_grid = nullptr;
  wxStaticText* m_info = nullptr;
  wxButton* m_searchButton = nullptr;
  wxButton* m_saveFileButton = nullptr;
  wxButton* m_cancelButton = nullptr;
};
