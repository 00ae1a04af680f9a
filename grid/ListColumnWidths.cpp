#include "grid/ListColumnWidths.h"

#include <wx/intl.h>

namespace grid {

const char* const kListNumberWidthKey = "GridTextFileList_ColSize_Number=";
const char* const kListDateWidthKey = "GridTextFileList_ColSize_Date=";
const char* const kListContentsWidthKey = "GridTextFileList_ColSize_Contents=";

std::optional<int> ReadTypedColumnWidth(const wxString& text) {
  wxString digits = text;
  digits.Trim(true).Trim(false);
  if (digits.empty()) return std::nullopt;
  for (const wxUniChar c : digits)
    if (c < '0' || c > '9') return std::nullopt;  // no sign, no fraction, no full-width figures
  // More digits than any width in bounds has cannot be in bounds (and could overflow).
  if (digits.length() > 5) return std::nullopt;
  long width = 0;
  if (!digits.ToLong(&width) || width < kLeastListColumnWidth || width > kMostListColumnWidth) return std::nullopt;
  return static_cast<int>(width);
}

wxString ColumnWidthMessage(const wxString& fieldLabel) {
  return wxString::Format(_("The width \"%s\" must be a whole number from %d to %d."), fieldLabel,
                          kLeastListColumnWidth, kMostListColumnWidth);
}

}  // namespace grid
