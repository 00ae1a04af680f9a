#include "grid/P_ViewGridTextFileList.h"

#include "grid/A_ViewGridTextListerSetting.h"
#include "grid/ColumnFit.h"
#include "grid/ListColumnWidths.h"
#include "grid/LongTextRenderer.h"
#include "grid/RecordListTable.h"
#include "viewers/SettingsDialog.h"

#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace {

const int kRowHeight = 23;       // also one scroll line, so scrolling n lines puts row n at the top
const int kWheelThreshold = 100; // one notch of a common wheel is 120

}  // namespace

P_ViewGridTextFileList::P_ViewGridTextFileList(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : GridViewerFrame(parent, id,
                      {_("Grid Text File List"), "Grid Text Lister", "ID_PANEL_VGT_FILELIST", false, false, true}) {
  // The wheel moves the highlight instead of scrolling: bound where the grid receives it, not skipped.
  m_grid->GetGridWindow()->Bind(wxEVT_MOUSEWHEEL, &P_ViewGridTextFileList::OnMouseWheel, this);
  Start();
}

P_ViewGridTextFileList::~P_ViewGridTextFileList() = default;

void P_ViewGridTextFileList::InitGrid() {
  m_table = new RecordListTable(m_index);
  InitTableGrid(m_table);
  m_grid->SetDefaultRowSize(kRowHeight, true);
  m_grid->SetScrollLineY(kRowHeight);
}

void P_ViewGridTextFileList::ApplySettings(const wxArrayString& lines) {
  wxString* const members[] = {&m_frameWidth,   &m_frameHeight,      &m_cellBackgroundColour, &m_leftClickAction,
                               &m_rightClickAction, &m_cellContents, &m_numberToTransfer,     &m_colSizeNumber,
                               &m_colSizeDate,  &m_colSizeContents};
  const auto values = ScanSettingValues(
      lines, {kGridTextFileListFrameSize.width, kGridTextFileListFrameSize.height,
              "GridTextFileList_CellBackgroundColour=", "GridTextFileList_MouseButtonLeftClick=",
              "GridTextFileList_MouseButtonRightClick=", "GridTextFileList_ContentsOftheCell=",
              "GridTextFileList_NumberToTransfer=", grid::kListNumberWidthKey, grid::kListDateWidthKey,
              grid::kListContentsWidthKey});
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) *members[i] = *values[i];

  ApplyFrameSizeOf(*this, m_frameWidth, m_frameHeight);
}

bool P_ViewGridTextFileList::RunSettings(wxArrayString& resultLines) {
  return RunSettingsDialog<A_ViewGridTextListerSetting>(*this, m_index, m_dialogLines, resultLines);
}

void P_ViewGridTextFileList::ClearTable() { ClearGrid(); }

void P_ViewGridTextFileList::FillGrid(const wxArrayString& records) {
  m_highlightedRow = 0;
  wxGridUpdateLocker batch(m_grid);
  ClearTable();

  m_grid->AppendCols(2);
  m_grid->SetColSize(0, GridSettingNumber(m_colSizeDate));
  m_grid->SetColSize(1, GridSettingNumber(m_colSizeContents));
  m_grid->SetColLabelValue(0, _("Date"));
  m_grid->SetColLabelValue(1, _("Contents"));
  m_grid->SetRowLabelSize(GridSettingNumber(m_colSizeNumber));
  // Each cell opens its text wrapped on many lines when edited in place; the editor is set per
  // column, which every cell of the column shares.
  for (int column = 0; column < 2; ++column) {
    auto* attr = new wxGridCellAttr;
    attr->SetEditor(new wxGridCellAutoWrapStringEditor);
    if (column == 1) attr->SetRenderer(new LongTextRenderer);  // a whole diary on one line
    m_grid->SetColAttr(column, attr);
  }

  // The rows' labels are the grid's own: 1, 2, 3, ... for rows 0, 1, 2, ...; the cells are read
  // from the records when drawn.
  m_table->ShowRecords(records, RecordListTable::ContentsOfSetting(m_cellContents));
  m_grid->AppendRows(static_cast<int>(records.size()));
  FitDateColumn();
}

void P_ViewGridTextFileList::FitDateColumn() {
  const wxString widest = m_table->WidestTime();
  if (widest.empty()) return;
  grid::WidenColumnToShow(*m_grid, 0, wxArrayString(1, &widest));
}

// ---- the highlighted row ----

void P_ViewGridTextFileList::PaintHighlightedRow(const wxColour& colour) {
  for (int column = 0; column < 2; ++column) {
    m_grid->SetCellBackgroundColour(m_highlightedRow, column, colour);
    // The grid may hold the cell's former look (the current cell's, for one) in its cache.
    m_grid->RefreshAttr(m_highlightedRow, column);
  }
}

void P_ViewGridTextFileList::ResetHighlight() {
  if (m_highlightedRow >= m_grid->GetNumberRows() || m_grid->GetNumberCols() < 2) return;
  PaintHighlightedRow(*wxWHITE);
}

void P_ViewGridTextFileList::SetHighlight() {
  if (m_highlightedRow >= m_grid->GetNumberRows() || m_grid->GetNumberCols() < 2) return;
  const wxColour chosen = ColourOfText(m_cellBackgroundColour);
  const wxColour colour = chosen.IsOk() ? chosen : m_grid->GetDefaultCellBackgroundColour();
  PaintHighlightedRow(colour);
  m_grid->ForceRefresh();
}

void P_ViewGridTextFileList::MoveHighlight(int row) {
  ResetHighlight();
  m_highlightedRow = row;
  SetHighlight();
}

// ---- clicks and the wheel ----

wxArrayString P_ViewGridTextFileList::TransferRecords(int row) const {
  const wxArrayString& shown = ShownRecords();
  const int count = GridSettingNumber(m_numberToTransfer);
  wxArrayString records;
  for (int i = row; i >= 0 && i < static_cast<int>(shown.size()) && i - row < count; ++i) records.Add(shown[i]);
  return records;
}

void P_ViewGridTextFileList::RunClickAction(int row, int, const wxString& action) {
  const wxArrayString& shown = ShownRecords();
  if (row < 0 || row >= static_cast<int>(shown.size())) return;
  MoveHighlight(row);

  const wxString& record = shown[row];
  switch (ParseGridClickAction(action)) {
    case GridClickAction::Memo:
      m_children.OpenStoredInMemo(this, m_index, record);
      break;
    case GridClickAction::MultiViewer:
      m_children.ShowInMultiViewer(this, TransferRecords(row), m_viewLines);
      break;
    case GridClickAction::TextViewer:
      m_children.ShowInTextViewer(this, RecordTextBlock(m_index, record));
      break;
    case GridClickAction::None:
      break;
  }
}

void P_ViewGridTextFileList::OnMouseWheel(wxMouseEvent& event) {
  const wxArrayString& shown = ShownRecords();
  if (shown.empty()) return;
  const int rotation = event.GetWheelRotation();
  int row = m_highlightedRow;
  if (rotation > kWheelThreshold) row = std::max(row - 1, 0);
  if (rotation < -kWheelThreshold) row = std::min(row + 1, static_cast<int>(shown.size()) - 1);
  MoveHighlight(row);
  if (rotation > kWheelThreshold || rotation < -kWheelThreshold) m_grid->Scroll(0, m_highlightedRow);

  // The open windows follow the highlighted record; none is opened here.
  const wxString& record = shown[m_highlightedRow];
  if (m_children.AliveMemo()) m_children.OpenStoredInMemo(this, m_index, record);
  if (m_children.AliveMultiViewer()) m_children.ShowInMultiViewer(this, TransferRecords(m_highlightedRow), m_viewLines);
  if (m_children.AliveTextViewer()) m_children.ShowInTextViewer(this, RecordTextBlock(m_index, record));
  SetStatus(wxEmptyString);
}
