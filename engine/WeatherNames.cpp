#include "engine/WeatherNames.h"

#include "engine/RecordFormat.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>


namespace {

// The catalogue that holds the weather names: the engine's.
const char kDomain[] = "engine";

// Reads a catalogue of one language folder of the locale folder, whatever the process's own
// translations search.
class FolderLoader : public wxTranslationsLoader {
 public:
  FolderLoader(const wxString& localeDir, const wxString& language) : m_localeDir(localeDir), m_language(language) {}

  wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override {
    const wxString file = FileOf(domain);
    if (language != m_language || !wxFileName::FileExists(file)) return nullptr;
    return wxMsgCatalog::CreateFromFile(file, domain);
  }

  wxArrayString GetAvailableTranslations(const wxString& domain) const override {
    wxArrayString languages;
    if (wxFileName::FileExists(FileOf(domain))) languages.Add(m_language);
    return languages;
  }

 private:
  wxString FileOf(const wxString& domain) const {
    const wxString sep = wxFileName::GetPathSeparator();
    return m_localeDir + sep + m_language + sep + domain + ".mo";
  }

  const wxString m_localeDir;
  const wxString m_language;
};

}  // namespace

WeatherNames::WeatherNames(const wxString& localeDir) {
  const auto add = [this](const wxString& label, const char* code) {
    if (!label.empty()) m_codes.emplace(label, code);
  };
  for (const record::WeatherCode& weather : record::kWeatherCodes)
    add(wxGetTranslation(wxString::FromUTF8(weather.name)), weather.code);
  for (const record::WeatherCode& weather : record::kWeatherCodes) add(wxString::FromUTF8(weather.name), weather.code);

  wxDir dir;
  wxLogNull quiet;  // a locale folder that is missing or unreadable leaves the labels above
  if (wxDirExists(localeDir) && dir.Open(localeDir)) {
    wxString language;
    for (bool found = dir.GetFirst(&language, wxEmptyString, wxDIR_DIRS); found; found = dir.GetNext(&language)) {
      wxTranslations catalogue;  // the language's own, never the process's
      catalogue.SetLoader(new FolderLoader(localeDir, language));
      catalogue.SetLanguage(language);
      if (!catalogue.AddCatalog(kDomain)) continue;
      for (const record::WeatherCode& weather : record::kWeatherCodes)
        if (const wxString* label = catalogue.GetTranslatedString(wxString::FromUTF8(weather.name), kDomain))
          add(*label, weather.code);
    }
  }
  for (const record::WeatherCode& weather : record::kWeatherCodes)
    add(wxString::FromUTF8(weather.tooltip), weather.code);
}

wxString WeatherNames::CodeOf(const wxString& label) const {
  const auto found = m_codes.find(label);
  return found == m_codes.end() ? wxString() : found->second;
}
