// A weather label written under any language the program ships read back into its code, whichever
// language the program runs in: an export of one interface language imports under the other.

#include "engine/RecordFormat.h"
#include "engine/WeatherNames.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

class WeatherNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { wxTranslations::Set(nullptr); }
  void TearDown() override { wxTranslations::Set(nullptr); }

  // The program shows the language's texts (no catalogue for an empty language).
  void Show(const std::string& language) {
    wxTranslations::Set(nullptr);
    if (language.empty()) return;
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_locale);
    translations->SetLanguage(language);
    wxLogNull quiet;
    ASSERT_TRUE(translations->AddCatalog("engine")) << language;
  }

  // The label each weather has where the language is shown, by code.
  std::map<std::string, wxString> Labels(const std::string& language) {
    Show(language);
    std::map<std::string, wxString> labels;
    for (const record::WeatherCode& weather : record::kWeatherCodes)
      labels[weather.code] = wxGetTranslation(wxString::FromUTF8(weather.name));
    return labels;
  }

  ProgramFolder m_program;
  const wxString m_locale = m_program.Abs("share/tavimor/locale");
};

TEST_F(WeatherNamesTest, EveryLabelOfEveryLanguageLeadsBackToItsCode) {
  const std::map<std::string, wxString> english = Labels("en"), japanese = Labels("ja");
  // The English labels are words of their own, some with commas.
  ASSERT_EQ(english.at("Sun_then_Cloud"), "Sunny, then cloudy");
  ASSERT_EQ(english.at("Bigsnow"), "Heavy snow");
  ASSERT_EQ(japanese.at("Sun_then_Cloud"), wxString::FromUTF8("晴れのち曇り"));
  for (const std::string running : {"", "en", "ja"}) {
    SCOPED_TRACE(running.empty() ? "no catalogue" : "running in " + running);
    Show(running);
    const WeatherNames names(m_locale);
    for (const record::WeatherCode& weather : record::kWeatherCodes) {
      EXPECT_EQ(names.CodeOf(english.at(weather.code)), weather.code) << "English";
      EXPECT_EQ(names.CodeOf(japanese.at(weather.code)), weather.code) << "Japanese";
      EXPECT_EQ(names.CodeOf(wxString::FromUTF8(weather.tooltip)), weather.code) << "as earlier versions wrote it";
    }
    const char* const none[] = {
        "", "Sun", "sunny, then cloudy", "Sunny, then cloudy ", " 晴れ", "晴れ時々", "Sunny,then cloudy", "Storm",
    };
    for (const char* text : none) EXPECT_EQ(names.CodeOf(wxString::FromUTF8(text)), "") << text;
  }
}

// Without a locale folder only the running language's labels, the table's Japanese names and the
// English names of earlier versions are known: the other labels come from the catalogues.
TEST_F(WeatherNamesTest, TheOtherLanguagesLabelsComeFromTheCatalogues) {
  Show("ja");
  const WeatherNames withoutCatalogues(m_program.Abs("no-such-folder"));
  EXPECT_EQ(withoutCatalogues.CodeOf("Heavy snow"), "");
  EXPECT_EQ(withoutCatalogues.CodeOf("Many snow"), "Bigsnow");
  EXPECT_EQ(withoutCatalogues.CodeOf(wxString::FromUTF8("大雪")), "Bigsnow");
  EXPECT_EQ(WeatherNames(m_locale).CodeOf("Heavy snow"), "Bigsnow");
}

}  // namespace

// The labels the process shares are read once for the running language and the locale folder: a
// call after another reads nothing, also where the same language's catalogues were loaded anew; a
// language shown anew or another folder reads again.
TEST_F(WeatherNamesTest, TheSharedLabelsAreReadOnceForTheLanguageAndTheFolder) {
  const wxString otherFolder = m_program.Abs("no-such-folder");
  const struct {
    const char* why;
    std::string running;
    bool inOtherFolder;
    const char* label;
    const char* code;
    long reads;
  } steps[] = {
      {"the first call in English", "en", false, "大雪", "Bigsnow", 1},
      {"again, the catalogues loaded anew", "en", false, "Heavy snow", "Bigsnow", 0},
      {"Japanese shown", "ja", false, "Rainy and cloudy", "Rain_part_Cloud", 1},
      {"again in Japanese", "ja", false, "雨", "Rain", 0},
      {"a folder without catalogues", "ja", true, "Heavy snow", "", 1},
      {"the locale folder again", "ja", false, "Heavy snow", "Bigsnow", 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.why);
    Show(step.running);
    const long before = WeatherNames::Reads();
    for (int call = 0; call < 3; ++call)
      EXPECT_EQ(WeatherNames::Of(step.inOtherFolder ? otherFolder : m_locale)->CodeOf(wxString::FromUTF8(step.label)),
                step.code);
    EXPECT_EQ(WeatherNames::Reads() - before, step.reads);
  }
}

// Threads asking at once (the import's worker beside the windows), for two folders in turn so that
// the labels are read again and again, each get labels that are whole.
TEST_F(WeatherNamesTest, ThreadsAskingAtOnceEachGetWholeLabels) {
  Show("en");
  const wxString folders[] = {m_locale, m_program.Abs("no-such-folder")};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        const bool locale = (i + t) % 2 == 0;
        const std::shared_ptr<const WeatherNames> names = WeatherNames::Of(folders[locale ? 0 : 1]);
        if (names->CodeOf(wxString::FromUTF8("雨")) != "Rain" || names->CodeOf("Rain") != "Rain" ||
            names->CodeOf(wxString::FromUTF8("晴れのち曇り")) != "Sun_then_Cloud")
          ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}
