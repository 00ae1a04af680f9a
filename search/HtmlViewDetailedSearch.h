#pragma once
// "Advanced Search": the simple search's date range, keywords and words, plus weather, weekday
// and hour-slot boxes and keywords to exclude. "Search" leaves the matching records and the new
// condition, sets m_ok and closes; "Cancel" and the close box leave m_ok false. The dialog also
// keeps the saved searches: a grid of named conditions that only "Save file" writes to
// search_list.cfg. Ending the dialog with rows the file does not hold, or loading a row over a
// condition typed into the controls, asks first.

#include "search/SearchCondition.h"
#include "search/SearchDialog.h"

#include <vector>

class wxButton;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxTextCtrl;

class HtmlViewDetailedSearch : public SearchDialog {
 public:
  // Created with any id at the default position whatever id, position and size are given.
  HtmlViewDetailedSearch(const wxString& lastCondition, const wxArrayString& records, wxWindow* parent,
                         wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);
  // The dialog reads the records it is given while it lives: a temporary list would be gone.
  HtmlViewDetailedSearch(const wxString& lastCondition, wxArrayString&& records, wxWindow* parent,
                         wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize) = delete;
  ~HtmlViewDetailedSearch() override;

  // Also unticks the boxes and empties the name field; the saved-search grid is left as it is.
  void ClearControls() override;
  // Fills the saved-search grid from search_list.cfg.
  void LoadSavedSearches();

 protected:
  SearchForm Form() const override;
  void ApplyForm(const SearchForm& form) override;
  bool MayEnd() override;

 private:
  void BuildControls();
  wxSizer* BuildMarkGroup(const wxString& title, int perRow, size_t first, size_t count);
  wxSizer* BuildPanelButtons();
  wxSizer* BuildSavedSearchGroup();
  wxSizer* BuildBottomRow();
  void BindSavedSearchHandlers();

  void OnGridLabelClick(wxGridEvent& event);
  void OnGridLabelDoubleClick(wxGridEvent& event);
  void OnSaveInDb(wxCommandEvent& event);
  void OnOverrideOnDb(wxCommandEvent& event);
  void OnDeleteFromDb(wxCommandEvent& event);
  void SaveSavedSearches(wxCommandEvent& event);

  // Writes the grid to the file and reports in the info text; false when the file was not written.
  bool WriteSavedSearches();
  // Appends a row of the name field and the condition of the controls.
  void AddEnteredRow();
  // The grid's rows as they stand.
  std::vector<SavedSearch> Rows() const;
  // The name field and the condition of the controls.
  SavedSearch Entered() const;

  // The row of the saved-search grid that a label click chose, while the grid still selects it.
  bool HasChosenRow() const;
  void EndCellEdit();
  void EnableRowButtons(bool enable);
  void PutRow(int row, const wxString& name, const wxString& condition);

  wxString m_savedSearchName;
  int m_selectedRow = -1;
  // The rows as the file holds them (read or written), or as the user chose to drop their changes.
  std::vector<SavedSearch> m_rowsKept;
  // What the controls were last given: the opener's condition, a loaded or added row, "Clear".
  SavedSearch m_lastGiven;

  wxPanel* m_panel = nullptr;
  wxTextCtrl* m_nameField = nullptr;
  std::vector<wxCheckBox*> m_markBoxes;  // parallel to MarkBoxes()
  wxButton* m_findButton = nullptr;
  wxButton* m_clearButton = nullptr;
  wxButton* m_overrideButton = nullptr;
  wxButton* m_saveInDbButton = nullptr;
  wxButton* m_deleteButton = nullptr;
  wxGrid* m_grid = nullptr;
  wxButton* m_searchButton = nullptr;
  wxButton* m_saveFileButton = nullptr;
  wxButton* m_cancelButton = nullptr;
};
