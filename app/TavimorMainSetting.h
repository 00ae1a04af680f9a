#pragma once
// The general settings dialog: diary name, backup folder and archive type, the news check and the
// windows opened at start. It returns its values as fourteen setting lines after "OK" and stores
// nothing itself; its two diary buttons change which diary is open. Return takes "OK".

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxSpinCtrl;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

class P_TavimorMainSetting : public wxDialog {
 public:
  // The window is always made with its own id at the default position and size.
  P_TavimorMainSetting(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
  ~P_TavimorMainSetting() override;

  // Fills the controls from setting lines (for each key the last line holding "KEY=" wins; the
  // value is that line with the key text removed). The diary folder shown is the one of the
  // dialog's own facade, which follows the diary buttons.
  void SetValues(const wxArrayString& lines);

  // Outcome, read by the opener after the modal run.
  bool m_chosen = false;        // true after "OK"
  wxArrayString m_resultLines;  // after "OK": the fourteen "KEY=value" lines, in fixed order
  bool m_diaryChanged = false;  // true once a diary button has changed which diary is open

  Index m_index;

  wxNotebook* m_notebook = nullptr;
  wxPanel* m_generalPage = nullptr;
  wxStaticText* m_nameHint = nullptr;
  wxTextCtrl* m_diaryName = nullptr;
  wxTextCtrl* m_diaryFolder = nullptr;
  wxButton* m_createDiaryButton = nullptr;
  wxButton* m_changeDiaryButton = nullptr;
  wxTextCtrl* m_backupFolder = nullptr;
  wxButton* m_newBackupButton = nullptr;
  wxButton* m_selectBackupButton = nullptr;
  wxRadioButton* m_zip = nullptr;
  wxRadioButton* m_sevenZip = nullptr;
  wxCheckBox* m_getInfo = nullptr;
  wxStaticText* m_infoText1 = nullptr;
  wxSpinCtrl* m_resetCount = nullptr;
  wxStaticText* m_infoText2 = nullptr;
  wxCheckBox* m_startMemo = nullptr;
  wxCheckBox* m_startToki = nullptr;
  wxCheckBox* m_startDiary = nullptr;
  wxCheckBox* m_startSaijiki = nullptr;
  wxCheckBox* m_startGridFile = nullptr;
  wxCheckBox* m_startGridDiary = nullptr;
  wxButton* m_setDefaultButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;

 private:
  // The boxes of the page, each filling its controls' members, and the row under the notebook.
  wxSizer* BuildNameBox(wxWindow* page);
  // A folder box: the folder's field over its two buttons.
  struct FolderBoxParts {
    wxString title;
    long fieldStyle;  // besides the static border
    const char* fieldName;
    wxString firstLabel;
    const char* firstName;
    wxString secondLabel;
    const char* secondName;
  };
  wxSizer* BuildFolderBox(wxWindow* page, const FolderBoxParts& parts, wxTextCtrl*& field, wxButton*& first,
                          wxButton*& second);
  wxSizer* BuildBackupTypeBox(wxWindow* page);
  wxSizer* BuildNewsBox(wxWindow* page);
  wxSizer* BuildStartBox(wxWindow* page);
  wxSizer* BuildButtonRow();
  void BindHandlers();

  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnSetDefault(wxCommandEvent& event);
  void OnGetInfoClicked(wxCommandEvent& event);
  void OnSelectBackupFolder(wxCommandEvent& event);
  void OnNewBackupFolder(wxCommandEvent& event);
  void OnCreateNewDiary(wxCommandEvent& event);
  void OnChangeDiary(wxCommandEvent& event);

  void EnableResetCount(bool enable);
  // After a diary button changed the open diary: the facade and every field follow that diary.
  void ShowOpenDiary();
  // The folder dialog of the two backup-folder buttons. True and the folder when confirmed.
  bool ChooseFolder(const wxString& message, wxString& folder);
};

// The main frame's "Setting" command: shows the dialog filled from the frame's setting lines and,
// after "OK", stores the fourteen lines in the diary open now. "Change has been applied" goes to
// `report` only when they were stored; otherwise the user gets an error. Returns true when the
// frame must re-read its settings (stored, or another diary opened from inside the dialog).
bool RunGeneralSettings(wxWindow* parent, Index& index, const wxArrayString& settings,
                        const std::function<void(const wxString&)>& report);
