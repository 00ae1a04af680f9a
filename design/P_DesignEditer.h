#pragma once
// The design editor: the diary's own page designs as a grid (the "Database of the Design"), an
// editor for one design with a live preview page, and the built-in designs to start from. The grid
// is written to user_design.cfg only by "Save file"; "Current setting" stores the editor's design
// as the diary's page design (m_changed tells the caller to re-read its settings). A value that a
// design line cannot keep is refused with a message naming it, and a failed write is reported. A
// design list that cannot be read is named when the editor opens and never written over.
// Every road that would put another design into the editor, or close it, first asks about a design
// or a list that no command has stored (Yes stores it, No drops it, Cancel stays).

#include "design/DesignRecord.h"
#include "engine/Index.h"
#include "ui/UnstoredEdits.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <array>
#include <vector>

class HtmlWindow;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCloseEvent;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class P_DesignEditer : public wxDialog {
 public:
  P_DesignEditer(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
  ~P_DesignEditer() override;

  // Set once "Current setting" has stored the design in the settings; never set back.
  bool m_changed = false;

 private:
  // One of the design's three colours: the colour dialog's title, the field that shows it, and the
  // colour the dialog starts from when the field holds no colour.
  struct ColourRow {
    wxString title;
    wxTextCtrl* field;
    design::Field recordField;
    const char* emptyColour;
  };

  void BuildControls();
  wxSizer* BuildEditorColumn(wxWindow* panel);
  void BindHandlers();

  void FillDesignGrid();
  void ShowPreview();
  void RefreshRecordFromControls();
  // The design the controls show, as a preview would take it.
  design::DesignRecord RecordFromControls() const;
  std::vector<design::DesignRecord> GridRows() const;
  ui::UnstoredEdits Unstored() const;
  // Asks about what the road would drop; true when it may go on.
  bool MayGoOn(ui::EditorRoad road);
  // Puts the design in the editor into its own row (one the user loaded or wrote it over), or a new
  // row as "Save in DB" does.
  bool StoreEditorDesign();
  void OnClose(wxCloseEvent& event);
  void PutRecordIntoTextFields();
  void ApplySeparatorState();
  void ApplyDecorationState();
  void ApplyBackgroundState();
  void LoadRecord(const design::DesignRecord& record);
  void LoadDesignLine(const wxString& line);
  // The eight text fields and the design values they show; the values are copied both ways
  // through this one table.
  struct EditedText {
    wxTextCtrl* field;
    design::Field recordField;
  };
  std::array<EditedText, 8> EditedTexts() const;
  void CopyTextFieldsInto(design::DesignRecord& record) const;
  design::DesignRecord GridRow(int row) const;
  void SetGridRow(int row, const design::DesignRecord& values);
  bool HasSelectedRow() const;
  void EnableRowButtons(bool enable);
  // False, after saying which field it is, when a value of [first, last] cannot be kept.
  bool CheckStorable(const design::DesignRecord& record, design::Field first, design::Field last);
  bool SaveFile();
  void OnInitDialog(wxInitDialogEvent& event);

  void PickColour(const ColourRow& row);
  bool PickImage(wxString& path);
  void OpenPicture(wxTextCtrl* field, design::Field recordField);
  void ClearPicture(wxTextCtrl* field);
  void SetSeparator(const wxString& value);
  void SetBackground(const wxString& value);

  void OnSeparatorLine(wxCommandEvent& event);
  void OnSeparatorImage(wxCommandEvent& event);
  void OnNoSeparator(wxCommandEvent& event);
  void OnBackColorRadio(wxCommandEvent& event);
  void OnBackImageRadio(wxCommandEvent& event);
  void OnOpenSeparatorImage(wxCommandEvent& event);
  void OnOpenTopImage(wxCommandEvent& event);
  void OnOpenBottomImage(wxCommandEvent& event);
  void OnOpenBackgroundImage(wxCommandEvent& event);
  void OnClearSeparatorImage(wxCommandEvent& event);
  void OnClearTopImage(wxCommandEvent& event);
  void OnClearBottomImage(wxCommandEvent& event);
  void OnClearBackgroundImage(wxCommandEvent& event);
  void OnGridSelect(wxGridEvent& event);
  void OnGridDClick(wxGridEvent& event);
  void OnOverrideOnDb(wxCommandEvent& event);
  void OnSaveInDb(wxCommandEvent& event);
  void OnDeleteFromDb(wxCommandEvent& event);
  void OnDecorationCheck(wxCommandEvent& event);
  void OnCurrentSetting(wxCommandEvent& event);
  void OnDesignChoice(wxCommandEvent& event);
  void OnReflashPreview(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnSaveFile(wxCommandEvent& event);
  void OnSaveFileAndClose(wxCommandEvent& event);

  Index m_index;
  design::DesignRecord m_current;
  wxArrayString m_builtinDesigns;
  int m_selectedRow = -1;
  int m_rowCount = 0;
  // The design as it stood when it was loaded or last stored, and the row it belongs to; the rows
  // as user_design.cfg holds them.
  design::DesignRecord m_storedRecord;
  ui::FieldsRow m_fieldsRow;
  std::vector<design::DesignRecord> m_savedRows;
  int m_shownChoice = 0;
  // False when user_design.cfg stood there but could not be read: then it is never written over.
  bool m_listReadable = true;
  wxString m_imageDir;  // where the picture dialog opens: "./", then the folder of the last picture

  wxPanel* m_panel = nullptr;
  HtmlWindow* m_preview = nullptr;
  wxGrid* m_grid = nullptr;
  wxButton* m_overrideButton = nullptr;
  wxButton* m_saveInDbButton = nullptr;
  wxButton* m_deleteButton = nullptr;
  wxTextCtrl* m_themeText = nullptr;
  wxRadioButton* m_separatorLineRadio = nullptr;
  wxRadioButton* m_separatorImageRadio = nullptr;
  wxRadioButton* m_noSeparatorRadio = nullptr;
  wxStaticText* m_separatorImageLabel = nullptr;
  wxTextCtrl* m_separatorImageText = nullptr;
  wxBitmapButton* m_separatorImageOpen = nullptr;
  wxBitmapButton* m_separatorImageClear = nullptr;
  wxCheckBox* m_decorationCheck = nullptr;
  wxStaticText* m_topImageLabel = nullptr;
  wxTextCtrl* m_topImageText = nullptr;
  wxBitmapButton* m_topImageOpen = nullptr;
  wxBitmapButton* m_topImageClear = nullptr;
  wxStaticText* m_bottomImageLabel = nullptr;
  wxTextCtrl* m_bottomImageText = nullptr;
  wxBitmapButton* m_bottomImageOpen = nullptr;
  wxBitmapButton* m_bottomImageClear = nullptr;
  wxStaticText* m_decoColourLabel = nullptr;
  wxTextCtrl* m_decoColourText = nullptr;
  wxBitmapButton* m_decoColourButton = nullptr;
  wxRadioButton* m_backColourRadio = nullptr;
  wxRadioButton* m_backImageRadio = nullptr;
  wxStaticText* m_backImageLabel = nullptr;
  wxTextCtrl* m_backImageText = nullptr;
  wxBitmapButton* m_backImageOpen = nullptr;
  wxBitmapButton* m_backImageClear = nullptr;
  wxStaticText* m_backColourLabel = nullptr;
  wxTextCtrl* m_backColourText = nullptr;
  wxBitmapButton* m_backColourButton = nullptr;
  wxStaticText* m_fontColourLabel = nullptr;
  wxTextCtrl* m_fontColourText = nullptr;
  wxBitmapButton* m_fontColourButton = nullptr;
  wxButton* m_currentSettingButton = nullptr;
  wxChoice* m_designChoice = nullptr;
  wxButton* m_previewButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_saveFileButton = nullptr;
  wxButton* m_saveAndCloseButton = nullptr;
};
