#pragma once
// The Toki viewer: the diary read as pages of a number of records (the step), the latest page at
// first; a second page beside it in two-screen mode. The user moves by record and by page, to the
// first and the latest page, changes the step, jumps to a date, searches, hands a shown record to
// the viewer's own memo window, exports and prints. Each viewer loads the whole diary itself and
// sees changes made elsewhere only when it loads again.

#include "ui/Openers.h"
#include "viewers/TokiPages.h"
#include "viewers/ViewerFrame.h"

class wxDateEvent;

class P_ViewToki : public ViewerFrame {
 public:
  // Only the parent and the id are used; the frame takes its size from the settings. The caller
  // shows the frame; the diary's records are read beside the windows meanwhile (Opening), and the
  // viewer then shows the latest page.
  P_ViewToki(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  ~P_ViewToki() override;

  // Reads the settings, the frame size, the step, all records, the date index and the saved
  // searches, and shows the latest page.
  void LoadToki();
  void ApplyFrameSize(const wxArrayString& settingLines);
  // The records the viewer pages through: the search result while a search is in force.
  const wxArrayString& CurrentSet() const;
  // The page of the current set from a start index; its records go to `records`.
  wxString PageHtml(int start, wxArrayString& records);
  // A pane takes the records of the page from a start index at once, and shows their page when the
  // window's thread next runs its events: moves that come faster than pages are laid out each
  // ask again, and one page is laid out, for the last. A hidden pane 2 lays out its page when it
  // is shown.
  void ShowPane1(int start);
  void ShowPane2(int start);
  // Lays out the pages asked for and not shown yet (pane 2's only while it is shown).
  void ShowAskedPages();
  // True while a shown pane has not laid out the page it was last asked for.
  bool PagesWaiting() const;
  void Move(TokiMove move);
  // The page that starts at the first record of the picker's date.
  void ShowDate();
  // Every record of the current set as one page.
  wxString CurrentSetHtml();
  // Every record of the current set as a document of one part a record, each part the page of
  // its record (what "Print" prints, a few records laid out at a time).
  PrintDocument CurrentSetDocument();

  static const long ID_DATEPICKERCTRL1;
  static const long ID_LISTBOX_KEYWORD;
  static const long ID_LISTBOX1;
  static const long ID_HTMLWINDOW1;
  static const long ID_HTMLWINDOW2;
  static const long ID_PANEL1;
  static const long ID_MENUITEM_RECORDING_FIXES;
  static const long ID_MENUITEM_RELOAD;
  static const long ID_MENUITEM_EXPORT;
  static const long ID_MENUITEM_PAGE_SETUP;
  static const long ID_MENUITEM_PRINT_PREVIEW;
  static const long ID_MENUITEM_PRINT;
  static const long ID_MENUITEM_PRINT_PREVIEW_PAGE;
  static const long ID_MENUITEM_PRINT_PAGE;
  static const long ID_MENUITEM_FIRST_PAGE;
  static const long ID_MENUITEM_PREVIOUS_RECORD;
  static const long ID_MENUITEM_NEXT_RECORD;
  static const long ID_MENUITEM_LATEST_PAGE;
  static const long ID_MENUITEM_PREVIOUS_PAGE;
  static const long ID_MENUITEM_NEXT_PAGE;
  static const long ID_MENUITEM_TWO_SCREENS;
  static const long ID_MENUITEM_SIMPLE_SEARCH;
  static const long ID_MENUITEM_ADVANCED_SEARCH;
  static const long ID_MENUITEM_CLEAR_SEARCH;
  static const long ID_TOOL_FIRST_PAGE;
  static const long ID_TOOL_PREVIOUS_RECORD;
  static const long ID_TOOL_NEXT_RECORD;
  static const long ID_TOOL_LATEST_PAGE;
  static const long ID_TOOL_PREVIOUS_PAGE;
  static const long ID_TOOL_NEXT_PAGE;
  static const long ID_TOOL_TWO_SCREENS;
  static const long ID_TOOL_RELOAD;
  static const long ID_TOOL_RECORDING_FIXES;
  static const long ID_TOOL_SIMPLE_SEARCH;
  static const long ID_TOOL_ADVANCED_SEARCH;
  static const long ID_TOOL_CLEAR_SEARCH;
  static const long ID_TOOL_STEP_UP;
  static const long ID_TOOL_STEP_DOWN;
  static const long ID_TOOL_SETTING;
  static const long ID_TOOLBAR1;
  static const long ID_STATUSBAR1;

  wxArrayString m_settingLines;
  wxArrayString m_monthFileNames;
  wxArrayString m_viewLines;
  wxArrayString m_allRecords;
  wxString m_searchCondition;
  wxArrayString m_searchResult;
  TokiPanes m_panes;
  wxArrayString m_pane1Records;
  wxArrayString m_pane2Records;
  TokiDateIndex m_dateIndex;
  int m_pagesLaidOut = 0;  // pane pages laid out since the viewer was built
  SharedRecords m_sharedRecords;  // all records and the search result, as open prints read them

 private:
  P_ViewToki(wxWindow* parent, wxWindowID id, OpeningRead<TokiRead> opening);
  void BuildMenuBar();
  void BindCommands();
  // From the settings of a load: the frame size, the month files, the view settings and the step;
  // false when no month file is registered (the load ends there).
  bool TakeLoadSettings(const wxArrayString& settingLines);
  // The rest of a load, from what it read: the records, the date index, the saved searches, the
  // latest page.
  void TakeRead(TokiRead& read);
  void BuildDateIndex(const wxArrayString& records);
  void ListDates();
  // The records of the page of the current set from a start index.
  void PaneRecords(int start, wxArrayString& records) const;
  void PostShowAskedPages();
  // Sets a pane's page at once (the not-found page and the blank one); what it was asked for before
  // is not shown.
  void SetPaneNow(HtmlWindow* pane, const wxString& page);
  void ShowStep();
  // Sets the number of records a pane shows and shows the panes again.
  void SetStep(int step);
  void ShowPanes();
  // Where a search's hits open: a search dialog's at their first page, a one-click search's at the
  // latest page (in two screens, the last two pages).
  enum class HitsOpenAt { FirstPage, LatestPage };
  // Makes a search that ran the search in force and shows its hits, or "not found".
  void TakeOverSearch(const ui::SearchRun& run, HitsOpenAt openAt);
  void OpenHitsAtLatestPage();
  // Ends the search in force: all records are the current set and the indexed set again.
  void EndSearch();

  void OnDateChanged(wxDateEvent& event);
  void OnDateListSelect(int item);
  void OnOneClickSearch(int item);
  void OnTwoScreens(wxCommandEvent& event);
  void OnStepUp(wxCommandEvent& event);
  void OnStepDown(wxCommandEvent& event);
  void OnRecordingFixes(wxCommandEvent& event);
  void OnReload(wxCommandEvent& event);
  void OnExport(wxCommandEvent& event);
  void OnPageSetup(wxCommandEvent& event);
  void OnPrintPreview(wxCommandEvent& event);
  void OnPrint(wxCommandEvent& event);
  void OnPrintPreviewPage(wxCommandEvent& event);
  void OnPrintPage(wxCommandEvent& event);
  // Asks before a print of many records; true when it goes on.
  bool WholeSetPrintGoesOn();
  void OnSimpleSearch(wxCommandEvent& event);
  void OnAdvancedSearch(wxCommandEvent& event);
  void OnClearSearch(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);

  bool m_pane1Asked = false;  // pane 1's records changed since it laid out their page
  bool m_pane2Asked = false;
  bool m_showPosted = false;  // ShowAskedPages is on its way to the window's thread
};
