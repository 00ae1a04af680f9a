#pragma once
// The Japanese labels of a year and of a month of a year, as lists, column heads and era names
// write them: "2024年", "2024年05月". One home for every window that shows them.

#include <wx/string.h>

// The numbers stand as the caller writes them (a list may pad a year, a month file names its month
// with two digits), each followed by its Japanese mark.
wxString JapaneseYearLabel(const wxString& year);
wxString JapaneseYearMonthLabel(const wxString& year, const wxString& month);
// A year number written plainly ("%d").
wxString JapaneseYearLabel(int year);
