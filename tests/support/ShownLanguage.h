#pragma once
// The program's texts in a language a test names, from the catalogues the build compiled into the
// test's program folder, as the program loads them for its windows; wx's own texts stay English.

#include <gtest/gtest.h>

#include <wx/translation.h>

#include <initializer_list>

// While it lives, wxGetTranslation answers from the named catalogues of `language` ("en", "ja").
class ShownLanguage {
 public:
  ShownLanguage(const wxString& localeDir, const char* language, std::initializer_list<const char*> domains) {
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(localeDir);
    translations->SetLanguage(language);
    for (const char* domain : domains) EXPECT_TRUE(translations->AddCatalog(domain)) << language << " " << domain;
  }
  ~ShownLanguage() { wxTranslations::Set(nullptr); }
  ShownLanguage(const ShownLanguage&) = delete;
  ShownLanguage& operator=(const ShownLanguage&) = delete;
};
