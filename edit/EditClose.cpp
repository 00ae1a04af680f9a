/*
 * Turns the two unsaved-grid flags into one question text, and lets that text decide the close: an
 * empty text means nothing is at stake, otherwise the answer and the caller's save go through
 * ui::GoesOnAfterAnswer.
 */
#include "edit/EditClose.h"

#include <wx/intl.h>

namespace edit {

wxString UnsavedGridQuestion(bool imageRemoved, bool edited) {
  if (imageRemoved) return _("Image has been removed. I recommend \nthat you save. Do you want to save?");
  if (edited) return _("Data have been edited. \nDo you want to save?");
  return wxString();
}

bool MayCloseWithUnsavedGrid(bool imageRemoved, bool edited,
                             const std::function<ui::Answer(const wxString& question)>& ask,
                             const std::function<bool()>& save) {
  const wxString question = UnsavedGridQuestion(imageRemoved, edited);
  return question.empty() || ui::GoesOnAfterAnswer(ask(question), save);
}

}  // namespace edit
