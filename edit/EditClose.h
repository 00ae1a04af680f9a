#pragma once
// What closing the record edit frame does with grid changes that no save has written yet: the
// question it asks, and whether the frame may go after the answer. The frame and the tests call
// these.

#include "ui/Messages.h"

#include <wx/string.h>

#include <functional>

namespace edit {

// The question about the grid's unsaved changes: the picture question while picture files wait for
// the save (it wins), else the edit question when commands changed the grid; empty when nothing
// would be lost.
wxString UnsavedGridQuestion(bool imageRemoved, bool edited);

// Whether the frame may close now. With nothing unsaved it may, and nothing is asked. Otherwise
// `ask` puts the question with Yes, No and Cancel: Yes saves (`save`) and closes only when the save
// stood, No closes and the caller drops the changes, Cancel keeps the frame with its changes.
bool MayCloseWithUnsavedGrid(bool imageRemoved, bool edited,
                             const std::function<ui::Answer(const wxString& question)>& ask,
                             const std::function<bool()>& save);

}  // namespace edit
