#include "engine/WeatherNames.h"

#include "engine/RecordFormat.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <atomic>
#include <mutex>
#include <vector>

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

std::atomic<long> g_reads{0};

// The running language's label of every weather, in table order: what the first labels of a
// reading are.
std::vector<wxString> RunningLabels() {
  std::vector<wxString> labels;
  labels.reserve(record::kWeatherCount);
  for (const record::WeatherCode& weather : record::kWeatherCodes)
    labels.push_back(wxGetTranslation(wxString::FromUTF8(weather.name)));
  return labels;
}

// The last reading and what it was read for.
struct LastReading {
  std::mutex lock;
  wxString localeDir;
  std::vector<wxString> runningLabels;
  std::shared_ptr<const WeatherNames> names;
};

}  // namespace

std::shared_ptr<const WeatherNames> WeatherNames::Of(const wxString& localeDir) {
  static LastReading last;
  const std::vector<wxString> running = RunningLabels();
  {
    const std::lock_guard<std::mutex> hold(last.lock);
    if (last.names && last.localeDir == localeDir && last.runningLabels == running) return last.names;
  }
  // Read without the lock: a thread that asks meanwhile reads for itself instead of waiting.
  auto names = std::make_shared<const WeatherNames>(localeDir);
  const std::lock_guard<std::mutex> hold(last.lock);
  last.localeDir = localeDir;
  last.runningLabels = running;
  last.names = names;
  return names;
}

long WeatherNames::Reads() { return g_reads.load(); }

WeatherNames::WeatherNames(const wxString& localeDir) {
  ++g_reads;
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
