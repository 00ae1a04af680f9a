#include "edit/PX_Edit.h"

#include "edit/ColumnWidths.h"
#include "edit/EditClose.h"
#include "edit/EditJournal.h"
#include "edit/EditKeyword.h"
#include "edit/EditPhotoPosition.h"
#include "edit/EditScope.h"
#include "edit/KestrumHyperlink.h"
#include "edit/P_EditPhoto.h"
#include "edit/StoredLineTable.h"
#include "engine/DateLabels.h"
#include "engine/RecordFormat.h"
#include "grid/LongTextRenderer.h"
#include "memo/MemoPictures.h"
#include "memo/TavimorMemo.h"
#include "pickers/EditDateTime.h"
#include "pickers/MemoWeather.h"
#include "ui/Buttons.h"
#include "ui/CellKeys.h"
#include "ui/DisplayFit.h"
#include "ui/EditFrame.h"
#include "ui/Messages.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "ui/WorkInBackground.h"

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

const long PX_Edit::ID_PANEL12 = wxNewId();
const long PX_Edit::ID_RADIOBUTTON_DIARY = wxNewId();
const long PX_Edit::ID_RADIOBUTTON_KEYWORD = wxNewId();
const long PX_Edit::ID_STATICTEXT1 = wxNewId();
const long PX_Edit::ID_TEXTCTRL_SEARCH = wxNewId();
const long PX_Edit::ID_STATICTEXT2 = wxNewId();
const long PX_Edit::ID_TEXTCTRL_CHANGE = wxNewId();
const long PX_Edit::ID_BUTTON_SEARCH = wxNewId();
const long PX_Edit::ID_BUTTON_REPLACE = wxNewId();
const long PX_Edit::ID_RADIOBUTTON_ID = wxNewId();
const long PX_Edit::ID_RADIOBUTTON_DATE = wxNewId();
const long PX_Edit::ID_BUTTON_SORT = wxNewId();
const long PX_Edit::ID_GRID_EDIT = wxNewId();
const long PX_Edit::ID_COMBOBOX_YEARLIST = wxNewId();
const long PX_Edit::ID_COMBOBOX_MONTHLYLIST = wxNewId();
const long PX_Edit::ID_BUTTON_SAVEEND = wxNewId();
const long PX_Edit::ID_BUTTON_SAVE = wxNewId();
const long PX_Edit::ID_BUTTON_CLOSE = wxNewId();
const long PX_Edit::ID_STATUSBAR = wxNewId();

namespace {

const wxColour kFoundColour("#C8D1FF");
const wxColour kReplacedColour("#FEE2E8");
const wxColour kPlainColour("#FFFFFF");

struct ColumnLook {
  const char* label;
  int width;
};

// Labels and widths of the ten columns, in column order.
const ColumnLook kColumns[edit::kColumnCount] = {
    {wxTRANSLATE("ID"), 40},
    {wxTRANSLATE("Date"), 170},
    {wxTRANSLATE("Weather"), 85},
    {wxTRANSLATE("Thema"), 125},
    {wxTRANSLATE("Diary"), 300},
    {wxTRANSLATE("Keyword"), 130},
    {wxTRANSLATE("Hyperlink"), 130},
    {wxTRANSLATE("Posi-\ntion"), 30},
    {wxTRANSLATE("Image of diary"), 120},
    {wxTRANSLATE("Image of the \noriginal size"), 120},
};

const int kBorder = 3;
// The grid's part of the frame's least size: its row labels and a column or two, and a few rows.
const int kLeastGridWidth = 240;
const int kLeastGridRows = 3;

// A record whose display picture is larger than this on its longer side is placed in the centre.
const int kCentreOnlySide = 200;

wxRadioButton* Radio(wxWindow* parent, long id, const wxString& label, const wxString& name, long style = 0) {
  return new wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name);
}

}  // namespace

PX_Edit::PX_Edit(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxFrame(parent, wxID_ANY, _("Edit"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "wxID_ANY") {
  ui::SetProgramIcon(*this);
  SetMenuBar(new wxMenuBar);
  BuildControls();
  BindHandlers();
  // The least size keeps every control whole: the two boxes above, the lists and buttons below,
  // and between them the grid's labels with a few rows.
  m_grid->SetMinSize(wxSize(kLeastGridWidth, m_grid->GetColLabelSize() + kLeastGridRows * m_grid->GetDefaultRowSize()));
  ui::SetLeastClientSize(*this, GetSizer()->GetMinSize());
  SetClientSize(1202, 560);

  m_monthFiles = m_index.GetMonthFileNames(m_index.LoadSettings());
  m_recordCount = 0;
  m_editMark = _("Edit");
  m_statusBar->SetStatusText(wxString(), m_editField);
  InitPeriodLists();
}

PX_Edit::~PX_Edit() {
  // Edits not saved are dropped, except a record that a memo window has stored since.
  for (const HandedRow& handed : m_handedRows)
    if (handed.memo && handed.memo->m_changed) KeepReplacedPicturesOf(handed.id, handed.time);
  PutBackReplacedPictures();
}

// ---- building the frame ----

void PX_Edit::BuildControls() {
  auto* panel = new wxPanel(this, ID_PANEL12, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL12");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* findBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Label"));
  m_stringUnit = Radio(panel, ID_RADIOBUTTON_DIARY, _("Diary"), "ID_RADIOBUTTON_DIARY", wxRB_GROUP);
  m_stringUnit->SetToolTip(_("Treated with a string unit"));
  m_keywordUnit = Radio(panel, ID_RADIOBUTTON_KEYWORD, _("Keyword"), "ID_RADIOBUTTON_KEYWORD");
  m_keywordUnit->SetToolTip(_("Treated with a keyword unit"));
  auto* searchLabel = new wxStaticText(panel, ID_STATICTEXT1, _("Search:"), wxDefaultPosition, wxDefaultSize, 0,
                                       "ID_STATICTEXT1");
  m_searchText = new wxTextCtrl(panel, ID_TEXTCTRL_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_TEXTCTRL_SEARCH");
  m_searchText->SetToolTip(_("Replacement of keywords is not strings, enter one keyword."));
  auto* replaceLabel = new wxStaticText(panel, ID_STATICTEXT2, _("Replace:"), wxDefaultPosition, wxDefaultSize, 0,
                                        "ID_STATICTEXT2");
  m_replaceText = new wxTextCtrl(panel, ID_TEXTCTRL_CHANGE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_TEXTCTRL_CHANGE");
  m_replaceText->SetToolTip(_("Enter the string to be replaced"));
  wxButton* search = ui::NamedButton(panel, ID_BUTTON_SEARCH, _("Search"), "ID_BUTTON_SEARCH");
  search->SetToolTip(_("Search or used to check before replacing"));
  wxButton* replace = ui::NamedButton(panel, ID_BUTTON_REPLACE, _("Replace"), "ID_BUTTON_REPLACE");
  replace->SetToolTip(_("Perform the replacement. Does not save."));
  // Two lines, the unit, the field and the button of each on its own line, so that both fields
  // keep a readable width beside the sort box on a screen 800 pixels wide.
  auto* findLines = new wxFlexGridSizer(2, 4, 0, 0);
  findLines->AddGrowableCol(2, 1);
  for (wxWindow* control : std::initializer_list<wxWindow*>{m_stringUnit, searchLabel, m_searchText, search,
                                                           m_keywordUnit, replaceLabel, m_replaceText, replace}) {
    const bool field = control == m_searchText || control == m_replaceText;
    const int placing = field ? static_cast<int>(wxEXPAND) : static_cast<int>(wxALIGN_CENTER_VERTICAL);
    findLines->Add(control, 0, wxALL | placing, kBorder);
  }
  findBox->Add(findLines, 1, wxALIGN_CENTER_VERTICAL, 0);

  auto* sortBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Label"));
  m_sortById = Radio(panel, ID_RADIOBUTTON_ID, _("ID"), "ID_RADIOBUTTON_ID", wxRB_GROUP);
  m_sortByDate = Radio(panel, ID_RADIOBUTTON_DATE, _("Date"), "ID_RADIOBUTTON_DATE");
  wxButton* sort = ui::NamedButton(panel, ID_BUTTON_SORT, _("Sort"), "ID_BUTTON_SORT");
  for (wxWindow* control : std::initializer_list<wxWindow*>{m_sortById, m_sortByDate, sort})
    sortBox->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

  auto* topRow = new wxBoxSizer(wxHORIZONTAL);
  topRow->Add(findBox, 1, wxALL | wxEXPAND, kBorder);
  topRow->Add(sortBox, 0, wxALL | wxEXPAND, kBorder);
  panelSizer->Add(topRow, 0, wxEXPAND, 0);

  BuildGrid(panel);
  panelSizer->Add(m_grid, 1, wxALL | wxEXPAND, kBorder);

  m_yearList = new wxComboBox(panel, ID_COMBOBOX_YEARLIST, wxString(), wxDefaultPosition, wxSize(160, -1),
                              wxArrayString(), wxCB_READONLY, wxDefaultValidator, "ID_COMBOBOX_YEARLIST");
  m_monthList = new wxComboBox(panel, ID_COMBOBOX_MONTHLYLIST, wxString(), wxDefaultPosition, wxSize(180, -1),
                               wxArrayString(), wxCB_READONLY, wxDefaultValidator, "ID_COMBOBOX_MONTHLYLIST");
  wxButton* saveAndClose = ui::NamedButton(panel, ID_BUTTON_SAVEEND, _("Save and close"), "ID_BUTTON_SAVEEND");
  wxButton* save = ui::NamedButton(panel, ID_BUTTON_SAVE, _("Save"), "ID_BUTTON_SAVE");
  save->SetToolTip(
      _("Please be sure to save after editing.\nHowever, if you want to discard your edits, \nplease click the "
        "\"Close\" without saving."));
  wxButton* close = ui::NamedButton(panel, ID_BUTTON_CLOSE, _("Close"), "ID_BUTTON_CLOSE");
  close->SetToolTip(_("Cancel"));
  auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
  bottomRow->Add(m_yearList, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  bottomRow->Add(m_monthList, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  bottomRow->AddStretchSpacer(1);
  for (wxWindow* button : std::initializer_list<wxWindow*>{saveAndClose, save, close})
    bottomRow->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  panelSizer->Add(bottomRow, 0, wxEXPAND, 0);
  panel->SetSizer(panelSizer);

  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);

  m_statusBar = new wxStatusBar(this, ID_STATUSBAR, wxSTB_DEFAULT_STYLE, "ID_STATUSBAR");
  const int widths[] = {-10, -1, -1};
  m_statusBar->SetFieldsCount(3, widths);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
}

void PX_Edit::BuildGrid(wxWindow* parent) {
  m_grid = new wxGrid(parent, ID_GRID_EDIT, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "ID_GRID_EDIT");
  // Each row keeps the stored line it was read from beside its texts.
  m_grid->SetTable(new edit::StoredLineTable(0, edit::kColumnCount), true);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetDefaultCellFont(m_grid->GetFont());
  m_grid->SetDefaultCellTextColour(m_grid->GetForegroundColour());
  m_grid->SetDefaultCellBackgroundColour(kPlainColour);
  m_grid->SetColLabelSize(50);
  for (int column = 0; column < edit::kColumnCount; ++column) {
    m_grid->SetColLabelValue(column, wxGetTranslation(kColumns[column].label));
    m_grid->SetColSize(column, kColumns[column].width);
    // Any cell may hold a whole diary on one line (a hand-written record): each is measured and
    // drawn only as far as it shows. The cells keep the grid's own text editor.
    auto* attr = new wxGridCellAttr;
    attr->SetRenderer(new LongTextRenderer);
    m_grid->SetColAttr(column, attr);
  }
  edit::FitColumns(*m_grid);
}

void PX_Edit::BindHandlers() {
  using Handler = void (PX_Edit::*)(wxCommandEvent&);
  const std::pair<long, Handler> buttons[] = {
      {ID_BUTTON_SEARCH, &PX_Edit::FindInGrid}, {ID_BUTTON_REPLACE, &PX_Edit::ReplaceInGrid},
      {ID_BUTTON_SORT, &PX_Edit::SortRows},     {ID_BUTTON_SAVEEND, &PX_Edit::OnSaveAndClose},
      {ID_BUTTON_SAVE, &PX_Edit::OnSave},       {ID_BUTTON_CLOSE, &PX_Edit::OnCloseButton},
  };
  for (const auto& button : buttons) Bind(wxEVT_BUTTON, button.second, this, button.first);
  Bind(wxEVT_COMBOBOX, &PX_Edit::OnYearSelected, this, ID_COMBOBOX_YEARLIST);
  Bind(wxEVT_COMBOBOX, &PX_Edit::OnMonthSelected, this, ID_COMBOBOX_MONTHLYLIST);
  m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &PX_Edit::EditCell, this);
  ui::RightClickFromKeyboard(m_grid);
  m_grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &PX_Edit::OnGridLabelClick, this);
  m_grid->Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, &PX_Edit::EditRowInMemo, this);
  m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &PX_Edit::OnCellChanged, this);
  // Every close of the frame (the close box, Alt+F4, "Close", the program's end) asks alike.
  Bind(wxEVT_CLOSE_WINDOW, &PX_Edit::OnClose, this);
}

void PX_Edit::ShowStatus(const wxString& text) { m_statusBar->SetStatusText(text, 0); }

void PX_Edit::ShowEdited() {
  m_edited = true;
  m_statusBar->SetStatusText(m_editMark, m_editField);
}

void PX_Edit::ClearEdited() {
  m_edited = false;
  m_imageRemoved = false;
  m_picturesAfterSave.Clear();
  PutBackReplacedPictures();
  m_pictureRenames.Clear();
  m_movedOut = edit::RowLines();
  m_statusBar->SetStatusText(wxString(), m_editField);
}

void PX_Edit::KeepReplacedPictures() {
  for (ReplacedPictures& replaced : m_replacedPictures) replaced.files->Keep();
  m_replacedPictures.clear();
}

void PX_Edit::KeepReplacedPicturesOf(const wxString& id, const wxString& time) {
  const auto kept = [&id, &time](const ReplacedPictures& replaced) {
    if (replaced.id != id || replaced.time != time) return false;
    replaced.files->Keep();
    return true;
  };
  m_replacedPictures.erase(std::remove_if(m_replacedPictures.begin(), m_replacedPictures.end(), kept),
                           m_replacedPictures.end());
}

void PX_Edit::PutBackReplacedPictures() {
  // A second replacement of the same files kept the first one's new files: it goes back first.
  for (auto replaced = m_replacedPictures.rbegin(); replaced != m_replacedPictures.rend(); ++replaced)
    replaced->files->PutBack();
  m_replacedPictures.clear();
}

// ---- periods ----

void PX_Edit::InitPeriodLists() {
  ShowStatus(wxString());
  m_years.clear();
  m_monthRecordCounts.clear();
  if (m_monthFiles.empty()) return;

  edit::PeriodRead newestRead;  // the last month's, read while counting, shown first
  for (size_t j = 0; j < m_monthFiles.size(); ++j) {
    const wxString& name = m_monthFiles[j];
    const bool newest = j + 1 == m_monthFiles.size();
    if (newest) newestRead = edit::ReadPeriod(m_index, wxArrayString(1, &name));
    m_monthRecordCounts.push_back(static_cast<int>(newest ? newestRead.stored->size() : m_index.ReadMonthFile(name).size()));
  }
  ShowPeriodLists();

  m_monthMode = true;
  m_statusBar->SetStatusText(m_monthLabel, m_modeField);
  m_period = m_monthFiles.Last();
  ShowPeriod(wxArrayString(1, &m_period), newestRead);
  m_monthList->SetSelection(static_cast<int>(m_monthFiles.size()) - 1);
  m_yearList->SetSelection(wxNOT_FOUND);
  m_stringUnit->SetValue(true);
  m_sortById->SetValue(true);
}

void PX_Edit::ShowPeriodLists() {
  const bool japanese = m_index.GetLanguage() == "ja_JP";
  wxArrayString monthLabels;
  long first = 0;
  long last = 0;
  for (size_t j = 0; j < m_monthFiles.size(); ++j) {
    const wxString& name = m_monthFiles[j];
    const wxString year = m_index.GetYearOf(name);
    const wxString month = m_index.GetMonthOfDataFile(name);
    const wxString counted = wxString::Format("  (%d) ", m_monthRecordCounts[j]);
    monthLabels.Add("  " + (japanese ? JapaneseYearMonthLabel(year, month) : year + "/" + month) + counted);
    long number = 0;
    year.ToLong(&number);
    first = j == 0 ? number : std::min(first, number);
    last = j == 0 ? number : std::max(last, number);
  }
  m_monthList->Set(monthLabels);

  // Every year from the first to the last is listed, also one without any month file.
  m_years.clear();
  if (!m_monthFiles.empty())
    for (long year = first; year <= last; ++year) m_years.push_back(wxString::Format("%4ld", year));
  std::vector<int> yearRecordCounts(m_years.size(), 0);
  for (size_t j = 0; j < m_monthFiles.size(); ++j) {
    const auto found = std::find(m_years.begin(), m_years.end(), m_index.GetYearOf(m_monthFiles[j]));
    if (found != m_years.end()) yearRecordCounts[found - m_years.begin()] += m_monthRecordCounts[j];
  }
  wxArrayString yearLabels;
  for (size_t i = 0; i < m_years.size(); ++i) {
    const wxString counted = wxString::Format("  (%d) ", yearRecordCounts[i]);
    yearLabels.Add("  " + (japanese ? JapaneseYearLabel(m_years[i]) : m_years[i]) + counted);
  }
  m_yearList->Set(yearLabels);
}

void PX_Edit::RecountPeriodLists(const wxArrayString& written) {
  // The registry is read again: a save may have registered a month, and so may a memo window.
  const wxArrayString registered = m_index.GetMonthFileNames(m_index.LoadSettings());
  std::vector<int> counts;
  counts.reserve(registered.size());
  for (const wxString& name : registered) {
    const int known = m_monthFiles.Index(name);
    counts.push_back(known != wxNOT_FOUND && written.Index(name) == wxNOT_FOUND
                         ? m_monthRecordCounts[static_cast<size_t>(known)]
                         : static_cast<int>(m_index.ReadMonthFile(name).size()));
  }
  m_monthFiles = registered;
  m_monthRecordCounts = std::move(counts);
  ShowPeriodLists();
  SelectPeriodInLists();
}

void PX_Edit::LoadRecords(const wxString& period) {
  // The registry is read again: a save or a memo window may have registered a month since.
  const wxArrayString names =
      m_monthMode ? wxArrayString(1, &period)
                  : edit::MonthFilesOfYear(m_index, m_index.GetMonthFileNames(m_index.LoadSettings()), period);
  ShowPeriod(names, edit::ReadPeriod(m_index, names));
}

void PX_Edit::ShowPeriod(const wxArrayString& names, const edit::PeriodRead& read) {
  m_periodFiles = names;
  m_readMonths = read.identities;
  m_unreadableMonths = read.unreadable;
  ShowRecords(read.stored);
  if (!m_unreadableMonths.empty())
    ShowStatus(wxString::Format(_("Could not read %s: this period is not saved"), MonthPaths(m_unreadableMonths)));
  else if (!read.withoutRecords.empty())
    ShowStatus(wxString::Format(_("%s holds lines that are not records: a save that changes its records is refused"),
                                MonthPaths(read.withoutRecords)));
}

void PX_Edit::ShowRecords(const std::shared_ptr<const month_bytes::Lines>& stored) {
  ShowStatus(wxString());
  const month_bytes::Lines& records = *stored;
  m_recordCount = static_cast<int>(records.size());
  m_storedLines = stored;

  wxGridUpdateLocker noRedraw(m_grid);
  m_grid->ClearGrid();
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  if (!records.empty()) m_grid->AppendRows(static_cast<int>(records.size()));
  auto* table = static_cast<edit::StoredLineTable*>(m_grid->GetTable());
  for (size_t i = 0; i < records.size(); ++i) {
    const edit::RowTexts shown = edit::ShownRow(m_index, records[i].text);
    FillRow(static_cast<int>(i), shown);
    table->SetSource(static_cast<int>(i), {&records[i], edit::FingerprintOf(shown)});
  }
  edit::FitColumns(*m_grid);
}

void PX_Edit::ChoosePeriod(bool monthMode, wxString period) {
  // The period is a copy: a save on the way refills the lists it was taken from.
  if (!MayLeaveGrid()) {
    // The period shown stays: Cancel, or a Yes whose save failed, keeps the grid as it is.
    SelectPeriodInLists();
    return;
  }
  m_monthMode = monthMode;
  m_statusBar->SetStatusText(monthMode ? m_monthLabel : m_yearLabel, m_modeField);
  m_period = period;
  LoadRecords(m_period);
  SelectPeriodInLists();
}

void PX_Edit::SelectPeriodInLists() {
  const auto yearAt = std::find(m_years.begin(), m_years.end(), m_period);
  m_monthList->SetSelection(m_monthMode ? m_monthFiles.Index(m_period) : wxNOT_FOUND);
  m_yearList->SetSelection(!m_monthMode && yearAt != m_years.end() ? static_cast<int>(yearAt - m_years.begin())
                                                                     : wxNOT_FOUND);
}

void PX_Edit::OnMonthSelected(wxCommandEvent&) {
  const int chosen = m_monthList->GetSelection();
  if (chosen < 0 || chosen >= static_cast<int>(m_monthFiles.size())) return;
  ChoosePeriod(true, m_monthFiles[chosen]);
}

void PX_Edit::OnYearSelected(wxCommandEvent&) {
  const int chosen = m_yearList->GetSelection();
  if (chosen < 0 || chosen >= static_cast<int>(m_years.size())) return;
  ChoosePeriod(false, m_years[chosen]);
}

// A click on a label selects nothing.
void PX_Edit::OnGridLabelClick(wxGridEvent&) {}

// ---- rows ----

void PX_Edit::SplitRecordLine(const wxString& recordLine) { m_row = edit::ShownRow(m_index, recordLine); }

void PX_Edit::WriteRowCells(int row) {
  for (int column = 0; column < edit::kColumnCount; ++column) m_grid->SetCellValue(row, column, m_row[column]);
}

void PX_Edit::FillRow(int row, const edit::RowTexts& texts) {
  // Straight into the table: the callers hold the grid's redrawing for the whole load.
  wxGridTableBase* table = m_grid->GetTable();
  for (int column = 0; column < edit::kColumnCount; ++column) table->SetValue(row, column, texts[column]);
}

void PX_Edit::ReadRowCells(int row) {
  for (int column = 0; column < edit::kColumnCount; ++column) m_row[column] = GetCellText(row, column);
}

wxString PX_Edit::GetCellText(int row, int column) const {
  wxGridTableBase* table = m_grid->GetTable();
  return table ? table->GetValue(row, column) : wxString();
}

wxString PX_Edit::RowToRecordLine() { return m_rowReader.RecordOfRow(m_row); }

edit::RowLines PX_Edit::RowsToRecordLines(std::vector<int>* rowOfRecord) {
  edit::RowLines records;
  const int rows = m_grid->GetNumberRows();
  records.lines.reserve(rows);
  records.from.reserve(rows);
  for (int row = 0; row < rows; ++row) {
    if (GetCellText(row, m_colId).empty()) continue;
    ReadRowCells(row);
    const edit::StoredLineTable::Source source = RowSource(row);
    records.Add(RowToRecordLine(), source.line, edit::FingerprintOf(m_row) == source.fingerprint);
    if (rowOfRecord) rowOfRecord->push_back(row);
  }
  return records;
}

edit::StoredLineTable::Source PX_Edit::RowSource(int row) const {
  return static_cast<const edit::StoredLineTable*>(m_grid->GetTable())->SourceOf(row);
}

void PX_Edit::SetRowCount(int rows) {
  const int now = m_grid->GetNumberRows();
  if (rows < now) m_grid->DeleteRows(rows, now - rows);
  if (rows > now) m_grid->AppendRows(rows - now);
}

// ---- find, replace and sort ----

edit::Unit PX_Edit::CurrentUnit() const { return m_keywordUnit->GetValue() ? edit::Unit::Keyword : edit::Unit::Text; }

int PX_Edit::UnitColumn() const { return CurrentUnit() == edit::Unit::Keyword ? m_colKeyword : m_colDiary; }

void PX_Edit::MarkCellFound(int row, int column) {
  m_grid->SetCellBackgroundColour(row, column, kFoundColour);
  m_grid->SetCellValue(row, column, GetCellText(row, column));
}

void PX_Edit::MarkCellReplaced(int row, int column) {
  m_grid->SetCellBackgroundColour(row, column, kReplacedColour);
  m_grid->SetCellValue(row, column, GetCellText(row, column));
}

void PX_Edit::ClearCellMark(int row, int column) {
  // Only a coloured cell gets an attribute: a grid of a year's records stays light.
  if (m_grid->GetCellBackgroundColour(row, column) == kPlainColour) return;
  m_grid->SetCellBackgroundColour(row, column, kPlainColour);
  m_grid->SetCellValue(row, column, GetCellText(row, column));
}

void PX_Edit::FindInGrid(wxCommandEvent&) {
  const int rows = m_grid->GetNumberRows();
  wxGridUpdateLocker noRedraw(m_grid);
  for (int row = 0; row < rows; ++row) {
    ClearCellMark(row, m_colDiary);
    ClearCellMark(row, m_colKeyword);
  }
  ShowStatus(wxString());
  const wxString search = m_searchText->GetValue();
  if (search.empty()) return;
  const edit::Unit unit = CurrentUnit();
  const int column = UnitColumn();
  int hits = 0;
  for (int row = 0; row < rows; ++row) {
    if (!edit::CellHolds(unit, GetCellText(row, column), search)) continue;
    MarkCellFound(row, column);
    ++hits;
  }
  ShowStatus(hits > 0 ? wxString::Format("%d", hits) + _(" : It was to find the ID") : _("The search was not found"));
}

void PX_Edit::ReplaceInGrid(wxCommandEvent&) {
  ShowStatus(wxString());
  const wxString search = m_searchText->GetValue();
  if (search.empty()) return;
  const wxString replacement = m_replaceText->GetValue();
  const edit::Unit unit = CurrentUnit();
  const int column = UnitColumn();
  wxGridUpdateLocker noRedraw(m_grid);
  int changed = 0;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    wxString cell = GetCellText(row, column);
    if (!edit::ReplaceInCell(unit, cell, search, replacement)) continue;
    m_grid->SetCellValue(row, column, cell);
    MarkCellReplaced(row, column);
    ++changed;
  }
  if (changed == 0) {
    ShowStatus(unit == edit::Unit::Keyword ? _("Replacement could not be") : _("The replacement was not found"));
    return;
  }
  ShowStatus(wxString::Format("%d", changed) + _(" : It was to replace the ID"));
  ShowEdited();
}

void PX_Edit::SortRows(wxCommandEvent&) {
  std::vector<int> rowOfRecord;
  const edit::RowLines records = RowsToRecordLines(&rowOfRecord);
  const std::vector<size_t> order = edit::SortOrder(m_index, records.lines, m_sortById->GetValue());
  wxGridUpdateLocker noRedraw(m_grid);
  // Rows without an id hold no record: the grid keeps exactly the sorted records, each row its
  // stored line.
  std::vector<edit::StoredLineTable::Source> sources;
  for (size_t p = 0; p < order.size(); ++p) sources.push_back(RowSource(rowOfRecord[order[p]]));
  SetRowCount(static_cast<int>(order.size()));
  auto* table = static_cast<edit::StoredLineTable*>(m_grid->GetTable());
  for (size_t p = 0; p < order.size(); ++p) {
    FillRow(static_cast<int>(p), edit::ShownRow(m_index, records.lines[order[p]]));
    table->SetSource(static_cast<int>(p), sources[p]);
  }
  ShowEdited();
}

// ---- saving and closing ----

bool PX_Edit::SaveEdits(const wxString& period) {
  CommitOpenCellEdit();
  ApplyMemoResults();
  // Without a registered month nothing is shown, and nothing is written.
  if (period.empty()) return true;
  if (ui::RefusedWhileArchiveCommandRunning(this)) return false;
  if (ui::RefusedDiaryWrite(m_index)) {
    ShowStatus(_("Not saved"));
    return false;
  }

  // The records of a month that could not be read are not in the grid: a save would lose them.
  if (!m_unreadableMonths.empty()) {
    RefuseUnreadable(m_unreadableMonths);
    return false;
  }

  std::vector<int> rowOfRecord;
  edit::RowLines records = RowsToRecordLines(&rowOfRecord);
  // The pictures the dialog wrote over stand or fall with the months that name the new ones.
  std::vector<ReplacedFiles*> replaced;
  for (const ReplacedPictures& pictures : m_replacedPictures) replaced.push_back(pictures.files.get());
  // Away from the window's thread under a progress dialog: a year of a long diary, or a large
  // month, takes seconds to compose and write. The grid takes no input meanwhile.
  edit::PeriodSaved result;
  ui::RunWithProgress(this, {_("Save"), _("Saving the records...")}, [&](Index& index, ui::WorkProgress&) {
    result = edit::SavePeriod(index, std::move(records), period, m_monthMode, m_periodFiles, m_movedOut, m_readMonths,
                              m_pictureRenames, m_picturesAfterSave, replaced);
  });
  if (result.plan.refusedRecord >= 0) {
    const wxString periodShown = m_monthMode ? m_index.GetYearOf(period) + "/" + m_index.GetMonthOfDataFile(period)
                                             : period;
    ShowStatus(_("Not saved"));
    ui::ShowMessage(wxString::Format(_("The date of row %d (%s) is not a date of %s.\nNothing was saved."),
                                     rowOfRecord[result.plan.refusedRecord] + 1, result.plan.refusedTime, periodShown),
                    this);
    return false;
  }
  const edit::MovedRecordsAdded& moved = result.moved;
  if (!moved.withoutMonth.empty()) {
    ShowStatus(_("Not saved"));
    ui::ShowMessage(wxString::Format(_("The date of the moved record %s (%s) gives no month file.\nNothing was saved."),
                                     m_index.GetRecordField(moved.withoutMonth, "id"),
                                     m_index.GetRecordField(moved.withoutMonth, "time")),
                    this);
    return false;
  }
  if (!moved.unreadable.empty()) {
    RefuseUnreadable(moved.unreadable);
    return false;
  }
  if (!result.stored.unreadable.empty()) {
    RefuseUnreadable(result.stored.unreadable);
    return false;
  }
  if (!result.stored.withoutRecords.empty()) {
    RefuseWithoutRecords(result.stored.withoutRecords);
    return false;
  }
  const edit::SaveResult& saved = result.saved;
  if (saved.outcome == edit::SaveOutcome::Changed) {
    ShowStatus(_("Not saved"));
    OfferReload(saved.names);
    return false;
  }
  if (saved.outcome == edit::SaveOutcome::WouldReplaceBytes) {
    ShowStatus(_("Not saved"));
    wxString refused;
    for (size_t i = 0; i < saved.records.size(); ++i)
      refused << "\n"
              << wxString::Format(_("ID %s (%s) in %s"), m_index.GetRecordField(saved.records[i], "id"),
                                  m_index.GetRecordField(saved.records[i], "time"), MonthPaths(wxArrayString(1, &saved.names[i])));
    ui::ShowMessage(wxString::Format(_("These records hold bytes that are not UTF-8 text (they show as \"%s\") where the "
                                       "changes in the grid reach them; a save would replace them for good, so the month "
                                       "files stand as they were and the changes stay in the grid:%s"),
                                     wxString(wchar_t(0xFFFD)), refused),
                    this);
    return false;
  }
  if (saved.outcome == edit::SaveOutcome::Failed) {
    // Without the seal's key no save can stand: that is told instead of the files not written.
    if (ui::TellWhenNoSealKey(this))
      ShowStatus(_("Not saved"));
    else
      ShowWriteFailure(saved.names, saved.reason);
    return false;
  }
  m_picturesAfterSave.Clear();
  KeepReplacedPictures();
  // The lists count the records of the months the save wrote, those the moved records reached too.
  wxArrayString written;
  for (const edit::MonthWrite& month : result.plan.writes) written.Add(month.name);
  for (const wxString& record : m_movedOut.lines)
    written.Add(edit::MonthFileOfTime(m_index, m_index.GetRecordField(record, "time")));
  m_movedOut = edit::RowLines();
  RecountPeriodLists(written);
  if (!saved.syncError.empty()) {
    // The months hold the new text: the save stands, and is never told as undone.
    ShowStatus(wxString::Format(_("Saved, but the disk reported an error (%s)"), saved.syncError));
    ui::ShowMessage(wxString::Format(_("The changes were saved, but the disk reported an error while they were being "
                                       "written out:\n%s\n\nThey may be lost if the computer stops before the disk "
                                       "has kept them. Please check the disk and make a backup."),
                                     saved.syncError),
                    this);
    return true;
  }
  ShowStatus(_("Save completed"));
  return true;
}

void PX_Edit::RefuseUnreadable(const wxArrayString& names) {
  ShowStatus(_("Not saved"));
  ui::ShowMessage(
      wxString::Format(_("The month file could not be read, so it is not saved over:\n%s"), MonthPaths(names)), this);
}

void PX_Edit::RefuseWithoutRecords(const wxArrayString& names) {
  ShowStatus(_("Not saved"));
  ui::ShowMessage(wxString::Format(_("The month file holds lines that are not records, which the grid does not show; "
                                     "a save would lose them, so it is not saved over:\n%s"),
                                   MonthPaths(names)),
                  this);
}

wxString PX_Edit::MonthPaths(const wxArrayString& names) {
  wxString joined;
  // A picture that could not be written is named by its path already.
  for (const wxString& name : names)
    joined << (joined.empty() ? "" : ", ") << (wxFileName(name).IsAbsolute() ? name : m_index.GetMonthFilePath(name));
  return joined;
}

void PX_Edit::ShowWriteFailure(const wxArrayString& names, const wxString& reason) {
  if (reason.empty())
    ShowStatus(wxString::Format(_("Could not write %s"), MonthPaths(names)));
  else
    ShowStatus(wxString::Format(_("Could not write %s (%s)"), MonthPaths(names), reason));
}

void PX_Edit::OfferReload(const wxArrayString& names) {
  const wxString question = wxString::Format(
      _("The month file was changed since it was read, so it is not saved over:\n%s\n\nRead the period again? The "
        "changes in the grid are then lost."),
      MonthPaths(names));
  if (!ui::AskYesNo(question, _("Attention"), this)) return;
  // The pictures the dialog replaced are back before the period is read again.
  ClearEdited();
  LoadRecords(m_period);
}

void PX_Edit::CommitOpenCellEdit() {
  if (!m_grid->IsCellEditControlEnabled()) return;
  m_grid->SaveEditControlValue();
  m_grid->DisableCellEditControl();
}

void PX_Edit::OnCellChanged(wxGridEvent& event) {
  event.Skip();
  // A time typed into its cell renames the pictures as the date dialog does: their names begin
  // with the record's date, and every window finds them by that name.
  const int row = event.GetRow();
  if (event.GetCol() == m_colTime && row >= 0 && row < m_grid->GetNumberRows()) {
    // A time typed as any reader reads it is written as the record times are, its weekday in the
    // diary's language; a text that is no real date and time stays as typed (a save refuses it).
    const wxString typed = GetCellText(row, m_colTime);
    const wxString written = m_index.NormalizeDateTime(typed);
    if (!written.empty() && written != typed) m_grid->SetCellValue(row, m_colTime, written);
    ReadRowCells(row);
    RenameRowImages(row, GetCellText(row, m_colId), GetCellText(row, m_colTime));
  }
  ShowEdited();
}

bool PX_Edit::MayLeaveGrid() {
  CommitOpenCellEdit();
  ApplyMemoResults();
  const auto ask = [this](const wxString& question) { return ui::AskYesNoCancel(question, _("Attention"), this); };
  if (!edit::MayCloseWithUnsavedGrid(m_imageRemoved, m_edited, ask, [this] { return SaveEdits(m_period); }))
    return false;
  ClearEdited();
  return true;
}

bool PX_Edit::MayClose() {
  // The memo windows go with the frame: they ask first, so that a record one of them saves on the
  // way reaches the grid before the frame asks about it.
  return CloseOwnedMemoWindows(this) && MayLeaveGrid();
}

void PX_Edit::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !MayClose()) {
    event.Veto();
    return;
  }
  Destroy();
}

void PX_Edit::OnSave(wxCommandEvent&) {
  if (SaveEdits(m_period)) ClearEdited();
}

// The memo windows go with the frame: they ask first, so that a record one of them saves on the way
// reaches the grid before the frame saves or asks about it.
void PX_Edit::OnSaveAndClose(wxCommandEvent&) {
  if (CloseOwnedMemoWindows(this) && SaveEdits(m_period)) Destroy();
}

void PX_Edit::OnCloseButton(wxCommandEvent&) { Close(false); }

// ---- a row in a memo window ----

void PX_Edit::EditRowInMemo(wxGridEvent& event) {
  const int row = event.GetRow();
  if (row < 0 || row >= m_grid->GetNumberRows()) return;
  ReadRowCells(row);
  const wxString rowLine = RowToRecordLine();
  const wxString lineOnDisk = RowLineOnDisk();
  // A row not edited since it was read goes as its month file holds it: the memo window knows the
  // record by that line (a twin of its id by that line alone).
  const wxString stored = edit::LineShownAs(
      m_index, m_rowReader, m_index.ReadMonthFile(edit::MonthFileOfTime(m_index, m_row[m_colTime])), lineOnDisk);
  auto* memo = new P_TavimorMemo(this);
  memo->MarkOpenedByRecordEditFrame();
  memo->EditRecord(stored.empty() ? lineOnDisk : stored);
  memo->Show();
  memo->Bind(wxEVT_CLOSE_WINDOW, &PX_Edit::OnMemoClosed, this);
  m_handedRows.push_back({memo, m_row[m_colId], m_row[m_colTime], rowLine});
}

void PX_Edit::OnMemoClosed(wxCloseEvent& event) {
  event.Skip();
  for (auto handed = m_handedRows.begin(); handed != m_handedRows.end(); ++handed) {
    if (handed->memo.get() != event.GetEventObject()) continue;
    ApplyMemoResult(*handed);
    m_handedRows.erase(handed);
    return;
  }
}

void PX_Edit::ApplyMemoResults() {
  // A window whose result was applied is done with: it saved or removed the record it was handed.
  m_handedRows.erase(std::remove_if(m_handedRows.begin(), m_handedRows.end(),
                                    [this](const HandedRow& handed) { return !handed.memo || ApplyMemoResult(handed); }),
                     m_handedRows.end());
}

bool PX_Edit::ApplyMemoResult(const HandedRow& handed) {
  P_TavimorMemo* memo = handed.memo.get();
  if (!memo || !memo->m_changed) return false;
  // The memo window stored the record with the pictures as they stand: none of them comes back.
  KeepReplacedPicturesOf(handed.id, handed.time);
  const int row = FindRow(handed);
  if (row < 0) return true;
  // The memo window wrote the record's month itself: what the grid now holds, unless someone else
  // had changed it first.
  edit::TakeMemoWrites(memo->m_monthWrites, m_readMonths);
  if (memo->m_deleted) {
    ReadRowCells(row);
    // The memo window's Trash took the record's pictures with it: a record that named one had it.
    for (const int column : {m_colImage, m_colImageOrg})
      if (!RowPicturePath(m_row[m_colTime], m_row[column]).empty()) m_imageRemoved = true;
    // A twin of the record may name the same files: they stay while a record names them.
    wxArrayString pictures;
    pictures.Add(m_row[m_colImage]);
    pictures.Add(m_row[m_colImageOrg]);
    m_index.RemovePicturesNoRecordNames(m_row[m_colTime], pictures);
    m_grid->DeleteRows(row);
  } else {
    SplitRecordLine(memo->m_savedLine);
    WriteRowCells(row);
    ShowStatus(_("Change has been applied"));
  }
  ShowEdited();
  return true;
}

int PX_Edit::FindRow(const HandedRow& handed) {
  int first = -1;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    if (GetCellText(row, m_colId) != handed.id || GetCellText(row, m_colTime) != handed.time) continue;
    ReadRowCells(row);
    if (RowToRecordLine() == handed.line) return row;
    if (first < 0) first = row;
  }
  return first;
}

// ---- cell editing by column ----

void PX_Edit::EditCell(wxGridEvent& event) {
  ShowStatus(wxString());
  const int row = event.GetRow();
  const int column = event.GetCol();
  if (row < 0 || row >= m_grid->GetNumberRows()) return;
  if (column == m_colId) RemoveRow(row);
  else if (column == m_colTime) EditTime(row);
  else if (column == m_colWeather) EditWeather(row);
  else if (column == m_colDiary) EditDiary(row);
  else if (column == m_colKeyword) EditKeywords(row);
  else if (column == m_colHyperlink) EditHyperlink(row);
  else if (column == m_colPosition) EditPosition(row);
  else if (column == m_colImage || column == m_colImageOrg) EditPicture(row);
}

wxString PX_Edit::RowPicturePath(const wxString& time, const wxString& name) {
  return edit::PicturePath(m_index, time, name);
}

wxString PX_Edit::PictureNameOnDisk(const wxString& time, const wxString& name) {
  const wxString path = RowPicturePath(time, name);
  // A new name waiting for the save stays in the picture folder of the period's year.
  return path.empty() ? name : m_pictureRenames.OnDisk(path).AfterLast(m_index.m_separatorChar);
}

wxString PX_Edit::RowLineOnDisk() {
  for (const int column : {m_colImage, m_colImageOrg})
    m_row[column] = PictureNameOnDisk(m_row[m_colTime], m_row[column]);
  return RowToRecordLine();
}

void PX_Edit::RemoveRow(int row) {
  if (!ui::AskOkCancel(GetCellText(row, m_colId) + _("Remove it. Are you ready?"), _("Remove:Edit"), this)) return;
  // The pictures go with the save that writes the month without the record.
  for (const int column : {m_colImage, m_colImageOrg}) {
    const wxString path = RowPicturePath(GetCellText(row, m_colTime), GetCellText(row, column));
    if (path.empty()) continue;
    const wxString onDisk = m_pictureRenames.Forget(path);
    if (!wxFileName::FileExists(onDisk)) continue;
    if (m_picturesAfterSave.Index(onDisk) == wxNOT_FOUND) m_picturesAfterSave.Add(onDisk);
    // Only a record that had a picture makes the close ask about removed pictures.
    m_imageRemoved = true;
  }
  m_grid->DeleteRows(row);
  m_edited = true;
}

void PX_Edit::RenameRowImages(int row, const wxString& id, const wxString& newTime) {
  // The names of another record's pictures (a twin of an earlier build) are never taken: its save
  // would write over them. Asked of the other rows as they stand and of the records waiting to leave
  // the grid, once a picture is to take a name other than the one it has.
  std::optional<wxString> pictureId;
  const auto freeId = [&]() {
    if (pictureId) return *pictureId;
    const edit::RowTexts kept = m_row;
    std::vector<int> rowOfRecord;
    wxArrayString others = RowsToRecordLines(&rowOfRecord).lines;
    for (size_t i = rowOfRecord.size(); i-- > 0;)
      if (rowOfRecord[i] == row) others.RemoveAt(i);
    for (const wxString& moved : m_movedOut.lines) others.Add(moved);
    m_row = kept;
    pictureId = edit::PictureIdOnNewTime(m_index, id, newTime, others, m_periodFiles);
    return *pictureId;
  };
  for (const bool display : {true, false}) {
    const int column = display ? m_colImage : m_colImageOrg;
    const wxString name = GetCellText(row, column);
    const wxString oldPath = RowPicturePath(newTime, name);
    if (oldPath.empty() || !wxFileName::FileExists(m_pictureRenames.OnDisk(oldPath))) continue;
    const auto pathOf = [&](const wxString& pictureIdNow) {
      return display ? m_index.MakeLinkImagePath(pictureIdNow, newTime, name)
                     : m_index.MakeOriginalImagePath(pictureIdNow, newTime, name);
    };
    wxString newPath = pathOf(id);
    // A picture that keeps the file it has takes nothing of another's.
    if (newPath != m_pictureRenames.OnDisk(oldPath)) {
      if (freeId().empty()) continue;
      newPath = pathOf(freeId());
    }
    // A folder of the new name can never be replaced by the file.
    if (newPath.empty() || wxDirExists(newPath)) continue;
    m_pictureRenames.Rename(oldPath, newPath);
    const wxString newName = newPath.AfterLast(m_index.m_separatorChar);
    m_grid->SetCellValue(row, column, newName.Lower());
    m_row[column] = newName;
    m_imageRemoved = true;
  }
}

void PX_Edit::EditTime(int row) {
  const wxString oldTime = GetCellText(row, m_colTime);
  EditDateTime dialog(oldTime, this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_chosen) return;
  m_edited = true;
  if (dialog.m_released) return;

  const wxString newTime = dialog.m_result;
  const wxString id = GetCellText(row, m_colId);
  // The period of a time is that of its month file, as the save reads it ("2024/1/5" and
  // "2024/01/20" are both January's).
  if (edit::TimeInPeriod(m_index, newTime, m_period, m_monthMode)) {
    m_grid->SetCellValue(row, m_colTime, newTime);
    ReadRowCells(row);
    RenameRowImages(row, id, newTime);
    return;
  }

  // Out of the period shown: the row goes, and the save writes the record to the month of its new
  // time in the step that writes the period without it.
  ReadRowCells(row);
  RenameRowImages(row, id, newTime);
  m_row[m_colTime] = newTime;
  m_movedOut.Add(RowToRecordLine(), RowSource(row).line, false);
  m_imageRemoved = true;
  m_grid->DeleteRows(row);
  ui::ShowMessage(_("After you save, please restart!"));
}

void PX_Edit::EditWeather(int row) {
  MemoWeather dialog(this, wxID_ANY);
  dialog.ShowModal();
  if (dialog.m_resultWord != "OK") return;
  m_grid->SetCellValue(row, m_colWeather, dialog.m_result.empty() ? wxString() : m_index.GetWeatherName(dialog.m_result));
  m_edited = true;
}

void PX_Edit::EditDiary(int row) {
  EditJournal dialog(GetCellText(row, m_colDiary), this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_ok) return;
  m_grid->SetCellValue(row, m_colDiary, dialog.m_result);
  m_edited = true;
}

void PX_Edit::EditKeywords(int row) {
  EditKeyword dialog(this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_ok) return;
  if (dialog.m_scope == edit::kScopeOnly) {
    m_grid->SetCellValue(row, m_colKeyword, dialog.m_result);
  } else {
    wxGridUpdateLocker noRedraw(m_grid);
    for (int r = 0; r < m_grid->GetNumberRows(); ++r) m_grid->SetCellValue(r, m_colKeyword, dialog.m_result);
  }
  m_edited = true;
}

void PX_Edit::EditHyperlink(int row) {
  KestrumHyperlink dialog(GetCellText(row, m_colHyperlink), this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_ok) return;
  m_grid->SetCellValue(row, m_colHyperlink, dialog.m_result);
  m_edited = true;
}

bool PX_Edit::IsCentreOnly(int row) {
  const wxString name = GetCellText(row, m_colImage);
  if (name.empty()) return false;
  const wxString path = RowPicturePath(GetCellText(row, m_colTime), name);
  return !path.empty() &&
         record::IsCentreOnlySize(HeaderLongerSide(m_pictureRenames.OnDisk(path)), kCentreOnlySide);
}

void PX_Edit::EditPosition(int row) {
  const bool centreOnly = IsCentreOnly(row);
  EditPhotoPosition dialog(GetCellText(row, m_colPosition), centreOnly, this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_ok) return;
  if (dialog.m_scope == edit::kScopeOnly) {
    m_grid->SetCellValue(row, m_colPosition, centreOnly ? wxString("C") : dialog.m_position);
  } else {
    wxGridUpdateLocker noRedraw(m_grid);
    for (int r = 0; r < m_grid->GetNumberRows(); ++r)
      m_grid->SetCellValue(r, m_colPosition, IsCentreOnly(r) ? wxString("C") : dialog.m_position);
  }
  m_edited = true;
}

void PX_Edit::EditPicture(int row) {
  ReadRowCells(row);
  const edit::RowTexts shown = m_row;
  const wxString recordLine = RowLineOnDisk();
  const edit::RowTexts onDisk = m_row;
  P_EditPhoto dialog(this, wxID_ANY);
  dialog.SetRecord(recordLine);
  dialog.ShowModal();
  if (dialog.m_ok) {
    SplitRecordLine(dialog.m_result);
    for (const int column : {m_colImage, m_colImageOrg}) {
      // A picture kept keeps its waiting new name; one replaced or removed goes by the dialog's list.
      if (m_row[column] == onDisk[column]) m_row[column] = shown[column];
      else m_pictureRenames.Forget(RowPicturePath(shown[m_colTime], shown[column]));
    }
    WriteRowCells(row);
    dialog.AddRemovalsAfterSave(m_picturesAfterSave);
    if (dialog.m_replaced)
      m_replacedPictures.push_back({m_row[m_colId], m_row[m_colTime], std::move(dialog.m_replaced)});
    m_imageRemoved = m_imageRemoved || dialog.m_imageRemoved;
    m_edited = true;
  }
  if (m_edited) m_statusBar->SetStatusText(m_editMark, m_editField);
}
