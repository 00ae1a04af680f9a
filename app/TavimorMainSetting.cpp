/*
 * Builds the general settings dialog's single notebook page, fills its controls from setting lines
 * and, after "OK", turns them back into fixed-order "KEY=value" lines. The Key enum and the kKeys
 * table share one order, so SetValues reads values by index from ScanSettingValues and OnOK writes
 * lines by the same index. The dialog keeps its own Index: the folder dialogs start from it, the
 * backup-folder check compares against its diary folder, and the two diary buttons run the diary
 * commands on it and refill every field when the open diary changes. RunGeneralSettings fills the
 * dialog, runs it modally and, only after "OK", stores the result lines through the caller's
 * Index.
 */
#include "app/TavimorMainSetting.h"

#include "app/Backup.h"

#include "app/DiaryCommands.h"
#include "engine/RecordFormat.h"
#include "ui/Buttons.h"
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

// The keys of the dialog, in the order of its result lines.
enum Key {
  // Each enumerator indexes kKeys and the value arrays of SetValues and OnOK. kStartRenyo,
  // kStartGridFileList and kStartGridDiaryList have no control: SetValues ignores them and OnOK
  // always writes "OFF".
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
  // kKeyCount stays last, so it equals the number of keys (fourteen) and sizes kKeys and both
  // value arrays.
  kKeyCount
};

// Must keep the enum's order, since every lookup and every result line goes by Key index. Each
// entry ends in "=", so a result line is just the key text followed by its value.
const char* const kKeys[kKeyCount] = {
    "GEN_DIARY_NAME=",        "GEN_BACKUP_DIR=",         "GEN_GET_INFO=",       "GEN_RESET_COUNT=",
    "GEN_ZIPTYPE=",           "GEN_START_MEMO=",         "GEN_START_TOKI=",     "GEN_START_DIARY=",
    "GEN_START_RENYO=",       "GEN_START_VGT_FILE=",     "GEN_START_VGT_DIARY=", "GEN_START_VGT_FILELIST=",
    "GEN_START_VGT_DIARYLIST=", "GEN_START_SAIJIKI=",
};

// Range of the news-count spin control. SetValues clamps a stored count into it, and OnOK writes
// whatever the control holds.
const int kResetCountMin = 1;
const int kResetCountMax = 100;

// Writes a check box's state in the form SetValues reads back, where only the exact text "ON"
// ticks a start box.
wxString OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

// The id, position and size arguments are ignored; Create always uses wxID_ANY and the defaults.
// Order matters below: BindHandlers needs every button and check box that the Build calls create,
// and ReturnTakes needs m_okButton from BuildButtonRow.
P_TavimorMainSetting::P_TavimorMainSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Setting"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
         "wxID_ANY");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  m_generalPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
  auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
  // Left column: diary name, diary folder, backup folder.
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(BuildNameBox(m_generalPage), 0, wxALL | wxEXPAND, 5);
  // The diary folder field is read-only, so its text changes only through SetValues, which takes
  // it from the dialog's own Index. The backup field below is editable, and a typed path reaches
  // OnOK unchanged.
  left->Add(BuildFolderBox(m_generalPage,
                           {_("Folder of the diary save"), wxTE_READONLY, "ID_TEXTCTRL_USERDIR",
                            _("Create a new diary"), "ID_BUTTON1", _("Change to a different diary"), "ID_BUTTON2"},
                           m_diaryFolder, m_createDiaryButton, m_changeDiaryButton),
            0, wxALL | wxEXPAND, 5);
  left->Add(BuildFolderBox(m_generalPage,
                           {_("Folder of the diary backup"), 0, "ID_TEXTCTRL_BACKUPDIR", _("Make a new folder"),
                            "ID_BUTTON3", _("Select the existed folder"), "ID_BUTTON4"},
                           m_backupFolder, m_newBackupButton, m_selectBackupButton),
            0, wxALL | wxEXPAND, 5);
  pageSizer->Add(left, 1, wxEXPAND, 0);
  // Right column: archive type, news check, windows opened at start.
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(BuildBackupTypeBox(m_generalPage), 0, wxALL | wxEXPAND, 5);
  right->Add(BuildNewsBox(m_generalPage), 0, wxALL | wxEXPAND, 5);
  right->Add(BuildStartBox(m_generalPage), 0, wxALL | wxEXPAND, 5);
  pageSizer->Add(right, 0, wxEXPAND, 0);
  m_generalPage->SetSizerAndFit(pageSizer);
  m_notebook->AddPage(m_generalPage, _("General"), false);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  dialogSizer->Add(BuildButtonRow(), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  SetSizerAndFit(dialogSizer);
  BindHandlers();
  ui::ReturnTakes(this, m_okButton);

  // Closing the dialog any way other than "OK" therefore reads as a cancel with no result lines.
  m_chosen = false;
  m_resultLines.clear();
}

// ---- building ----

wxSizer* P_TavimorMainSetting::BuildNameBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("The name of the diary"));
  m_nameHint = new wxStaticText(page, wxID_ANY, _("Enter the name of the diary in around ten characters."),
                                wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT11");
  box->Add(m_nameHint, 0, wxALL | wxEXPAND, 5);
  m_diaryName = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC,
                               wxDefaultValidator, "ID_TEXTCTRL_DIARY_NAME");
  box->Add(m_diaryName, 0, wxALL | wxEXPAND, 5);
  return box;
}

// The new field and buttons are returned through the reference parameters, so the caller's members
// are set before BindHandlers binds them.
wxSizer* P_TavimorMainSetting::BuildFolderBox(wxWindow* page, const FolderBoxParts& parts, wxTextCtrl*& field,
                                              wxButton*& first, wxButton*& second) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, parts.title);
  field = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         parts.fieldStyle | wxBORDER_STATIC, wxDefaultValidator, parts.fieldName);
  box->Add(field, 0, wxALL | wxEXPAND, 5);
  first = ui::NamedButton(page, wxID_ANY, parts.firstLabel, parts.firstName);
  second = ui::NamedButton(page, wxID_ANY, parts.secondLabel, parts.secondName);
  box->Add(ui::ButtonRow({first, second}, 0, wxALL, false), 0, wxEXPAND, 0);
  return box;
}

wxSizer* P_TavimorMainSetting::BuildBackupTypeBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Backup type"));
  m_zip = new wxRadioButton(page, wxID_ANY, _("Zip"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                            wxDefaultValidator, "ID_RADIOBUTTON_BACKUPZIP");
  m_zip->SetValue(true);
  box->Add(m_zip, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_sevenZip = new wxRadioButton(page, wxID_ANY, _("7z"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 "ID_RADIOBUTTON_BACKUP7Z");
  box->Add(m_sevenZip, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return box;
}

wxSizer* P_TavimorMainSetting::BuildNewsBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Get the news for this software"));
  m_getInfo = new wxCheckBox(page, wxID_ANY, _("Get the information for version up."), wxDefaultPosition,
                             wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_GET_INFO");
  m_getInfo->SetValue(false);
  box->Add(m_getInfo, 0, wxALL, 5);
  auto* countRow = new wxBoxSizer(wxHORIZONTAL);
  m_infoText1 = new wxStaticText(page, wxID_ANY, _("To obtain information once in "), wxDefaultPosition,
                                 wxDefaultSize, 0, "ID_STATICTEXT_INFO1");
  countRow->Add(m_infoText1, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_resetCount = new wxSpinCtrl(page, wxID_ANY, "5", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxBORDER_STATIC, kResetCountMin, kResetCountMax, 5,
                                "ID_SPINCTRL_INFO");
  // 100 pixels wide, unless the toolkit's arrow buttons need more room than that.
  m_resetCount->SetMinSize(wxSize(std::max(100, m_resetCount->GetBestSize().x), -1));
  // SetValues later replaces this with the stored count, clamped into range.
  m_resetCount->SetValue("5");
  countRow->Add(m_resetCount, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_infoText2 = new wxStaticText(page, wxID_ANY, _("times."), wxDefaultPosition, wxDefaultSize, 0,
                                 "ID_STATICTEXT_INFO2");
  countRow->Add(m_infoText2, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(countRow, 0, wxEXPAND, 0);
  return box;
}

wxSizer* P_TavimorMainSetting::BuildStartBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Startup setting"));
  // Two rows by three columns. The flex grid fills row by row, so the first three boxes added form
  // the top row.
  auto* grid = new wxFlexGridSizer(2, 3, 0, 0);
  auto check = [page](const wxString& label, const char* name) {
    auto* check = new wxCheckBox(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 name);
    check->SetValue(false);
    return check;
  };
  // Three columns of two: Memo over Saijiki, Toki over Diary, Grid File over Grid Diary.
  m_startMemo = check(_("Memo"), "ID_CHECKBOX1");
  m_startToki = check(_("Toki"), "ID_CHECKBOX2");
  m_startGridFile = check(_("Grid File"), "ID_CHECKBOX5");
  m_startSaijiki = check(_("Saijiki"), "ID_CHECKBOX4");
  m_startDiary = check(_("Diary"), "ID_CHECKBOX3");
  m_startGridDiary = check(_("Grid Diary"), "ID_CHECKBOX6");
  for (wxCheckBox* start : {m_startMemo, m_startToki, m_startGridFile, m_startSaijiki, m_startDiary, m_startGridDiary})
    grid->Add(start, 0, wxALL | wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(grid, 0, wxEXPAND, 0);
  return box;
}

wxSizer* P_TavimorMainSetting::BuildButtonRow() {
  // "Set default" at the left, "Cancel" and "OK" pushed to the right.
  m_setDefaultButton = ui::NamedButton(this, wxID_ANY, _("Set default"), "ID_BUTTON12");
  m_cancelButton = ui::NamedButton(this, wxID_ANY, _("Cancel"), "ID_BUTTON13");
  m_okButton = ui::NamedButton(this, wxID_ANY, _("OK"), "ID_BUTTON11");
  // ButtonRow holds Cancel and OK, and inserting at index 0 puts "Set default" ahead of them.
  auto* row = ui::ButtonRow({m_cancelButton, m_okButton}, 0, wxALL);
  row->Insert(0, m_setDefaultButton, 0, wxALL, 5);
  return row;
}

void P_TavimorMainSetting::BindHandlers() {
  m_okButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnOK, this);
  m_cancelButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnCancel, this);
  m_setDefaultButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnSetDefault, this);
  m_getInfo->Bind(wxEVT_CHECKBOX, &P_TavimorMainSetting::OnGetInfoClicked, this);
  m_selectBackupButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnSelectBackupFolder, this);
  m_newBackupButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnNewBackupFolder, this);
  m_createDiaryButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnCreateNewDiary, this);
  m_changeDiaryButton->Bind(wxEVT_BUTTON, &P_TavimorMainSetting::OnChangeDiary, this);
}

// ---- values ----

P_TavimorMainSetting::~P_TavimorMainSetting() = default;

// found holds one optional value per key, in kKeys order. A key no line holds becomes an empty
// string, which below reads as "NO", "OFF" or 7z.
void P_TavimorMainSetting::SetValues(const wxArrayString& lines) {
  const auto found = ScanSettingValues(lines, std::vector<wxString>(std::begin(kKeys), std::end(kKeys)));
  wxString values[kKeyCount];
  for (int key = 0; key < kKeyCount; ++key) values[key] = found[key].value_or(wxString());

  m_diaryName->ChangeValue(values[kDiaryName]);
  // The diary folder is taken from the dialog's Index, not from the lines, so it follows the diary
  // buttons.
  m_diaryFolder->ChangeValue(m_index.m_diaryDir);
  m_backupFolder->ChangeValue(values[kBackupDir]);
  // Only the exact text "YES" ticks the box. The count controls are enabled to match here because
  // SetValue sends no checkbox event for OnGetInfoClicked to react to.
  const bool getInfo = values[kGetInfo] == "YES";
  m_getInfo->SetValue(getInfo);
  EnableResetCount(getInfo);
  // The control holds 1 to 100; a stored count outside that (or none) shows as the nearest end.
  int count = record::ReadLeadingNumber(values[kResetCount]);
  // Example: a stored "250" shows 100, and a stored "0" shows 1.
  if (count < kResetCountMin) count = kResetCountMin;
  if (count > kResetCountMax) count = kResetCountMax;
  m_resetCount->SetValue(count);
  // Only the exact text "zip" picks Zip; any other value, an empty one included, picks 7z. Setting
  // one radio button of the group clears the other.
  if (values[kZipType] == "zip")
    m_zip->SetValue(true);
  else
    m_sevenZip->SetValue(true);
  // The Renyo and list keys have no box here, so their stored values are not shown.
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

// When the backup folder lies inside the diary folder, the dialog stays open and nothing is
// recorded. The check uses the dialog's own diary folder, so a diary switched inside the dialog is
// the one compared.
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
  // The keys without a control are always written "OFF".
  values[kStartRenyo] = "OFF";
  values[kStartGridFile] = OnOff(m_startGridFile->GetValue());
  values[kStartGridDiary] = OnOff(m_startGridDiary->GetValue());
  values[kStartGridFileList] = "OFF";
  values[kStartGridDiaryList] = "OFF";
  values[kStartSaijiki] = OnOff(m_startSaijiki->GetValue());

  // Cleared first, so a second "OK" leaves fourteen lines, not twenty-eight. A line reads, for
  // example, "GEN_ZIPTYPE=7z".
  m_resultLines.clear();
  for (int key = 0; key < kKeyCount; ++key) m_resultLines.Add(kKeys[key] + values[key]);
  m_chosen = true;
  // Closing ends the modal run in RunGeneralSettings, which then reads m_chosen and m_resultLines.
  Close(false);
}

// Any lines left from an earlier "OK" are ignored by the caller once m_chosen is false.
void P_TavimorMainSetting::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  Close(false);
}

// Refills the controls from the Index defaults. The diary folder stays the open one, and nothing
// is stored until "OK".
void P_TavimorMainSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

void P_TavimorMainSetting::OnGetInfoClicked(wxCommandEvent& event) { EnableResetCount(event.IsChecked()); }

// The dialog starts in the diary parent folder. Returns false when the user cancels or when the
// path comes back empty.
bool P_TavimorMainSetting::ChooseFolder(const wxString& message, wxString& folder) {
  wxDirDialog dialog(this, message, m_index.m_diaryParentDir + m_index.m_separator,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
  if (dialog.ShowModal() != wxID_OK) return false;
  folder = dialog.GetPath();
  return !folder.empty();
}

// The chosen folder is used as it is and made if it does not exist; MakeDir is given the path with
// a trailing separator.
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
  // A trailing separator is dropped so the join below gives a single one. With separator "/",
  // "/data/" becomes "/data" and the folder "/data/backup". A one-character path is kept as it is.
  if (chosen.EndsWith(m_index.m_separator) && chosen.length() > 1) chosen.RemoveLast();
  const wxString folder = chosen + m_index.m_separator + "backup";
  if (RefuseBackupFolderInDiary(folder, m_index.m_diaryDir)) return;
  if (!wxDirExists(folder)) m_index.MakeDir(folder + m_index.m_separator);
  m_backupFolder->ChangeValue(folder);
}

// Only a Changed result refills the dialog; any other result leaves the fields as they were.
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
  // The dialog's Index is rebuilt, and its own LoadSettings lines refill every field, the diary
  // folder included.
  m_index = Index();
  SetValues(m_index.LoadSettings());
}

// The dialog lives on the stack for one modal run. After a cancel it returns m_diaryChanged, so a
// diary switched inside the dialog still makes the frame re-read its settings. After "OK" it
// returns true whether or not StoreSettingLines succeeded, and report is called only on success
// and only when it is set.
bool RunGeneralSettings(wxWindow* parent, Index& index, const wxArrayString& settings,
                        const std::function<void(const wxString&)>& report) {
  P_TavimorMainSetting dialog(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  dialog.SetValues(settings);
  dialog.ShowModal();
  if (!dialog.m_chosen) return dialog.m_diaryChanged;
  if (StoreSettingLines(index, dialog.m_resultLines) && report) report(_("Change has been applied"));
  return true;
}
