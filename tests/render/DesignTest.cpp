// Design lists: which built-in list a language reads, the user list, values out of design lines of
// each format and design lines built from key lines.

#include "render/Design.h"

#include "RenderFixture.h"
#include "support/WriteLimit.h"

namespace {

class DesignTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    m_program.WriteFile("share/tavimor/design/design.cfg",
                        "# ja list\n3,Japanese one,HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,\n\n"
                        "3,Japanese two,NULL,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,\n");
    m_program.WriteFile("share/tavimor/design/design_en.cfg",
                        "# en list\r\n\r\n3,English one,HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,\r\n");
  }
};

TEST_F(DesignTest, BuiltinListFollowsTheInterfaceLanguage) {
  struct Case {
    const char* language;
    const char* firstName;
    size_t count;
  };
  for (const Case& c : {Case{"ja_JP", "Japanese one", 2}, Case{"en_US", "English one", 1},
                        Case{"en_GB", "English one", 1}, Case{"", "English one", 1},
                        Case{"ja_jp", "English one", 1}}) {
    SetLanguage(c.language);
    const wxArrayString lines = Design().LoadBuiltinDesigns();
    ASSERT_EQ(lines.size(), c.count) << c.language;
    EXPECT_EQ(Design().GetDesignLineValue(lines[0], "VIEW_THEMA"), c.firstName) << c.language;
  }
}

TEST_F(DesignTest, AllDesignsAreBuiltinThenUserWithoutCommentsOrEmptyLines) {
  EXPECT_EQ(Design().LoadAllDesigns(), Lines({"3,English one,HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,"}));

  m_program.WriteFile("kestrum/user_design.cfg", "# mine\n3,Mine,HR,NO,COLOR,#1,#2,#3,,,,,\n\n# x\n");
  EXPECT_EQ(Design().LoadUserDesigns(), Lines({"3,Mine,HR,NO,COLOR,#1,#2,#3,,,,,"}));
  EXPECT_EQ(Design().LoadAllDesigns(),
            Lines({"3,English one,HR,NO,COLOR,#000000,#FFFFFF,#FFFFFF,,,,,", "3,Mine,HR,NO,COLOR,#1,#2,#3,,,,,"}));
}

TEST_F(DesignTest, ValuesOfEachFormat) {
  const char* keys[] = {"VIEW_THEMA",           "VIEW_SEPARATOR",  "VIEW_DECORATION", "VIEW_BACK",
                        "VIEW_COLOR_FONT",      "VIEW_COLOR_BACK", "VIEW_COLOR_DECO_BACK",
                        "VIEW_IMAGE_SEPARATOR", "VIEW_IMAGE_BACK", "VIEW_IMAGE_TOP",
                        "VIEW_IMAGE_BUTTOM"};
  struct Case {
    const char* line;
    std::vector<const char*> values;  // in the order of `keys`
  };
  const std::vector<Case> cases = {
      {"1,Old,#40BFBF,top.png,bottom.png",
       {"Old", "NULL", "YES", "COLOR", "#000000", "#40BFBF", "#FFFFFF", "", "", "top.png", "bottom.png"}},
      {"2,Two,IMG,YES,IMAGE,#111111,#222222,#333333,s.png,b.png,t.png,u.png",
       {"Two", "IMG", "YES", "IMAGE", "#111111", "#222222", "#333333", "s.png", "b.png", "t.png", "u.png"}},
      {"3,Three,IMG,YES,IMAGE,#111111,#222222,#333333,s.png,b.png,t.png,u.png,",
       {"Three", "IMG", "YES", "IMAGE", "#111111", "#222222", "#333333", "s.png", "b.png", "t.png", "u.png"}},
      // Backslashes in picture values become slashes in every format, and only there.
      {"3,A\\B,HR,NO,COLOR,#1,#2,#3,c:\\s.png,\\b.png,d\\t.png,u\\\\v.png,",
       {"A\\B", "HR", "NO", "COLOR", "#1", "#2", "#3", "c:/s.png", "/b.png", "d/t.png", "u//v.png"}},
      {"1,Old,#1,a\\top.png,b\\bottom.png",
       {"Old", "NULL", "YES", "COLOR", "#000000", "#1", "#FFFFFF", "", "", "a/top.png", "b/bottom.png"}},
      // A short line gives "" from its first missing field on.
      {"3,Short,HR,NO,COLOR", {"Short", "HR", "NO", "COLOR", "", "", "", "", "", "", ""}},
      // An unknown tag has no values at all.
      {"4,Four,HR,NO,COLOR,#1,#2,#3,s,b,t,u,", {"", "", "", "", "", "", "", "", "", "", ""}},
      {"", {"", "", "", "", "", "", "", "", "", "", ""}},
  };
  Design design;
  for (const Case& c : cases) {
    for (size_t k = 0; k < 11; ++k) {
      EXPECT_EQ(design.GetDesignLineValue(c.line, keys[k]), wxString(c.values[k]))
          << c.line << " / " << keys[k];
    }
  }
  // Keys compare exactly.
  for (const char* key : {"VIEW_THEMA=", "view_thema", "THEMA", ""}) {
    EXPECT_EQ(design.GetDesignLineValue("3,Name,HR,NO,COLOR,#1,#2,#3,,,,,", key), "") << key;
  }
}

TEST_F(DesignTest, OlderFormatsTurnExistingRelativeDesignPathsIntoTheDesignPlaceholder) {
  // An older diary kept its pictures in a "design" folder of the program folder.
  m_program.WriteFile("design/old_top.png", "x");
  Design design;
  EXPECT_EQ(design.GetDesignLineValue("2,N,HR,YES,COLOR,#1,#2,#3,,,design\\old_top.png,,", "VIEW_IMAGE_TOP"),
            "$(sys)/old_top.png");
  EXPECT_EQ(design.GetDesignLineValue("1,N,#1,design/old_top.png,missing/x.png", "VIEW_IMAGE_TOP"),
            "$(sys)/old_top.png");
  // Format 3 keeps its paths, and missing or absolute files are not touched.
  EXPECT_EQ(design.GetDesignLineValue("3,N,HR,YES,COLOR,#1,#2,#3,,,design/old_top.png,,", "VIEW_IMAGE_TOP"),
            "design/old_top.png");
  EXPECT_EQ(design.GetDesignLineValue("1,N,#1,design/old_top.png,design/none.png", "VIEW_IMAGE_BUTTOM"),
            "design/none.png");
  const wxString absolute = m_program.Abs("design/old_top.png");
  EXPECT_EQ(design.GetDesignLineValue("2,N,HR,YES,COLOR,#1,#2,#3,,,," + absolute + ",", "VIEW_IMAGE_BUTTOM"),
            absolute);
  // Only the picture keys are rewritten, never the name.
  EXPECT_EQ(design.GetDesignLineValue("2,design/old_top.png,HR,YES,COLOR,#1,#2,#3,,,,,", "VIEW_THEMA"),
            "design/old_top.png");
}

TEST_F(DesignTest, MakeDesignLine) {
  Design design;
  EXPECT_EQ(design.MakeDesignLine(wxArrayString()), "3,,,,,,,,,,,,\n");

  const wxArrayString keyLines =
      Lines({"VIEW_IMAGE_BUTTOM=$(sys)/b.png", "VIEW_THEMA=Spring", "VIEW_SEPARATOR=IMG", "VIEW_DECORATION=YES",
             "VIEW_BACK=COLOR", "VIEW_COLOR_FONT=#000000", "VIEW_COLOR_BACK=#FFEEDD", "VIEW_COLOR_DECO_BACK=#FFFFFF",
             "VIEW_IMAGE_SEPARATOR=$(sys)/line.png", "VIEW_IMAGE_BACK=", "VIEW_IMAGE_TOP=$(user)/top.png",
             "VIEW_STEP=5", "unrelated line"});
  const wxString line = design.MakeDesignLine(keyLines);
  EXPECT_EQ(line, "3,Spring,IMG,YES,COLOR,#000000,#FFEEDD,#FFFFFF,$(sys)/line.png,,$(user)/top.png,$(sys)/b.png,\n");
  for (const wxString& keyLine : keyLines) {
    if (!keyLine.StartsWith("VIEW_") || keyLine.StartsWith("VIEW_STEP")) continue;
    EXPECT_EQ(design.GetDesignLineValue(line, keyLine.BeforeFirst('=')), keyLine.AfterFirst('='));
  }

  // A later line for a key wins; text after a second "=" is lost; the key may stand anywhere.
  EXPECT_EQ(design.MakeDesignLine(Lines({"VIEW_THEMA=a", "VIEW_THEMA=b=c", "x VIEW_BACK=IMAGE"})),
            "3,b,,,IMAGE,,,,,,,,\n");
  // A comma or line break in a value would shift every later field of the line.
  EXPECT_EQ(design.MakeDesignLine(Lines({"VIEW_THEMA=Red, white\r\n", "VIEW_SEPARATOR=HR"})),
            "3,Red white,HR,,,,,,,,,,\n");
}

TEST_F(DesignTest, AppendAndSaveUserDesigns) {
  const wxString first = "3,One,HR,NO,COLOR,#1,#2,#3,,,,,\n";
  const wxString second = "3,Two,HR,NO,COLOR,#1,#2,#3,,,,,\n";
  EXPECT_TRUE(Design().AppendUserDesign(first));
  EXPECT_EQ(m_program.ReadFile("kestrum/user_design.cfg"),
            "# format,thema,background_image,top_image,buttom_image,\n" + std::string(first.utf8_str()));
  Design().AppendUserDesign(second);
  EXPECT_EQ(Design().LoadUserDesigns(), Lines({first.BeforeLast('\n'), second.BeforeLast('\n')}));

  EXPECT_TRUE(Design().SaveUserDesigns(second));
  EXPECT_EQ(m_program.ReadFile("kestrum/user_design.cfg"), std::string(second.utf8_str()));

  // A write that fails (a full disk) says so and leaves the file as it was.
  {
    const WriteLimit diskFull(16);
    EXPECT_FALSE(Design().SaveUserDesigns(first + second));
    EXPECT_FALSE(Design().AppendUserDesign(first));
  }
  EXPECT_EQ(m_program.ReadFile("kestrum/user_design.cfg"), std::string(second.utf8_str()));
}

TEST_F(DesignTest, NewUserListStartsWithTheTranslatedCommentLine) {
  m_program.WriteFile("kestrum/kestrum.cfg", "GEN_LANGUAGE=ja_JP\n");
  UseCatalogue("ja");
  Design().AppendUserDesign("3,One,HR,NO,COLOR,#1,#2,#3,,,,,\n");
  const std::string content = m_program.ReadFile("kestrum/user_design.cfg");
  EXPECT_EQ(content.substr(0, 2), "# ");
  EXPECT_NE(content.find(U8("テーマ").utf8_str()), std::string::npos);
  EXPECT_EQ(Design().LoadUserDesigns(), Lines({"3,One,HR,NO,COLOR,#1,#2,#3,,,,,"}));
}

}  // namespace
