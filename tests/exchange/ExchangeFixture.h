#pragma once
// The diary the export and import tests work on, and record lines written readably ('|' for the
// field mark U+0007, '~' for the diary line break U+0008, '^' for the keyword end U+000B).

#include "engine/Index.h"
#include "support/DiaryFixture.h"
#include "support/RunShell.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <cstdlib>
#include <ctime>
#include <string>

// The import reads and writes local times: every exchange test runs in one fixed zone.
inline void PinTimeZone() {
  setenv("TZ", "UTC", 1);
  tzset();
}

// A stored record line (tag 5): id, time, weather, theme, diary, keywords, position, display
// picture, original picture, hyperlink.
struct Rec {
  std::string id = "1001";
  std::string time = "2019/09/12 (木) 08:05:00";
  std::string weather = "Sun";
  std::string theme = "theme";
  std::string diary = "AB";
  std::string key;
  std::string position = "L";
  std::string image;
  std::string imageorg;
  std::string hyperlink;

  wxString Line() const {
    return RecordText("5|" + id + "|" + time + "|" + weather + "|" + theme + "|" + diary + "|" + key + "|" +
                      position + "|" + image + "|" + imageorg + "|" + hyperlink + "|");
  }
};

inline wxArrayString Records(std::initializer_list<Rec> recs) {
  wxArrayString lines;
  for (const Rec& rec : recs) lines.Add(rec.Line());
  return lines;
}

// Runs a command (the real xmllint and xsltproc read the exports); its standard output and errors
// go to `output`. Returns its exit status.
inline int RunCommand(const std::string& command, std::string& output) {
  const ShellRun run = RunShell(command + " 2>&1");
  output = run.output;
  return run.exitCode;
}

inline std::string Quoted(const wxString& path) { return "'" + path.utf8_string() + "'"; }

// The string value of an XPath expression in a file, as xmllint reads it (with --html, as an HTML
// page); "<xmllint failed>" and its message when it cannot.
inline wxString XPathString(const wxString& path, const std::string& expression, bool html = false) {
  std::string output;
  const std::string command =
      std::string("xmllint ") + (html ? "--html " : "") + "--xpath 'string(" + expression + ")' " + Quoted(path);
  if (RunCommand(command, output) != 0) return "<xmllint failed> " + wxString::FromUTF8(output);
  if (!output.empty() && output.back() == '\n') output.pop_back();  // xmllint ends its answer with one
  return wxString::FromUTF8(output);
}

// The interface language while it lives, its catalogues loaded as the program loads them: every
// catalogue of the language's folder (the English one too, which turns the weather table's Japanese
// names into English labels); no catalogue again afterwards.
class InterfaceLanguage {
 public:
  InterfaceLanguage(const wxString& localeFolder, const std::string& language) {
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(localeFolder);
    translations->SetLanguage(language);
    wxArrayString files;
    wxDir::GetAllFiles(localeFolder + "/" + language, &files, "*.mo", wxDIR_FILES);
    EXPECT_FALSE(files.empty()) << "no catalogue of " << language;
    for (const wxString& file : files)
      EXPECT_TRUE(translations->AddCatalog(wxFileName(file).GetName())) << language << " " << file;
  }
  ~InterfaceLanguage() { wxTranslations::Set(nullptr); }
  InterfaceLanguage(const InterfaceLanguage&) = delete;
  InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
};

class ExchangeDiaryTest : public DiaryTest {
 protected:
  void SetUp() override {
    PinTimeZone();
    DiaryTest::SetUp();
  }
  // A month file of the diary ("201909.txt") as bytes.
  std::string Month(const std::string& name) {
    return m_program.ReadFile("kestrum/data/" + name.substr(0, 4) + "/" + name);
  }
  std::string Settings() { return m_program.ReadFile("kestrum/kestrum.cfg"); }

  Index m_index;
};
