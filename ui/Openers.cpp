/*
 * Defines the openers declared in the header. Each one starts unset, so Open gives an empty result
 * until its defining folder calls Set.
 */
#include "ui/Openers.h"

namespace ui {

Opener<wxWindow*(wxWindow* parent, KeptWindow& kept, const wxArrayString& records, const wxArrayString& viewLines,
                 HistoryPage page)>
    MultiViewerRecords;
Opener<SearchRun(wxWindow* parent, const wxString& condition, const wxArrayString& records)> SimpleSearch;
Opener<SearchRun(wxWindow* parent, const wxString& condition, const wxArrayString& records)> AdvancedSearch;
Opener<bool(wxWindow* parent, const wxArrayString& records)> ExportRecords;
Opener<bool(wxWindow* parent)> DesignEditor;

}  // namespace ui
