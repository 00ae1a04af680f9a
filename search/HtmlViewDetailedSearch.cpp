/*
 * Builds and runs the advanced search dialog: a scrolling pane of conditions (search name;
 * weather, weekday and hour check boxes; dates; keywords; words) above a grid of saved searches
 * and a bottom row of buttons. The check boxes sit in m_markBoxes in creation order, which must
 * match kMarkBoxLabels and the order in which Form() fills form.marks. Saved searches go from
 * m_index into the grid when the dialog opens, and back only when written (Save file, or on
 * leaving through MayEnd). m_rowsKept holds the rows as last loaded or written, so leaving can
 * detect changed rows. m_lastGiven holds the conditions as last put into the controls, so a
 * double-click can ask before overwriting edits.
 */
#include "search/HtmlViewDetailedSearch.h"

#include "engine/RecordFormat.h"
#include "engine/SearchMarks.h"
#include "search/SearchCondition.h"
#include "search/SearchWorkRules.h"
#include "ui/Buttons.h"
#include "ui/DisplayFit.h"
#include "ui/Messages.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The labels of the mark boxes, in the order of MarkBoxes().
const char* const kMarkBoxLabels[] = {
    wxTRANSLATE("Mostly Sunny"), wxTRANSLATE("Cloudy"), wxTRANSLATE("Rain"),  wxTRANSLATE("Snow"),
    wxTRANSLATE("Many snow"),    wxTRANSLATE("Many rain"), wxTRANSLATE("Sun"), wxTRANSLATE("Mon"),
    wxTRANSLATE("Tue"),          wxTRANSLATE("Wed"),    wxTRANSLATE("Thu"),   wxTRANSLATE("Fri"),
    wxTRANSLATE("Sat"),          "01-04",               "05-08",              "09-12",
    "13-16",                     "17-20",               "21-24"};

// Each group starts where the one before it ends: weather at 0, weekdays at 6 and hours at 13. The
// three counts sum to 19, one for each label.
const size_t kWeatherBoxes = 6;
const size_t kWeekdayBoxes = 7;
const size_t kHourBoxes = 6;

// Rows are read from and written to the grid by these indices in Rows, PutRow and the double-click
// handler.
const int kNameColumn = 0;
const int kConditionColumn = 1;

// Shows a condition's part ends (U+0008, which fonts draw as boxes) as broken bars; the cell
// keeps the condition as it is.
class ConditionRenderer : public wxGridCellStringRenderer {
 public:
  // The text is drawn here with each record::kLineBreak replaced, so only what is shown changes.
  // GetCellValue, and with it every saved condition, keeps the original character.
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    // The grandparent's Draw fills the background and selection. The string renderer's Draw is
    // skipped, because it would also draw the unreplaced text.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    int hAlign = wxALIGN_LEFT;
    int vAlign = wxALIGN_CENTER;
    // Falls back to left and vertically centred when the attribute sets no alignment.
    attr.GetAlignment(&hAlign, &vAlign);
    wxString shown = grid.GetCellValue(row, col);
    shown.Replace(wxString(record::kLineBreak), wxString(wxChar(0x00A6)));
    // Leaves a two-pixel margin on the left and right of the cell.
    grid.DrawTextRectangle(dc, shown, wxRect(rect).Deflate(2, 0), hAlign, vAlign);
  }
  // The renderer holds no state, so a fresh one serves as the copy.
  wxGridCellRenderer* Clone() const override { return new ConditionRenderer; }
};

}  // namespace

// BuildControls must run first, because the bindings need its buttons. Controls are cleared and
// then filled from lastCondition before m_lastGiven is taken last, so the first snapshot counts
// the given condition as unedited. The row buttons start disabled because no row is chosen yet.
HtmlViewDetailedSearch::HtmlViewDetailedSearch(const wxString& lastCondition, const wxArrayString& records,
                                               wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : SearchDialog(parent, _("Advanced Search"), records) {
  BuildControls();
  BindCommonButtons({m_findButton, m_searchButton}, m_clearButton, m_cancelButton);
  BindSavedSearchHandlers();
  GiveKeysToWords(m_searchButton);
  ApplyCondition(lastCondition);
  EnableRowButtons(false);
  LoadSavedSearches();
  m_lastGiven = Entered();
}

HtmlViewDetailedSearch::~HtmlViewDetailedSearch() = default;

void HtmlViewDetailedSearch::BuildControls() {
  // The conditions scroll on a screen too low for them; the saved searches and buttons stay in view.
  wxScrolledWindow* pane = ui::NewScrollingPane(this, "ID_PANEL1");
  // Every condition control and the panel buttons take m_panel as their parent, so it is set
  // before the Build helpers run.
  m_panel = pane;
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* nameGroup = new wxStaticBoxSizer(wxVERTICAL, m_panel, _("Search name"));
  m_nameField = new wxTextCtrl(m_panel, wxNewId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_TEXTCTRL_THEMA");
  nameGroup->Add(m_nameField, 0, wxALL | wxEXPAND, 3);
  left->Add(nameGroup, 0, wxALL | wxEXPAND, 3);
  left->Add(BuildMarkGroup(_("Weather Search"), 3, 0, kWeatherBoxes), 0, wxALL | wxEXPAND, 3);
  // Four boxes per row, starting at label 6, named ID_CHECKBOX7 to ID_CHECKBOX13.
  left->Add(BuildMarkGroup(_("Search by day of the week"), 4, kWeatherBoxes, kWeekdayBoxes), 0, wxALL | wxEXPAND, 3);
  left->Add(BuildMarkGroup(_("Times Search"), 3, kWeatherBoxes + kWeekdayBoxes, kHourBoxes), 0, wxALL | wxEXPAND,
            3);
  left->Add(m_fields.BuildDateGroup(m_panel), 0, wxALL | wxEXPAND, 3);

  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  upper->Add(left, 0, wxEXPAND, 0);
  upper->Add(m_fields.BuildKeywordGroup(m_panel, 3, m_keywords), 1, wxALL | wxEXPAND, 3);
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  panelSizer->Add(upper, 1, wxEXPAND, 0);
  panelSizer->Add(m_fields.BuildWordGroup(m_panel, false), 0, wxALL | wxEXPAND, 3);
  panelSizer->Add(BuildPanelButtons(), 0, wxEXPAND, 0);
  m_panel->SetSizer(panelSizer);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  // Only the pane has proportion 1, so extra height goes to the conditions while the saved
  // searches and the bottom row keep their size.
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  dialogSizer->Add(BuildSavedSearchGroup(), 0, wxALL | wxEXPAND, 3);
  dialogSizer->Add(BuildBottomRow(), 0, wxEXPAND, 0);
  ui::FitAroundScrollingPane(*this, dialogSizer, *pane);
}

// Creates count boxes labelled kMarkBoxLabels[first] onward and appends each one to m_markBoxes.
// Groups must therefore be built in label order, so that index i of m_markBoxes stays label i. A
// grid sizer with perRow columns puts the six weather boxes, at three per row, in two rows.
wxSizer* HtmlViewDetailedSearch::BuildMarkGroup(const wxString& title, int perRow, size_t first, size_t count) {
  auto* group = new wxStaticBoxSizer(wxVERTICAL, m_panel, title);
  auto* boxes = new wxGridSizer(perRow, 0, 0);
  for (size_t i = first; i < first + count; ++i) {
    const wxString name = wxString::Format("ID_CHECKBOX%zu", i + 1);
    // The hour ranges have no translation entry, so they are shown as written.
    auto* box = new wxCheckBox(m_panel, wxNewId(), wxGetTranslation(kMarkBoxLabels[i]), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, name);
    boxes->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_markBoxes.push_back(box);
  }
  group->Add(boxes, 0, wxEXPAND, 0);
  return group;
}

wxSizer* HtmlViewDetailedSearch::BuildPanelButtons() {
  m_findButton = ui::NamedButton(m_panel, wxNewId(), _("Search"), "ID_BUTTON_FIND");
  m_clearButton = ui::NamedButton(m_panel, wxNewId(), _("Clear"), "ID_BUTTON_CLEAR");
  m_overrideButton = ui::NamedButton(m_panel, wxNewId(), _("Override on DB"), "ID_BUTTON_DB_UPDATE");
  m_saveInDbButton = ui::NamedButton(m_panel, wxNewId(), _("Save in DB"), "ID_BUTTON_DB_NEWSAVE");
  m_deleteButton = ui::NamedButton(m_panel, wxNewId(), _("Delete from DB"), "ID_BUTTON_DB_DEL");
  return ui::ButtonRow({m_findButton, m_clearButton, m_overrideButton, m_saveInDbButton, m_deleteButton});
}

wxSizer* HtmlViewDetailedSearch::BuildSavedSearchGroup() {
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("Database of the search criteria (DB)"));
  group->Add(new wxStaticText(this, wxNewId(),
                              _("Can be overridden (deleted) by single-clicking on the number of label. You can "
                                "edit by double-clicking."),
                              wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT7"),
             0, wxALL, 3);
  // The five rows created here are removed by LoadSavedSearches, which also replaces the condition
  // column's label.
  m_grid = new wxGrid(this, wxNewId(), wxDefaultPosition, wxSize(420, 122), 0, "ID_GRID_SEARCHDB");
  m_grid->CreateGrid(5, 2);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetColLabelValue(kNameColumn, _("Search name"));
  m_grid->SetColLabelValue(kConditionColumn, _("Search condition"));
  auto* conditionCells = new wxGridCellAttr;
  conditionCells->SetRenderer(new ConditionRenderer);
  // Every cell of the condition column draws through ConditionRenderer.
  m_grid->SetColAttr(kConditionColumn, conditionCells);
  group->Add(m_grid, 1, wxALL | wxEXPAND, 3);
  return group;
}

wxSizer* HtmlViewDetailedSearch::BuildBottomRow() {
  m_info = new wxStaticText(this, wxNewId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT_INFO");
  m_searchButton = ui::NamedButton(this, wxNewId(), _("Search"), "ID_BUTTON_SEARCH2");
  m_saveFileButton = ui::NamedButton(this, wxNewId(), _("Save file"), "ID_BUTTON_SAVE");
  m_cancelButton = ui::NamedButton(this, wxNewId(), _("Cancel"), "ID_BUTTON_CENCEL");
  return InfoAndButtonRow(m_info, {m_searchButton, m_saveFileButton, m_cancelButton});
}

void HtmlViewDetailedSearch::BindSavedSearchHandlers() {
  // Each button is bound by its id to its handler. The Save file handler has the same event
  // signature as the others.
  const std::pair<wxWindow*, void (HtmlViewDetailedSearch::*)(wxCommandEvent&)> handlers[] = {
      {m_saveInDbButton, &HtmlViewDetailedSearch::OnSaveInDb},
      {m_overrideButton, &HtmlViewDetailedSearch::OnOverrideOnDb},
      {m_deleteButton, &HtmlViewDetailedSearch::OnDeleteFromDb},
      {m_saveFileButton, &HtmlViewDetailedSearch::SaveSavedSearches},
  };
  for (const auto& [control, handler] : handlers) Bind(wxEVT_BUTTON, handler, this, control->GetId());
  // A single click on a row label chooses the row for override or delete. A double click loads it
  // into the controls.
  m_grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &HtmlViewDetailedSearch::OnGridLabelClick, this);
  m_grid->Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, &HtmlViewDetailedSearch::OnGridLabelDoubleClick, this);
}

SearchForm HtmlViewDetailedSearch::Form() const {
  SearchForm form = SearchDialog::Form();
  // The marks follow m_markBoxes order: weather, then weekdays, then hours.
  for (wxCheckBox* box : m_markBoxes) form.marks.push_back(box->GetValue());
  return form;
}

void HtmlViewDetailedSearch::ApplyForm(const SearchForm& form) {
  // This only ever checks boxes and never clears them, so a caller that replaces the whole
  // condition must call ClearControls first. Marks beyond the number of boxes are ignored.
  for (size_t i = 0; i < m_markBoxes.size() && i < form.marks.size(); ++i) {
    if (form.marks[i]) m_markBoxes[i]->SetValue(true);
  }
  SearchDialog::ApplyForm(form);
}

void HtmlViewDetailedSearch::ClearControls() {
  SearchDialog::ClearControls();
  for (wxCheckBox* box : m_markBoxes) box->SetValue(false);
  m_nameField->SetValue(wxEmptyString);
  // The cleared state becomes the new baseline, so a clear alone does not count as unsaved edits.
  m_lastGiven = Entered();
}

bool HtmlViewDetailedSearch::MayEnd() {
  // A cell still open for editing is committed first, so that Rows() sees the text it shows.
  EndCellEdit();
  const auto ask = [this](const wxString& question) {
    return ui::AskYesNoCancel(question, _("Advanced Search"), this);
  };
  if (!search::MayDropSavedSearchRows(Rows(), m_rowsKept, ask, [this] { return WriteSavedSearches(); }))
    return false;
  // Saved, unchanged or dropped by the user's choice: the dialog ends on them without asking again.
  m_rowsKept = Rows();
  return true;
}

// Name and joined condition text have the same shape as a grid row, so this can be compared with
// m_lastGiven and with the rows.
SavedSearch HtmlViewDetailedSearch::Entered() const {
  return {m_nameField->GetValue(), JoinConditionParts(WriteConditionParts(Form(), m_keywords))};
}

// Every grid row in order, empty ones included.
std::vector<SavedSearch> HtmlViewDetailedSearch::Rows() const {
  std::vector<SavedSearch> rows;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row)
    rows.push_back({m_grid->GetCellValue(row, kNameColumn), m_grid->GetCellValue(row, kConditionColumn)});
  return rows;
}

// ---- saved searches ----

void HtmlViewDetailedSearch::LoadSavedSearches() {
  // Empties the grid completely, including its initial five rows, before the stored list is
  // appended. Lines with neither a name nor a condition are skipped.
  m_grid->ClearGrid();
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_grid->SetColLabelValue(kNameColumn, _("Search name"));
  m_grid->SetColLabelValue(kConditionColumn, _("Search content"));
  m_grid->SetRowLabelSize(20);
  m_grid->SetColSize(kNameColumn, 160);
  m_grid->SetColSize(kConditionColumn, 500);
  for (const wxString& line : m_index.ReadSearchList(wxEmptyString)) {
    const SavedSearch saved = ReadSavedSearchLine(line);
    if (saved.name.empty() && saved.condition.empty()) continue;
    m_grid->AppendRows(1);
    PutRow(m_grid->GetNumberRows() - 1, saved.name, saved.condition);
  }
  // Row indexes no longer refer to the earlier rows, so no row stays chosen.
  m_selectedRow = -1;
  m_rowsKept = Rows();
}

void HtmlViewDetailedSearch::OnGridLabelClick(wxGridEvent& event) {
  const int row = event.GetRow();
  // A click on a column label or the corner gives a negative row.
  if (row < 0) return;
  EnableRowButtons(true);
  m_grid->SelectRow(row);
  m_selectedRow = row;
}

void HtmlViewDetailedSearch::OnGridLabelDoubleClick(wxGridEvent& event) {
  // A column label or the corner names no row to load: the controls keep what they hold.
  const int row = event.GetRow();
  if (row < 0) return;
  EndCellEdit();
  const auto ask = [this](const wxString& question) {
    return ui::AskYesNoCancel(question, _("Advanced Search"), this);
  };
  // When the user chooses to keep the current entry, it is appended as a new row before the
  // controls are replaced. Returning true lets the load go on.
  const auto keep = [this] {
    AddEnteredRow();
    return true;
  };
  if (!search::MayReplaceEnteredSearch(Entered(), m_lastGiven, Rows(), ask, keep)) return;
  // Clearing comes before ApplyCondition, because ApplyForm only ever checks boxes.
  ClearControls();
  m_selectedRow = row;
  EnableRowButtons(true);
  m_savedSearchName = m_grid->GetCellValue(row, kNameColumn);
  m_nameField->SetValue(m_savedSearchName);
  ApplyCondition(m_grid->GetCellValue(row, kConditionColumn));
  m_lastGiven = Entered();
}

void HtmlViewDetailedSearch::OnSaveInDb(wxCommandEvent&) {
  EndCellEdit();
  // Stops when TellNoDate reports true, so no row is added.
  if (TellNoDate()) return;
  AddEnteredRow();
}

void HtmlViewDetailedSearch::AddEnteredRow() {
  // The row is appended first, so the last row index is the new one. It gets the name field and
  // m_condition as it stands after RunSearch.
  m_grid->AppendRows(1);
  m_savedSearchName = m_nameField->GetValue();
  RunSearch();
  PutRow(m_grid->GetNumberRows() - 1, m_savedSearchName, m_condition);
}

void HtmlViewDetailedSearch::OnOverrideOnDb(wxCommandEvent&) {
  EndCellEdit();
  // Needs a chosen row that is still in range and still selected.
  if (!HasChosenRow() || TellNoDate()) return;
  RunSearch();
  PutRow(m_selectedRow, m_nameField->GetValue(), m_condition);
}

void HtmlViewDetailedSearch::OnDeleteFromDb(wxCommandEvent&) {
  EndCellEdit();
  if (!HasChosenRow()) return;
  // Removes only the chosen row. The row buttons are disabled until another row is clicked.
  m_grid->DeleteRows(m_selectedRow);
  EnableRowButtons(false);
}

void HtmlViewDetailedSearch::SaveSavedSearches(wxCommandEvent&) { WriteSavedSearches(); }

bool HtmlViewDetailedSearch::WriteSavedSearches() {
  EndCellEdit();
  const std::vector<SavedSearch> rows = Rows();
  // On failure m_rowsKept keeps its old value, so leaving the dialog still sees the rows as
  // unsaved.
  if (!m_index.WriteSearchList(wxEmptyString, SavedSearchText(rows))) {
    m_info->SetLabel(_("The search list could not be saved to search_list.cfg."));
    return false;
  }
  m_rowsKept = rows;
  m_info->SetLabel(_("Save completed"));
  return true;
}

bool HtmlViewDetailedSearch::HasChosenRow() const {
  // The index is checked against the current row count because rows can be deleted after a row is
  // chosen. A selection must also still exist.
  return m_selectedRow >= 0 && m_selectedRow < m_grid->GetNumberRows() && m_grid->IsSelection();
}

// A cell still being edited keeps the text it shows, before the rows change or are written.
void HtmlViewDetailedSearch::EndCellEdit() {
  if (m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
}

// Only delete and override act on a chosen row; the other buttons stay enabled.
void HtmlViewDetailedSearch::EnableRowButtons(bool enable) {
  m_deleteButton->Enable(enable);
  m_overrideButton->Enable(enable);
}

void HtmlViewDetailedSearch::PutRow(int row, const wxString& name, const wxString& condition) {
  m_grid->SetCellValue(row, kNameColumn, name);
  m_grid->SetCellValue(row, kConditionColumn, condition);
}
