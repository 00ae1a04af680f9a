#pragma once
// The file types the export's save chooser offers and the name of the file the export then writes.

#include "ui/FileFilters.h"

#include <wx/string.h>

#include <vector>

// The chooser's entries: the format's own type first (HTML "*.htm", XML "*.xml", any other format
// "*.txt"), the other two, then every file.
std::vector<ui::FileFilter> ExportFileTypes(const wxString& formatName);

// The path the export writes for the path the chooser gave with its entry `chosenType` (an index of
// ExportFileTypes): a name typed without an extension takes that entry's extension ("diary" under
// "HTML file (*.htm)" is "diary.htm"), or the format's own under every file; a name that has an
// extension keeps it as typed ("diary.log" stays "diary.log"): the user named the file.
wxString ExportPathWithExtension(const wxString& path, const wxString& formatName, int chosenType);
