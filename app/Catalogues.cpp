#include "app/Catalogues.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

wxString CatalogueFolderName(const wxString& language) { return language.BeforeFirst('_'); }

bool InstallCatalogues(const wxString& localeDir, const wxString& language) {
  const wxString folderName = CatalogueFolderName(language);
  const wxString folder = localeDir + wxFileName::GetPathSeparator() + folderName;
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  if (folderName.empty() || !wxDirExists(folder)) return false;

  // wx looks for <prefix>/<language>/<domain>.mo; the language is the folder name itself, so
  // "ja_JP" and "ja" both find locale/ja.
  translations->SetLanguage(folderName);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(localeDir);
  wxDir dir(folder);
  wxString fileName;
  wxLogNull quiet;
  for (bool found = dir.GetFirst(&fileName, "*.mo", wxDIR_FILES); found; found = dir.GetNext(&fileName)) {
    translations->AddCatalog(wxFileName(fileName).GetName());
  }
  return true;
}
