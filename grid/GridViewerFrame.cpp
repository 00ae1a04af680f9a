/*
 * The frame that the grid viewers share, set up here: the panel, grid, tool bar and status bar,
 * and the tool and cell-click bindings. A viewer finishes construction through Start, which calls
 * the viewer's overrides to build its grid and apply its settings, then loads every record.
 * Searches and reloads end in FillGrid: ShowHits swaps the grid to a search's hits, and
 * ShowAllRecords drops the search. GridChildren keeps one memo, multi viewer and text viewer,
 * reused while they live. RecordCellLook hands one reference-counted editor to every cell it
 * styles.
 */
#include "grid/GridViewerFrame.h"

#include "engine/DateLabels.h"
#include "engine/RecordFormat.h"
#include "memo/TavimorMemo.h"
#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "search/P_ViewOneCleckSearch.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/P_TextViewer.h"

#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <utility>
#include <vector>

const long GridViewerFrame::ID_GRID1 = wxNewId();
const long GridViewerFrame::ID_TOOLBAR = wxNewId();
const long GridViewerFrame::ID_TOOL_END = wxNewId();
const long GridViewerFrame::ID_TOOL_SIMPLE_SEARCH = wxNewId();
const long GridViewerFrame::ID_TOOL_ADVANCED_SEARCH = wxNewId();
const long GridViewerFrame::ID_TOOL_ONE_CLICK_SEARCH = wxNewId();
const long GridViewerFrame::ID_TOOL_CLEAR_SEARCH = wxNewId();
const long GridViewerFrame::ID_TOOL_UPDATE = wxNewId();
const long GridViewerFrame::ID_TOOL_MODE = wxNewId();
const long GridViewerFrame::ID_TOOL_SETTING = wxNewId();
const long GridViewerFrame::ID_STATUSBAR = wxNewId();

// Case-sensitive, so "memo" or " Memo" gives None.
GridClickAction ParseGridClickAction(const wxString& value) {
  if (value == "Memo") return GridClickAction::Memo;
  if (value == "MultiViewer") return GridClickAction::MultiViewer;
  if (value == "TextViewer") return GridClickAction::TextViewer;
  return GridClickAction::None;
}

// The time is followed directly by the weather with no separator between them. Each part ends in a
// newline, so blocks can be joined one after another.
wxString RecordTextBlock(Index& index, const wxString& record) {
  wxString diary = index.GetRecordField(record, "diary");
  diary.Replace(wxString(record::kLineBreak), "\n");
  wxString block;
  block << index.GetRecordField(record, "time") << index.GetRecordField(record, "weather") << '\n'
        << index.GetRecordField(record, "theme") << '\n'
        << diary << '\n'
        << wxString('-', 59) << '\n';
  return block;
}

// A negative leading number becomes 0.
int GridSettingNumber(const wxString& value) { return std::max(record::ReadLeadingNumber(value), 0); }

// Empty text leaves the colour default-constructed and invalid, so Give sets no background for it.
wxColour ColourOfText(const wxString& text) {
  wxColour colour;
  if (!text.empty()) colour.Set(text);
  return colour;
}

// The editor starts with one reference, held by this object and dropped in the destructor.
RecordCellLook::RecordCellLook(const wxString& colourText)
    : m_colour(ColourOfText(colourText)), m_editor(new wxGridCellAutoWrapStringEditor) {}

RecordCellLook::~RecordCellLook() { m_editor->DecRef(); }

// Each call makes a new attribute, which the grid takes over. SetEditor takes one reference, so
// IncRef comes first; without it the shared editor would be freed while other cells still use it.
void RecordCellLook::Give(wxGrid* grid, int row, int column) const {
  auto* attr = new wxGridCellAttr;
  if (m_colour.IsOk()) attr->SetBackgroundColour(m_colour);
  m_editor->IncRef();
  attr->SetEditor(m_editor);
  grid->SetAttr(row, column, attr);
}

// ---- the child windows ----

P_TavimorMemo* GridChildren::AliveMemo() const { return static_cast<P_TavimorMemo*>(m_memo.Alive()); }
// The static_cast holds because each KeptWindow is only ever filled by the Reuse call that makes
// that one type.
P_MultiViewer* GridChildren::AliveMultiViewer() const {
  return static_cast<P_MultiViewer*>(m_multiViewer.Alive());
}
P_TextViewer* GridChildren::AliveTextViewer() const { return static_cast<P_TextViewer*>(m_textViewer.Alive()); }

void GridChildren::OpenInMemo(wxWindow* parent, bool isNew, const wxDateTime& time, const wxString& record) {
  // The lambda runs only when no memo lives; otherwise the kept window is loaded again.
  auto* memo = static_cast<P_TavimorMemo*>(m_memo.Reuse([parent] { return new P_TavimorMemo(parent); }));
  memo->OpenRecord(isNew, time, record);
  memo->Show();
}

void GridChildren::OpenStoredInMemo(wxWindow* parent, Index& index, const wxString& record) {
  // The record's own time field, parsed to a date, opens it as a stored record rather than a new
  // one.
  OpenInMemo(parent, false, index.GetDateTime(index.GetRecordField(record, "time")), record);
}

void GridChildren::ShowInMultiViewer(wxWindow* parent, const wxArrayString& records, const wxArrayString& viewLines,
                                     bool diaryStyle) {
  auto* viewer =
      static_cast<P_MultiViewer*>(m_multiViewer.Reuse([parent] { return new P_MultiViewer(parent); }));
  // Only true is passed on, so a reused viewer keeps a style set earlier when diaryStyle is false.
  if (diaryStyle) viewer->SetDiaryStyle(true);
  viewer->ShowRecords(records, viewLines);
  viewer->Show();
}

void GridChildren::ShowInTextViewer(wxWindow* parent, const wxString& text) {
  auto* viewer = static_cast<P_TextViewer*>(m_textViewer.Reuse([parent] { return new P_TextViewer(parent); }));
  viewer->SetText(text);
  viewer->Show();
}

// ---- the frame ----

GridViewerFrame::GridViewerFrame(wxWindow* parent, wxWindowID id, const GridViewerKind& kind)
    : wxFrame(parent, id, kind.title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "id"), m_kind(kind) {
  ui::SetProgramIcon(*this);

  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, kind.panelName);
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  m_grid = new wxGrid(m_panel, ID_GRID1, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "ID_GRID1");
  panelSizer->Add(m_grid, 1, wxALL | wxEXPAND, 3);
  m_panel->SetSizer(panelSizer);
  frameSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);

  SetMenuBar(new wxMenuBar);
  BuildToolBar();
  m_statusBar = new wxStatusBar(this, ID_STATUSBAR, 0, "ID_STATUSBAR");
  // Negative widths are shares: field 0 takes 10 of 12 parts and field 1 takes 2. Field 1 is the
  // one emptiesModeField clears.
  const int widths[] = {-10, -2};
  m_statusBar->SetFieldsCount(2, widths);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
  frameSizer->Fit(this);
  frameSizer->SetSizeHints(this);

  // A click is consumed: the grid's own current cell does not move for it.
  m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &GridViewerFrame::OnCellLeftClick, this);
  m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &GridViewerFrame::OnCellRightClick, this);
  using Handler = void (GridViewerFrame::*)(wxCommandEvent&);
  // ID_TOOL_MODE has no handler in this table.
  const std::pair<long, Handler> tools[] = {
      {ID_TOOL_END, &GridViewerFrame::OnEnd},
      {ID_TOOL_SIMPLE_SEARCH, &GridViewerFrame::OnSimpleSearch},
      {ID_TOOL_ADVANCED_SEARCH, &GridViewerFrame::OnAdvancedSearch},
      {ID_TOOL_ONE_CLICK_SEARCH, &GridViewerFrame::OnOneClickSearch},
      {ID_TOOL_CLEAR_SEARCH, &GridViewerFrame::OnClearSearch},
      {ID_TOOL_UPDATE, &GridViewerFrame::OnUpdate},
      {ID_TOOL_SETTING, &GridViewerFrame::OnSetting},
  };
  // Binding by id routes each tool's event only to its own handler.
  for (const auto& tool : tools) Bind(wxEVT_TOOL, tool.second, this, tool.first);
  // The memo windows the clicks opened go with the viewer: unsaved writing in them asks first.
  CloseOwnedMemoWindowsFirst(*this);
  // The wxFrame constructor named the frame "id"; the viewer's own name replaces it here.
  SetName(kind.windowName);
}

GridViewerFrame::~GridViewerFrame() = default;

void GridViewerFrame::BuildToolBar() {
  // Some grid viewers show only the one-click search's tooltip.
  const bool tooltips = m_kind.tooltipOnEveryTool;
  std::vector<ui::Tool> tools = {
      {ID_TOOL_END, _("End"), "sys22_exit.png", tooltips},
      {ID_TOOL_SIMPLE_SEARCH, _("Simple Search"), "sys_simple_find.png", tooltips},
      {ID_TOOL_ADVANCED_SEARCH, _("Advanced Search"), "system-search.png", tooltips},
      {ID_TOOL_ONE_CLICK_SEARCH, _("One Click Search"), "sys22_oneclick-search.png", true},
      {ID_TOOL_CLEAR_SEARCH, _("Clear Search"), "sys_clear.png", tooltips},
      {ID_TOOL_UPDATE, _("Update the diary"), "reload.png", tooltips},
  };
  // The mode tool goes in before Setting, so Setting stays last.
  if (m_kind.modeTool) tools.push_back({ID_TOOL_MODE, _("Full-year/Compression"), "sys_gridcompress.png", tooltips});
  tools.push_back({ID_TOOL_SETTING, _("Setting"), "preferences-system.png", tooltips});
  m_toolBar = ui::BuildToolBar(this, ID_TOOLBAR, "ID_TOOLBAR", tools);
}

// This must run after the viewer's constructor, not from the base constructor, because virtual
// calls made there would not reach the viewer's overrides. The settings read here are kept as
// m_dialogLines for the settings dialog.
void GridViewerFrame::Start() {
  InitGrid();
  m_dialogLines = m_index.LoadSettings();
  ApplySettings(m_dialogLines);
  AfterFirstSettings();
  LoadRecords(m_dialogLines);
}

void GridViewerFrame::SetStatus(const wxString& text, int field) { m_statusBar->SetStatusText(text, field); }

// With true the grid owns the table; without one it makes its own text table with 0 rows and 0
// columns.
void GridViewerFrame::InitTableGrid(wxGridTableBase* table) {
  if (table)
    m_grid->SetTable(table, true, wxGrid::wxGridSelectCells);
  else
    m_grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetDefaultCellFont(m_grid->GetFont());
  m_grid->SetDefaultCellTextColour(m_grid->GetForegroundColour());
}

void GridViewerFrame::ClearGrid() {
  // Each delete is guarded, so an empty grid is left alone.
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  if (m_grid->GetNumberCols() > 0) m_grid->DeleteCols(0, m_grid->GetNumberCols());
}

void GridViewerFrame::AppendRowsOfHeight(int count, int height) {
  // The default height must be at least 1. With height 0 the rows come in 1 pixel high and are
  // then hidden one by one.
  m_grid->SetDefaultRowSize(std::max(height, 1), true);
  m_grid->AppendRows(count);
  if (height == 0)
    for (int row = 0; row < count; ++row) m_grid->SetRowSize(row, 0);
}

void GridViewerFrame::AppendYearColumns(const std::vector<int>& years, int width, int labelHeight) {
  m_grid->AppendCols(static_cast<int>(years.size()));
  for (size_t column = 0; column < years.size(); ++column) {
    const int c = static_cast<int>(column);
    m_grid->SetColSize(c, width);
    // Each column is labelled with its year followed by "年".
    m_grid->SetColLabelValue(c, JapaneseYearLabel(years[column]));
  }
  m_grid->SetColLabelSize(labelHeight);
}

void GridViewerFrame::ReloadRecords() { LoadRecords(m_index.LoadSettings()); }

// The month files and page settings come from the setting lines before the records load.
// ShowAllRecords then ends any search.
void GridViewerFrame::LoadRecords(const wxArrayString& settingLines) {
  m_settingLines = settingLines;
  m_monthFiles = m_index.GetMonthFileNames(m_settingLines);
  m_viewLines = m_index.GetViewLines(m_settingLines);
  m_index.LoadAllRecords(m_monthFiles, m_allRecords);
  ShowAllRecords();
}

void GridViewerFrame::ShowAllRecords() {
  // Only viewers whose kind asks for it clear status field 1.
  if (m_kind.emptiesModeField) SetStatus(wxEmptyString, 1);
  m_searchCondition.clear();
  m_searchActive = false;
  FillGrid(m_allRecords);
}

// On no hits the grid, m_foundRecords and m_searchActive stay as they were. Five hits show "Number
// of searches: 5".
bool GridViewerFrame::ShowHits(const wxArrayString& hits) {
  if (hits.empty()) {
    SetStatus(_("The target was not found."));
    return false;
  }
  m_foundRecords = hits;
  m_searchActive = true;
  FillGrid(m_foundRecords);
  SetStatus(wxString::Format(_("Number of searches: %d"), static_cast<int>(hits.size())));
  return true;
}

void GridViewerFrame::TakeSearch(const SearchDialog& dialog) {
  // A cancelled dialog changes nothing, its condition included.
  if (!dialog.m_ok) return;
  // The condition is kept for the next dialog even when it found nothing.
  m_searchCondition = dialog.m_condition;
  ShowHits(dialog.m_hits);
}

// ---- tools ----

void GridViewerFrame::OnEnd(wxCommandEvent&) { Close(false); }

void GridViewerFrame::OnSimpleSearch(wxCommandEvent&) {
  HtmlViewSimpleSearch dialog(m_searchCondition, m_allRecords, this);
  dialog.ShowModal();
  TakeSearch(dialog);
}

void GridViewerFrame::OnAdvancedSearch(wxCommandEvent&) {
  HtmlViewDetailedSearch dialog(m_searchCondition, m_allRecords, this);
  dialog.ShowModal();
  TakeSearch(dialog);
}

void GridViewerFrame::OnOneClickSearch(wxCommandEvent&) {
  wxString condition;
  if (!PickSavedSearch(this, m_index.ReadSearchList(wxEmptyString), condition)) return;
  // Unlike TakeSearch, the condition is kept only when the search found something.
  if (ShowHits(m_index.ApplySearchCondition(wxEmptyString, condition, m_allRecords))) m_searchCondition = condition;
}

void GridViewerFrame::OnClearSearch(wxCommandEvent&) {
  // The status message is set after ShowAllRecords, so it stays in field 0.
  ShowAllRecords();
  SetStatus(_("Has been deleted the search criteria"));
}

void GridViewerFrame::OnUpdate(wxCommandEvent&) { ReloadRecords(); }

void GridViewerFrame::OnSetting(wxCommandEvent&) {
  wxArrayString resultLines;
  // When the dialog is not accepted, nothing changes.
  if (!RunSettings(resultLines)) return;
  // Applied also when they could not be stored (the user has been told).
  m_dialogLines = resultLines;
  ApplySettings(m_dialogLines);
  // The reload reads the settings from storage again rather than using resultLines.
  ReloadRecords();
}

void GridViewerFrame::OnCellLeftClick(wxGridEvent& event) {
  // The viewer supplies the action text, and RunClickAction decides what the clicked cell does
  // with it.
  RunClickAction(event.GetRow(), event.GetCol(), LeftClickAction());
}

void GridViewerFrame::OnCellRightClick(wxGridEvent& event) {
  RunRightClickAction(event.GetRow(), event.GetCol(), RightClickAction());
}
