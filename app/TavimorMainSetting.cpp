#include "app/TavimorMainSetting.h"

#include "app/Backup.h"

#include "app/DiaryCommands.h"
#include "engine/RecordFormat.h"
#include "ui/DialogKeys.h"
#include "viewers/SettingsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>

namespace {

const wxWindowID ID_NOTEBOOK1 = wxNewId();
const wxWindowID ID_PANEL2 = wxNewId();
const wxWindowID ID_STATICTEXT11 = wxNewId();
const wxWindowID ID_TEXTCTRL_DIARY_NAME = wxNewId();
const wxWindowID ID_TEXTCTRL_USERDIR = wxNewId();
const wxWindowID ID_BUTTON1 = wxNewId();
const wxWindowID ID_BUTTON2 = wxNewId();
const wxWindowID ID_TEXTCTRL_BACKUPDIR = wxNewId();
const wxWindowID ID_BUTTON3 = wxNewId();
const wxWindowID ID_BUTTON4 = wxNewId();
const wxWindowID ID_RADIOBUTTON_BACKUPZIP = wxNewId();
const wxWindowID ID_RADIOBUTTON_BACKUP7Z = wxNewId();
const wxWindowID ID_CHECKBOX_GET_INFO = wxNewId();
const wxWindowID ID_STATICTEXT_INFO1 = wxNewId();
const wxWindowID ID_SPINCTRL_INFO = wxNewId();
const wxWindowID ID_STATICTEXT_INFO2 = wxNewId();
const wxWindowID ID_CHECKBOX1 = wxNewId();
const wxWindowID ID_CHECKBOX2 = wxNewId();
const wxWindowID ID_CHECKBOX3 = wxNewId();
const wxWindowID ID_CHECKBOX4 = wxNewId();
const wxWindowID ID_CHECKBOX5 = wxNewId();
const wxWindowID ID_CHECKBOX6 = wxNewId();
const wxWindowID ID_BUTTON12 = wxNewId();
const wxWindowID ID_BUTTON13 = wxNewId();
const wxWindowID ID_BUTTON11 = wxNewId();

// The keys of the dialog, in the order of its result lines.
enum Key {
  kDiaryName,
  kBackupDir,
  kGetInfo,
  kResetCount,
  kZipType,
  kStartMemo,
  kStartToki,
  kStartDiary,
  kStartRenyo,
  kStartGridFile,
  kStartGridDiary,
  kStartGridFileList,
  kStartGridDiaryList,
  kStartSaijiki,
  kKeyCount
};

const char* const kKeys[kKeyCount] = {
    "GEN_DIARY_NAME=",        "GEN_BACKUP_DIR=",         "GEN_GET_INFO=",       "GEN_RESET_COUNT=",
    "GEN_ZIPTYPE=",           "GEN_START_MEMO=",         "GEN_START_TOKI=",     "GEN_START_DIARY=",
    "GEN_START_RENYO=",       "GEN_START_VGT_FILE=",     "GEN_START_VGT_DIARY=", "GEN_START_VGT_FILELIST=",
    "GEN_START_VGT_DIARYLIST=", "GEN_START_SAIJIKI=",
};

const int kResetCountMin = 1;
const int kResetCountMax = 100;

wxString OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

P_TavimorMainSetting::P_TavimorMainSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Setting"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
         "wxID_ANY");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, ID_NOTEBOOK1, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  m_generalPage = new wxPanel(m_notebook, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
  auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);

  // Left column: diary name, diary folder, backup folder.
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* nameBox = new wxStaticBoxSizer(wxVERTICAL, m_generalPage, _("The name of the diary"));
  m_nameHint = new wxStaticText(m_generalPage, ID_STATICTEXT11, _("Enter the name of the diary in around ten characters."),
                                wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT11");
  nameBox->Add(m_nameHint, 0, wxALL | wxEXPAND, 5);
  m_diaryName = new wxTextCtrl(m_generalPage, ID_TEXTCTRL_DIARY_NAME, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL_DIARY_NAME");
  nameBox->Add(m_diaryName, 0, wxALL | wxEXPAND, 5);
  left->Add(nameBox, 0, wxALL | wxEXPAND, 5);

  auto* diaryBox = new wxStaticBoxSizer(wxVERTICAL, m_generalPage, _("Folder of the diary save"));
  m_diaryFolder = new wxTextCtrl(m_generalPage, ID_TEXTCTRL_USERDIR, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_READONLY | wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL_USERDIR");
  diaryBox->Add(m_diaryFolder, 0, wxALL | wxEXPAND, 5);
  auto* diaryButtons = new wxBoxSizer(wxHORIZONTAL);
  m_createDiaryButton = new wxButton(m_generalPage, ID_BUTTON1, _("Create a new diary"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON1");
  diaryButtons->Add(m_createDiaryButton, 0, wxALL, 5);
  m_changeDiaryButton = new wxButton(m_generalPage, ID_BUTTON2, _("Change to a different diary"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON2");
  diaryButtons->Add(m_changeDiaryButton, 0, wxALL, 5);
  diaryBox->Add(diaryButtons, 0, wxEXPAND, 0);
  left->Add(diaryBox, 0, wxALL | wxEXPAND, 5);

  auto* backupBox = new wxStaticBoxSizer(wxVERTICAL, m_generalPage, _("Folder of the diary backup"));
  m_backupFolder = new wxTextCtrl(m_generalPage, ID_TEXTCTRL_BACKUPDIR, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL_BACKUPDIR");
  backupBox->Add(m_backupFolder, 0, wxALL | wxEXPAND, 5);
  auto* backupButtons = new wxBoxSizer(wxHORIZONTAL);
  m_newBackupButton = new wxButton(m_generalPage, ID_BUTTON3, _("Make a new folder"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON3");
  backupButtons->Add(m_newBackupButton, 0, wxALL, 5);
  m_selectBackupButton = new wxButton(m_generalPage, ID_BUTTON4, _("Select the existed folder"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON4");
  backupButtons->Add(m_selectBackupButton, 0, wxALL, 5);
  backupBox->Add(backupButtons, 0, wxEXPAND, 0);
  left->Add(backupBox, 0, wxALL | wxEXPAND, 5);
  pageSizer->Add(left, 1, wxEXPAND, 0);

  // Right column: archive type, news check, windows opened at start.
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* typeBox = new wxStaticBoxSizer(wxHORIZONTAL, m_generalPage, _("Backup type"));
  m_zip = new wxRadioButton(m_generalPage, ID_RADIOBUTTON_BACKUPZIP, _("Zip"), wxDefaultPosition, wxDefaultSize,
                            wxRB_GROUP, wxDefaultValidator, "ID_RADIOBUTTON_BACKUPZIP");
  m_zip->SetValue(true);
  typeBox->Add(m_zip, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_sevenZip = new wxRadioButton(m_generalPage, ID_RADIOBUTTON_BACKUP7Z, _("7z"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_RADIOBUTTON_BACKUP7Z");
  typeBox->Add(m_sevenZip, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(typeBox, 0, wxALL | wxEXPAND, 5);

  auto* newsBox = new wxStaticBoxSizer(wxVERTICAL, m_generalPage, _("Get the news for this software"));
  m_getInfo = new wxCheckBox(m_generalPage, ID_CHECKBOX_GET_INFO, _("Get the information for version up."),
                             wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_GET_INFO");
  m_getInfo->SetValue(false);
  newsBox->Add(m_getInfo, 0, wxALL, 5);
  auto* countRow = new wxBoxSizer(wxHORIZONTAL);
  m_infoText1 = new wxStaticText(m_generalPage, ID_STATICTEXT_INFO1, _("To obtain information once in "),
                                 wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT_INFO1");
  countRow->Add(m_infoText1, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_resetCount = new wxSpinCtrl(m_generalPage, ID_SPINCTRL_INFO, "5", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxBORDER_STATIC, kResetCountMin, kResetCountMax, 5,
                                "ID_SPINCTRL_INFO");
  // 100 pixels wide, unless the toolkit's arrow buttons need more room than that.
  m_resetCount->SetMinSize(wxSize(std::max(100, m_resetCount->GetBestSize().x), -1));
  m_resetCount->SetValue("5");
  countRow->Add(m_resetCount, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_infoText2 = new wxStaticText(m_generalPage, ID_STATICTEXT_INFO2, _("times."), wxDefaultPosition, wxDefaultSize,
                                 0, "ID_STATICTEXT_INFO2");
  countRow->Add(m_infoText2, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  newsBox->Add(countRow, 0, wxEXPAND, 0);
  right->Add(newsBox, 0, wxALL | wxEXPAND, 5);

  auto* startBox = new wxStaticBoxSizer(wxVERTICAL, m_generalPage, _("Startup setting"));
  auto* startGrid = new wxGridSizer(2, 3, 0, 0);
  auto check = [this](wxWindowID id, const wxString& label, const char* name) {
    auto* box = new wxCheckBox(m_generalPage, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    box->SetValue(false);
    return box;
  };
  // Three columns of two: Memo over Saijiki, Toki over Diary, Grid File over Grid Diary.
  m_startMemo = check(ID_CHECKBOX1, _("Memo"), "ID_CHECKBOX1");
  m_startToki = check(ID_CHECKBOX2, _("Toki"), "ID_CHECKBOX2");
  m_startGridFile = check(ID_CHECKBOX5, _("Grid File"), "ID_CHECKBOX5");
  m_startSaijiki = check(ID_CHECKBOX4, _("Saijiki"), "ID_CHECKBOX4");
  m_startDiary = check(ID_CHECKBOX3, _("Diary"), "ID_CHECKBOX3");
  m_startGridDiary = check(ID_CHECKBOX6, _("Grid Diary"), "ID_CHECKBOX6");
  for (wxCheckBox* box : {m_startMemo, m_startToki, m_startGridFile, m_startSaijiki, m_startDiary, m_startGridDiary})
    startGrid->Add(box, 0, wxALL | wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL, 5);
  startBox->Add(startGrid, 0, wxEXPAND, 0);
  right->Add(startBox, 0, wxALL | wxEXPAND, 5);
  pageSizer->Add(right, 0, wxEXPAND, 0);

  m_generalPage->SetSizerAndFit(pageSizer);
  m_notebook->AddPage(m_generalPage, _("General"), false);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  m_setDefaultButton = new wxButton(this, ID_BUTTON12, _("Set default"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "ID_BUTTON12");
  buttonRow->Add(m_setDefaultButton, 0, wxALL, 5);
  buttonRow->AddStretchSpacer(1);
  m_cancelButton = new wxButton(this, ID_BUTTON13, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON13");
  buttonRow->Add(m_cancelButton, 0, wxALL, 5);
  m_okButton = new wxButton(this, ID_BUTTON11, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "ID_BUTTON11");
  buttonRow->Add(m_okButton, 0, wxALL, 5);
  dialogSizer->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

  SetSizerAndFit(dialogSizer);

  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnOK, this, ID_BUTTON11);
  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnCancel, this, ID_BUTTON13);
  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnSetDefault, this, ID_BUTTON12);
  Bind(wxEVT_CHECKBOX, &P_TavimorMainSetting::OnGetInfoClicked, this, ID_CHECKBOX_GET_INFO);
  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnSelectBackupFolder, this, ID_BUTTON4);
  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnNewBackupFolder, this, ID_BUTTON3);
  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnCreateNewDiary, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnChangeDiary, this, ID_BUTTON2);

  m_chosen = false;
  m_resultLines.clear();
}

P_TavimorMainSetting::~P_TavimorMainSetting() = default;

void P_TavimorMainSetting::SetValues(const wxArrayString& lines) {
  const auto found = ScanSettingValues(lines, std::vector<wxString>(std::begin(kKeys), std::end(kKeys)));
  wxString values[kKeyCount];
  for (int key = 0; key < kKeyCount; ++key) values[key] = found[key].value_or(wxString());

  m_diaryName->ChangeValue(values[kDiaryName]);
  m_diaryFolder->ChangeValue(m_index.m_diaryDir);
  m_backupFolder->ChangeValue(values[kBackupDir]);
  const bool getInfo = values[kGetInfo] == "YES";
  m_getInfo->SetValue(getInfo);
  EnableResetCount(getInfo);
  // The control holds 1 to 100; a stored count outside that (or none) shows as the nearest end.
  int count = record::ReadLeadingNumber(values[kResetCount]);
  if (count < kResetCountMin) count = kResetCountMin;
  if (count > kResetCountMax) count = kResetCountMax;
  m_resetCount->SetValue(count);
  if (values[kZipType] == "zip")
    m_zip->SetValue(true);
  else
    m_sevenZip->SetValue(true);
  m_startMemo->SetValue(values[kStartMemo] == "ON");
  m_startToki->SetValue(values[kStartToki] == "ON");
  m_startDiary->SetValue(values[kStartDiary] == "ON");
  m_startGridFile->SetValue(values[kStartGridFile] == "ON");
  m_startGridDiary->SetValue(values[kStartGridDiary] == "ON");
  m_startSaijiki->SetValue(values[kStartSaijiki] == "ON");
}

void P_TavimorMainSetting::EnableResetCount(bool enable) {
  m_infoText1->Enable(enable);
  m_infoText2->Enable(enable);
  m_resetCount->Enable(enable);
}

void P_TavimorMainSetting::OnOK(wxCommandEvent&) {
  if (RefuseBackupFolderInDiary(m_backupFolder->GetValue(), m_index.m_diaryDir)) return;
  wxString values[kKeyCount];
  values[kDiaryName] = m_diaryName->GetValue();
  values[kBackupDir] = m_backupFolder->GetValue();
  values[kGetInfo] = m_getInfo->GetValue() ? "YES" : "NO";
  values[kResetCount] = wxString::Format("%d", m_resetCount->GetValue());
  values[kZipType] = m_zip->GetValue() ? "zip" : "7z";
  values[kStartMemo] = OnOff(m_startMemo->GetValue());
  values[kStartToki] = OnOff(m_startToki->GetValue());
  values[kStartDiary] = OnOff(m_startDiary->GetValue());
  values[kStartRenyo] = "OFF";
  values[kStartGridFile] = OnOff(m_startGridFile->GetValue());
  values[kStartGridDiary] = OnOff(m_startGridDiary->GetValue());
  values[kStartGridFileList] = "OFF";
  values[kStartGridDiaryList] = "OFF";
  values[kStartSaijiki] = OnOff(m_startSaijiki->GetValue());

  m_resultLines.clear();
  for (int key = 0; key < kKeyCount; ++key) m_resultLines.Add(kKeys[key] + values[key]);
  m_chosen = true;
  Close(false);
}

void P_TavimorMainSetting::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}

void P_TavimorMainSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

void P_TavimorMainSetting::OnGetInfoClicked(wxCommandEvent& event) { EnableResetCount(event.IsChecked()); }

bool P_TavimorMainSetting::ChooseFolder(const wxString& message, wxString& folder) {
  wxDirDialog dialog(this, message, m_index.m_diaryParentDir + m_index.m_separator,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
  if (dialog.ShowModal() != wxID_OK) return false;
  folder = dialog.GetPath();
  return !folder.empty();
}

void P_TavimorMainSetting::OnSelectBackupFolder(wxCommandEvent&) {
  wxString folder;
  if (!ChooseFolder(_("Select the existed backup filder. (select /backup)"), folder)) return;
  if (RefuseBackupFolderInDiary(folder, m_index.m_diaryDir)) return;
  if (!wxDirExists(folder)) m_index.MakeDir(folder + m_index.m_separator);
  m_backupFolder->ChangeValue(folder);
}

void P_TavimorMainSetting::OnNewBackupFolder(wxCommandEvent&) {
  wxString chosen;
  if (!ChooseFolder(_("Select a new backup folder.  (automake  newfolder/backup) "), chosen)) return;
  if (chosen.EndsWith(m_index.m_separator) && chosen.length() > 1) chosen.RemoveLast();
  const wxString folder = chosen + m_index.m_separator + "backup";
  if (RefuseBackupFolderInDiary(folder, m_index.m_diaryDir)) return;
  if (!wxDirExists(folder)) m_index.MakeDir(folder + m_index.m_separator);
  m_backupFolder->ChangeValue(folder);
}

void P_TavimorMainSetting::OnCreateNewDiary(wxCommandEvent&) {
  if (CreateNewDiaryCommand(this, m_index) == DiaryCommandResult::Changed) ShowOpenDiary();
}

void P_TavimorMainSetting::OnChangeDiary(wxCommandEvent&) {
  if (ChangeDiaryCommand(this, m_index) == DiaryCommandResult::Changed) ShowOpenDiary();
}

void P_TavimorMainSetting::ShowOpenDiary() {
  // "OK" stores the fields into the diary open now, so they must hold that diary's own values,
  // never the name and backup folder of the one open before.
  m_diaryChanged = true;
  m_index = Index();
  SetValues(m_index.LoadSettings());
}

bool RunGeneralSettings(wxWindow* parent, Index& index, const wxArrayString& settings,
                        const std::function<void(const wxString&)>& report) {
  P_TavimorMainSetting dialog(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  dialog.SetValues(settings);
  dialog.ShowModal();
  if (!dialog.m_chosen) return dialog.m_diaryChanged;
  if (StoreSettingLines(index, dialog.m_resultLines) && report) report(_("Change has been applied"));
  return true;
}
