#pragma once
// Cuts a text into the fixed lines of a grid cell.

#include <wx/string.h>

class Grid {
 public:
  Grid();
  virtual ~Grid();

  wxString WrapForGrid(const wxString& text, int width, int count);
  wxString WrapFileForGrid(const wxString& date, const wxString& text, int width, int count,
                           const wxString& separator);
};
