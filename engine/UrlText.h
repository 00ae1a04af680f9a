#pragma once
// Text made to stand inside a URL.

#include <wx/string.h>

// The UTF-8 bytes of the text, each percent-encoded but the unreserved ones (letters, digits, "-",
// ".", "_", "~"): one query value, or one segment of a path, whatever characters it holds.
wxString PercentEncode(const wxString& text);
