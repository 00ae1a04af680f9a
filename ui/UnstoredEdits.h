#pragma once
// What a list editor (a list, and fields that edit one of its items) asks before a road drops work
// no command has stored yet: a road that puts other values into the fields asks about the fields,
// a close about the fields and the list. The editors and their tests call these.

#include "ui/Messages.h"

#include <wx/string.h>

#include <functional>

class wxGrid;

namespace ui {

// A cell still being typed into counts with what it shows: its edit ends, the typed value kept.
void KeepCellBeingEdited(wxGrid& grid);

// The work an editor holds that no command has stored yet.
struct UnstoredEdits {
  bool fields = false;  // the fields differ from the item they were loaded from or last stored as
  bool list = false;    // the list differs from what was read or last written
};

// One editor's questions, one for each kind of loss.
struct UnstoredQuestions {
  wxString replacingFields;    // another item is about to fill the fields
  wxString closingWithFields;  // a close, the list stored but the fields not
  wxString closingWithList;    // a close, the fields stored but the list not
  wxString closingWithBoth;    // a close with both unstored
};

enum class EditorRoad { ReplaceFields, Close };

// The question the road puts; empty when the road drops nothing.
wxString UnstoredQuestion(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road);

// Whether the road may go on. With nothing to lose it goes on and nothing is asked. Otherwise `ask`
// puts the question with Yes, No and Cancel: Yes stores (`store`) and goes on only when that stood,
// No goes on and the work is dropped, Cancel stays.
bool MayGoOnOverEdits(const UnstoredQuestions& questions, UnstoredEdits edits, EditorRoad road,
                      const std::function<Answer(const wxString& question)>& ask,
                      const std::function<bool()>& store);

}  // namespace ui
