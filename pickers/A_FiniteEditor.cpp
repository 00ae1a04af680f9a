/*
 * Edits, in a dialog, the list of fixed phrases kept under the diary's parent directory. FillGrid
 * reads the entries through Index into a two-column grid, and the name and text fields edit one
 * phrase at a time. Clicking a row fills the fields; Override, Save in DB and Delete change only
 * the grid, and the file is written only by WriteList, from Save file or from a Yes to a MayGoOn
 * question. Two baselines decide when MayGoOn asks: m_storedName and m_storedText for the fields,
 * set by MarkFieldsStored, and m_savedContent for the list, set after each fill and each
 * successful write. m_fieldsRow ties the fields to the row they came from or were stored into.
 */
#include "pickers/A_FiniteEditor.h"

#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "engine/RecordFormat.h"
#include "ui/Messages.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const wxWindowID ID_NOTEBOOK1 = wxNewId();
const wxWindowID ID_PANEL1 = wxNewId();
const wxWindowID ID_STATICTEXT7 = wxNewId();
const wxWindowID ID_TEXTCTRL_THEMA = wxNewId();
const wxWindowID ID_TEXTCTRL_EDIT = wxNewId();
const wxWindowID ID_BUTTON_CLEAR = wxNewId();
const wxWindowID ID_BUTTON_DB_UPDATE = wxNewId();
const wxWindowID ID_BUTTON_DB_NEWSAVE = wxNewId();
const wxWindowID ID_BUTTON_DB_DEL = wxNewId();
const wxWindowID ID_GRID_FINITEDB = wxNewId();
const wxWindowID ID_BUTTON_CANCEL = wxNewId();
const wxWindowID ID_BUTTON_SAVE = wxNewId();

// A stored entry: name, U+0007, text, U+0007; inside the text U+0008 stands for a line break,
// which the grid shows as ";" and the text field as a real line break.

wxString Replaced(wxString text, const wxString& from, const wxString& to) {
  // wxString::Replace replaces every occurrence by default, so a text with two line breaks shows
  // two ";" in its cell.
  text.Replace(from, to);
  return text;
}

}  // namespace

// Only the parent is used; the id, position and size arguments are ignored and the frame takes a
// fresh id and default geometry.
A_FiniteEditor::A_FiniteEditor(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Setting"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "wxID_ANY");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, ID_NOTEBOOK1, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  m_panel = new wxPanel(m_notebook, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* editBox = new wxStaticBoxSizer(wxVERTICAL, m_panel, _("Edit of the fixed phrase"));
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  auto* nameLabel = new wxStaticText(m_panel, ID_STATICTEXT7, _("Name:"), wxDefaultPosition, wxDefaultSize, 0,
                                     "ID_STATICTEXT7");
  nameRow->Add(nameLabel, 0, wxALIGN_CENTER, 0);
  m_nameField = new wxTextCtrl(m_panel, ID_TEXTCTRL_THEMA, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL_THEMA");
  nameRow->Add(m_nameField, 1, wxEXPAND, 0);
  editBox->Add(nameRow, 0, wxEXPAND, 0);
  auto* textRow = new wxBoxSizer(wxHORIZONTAL);
  // A static border draws no frame at all around a multi-line field on GTK: the field would show as
  // bare background, so it takes the sunken frame that marks an entry.
  m_textField = new wxTextCtrl(m_panel, ID_TEXTCTRL_EDIT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxTE_RICH | wxBORDER_SUNKEN, wxDefaultValidator,
                               "ID_TEXTCTRL_EDIT");
  textRow->Add(m_textField, 1, wxALL | wxEXPAND, 5);
  editBox->Add(textRow, 1, wxEXPAND, 0);
  auto* editButtons = new wxBoxSizer(wxHORIZONTAL);
  editButtons->AddStretchSpacer(1);
  m_clearButton = ui::NamedButton(m_panel, ID_BUTTON_CLEAR, _("Clear"), "ID_BUTTON_CLEAR");
  editButtons->Add(m_clearButton, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER, 5);
  m_overrideButton = ui::NamedButton(m_panel, ID_BUTTON_DB_UPDATE, _("Override on DB"), "ID_BUTTON_DB_UPDATE");
  editButtons->Add(m_overrideButton, 0, wxALIGN_CENTER, 0);
  m_appendButton = ui::NamedButton(m_panel, ID_BUTTON_DB_NEWSAVE, _("Save in DB"), "ID_BUTTON_DB_NEWSAVE");
  editButtons->Add(m_appendButton, 0, wxALIGN_CENTER, 0);
  m_deleteButton = ui::NamedButton(m_panel, ID_BUTTON_DB_DEL, _("Delete from DB"), "ID_BUTTON_DB_DEL");
  editButtons->Add(m_deleteButton, 0, wxALIGN_CENTER, 0);
  editBox->Add(editButtons, 0, wxEXPAND, 0);
  panelSizer->Add(editBox, 1, wxALL | wxEXPAND, 3);

  auto* listBox = new wxStaticBoxSizer(wxVERTICAL, m_panel, _("Database of the fixed phrase"));
  m_grid = new wxGrid(m_panel, ID_GRID_FINITEDB, wxDefaultPosition, wxDefaultSize, 0, "ID_GRID_FINITEDB");
  listBox->Add(m_grid, 1, wxALL | wxEXPAND, 5);
  auto* fileButtons = new wxBoxSizer(wxHORIZONTAL);
  fileButtons->AddStretchSpacer(1);
  m_cancelButton = ui::NamedButton(m_panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL");
  fileButtons->Add(m_cancelButton, 0, wxALIGN_CENTER, 0);
  m_saveButton = ui::NamedButton(m_panel, ID_BUTTON_SAVE, _("Save file"), "ID_BUTTON_SAVE");
  fileButtons->Add(m_saveButton, 0, wxALIGN_CENTER, 0);
  listBox->Add(fileButtons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  panelSizer->Add(listBox, 1, wxALL | wxEXPAND, 3);

  // The grid needs its table before the sizers measure it.
  m_grid->CreateGrid(5, 2, wxGrid::wxGridSelectCells);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetColLabelValue(0, _("Name"));
  m_grid->SetColLabelValue(1, _("Content"));
  m_grid->SetDefaultCellFont(m_grid->GetFont());
  m_grid->SetDefaultCellTextColour(m_grid->GetForegroundColour());
  m_grid->SetRowLabelSize(20);
  m_grid->SetColSize(0, 110);
  m_grid->SetColSize(1, 265);

  m_panel->SetSizerAndFit(panelSizer);
  m_notebook->AddPage(m_panel, _("Fixed phrase"), true);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  SetSizerAndFit(dialogSizer);

  // A left or a right click on a cell loads that row into the fields, through the same question
  // about unstored edits.
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &A_FiniteEditor::OnCellClick, this, ID_GRID_FINITEDB);
  Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &A_FiniteEditor::OnCellClick, this, ID_GRID_FINITEDB);
  Bind(wxEVT_BUTTON, &A_FiniteEditor::OnOverrideRow, this, ID_BUTTON_DB_UPDATE);
  Bind(wxEVT_BUTTON, &A_FiniteEditor::OnAppendRow, this, ID_BUTTON_DB_NEWSAVE);
  Bind(wxEVT_BUTTON, &A_FiniteEditor::OnDeleteRow, this, ID_BUTTON_DB_DEL);
  Bind(wxEVT_BUTTON, &A_FiniteEditor::OnClearFields, this, ID_BUTTON_CLEAR);
  Bind(wxEVT_BUTTON, &A_FiniteEditor::OnCancel, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_BUTTON, &A_FiniteEditor::OnSaveFile, this, ID_BUTTON_SAVE);
  Bind(wxEVT_CLOSE_WINDOW, &A_FiniteEditor::OnClose, this);

  // Reading the list and writing it both use this directory, copied once here.
  m_diaryParentDir = m_index.m_diaryParentDir;
  // Override and Delete need a row chosen by a click, so they start disabled.
  m_deleteButton->Disable();
  m_overrideButton->Disable();
  FillGrid();
}

A_FiniteEditor::~A_FiniteEditor() = default;

void A_FiniteEditor::FillGrid() {
  m_grid->ClearGrid();
  // Removes every row, including the five empty rows CreateGrid made, so the grid holds only
  // stored entries and rows count from zero.
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_grid->SetColLabelValue(0, _("Name"));
  m_grid->SetColLabelValue(1, _("Content"));
  m_grid->SetRowLabelSize(20);
  m_grid->SetColSize(0, 110);
  m_grid->SetColSize(1, 265);

  m_entries = m_index.ReadFixedPhrases(m_diaryParentDir);
  m_rowCount = 0;
  for (const wxString& line : m_entries) {
    // For example, "Greeting", kFieldEnd, "Hi", kLineBreak, "all", kFieldEnd gives the name
    // "Greeting" and the cell "Hi;all". A line with no field end becomes a name with empty text.
    const int firstMark = line.Find(record::kFieldEnd);
    wxString name = line;
    wxString text;
    if (firstMark != wxNOT_FOUND) {
      name = line.Left(firstMark);
      text = line.Mid(firstMark + 1).BeforeFirst(record::kFieldEnd);
    }
    if (name.empty() && text.empty()) continue;  // an empty entry gets no row
    m_grid->AppendRows(1);
    const int row = m_grid->GetNumberRows() - 1;
    m_grid->SetCellValue(row, 0, name);
    m_grid->SetCellValue(row, 1, Replaced(text, wxString(record::kLineBreak), ";"));
    ++m_rowCount;
  }
  m_selectedRow = -1;
  // The baseline is taken from the grid rather than the file, so skipped empty entries never count
  // as a list change.
  m_savedContent = ListContent();
}

wxString A_FiniteEditor::ListContent() const {
  wxString content;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    // Each row, empty ones included, becomes name, kFieldEnd, text, kFieldEnd and a newline; ";"
    // turns back into kLineBreak, so "Hi;all" is stored with a line break between the words.
    content << m_grid->GetCellValue(row, 0) << record::kFieldEnd
            << Replaced(m_grid->GetCellValue(row, 1), ";", wxString(record::kLineBreak)) << record::kFieldEnd << "\n";
  }
  return content;
}

bool A_FiniteEditor::FieldsChanged() const {
  const wxString name = m_nameField->GetValue();
  const wxString text = m_textField->GetValue();
  // Empty fields hold nothing to lose.
  if (name.empty() && text.empty()) return false;
  // Compared with the values MarkFieldsStored last recorded, not with the grid row, so later edits
  // to the cell itself do not count here.
  return name != m_storedName || text != m_storedText;
}

void A_FiniteEditor::MarkFieldsStored(int row) {
  // The fields' present values become their unchanged state. A negative row unties the fields from
  // every row; any other row ties them to that row.
  m_storedName = m_nameField->GetValue();
  m_storedText = m_textField->GetValue();
  if (row < 0)
    m_fieldsRow.Release();
  else
    m_fieldsRow.Take(row);
}

void A_FiniteEditor::StoreFields() {
  const int rows = m_grid->GetNumberRows();
  // RowToStoreInto may append a row, so the row count is compared before and after to keep
  // m_rowCount in step.
  const int row = m_fieldsRow.RowToStoreInto(*m_grid);
  if (m_grid->GetNumberRows() > rows) ++m_rowCount;
  m_grid->SetCellValue(row, 0, m_nameField->GetValue());
  // The text field's line breaks become ";" because the grid shows a phrase on one line.
  m_grid->SetCellValue(row, 1, Replaced(m_textField->GetValue(), "\n", ";"));
  MarkFieldsStored(row);
}

bool A_FiniteEditor::MayGoOn(ui::EditorRoad road) {
  // Runs before ListContent is compared with m_savedContent, so the comparison covers the grid as
  // this call leaves it.
  ui::KeepCellBeingEdited(*m_grid);
  const ui::UnstoredQuestions questions = {
      _("The phrase in the fields has changes that are not in the list.\nDo you want to put them into the "
        "list before the fields are replaced?"),
      _("The phrase in the fields has changes that are not in the list.\nDo you want to put them into the "
        "list and save the file?"),
      _("The list of fixed phrases has changes that have not been saved to the file.\nDo you want to save "
        "them?"),
      _("The phrase in the fields and the list of fixed phrases have changes that have not been saved.\nDo "
        "you want to save them?")};
  ui::UnstoredEdits edits;
  edits.fields = FieldsChanged();
  edits.list = ListContent() != m_savedContent;
  edits.whereFieldsGo = m_fieldsRow.WhereYesPutsThem(*m_grid);
  return ui::MayGoOnOverEdits(
      questions, edits, road,
      [this](const wxString& question) { return ui::AskYesNoCancel(question, _("Fixed phrase"), this); },
      [this, road, edits] {
        if (edits.fields) StoreFields();
        // On a Yes, changed fields go into the list first. When the fields are being replaced that
        // is all; for a close the list is also written, and a failed write returns false, so the
        // dialog stays open.
        return road == ui::EditorRoad::ReplaceFields || WriteList();
      });
}

void A_FiniteEditor::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed goes ahead without asking; Cancel and Save file call
  // Close(false), which can be vetoed, so they pass through the question.
  if (event.CanVeto() && !MayGoOn(ui::EditorRoad::Close)) {
    event.Veto();
    return;
  }
  event.Skip();
}

void A_FiniteEditor::OnCellClick(wxGridEvent& event) {
  const int row = event.GetRow();
  // Cell events outside the grid's rows are ignored.
  if (row < 0 || row >= m_grid->GetNumberRows()) return;
  // Asks before the fields are replaced; Cancel leaves both the fields and the chosen row as they
  // were.
  if (!MayGoOn(ui::EditorRoad::ReplaceFields)) return;
  m_selectedRow = row;
  m_overrideButton->Enable();
  m_deleteButton->Enable();
  m_grid->SelectRow(row, false);
  m_nameField->SetValue(m_grid->GetCellValue(row, 0));
  // The cell's ";" become real line breaks again, so "Hi;all" shows as two lines.
  m_textField->SetValue(Replaced(m_grid->GetCellValue(row, 1), ";", "\n"));
  MarkFieldsStored(row);
  // Not skipped: the grid's own click handling (cursor move, cell editor) does not run.
}

void A_FiniteEditor::OnOverrideRow(wxCommandEvent&) {
  // Both the chosen row and a grid selection must still exist, and empty name or text fields
  // change nothing.
  if (m_selectedRow < 0 || m_selectedRow >= m_grid->GetNumberRows() || !m_grid->IsSelection()) return;
  if (m_nameField->GetValue().empty() || m_textField->GetValue().empty()) return;
  m_grid->SetCellValue(m_selectedRow, 0, m_nameField->GetValue());
  m_grid->SetCellValue(m_selectedRow, 1, Replaced(m_textField->GetValue(), "\n", ";"));
  MarkFieldsStored(m_selectedRow);
}

void A_FiniteEditor::OnAppendRow(wxCommandEvent&) {
  // Appends whatever the fields hold, even when they are empty.
  m_grid->AppendRows(1);
  const int row = m_grid->GetNumberRows() - 1;
  m_grid->SetCellValue(row, 0, m_nameField->GetValue());
  m_grid->SetCellValue(row, 1, Replaced(m_textField->GetValue(), "\n", ";"));
  ++m_rowCount;
  // The phrase is in the list now, but the fields stay of no row: what is typed next is a new entry.
  MarkFieldsStored(-1);
}

void A_FiniteEditor::OnDeleteRow(wxCommandEvent&) {
  if (m_selectedRow < 0 || m_selectedRow >= m_grid->GetNumberRows() || !m_grid->IsSelection()) return;
  m_grid->DeleteRows(m_selectedRow, 1);
  --m_rowCount;
  m_deleteButton->Disable();
  m_overrideButton->Disable();
  // A phrase typed into the fields stays, now of no row; one as its row held it goes with the row.
  m_fieldsRow.RowRemoved(m_selectedRow);
  // Fields that hold edits of their own are kept; fields that only mirror the deleted row are
  // cleared and untied.
  if (FieldsChanged()) return;
  m_textField->Clear();
  m_nameField->Clear();
  MarkFieldsStored(-1);
}

void A_FiniteEditor::OnClearFields(wxCommandEvent&) {
  if (!MayGoOn(ui::EditorRoad::ReplaceFields)) return;
  m_textField->Clear();
  m_nameField->Clear();
  MarkFieldsStored(-1);
}

// Passing false lets OnClose ask about unstored edits before the dialog goes.
void A_FiniteEditor::OnCancel(wxCommandEvent&) { Close(false); }

void A_FiniteEditor::OnSaveFile(wxCommandEvent&) {
  ui::KeepCellBeingEdited(*m_grid);

  // The dialog closes only after the file was written; the close can still ask about fields that
  // were never put into the list.
  if (WriteList()) Close(false);
}

bool A_FiniteEditor::WriteList() {
  // A refused write returns false, like a failed one, so callers keep the dialog open.
  if (ui::RefusedDiaryWrite(m_index)) return false;
  const wxString content = ListContent();
  if (!m_index.WriteFixedPhrases(m_diaryParentDir, content)) {
    // Closing now would throw the user's edits away with a list that was never stored.
    const Index current;
    ui::ShowError(wxString::Format(_("The fixed phrase list could not be saved to\n%s\nYour changes are "
                                     "still here; close the editor with Cancel to drop them."),
                                   current.m_finiteListPath), this);
    return false;
  }
  // The list baseline moves only on success, so a failed write still counts as unsaved changes.
  m_savedContent = content;
  return true;
}
