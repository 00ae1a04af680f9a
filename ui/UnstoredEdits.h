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
  // Where a Yes puts the fields (FieldsRow::WhereYesPutsThem), told under a question about them;
  // empty: not told.
  wxString whereFieldsGo;
};

// Which row of a list the item in the fields belongs to, and so where a Yes puts them: back into
// that row, or into a new one. Only a row the user loaded into the fields, or chose to write them
// over, is theirs. After "Add to the list", Clear or the removal of their row the fields belong to
// no row: a later change of them is a new entry, never an edit of the row just added.
class FieldsRow {
 public:
  void Take(int row) { m_row = row; }
  void Release() { m_row = kNone; }
  // Row `removed` left the list: the fields lose it when it was theirs, and the rows below move up.
  void RowRemoved(int removed);
  // The fields' row of `grid`, or -1 when they belong to none.
  int Row(const wxGrid& grid) const;
  // The row a Yes writes the fields into: their own, or a new row appended to `grid` (which then
  // becomes theirs).
  int RowToStoreInto(wxGrid& grid);
  // The line a question about the fields ends with: the row a Yes writes over, by its number and
  // the name its first column shows, or that a Yes adds a new row.
  wxString WhereYesPutsThem(const wxGrid& grid) const;

 private:
  static constexpr int kNone = -1;
  int m_row = kNone;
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
