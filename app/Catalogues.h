#pragma once
// Installing the message catalogues of the interface language.

#include <wx/string.h>

// The catalogue folder of a language code: its part before the first "_" ("ja_JP" gives "ja").
wxString CatalogueFolderName(const wxString& language);

// Makes the "*.mo" files of <localeDir>/<folder of language> the process's translations.
// Returns false (and leaves English texts) when that folder does not exist.
bool InstallCatalogues(const wxString& localeDir, const wxString& language);
