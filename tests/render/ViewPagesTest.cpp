// Whole pages of the four layouts: page frame, decoration frames, headers, bodies, separators and
// footers in their order, for one and two records and for none.

#include "engine/Index.h"
#include "render/View.h"

#include "RenderFixture.h"
#include "support/GeneratedDiary.h"

namespace {

const wxString kMeta = "<META http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">";
const wxString kT = "<table border=0 cellspacing=0 cellpadding=6><tr><td>";
const wxString kTE = "</td></tr></table>";
const wxString kSmall = "<div align=right><font size=-1>";
const wxString kSmallEnd = "&nbsp;&nbsp;</font></div>";
// A record's heading is kept with what follows on a printed page.
const wxString kHead = "<keepwithnext><table border=0 cellspacing=0 cellpadding=6><tr><td><font size=+1><b>&nbsp;&nbsp;";
const wxString kKeepEnd = "</keepwithnext>";
const wxString kHeading1 = "03:04:05 PM (Sun.) Sep. 01, 2019 ";
const wxString kHeading2 = "08:30:00 AM (Mon.) Sep. 02, 2019 ";

class ViewPagesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WritePicture(DesignDir() + "/t_top.png", 550, 80);
    WritePicture(DesignDir() + "/t_bottom.png", 550, 20);
    WritePicture(DesignDir() + "/t_line.png", 550, 4);
    RecordFields first;
    first.weather = "Sun";
    first.theme = "Trip";
    first.diary = "one";
    RecordFields second;
    second.id = "1043";
    second.time = "2019/09/02 (Mon) 08:30:00";
    second.weather = "Rain";
    second.theme = "Home";
    second.diary = "two";
    m_first = Record(first);
    m_second = Record(second);
  }

  wxArrayString Design(const wxString& separator, const wxString& decoration) const {
    return Lines({"VIEW_STEP=5", "VIEW_MOON_AGE=Text", "VIEW_SEPARATOR=" + separator, "VIEW_DECORATION=" + decoration,
                  "VIEW_BACK=COLOR", "VIEW_COLOR_BACK=#FFFFFF", "VIEW_COLOR_FONT=#000000",
                  "VIEW_COLOR_DECO_BACK=#EEEEEE", "VIEW_IMAGE_SEPARATOR=$(sys)/t_line.png", "VIEW_IMAGE_BACK=",
                  "VIEW_IMAGE_TOP=$(sys)/t_top.png", "VIEW_IMAGE_BUTTOM=$(sys)/t_bottom.png",
                  "VIEW_WEATHER_TRANSPARENT=YES"});
  }
  static wxString Page(const wxString& inside) {
    return "<html><head>" + kMeta + "</head><body bgcolor=#FFFFFF><font color=#000000>" + inside +
           "</font></body></html>";
  }
  wxString FrameOpen() const {
    return "<widthlimit max=550><table width=\"100%\" border=0 cellspacing=0 cellpadding=0 bgcolor=#EEEEEE ><tr><td>"
           "<img width=\"100%\" src=\"" + DesignDir() + "/t_top.png\">";
  }
  wxString FrameClose() const {
    return "<img width=\"100%\" src=\"" + DesignDir() + "/t_bottom.png\"></td></tr></table></widthlimit><br><br>";
  }
  wxString DateHeader(const wxString& heading, const wxString& weatherPicture) const {
    return kHead + heading + "</b></font></td><td><img width=22 height=22 src=\"" + Res(weatherPicture) + "\">" +
           kTE + kKeepEnd + "\n";
  }
  static wxString DiaryBody(const wxString& time, const wxString& inside) {
    return "<keepwithnext>" + kSmall + "<b>&nbsp;&nbsp;" + time + "</b>" + kSmallEnd + kKeepEnd + kT + inside + kTE;
  }
  static wxString Moon(int age) { return wxString::Format("age of the moon:%d", age); }

  wxString m_first;
  wxString m_second;
};

TEST_F(ViewPagesTest, DiaryLayoutsOfOneAndTwoRecords) {
  View view;
  const wxArrayString lines = Design("HR", "YES");
  const wxString header = DateHeader(kHeading1, "weather/weather01.png");
  const wxString footer = kSmall + Moon(0) + kSmallEnd;

  EXPECT_EQ(view.BuildDiaryPage(Lines({m_first}), lines),
            Page(FrameOpen() + header + DiaryBody("15:04:05", "one\n") + footer + FrameClose()));
  // One header and one footer for the page, from the first record; a separator only between bodies.
  EXPECT_EQ(view.BuildDiaryPage(Lines({m_first, m_second}), lines),
            Page(FrameOpen() + header + DiaryBody("15:04:05", "one\n") + "<hr>" + DiaryBody("08:30:00", "two\n") +
                 footer + FrameClose()));
  EXPECT_EQ(view.BuildMultiDiaryPage(Lines({m_first}), lines),
            Page(FrameOpen() + header + DiaryBody("15:04:05", "\n<b>Trip</b>\none\n") + footer + FrameClose()));
  EXPECT_EQ(view.BuildMultiDiaryPage(Lines({m_first, m_second}), lines),
            Page(FrameOpen() + header + DiaryBody("15:04:05", "\n<b>Trip</b>\none\n") + "<hr>" +
                 DiaryBody("08:30:00", "\n<b>Home</b>\ntwo\n") + footer + FrameClose()));
  // The second record heads the page when it comes first: the layouts do not sort.
  EXPECT_EQ(view.BuildDiaryHeader(m_second, lines), DateHeader(kHeading2, "weather/weather15.png"));
  EXPECT_EQ(view.BuildMultiDiaryHeader(m_second, lines), view.BuildDiaryHeader(m_second, lines));
  EXPECT_EQ(view.BuildMultiDiaryFooter(m_second, lines), view.BuildDiaryFooter(m_second, lines));
}

TEST_F(ViewPagesTest, TokiLayoutsOfOneAndTwoRecords) {
  View view;
  const wxArrayString lines = Design("HR", "YES");
  const wxString themeHeader1 = kHead + "Trip</b></font>" + kTE + "\n<div align=right>" + kHeading1 + " " + U8("晴れ") +
                                "&nbsp;&nbsp;</div>" + kKeepEnd + "\n";
  const wxString themeHeader2 = kHead + "Home</b></font>" + kTE + "\n<div align=right>" + kHeading2 + " " + U8("雨") +
                                "&nbsp;&nbsp;</div>" + kKeepEnd + "\n";
  const wxString body1 = kT + "one\n" + kTE + kSmall + Moon(0) + kSmallEnd;
  const wxString body2 = kT + "two\n" + kTE + kSmall + Moon(1) + kSmallEnd;
  const wxString record1 = FrameOpen() + themeHeader1 + body1 + "<hr>" + FrameClose();
  const wxString record2 = FrameOpen() + themeHeader2 + body2 + "<hr>" + FrameClose();

  // Records of the current format always put their theme first in the Toki layout.
  EXPECT_EQ(view.BuildTokiPage(Lines({m_first}), lines), Page(record1));
  EXPECT_EQ(view.BuildTokiPage(Lines({m_first, m_second}), lines), Page(record1 + record2));
  EXPECT_EQ(view.BuildMultiTokiPage(Lines({m_first, m_second}), lines, "L"), Page(record1 + record2));

  const wxString themedBody1 = kT + "\n<b>Trip</b>\none\n" + kTE + kSmall + Moon(0) + kSmallEnd;
  const wxString themedBody2 = kT + "\n<b>Home</b>\ntwo\n" + kTE + kSmall + Moon(1) + kSmallEnd;
  const wxString dated1 = FrameOpen() + DateHeader(kHeading1, "weather/weather01.png") + themedBody1 + "<hr>" + FrameClose();
  const wxString dated2 = FrameOpen() + DateHeader(kHeading2, "weather/weather15.png") + themedBody2 + "<hr>" + FrameClose();
  EXPECT_EQ(view.BuildMultiTokiPage(Lines({m_first}), lines, "D"), Page(dated1));
  EXPECT_EQ(view.BuildMultiTokiPage(Lines({m_first, m_second}), lines, "D"), Page(dated1 + dated2));
}

TEST_F(ViewPagesTest, EmptyRecordListGivesThePageFrameInEveryLayout) {
  View view;
  for (const char* decoration : {"YES", "NO"}) {
    const wxArrayString lines = Design("HR", decoration);
    EXPECT_EQ(view.BuildDiaryPage(wxArrayString(), lines), Page(""));
    EXPECT_EQ(view.BuildMultiDiaryPage(wxArrayString(), lines), Page(""));
    EXPECT_EQ(view.BuildTokiPage(wxArrayString(), lines), Page(""));
    EXPECT_EQ(view.BuildMultiTokiPage(wxArrayString(), lines, "L"), Page(""));
  }
}

TEST_F(ViewPagesTest, SeparatorsBetweenOrAfterRecords) {
  View view;
  const wxString diaryBody1 = view.BuildDiaryBody(m_first);
  const wxString diaryBody2 = view.BuildDiaryBody(m_second);
  struct Case {
    wxString value;
    wxString diarySeparator;  // between the bodies of the diary layouts
    wxString tokiSeparator;   // after every record of the Toki layouts
  };
  // A separator picture keeps to its own width (550 pixels) and shrinks to a narrower view.
  const wxString line = "<widthlimit max=550><img width=\"100%\" src=\"" + DesignDir() + "/t_line.png\"></widthlimit>";
  const std::vector<Case> cases = {
      {"HR", "<hr>", "<hr>"},
      {"", "<hr>", "<hr>"},
      {"IMG", line, line},
      {"NULL", "", ""},
      {"hr", "", ""},
      {"Img", "", ""},
  };
  for (const Case& c : cases) {
    const wxArrayString lines = Design(c.value, "NO");
    EXPECT_EQ(view.BuildDiaryRecords(Lines({m_first, m_second}), lines),
              view.BuildDiaryHeader(m_first, lines) + diaryBody1 + c.diarySeparator + diaryBody2 +
                  view.BuildDiaryFooter(m_first, lines))
        << c.value;
    EXPECT_EQ(view.BuildTokiRecords(Lines({m_first, m_second}), lines),
              view.BuildTokiHeader(m_first, lines) + view.BuildTokiBody(m_first, lines) + c.tokiSeparator +
                  view.BuildTokiHeader(m_second, lines) + view.BuildTokiBody(m_second, lines) + c.tokiSeparator)
        << c.value;
  }
  // A missing VIEW_SEPARATOR line counts as "HR".
  EXPECT_EQ(view.BuildTokiRecords(Lines({m_first}), Lines({"VIEW_MOON_AGE=NULL"})),
            view.BuildTokiHeader(m_first, wxArrayString()) + view.BuildTokiBody(m_first, Lines({"VIEW_MOON_AGE=NULL"})) +
                "<hr>");

  // The separator picture: used as it stands by the diary layouts (a missing one keeps its plain
  // tag), checked by the Toki layouts (default_line.png, 550 pixels wide).
  const wxArrayString missing = Lines({"VIEW_SEPARATOR=IMG", "VIEW_IMAGE_SEPARATOR=$(sys)/none.png"});
  EXPECT_NE(view.BuildDiaryRecords(Lines({m_first, m_second}), missing).Find("<img src=\"" + DesignDir() + "/none.png\">"),
            wxNOT_FOUND);
  EXPECT_NE(view.BuildTokiRecords(Lines({m_first}), missing)
                .Find("<widthlimit max=550><img width=\"100%\" src=\"" + DesignDir() + "/default_line.png\"></widthlimit>"),
            wxNOT_FOUND);
  EXPECT_NE(view.BuildDiaryRecords(Lines({m_first, m_second}), Lines({"VIEW_SEPARATOR=IMG"})).Find("<img src=\"\">"),
            wxNOT_FOUND);
}

TEST_F(ViewPagesTest, DecorationFrames) {
  View view;
  // Only "YES" writes frames; a missing picture is replaced by default_line.png of the design folder.
  for (const char* value : {"yes", "NO", ""}) {
    const wxArrayString lines = Lines({"VIEW_DECORATION=" + wxString(value)});
    EXPECT_EQ(view.BuildDiaryRecords(Lines({m_first}), lines).Find("<table width="), wxNOT_FOUND) << value;
    EXPECT_EQ(view.BuildTokiRecords(Lines({m_first}), lines).Find("<br><br>"), wxNOT_FOUND) << value;
  }
  const wxString fallback = DesignDir() + "/default_line.png";
  const wxArrayString bare = Lines({"VIEW_DECORATION=YES", "VIEW_SEPARATOR=NULL", "VIEW_MOON_AGE=NULL"});
  // The frame takes the view's width up to the pictures' 550 pixels; the pictures fill it.
  const wxString open = "<widthlimit max=550><table width=\"100%\" border=0 cellspacing=0 cellpadding=0 bgcolor= ><tr><td>"
                        "<img width=\"100%\" src=\"" + fallback + "\">";
  const wxString close = "<img width=\"100%\" src=\"" + fallback + "\"></td></tr></table></widthlimit><br><br>";
  EXPECT_EQ(view.BuildDiaryRecords(Lines({m_first, m_second}), bare),
            open + view.BuildDiaryHeader(m_first, bare) + view.BuildDiaryBody(m_first) + view.BuildDiaryBody(m_second) +
                close);
  // The Toki layouts frame every record.
  EXPECT_EQ(view.BuildTokiRecords(Lines({m_first, m_second}), bare),
            open + view.BuildTokiHeader(m_first, bare) + view.BuildTokiBody(m_first, bare) + close + open +
                view.BuildTokiHeader(m_second, bare) + view.BuildTokiBody(m_second, bare) + close);
}

TEST_F(ViewPagesTest, HeadersAndFooters) {
  View view;
  RecordFields noWeather;
  noWeather.theme = "A" + BS() + "B _[v388]_";
  const wxString bare = Record(noWeather);
  // Without weather: no picture cell, and no weather name after the theme-first heading.
  EXPECT_EQ(view.BuildDiaryHeader(bare, wxArrayString()), kHead + kHeading1 + "</b></font>" + kTE + kKeepEnd + "\n");
  EXPECT_EQ(view.BuildTokiHeader(bare, wxArrayString()),
            kHead + "A<br>B _[v388]_</b></font>" + kTE + "\n<div align=right>" + kHeading1 + "&nbsp;&nbsp;</div>" + kKeepEnd + "\n");
  // Transparent weather pictures only for exactly "YES".
  for (const char* value : {"NO", "yes", ""}) {
    EXPECT_EQ(view.BuildDiaryHeader(m_first, Lines({"VIEW_WEATHER_TRANSPARENT=" + wxString(value)})),
              DateHeader(kHeading1, "non_trans/weather01.png"))
        << value;
  }
  EXPECT_EQ(view.BuildDiaryHeader(m_first, wxArrayString()), DateHeader(kHeading1, "non_trans/weather01.png"));
  EXPECT_EQ(view.BuildMultiTokiHeader(m_first, Lines({"VIEW_WEATHER_TRANSPARENT=YES"}), "X"),
            DateHeader(kHeading1, "weather/weather01.png"));

  // An older record whose stored title is "D" gets the date-first header in the Toki layout.
  const wxString bel(wxUniChar(0x0007));
  const wxString old = "3" + bel + "ID:7" + bel + "2019/09/01 (Sun) 15:04:05" + bel + "Sun" + bel + "old" + bel + bel +
                       bel + "D" + bel + bel + bel;
  EXPECT_EQ(view.BuildTokiHeader(old, wxArrayString()), DateHeader(kHeading1, "non_trans/weather01.png"));

  // Japanese headings and weather names.
  SetLanguage("ja_JP");
  EXPECT_EQ(view.BuildMultiTokiHeader(m_first, wxArrayString(), "L"),
            kHead + "Trip</b></font>" + kTE + "\n<div align=right>" + U8("2019年09月01日(Sun) 午後03:04:05 晴れ") +
                "&nbsp;&nbsp;</div>" + kKeepEnd + "\n");

  // Footers: "NULL" leaves them out; any other mode writes the line, empty for a mode it does not take.
  EXPECT_EQ(view.BuildDiaryFooter(m_first, Lines({"VIEW_MOON_AGE=NULL"})), "");
  EXPECT_EQ(view.BuildDiaryFooter(m_first, wxArrayString()), kSmall + kSmallEnd);
  EXPECT_EQ(view.BuildDiaryFooter(m_first, Lines({"VIEW_MOON_AGE=image"})), kSmall + kSmallEnd);
  EXPECT_EQ(view.BuildDiaryFooter(m_first, Lines({"VIEW_MOON_AGE=Img"})),
            kSmall + "<img src=\"" + Res("moon/moon00.png") + "\">" + kSmallEnd);
}

// A whole generated year (pictures at every position, emoji tags, keywords, links, several records
// a day): each page is its frame around its records, and the records of a page are written as the
// operations for one record write them, whatever came before them on the page.
TEST_F(ViewPagesTest, PagesOfAGeneratedYearAreTheirRecordsInTheirFrame) {
  diarygen::Options options;
  options.seed = 7;
  diarygen::Manifest manifest;
  ASSERT_NO_FATAL_FAILURE(OpenGeneratedDiary(m_program, options, manifest));
  Index index;
  wxArrayString records;
  index.LoadAllRecords(index.GetMonthFileNames(index.LoadSettings()), records);
  ASSERT_EQ(static_cast<int>(records.size()), manifest.records);
  ASSERT_GT(manifest.pictures, 0);

  View view;
  struct Case {
    const char* name;
    wxArrayString lines;
    wxString diarySeparator;  // between bodies, in the diary layouts without a frame
  };
  const std::vector<Case> cases = {
      {"framed, rules", Design("HR", "YES"), ""},
      {"separator pictures", Design("IMG", "NO"),
       "<widthlimit max=550><img width=\"100%\" src=\"" + DesignDir() + "/t_line.png\"></widthlimit>"},
      {"moon pictures, nothing else", Lines({"VIEW_MOON_AGE=IMAGE"}), "<hr>"},
  };
  for (const Case& c : cases) {
    const wxArrayString& lines = c.lines;
    wxString toki;
    wxString multiToki;
    for (const wxString& record : records) {
      toki << view.BuildTokiRecords(Lines({record}), lines);
      multiToki << view.BuildMultiTokiRecords(Lines({record}), lines, "D");
    }
    EXPECT_TRUE(view.BuildTokiPage(records, lines) == view.WrapPage(toki, lines)) << c.name;
    EXPECT_TRUE(view.BuildMultiTokiPage(records, lines, "D") == view.WrapPage(multiToki, lines)) << c.name;
    if (c.diarySeparator.empty()) continue;

    // The diary layouts: one header and footer, the bodies joined by the separator.
    wxString diary = view.BuildDiaryHeader(records[0], lines);
    wxString multiDiary = diary;
    for (size_t i = 0; i < records.size(); ++i) {
      diary << (i > 0 ? c.diarySeparator : "") << view.BuildDiaryBody(records[i]);
      multiDiary << (i > 0 ? c.diarySeparator : "") << view.BuildMultiDiaryBody(records[i]);
    }
    diary << view.BuildDiaryFooter(records[0], lines);
    multiDiary << view.BuildDiaryFooter(records[0], lines);
    EXPECT_TRUE(view.BuildDiaryPage(records, lines) == view.WrapPage(diary, lines)) << c.name;
    EXPECT_TRUE(view.BuildMultiDiaryPage(records, lines) == view.WrapPage(multiDiary, lines)) << c.name;
  }
}

}  // namespace
