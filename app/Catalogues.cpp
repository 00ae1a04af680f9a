#include "app/Catalogues.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <libintl.h>
#include <stdlib.h>

#include <clocale>
#include <cstring>

namespace {

bool IsAsciiLetters(const wxString& text) {
  if (text.empty()) return false;
  for (wxUniChar c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

wxString& InstalledLanguage() {
  static wxString language;
  return language;
}

}  // namespace

wxString RunningLanguage() { return InstalledLanguage(); }

bool IsLanguageCodeForm(const wxString& language) {
  const int underscore = language.Find('_');
  if (underscore == wxNOT_FOUND) return IsAsciiLetters(language);
  return IsAsciiLetters(language.Left(underscore)) && IsAsciiLetters(language.Mid(underscore + 1));
}

wxString CatalogueFolderName(const wxString& language) { return language.BeforeFirst('_'); }

bool InstallCatalogues(const wxString& localeDir, const wxString& language) {
  InstalledLanguage() = language;
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  // A code that is no language code never becomes part of a path: such a run shows English.
  const wxString folderName = CatalogueFolderName(language);
  const wxString folder = localeDir + wxFileName::GetPathSeparator() + folderName;
  if (!IsLanguageCodeForm(language) || !wxDirExists(folder)) {
    ShowGtkDialogsIn("en");
    return false;
  }
  ShowGtkDialogsIn(language);

  // wx looks for <prefix>/<language>/<domain>.mo; the language is the folder name itself, so
  // "ja_JP" and "ja" both find locale/ja.
  translations->SetLanguage(folderName);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(localeDir);
  // The toolkit's catalogue first: a catalogue added later is asked first, and the program's own
  // texts for keys both know ("&Yes") are the program's.
  AddToolkitCatalogue(*translations);
  wxDir dir(folder);
  wxString fileName;
  wxLogNull quiet;
  for (bool found = dir.GetFirst(&fileName, "*.mo", wxDIR_FILES); found; found = dir.GetNext(&fileName)) {
    translations->AddCatalog(wxFileName(fileName).GetName());
  }
  return true;
}

void AddToolkitCatalogue(wxTranslations& translations) {
  // Searched after the program's own folder, so that no catalogue of the system stands for one of
  // the program's.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(kToolkitCatalogueFolder);
  wxLogNull quiet;
  translations.AddStdCatalog();
}

namespace {

bool IsCLocale(const char* name) { return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0; }

}  // namespace

void ShowGtkDialogsIn(const wxString& language) {
  if (!IsLanguageCodeForm(language)) return;
  // gettext reads LANGUAGE only while the messages locale is not "C" ("C.UTF-8" is not).
  if (IsCLocale(std::setlocale(LC_MESSAGES, nullptr)) && std::setlocale(LC_MESSAGES, "C.UTF-8") &&
      IsCLocale(std::setlocale(LC_CTYPE, nullptr)))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  // "ja_JP" finds the "ja" catalogues where there are no others.
  setenv("LANGUAGE", language.ToStdString().c_str(), 1);
  // gettext keeps the texts it found until told that something changed: the same domain set again
  // tells it so, and the dialogs built from now on take the new language.
  textdomain(textdomain(nullptr));
}
