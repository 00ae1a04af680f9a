#pragma once
// The main frame: shows the open diary's name, carries the menus and the tool bar from which every
// other window and every diary-wide command is reached, and reports in its status bar. Its
// constructor does the program's start work (settings, status line, news check).

#include "ui/KeptWindow.h"
#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

#include <functional>

class P_MultiViewer;
class wxMenu;
class wxMenuBar;
class wxStaticText;
class wxStatusBar;
class wxToolBar;

class PA_TavimorMain : public wxFrame {
 public:
  PA_TavimorMain(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
  ~PA_TavimorMain() override;

  // Brings the settings file to its full form, then reloads and parses it.
  void LoadSettings();
  // Takes the values the frame keeps from setting lines; a key no line holds keeps its value.
  void ParseSettings(const wxArrayString& lines);
  // Opens the windows the GEN_START_ settings ask for, in the order of the settings; the start-up
  // calls it once the frame is shown.
  void OpenStartWindows();

  // Menu item and tool identifiers.
  static const long ID_PANEL_PA_TAVIMORMAIN;
  static const long ID_STATICLINE1;
  static const long ID_STATICTEXT_DIARY_NAME;
  static const long ID_MENUITEM_DATA_BACKUP;
  static const long ID_MENUITEM_DATA_RECOVERY;
  static const long ID_MENUITEM_IMPORT;
  static const long ID_MENUITEM_EXPORT;
  static const long ID_MENUITEM_QUIT;
  static const long ID_MENUITEM_TOKI_DIARY;
  static const long ID_MENUITEM_DIARY;
  static const long ID_MENUITEM_GRID_TEXT_FILE;
  static const long ID_MENUITEM_GRID_TEXT_DIARY;
  static const long ID_MENUITEM_GRID_TEXT_FILE_LIST;
  static const long ID_MENUITEM_SAIJIKI;
  static const long ID_MENUITEM_MEMO;
  static const long ID_MENUITEM_EDIT;
  static const long ID_MENUITEM_SETTING;
  static const long ID_MENUITEM_CHANGE_DIARY;
  static const long ID_MENUITEM_CREATE_NEW_DIARY;
  static const long ID_MENUITEM_SELECT_LANGUAGE;
  static const long ID_MENUITEM_PASSWORD_SETTING;
  static const long ID_MENUITEM_DESIGN_EDITOR;
  static const long ID_MENUITEM_FIXED_PHRASE_EDITOR;
  static const long ID_MENUITEM_KEYWORD_EDITOR;
  static const long ID_MENUITEM_ABOUT;
  static const long ID_MENUITEM_HELP;
  static const long ID_MENUITEM_INFORMATION;
  static const long ID_TOOLBAR1;
  static const long ID_TOOL_MEMO;
  static const long ID_TOOL_TOKI_DIARY;
  static const long ID_TOOL_DIARY;
  static const long ID_TOOL_GRID_TEXT_FILE;
  static const long ID_TOOL_GRID_TEXT_DIARY;
  static const long ID_TOOL_GRID_TEXT_FILE_LIST;
  static const long ID_TOOL_EDIT;
  static const long ID_TOOL_SAIJIKI;
  static const long ID_TOOL_ENVIRONMENT;
  static const long ID_TOOL_HELP;
  static const long ID_STATUSBAR;

  wxStaticText* m_diaryNameLabel = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

  Index m_index;
  wxArrayString m_settings;
  wxString m_diaryName;
  wxString m_version;
  wxString m_backupDir;
  wxString m_infoNumber;
  wxString m_getInfo;
  wxString m_zipType;
  wxString m_startMemo;
  wxString m_startToki;
  wxString m_startDiary;
  wxString m_startGridFile;
  wxString m_startGridDiary;
  wxString m_startSaijiki;

  // The child frames the frame shows again while they live.
  KeptWindow m_memo;
  KeptWindow m_edit;
  KeptWindow m_saijiki;
  KeptWindow m_infoViewer;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BindCommands();
  // The status line of the start: the version, then the news when the check is due.
  void ShowVersionAndNews();
  // Shows the frame's memo window, made anew when the one kept is gone.
  void ShowMemo();
  // Shows the frame's almanac, made anew when the one kept is gone.
  void ShowSaijiki();
  // A new Toki viewer or diary viewer, shown (any number of each can be open).
  void OpenTokiViewer();
  void OpenDiaryViewer();
  // A new year table or day table viewer, shown.
  void ShowGridTextFile();
  void ShowGridTextDiary();
  // Re-reads the settings file and shows what it now says (after a command changed it).
  void ReloadSettings();
  // The multi viewer of the about and information pages: the kept one while it lives, else a new
  // one, given this client size when one is given.
  P_MultiViewer* InfoViewer(const wxSize& newClientSize = wxDefaultSize);
  // Writes a command's report into field 0 of the status bar.
  std::function<void(const wxString&)> StatusReporter();

  void OnDataBackup(wxCommandEvent& event);
  void OnDataRecovery(wxCommandEvent& event);
  void OnImport(wxCommandEvent& event);
  void OnExport(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // Whether the program may end: the windows of the diary close first, the record edit frame, the
  // memo windows and the almanac asking about unsaved work; false when the user keeps one open.
  bool MayEnd();
  void OnTokiDiary(wxCommandEvent& event);
  void OnDiary(wxCommandEvent& event);
  void OnGridTextFile(wxCommandEvent& event);
  void OnGridTextDiary(wxCommandEvent& event);
  void OnGridTextFileList(wxCommandEvent& event);
  void OnSaijiki(wxCommandEvent& event);
  void OnMemo(wxCommandEvent& event);
  void OnEdit(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
  void OnChangeDiary(wxCommandEvent& event);
  void OnCreateNewDiary(wxCommandEvent& event);
  void OnSelectLanguage(wxCommandEvent& event);
  void OnPasswordSetting(wxCommandEvent& event);
  void OnDesignEditor(wxCommandEvent& event);
  void OnFixedPhraseEditor(wxCommandEvent& event);
  void OnKeywordEditor(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnInformation(wxCommandEvent& event);
};
