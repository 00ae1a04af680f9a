// The program and diary paths built from the working folder and current.cfg.

#include "engine/Config.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

// The fixture builds on ProgramFolderTest, whose m_program is the working folder the tests write
// into. Each Config below is built after its files are written, and separate Configs see different
// results, so a Config picks up current.cfg as it stands when it is built.
class ConfigPathsTest : public ProgramFolderTest {
 protected:
  // P turns a path relative to the program folder into the absolute one from m_program.Abs, so the
  // expectations compare full paths.
  wxString P(const char* relative) const { return m_program.Abs(relative); }
  // Select makes current.cfg hold the given path as UTF-8, with no line end. ASSERT_TRUE inside
  // this void helper ends only the helper on failure, not the calling test.
  void Select(const wxString& settingsPath) {
    ASSERT_TRUE(m_program.WriteFile("current.cfg", std::string(settingsPath.utf8_str())));
  }
};

}  // namespace

// With no current.cfg, every path starts at the program folder. Program resources sit under
// share/tavimor, the diary is kestrum with backup beside it, and the diary's files are inside
// kestrum.
TEST_F(ConfigPathsTest, WithoutCurrentCfgTheDiaryIsInTheProgramFolder) {
  const Config c;
  const wxString root = m_program.Path();
  EXPECT_EQ(c.m_programDir, root);
  EXPECT_EQ(c.m_sevenZipDir, root + "/share/tavimor/7z");
  EXPECT_EQ(c.m_designDir, root + "/share/tavimor/design");
  EXPECT_EQ(c.m_helpDir, root + "/share/tavimor/help");
  EXPECT_EQ(c.m_localeDir, root + "/share/tavimor/locale");
  EXPECT_EQ(c.m_resDir, root + "/share/tavimor/res");
  EXPECT_EQ(c.m_currentCfgPath, root + "/current.cfg");
  EXPECT_EQ(c.m_languageCfgPath, root + "/language.cfg");
  EXPECT_EQ(c.m_designCfgPath, root + "/share/tavimor/design/design.cfg");
  EXPECT_EQ(c.m_designEnCfgPath, root + "/share/tavimor/design/design_en.cfg");
  EXPECT_EQ(c.m_passwordFilePath, root + "/share/tavimor/design/user.cfg");
  EXPECT_EQ(c.m_diaryParentDir, root);
  EXPECT_EQ(c.m_diaryDir, root + "/kestrum");
  EXPECT_EQ(c.m_backupDir, root + "/backup");
  EXPECT_EQ(c.m_dataDir, root + "/kestrum/data");
  EXPECT_EQ(c.m_imgDir, root + "/kestrum/img");
  EXPECT_EQ(c.m_userDesignCfgPath, root + "/kestrum/user_design.cfg");
  EXPECT_EQ(c.m_finiteListPath, root + "/kestrum/finite_list.cfg");
  EXPECT_EQ(c.m_keywordListPath, root + "/kestrum/keyword_list.cfg");
  EXPECT_EQ(c.m_settingsFilePath, root + "/kestrum/kestrum.cfg");
  EXPECT_EQ(c.m_saijikiDatPath, root + "/kestrum/saijiki.dat");
  EXPECT_EQ(c.m_searchListPath, root + "/kestrum/search_list.cfg");
  EXPECT_EQ(c.m_dataChangedFlagPath, root + "/kestrum/DataIsChanged.flg");
  EXPECT_EQ(c.m_openMarker, "_[");
  EXPECT_EQ(c.m_closeMarker, "]_");
  EXPECT_EQ(wxString(Config::kDiaryDirName), "kestrum");
  EXPECT_EQ(c.m_backupDirName, "backup");
  EXPECT_EQ(wxString(Config::kDataDirName), "data");
  EXPECT_EQ(wxString(Config::kImgDirName), "img");
  EXPECT_EQ(c.m_finiteListName, "finite_list.cfg");
  EXPECT_EQ(c.m_keywordListName, "keyword_list.cfg");
  EXPECT_EQ(wxString(Config::kSettingsFileName), "kestrum.cfg");
  EXPECT_EQ(c.m_saijikiDatName, "saijiki.dat");
  EXPECT_EQ(c.m_searchListName, "search_list.cfg");
  EXPECT_EQ(c.m_userDesignCfgName, "user_design.cfg");
  EXPECT_EQ(c.m_dataChangedFlagName, "DataIsChanged.flg");
  // The non-empty start value shows that a false return also empties the out argument.
  wxString path = "stale";
  EXPECT_FALSE(c.GetCurrentConfigPath(path));
  EXPECT_EQ(path, "");
}

// The diary parent is the folder two levels above the chosen settings file. So
// diaries/kestrum/kestrum.cfg gives the parent diaries, the diary diaries/kestrum and the backup
// diaries/backup.
TEST_F(ConfigPathsTest, CurrentCfgChoosesTheDiaryParent) {
  ASSERT_TRUE(m_program.WriteFile("diaries/kestrum/kestrum.cfg", "GEN_DIARY_ID=1\n"));
  Select(P("diaries/kestrum/kestrum.cfg"));
  {
    const Config c;
    EXPECT_EQ(c.m_diaryParentDir, P("diaries"));
    EXPECT_EQ(c.m_diaryDir, P("diaries/kestrum"));
    EXPECT_EQ(c.m_backupDir, P("diaries/backup"));
    EXPECT_EQ(c.m_dataDir, P("diaries/kestrum/data"));
    wxString path;
    EXPECT_TRUE(c.GetCurrentConfigPath(path));
    EXPECT_EQ(path, P("diaries/kestrum/kestrum.cfg"));
  }

  // A settings file of another name: the folder holding it plays no part.
  ASSERT_TRUE(m_program.WriteFile("x/y/other.cfg", "GEN_DIARY_ID=2\n"));
  // x/y/other.cfg gives the parent x and the diary x/kestrum, not x/y: the diary folder is always
  // named kestrum under that parent.
  Select(P("x/y/other.cfg"));
  {
    const Config c;
    EXPECT_EQ(c.m_diaryParentDir, P("x"));
    EXPECT_EQ(c.m_diaryDir, P("x/kestrum"));
  }

  // A line with a CR LF end still names the file; the line is read up to its end.
  ASSERT_TRUE(m_program.WriteFile("current.cfg", std::string(P("x/y/other.cfg").utf8_str()) + "\r\n"));
  // The temporary Config reads the rewritten file; the CR LF is dropped before the path is looked
  // up.
  EXPECT_EQ(Config().m_diaryParentDir, P("x"));
}

// Each line of current.cfg is refused, and the defaults of the first test return. Trailing blanks
// are not trimmed as a CR LF is, so that path names no file, and a folder does not count as a
// settings file.
TEST_F(ConfigPathsTest, UnusableCurrentCfgFallsBackToTheProgramFolder) {
  const std::string cases[] = {
      "",                                                       // empty
      std::string(P("gone/kestrum/kestrum.cfg").utf8_str()),   // deleted file
      std::string(P("x/y/other.cfg").utf8_str()) + "  ",       // blanks after an existing path
      std::string(P("x/y").utf8_str()),                        // a folder
  };
  // The file named in the blanks case does exist, so only the blanks make that case fail.
  ASSERT_TRUE(m_program.WriteFile("x/y/other.cfg", "GEN_DIARY_ID=2\n"));
  for (const std::string& line : cases) {
    ASSERT_TRUE(m_program.WriteFile("current.cfg", line));
    const Config c;
    EXPECT_EQ(c.m_diaryParentDir, m_program.Path()) << line;
    EXPECT_EQ(c.m_diaryDir, P("kestrum")) << line;
    wxString path;
    EXPECT_FALSE(c.GetCurrentConfigPath(path)) << line;
    // A refused current.cfg is read but never rewritten or removed.
    EXPECT_EQ(m_program.ReadFile("current.cfg"), line);  // left as it was
  }
}

TEST_F(ConfigPathsTest, ARelativePathIsTakenRelativeToTheProgramFolder) {
  // Once read as an absolute path, "kestrum/kestrum.cfg" made the diary "/kestrum" (and a restore
  // would have extracted into "/").
  ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", "x"));
  ASSERT_TRUE(m_program.WriteFile("d/kestrum/kestrum.cfg", "x"));
  // Each pair is the text written to current.cfg and what follows the program folder path in the
  // expected diary parent. "./" and "d/.." are normalised away, so those cases land in the program
  // folder itself.
  const std::pair<const char*, const char*> cases[] = {
      {"kestrum/kestrum.cfg", ""},
      {"./kestrum/kestrum.cfg", ""},
      {"d/kestrum/kestrum.cfg", "/d"},
      {"d/../kestrum/kestrum.cfg", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(m_program.WriteFile("current.cfg", c.first));
    const Config config;
    // For example, "d/kestrum/kestrum.cfg" gives the parent Path()+"/d", the diary
    // Path()+"/d/kestrum", and that absolute file path back from GetCurrentConfigPath.
    EXPECT_EQ(config.m_diaryParentDir, m_program.Path() + c.second);
    EXPECT_EQ(config.m_diaryDir, m_program.Path() + c.second + "/kestrum");
    wxString path;
    EXPECT_TRUE(config.GetCurrentConfigPath(path));
    EXPECT_EQ(path, m_program.Path() + c.second + "/kestrum/kestrum.cfg");
  }
}

// SetCurrentConfigPath writes exactly the path's UTF-8 bytes. WriteTextFile keeps "\n" and
// non-ASCII text as UTF-8, and it fails when the target folder is missing rather than making it.
TEST_F(ConfigPathsTest, SetCurrentConfigPathWritesOneLineWithoutEnd) {
  const Config c;
  EXPECT_TRUE(c.SetCurrentConfigPath(P("some/where/kestrum.cfg")));
  EXPECT_EQ(m_program.ReadFile("current.cfg"), std::string(P("some/where/kestrum.cfg").utf8_str()));
  EXPECT_TRUE(c.WriteTextFile(P("free.txt"), wxString::FromUTF8("a\nб")));
  EXPECT_EQ(m_program.ReadFile("free.txt"), "a\nб");
  EXPECT_FALSE(c.WriteTextFile(P("missing/free.txt"), "a"));
}

// GetYearOf takes the first four characters, or all of them when there are fewer: "20" stays "20"
// and "" stays "". The other helpers build on m_dataDir plus the year, and only GetImageDirOfName
// ends with a separator.
TEST_F(ConfigPathsTest, PathHelpers) {
  const Config c;
  const wxString data = P("kestrum/data");
  EXPECT_EQ(c.GetYearOf("201009.txt"), "2010");
  EXPECT_EQ(c.GetYearOf("20"), "20");
  EXPECT_EQ(c.GetYearOf(""), "");
  EXPECT_EQ(c.GetDataPath("2010"), data + "/2010");
  EXPECT_EQ(c.GetMonthFilePath("201009.txt"), data + "/2010/201009.txt");
  EXPECT_EQ(c.GetImageDirOfYear("2010"), data + "/2010/img");
  EXPECT_EQ(c.GetImageDirOfName("201009.txt"), data + "/2010/img/");
}

// MakeDir makes only the folder that holds the last part of its argument, and true also covers a
// folder that is already there. It fails when that folder's parent is missing or the argument has
// no folder part. For "/under-the-root" the holding folder is the root, which exists.
TEST_F(ConfigPathsTest, MakeDirMakesOneLevel) {
  const Config c;
  EXPECT_TRUE(c.MakeDir(P("a/")));  // ends in a separator: makes a
  EXPECT_TRUE(wxDirExists(P("a")));
  EXPECT_TRUE(c.MakeDir(P("a/b/c")));  // makes a/b, the folder that would hold c
  EXPECT_TRUE(wxDirExists(P("a/b")));
  EXPECT_FALSE(wxDirExists(P("a/b/c")));
  EXPECT_TRUE(c.MakeDir(P("a/b/c")));  // already there
  EXPECT_FALSE(c.MakeDir(P("m/n/o/")));  // parent missing: one level only
  EXPECT_FALSE(wxDirExists(P("m")));
  EXPECT_FALSE(c.MakeDir("plainname"));
  EXPECT_TRUE(c.MakeDir("/under-the-root"));  // the root is its folder, and it is there
}
