// The catalogue check run over small made-up repositories: what it lets pass and what it refuses
// (a marked text without its Japanese entry, a status text set from a bare literal, two folders'
// catalogues that give one key different texts in English or in Japanese).

#include "scripts/ScriptRun.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <string>

namespace {

// The header entry each catalogue in these cases begins with. Its empty msgid carries a msgstr
// that declares UTF-8, so the Japanese texts after it are read in that charset. The trailing blank
// line ends the entry before the file's own entries start.
const char kHeader[] =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// Two folders whose sources mark two texts, each folder with its catalogues in both languages.
Files Repository() {
  // As made, this repository must pass. Every text the sources mark has its Japanese entry, and
  // both English catalogues give "Grid Text Filer" the same text. The only bare status literal is
  // "", which holds no letter. Each case starts from this set again.
  return {
      {"grid/Grid.cpp", "void Grid() { SetStatus(_(\"Saved\")); Title(_(\"Grid Text Filer\")); }\n"},
      {"app/Main.cpp", "void Main() { m_bar->SetStatusText(_(\"Saved\"), 0); SetStatusText(\"\", 1); }\n"},
      {"po/ja/grid.po", std::string(kHeader) + "msgid \"Saved\"\nmsgstr \"保存しました\"\n\n"
                                               "msgid \"Grid Text Filer\"\nmsgstr \"グリッド\"\n"},
      {"po/ja/app.po", std::string(kHeader) + "msgid \"Saved\"\nmsgstr \"保存しました\"\n"},
      {"po/en/grid.po", std::string(kHeader) + "msgid \"Grid Text Filer\"\nmsgstr \"Grid Text File\"\n"},
      {"po/en/app.po", std::string(kHeader) + "msgid \"Grid Text Filer\"\nmsgstr \"Grid Text File\"\n"},
  };
}

class CatalogueCheckTest : public ::testing::Test {
 protected:
  // Check removes m_root recursively and writes beneath it, so an empty path must stop the test
  // before either step runs.
  void SetUp() override { ASSERT_FALSE(m_root.empty()); }

  // Writes the repository with `changes` over it (an empty content removes the file) and checks it.
  ShellRun Check(const Files& changes) {
    // Changes are applied over a fresh copy, so one case's changes never carry into the next.
    Files files = Repository();
    // Files is keyed by relative path. A change to an existing path replaces its content, and a
    // change to a new path adds a file.
    for (const auto& [relative, content] : changes) {
      // An empty content means removal. Erasing a path the repository lacks does nothing, so no
      // case can write an empty file.
      if (content.empty())
        files.erase(relative);
      else
        files[relative] = content;
    }
    // The folder is emptied before writing, so no file left by an earlier call is still on disk
    // when the script reads the tree.
    wxFileName::Rmdir(wxString::FromUTF8(m_root), wxPATH_RMDIR_RECURSIVE);
    WriteFiles(wxString::FromUTF8(m_root), files);
    // The root is the script's only argument. stderr is joined to stdout because the test looks
    // for the refusal report in the captured output.
    const std::string command =
        std::string("'") + TAVIMOR_SOURCE_DIR + "/scripts/check-catalogues.sh' '" + m_root + "' 2>&1";
    return RunShell(command);
  }

  // m_scratch must stay declared above m_root: members are initialised in declaration order, and
  // m_root is taken from m_scratch.Path().
  const ScratchFolder m_scratch{"tavimor-catalogues"};
  const std::string& m_root = m_scratch.Path();
};

}  // namespace

TEST_F(CatalogueCheckTest, PassesAndRefusesAsTheCataloguesAndSourcesStand) {
  struct Case {
    const char* why;
    Files changes;
    bool passes;
    // Cases that pass use "". find("") returns 0, so for them only the exit code is checked.
    const char* named;  // what the report must name when it refuses
  };
  // The report names the line where a status call starts, even when its literal is on the next
  // line (the ShowStatus case), and it drops a wxT wrapper around the literal. A fuzzy entry or an
  // empty msgstr gives no text, so "Saved." in the English grid catalogue has no rival. A msgctxt
  // makes the key a different one.
  const Case cases[] = {
      {"the repository as made: every key one text, every status text marked", {}, true, ""},
      {"a marked text without its Japanese entry",
       {{"po/ja/app.po", std::string(kHeader) + "msgid \"Other\"\nmsgstr \"他\"\n"}},
       false,
       "msgid \"Saved\""},
      {"a status text set from a bare literal",
       {{"app/Main.cpp", "void Main() {\n  SetStatusText(\"Finished Export\", 0);\n}\n"}},
       false,
       "app/Main.cpp:2: status text not marked for translation: SetStatusText(\"Finished Export\")"},
      {"a window's own status call, its literal on the next line",
       {{"grid/Grid.cpp", "void Grid() { Title(_(\"Saved\")); Title(_(\"Grid Text Filer\")); ShowStatus(\n"
                          "    \"Month\"); }\n"}},
       false,
       "grid/Grid.cpp:1: status text not marked for translation: ShowStatus(\"Month\")"},
      {"a literal wrapped in wxString or wxT is as bare",
       {{"app/Main.cpp", "void Main() { PushStatusText(wxT(\"Done\")); SetStatus(_(\"Saved\")); }\n"}},
       false,
       "PushStatusText(\"Done\")"},
      {"literals without a letter need no translation",
       {{"app/Main.cpp", "void Main() { SetStatusText(\"\"); SetStatus(\" - \", 1); SetStatus(_(\"Saved\")); }\n"}},
       true,
       ""},
      {"English catalogues that give a key different texts",
       {{"po/en/app.po", std::string(kHeader) + "msgid \"Grid Text Filer\"\nmsgstr \"Grid Text Filer\"\n"}},
       false,
       "The catalogues give \"Grid Text Filer\" different texts"},
      {"Japanese catalogues that give a key different texts, the key written over lines",
       {{"po/ja/app.po", std::string(kHeader) + "msgid \"Saved\"\nmsgstr \"保存しました\"\n\n"
                                                "msgid \"\"\n\"Grid Text \"\n\"Filer\"\nmsgstr \"グリッド テキスト\"\n"}},
       false,
       "\"グリッド テキスト\" in "},
      {"an untranslated or fuzzy entry gives no text of its own",
       {{"po/en/app.po", std::string(kHeader) + "#, fuzzy\nmsgid \"Grid Text Filer\"\nmsgstr \"Old\"\n\n"
                                                "msgid \"Saved\"\nmsgstr \"\"\n"},
        {"po/en/grid.po", std::string(kHeader) + "msgid \"Saved\"\nmsgstr \"Saved.\"\n\n"
                                                 "msgid \"Grid Text Filer\"\nmsgstr \"Grid Text File\"\n"}},
       true,
       ""},
      {"one key in two contexts may read differently",
       {{"po/en/app.po", std::string(kHeader) + "msgctxt \"menu\"\nmsgid \"Grid Text Filer\"\nmsgstr \"Filer\"\n"}},
       true,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ShellRun run = Check(c.changes);
    // The check passes with 0 and refuses with 1; any other code fails the case. The output is
    // streamed on failure so the report can be read.
    EXPECT_EQ(run.exitCode, c.passes ? 0 : 1) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
  }
}
