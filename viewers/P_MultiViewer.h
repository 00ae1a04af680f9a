#pragma once
// The multi viewer: one HTML pane that shows a page built from any set of records handed to it (one
// frame per record, or all records in one frame), or a ready page (the about page, a picture page,
// the information page). The pages of records it has shown form a history the user moves through.

#include "engine/Index.h"
#include "ui/Openers.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

class HtmlWindow;
class wxStatusBar;
class wxToolBar;

class P_MultiViewer : public wxFrame {
 public:
  // The window takes its own id at the default position and size; it does not show itself.
  P_MultiViewer(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
  ~P_MultiViewer() override;

  // Keeps the records and the page settings, builds their page in the present style, adds it to
  // the history (or puts it in place of the newest page; an empty history gets it added) and shows
  // it.
  void ShowRecords(wxArrayString records, wxArrayString viewLines, ui::HistoryPage page = ui::HistoryPage::Add);
  // true selects the Diary style (all records in one frame), false the Toki style, for the next
  // page built; the page shown stays.
  void SetDiaryStyle(bool diary);
  // Shows a ready page; the history and the kept records stay as they are.
  void SetPage(const wxString& html);
  // Fetches the information page and shows it, or a page saying that the network is unreachable.
  void ShowInformation();
  // Applies the multi viewer's frame-size keys from key=value lines.
  void ApplyFrameSize(const wxArrayString& lines);

  static const long ID_PANEL1;
  static const long ID_HTMLWINDOW_P_MULTIVIEWER;
  static const long ID_TOOLBAR1;
  static const long ID_TOOL_BACK;
  static const long ID_TOOL_FORWARD;
  static const long ID_TOOL_CHANGE_STYLE;
  static const long ID_TOOL_CHANGE_TITLE;
  static const long ID_TOOL_SETTING;
  static const long ID_STATUSBAR_P_MULTIVIEW;

  Index m_index;
  bool m_tokiStyle = true;        // false: the Diary style
  wxArrayString m_viewLines;      // the page settings of the last ShowRecords
  wxArrayString m_records;        // the records of the last ShowRecords
  wxString m_headerMode = "L";    // Toki style: "L" a record's header begins with its theme, "D" with its date
  wxArrayString m_pageHistory;    // every records page shown, oldest first
  size_t m_historyPosition = 0;   // the page of the history shown

  HtmlWindow* m_html = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

 private:
  void BuildToolBar();
  wxString BuildTokiPage();
  wxString BuildDiaryPage();
  void ShowHistoryPage();

  void OnHistoryBack(wxCommandEvent& event);
  void OnHistoryForward(wxCommandEvent& event);
  void OnChangeStyle(wxCommandEvent& event);
  void OnChangeTitle(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
};

// The page shown when the information page cannot be fetched.
wxString InformationFailurePage();
// The page shown when no address of an information page is set.
wxString NoInformationPage();
