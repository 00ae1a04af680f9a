#pragma once
// The import dialog: the user picks a format, an input file and its encoding, whether the pictures
// named in the file come too (folder, size, position), an hour for the records, keywords to add and a
// text that stands for a line break. "Analysis" checks the file and shows a report, "Import" checks
// and appends, "Force" appends without the check. The opener reads m_imported after the modal run.

#include "engine/Index.h"
#include "exchange/ImportInBackground.h"
#include "exchange/ImportRecords.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class KestrumInport : public wxDialog {
 public:
  KestrumInport(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
  ~KestrumInport() override;

  // Set when a run stored at least one record (the dialog then closes).
  bool m_imported = false;

  wxString m_diaryParentDir;
  wxString m_encoding = "UTF8";
  wxString m_formatName = "Simple-1";
  wxString m_templateText;
  wxString m_inputPath;
  ImportFileLines m_inputLines;
  bool m_importImages = false;
  int m_photoSize = 200;
  wxString m_imagePosition = "L";
  wxString m_chosenPosition = "L";
  wxString m_linkStyle = "True";
  wxArrayString m_keywordList;
  bool m_addKeyword = false;

  // Loads an input file as the "Open" button does after its file dialog, under a progress dialog;
  // false (and told) when it is refused, false when it was cancelled.
  bool LoadInputFile(const wxString& path);
  // The selected keywords, in list order, each followed by one blank.
  wxString SelectedKeywords() const;

 private:
  void BuildControls();
  wxSizer* BuildLeftPart(wxWindow* panel);
  wxSizer* BuildImageBox(wxWindow* panel);
  wxSizer* BuildKeywordColumn(wxWindow* panel);
  wxSizer* BuildRightPart(wxWindow* panel);
  wxSizer* BuildBottomRow(wxWindow* panel);
  void BindHandlers();
  void SetInitialState();
  ImportOptions Options();

  void UpdateImageControls();
  void EnableLayoutControls(bool enabled);
  void UpdateKeywordControls();
  void UpdatePositionForSize();
  void ClearVerdict();
  // Runs a command under a progress dialog over the input: `chosenPath` read first when it is given,
  // else the path in the input field when it is not the input read before. The file read becomes
  // the input. False when it did not run (no input, or refused and told) or its read was cancelled.
  bool RunCommand(ImportCommand command, const wxString& chosenPath, ImportRun& run);
  // A file read becomes the input: its path, lines and shown text, and its proposed picture folder.
  void TakeInput(ImportInput& input);
  void ShowReport(const ImportRun& run);
  // After a save: tells the records stored and what was skipped or refused, or the cancel; closes
  // the dialog when something was stored, else shows why it was not.
  void TakeSave(const ImportResult& result);
  // Tells that the input file at `path` holds no lines; false, as a command that did not run.
  bool TellNothingToImport(const wxString& path);
  // Closes the dialog when the user chose to quit the program during the command that just ran, or
  // closed the main frame as it ended (the frame's close is held by the import;
  // ui::QuitDuringCommand): the program's end follows once the dialog has told what the run came to.
  void CloseWhenQuitting();

  void OnFormatSelected(wxCommandEvent& event);
  void OnEncodingSelected(wxCommandEvent& event);
  void OnOpenInputFile(wxCommandEvent& event);
  void OnImportImagesChecked(wxCommandEvent& event);
  void OnOpenImageFolder(wxCommandEvent& event);
  void OnChangeImageSetting(wxCommandEvent& event);
  void OnPhotoSizeUp(wxSpinEvent& event);
  void OnPhotoSizeDown(wxSpinEvent& event);
  void OnImagePositionChanged(wxCommandEvent& event);
  void OnSpecifyTimeChecked(wxCommandEvent& event);
  void OnAddKeywordChecked(wxCommandEvent& event);
  void OnClearKeywordSelection(wxCommandEvent& event);
  void OnKeywordEditor(wxCommandEvent& event);
  void OnCarriageReturnChecked(wxCommandEvent& event);
  void OnAnalysis(wxCommandEvent& event);
  void OnImport(wxCommandEvent& event);
  void OnForce(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;

  wxComboBox* m_formatCombo = nullptr;
  wxComboBox* m_encodingCombo = nullptr;
  wxCheckBox* m_importImagesCheck = nullptr;
  wxCheckBox* m_changeImageSettingCheck = nullptr;
  wxTextCtrl* m_photoSizeText = nullptr;
  wxSpinButton* m_photoSizeSpin = nullptr;
  wxRadioButton* m_leftRadio = nullptr;
  wxRadioButton* m_centerRadio = nullptr;
  wxRadioButton* m_rightRadio = nullptr;
  wxCheckBox* m_linkPhotoCheck = nullptr;
  wxCheckBox* m_specifyTimeCheck = nullptr;
  wxChoice* m_hourChoice = nullptr;
  wxCheckBox* m_addKeywordCheck = nullptr;
  wxListBox* m_keywordListBox = nullptr;
  wxCheckBox* m_returnCheck = nullptr;
  wxTextCtrl* m_returnText = nullptr;
  wxTextCtrl* m_templateView = nullptr;
  wxTextCtrl* m_inputPathText = nullptr;
  wxTextCtrl* m_imageFolderText = nullptr;
  wxTextCtrl* m_inputDataText = nullptr;
  wxTextCtrl* m_answerText = nullptr;
  wxTextCtrl* m_analysisText = nullptr;
  // The picture folder's controls, and the size and position controls.
  std::vector<wxWindow*> m_folderControls;
  std::vector<wxWindow*> m_layoutControls;
  std::vector<wxWindow*> m_keywordControls;
};
