// The settings file: defaults in their exact layout, key lookup and the whole-file rewrite.

#include "engine/Config.h"
#include "support/WriteLimit.h"
#include "support/ProgramFolder.h"
#include "support/WithoutRights.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/regex.h>

#include <sys/stat.h>

namespace {

// The settings file of a new diary, line by line; @ID@ stands for the diary id.
const char kDefaultFile[] = R"(
# 一般 GEN_
GEN_DIARY_ID=@ID@
GEN_DIARY_NAME=Tavimor
GEN_VERSION=4.001.000
GEN_PREFECTURAL=Tokyo
GEN_LANGUAGE=ja_JP
GEN_DATA_LAST_ID=1000
GEN_BACKUP_DIR=
GEN_BACKUP_DIR_2=
GEN_SECOND_BACKUP=OFF
GEN_INFO_NUMBER=0
GEN_GET_INFO=YES
GEN_RUN_COUNT=0
GEN_RESET_COUNT=10
GEN_BIRTHDAY=
GEN_ZIPTYPE=zip
GEN_START_MEMO=OFF
GEN_START_TOKI=OFF
GEN_START_DIARY=OFF
GEN_START_RENYO=OFF
GEN_START_VGT_FILE=OFF
GEN_START_VGT_DIARY=OFF
GEN_START_VGT_FILELIST=OFF
GEN_START_VGT_DIARYLIST=OFF
GEN_START_SAIJIKI=OFF
GEN_WAREKI=2019:令和,1989:平成,1926:昭和,1912:大正,1868:明治,1865:慶應,1864:元治,1861:文久,1860:万延,
# 
# 記録 MEMO_
MEMO_FONT=12
MEMO_PORTRAIT=OFF
MEMO_PORTRAIT_DIR=
MEMO_TEXT_ENCORD=CP932
MEMO_START_KEYWORD=
MEMO_START_TEXT=
MEMO_IMAGE_SIZE_MAX=520
MEMO_IMAGE_SIZE_FIX=200
MEMO_IMAGE_SIZE_MIN=40
MEMO_IMAGELINK_STYLE=True
MEMO_FRAME_SIZE_WIDTH=740
MEMO_FRAME_SIZE_HEIGHT=400
MEMO_START_TITLE=
MEMO_START_IMAGE_SIZE=200
MEMO_START_IMAGE_POSITION=L
# 
# 閲覧 VIEW_
VIEW_STEP=5
VIEW_FONT=12
VIEW_MOON_AGE=NULL
VIEW_CUSTOM_BGCOLOR=
VIEW_SEPARATOR=HR
VIEW_DECORATION=NO
VIEW_BACK=COLOR
VIEW_COLOR_BACK=white
VIEW_COLOR_FONT=black
VIEW_COLOR_DECO_BACK=white
VIEW_IMAGE_DIR=
VIEW_IMAGE_SEPARATOR=
VIEW_IMAGE_BACK=
VIEW_IMAGE_TOP=
VIEW_IMAGE_BUTTOM=
VIEW_IMAGE_SIZE_X=200
VIEW_IMAGE_SIZE_Y=150
VIEW_WEATHER_TRANSPARENT=YES
ViewToki_FrameSizeWidth=706
ViewToki_FrameSizeHeight=706
ViewToki_Design=
ViewDiary_FrameSizeWidth=706
ViewDiary_FrameSizeHeight=706
ViewDiary_Design=
# 
# 閲覧 GridText
GridTextFiler_FrameSizeWidth=630
GridTextFiler_FrameSizeHeight=700
GridTextFiler_CellBackgroundColour=#B8B9F7
GridTextFiler_CellSizeWidth=180
GridTextFiler_CellSizeHeight=65
GridTextFiler_WordSize=17
GridTextFiler_LineSize=4
GridTextFiler_MouseButtonLeftClick=Memo
GridTextFiler_MouseButtonRightClick=MultiViewer
GridTextFiler_ContentsOftheCell=Thema&Diary
GridTextDiary_FrameSizeWidth=630
GridTextDiary_FrameSizeHeight=700
GridTextDiary_CellBackgroundColour=#B8F7B8
GridTextDiary_CellSizeWidth=180
GridTextDiary_CellSizeHeight=65
GridTextDiary_WordSize=17
GridTextDiary_LineSizeOne=4
GridTextDiary_LineSizeTwo=2
GridTextDiary_LineSizeThree=1
GridTextDiary_LineSizeFour=1
GridTextDiary_MouseButtonLeftClick=Memo
GridTextDiary_MouseButtonRightClick=MultiViewer
GridTextDiary_FullYearorCompression=Full
GridTextFileList_FrameSizeWidth=630
GridTextFileList_FrameSizeHeight=700
GridTextFileList_CellBackgroundColour=#B8F7B8
GridTextFileList_MouseButtonLeftClick=Memo
GridTextFileList_MouseButtonRightClick=MultiViewer
GridTextFileList_ContentsOftheCell=Thema&Diary
GridTextFileList_ColSize_Number=100
GridTextFileList_ColSize_Date=170
GridTextFileList_ColSize_Contents=250
GridTextFileList_NumberToTransfer=3
GridTextDiaryList_FrameSizeWidth=630
GridTextDiaryList_FrameSizeHeight=700
GridTextDiaryList_CellBackgroundColour=#B8F7B8
GridTextDiaryList_MouseButtonLeftClick=Memo
GridTextDiaryList_MouseButtonRightClick=MultiViewer
GridTextDiaryList_ContentsOftheCell=Thema&Diary
GridTextDiaryList_ColSize_Number=100
GridTextDiaryList_ColSize_Date=170
GridTextDiaryList_ColSize_Contents=250
GridTextDiaryList_NumberToTransfer=3
# 
# 歳時記 Saijiki_
Saijiki_FrameSizeWidth=910
Saijiki_FrameSizeHeight=605
Saijiki_CellSizeWidth=120
Saijiki_CellSizeHeight=40
Saijiki_LabelSizeWidth=50
Saijiki_LabelSizeHeight=50
Saijiki_APeriodOfYears=7
# 
# マルチビューアー MultiViewer_
MultiViewer_FrameSizeWidth=600
MultiViewer_FrameSizeHeight=600
MultiViewer_Design=
# 
# テキストビューアー TextViewer_
TextViewer_FrameSizeWidth=600
TextViewer_FrameSizeHeight=600
# 
# 編集 EDIT_
EDIT_FONT=12
)";

// Builds the list from UTF-8 literals, so expected lines holding Japanese text compare equal to
// what Config produces.
wxArrayString List(std::initializer_list<const char*> items) {
  wxArrayString list;
  for (const char* item : items) list.Add(wxString::FromUTF8(item));
  return list;
}

// Splits text at each '\n' and keeps empty lines in the middle; a final newline adds no empty
// entry. For "a\n\nb\n": "a" (start 0, end 1), "" (start 2, end 2), "b" (start 3, end 4), then
// start 5 equals the size and the loop stops. Empty text gives an empty list, and '\r' is kept.
wxArrayString Lines(const std::string& text) {
  wxArrayString lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // When no newline is left, end is npos and end - start is huge; substr clamps it to the rest
    // of the text.
    lines.Add(wxString::FromUTF8(text.substr(start, end - start).c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The expected default lines (without the leading empty line of the raw text).
wxArrayString DefaultLines() { return Lines(std::string(kDefaultFile + 1)); }

// SetUp leaves an empty settings file at d/kestrum/kestrum.cfg and writes its absolute path into
// current.cfg. Later tests change current.cfg and get the defaults or failing writes, so Config
// finds the settings file through it.
class SettingsTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // The settings file is written before current.cfg, so the path current.cfg names already
    // exists.
    ASSERT_TRUE(m_program.WriteFile("d/kestrum/kestrum.cfg", ""));
    ASSERT_TRUE(m_program.WriteFile("current.cfg", std::string(m_program.Abs("d/kestrum/kestrum.cfg").utf8_str())));
  }
  // These three helpers use the same path SetUp put into current.cfg.
  void WriteSettings(const std::string& text) { ASSERT_TRUE(m_program.WriteFile("d/kestrum/kestrum.cfg", text)); }
  wxArrayString Stored() const { return Lines(m_program.ReadFile("d/kestrum/kestrum.cfg")); }
  std::string StoredText() const { return m_program.ReadFile("d/kestrum/kestrum.cfg"); }
};

// Accepts only eight digits, an underscore and six digits, whole value, e.g. "20190912_134501".
// The static regex is compiled once for all calls.
bool IsDiaryId(const wxString& value) {
  static wxRegEx form("^[0-9]{8}_[0-9]{6}$", wxRE_EXTENDED);
  return form.Matches(value);
}

}  // namespace

// The raw text has 135 lines after its leading newline: 15 comment lines and 120 settings lines.
// Only the diary id varies, so its line is checked by form alone.
TEST_F(SettingsTest, DefaultsInTheirExactLayout) {
  const Config c;
  const wxArrayString defaults = c.GetDefaultSettings();
  const wxArrayString expected = DefaultLines();
  ASSERT_EQ(defaults.size(), 135u);
  ASSERT_EQ(expected.size(), 135u);
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == "GEN_DIARY_ID=@ID@") {
      EXPECT_TRUE(defaults[i].StartsWith("GEN_DIARY_ID=")) << defaults[i];
      // Mid(13) skips the 13 characters of "GEN_DIARY_ID=".
      EXPECT_TRUE(IsDiaryId(defaults[i].Mid(13))) << defaults[i];
    } else {
      EXPECT_EQ(defaults[i], expected[i]) << "line " << i + 1;
    }
  }
  int comments = 0;
  for (const wxString& line : defaults)
    if (line.StartsWith("#")) ++comments;
  EXPECT_EQ(comments, 15);

  const wxString made = c.GetDefaultSettingsText();
  EXPECT_TRUE(made.EndsWith("EDIT_FONT=12\n"));
  // The text ends with the newline after EDIT_FONT=12, and CountTokens gives 136 for its 135
  // lines, one more than there are lines.
  EXPECT_EQ(c.CountTokens(made, "\n"), 136);
}

// An empty file, or one with only comments and blank lines, gives the 120 default settings lines
// (135 lines less 15 comments). A file with any other line gives just its own non-comment,
// non-blank lines, duplicates and unknown text included.
TEST_F(SettingsTest, LoadSettingsGivesTheFileOrTheDefaults) {
  // Empty file, only comments: the 120 default setting lines.
  for (const char* content : {"", "# only a comment\n\n#x\n"}) {
    WriteSettings(content);
    const wxArrayString lines = Config().LoadSettings();
    ASSERT_EQ(lines.size(), 120u) << content;
    EXPECT_TRUE(lines[0].StartsWith("GEN_DIARY_ID="));
    EXPECT_EQ(lines[119], "EDIT_FONT=12");
  }
  // A file with lines: exactly those, in order, nothing filled in.
  WriteSettings("# c\nGEN_LANGUAGE=en_GB\n\nodd line\nGEN_DATA_FILE=201009.txt\nGEN_LANGUAGE=ja_JP\n");
  EXPECT_EQ(Config().LoadSettings(), List({"GEN_LANGUAGE=en_GB", "odd line", "GEN_DATA_FILE=201009.txt", "GEN_LANGUAGE=ja_JP"}));
  EXPECT_EQ(Config().GetLanguage(), "ja_JP");  // the later line wins
  EXPECT_EQ(Config().GetDiaryId(), "");        // no default for a missing key

  // No usable current.cfg: the defaults.
  ASSERT_TRUE(m_program.WriteFile("current.cfg", "/nowhere/kestrum.cfg"));
  // A current.cfg that names a missing file falls back to the defaults, which carry a freshly made
  // diary id.
  EXPECT_EQ(Config().LoadSettings().size(), 120u);
  EXPECT_EQ(Config().GetLanguage(), "ja_JP");
  EXPECT_TRUE(IsDiaryId(Config().GetDiaryId()));
}

// The cases show that a key matches any line that contains it, the last matching line wins, and
// the value runs from the first '=' to the next '=' or the end of the line.
TEST_F(SettingsTest, KeyLookupRules) {
  const Config c;
  const wxArrayString lines = List({"GEN_BACKUP_DIR=/first", "GEN_BACKUP_DIR_2=/second", "GEN_LANGUAGE=en_GB=extra",
                                    "VIEW_FONT", "MEMO_START_TEXT=see GEN_ZIPTYPE here", "GEN_ZIPTYPE=7z"});
  struct Case {
    const char* key;
    const char* value;
  };
  // "GEN_BACKUP_DIR=" gives "/first" because "GEN_BACKUP_DIR_2=/second" has '_' after DIR and does
  // not contain it. For "GEN_ZIPTYPE", the MEMO_START_TEXT line also contains the key, but
  // "GEN_ZIPTYPE=7z" comes after it and wins.
  const Case cases[] = {
      {"GEN_BACKUP_DIR", "/second"},  // contained in both lines; the later one wins
      {"GEN_BACKUP_DIR=", "/first"},
      {"GEN_LANGUAGE=", "en_GB"},     // cut at the second "="
      {"VIEW_FONT", ""},              // a matching line without "="
      {"GEN_ZIPTYPE", "7z"},
      {"gen_ziptype", ""},            // case matters
      {"NOT_THERE", ""},
      {"", "7z"},                     // the empty key matches every line
  };
  for (const Case& k : cases) EXPECT_EQ(c.GetSettingFrom(k.key, lines), k.value) << k.key;
  // A line whose value holds another key's text decides that key when it comes later.
  EXPECT_EQ(c.GetSettingFrom("GEN_ZIPTYPE", List({"GEN_ZIPTYPE=7z", "MEMO_START_TEXT=GEN_ZIPTYPE x"})), "GEN_ZIPTYPE x");

  // GetSetting and the named getters read the file that current.cfg names. A value holding commas
  // comes back whole.
  WriteSettings("GEN_LANGUAGE=en_GB\nVIEW_CUSTOM_BGCOLOR=#fff,#000\nGEN_DIARY_ID=20190912_134501\n");
  EXPECT_EQ(Config().GetSetting("GEN_LANGUAGE="), "en_GB");
  EXPECT_EQ(Config().GetCustomBgColor(), "#fff,#000");
  EXPECT_EQ(Config().GetDiaryId(), "20190912_134501");
}

// The file is rewritten in the default layout: each default key takes its stored value or else its
// default. Unknown keys and user comments are dropped, and GEN_VERSION keeps 4.001.000 rather than
// the stored 1.0. "MEMO_FONT=14=ignored" yields 14.
TEST_F(SettingsTest, SaveRewritesIntoTheFixedLayout) {
  WriteSettings(
      "# a user comment\n"
      "GEN_DIARY_ID=20190912_134501\n"
      "GEN_VERSION=1.0\n"
      "GEN_DIARY_NAME=My diary\n"
      "VIEW_THEMA=Blue\n"
      "GEN_DATA_FILE=201101.txt\n"
      "GEN_DATA_FILE=201012.txt\n"
      "GEN_DATA_FILE=../../etc/passwd\n"
      "MEMO_FONT=14=ignored\n");
  // Even an empty list of changes rewrites the whole file.
  ASSERT_TRUE(Config().SaveSettings(wxArrayString()));

  const wxArrayString stored = Stored();
  wxArrayString expected = DefaultLines();
  for (wxString& line : expected) {
    if (line == "GEN_DIARY_ID=@ID@") line = "GEN_DIARY_ID=20190912_134501";
    if (line == "GEN_DIARY_NAME=Tavimor") line = "GEN_DIARY_NAME=My diary";
    if (line == "MEMO_FONT=12") line = "MEMO_FONT=14";
  }
  // The registry section follows EDIT_FONT=12: a "# " line, its heading, then the GEN_DATA_FILE
  // lines sorted. "../../etc/passwd" sorts first because '.' (0x2E) is below '2' (0x32).
  expected.Add("# ");
  expected.Add(wxString::FromUTF8("# データファイル GEN_"));
  // Registry lines stay, sorted; a line that is no month-file name is kept but never used.
  expected.Add("GEN_DATA_FILE=../../etc/passwd");
  expected.Add("GEN_DATA_FILE=201012.txt");
  expected.Add("GEN_DATA_FILE=201101.txt");
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(StoredText().back(), '\n');
  EXPECT_EQ(StoredText().find("VIEW_THEMA"), std::string::npos);
  EXPECT_EQ(StoredText().find("a user comment"), std::string::npos);
}

// GEN_DATA_FILE lines in the changes are passed over. Only NEW_GEN_DATA_FILE lines naming a month
// file add registrations, and a name already registered is added again.
TEST_F(SettingsTest, ChangeLinesAndRegistrations) {
  WriteSettings("GEN_DIARY_ID=20190912_134501\nGEN_DATA_FILE=201009.txt\nGEN_LANGUAGE=en_GB\n");
  const wxArrayString changes = List({
      "GEN_VERSION=9.9.9",              // no effect
      "GEN_DATA_FILE=209901.txt",       // passed over
      "NEW_GEN_DATA_FILE=201101.txt",
      "NEW_GEN_DATA_FILE=201012.txt",
      "NEW_GEN_DATA_FILE=201009.txt",   // registered again: two equal lines
      "NEW_GEN_DATA_FILE=../x.txt",     // no month-file name: never registered
      "VIEW_THEMA=Blue",                // not a key of the file
      "VIEW_FONT",                      // bare key: empty value
      "GEN_ZIPTYPE=",
      "GEN_LANGUAGE=ja_JP",
      "GEN_LANGUAGE=en_US",             // the last change wins
  });
  // The result is read back through a fresh Config, the way the program would see it on its next
  // start.
  ASSERT_TRUE(Config().SaveSettings(changes));
  const Config c;
  const wxArrayString lines = c.LoadSettings();
  EXPECT_EQ(c.GetSettingFrom("GEN_VERSION=", lines), "4.001.000");
  EXPECT_EQ(c.GetSettingFrom("GEN_LANGUAGE=", lines), "en_US");
  EXPECT_EQ(c.GetSettingFrom("VIEW_FONT=", lines), "");
  EXPECT_EQ(c.GetSettingFrom("GEN_ZIPTYPE=", lines), "");
  EXPECT_EQ(c.GetSettingFrom("GEN_DIARY_ID", lines), "20190912_134501");
  const std::string text = StoredText();
  // The registry comes out sorted with both 201009 lines side by side: 201009, 201009, 201012,
  // 201101.
  EXPECT_NE(text.find("\nGEN_DATA_FILE=201009.txt\nGEN_DATA_FILE=201009.txt\nGEN_DATA_FILE=201012.txt\n"
                      "GEN_DATA_FILE=201101.txt\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("209901"), std::string::npos);
  EXPECT_EQ(text.find("../x.txt"), std::string::npos);
  EXPECT_EQ(text.find("VIEW_THEMA"), std::string::npos);

  // A whole SettingLines list handed back leaves the registry and the version as they were.
  const std::string before = StoredText();
  // LoadSettings returns the GEN_VERSION and GEN_DATA_FILE lines of the file. Handing them back as
  // changes must neither duplicate registrations nor change the version.
  ASSERT_TRUE(Config().SaveSettings(Config().LoadSettings()));
  EXPECT_EQ(StoredText(), before);
}

// CR and LF are removed from each change before it is stored. "first\nGEN_DATA_FILE" becomes
// "firstGEN_DATA_FILE", and "a\r\nb\rc" becomes "abc". A trailing newline on a NEW_GEN_DATA_FILE
// change still registers 201010.txt.
TEST_F(SettingsTest, LineBreaksInAChangeNeverSplitTheFile) {
  WriteSettings("GEN_DIARY_ID=20190912_134501\nGEN_DATA_FILE=201009.txt\n");
  ASSERT_TRUE(Config().SaveSettings(
      List({"MEMO_START_TEXT=first\nGEN_DATA_FILE", "MEMO_START_TITLE=a\r\nb\rc", "NEW_GEN_DATA_FILE=201010.txt\n"})));
  wxArrayString expected = DefaultLines();
  for (wxString& line : expected) {
    if (line == "GEN_DIARY_ID=@ID@") line = "GEN_DIARY_ID=20190912_134501";
    if (line == "MEMO_START_TEXT=") line = "MEMO_START_TEXT=firstGEN_DATA_FILE";
    if (line == "MEMO_START_TITLE=") line = "MEMO_START_TITLE=abc";
  }
  expected.Add("# ");
  expected.Add(wxString::FromUTF8("# データファイル GEN_"));
  expected.Add("GEN_DATA_FILE=201009.txt");
  expected.Add("GEN_DATA_FILE=201010.txt");
  EXPECT_EQ(Stored(), expected);
}

// The default text has 135 lines, and the first save adds the two registry lines at indexes 135
// and 136 even with no file registered.
TEST_F(SettingsTest, NewDiaryFileGetsItsTailOnTheFirstSave) {
  WriteSettings(std::string(Config().GetDefaultSettingsText().utf8_str()));
  EXPECT_EQ(Stored().size(), 135u);
  ASSERT_TRUE(Config().SaveSettings(wxArrayString()));
  const wxArrayString stored = Stored();
  ASSERT_EQ(stored.size(), 137u);
  EXPECT_EQ(stored[135], "# ");
  EXPECT_EQ(stored[136], wxString::FromUTF8("# データファイル GEN_"));
}

// With no GEN_DIARY_ID in the file, the save writes an id of the diary-id form.
TEST_F(SettingsTest, MissingDiaryIdTakesTheTimeOfTheSave) {
  WriteSettings("GEN_LANGUAGE=en_GB\n");
  ASSERT_TRUE(Config().SaveSettings(wxArrayString()));
  EXPECT_TRUE(IsDiaryId(Config().GetDiaryId()));
}

// "English" becomes en_US, while "english", "Japanese" and the empty string become ja_JP. en_GB
// and fr_FR are stored as given. The last id is stored in decimal, including -7 and 0.
TEST_F(SettingsTest, OneLineWriters) {
  struct Case {
    const char* given;
    const char* stored;
  };
  const Case languages[] = {{"English", "en_US"}, {"english", "ja_JP"}, {"Japanese", "ja_JP"}, {"", "ja_JP"},
                            {"en_GB", "en_GB"},   {"fr_FR", "fr_FR"}};
  for (const Case& l : languages) {
    EXPECT_TRUE(Config().SetLanguage(l.given));
    EXPECT_EQ(Config().GetLanguage(), l.stored) << l.given;
  }
  for (int id : {1042, -7, 0}) {
    EXPECT_TRUE(Config().SetLastDataId(id));
    EXPECT_EQ(Config().GetSetting("GEN_DATA_LAST_ID="), wxString::Format("%d", id));
  }
}

// With current.cfg naming a missing folder, every writer returns false. It neither makes that
// folder nor writes the kestrum/kestrum.cfg that lies in the program folder.
TEST_F(SettingsTest, NothingIsWrittenWithoutASelectedDiary) {
  ASSERT_TRUE(m_program.WriteFile("current.cfg", std::string(m_program.Abs("gone/kestrum.cfg").utf8_str())));
  ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", "GEN_LANGUAGE=en_GB\n"));
  EXPECT_FALSE(Config().SaveSettings(List({"GEN_LANGUAGE=ja_JP"})));
  EXPECT_FALSE(Config().SetLanguage("English"));
  EXPECT_FALSE(Config().SetLastDataId(5));
  EXPECT_FALSE(m_program.Exists("gone"));
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), "GEN_LANGUAGE=en_GB\n");

  // An empty current.cfg names no diary, so the save fails as well.
  ASSERT_TRUE(m_program.WriteFile("current.cfg", ""));
  EXPECT_FALSE(Config().SaveSettings(wxArrayString()));
}

// While diskFull is in scope, both writers fail. After it, the file must hold its old bytes, and
// the folder may hold only that one file, hidden entries counted.
TEST_F(SettingsTest, AFailedSaveKeepsTheOldFile) {
  WriteSettings("GEN_LANGUAGE=en_GB\nGEN_DATA_FILE=201009.txt\n");
  {
    const WriteLimit diskFull(64);
    EXPECT_FALSE(Config().SaveSettings(List({"GEN_LANGUAGE=ja_JP"})));
    EXPECT_FALSE(Config().SetLastDataId(7));
  }
  EXPECT_EQ(StoredText(), "GEN_LANGUAGE=en_GB\nGEN_DATA_FILE=201009.txt\n");
  wxArrayString files;
  wxDir::GetAllFiles(m_program.Abs("d/kestrum"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(files.size(), 1u);  // no temporary left behind
}

// While locked is in scope, UnreadableSettingsFile names the file and every save fails. A save
// that rebuilt from the defaults would drop GEN_DIARY_NAME, GEN_BACKUP_DIR and the registry.
TEST_F(SettingsTest, AnUnreadableSettingsFileIsNeverReplacedByTheDefaults) {
  const std::string stored = "GEN_DIARY_NAME=Mine\nGEN_BACKUP_DIR=/b\nGEN_DATA_FILE=201009.txt\n";
  WriteSettings(stored);
  const wxString path = m_program.Abs("d/kestrum/kestrum.cfg");
  {
    const WithoutRights locked(path, m_program.Path());
    EXPECT_EQ(Config().UnreadableSettingsFile(), path);
    EXPECT_FALSE(Config().SaveSettings(wxArrayString()));
    EXPECT_FALSE(Config().SetLastDataId(7));
    EXPECT_FALSE(Config().SaveSettings(List({"NEW_GEN_DATA_FILE=201010.txt"})));
  }
  // Once rights are back the bytes are unchanged, and UnreadableSettingsFile returns empty again.
  EXPECT_EQ(StoredText(), stored);
  EXPECT_EQ(Config().UnreadableSettingsFile(), "");

  // Only a missing file is no reason to stop (the defaults stand in for it).
  ASSERT_TRUE(wxRemoveFile(path));
  EXPECT_EQ(Config().UnreadableSettingsFile(), "");
}
