#include "ui/UnstoredEdits.h"

#include <wx/grid.h>

namespace ui {

void KeepCellBeingEdited(wxGrid& grid) {
  if (!grid.IsCellEditControlEnabled()) return;
  grid.SaveEditControlValue();
  grid.DisableCellEditControl();
}

wxString UnstoredQuestion(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road) {
  if (road == EditorRoad::ReplaceFields) return edits.fields ? questions.replacingFields : wxString();
  if (edits.fields && edits.list) return questions.closingWithBoth;
  if (edits.fields) return questions.closingWithFields;
  if (edits.list) return questions.closingWithList;
  return wxString();
}

bool MayGoOnOverEdits(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road,
                      const std::function<Answer(const wxString& question)>& ask,
                      const std::function<bool()>& store) {
  const wxString question = UnstoredQuestion(questions, edits, road);
  return question.empty() || GoesOnAfterAnswer(ask(question), store);
}

}  // namespace ui
