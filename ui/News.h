#pragma once
// The status line's version and the news from the information page, shown by the main frame and
// by every memo window when they open.

#include "engine/Index.h"

#include <wx/string.h>

namespace ui {

// "4.1.0" for the stored version "4.001.000": its first three "." fields as whole numbers.
wxString VersionText(const wxString& version);

// The news check, run only when it is due (the run counter reached its reset value; the counter
// advances either way). True when the page was fetched; `news` then holds " The newest version
// has been published." when the page names a newer version than `version`, followed by " There
// are new announcements." when its announcement number is above `seenNumber` (that number is
// then stored as seen). False, with `news` empty, when it was not due or not fetched.
bool CheckNews(Index& index, const wxString& version, const wxString& seenNumber, wxString& news);

}  // namespace ui
