#include "ui/Openers.h"

namespace ui {

Opener<wxWindow*(wxWindow* parent, KeptWindow& kept, const wxArrayString& records, const wxArrayString& viewLines,
                 HistoryPage page)>
    MultiViewerRecords;

}  // namespace ui
