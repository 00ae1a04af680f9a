#pragma once
// The frame that the three grid viewers share: the list, the year table and the day table. Each
// shows the whole diary (or the result of a search over it) in one grid, with the same tool bar
// and status bar, the same loading, the same three searches, the same settings command and the
// same three windows a clicked cell hands its records to. A viewer reads the diary only when it
// is built and when it reloads.

#include "engine/Index.h"
#include "ui/KeptWindow.h"
#include "viewers/SettingsDialog.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/frame.h>

#include <vector>

class P_MultiViewer;
class P_TavimorMemo;
class P_TextViewer;
class SearchDialog;
class wxGrid;
class wxGridCellEditor;
class wxGridEvent;
class wxGridTableBase;
class wxPanel;
class wxStatusBar;
class wxToolBar;

// What a cell click does, as a settings value names it.
enum class GridClickAction { None, Memo, MultiViewer, TextViewer };

// "Memo", "MultiViewer" or "TextViewer", compared exactly; anything else does nothing.
GridClickAction ParseGridClickAction(const wxString& value);

// One record as the text viewer shows it: the time directly followed by the weather code, the
// theme, the diary text with its line marks as line ends, and a rule of 59 hyphens.
wxString RecordTextBlock(Index& index, const wxString& record);

// A width, height or count from a settings value: its leading whole number, never below 0.
int GridSettingNumber(const wxString& value);

// The memo window, multi viewer and text viewer that a grid viewer (or one of its mouse buttons)
// hands records to. Each is made at the first need as a child of the viewer and used again while
// it lives; one the user closed is made anew.
struct GridChildren {
  KeptWindow m_memo;
  KeptWindow m_multiViewer;
  KeptWindow m_textViewer;

  // The kept windows while they live, else null; nothing is made.
  P_TavimorMemo* AliveMemo() const;
  P_MultiViewer* AliveMultiViewer() const;
  P_TextViewer* AliveTextViewer() const;

  // Loads a record into the memo window (isNew: a new record at `time`) and shows it.
  void OpenInMemo(wxWindow* parent, bool isNew, const wxDateTime& time, const wxString& record);
  // The memo window shows the stored record at the time its own time field gives.
  void OpenStoredInMemo(wxWindow* parent, Index& index, const wxString& record);
  // The multi viewer shows the records (in the Diary style first, when asked) and is shown.
  void ShowInMultiViewer(wxWindow* parent, const wxArrayString& records, const wxArrayString& viewLines,
                         bool diaryStyle = false);
  // The text viewer's whole text becomes `text`, and it is shown.
  void ShowInTextViewer(wxWindow* parent, const wxString& text);
};

// The look of a cell that holds records: the background colour a colour text names (none when it
// names no colour) and the editor that opens its text wrapped, one editor shared by all cells.
class RecordCellLook {
 public:
  explicit RecordCellLook(const wxString& colourText);
  ~RecordCellLook();
  RecordCellLook(const RecordCellLook&) = delete;
  RecordCellLook& operator=(const RecordCellLook&) = delete;

  void Give(wxGrid* grid, int row, int column) const;

 private:
  wxColour m_colour;
  wxGridCellEditor* m_editor;
};

// The colour of a colour text ("#B8F7B8", "red"); invalid when it names no colour.
wxColour ColourOfText(const wxString& text);

// What tells the three viewers apart in the frame they share.
struct GridViewerKind {
  wxString title;              // translated
  const char* windowName;      // the frame's name once it is built
  const char* panelName;
  bool tooltipOnEveryTool;     // else only "One Click Search" has one
  bool modeTool;               // the day table's "Full-year/Compression" tool
  bool emptiesModeField;       // reloading and "Clear Search" empty status field 1
};

class GridViewerFrame : public wxFrame {
 public:
  ~GridViewerFrame() override;

  // Reads the settings and every record again and shows them all; ends any search.
  void ReloadRecords();
  // The records the grid shows: the last search's result while a search is active, else all.
  const wxArrayString& ShownRecords() const { return m_searchActive ? m_foundRecords : m_allRecords; }

  static const long ID_GRID1;
  static const long ID_TOOLBAR;
  static const long ID_TOOL_END;
  static const long ID_TOOL_SIMPLE_SEARCH;
  static const long ID_TOOL_ADVANCED_SEARCH;
  static const long ID_TOOL_ONE_CLICK_SEARCH;
  static const long ID_TOOL_CLEAR_SEARCH;
  static const long ID_TOOL_UPDATE;
  static const long ID_TOOL_MODE;
  static const long ID_TOOL_SETTING;
  static const long ID_STATUSBAR;

  Index m_index;
  wxArrayString m_settingLines;   // as the last reload read them
  wxArrayString m_viewLines;      // the page settings among them, for the multi viewer
  wxArrayString m_monthFiles;     // the registered month files among them
  wxArrayString m_allRecords;     // every record as loaded, month file after month file
  wxArrayString m_foundRecords;   // the records of the last search that found something
  wxString m_searchCondition;     // the condition of the last search; empty when there is none
  bool m_searchActive = false;    // the grid shows m_foundRecords
  // The lines handed to the settings dialog: the stored settings at first, then the result
  // lines of the last accepted settings dialog.
  wxArrayString m_dialogLines;

  wxPanel* m_panel = nullptr;
  wxGrid* m_grid = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

 protected:
  GridViewerFrame(wxWindow* parent, wxWindowID id, const GridViewerKind& kind);

  // The end of construction, once the viewer's own members stand: the empty grid, the settings
  // applied, the records shown.
  void Start();
  void SetStatus(const wxString& text, int field = 0);

  // Shared steps of the viewers' own parts.
  // An empty grid that selects cells, editable, with grid lines and the grid's font and colour;
  // its cells in the table given (which the grid takes over), else in a table of its own texts.
  void InitTableGrid(wxGridTableBase* table = nullptr);
  // Deletes every row, then every column.
  void ClearGrid();
  // Rows of that height; 0 hides them (the grid's default height must stay above 0).
  void AppendRowsOfHeight(int count, int height);
  // A column per year, each `width` wide and labelled "<year>年"; labels `labelHeight` high.
  void AppendYearColumns(const std::vector<int>& years, int width, int labelHeight);

  // The viewer's own parts.
  virtual void InitGrid() = 0;
  virtual void ApplySettings(const wxArrayString& lines) = 0;
  // The year table and the day table apply the default settings once more when the stored ones
  // lack a cell width.
  virtual void AfterFirstSettings() {}
  virtual void FillGrid(const wxArrayString& records) = 0;
  virtual void RunClickAction(int row, int column, const wxString& action) = 0;
  // A right click; the viewers that keep a set of windows for each button have their own.
  virtual void RunRightClickAction(int row, int column, const wxString& action) {
    RunClickAction(row, column, action);
  }
  virtual wxString LeftClickAction() const = 0;
  virtual wxString RightClickAction() const = 0;
  // Runs the viewer's settings dialog on the lines; after "OK", true with its result lines stored.
  virtual bool RunSettings(wxArrayString& resultLines) = 0;

  void OnEnd(wxCommandEvent& event);
  void OnSimpleSearch(wxCommandEvent& event);
  void OnAdvancedSearch(wxCommandEvent& event);
  void OnOneClickSearch(wxCommandEvent& event);
  void OnClearSearch(wxCommandEvent& event);
  void OnUpdate(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
  void OnCellLeftClick(wxGridEvent& event);
  void OnCellRightClick(wxGridEvent& event);

 private:
  void BuildToolBar();
  // After a simple or advanced search dialog: keeps its condition and shows what it found.
  void TakeSearch(const SearchDialog& dialog);
  // Shows the hits of a search, or says that nothing was found and keeps the grid.
  bool ShowHits(const wxArrayString& hits);
  // Drops the search and its condition and shows every record again.
  void ShowAllRecords();
  // Takes the settings as read and every record of the month files they register, and shows them
  // all; ends any search.
  void LoadRecords(const wxArrayString& settingLines);

  GridViewerKind m_kind;
};
