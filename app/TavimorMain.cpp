#include "app/TavimorMain.h"

#include "app/Backup.h"
#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/DiaryWindows.h"
#include "app/KestrumLanguage.h"
#include "app/KestrumSetPW.h"
#include "app/TavimorMainSetting.h"
#include "design/P_DesignEditer.h"
#include "edit/PX_Edit.h"
#include "engine/Platform.h"
#include "grid/P_Saijiki.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "grid/P_ViewGridTextFileList.h"
#include "exchange/KestrumExport.h"
#include "exchange/KestrumInport.h"
#include "memo/TavimorMemo.h"
#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "ui/EditFrame.h"
#include "ui/Messages.h"
#include "ui/News.h"
#include "ui/QuitDuringCommand.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

const long PA_TavimorMain::ID_PANEL_PA_TAVIMORMAIN = wxNewId();
const long PA_TavimorMain::ID_STATICLINE1 = wxNewId();
const long PA_TavimorMain::ID_STATICTEXT_DIARY_NAME = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_DATA_BACKUP = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_DATA_RECOVERY = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_IMPORT = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_EXPORT = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_QUIT = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_TOKI_DIARY = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_DIARY = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_GRID_TEXT_DIARY = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_GRID_TEXT_FILE_LIST = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_SAIJIKI = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_MEMO = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_EDIT = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_SETTING = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_CHANGE_DIARY = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_CREATE_NEW_DIARY = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_SELECT_LANGUAGE = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_PASSWORD_SETTING = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_DESIGN_EDITOR = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_FIXED_PHRASE_EDITOR = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_KEYWORD_EDITOR = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_ABOUT = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_HELP = wxNewId();
const long PA_TavimorMain::ID_MENUITEM_INFORMATION = wxNewId();
const long PA_TavimorMain::ID_TOOLBAR1 = wxNewId();
const long PA_TavimorMain::ID_TOOL_MEMO = wxNewId();
const long PA_TavimorMain::ID_TOOL_TOKI_DIARY = wxNewId();
const long PA_TavimorMain::ID_TOOL_DIARY = wxNewId();
const long PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE = wxNewId();
const long PA_TavimorMain::ID_TOOL_GRID_TEXT_DIARY = wxNewId();
const long PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE_LIST = wxNewId();
const long PA_TavimorMain::ID_TOOL_EDIT = wxNewId();
const long PA_TavimorMain::ID_TOOL_SAIJIKI = wxNewId();
const long PA_TavimorMain::ID_TOOL_ENVIRONMENT = wxNewId();
const long PA_TavimorMain::ID_TOOL_HELP = wxNewId();
const long PA_TavimorMain::ID_STATUSBAR = wxNewId();

PA_TavimorMain::PA_TavimorMain(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Tavimor Diary"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
         "wxID_ANY");

  ui::SetProgramIcon(*this);

  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL_PA_TAVIMORMAIN, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                            "ID_PANEL_PA_TAVIMORMAIN");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* line = new wxStaticLine(panel, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                "ID_STATICLINE1");
  panelSizer->Add(line, 0, wxALL | wxEXPAND, 5);
  m_diaryNameLabel = new wxStaticText(panel, ID_STATICTEXT_DIARY_NAME, _("Label"), wxDefaultPosition,
                                      wxDefaultSize, 0, "ID_STATICTEXT_DIARY_NAME");
  panelSizer->Add(m_diaryNameLabel, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
  panel->SetSizerAndFit(panelSizer);
  frameSizer->Add(panel, 1, wxALL | wxEXPAND, 5);
  SetSizer(frameSizer);

  BuildMenus();
  BuildToolBar();

  m_statusBar = new wxStatusBar(this, ID_STATUSBAR, 0, "ID_STATUSBAR");
  const int widths[1] = {-10};
  const int styles[1] = {wxSB_NORMAL};
  m_statusBar->SetFieldsCount(1, widths);
  m_statusBar->SetStatusStyles(1, styles);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
  // Sized once the bars stand, so that the diary name keeps its room below them. GTK pads tools
  // more than the 318 pixels allow for ten of them: the frame grows to show every tool.
  SetClientSize(std::max(318, m_toolBar->GetBestSize().GetWidth()), 128);
  Layout();

  BindCommands();

  LoadSettings();
  ShowVersionAndNews();
}

PA_TavimorMain::~PA_TavimorMain() = default;

void PA_TavimorMain::BuildMenus() {
  auto* menuBar = new wxMenuBar;

  auto* file = new wxMenu;
  file->Append(ID_MENUITEM_DATA_BACKUP, _("Data Backup"));
  file->Append(ID_MENUITEM_DATA_RECOVERY, _("Data Recovery"));
  file->AppendSeparator();
  file->Append(ID_MENUITEM_IMPORT, _("Import"));
  file->Append(ID_MENUITEM_EXPORT, _("Export"));
  file->AppendSeparator();
  file->Append(ID_MENUITEM_QUIT, _("Quit"));
  menuBar->Append(file, _("File"));

  auto* view = new wxMenu;
  view->Append(ID_MENUITEM_TOKI_DIARY, _("Toki Diary"));
  view->Append(ID_MENUITEM_DIARY, _("Diary"));
  view->Append(ID_MENUITEM_GRID_TEXT_FILE, _("Grid Text File"));
  view->Append(ID_MENUITEM_GRID_TEXT_DIARY, _("Grid Text Diary"));
  view->Append(ID_MENUITEM_GRID_TEXT_FILE_LIST, _("Grid Text File List"));
  view->Append(ID_MENUITEM_SAIJIKI, _("Saijiki"));
  view->AppendSeparator();
  view->Append(ID_MENUITEM_MEMO, _("Memo"));
  view->Append(ID_MENUITEM_EDIT, _("Edit"));
  menuBar->Append(view, _("View/Edit"));

  auto* environment = new wxMenu;
  environment->Append(ID_MENUITEM_SETTING, _("Setting"));
  environment->Append(ID_MENUITEM_CHANGE_DIARY, _("Change to a different diary"));
  environment->Append(ID_MENUITEM_CREATE_NEW_DIARY, _("Create a new diary"));
  environment->AppendSeparator();
  environment->Append(ID_MENUITEM_SELECT_LANGUAGE, _("Select Language"));
  environment->AppendSeparator();
  environment->Append(ID_MENUITEM_PASSWORD_SETTING, _("Password setting"));
  environment->AppendSeparator();
  environment->Append(ID_MENUITEM_DESIGN_EDITOR, _("Design editor"));
  environment->Append(ID_MENUITEM_FIXED_PHRASE_EDITOR, _("Fixed phrase editor"));
  environment->Append(ID_MENUITEM_KEYWORD_EDITOR, _("Keyword editor"));
  menuBar->Append(environment, _("Environment"));

  auto* help = new wxMenu;
  help->Append(ID_MENUITEM_ABOUT, _("This Software is ..."));
  help->Append(ID_MENUITEM_HELP, _("Help"));
  help->Append(ID_MENUITEM_INFORMATION, _("Infomation"));
  menuBar->Append(help, _("Help"));

  SetMenuBar(menuBar);
}

void PA_TavimorMain::BuildToolBar() {
  m_toolBar = new wxToolBar(this, ID_TOOLBAR1, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxNO_BORDER,
                            "ID_TOOLBAR1");
  struct Tool {
    long id;
    wxString label;
    wxString tooltip;
    const char* picture;
  };
  const Tool tools[] = {
      {ID_TOOL_MEMO, _("Memo"), _("Memo"), "sys_memo.png"},
      {ID_TOOL_TOKI_DIARY, _("Toki Diary"), _("Toki Diary"), "sys_toki.png"},
      {ID_TOOL_DIARY, _("Diary"), _("Diary"), "sys_view_diary.png"},
      {ID_TOOL_GRID_TEXT_FILE, _("Grid Text File"), _("Grid Text Filer"), "sys_gridfiler.png"},
      {ID_TOOL_GRID_TEXT_DIARY, _("Grid Text Diary"), _("Grid Text Diary"), "sys_griddiary.png"},
      {ID_TOOL_GRID_TEXT_FILE_LIST, _("Grid Text File List"), _("Gri Text File List"), "sys_gridfilelist.png"},
      {ID_TOOL_EDIT, _("Edit"), _("Edit"), "sys_edit.png"},
      {ID_TOOL_SAIJIKI, _("Duzi Veved, Saijiki"), _("Duzi Veved, Saijiki"), "sys_saijiki.png"},
      {ID_TOOL_ENVIRONMENT, _("Environment"), _("Environment"), "preferences-system.png"},
      {ID_TOOL_HELP, _("Help"), _("Help"), "help-browser.png"},
  };
  for (const Tool& tool : tools) {
    ui::AddResourceTool(m_toolBar, static_cast<int>(tool.id), tool.label, tool.picture, tool.tooltip);
  }
  m_toolBar->Realize();
  SetToolBar(m_toolBar);
}

void PA_TavimorMain::BindCommands() {
  using Handler = void (PA_TavimorMain::*)(wxCommandEvent&);
  const std::pair<long, Handler> bindings[] = {
      {ID_MENUITEM_DATA_BACKUP, &PA_TavimorMain::OnDataBackup},
      {ID_MENUITEM_DATA_RECOVERY, &PA_TavimorMain::OnDataRecovery},
      {ID_MENUITEM_IMPORT, &PA_TavimorMain::OnImport},
      {ID_MENUITEM_EXPORT, &PA_TavimorMain::OnExport},
      {ID_MENUITEM_QUIT, &PA_TavimorMain::OnQuit},
      {ID_MENUITEM_TOKI_DIARY, &PA_TavimorMain::OnTokiDiary},
      {ID_MENUITEM_DIARY, &PA_TavimorMain::OnDiary},
      {ID_MENUITEM_GRID_TEXT_FILE, &PA_TavimorMain::OnGridTextFile},
      {ID_MENUITEM_GRID_TEXT_DIARY, &PA_TavimorMain::OnGridTextDiary},
      {ID_MENUITEM_GRID_TEXT_FILE_LIST, &PA_TavimorMain::OnGridTextFileList},
      {ID_MENUITEM_SAIJIKI, &PA_TavimorMain::OnSaijiki},
      {ID_MENUITEM_MEMO, &PA_TavimorMain::OnMemo},
      {ID_MENUITEM_EDIT, &PA_TavimorMain::OnEdit},
      {ID_MENUITEM_SETTING, &PA_TavimorMain::OnSetting},
      {ID_MENUITEM_CHANGE_DIARY, &PA_TavimorMain::OnChangeDiary},
      {ID_MENUITEM_CREATE_NEW_DIARY, &PA_TavimorMain::OnCreateNewDiary},
      {ID_MENUITEM_SELECT_LANGUAGE, &PA_TavimorMain::OnSelectLanguage},
      {ID_MENUITEM_PASSWORD_SETTING, &PA_TavimorMain::OnPasswordSetting},
      {ID_MENUITEM_DESIGN_EDITOR, &PA_TavimorMain::OnDesignEditor},
      {ID_MENUITEM_FIXED_PHRASE_EDITOR, &PA_TavimorMain::OnFixedPhraseEditor},
      {ID_MENUITEM_KEYWORD_EDITOR, &PA_TavimorMain::OnKeywordEditor},
      {ID_MENUITEM_ABOUT, &PA_TavimorMain::OnAbout},
      {ID_MENUITEM_HELP, &PA_TavimorMain::OnHelp},
      {ID_MENUITEM_INFORMATION, &PA_TavimorMain::OnInformation},
      {ID_TOOL_MEMO, &PA_TavimorMain::OnMemo},
      {ID_TOOL_TOKI_DIARY, &PA_TavimorMain::OnTokiDiary},
      {ID_TOOL_DIARY, &PA_TavimorMain::OnDiary},
      {ID_TOOL_GRID_TEXT_FILE, &PA_TavimorMain::OnGridTextFile},
      {ID_TOOL_GRID_TEXT_DIARY, &PA_TavimorMain::OnGridTextDiary},
      {ID_TOOL_GRID_TEXT_FILE_LIST, &PA_TavimorMain::OnGridTextFileList},
      {ID_TOOL_EDIT, &PA_TavimorMain::OnEdit},
      {ID_TOOL_SAIJIKI, &PA_TavimorMain::OnSaijiki},
      {ID_TOOL_ENVIRONMENT, &PA_TavimorMain::OnSetting},
      {ID_TOOL_HELP, &PA_TavimorMain::OnHelp},
  };
  for (const auto& binding : bindings) Bind(wxEVT_MENU, binding.second, this, binding.first);
  // The program ends with this frame: the record edit frame with unsaved edits and every memo window
  // with unsaved writing ask first, and the user may keep the program running.
  Bind(wxEVT_CLOSE_WINDOW, &PA_TavimorMain::OnClose, this);
}

void PA_TavimorMain::LoadSettings() {
  const wxArrayString lines = m_index.LoadSettings();
  // Saving what was read rewrites the file in its full, current form.
  m_index.SaveSettings(lines);
  m_settings = m_index.LoadSettings();
  ParseSettings(m_settings);
}

void PA_TavimorMain::ParseSettings(const wxArrayString& lines) {
  const std::pair<const char*, wxString*> keys[] = {
      {"GEN_DIARY_NAME=", &m_diaryName},         {"GEN_VERSION=", &m_version},
      {"GEN_INFO_NUMBER=", &m_infoNumber},       {"GEN_BACKUP_DIR=", &m_backupDir},
      {"GEN_GET_INFO=", &m_getInfo},             {"GEN_ZIPTYPE=", &m_zipType},
      {"GEN_START_MEMO=", &m_startMemo},         {"GEN_START_TOKI=", &m_startToki},
      {"GEN_START_DIARY=", &m_startDiary},       {"GEN_START_VGT_FILE=", &m_startGridFile},
      {"GEN_START_VGT_DIARY=", &m_startGridDiary}, {"GEN_START_SAIJIKI=", &m_startSaijiki},
  };
  for (const wxString& line : lines) {
    for (const auto& key : keys) {
      if (!line.Contains(key.first)) continue;
      wxString value = line;
      value.Replace(key.first, wxEmptyString);
      *key.second = value;
      break;
    }
  }
  // Shown as typed: an "&" in a diary name is part of the name, not a mnemonic.
  m_diaryNameLabel->SetLabelText(m_diaryName);
}

void PA_TavimorMain::ShowVersionAndNews() {
  wxString status = _("Tavimor Ver. ") + ui::VersionText(m_version);
  wxString news;
  if (m_getInfo == "YES" && ui::CheckNews(m_index, m_version, m_infoNumber, news)) status += " " + news;
  m_statusBar->SetStatusText(status, 0);
}

void PA_TavimorMain::OpenStartWindows() {
  // In the order of the start settings; the memo window and the almanac are the ones "Memo" and
  // "Saijiki" show again.
  if (m_startMemo == "ON") ShowMemo();
  if (m_startToki == "ON") OpenTokiViewer();
  if (m_startDiary == "ON") OpenDiaryViewer();
  if (m_startGridFile == "ON") ShowGridTextFile();
  if (m_startGridDiary == "ON") ShowGridTextDiary();
  if (m_startSaijiki == "ON") ShowSaijiki();
}

void PA_TavimorMain::ShowMemo() {
  wxFrame* memo = m_memo.Reuse([this] { return new P_TavimorMemo(this); });
  if (memo) memo->Show();
}

void PA_TavimorMain::OpenTokiViewer() { (new P_ViewToki(this))->Show(); }

void PA_TavimorMain::OpenDiaryViewer() { (new P_ViewDiary(this))->Show(); }

void PA_TavimorMain::ShowGridTextFile() { (new P_ViewGridTextFile(this))->Show(); }

void PA_TavimorMain::ShowGridTextDiary() { (new P_ViewGridTextDiary(this))->Show(); }

void PA_TavimorMain::ShowSaijiki() {
  wxFrame* saijiki = m_saijiki.Reuse([this] { return new P_Saijiki(this); });
  if (saijiki) saijiki->Show();
}

// ---- commands ----

void PA_TavimorMain::OnQuit(wxCommandEvent&) { Close(false); }

void PA_TavimorMain::OnClose(wxCloseEvent& event) {
  // A close during a backup, a restore or an import is held by the command, which asks about it
  // (ui::QuitDuringCommand); one that cannot wait for an answer stops a backup or restore where it
  // still may stop.
  if (!event.CanVeto() && IsArchiveCommandRunning()) StopArchiveCommand();
  if (event.CanVeto() && !MayEnd()) {
    event.Veto();
    return;
  }
  event.Skip();
}

bool PA_TavimorMain::MayEnd() {
  // The almanac among them asks about notes it has not saved; Cancel keeps the program open.
  return CloseWindowsOfTheDiary(this);
}

void PA_TavimorMain::OnMemo(wxCommandEvent&) { ShowMemo(); }

void PA_TavimorMain::OnSaijiki(wxCommandEvent&) { ShowSaijiki(); }

void PA_TavimorMain::OnTokiDiary(wxCommandEvent&) { OpenTokiViewer(); }

void PA_TavimorMain::OnDiary(wxCommandEvent&) { OpenDiaryViewer(); }

// One record edit frame at a time, found by its title wherever it came from.
void PA_TavimorMain::OnEdit(wxCommandEvent&) {
  wxTopLevelWindow* edit = ui::FindRecordEditFrame();
  if (!edit) edit = m_edit.Reuse([this] { return new PX_Edit(this); });
  edit->Show();
  edit->Raise();
}

void PA_TavimorMain::OnSelectLanguage(wxCommandEvent&) {
  if (!wxFileExists(m_index.m_currentCfgPath)) return;
  KestrumLanguage dialog(nullptr, wxID_ANY);
  // The dialog opens on the diary's own language, so that Return there changes nothing.
  wxArrayString languages = KestrumLanguage::SystemLanguages();
  languages.Insert(m_index.GetLanguage(), 0);
  dialog.ChooseEntryOf(languages);
  dialog.ShowModal();
  if (!dialog.m_chosen) return;
  // "Please restart" promises the language at the next start, so it needs the stored value.
  if (!m_index.SetLanguage(dialog.m_result)) {
    ui::ShowMessage(_("The language could not be stored."), this);
    return;
  }
  m_statusBar->SetStatusText(_("Please restart"), 0);
}

void PA_TavimorMain::OnPasswordSetting(wxCommandEvent&) {
  const wxString message =
      m_index.IsPasswordSet() ? _("Password set. You can change or release.") : _("Currently, password is not set");
  KestrumSetPW dialog(message, this, wxID_ANY);
  dialog.ShowModal();
  if (dialog.m_chosen) {
    // Only a password that really stands in the file is reported as set.
    if (m_index.SetPassword(dialog.m_result) && m_index.IsPasswordSet() && m_index.CheckPassword(dialog.m_result)) {
      m_statusBar->SetStatusText(_("I set a password."), 0);
    } else {
      ui::ShowMessage(_("The password could not be stored."), this);
    }
  }
  if (dialog.m_released) m_statusBar->SetStatusText(_("The password has been released."), 0);
}

void PA_TavimorMain::OnHelp(wxCommandEvent&) {
  // A language value that is no language code never becomes part of a path: English help then.
  const wxString path = IsLanguageCodeForm(m_index.GetLanguage())
                            ? m_index.GetHelpIndexPath()
                            : m_index.m_helpDir + m_index.m_separator + "en" + m_index.m_separator + "index.htm";
  if (wxFileExists(path)) platform::LaunchBrowser(path);
}

void PA_TavimorMain::OnFixedPhraseEditor(wxCommandEvent&) {
  // The editor stores what it changed itself; the frame keeps nothing of it.
  A_FiniteEditor editor(this, wxID_ANY);
  editor.ShowModal();
}

void PA_TavimorMain::OnKeywordEditor(wxCommandEvent&) {
  A_KeywordEditor editor(this, wxID_ANY);
  editor.ShowModal();
}

void PA_TavimorMain::OnDesignEditor(wxCommandEvent&) {
  // The editor stores what it changed itself; the frame reads nothing of it.
  P_DesignEditer editor(this, wxID_ANY);
  editor.ShowModal();
}

void PA_TavimorMain::ReloadSettings() {
  m_settings = m_index.LoadSettings();
  ParseSettings(m_settings);
}

std::function<void(const wxString&)> PA_TavimorMain::StatusReporter() {
  return [this](const wxString& text) { m_statusBar->SetStatusText(text, 0); };
}

void PA_TavimorMain::OnDataBackup(wxCommandEvent&) {
  ArchiveCallbacks callbacks;
  callbacks.report = StatusReporter();
  StartDiaryBackup(this, callbacks);
}

void PA_TavimorMain::OnDataRecovery(wxCommandEvent&) {
  ArchiveCallbacks callbacks;
  callbacks.report = StatusReporter();
  callbacks.reload = [this] { ReloadSettings(); };
  StartDiaryRestore(this, callbacks);
}

void PA_TavimorMain::OnSetting(wxCommandEvent&) {
  if (RunGeneralSettings(this, m_index, m_settings, StatusReporter())) ReloadSettings();
}

void PA_TavimorMain::OnChangeDiary(wxCommandEvent&) {
  if (ChangeDiaryCommand(this, m_index, StatusReporter()) == DiaryCommandResult::Changed) ReloadSettings();
}

void PA_TavimorMain::OnCreateNewDiary(wxCommandEvent&) {
  if (CreateNewDiaryCommand(this, m_index) == DiaryCommandResult::Changed) ReloadSettings();
}

void PA_TavimorMain::OnExport(wxCommandEvent&) {
  // Every record of the months registered until now, month by month in the order of the list: a
  // memo window or an import may have begun a month since the settings were last parsed. The
  // dialog reads them away from the window once it is up.
  KestrumExport dialog(RegisteredRecords(), this, wxID_ANY);
  dialog.ShowModal();
  if (dialog.m_exported) m_statusBar->SetStatusText(_("Finished Export"), 0);
}

void PA_TavimorMain::OnImport(wxCommandEvent&) {
  // The frame's close waits for the import (its dialog's runs ask about it); after the user chose
  // to quit, the dialog closes once it has told what was stored, and the frame after it.
  const ui::QuitDuringCommand quit(this);
  // The frame's next save would write its months over the imported records.
  if (ui::RefusedWhileRecordEditFrameOpen(this)) return;
  KestrumInport dialog(this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_imported) return;
  m_statusBar->SetStatusText(_("Finished Import"), 0);
}

// A new grid viewer each time; several can be open at once.
void PA_TavimorMain::OnGridTextFile(wxCommandEvent&) { ShowGridTextFile(); }
void PA_TavimorMain::OnGridTextDiary(wxCommandEvent&) { ShowGridTextDiary(); }
void PA_TavimorMain::OnGridTextFileList(wxCommandEvent&) { (new P_ViewGridTextFileList(this))->Show(); }

// ---- the about and information pages, in one multi viewer ----

P_MultiViewer* PA_TavimorMain::InfoViewer(const wxSize& newClientSize) {
  return static_cast<P_MultiViewer*>(m_infoViewer.Reuse([this, newClientSize] {
    auto* viewer = new P_MultiViewer(this, wxID_ANY);
    if (newClientSize.IsFullySpecified()) viewer->SetClientSize(newClientSize);
    return viewer;
  }));
}

void PA_TavimorMain::OnAbout(wxCommandEvent&) {
  P_MultiViewer* viewer = InfoViewer();
  viewer->SetPage(m_index.GetAboutHtml("VersionComment"));
  viewer->Show();
}

void PA_TavimorMain::OnInformation(wxCommandEvent&) {
  P_MultiViewer* viewer = InfoViewer(wxSize(420, 315));
  viewer->ShowInformation();
  viewer->Show();
}
