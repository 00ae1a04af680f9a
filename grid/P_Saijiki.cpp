/*
 * Builds the almanac frame: a grid of twelve month rows and one column per year of the period,
 * each cell drawn by WrappedTextRenderer and edited by a wrapping editor. The constructor reads
 * the settings, builds the rows, reads saijiki.dat into held lines and their bytes, then shows the
 * period from the present year. Every move of the period, every rebuild from new settings and
 * every vetoable close first goes through MayDropNotes, which commits an open edit and compares
 * the shown cells with the held lines. A save plans its changes from the held lines and bytes,
 * writes them into a temporary file handed to LoadSave::ReplaceFileUsing, and takes the planned
 * lines as held only after that succeeds.
 */
#include "grid/P_Saijiki.h"

#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "grid/A_SaijikiSetting.h"
#include "grid/LongTextRenderer.h"
#include "grid/SaijikiSettings.h"
#include "ui/Messages.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "viewers/SettingsDialog.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

// Each id is taken once, when the statics are initialized; the constructor binds the tool ids to
// their handlers, and BuildToolBar must use the same ids or a click reaches no handler.
const long P_Saijiki::ID_PANEL_P_SAIJIKI = wxNewId();
const long P_Saijiki::ID_GRID_P_SAIJIKI = wxNewId();
const long P_Saijiki::ID_TOOLBAR1 = wxNewId();
const long P_Saijiki::ID_TOOL_END = wxNewId();
const long P_Saijiki::ID_TOOL_SAVE = wxNewId();
const long P_Saijiki::ID_TOOL_PREVIOUS_YEAR = wxNewId();
const long P_Saijiki::ID_TOOL_THIS_YEAR = wxNewId();
const long P_Saijiki::ID_TOOL_NEXT_YEAR = wxNewId();
const long P_Saijiki::ID_TOOL_SETTING = wxNewId();
const long P_Saijiki::ID_STATUSBAR1 = wxNewId();

namespace {

// A wheel turn beyond this (either way) moves the period; one notch of a common wheel is 120.
const int kWheelThreshold = 100;

// wxGrid takes no negative size: a negative setting counts as 0.
int GridSize(int value) { return std::max(value, 0); }

}  // namespace

P_Saijiki::P_Saijiki(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxFrame(parent, wxID_ANY, _("Duzi Veved, Saijiki"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "Saijiki") {
  ui::SetProgramIcon(*this);

  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  m_panel = new wxPanel(this, ID_PANEL_P_SAIJIKI, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                        "ID_PANEL_P_SAIJIKI");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  m_grid = new wxGrid(m_panel, ID_GRID_P_SAIJIKI, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "ID_GRID_P_SAIJIKI");
  panelSizer->Add(m_grid, 1, wxALL | wxEXPAND, 3);
  m_panel->SetSizer(panelSizer);
  frameSizer->Add(m_panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);

  BuildToolBar();
  m_statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0, "ID_STATUSBAR1");
  m_statusBar->SetFieldsCount(1);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);

  using Handler = void (P_Saijiki::*)(wxCommandEvent&);
  // The ids here must match those given to ui::BuildToolBar: a tool whose id is not listed has no
  // handler.
  const std::pair<long, Handler> tools[] = {
      {ID_TOOL_END, &P_Saijiki::OnEnd},
      {ID_TOOL_SAVE, &P_Saijiki::SaveSaijiki},
      {ID_TOOL_PREVIOUS_YEAR, &P_Saijiki::OnPreviousYear},
      {ID_TOOL_THIS_YEAR, &P_Saijiki::OnThisYear},
      {ID_TOOL_NEXT_YEAR, &P_Saijiki::OnNextYear},
      {ID_TOOL_SETTING, &P_Saijiki::OnSetting},
  };
  for (const auto& tool : tools) Bind(wxEVT_TOOL, tool.second, this, tool.first);
  // The wheel moves the period instead of scrolling: bound where the grid receives it, not skipped.
  m_grid->GetGridWindow()->Bind(wxEVT_MOUSEWHEEL, &P_Saijiki::OnMouseWheel, this);
  Bind(wxEVT_CLOSE_WINDOW, &P_Saijiki::OnClose, this);

  // The order matters: InitGrid gives the grid its table, which BuildMonthRows appends to;
  // ApplySettings sets the cell sizes and period that BuildMonthRows and ShowYears read; ReadFile
  // fills the held lines from which ShowYears fills the cells.
  m_language = m_index.GetLanguage();
  InitGrid();
  ApplySettings(m_index.LoadSettings());
  BuildMonthRows();
  ReadFile();
  ShowYears(wxDateTime::Now());
}

P_Saijiki::~P_Saijiki() = default;

void P_Saijiki::BuildToolBar() {
  m_toolBar = ui::BuildToolBar(this, ID_TOOLBAR1, "ID_TOOLBAR1",
                               {{ID_TOOL_END, _("End"), "sys22_exit.png"},
                                {ID_TOOL_SAVE, _("Save"), "sys_save.png"},
                                {ID_TOOL_PREVIOUS_YEAR, _("Previous year"), "back_year.png"},
                                {ID_TOOL_THIS_YEAR, _("This year"), "go-home.png"},
                                {ID_TOOL_NEXT_YEAR, _("Next year"), "go_year.png"},
                                {ID_TOOL_SETTING, _("Setting"), "preferences-system.png"}});
}

void P_Saijiki::InitGrid() {
  m_grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
}

void P_Saijiki::ApplySettings(const wxArrayString& lines) {
  // Members and keys are paired by position: the i-th value found goes into the i-th member, so
  // both lists must keep the same order and length.
  wxString* const members[] = {&m_frameWidthText, &m_frameHeightText, &m_cellWidthText, &m_cellHeightText,
                               &m_columnLabelText, &m_rowLabelText,   &m_periodText,    &m_eraList};
  const auto values = ScanSettingValues(lines, {kSaijikiFrameSize.width, kSaijikiFrameSize.height, kSaijikiCellWidthKey,
                                                kSaijikiCellHeightKey, kSaijikiColumnLabelKey, kSaijikiRowLabelKey,
                                                kSaijikiPeriodKey, kEraListKey});
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) *members[i] = *values[i];

  ApplyFrameSizeOf(*this, m_frameWidthText, m_frameHeightText);

  // A negative number passes through here; it is clamped only where GridSize turns it into a grid
  // size, while a zero or negative period makes ShowYears append no column.
  m_cellWidth = record::ReadLeadingNumber(m_cellWidthText);
  m_cellHeight = record::ReadLeadingNumber(m_cellHeightText);
  m_columnLabelHeight = record::ReadLeadingNumber(m_columnLabelText);
  m_rowLabelWidth = record::ReadLeadingNumber(m_rowLabelText);
  m_period = record::ReadLeadingNumber(m_periodText);
}

void P_Saijiki::BuildMonthRows() {
  const wxString months[12] = {_(" Jan."), _(" Feb."), _(" Mar."), _(" Apr."), _(" May"),  _(" Jun."),
                               _(" Jul."), _(" Aug."), _(" Sep."), _(" Oct."), _(" Nov."), _(" Dec.")};
  m_grid->AppendRows(12);
  for (int row = 0; row < 12; ++row) {
    // GridSize makes a negative height setting a row height of 0.
    m_grid->SetRowSize(row, GridSize(m_cellHeight));
    m_grid->SetRowLabelValue(row, months[row]);
  }
  m_grid->SetRowLabelSize(GridSize(m_rowLabelWidth));
}

// Appends columns after any that stand, yet sizes and fills them from column 0, so the caller must
// delete the old columns first, as ShowPeriodFrom and RebuildGrid do. Example: a period of 3 from
// a date in 2024 gives labels "A.D. 2024", "A.D. 2025" and "A.D. 2026", each with a second line
// for its era year under ja_JP.
void P_Saijiki::ShowYears(const wxDateTime& date) {
  m_startDate = date;
  const int startYear = m_startDate.GetYear();
  for (int column = 0; column < m_period; ++column) {
    wxString label = wxString::Format("A.D. %d", startYear + column);
    if (m_language == "ja_JP") label << '\n' << GetEraYearLabel(startYear + column);
    m_grid->AppendCols(1);
    m_grid->SetColSize(column, GridSize(m_cellWidth));
    m_grid->SetColLabelValue(column, label);
    for (int row = 0; row < 12; ++row) {
      // The grid takes ownership of each renderer and editor, so every cell gets a new one.
      m_grid->SetCellRenderer(row, column, new WrappedTextRenderer);
      m_grid->SetCellEditor(row, column, new wxGridCellAutoWrapStringEditor);
    }
  }
  m_grid->SetColLabelSize(GridSize(m_columnLabelHeight));

  // Only cells with text are set; the others stay empty as the new columns left them. The loop is
  // bounded by what ReadSaijikiPeriod returns, not by m_period.
  const SaijikiPeriod period = ReadSaijikiPeriod(m_heldLines, startYear, m_period);
  for (size_t column = 0; column < period.size(); ++column)
    for (int row = 0; row < 12; ++row)
      if (!period[column][row].empty()) m_grid->SetCellValue(row, static_cast<int>(column), period[column][row]);
}

void P_Saijiki::RebuildGrid() {
  // Rows are deleted as well so that a new cell height reaches every row. The period then starts
  // again at the present year, not at the shown start date.
  if (m_grid->GetNumberCols() > 0) m_grid->DeleteCols(0, m_grid->GetNumberCols());
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  BuildMonthRows();
  ShowYears(wxDateTime::Now());
}

wxString P_Saijiki::GetEraYearLabel(int year) { return ::GetEraYearLabel(m_eraList, year); }

void P_Saijiki::ReadFile() {
  const wxString& path = m_index.m_saijikiDatPath;
  // Cleared first so that nothing of an earlier read survives into this one.
  m_heldLines.clear();
  m_heldBytes.clear();
  m_fileReadable = true;
  // A missing file (or a link to nothing) is created empty; anything else that stands there must
  // be read, or it is never written over.
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY)) {
    // A new empty file matches the empty held lines, so the first save has nothing of other years
    // to keep.
    m_index.WriteText(path, wxString());
    return;
  }
  m_fileReadable = ReadSaijikiFile(path, m_heldLines, m_heldBytes);
}

void P_Saijiki::CommitOpenEdit() {
  if (!m_grid->IsCellEditControlEnabled()) return;
  // Moves the editor's text into the cell before the control closes; without it ShownCells would
  // read the text from before the edit.
  m_grid->SaveEditControlValue();
  m_grid->DisableCellEditControl();
}

SaijikiPeriod P_Saijiki::ShownCells() const {
  // One entry per grid column; the row bound keeps the reads inside a grid with fewer than 12
  // rows.
  SaijikiPeriod cells(static_cast<size_t>(m_grid->GetNumberCols()));
  for (size_t column = 0; column < cells.size(); ++column)
    for (int row = 0; row < 12 && row < m_grid->GetNumberRows(); ++row)
      cells[column][row] = m_grid->GetCellValue(row, static_cast<int>(column));
  return cells;
}

void P_Saijiki::SetStatus(const wxString& text) { m_statusBar->SetStatusText(text, 0); }

bool P_Saijiki::MayDropNotes() {
  CommitOpenEdit();
  // The comparison is made with what the held lines give for the same start year and period, not
  // with what was last shown on screen.
  if (!SaijikiCellsDifferFromHeld(m_heldLines, m_startDate.GetYear(), m_period, ShownCells())) return true;
  return ui::GoesOnAfterAnswer(
      ui::AskYesNoCancel(_("The almanac has notes that have not been saved.\nDo you want to save them?"),
                         _("Duzi Veved, Saijiki"), this),
      [this] { return SaveNotes(); });
}

bool P_Saijiki::ShowPeriodFrom(const wxDateTime& date) {
  if (!MayDropNotes()) return false;
  // Only the columns go: the month rows, their labels and their heights stay for the new years.
  if (m_grid->GetNumberCols() > 0) m_grid->DeleteCols(0, m_grid->GetNumberCols());
  ShowYears(date);
  // Cleared so that an earlier "Save completed" does not seem to speak of the new years.
  SetStatus(wxEmptyString);
  return true;
}

// Example: a year on from 29 February 2024 gives 28 February 2025, and a year back from there
// gives 28 February 2024, not the 29th.
wxDateTime P_Saijiki::StartMovedBy(int years) const {
  // A day the target month lacks (29 February) becomes that month's last day.
  return wxDateTime(m_startDate).Add(wxDateSpan::Years(years));
}

// ---- commands ----

void P_Saijiki::OnEnd(wxCommandEvent&) { Close(); }

void P_Saijiki::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed skips the question and drops notes that are not saved; Skip lets
  // the frame's default close go on.
  if (event.CanVeto() && !MayDropNotes()) {
    event.Veto();
    return;
  }
  event.Skip();
}

bool P_Saijiki::SaveNotes() {
  // The text still being typed is taken into its cell first, so it is saved too.
  CommitOpenEdit();
  const wxString& path = m_index.m_saijikiDatPath;
  // The texts of the other years were never read: writing now would lose them.
  if (!m_fileReadable) {
    ui::ShowMessage(wxString::Format(_("The almanac file could not be read, so it is not saved over:\n%s"), path),
                    this);
    return false;
  }
  if (ui::RefusedDiaryWrite(m_index)) return false;
  // The plan is made from the held lines before anything is written; they are replaced by the
  // planned ones only after the file was replaced, so a failed write leaves them as they were.
  SaijikiSave save = PlanSaijikiSave(m_heldLines, m_heldBytes, m_startDate.GetYear(), m_period, ShownCells());
  // False when the open fails, when any piece is written short, or when flush or close fails;
  // ReplaceFileUsing is given that false as the write's failure.
  const auto writeTemp = [&](const wxString& tempPath) {
    wxFile file;
    return file.Open(tempPath, wxFile::write) &&
           save.Write(m_heldLines, m_heldBytes,
                      [&file](const std::string& piece) { return file.Write(piece.data(), piece.size()) == piece.size(); }) &&
           file.Flush() && file.Close();
  };
  if (!LoadSave::ReplaceFileUsing(path, writeTemp)) {
    ui::ShowMessage(wxString::Format(_("The almanac could not be saved in:\n%s"), path), this);
    return false;
  }
  save.Take(m_heldLines, m_heldBytes);
  SetStatus(_("Save completed"));
  return true;
}

void P_Saijiki::SaveSaijiki(wxCommandEvent&) { SaveNotes(); }

void P_Saijiki::OnPreviousYear(wxCommandEvent&) { ShowPeriodFrom(StartMovedBy(-1)); }

void P_Saijiki::OnNextYear(wxCommandEvent&) { ShowPeriodFrom(StartMovedBy(1)); }

void P_Saijiki::OnThisYear(wxCommandEvent&) { ShowPeriodFrom(wxDateTime::Now()); }

void P_Saijiki::OnMouseWheel(wxMouseEvent& event) {
  // Each event moves the period by at most one year: a rotation of 120 or of 360 moves it one year
  // back when positive and one year on when negative, while 100 or less either way only clears the
  // status. The event is not skipped, so the grid does not scroll.
  if (event.GetWheelRotation() > kWheelThreshold) {
    ShowPeriodFrom(StartMovedBy(-1));
  } else if (event.GetWheelRotation() < -kWheelThreshold) {
    ShowPeriodFrom(StartMovedBy(1));
  } else {
    SetStatus(wxEmptyString);
  }
}

bool P_Saijiki::RebuildsGrid(const wxArrayString& lines) const {
  // Only keys the lines hold count: a missing key keeps the current value, as in ApplySettings,
  // and so never asks for a rebuild. Values are compared as text.
  const auto values = ScanSettingValues(lines, {kSaijikiCellWidthKey, kSaijikiCellHeightKey, kSaijikiPeriodKey});
  const wxString* const now[] = {&m_cellWidthText, &m_cellHeightText, &m_periodText};
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] && *values[i] != *now[i]) return true;
  return false;
}

void P_Saijiki::OnSetting(wxCommandEvent&) {
  CommitOpenEdit();
  wxArrayString resultLines;
  bool stored = false;
  // A new cell size or period shows the grid anew from the file: the notes typed in it are asked
  // about before anything is stored, and Cancel there leaves the settings as they were.
  const auto mayTake = [this](const wxArrayString& lines) { return !RebuildsGrid(lines) || MayDropNotes(); };
  if (!RunSettingsDialog<A_SaijikiSetting>(*this, m_index, m_index.LoadSettings(), resultLines, &stored, mayTake))
    return;
  // Decided before ApplySettings: once it runs, the texts compared here already hold the new
  // values and no rebuild would ever be seen.
  const bool rebuild = RebuildsGrid(resultLines);
  // Applied also when they could not be stored: the window keeps them until it closes.
  ApplySettings(resultLines);
  if (rebuild) RebuildGrid();
  // The failure was reported in a box; the status must not keep an earlier success.
  SetStatus(stored ? _("Change has been applied") : _("The change was not stored"));
}
