#pragma once
// The record edit frame: the records of one month file (month mode) or of one year (year mode) in a
// grid, one row per record. The user edits cells in place or through a dialog per column, finds and
// replaces, sorts, hands a row to a memo window, and writes the grid back to the month files. The
// frame is found by its title, the translated "Edit" (ui::FindRecordEditFrame).
//
// Only the save commands write month files, all of a save as one step, and never over a month file
// that could not be read or that changed since the frame read it. The cell editing's changes to
// picture files and its records moved out of the period wait for that save as well. Commands that
// change the grid (typing into a cell, replace, sort, a memo window's result) set m_edited and show
// the edit mark; then a period change asks whether to save first, and every close of the frame
// whether to save, drop the changes or stay open.

#include "edit/EditRows.h"
#include "edit/EditSave.h"
#include "edit/PictureRenames.h"
#include "edit/StoredLineTable.h"
#include "engine/Index.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

class P_TavimorMemo;
class wxButton;
class wxComboBox;
class wxGrid;
class wxGridEvent;
class wxRadioButton;
class wxStatusBar;
class wxTextCtrl;

class PX_Edit : public wxFrame {
 public:
  // Only the parent is used; the frame is built hidden and shows the newest registered month.
  PX_Edit(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize);
  ~PX_Edit() override;

  // ---- state ----
  wxArrayString m_monthFiles;   // the registered month files, in registry order
  wxString m_period;            // a month-file name (month mode) or a year "yyyy" (year mode)
  int m_recordCount = 0;        // records the last load put into the grid
  bool m_monthMode = true;
  bool m_imageRemoved = false;  // picture files are to be removed or renamed by the next save
  bool m_edited = false;        // a command changed the grid since the last save
  // Old picture files the picture dialog replaced or removed, and those of removed rows: removed
  // once a save has written the lines that no longer name them, forgotten when the edits are dropped.
  wxArrayString m_picturesAfterSave;
  // The old picture files that the picture dialog wrote over, by the id and time of the record (a
  // year may hold an id twice), in the order written: let go once a save (or a memo window's save of
  // the record) has written the line that names the new ones, put back in the reverse order when the
  // edits are dropped.
  struct ReplacedPictures {
    wxString id;
    wxString time;
    std::unique_ptr<ReplacedFiles> files;
  };
  std::vector<ReplacedPictures> m_replacedPictures;
  // New names of picture files for new times, made by the next save.
  edit::PictureRenames m_pictureRenames;
  // Records whose new time took them out of the period shown, each with the stored line its row was
  // read from: the next save appends them to the months of their times, in the step that writes the
  // period without them.
  edit::RowLines m_movedOut;
  const int m_editField = 2;
  wxString m_editMark;
  const int m_modeField = 1;
  const wxString m_monthLabel = _("Month");
  const wxString m_yearLabel = _("Year");
  std::vector<int> m_monthRecordCounts;      // the records of each of m_monthFiles, as last counted
  std::vector<wxString> m_years;             // every year from the first registered to the last
  // The month files the last load read (year mode), and those a save has written since: a save
  // rewrites each of them, emptied when the grid holds none of its records any more.
  wxArrayString m_periodFiles;
  // Each of those files as it stood when read or last written: a save writes only over the same.
  edit::MonthIdentities m_readMonths;
  // Files of the period that stood there but could not be read: the period is never saved.
  wxArrayString m_unreadableMonths;
  // The lines of the period's files as the last load read them, with their own bytes: each row keeps
  // the one it was read from in the grid's table (edit::StoredLineTable).
  std::shared_ptr<const month_bytes::Lines> m_storedLines;

  // Column numbers.
  const int m_colId = edit::kId;
  const int m_colTime = edit::kTime;
  const int m_colWeather = edit::kWeather;
  const int m_colTheme = edit::kTheme;
  const int m_colDiary = edit::kDiary;
  const int m_colKeyword = edit::kKeyword;
  const int m_colHyperlink = edit::kHyperlink;
  const int m_colPosition = edit::kPosition;
  const int m_colImage = edit::kImage;
  const int m_colImageOrg = edit::kImageOrg;

  // The row fields: the ten texts of the row being converted, as the grid shows them.
  edit::RowTexts m_row;

  // ---- controls ----
  wxGrid* m_grid = nullptr;
  wxComboBox* m_yearList = nullptr;
  wxComboBox* m_monthList = nullptr;
  wxTextCtrl* m_searchText = nullptr;
  wxTextCtrl* m_replaceText = nullptr;
  wxRadioButton* m_stringUnit = nullptr;
  wxRadioButton* m_keywordUnit = nullptr;
  wxRadioButton* m_sortById = nullptr;
  wxRadioButton* m_sortByDate = nullptr;
  wxStatusBar* m_statusBar = nullptr;

  static const long ID_PANEL12;
  static const long ID_RADIOBUTTON_DIARY;
  static const long ID_RADIOBUTTON_KEYWORD;
  static const long ID_STATICTEXT1;
  static const long ID_TEXTCTRL_SEARCH;
  static const long ID_STATICTEXT2;
  static const long ID_TEXTCTRL_CHANGE;
  static const long ID_BUTTON_SEARCH;
  static const long ID_BUTTON_REPLACE;
  static const long ID_RADIOBUTTON_ID;
  static const long ID_RADIOBUTTON_DATE;
  static const long ID_BUTTON_SORT;
  static const long ID_GRID_EDIT;
  static const long ID_COMBOBOX_YEARLIST;
  static const long ID_COMBOBOX_MONTHLYLIST;
  static const long ID_BUTTON_SAVEEND;
  static const long ID_BUTTON_SAVE;
  static const long ID_BUTTON_CLOSE;
  static const long ID_STATUSBAR;

  // ---- periods and rows ----
  void InitPeriodLists();
  // Fills the month and year lists (and m_years) from m_monthFiles and their record counts.
  void ShowPeriodLists();
  // After a save: the registry read again, the months `written` (and those new to the lists)
  // counted again, the lists refilled with the period shown still chosen.
  void RecountPeriodLists(const wxArrayString& written);
  // Reads the records of the period (a month file, or a year's month files) and shows them.
  void LoadRecords(const wxString& period);
  // Shows what was read of the period's month files `names`.
  void ShowPeriod(const wxArrayString& names, const edit::PeriodRead& read);
  // Puts the records of the lines read into the grid, one row each standing for its line, and
  // clears the status text.
  void ShowRecords(const std::shared_ptr<const month_bytes::Lines>& stored);
  void SplitRecordLine(const wxString& recordLine);
  void WriteRowCells(int row);
  void ReadRowCells(int row);
  wxString GetCellText(int row, int column) const;
  wxString RowToRecordLine();
  // The record lines of the rows that hold an id, each with the stored line its row was read from;
  // `rowOfRecord` (when given) gets the row of each.
  edit::RowLines RowsToRecordLines(std::vector<int>* rowOfRecord = nullptr);
  // What a row was read from: its stored line (null for none) and the fingerprint of its texts then.
  edit::StoredLineTable::Source RowSource(int row) const;

  // ---- find, replace, sort ----
  void MarkCellFound(int row, int column);
  void MarkCellReplaced(int row, int column);
  void ClearCellMark(int row, int column);

  // ---- saving ----
  // Writes the grid to the month files of the period; false (with the reason shown) when a record
  // does not belong to the period or a file could not be written.
  bool SaveEdits(const wxString& period);
  // Whether the grid's rows may go (a period change, a close): with unsaved changes the user is
  // asked with Yes, No and Cancel; false on Cancel or when a Yes could not save.
  bool MayLeaveGrid();
  // Whether the frame may close: its memo windows ask first, then the grid (MayLeaveGrid).
  bool MayClose();

  // Gives the row's picture files the names that follow from a new time (from the date dialog or
  // typed into the cell), made by the next save. A cell keeps its name when no file stands for it,
  // the time is no date or a folder holds the new name.
  void RenameRowImages(int row, const wxString& id, const wxString& newTime);

  // ---- memo windows ----
  // Takes over what the memo windows opened from rows have stored or removed.
  void ApplyMemoResults();

 private:
  // A row handed to a memo window: the window, and the id, time and whole record line the row had
  // then (a year may hold an id twice: the line tells such records apart).
  struct HandedRow {
    wxWeakRef<P_TavimorMemo> memo;
    wxString id;
    wxString time;
    wxString line;
  };

  void BuildControls();
  void BuildGrid(wxWindow* parent);
  void BindHandlers();
  void ShowStatus(const wxString& text);
  void ShowEdited();
  void ClearEdited();
  // Lets go the old picture files that the picture dialog replaced, of every record or of the record
  // of `id` and `time`.
  void KeepReplacedPictures();
  void KeepReplacedPicturesOf(const wxString& id, const wxString& time);
  // Puts back every old picture file the picture dialog replaced, the last replaced first.
  void PutBackReplacedPictures();
  void ChoosePeriod(bool monthMode, wxString period);
  // Chooses the period shown in its list (the other list has none chosen).
  void SelectPeriodInLists();
  edit::Unit CurrentUnit() const;
  int UnitColumn() const;
  void SetRowCount(int rows);
  // Writes a whole row of a load or a sort (row fields unchanged).
  void FillRow(int row, const edit::RowTexts& texts);
  // The row of a handed record: the one whose record line is still the line handed, else the first
  // of its id and time; -1 when none.
  int FindRow(const HandedRow& handed);
  // Applies one memo window's result; false when it reported none yet.
  bool ApplyMemoResult(const HandedRow& handed);
  void ShowWriteFailure(const wxArrayString& names, const wxString& reason = wxString());
  // Says that the save is refused because these months could not be read.
  void RefuseUnreadable(const wxArrayString& names);
  // Tells that a save was refused because these months hold lines that are no records.
  void RefuseWithoutRecords(const wxArrayString& names);
  // The paths of the month files (a name that is a full path already as it is), joined by ", ".
  wxString MonthPaths(const wxArrayString& names);
  // Says that months changed since they were read; a Yes reads the period again.
  void OfferReload(const wxArrayString& names);
  // Takes what a cell editor still holds into the grid (a cell being typed into when a button is
  // pressed).
  void CommitOpenCellEdit();
  void OnCellChanged(wxGridEvent& event);

  // ---- cell editing by column ----
  void RemoveRow(int row);
  void EditTime(int row);
  void EditWeather(int row);
  void EditDiary(int row);
  void EditKeywords(int row);
  void EditHyperlink(int row);
  void EditPosition(int row);
  void EditPicture(int row);
  // The picture file of a row: empty unless the name is a plain file name and the time a real date.
  wxString RowPicturePath(const wxString& time, const wxString& name);
  // The name of the file that stands now for a row's picture (a new name waits for the save).
  wxString PictureNameOnDisk(const wxString& time, const wxString& name);
  // The record line of the row read last, its pictures named as the files stand now (a window that
  // opens the record works on the files there); the read row takes those names.
  wxString RowLineOnDisk();
  // Whether a row's display picture is too large to stand at a side.
  bool IsCentreOnly(int row);

  // ---- handlers ----
  void OnMonthSelected(wxCommandEvent& event);
  void OnYearSelected(wxCommandEvent& event);
  void OnGridLabelClick(wxGridEvent& event);
  void EditRowInMemo(wxGridEvent& event);
  void EditCell(wxGridEvent& event);
  void FindInGrid(wxCommandEvent& event);
  void ReplaceInGrid(wxCommandEvent& event);
  void SortRows(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAndClose(wxCommandEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnMemoClosed(wxCloseEvent& event);

  Index m_index;
  edit::RowReader m_rowReader{m_index};
  std::vector<HandedRow> m_handedRows;
};
