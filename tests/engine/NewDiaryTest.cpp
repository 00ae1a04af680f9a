// Making a new diary, finding the help page and building the about page.

#include "support/WriteLimit.h"
#include "engine/Config.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

namespace {

// Fixture over a program folder. P makes a path absolute inside that folder. Current reads
// current.cfg, which holds the path of the selected diary's settings file.
class NewDiaryTest : public ProgramFolderTest {
 protected:
  wxString P(const char* relative) const { return m_program.Abs(relative); }
  std::string Current() const { return m_program.ReadFile("current.cfg"); }
  // Writes a diary settings file that holds only GEN_LANGUAGE, then points current.cfg at it. A
  // failing ASSERT here leaves only this helper, not the calling test.
  void SetLanguage(const char* language) {
    ASSERT_TRUE(m_program.WriteFile("d/kestrum/kestrum.cfg", std::string("GEN_LANGUAGE=") + language + "\n"));
    ASSERT_TRUE(m_program.WriteFile("current.cfg", std::string(P("d/kestrum/kestrum.cfg").utf8_str())));
  }
};

}  // namespace

TEST_F(NewDiaryTest, CreateInAnEmptyFolder) {
  ASSERT_TRUE(wxFileName::Mkdir(P("place"), 0777, wxPATH_MKDIR_FULL));
  // The folder must already exist. CreateNewDiary adds kestrum with data and img below it.
  EXPECT_TRUE(Config().CreateNewDiary(P("place")));
  for (const char* folder : {"place/kestrum", "place/kestrum/data", "place/kestrum/img"})
    EXPECT_TRUE(wxDirExists(P(folder))) << folder;
  // The selection is the settings file's absolute path as UTF-8, with no line break after it.
  EXPECT_EQ(Current(), std::string(P("place/kestrum/kestrum.cfg").utf8_str()));
  // A fresh Config reads the selection again, so the parent folder comes back from current.cfg.
  const Config c;
  EXPECT_EQ(c.m_diaryParentDir, P("place"));
  const wxArrayString settings = c.ReadTextLines(P("place/kestrum/kestrum.cfg"));
  // The default settings are 135 lines, with EDIT_FONT=12 last.
  ASSERT_EQ(settings.size(), 135u);
  EXPECT_EQ(settings.Last(), "EDIT_FONT=12");
  // Nothing else is made.
  wxArrayString files;
  // GetAllFiles lists files only, going down through folders. One file means data and img are left
  // empty.
  wxDir::GetAllFiles(P("place"), &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  EXPECT_EQ(files.size(), 1u);
}

TEST_F(NewDiaryTest, CreateOnAnExistingDiarySelectsItAndKeepsItsSettings) {
  ASSERT_TRUE(m_program.WriteFile("old/kestrum/kestrum.cfg", "GEN_DIARY_NAME=Old\n"));
  // Succeeds without touching the existing settings, byte for byte, and selects them.
  EXPECT_TRUE(Config().CreateNewDiary(P("old")));
  EXPECT_EQ(m_program.ReadFile("old/kestrum/kestrum.cfg"), "GEN_DIARY_NAME=Old\n");
  EXPECT_EQ(Current(), std::string(P("old/kestrum/kestrum.cfg").utf8_str()));
}

TEST_F(NewDiaryTest, FailedCreationLeavesTheSelectionAlone) {
  ASSERT_TRUE(m_program.WriteFile("current.cfg", "before"));
  // The chosen folder does not exist: nothing can be made (one level only).
  EXPECT_FALSE(Config().CreateNewDiary(P("missing/parent")));
  // Only one folder level is made: the missing parent is never created.
  EXPECT_FALSE(m_program.Exists("missing"));
  EXPECT_EQ(Current(), "before");

  // The folders can be made but the settings file cannot be written.
  ASSERT_TRUE(wxFileName::Mkdir(P("full"), 0777, wxPATH_MKDIR_FULL));
  {
    // The limit lasts only for this block, so writes after it are not limited.
    const WriteLimit diskFull(16);
    EXPECT_FALSE(Config().CreateNewDiary(P("full")));
  }
  // No partial settings file stays behind, and the earlier selection is kept.
  EXPECT_FALSE(m_program.Exists("full/kestrum/kestrum.cfg"));
  EXPECT_EQ(Current(), "before");
}

TEST_F(NewDiaryTest, HelpIndexPath) {
  const wxString help = P("share/tavimor/help");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/help/en/index.htm", "en"));
  // Removes any Japanese page left over, so the first lookup must fall back.
  if (wxFileExists(help + "/ja/index.htm")) wxRemoveFile(help + "/ja/index.htm");
  // The part before "_" names the help folder: "ja_JP" looks for ja/index.htm.
  SetLanguage("ja_JP");
  EXPECT_EQ(Config().GetHelpIndexPath(), help + "/en/index.htm");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/help/ja/index.htm", "ja"));
  EXPECT_EQ(Config().GetHelpIndexPath(), help + "/ja/index.htm");
  ASSERT_TRUE(m_program.WriteFile("share/tavimor/help/fr/index.htm", "fr"));
  SetLanguage("fr");  // a value without "_" is the folder name as a whole
  EXPECT_EQ(Config().GetHelpIndexPath(), help + "/fr/index.htm");
  // With both de and en pages absent, the English path is still returned. The fallback does not
  // check that the file exists.
  SetLanguage("de_DE");  // missing: the English page, untested
  wxRemoveFile(help + "/en/index.htm");
  EXPECT_EQ(Config().GetHelpIndexPath(), help + "/en/index.htm");
}

TEST_F(NewDiaryTest, AboutPage) {
  SetLanguage("en_GB");
  EXPECT_EQ(Config().GetAboutHtml("VersionComment"),
            "<html><head></head><body bgcolor=\"white\"><center>"
            "<table border=0 bgcolor=\"white\" hspace=\"0\" vspace=\"0\" cellpadding=\"10\">"
            "<td><center><img src=\"./share/tavimor/res/Tavimor_60x60.png\"></center><p>"
            "Software name: Tavimor<br>Version number: 4.1.0<br>Start: 2010-9-1<br>Last build: 2019-9-9<br>"
            "</p></td></table></center></body></html>");
  // The kind must match exactly. A different case, an empty kind or a trailing space gives an
  // empty page.
  for (const char* kind : {"versioncomment", "", "VersionComment "}) EXPECT_EQ(Config().GetAboutHtml(kind), "") << kind;

  SetLanguage("ja_JP");
  const wxString ja = Config().GetAboutHtml("VersionComment");
  // The Japanese page puts U+3000 between each label and its value.
  const wxString ideographicSpace(wxUniChar(0x3000));
  EXPECT_NE(ja.Find(wxString::FromUTF8("ソフト英語名：") + ideographicSpace + "Tavimor<br>"), wxNOT_FOUND) << ja;
  EXPECT_NE(ja.Find(wxString::FromUTF8("バージョン：") + ideographicSpace + "4.1.0<br>"), wxNOT_FOUND);
  EXPECT_NE(ja.Find(wxString::FromUTF8("開始：") + ideographicSpace + wxString::FromUTF8("2010年9月1日<br>")),
            wxNOT_FOUND);
  EXPECT_NE(ja.Find(wxString::FromUTF8("最終ビルド：") + ideographicSpace + wxString::FromUTF8("2019年9月9日<br>")),
            wxNOT_FOUND);
  EXPECT_TRUE(ja.StartsWith("<html><head></head>"));
  EXPECT_TRUE(ja.EndsWith("</p></td></table></center></body></html>"));
  // The Japanese page carries no English labels.
  EXPECT_EQ(ja.Find("Software name"), wxNOT_FOUND);
}
