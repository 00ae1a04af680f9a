// The facade rows of page rendering: each call works on the diary current.cfg names at that moment
// and keeps nothing from one call to the next.

#include "engine/Index.h"
#include "engine/WeatherNames.h"
#include "render/View.h"

#include "RenderFixture.h"

#include <thread>

namespace {

using IndexPagesTest = RenderTest;

TEST_F(IndexPagesTest, PagesAreTheViewsAndRepeatable) {
  RecordFields f;
  f.weather = "Sun";
  f.diary = "text";
  const wxArrayString records = Lines({Record(f)});
  const wxArrayString lines = Lines({"VIEW_BACK=COLOR", "VIEW_COLOR_BACK=#FFFFFF", "VIEW_DECORATION=YES"});
  Index index;
  const wxString page = index.BuildDiaryPage(records, lines);
  EXPECT_EQ(index.BuildDiaryPage(records, lines), page);
  EXPECT_EQ(page, View().BuildDiaryPage(records, lines));
  EXPECT_EQ(index.BuildMultiDiaryPage(records, lines), View().BuildMultiDiaryPage(records, lines));
  EXPECT_EQ(index.BuildTokiPage(records, lines), View().BuildTokiPage(records, lines));
  EXPECT_EQ(index.BuildMultiTokiPage(records, lines, "L"), View().BuildMultiTokiPage(records, lines, "L"));
  EXPECT_EQ(index.WrapPage("B", lines), View().WrapPage("B", lines));

  EXPECT_EQ(index.GetWeatherName("Rain"), U8("雨"));
  EXPECT_EQ(index.GetWeatherCode(U8("雨")), "Rain");
  EXPECT_EQ(index.GetMonthOfDataFile("201911.txt"), "11");
  EXPECT_EQ(index.WrapLines(1, "abc"), "ab\nc");
  EXPECT_EQ(index.InsertEvery(1, "abc", "/"), "ab/c");
  EXPECT_EQ(index.GetDesignValue(Lines({"VIEW_IMAGE_TOP=$(user)/t.png"}), "VIEW_IMAGE_TOP"), DiaryDir() + "/t.png");
}

// The facade reads a label back by the one rule of labels, its catalogues read once however often
// it is asked, also from a worker thread beside the window's.
TEST_F(IndexPagesTest, AWeatherLabelIsReadBackWithoutReadingTheCataloguesAgain) {
  Index index;
  EXPECT_EQ(index.GetWeatherCode("Heavy snow"), "Bigsnow") << "a label of another language's catalogue";
  const long before = WeatherNames::Reads();
  Index own;
  std::thread worker([&own] {
    for (int i = 0; i < 50; ++i) EXPECT_EQ(own.GetWeatherCode(U8("雨時々曇り")), "Rain_part_Cloud");
  });
  for (int i = 0; i < 50; ++i) EXPECT_EQ(index.GetWeatherCode("Rainy and cloudy"), "Rain_part_Cloud");
  worker.join();
  EXPECT_EQ(WeatherNames::Reads(), before);
}

TEST_F(IndexPagesTest, DesignRowsFollowTheOpenDiaryAndLanguage) {
  m_program.WriteFile("share/tavimor/design/design.cfg", "3,Japanese,HR,NO,COLOR,#1,#2,#3,,,,,\n");
  m_program.WriteFile("share/tavimor/design/design_en.cfg", "3,English,HR,NO,COLOR,#1,#2,#3,,,,,\n");
  Index index;
  EXPECT_EQ(index.LoadBuiltinDesigns(), Lines({"3,English,HR,NO,COLOR,#1,#2,#3,,,,,"}));
  SetLanguage("ja_JP");
  EXPECT_EQ(index.LoadBuiltinDesigns(), Lines({"3,Japanese,HR,NO,COLOR,#1,#2,#3,,,,,"}));

  const wxString line = index.MakeDesignLine(Lines({"VIEW_THEMA=Mine", "VIEW_BACK=COLOR"}));
  EXPECT_EQ(line, "3,Mine,,,COLOR,,,,,,,,\n");
  EXPECT_EQ(index.GetDesignLineValue(line, "VIEW_THEMA"), "Mine");
  index.AppendUserDesign(line);
  EXPECT_EQ(index.LoadAllDesigns(), Lines({"3,Japanese,HR,NO,COLOR,#1,#2,#3,,,,,", "3,Mine,,,COLOR,,,,,,,,"}));

  // Another diary opened after the facade was built: the next call reads that diary's list.
  m_program.WriteFile("other/kestrum/kestrum.cfg", "GEN_LANGUAGE=en_US\n");
  m_program.WriteFile("current.cfg", std::string(m_program.Abs("other/kestrum/kestrum.cfg").utf8_str()));
  EXPECT_TRUE(index.LoadUserDesigns().empty());
  index.SaveUserDesigns("3,Other,,,,,,,,,,,\n");
  EXPECT_EQ(m_program.ReadFile("other/kestrum/user_design.cfg"), "3,Other,,,,,,,,,,,\n");
  EXPECT_EQ(index.LoadAllDesigns(), Lines({"3,English,HR,NO,COLOR,#1,#2,#3,,,,,", "3,Other,,,,,,,,,,,"}));
}

}  // namespace
