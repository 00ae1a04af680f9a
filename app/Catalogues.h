#pragma once
// Installing the message catalogues of the interface language.

#include <wx/string.h>

class wxTranslations;

// Where Debian installs the toolkit's own catalogue (package wx3.2-i18n:
// <folder>/<language>/LC_MESSAGES/wxstd-3.2.mo): the texts of the toolkit's own windows and
// dialogs (the print preview's "Close", "Page %d of %d", a file dialog's buttons).
inline constexpr char kToolkitCatalogueFolder[] = "/usr/share/locale";

// True when the code looks like a language code: ASCII letters, optionally "_" and more letters
// ("ja", "ja_JP"). Only such a code is ever turned into a folder name.
bool IsLanguageCodeForm(const wxString& language);

// The catalogue folder of a language code: its part before the first "_" ("ja_JP" gives "ja").
wxString CatalogueFolderName(const wxString& language);

// Makes the "*.mo" files of <localeDir>/<folder of language> the process's translations, and the
// toolkit's own catalogue of that language beside them (AddToolkitCatalogue); GTK's dialogs are
// put into the same language (ShowGtkDialogsIn), English where the program's texts stay English.
// Returns false (and leaves English texts) when the code has no language-code form or that
// folder does not exist.
bool InstallCatalogues(const wxString& localeDir, const wxString& language);

// The language code last handed to InstallCatalogues: the language the running program shows
// (empty before the first call).
wxString RunningLanguage();

// Adds the toolkit's own catalogue of the translations' language to them (nothing where it is not
// installed: the toolkit's texts stay English).
void AddToolkitCatalogue(wxTranslations& translations);

// Puts GTK's own dialogs (the print dialog, the page setup, every file chooser) into the language
// of a code of language-code form, from the catalogues the system installs with GTK (English where
// it has none). GTK takes its texts through gettext, which follows LANGUAGE, but not while the C
// library's messages locale is "C", the locale of a machine that sets none: that category then
// becomes "C.UTF-8", and a "C" character type with it, so that the C library's own messages in the
// language (an error's reason) read. The categories of numbers and dates are left as they are.
void ShowGtkDialogsIn(const wxString& language);
