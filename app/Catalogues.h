#pragma once
// Installing the message catalogues of the interface language.

#include <wx/string.h>

// True when the code looks like a language code: ASCII letters, optionally "_" and more letters
// ("ja", "ja_JP"). Only such a code is ever turned into a folder name.
bool IsLanguageCodeForm(const wxString& language);

// The catalogue folder of a language code: its part before the first "_" ("ja_JP" gives "ja").
wxString CatalogueFolderName(const wxString& language);

// Makes the "*.mo" files of <localeDir>/<folder of language> the process's translations.
// Returns false (and leaves English texts) when the code has no language-code form or that
// folder does not exist.
bool InstallCatalogues(const wxString& localeDir, const wxString& language);

// The language code last handed to InstallCatalogues: the language the running program shows
// (empty before the first call).
wxString RunningLanguage();
