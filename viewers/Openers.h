#pragma once
// The viewers' windows as the lower folders open them (see ui/Openers.h).

#include "ui/KeptWindow.h"
#include "ui/Openers.h"

#include <wx/arrstr.h>

class P_MultiViewer;
class wxWindow;

// The multi viewer that `kept` holds, or a new one (child of `parent`) once the user closed it,
// shows the records in the page design of the view lines (their page added to its history or put
// in place of the newest one) and is shown.
P_MultiViewer* ShowRecordsInKeptViewer(wxWindow* parent, KeptWindow& kept, const wxArrayString& records,
                                       const wxArrayString& viewLines, ui::HistoryPage page = ui::HistoryPage::Add);

// Sets the openers of ui/Openers.h that the viewers define; the application calls it at start.
void RegisterViewersOpeners();
