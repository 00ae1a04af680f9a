#include "app/Catalogues.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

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
  if (!IsLanguageCodeForm(language)) return false;
  const wxString folderName = CatalogueFolderName(language);
  const wxString folder = localeDir + wxFileName::GetPathSeparator() + folderName;
  if (!wxDirExists(folder)) return false;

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
