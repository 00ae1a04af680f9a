#pragma once
// Cuts a text into the fixed lines of a grid cell.

#include <wx/string.h>

class Grid {
 public:
  Grid();
  virtual ~Grid();

  // Exactly `count` lines of at most `width` columns, each ended by LF, text beyond them dropped; a
  // wide (East Asian) character takes two columns, any other one.
  // Lines end between words where the text has blanks (a word longer than a line is cut at the
  // width), anywhere in text without blanks such as Japanese, and at every LF of the text; a stored
  // line break parts two words as a blank does.
  wxString WrapForGrid(const wxString& text, int width, int count);
  // The same for the date's month and day ("2019/09/05" gives "9/5"), the separator, then the text.
  wxString WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                           const wxString& separator);
};
