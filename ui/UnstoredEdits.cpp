/*
 * Decides what a list editor asks before dropping work that no command has stored.
 * UnstoredQuestion picks one of the editor's questions from the road and the unstored edits, and
 * adds where a Yes puts the fields. MayGoOnOverEdits puts that question and passes the answer,
 * together with `store`, to GoesOnAfterAnswer. FieldsRow keeps track of the grid row the fields
 * belong to; each removal has to be reported through RowRemoved so that it stays on the right row.
 */
#include "ui/UnstoredEdits.h"

#include <wx/grid.h>
#include <wx/intl.h>

namespace ui {

void KeepCellBeingEdited(wxGrid& grid) {
  if (!grid.IsCellEditControlEnabled()) return;
  // The value is saved first, so the typed text is kept whatever disabling the editor then does
  // with it.
  grid.SaveEditControlValue();
  grid.DisableCellEditControl();
}

void FieldsRow::RowRemoved(int removed) {
  // With the fields on row 4: removing row 2 moves them to row 3, removing row 4 frees them, and
  // removing row 6 changes nothing.
  if (m_row == removed)
    m_row = kNone;
  else if (m_row > removed)
    --m_row;
}

// A stored row at or past the grid's end counts as none.
int FieldsRow::Row(const wxGrid& grid) const { return m_row < grid.GetNumberRows() ? m_row : kNone; }

int FieldsRow::RowToStoreInto(wxGrid& grid) {
  if (Row(grid) == kNone) {
    grid.AppendRows(1);
    m_row = grid.GetNumberRows() - 1;
  }
  return m_row;
}

wxString FieldsRow::WhereYesPutsThem(const wxGrid& grid) const {
  const int row = Row(grid);
  if (row == kNone) return _("Yes adds them to the list as a new row.");
  // The row is shown counted from 1: index 2 is told as "row 3".
  return wxString::Format(_("Yes writes them over row %d (\"%s\")."), row + 1, grid.GetCellValue(row, 0));
}

namespace {

wxString QuestionAboutEdits(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road) {
  // A replace asks only about the fields: an unstored list alone asks nothing on that road.
  if (road == EditorRoad::ReplaceFields) return edits.fields ? questions.replacingFields : wxString();
  if (edits.fields && edits.list) return questions.closingWithBoth;
  if (edits.fields) return questions.closingWithFields;
  if (edits.list) return questions.closingWithList;
  return wxString();
}

}  // namespace

wxString UnstoredQuestion(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road) {
  const wxString question = QuestionAboutEdits(questions, edits, road);
  // The line telling where the fields go is added only to a question that concerns the fields.
  if (question.empty() || !edits.fields || edits.whereFieldsGo.empty()) return question;
  return question + "\n\n" + edits.whereFieldsGo;
}

bool MayGoOnOverEdits(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road,
                      const std::function<Answer(const wxString& question)>& ask,
                      const std::function<bool()>& store) {
  const wxString question = UnstoredQuestion(questions, edits, road);
  return question.empty() || GoesOnAfterAnswer(ask(question), store);
}

}  // namespace ui
