#pragma once
// The widths of the grid list's columns as its settings keep them ("Number of line" is the column
// of row numbers), and the check of a width typed in its settings dialog.

#include <wx/string.h>

#include <optional>

namespace grid {

extern const char* const kListNumberWidthKey;    // "GridTextFileList_ColSize_Number="
extern const char* const kListDateWidthKey;      // "GridTextFileList_ColSize_Date="
extern const char* const kListContentsWidthKey;  // "GridTextFileList_ColSize_Contents="

// The widths a user may type: narrower hides a column's text, wider runs far past any screen.
constexpr int kLeastListColumnWidth = 20;
constexpr int kMostListColumnWidth = 2000;

// A typed width: a whole number of pixels (blanks around it allowed) within the bounds above;
// nothing for any other text, an empty one included.
std::optional<int> ReadTypedColumnWidth(const wxString& text);

// What the user is told about a width that is not taken: the field by its label, and the bounds.
wxString ColumnWidthMessage(const wxString& fieldLabel);

}  // namespace grid
