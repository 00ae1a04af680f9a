#pragma once
// The record edit frame's column widths: wide enough for the texts it shows.

class wxGrid;

namespace edit {

// Widens the columns of the frame's grid so that every label shows whole, and every date and
// weather label of its rows (texts of one width that are never wrapped); a column already wide
// enough, and the columns of free text, keep their widths.
void FitColumns(wxGrid& grid);

}  // namespace edit
