#pragma once
// The fixed-phrase list editor: the stored list in a two-column grid (name, text), two fields to
// edit one row, and "Save file", which writes the whole grid to the diary's list and closes. In
// the grid a line break of a text shows as ";", in the text field as a real line break.
// When the list cannot be written the editor says so and stays open with the user's edits.
// A click that loads another row, Clear, Cancel, Escape and the close box first ask about a phrase
// or a list that no command has stored (Yes stores it, No drops it, Cancel stays).

#include "engine/Index.h"
#include "ui/UnstoredEdits.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxCloseEvent;
class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxPanel;
class wxTextCtrl;

class A_FiniteEditor : public wxDialog {
 public:
  A_FiniteEditor(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
  ~A_FiniteEditor() override;

 private:
  void FillGrid();
  // The list as the file would hold it.
  wxString ListContent() const;
  bool WriteList();
  bool FieldsChanged() const;
  // Marks the fields as stored: the phrase they hold is that of `row` (-1: of no row).
  void MarkFieldsStored(int row);
  // Puts the phrase of the fields into their own row (one the user loaded or wrote them over), or
  // a new row.
  void StoreFields();
  // Asks about what the road would drop; true when it may go on.
  bool MayGoOn(ui::EditorRoad road);
  void OnClose(wxCloseEvent& event);
  void OnCellClick(wxGridEvent& event);
  void OnOverrideRow(wxCommandEvent& event);
  void OnAppendRow(wxCommandEvent& event);
  void OnDeleteRow(wxCommandEvent& event);
  void OnClearFields(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnSaveFile(wxCommandEvent& event);

  Index m_index;
  wxString m_diaryParentDir;
  wxArrayString m_entries;
  int m_selectedRow = -1;
  int m_rowCount = 0;
  // The phrase the fields held when they were loaded or last stored, and its row; the list as the
  // file holds it.
  wxString m_storedName;
  wxString m_storedText;
  ui::FieldsRow m_fieldsRow;
  wxString m_savedContent;

  wxNotebook* m_notebook = nullptr;
  wxPanel* m_panel = nullptr;
  wxTextCtrl* m_nameField = nullptr;
  wxTextCtrl* m_textField = nullptr;
  wxButton* m_clearButton = nullptr;
  wxButton* m_overrideButton = nullptr;
  wxButton* m_appendButton = nullptr;
  wxButton* m_deleteButton = nullptr;
  wxGrid* m_grid = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_saveButton = nullptr;
};
