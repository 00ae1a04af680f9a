#pragma once
// The diary viewer: the diary read one date at a time, the records of the date in pane 1 and, in
// two-screen mode, those of the next listed date in pane 2. The user pages through the listed dates,
// moves by calendar spans, picks a date, searches, hands a shown record to the viewer's own memo
// window, exports and prints. Each viewer loads the whole diary itself and sees changes made
// elsewhere only when it loads again.

#include "ui/Openers.h"
#include "viewers/DiaryTables.h"
#include "viewers/ViewerFrame.h"

class wxDateEvent;
class wxDateSpan;

class P_ViewDiary : public ViewerFrame {
 public:
  // Only the parent and the id are used; the frame takes its size from the settings. The caller
  // shows the frame; the diary's records are read beside the windows meanwhile (Opening), and the
  // viewer then shows its newest date.
  P_ViewDiary(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  ~P_ViewDiary() override;

  // Reads the settings, the frame size, the page settings, all records and the saved searches.
  void LoadDiary();
  // Pane 1 shows date1, pane 2 date2 ("NO": none), from the tables of the shown set; pane 2 is
  // built only while two screens show it (else it is emptied, and built when they are switched on).
  void ShowPage(const wxString& date1, const wxString& date2);
  // The day and the day after it, whether they have records or not; the picker moves to the day.
  void ShowDay(const wxDateTime& day);
  // The listed date at the picker's date (or the one before it) and the next listed date.
  void ShowCurrentPage();
  void NextPage();
  void PreviousPage();
  // The frame size of the settings (never below the layout's minimum); the position stays.
  void ApplyFrameSize(const wxArrayString& settingLines);

  static const long ID_DATEPICKERCTRL_CURRENTDATE;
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
  static const long ID_MENUITEM_PREVIOUS_YEAR;
  static const long ID_MENUITEM_NEXT_YEAR;
  static const long ID_MENUITEM_PREVIOUS_MONTH;
  static const long ID_MENUITEM_NEXT_MONTH;
  static const long ID_MENUITEM_PREVIOUS_WEEK;
  static const long ID_MENUITEM_NEXT_WEEK;
  static const long ID_MENUITEM_PREVIOUS_DAY;
  static const long ID_MENUITEM_NEXT_DAY;
  static const long ID_MENUITEM_PREVIOUS_PAGE;
  static const long ID_MENUITEM_NEXT_PAGE;
  static const long ID_MENUITEM_TWO_SCREENS;
  static const long ID_MENUITEM_SIMPLE_SEARCH;
  static const long ID_MENUITEM_ADVANCED_SEARCH;
  static const long ID_MENUITEM_CLEAR_SEARCH;
  static const long ID_MENUITEM_SETTING;
  static const long ID_TOOL_PREVIOUS_YEAR;
  static const long ID_TOOL_NEXT_YEAR;
  static const long ID_TOOL_PREVIOUS_MONTH;
  static const long ID_TOOL_NEXT_MONTH;
  static const long ID_TOOL_PREVIOUS_WEEK;
  static const long ID_TOOL_NEXT_WEEK;
  static const long ID_TOOL_PREVIOUS_DAY;
  static const long ID_TOOL_NEXT_DAY;
  static const long ID_TOOL_PREVIOUS_PAGE;
  static const long ID_TOOL_NEXT_PAGE;
  static const long ID_TOOL_TWO_SCREENS;
  static const long ID_TOOL_RELOAD;
  static const long ID_TOOL_RECORDING_FIXES;
  static const long ID_TOOL_SIMPLE_SEARCH;
  static const long ID_TOOL_ADVANCED_SEARCH;
  static const long ID_TOOL_CLEAR_SEARCH;
  static const long ID_TOOL_SETTING;
  static const long ID_TOOLBAR1;
  static const long ID_STATUSBAR1;

  // ---- what the viewer holds, beside the frame's ----
  DiaryTables m_tables{m_index};  // every record, the hits in force, the listed dates and the tables
  wxArrayString m_settingLines;
  wxArrayString m_viewLines;
  wxArrayString m_monthFileNames;
  bool m_searchFoundNothing = false;  // the search in force found nothing: the earlier shown set stays
  wxDateTime m_currentDate;
  wxString m_searchCondition;
  wxString m_pane1Html;
  wxString m_pane2Html;
  wxArrayString m_pane1Records;
  wxArrayString m_pane2Records;
  wxString m_pane2Date;       // the date the shown page gives pane 2 ("NO": none), built or not
  bool m_pane2Built = false;  // pane 2 holds the page of m_pane2Date

 private:
  P_ViewDiary(wxWindow* parent, wxWindowID id, OpeningRead<DiaryRead> opening);
  void BuildMenuBar();
  void BindCommands();
  // From the settings of a load: the frame size, the month files and the view settings; false when
  // no month file is registered (the load ends there).
  bool TakeLoadSettings(const wxArrayString& settingLines);
  // The rest of a load, once the tables hold the records read: the list of dates, the print
  // object, the saved searches; the search ends and two-screen mode with it.
  void TakeTables();
  // The page of a date's records; the not-found page for none.
  wxString DatePage(const wxArrayString& records);
  void BuildPaneTwo(const wxArrayString& records);
  // Pane 2 without a page, its records and its html.
  void EmptyPaneTwo();

  // The list of dates shows the tables' dates, newest first; a shown set without records leaves it.
  void ListDates();
  // The hits of the search in force (none when it found nothing); the export hands them on.
  const wxArrayString& SearchResult() const;
  // Moves the picker to the listed date at the index and shows it; nothing for no index (-1) or a
  // listed date that is no date.
  void ShowListedDate(int target);
  // Moves the picker to the date of a date text and shows it; nothing for a text that is no date.
  void ShowDateText(const wxString& dateText);
  void ShowLastListedDate();
  // A search that ran becomes the search in force. Its hits become the shown set, opening on the
  // last listed hit date; without hits the not-found page goes into pane 1 and the shown set stays.
  void TakeOverSearchRun(ui::SearchRun&& run);
  // Ends the search in force: the whole diary is the shown set again (no file is read).
  void EndSearch();

  void OnDateChanged(wxDateEvent& event);
  void OnMoveByDateSpan(const wxDateSpan& span);
  void OnDateListSelect(int item);
  void OnOneClickSearch(int item);
  void OnNextPage(wxCommandEvent& event);
  void OnPreviousPage(wxCommandEvent& event);
  void OnTwoScreens(wxCommandEvent& event);
  void OnRecordingFixes(wxCommandEvent& event);
  void OnReload(wxCommandEvent& event);
  void OnExport(wxCommandEvent& event);
  void OnPageSetup(wxCommandEvent& event);
  void OnPrintPreviewPage(wxCommandEvent& event);
  void OnPrintPage(wxCommandEvent& event);
  void OnSimpleSearch(wxCommandEvent& event);
  void OnAdvancedSearch(wxCommandEvent& event);
  void OnClearSearch(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
};
