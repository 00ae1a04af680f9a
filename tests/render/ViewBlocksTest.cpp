// The building blocks of the pages: value lookup, the page frame, weather, moon age, hyperlinks,
// decoration pictures, picture sizes and the text helpers.

#include "engine/RecordFormat.h"
#include "render/View.h"

#include "RenderFixture.h"

#include <wx/filefn.h>

#include <set>

namespace {

using ViewBlocksTest = RenderTest;

// Every page built by WrapPage starts its head with this tag, so the expected pages below are
// built from it rather than repeating it.
const char* const kMeta = "<META http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">";

// GetDesignValue scans the design lines for a key and returns what is left of the first line
// holding it; placeholders in that value are expanded to folders the fixture provides.
TEST_F(ViewBlocksTest, DesignValueLookup) {
  View view;
  // The first line holding the key wins.
  EXPECT_EQ(view.GetDesignValue(Lines({"VIEW_BACK=COLOR", "VIEW_BACK=IMAGE"}), "VIEW_BACK"), "COLOR");
  // A key found in no line, or no lines at all, gives an empty value rather than failing.
  EXPECT_EQ(view.GetDesignValue(Lines({"GEN_X=1"}), "VIEW_BACK"), "");
  EXPECT_EQ(view.GetDesignValue(wxArrayString(), "VIEW_BACK"), "");
  // Text after a further "=" stays; every "key=" is removed.
  EXPECT_EQ(view.GetDesignValue(Lines({"VIEW_THEMA=a=b"}), "VIEW_THEMA"), "a=b");
  // The key may stand anywhere in the line (plain, case-sensitive substring), and what is left of
  // the line around the removed "key=" is the value.
  EXPECT_EQ(view.GetDesignValue(Lines({"# VIEW_BACK=IMAGE", "VIEW_BACK=COLOR"}), "VIEW_BACK"), "# IMAGE");
  // Matching is case-sensitive, so the lowercase line is passed over and the second line wins.
  EXPECT_EQ(view.GetDesignValue(Lines({"view_back=IMAGE", "VIEW_BACK=COLOR"}), "VIEW_BACK"), "COLOR");
  // A line holding the key but no "=" has nothing removed, so the whole line comes back as the
  // value.
  EXPECT_EQ(view.GetDesignValue(Lines({"VIEW_BACK"}), "VIEW_BACK"), "VIEW_BACK");
  // Placeholders: "$(sys)" wins over "$(user)" when both stand in the value.
  EXPECT_EQ(view.GetDesignValue(Lines({"VIEW_IMAGE_TOP=$(sys)/t.png"}), "VIEW_IMAGE_TOP"), DesignDir() + "/t.png");
  EXPECT_EQ(view.GetDesignValue(Lines({"VIEW_IMAGE_TOP=$(user)/t.png"}), "VIEW_IMAGE_TOP"), DiaryDir() + "/t.png");
  // Once "$(sys)" is replaced, a "$(user)" in the same value stays as written: "$(sys)/$(user)"
  // becomes DesignDir() + "/$(user)".
  EXPECT_EQ(view.GetDesignValue(Lines({"VIEW_IMAGE_TOP=$(sys)/$(user)"}), "VIEW_IMAGE_TOP"), DesignDir() + "/$(user)");
}

// WrapPage puts the body inside html, head and a font tag; VIEW_BACK picks whether the body gets a
// bgcolor from VIEW_COLOR_BACK or a background from VIEW_IMAGE_BACK.
TEST_F(ViewBlocksTest, PageFrame) {
  View view;
  EXPECT_EQ(view.WrapPage("B", Lines({"VIEW_BACK=COLOR", "VIEW_COLOR_BACK=#FFFFFF", "VIEW_COLOR_FONT=#000000"})),
            wxString("<html><head>") + kMeta + "</head><body bgcolor=#FFFFFF><font color=#000000>B</font></body></html>");
  // The background path goes through the same placeholder expansion as GetDesignValue, and it is
  // quoted while bgcolor is not.
  EXPECT_EQ(view.WrapPage("<p>x</p>", Lines({"VIEW_BACK=IMAGE", "VIEW_IMAGE_BACK=$(sys)/back.png",
                                             "VIEW_COLOR_FONT=black"})),
            wxString("<html><head>") + kMeta + "</head><body background=\"" + DesignDir() +
                "/back.png\"><font color=black><p>x</p></font></body></html>");
  // With no design lines the image form is taken, so an empty design gives background="" and an
  // empty font color.
  EXPECT_EQ(view.WrapPage("", wxArrayString()),
            wxString("<html><head>") + kMeta + "</head><body background=\"\"><font color=></font></body></html>");
}

// Index i maps to code table[i][0] and to picture number i + 1 in two digits, e.g. index 0 "Sun"
// to weather01.png and index 29 "Bigrain" to weather30.png.
TEST_F(ViewBlocksTest, WeatherTable) {
  const char* table[][2] = {
      {"Sun", "晴れ"}, {"Sun_part_Cloud", "晴れ時々曇り"}, {"Sun_part_Rain", "晴れ時々雨"},
      {"Sun_part_Snow", "晴れ時々雪"}, {"Sun_then_Cloud", "晴れのち曇り"}, {"Sun_then_Rain", "晴れのち雨"},
      {"Sun_then_Snow", "晴れのち雪"}, {"Cloud", "曇り"}, {"Cloud_part_Sun", "曇り時々晴れ"},
      {"Cloud_part_Rain", "曇り時々雨"}, {"Cloud_part_Snow", "曇り時々雪"}, {"Cloud_then_Sun", "曇りのち晴れ"},
      {"Cloud_then_Rain", "曇りのち雨"}, {"Cloud_then_Snow", "曇りのち雪"}, {"Rain", "雨"},
      {"Rain_part_Sun", "雨時々晴れ"}, {"Rain_part_Cloud", "雨時々曇り"}, {"Rain_part_Snow", "雨時々雪"},
      {"Rain_then_Sun", "雨のち晴れ"}, {"Rain_then_Cloud", "雨のち曇り"}, {"Rain_then_Snow", "雨のち雪"},
      {"Snow", "雪"}, {"Snow_part_Sun", "雪時々晴れ"}, {"Snow_part_Cloud", "雪時々曇り"},
      {"Snow_part_Rain", "雪時々雨"}, {"Snow_then_Sun", "雪のち晴れ"}, {"Snow_then_Cloud", "雪のち曇り"},
      {"Snow_then_Rain", "雪のち雨"}, {"Bigsnow", "大雪"}, {"Bigrain", "大雨（台風）"},
  };
  View view;
  for (int i = 0; i < 30; ++i) {
    const wxString code = table[i][0];
    const wxString number = wxString::Format("%02d", i + 1);
    EXPECT_EQ(view.GetWeatherCodeAt(i), code);
    EXPECT_EQ(view.GetWeatherImage(code), Res("weather/weather" + number + ".png"));
    // The opaque set lives under non_trans with the same file names as the weather folder.
    EXPECT_EQ(view.GetWeatherImageOpaque(code), Res("non_trans/weather" + number + ".png"));
    // Every picture the table names is there, in both sets.
    EXPECT_TRUE(wxFileExists(view.GetWeatherImage(code))) << code;
    EXPECT_TRUE(wxFileExists(view.GetWeatherImageOpaque(code))) << code;
    // Without a catalogue the names are the Japanese ones.
    EXPECT_EQ(view.GetWeatherName(code), U8(table[i][1]));
  }
  // Codes match exactly: a change of case, an added blank or "_Part_" instead of "_part_" gives no
  // picture and no name.
  for (const char* wrong : {"", "sun", "SUN", "Sun ", "Cloud_Part_Sun", "Storm"}) {
    EXPECT_EQ(view.GetWeatherImage(wrong), "") << wrong;
    EXPECT_EQ(view.GetWeatherImageOpaque(wrong), "") << wrong;
    EXPECT_EQ(view.GetWeatherName(wrong), "") << wrong;
  }
  EXPECT_EQ(view.GetWeatherCodeAt(29), "Bigrain");
  // Indexes outside 0 to 29 give an empty code at either end.
  EXPECT_EQ(view.GetWeatherCodeAt(30), "");
  EXPECT_EQ(view.GetWeatherCodeAt(-1), "");
}

TEST_F(ViewBlocksTest, WeatherNamesFollowTheCatalogue) {
  // The catalogue is switched before the View is made, and names then come from it instead of the
  // built-in Japanese ones.
  UseCatalogue("en");
  View view;
  EXPECT_EQ(view.GetWeatherName("Sun"), "Mostly Sunny");
  EXPECT_EQ(view.GetWeatherName("Bigrain"), "Storms");
  // Every code has a name of its own (a label leads back to its code: WeatherNamesTest).
  std::set<wxString> names;
  for (int i = 0; i < 30; ++i) names.insert(view.GetWeatherName(view.GetWeatherCodeAt(i)));
  // Thirty codes giving thirty distinct names shows that no two codes share a label in this
  // catalogue.
  EXPECT_EQ(names.size(), 30u);
  EXPECT_EQ(view.GetWeatherName("Bigsnow"), "Heavy snow");
}

// GetMoonAge reads the date part of a record time, works out an age from 0 to 29 and shows it as
// text or as one of the moon pictures, depending on the mode.
TEST_F(ViewBlocksTest, MoonAge) {
  View view;
  struct Case {
    const char* time;
    int age;
  };
  for (const Case& c : {Case{"2019/09/12 (Thu) 10:00:00", 11}, Case{"1990/02/28 (Wed) 00:00:00", 2},
                        Case{"1990/3/1", 4}, Case{"2008/01/01 (Tue) 09:00:00", 22},
                        // Years before 1990 follow the same 19-year cycle (2008 = 1989 + 19).
                        Case{"1989/01/01 (Sun) 09:00:00", 22}, Case{"1900/12/31", 8},
                        // Unreadable parts read as 0.
                        Case{"", 27}, Case{"x/y/z", 27},
                        // Across the ends of months and years, and the leap day.
                        Case{"2019/01/31 (Thu) 10:00:00", 24}, Case{"2019/02/01 (Fri) 10:00:00", 25},
                        Case{"2019/12/31 (Tue) 23:59:59", 3}, Case{"2020/01/01 (Wed) 00:00:00", 5},
                        Case{"2020/02/28 (Fri) 10:00:00", 3}, Case{"2020/02/29 (Sat) 10:00:00", 4},
                        Case{"2020/03/01 (Sun) 10:00:00", 5}, Case{"2021/02/28 (Sun) 10:00:00", 14},
                        Case{"2021/03/01 (Mon) 10:00:00", 16}, Case{"2008/12/31 (Wed) 10:00:00", 1},
                        Case{"2009/01/01 (Thu) 10:00:00", 4}, Case{"1989/12/31 (Sun) 10:00:00", 1},
                        Case{"1990/01/01 (Mon) 10:00:00", 4}, Case{"2019/9/1", 0},
                        // The date is the text before the first blank, each part read as a number.
                        Case{"2019/09 (Thu) 1/2/3", 29}, Case{"2019/09/ 12 10:00:00", 29},
                        Case{" 2019/09/12 (Thu)", 27}, Case{"2019/09/12x (Thu)", 11},
                        Case{"2019/09/+12 (Thu)", 11}, Case{"2019/09/12\t(Thu)", 11},
                        Case{"0000000002019/09/12 (Thu)", 11}, Case{"123456789/1/1", 4}}) {
    // In Text mode, with no catalogue, the age follows "age of the moon:", e.g. 2019/09/12 gives
    // "age of the moon:11".
    EXPECT_EQ(view.GetMoonAge(c.time, "Text"), wxString::Format("age of the moon:%d", c.age)) << c.time;
    EXPECT_EQ(view.GetMoonAge(c.time, "IMAGE"),
              "<img src=\"" + Res(wxString::Format("moon/moon%02d.png", c.age)) + "\">")
        << c.time;
  }
  // Every day of two centuries names one of the 30 pictures that exist.
  for (int year = 1900; year <= 2100; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; day += 3) {
        // Days step by three up to 31, so dates past a month's end such as 2/31 are fed in too and
        // must still land on an existing picture.
        const wxString picture = view.GetMoonAge(wxString::Format("%d/%d/%d", year, month, day), "Img");
        // The picture path is taken from between the first and the last double quote of the img
        // tag.
        const wxString path = picture.AfterFirst('"').BeforeLast('"');
        ASSERT_TRUE(wxFileExists(path)) << year << "/" << month << "/" << day << " " << picture;
      }
    }
  }
  // Modes compare exactly.
  const wxString time = "2019/09/12 (Thu) 10:00:00";
  // Only "TEXT" and "Text" select text and only "IMAGE" and "Img" select the picture; other
  // spellings such as "text" or "IMG" give an empty string.
  EXPECT_EQ(view.GetMoonAge(time, "TEXT"), view.GetMoonAge(time, "Text"));
  EXPECT_EQ(view.GetMoonAge(time, "Img"), view.GetMoonAge(time, "IMAGE"));
  for (const char* mode : {"image", "text", "NULL", "", "IMG"}) EXPECT_EQ(view.GetMoonAge(time, mode), "") << mode;

  // The catalogue changes after the View exists and the text follows it, so the label is looked up
  // on each call rather than kept by the View.
  UseCatalogue("ja");
  EXPECT_EQ(view.GetMoonAge(time, "Text"), U8("月齢：11"));
}

// BuildHyperlinkHtml splits a field on the BS separator; with four parts the first decides the
// line break before the link, where "1" is the only flag shown to add one and "0" or other text
// leaves it out.
TEST_F(ViewBlocksTest, HyperlinkHtml) {
  View view;
  const wxString bs = BS();
  const wxString vt = VT();
  struct Case {
    wxString field;
    wxString html;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"1" + bs + "Home" + bs + "https://example.org/" + bs + vt, "<br><a href=\"https://example.org/\">Home</a>\n"},
      {"0" + bs + "Home" + bs + "https://example.org/" + bs + vt, "<a href=\"https://example.org/\">Home</a>\n"},
      {"x" + bs + "Home" + bs + "https://example.org/" + bs + vt, "<a href=\"https://example.org/\">Home</a>\n"},
      // Any other number of parts: name and target first, always on a new line.
      {"Home" + bs + "https://example.org/" + bs + vt, "<br><a href=\"https://example.org/\">Home</a>\n"},
      {"Only a name", "<br><a href=\"\">Only a name</a>\n"},
      // A field from an imported file cannot leave its tag.
      {"1" + bs + "<b>A & B</b>" + bs + "http://x/?a=1&b=\"2\"><script>" + bs + vt,
       "<br><a href=\"http://x/?a=1&amp;b=&quot;2&quot;&gt;&lt;script&gt;\">&lt;b&gt;A &amp; B&lt;/b&gt;</a>\n"},
  };
  // Name and target are escaped for &, <, > and ", so a field cannot open or close markup of its
  // own.
  for (const Case& c : cases) EXPECT_EQ(view.BuildHyperlinkHtml(c.field), c.html) << c.field;
}

// ResolveDecorationImage expands placeholders and falls back to default_line.png in the design
// folder when the resolved file is missing or the path is empty; a path without placeholders comes
// back unchanged.
TEST_F(ViewBlocksTest, DecorationPicturesAndSizes) {
  View view;
  const wxString fallback = DesignDir() + "/default_line.png";
  EXPECT_TRUE(wxFileExists(fallback));
  WritePicture(DesignDir() + "/tall.png", 10, 120);
  WritePicture(DiaryDir() + "/low.png", 300, 30);
  EXPECT_EQ(view.ResolveDecorationImage("$(sys)/tall.png"), DesignDir() + "/tall.png");
  EXPECT_EQ(view.ResolveDecorationImage("$(user)/low.png"), DiaryDir() + "/low.png");
  EXPECT_EQ(view.ResolveDecorationImage("kestrum/low.png"), "kestrum/low.png");
  EXPECT_EQ(view.ResolveDecorationImage("$(sys)/missing.png"), fallback);
  EXPECT_EQ(view.ResolveDecorationImage(""), fallback);

  // A 120-pixel-tall picture reports 50 while a 30-pixel one reports 30, so the height given back
  // is limited, here to 50.
  EXPECT_EQ(view.GetImageHeight(DesignDir() + "/tall.png"), "50");
  EXPECT_EQ(view.GetImageHeight(DiaryDir() + "/low.png"), "30");
  // Anything that cannot be read as a picture gives "0": a missing file, text, an empty file, one
  // cut short before its size, or a folder.
  EXPECT_EQ(view.GetImageHeight(DiaryDir() + "/missing.png"), "0");
  // The file written under "kestrum/" is read back through DiaryDir(), the same place low.png was
  // written to.
  m_program.WriteFile("kestrum/not_a_picture.png", "text");
  EXPECT_EQ(view.GetImageHeight(DiaryDir() + "/not_a_picture.png"), "0");
  m_program.WriteFile("kestrum/empty.png", "");
  EXPECT_EQ(view.GetImageHeight(DiaryDir() + "/empty.png"), "0");
  m_program.WriteFile("kestrum/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  EXPECT_EQ(view.GetImageHeight(DiaryDir() + "/cut.png"), "0");
  EXPECT_EQ(view.GetImageHeight(DiaryDir()), "0");

  wxString width;
  wxString height;
  // FitImageSize scales so the longer side equals the limit, keeping the ratio: 300x30 with 150
  // gives 150x15, and 10x120 with 60 gives 5x60.
  view.FitImageSize(DiaryDir() + "/low.png", "150", width, height);
  EXPECT_EQ(width + "x" + height, "150x15");
  view.FitImageSize(DesignDir() + "/tall.png", "60", width, height);
  EXPECT_EQ(width + "x" + height, "5x60");
  view.FitImageSize(DiaryDir() + "/missing.png", "60", width, height);
  EXPECT_EQ(width + "x" + height, "0x0");
  // A limit of "0" leaves the picture at its own size, 300x30.
  view.FitImageSize(DiaryDir() + "/low.png", "0", width, height);
  EXPECT_EQ(width + "x" + height, "300x30");

  // IsImageLarger is true only when the longer side is strictly above the limit: 300 wide passes
  // 299 but not 300, and a missing picture is never larger.
  EXPECT_TRUE(view.IsImageLarger(DiaryDir() + "/low.png", "299"));
  EXPECT_FALSE(view.IsImageLarger(DiaryDir() + "/low.png", "300"));
  EXPECT_TRUE(view.IsImageLarger(DesignDir() + "/tall.png", "100"));
  EXPECT_FALSE(view.IsImageLarger(DiaryDir() + "/missing.png", "1"));
}

TEST_F(ViewBlocksTest, TextHelpers) {
  View view;
  // The month is the two characters after the year in a six-digit file name; shorter names give an
  // empty string.
  EXPECT_EQ(view.GetMonthOfDataFile("201909.txt"), "09");
  EXPECT_EQ(view.GetMonthOfDataFile("20190.txt"), "");
  EXPECT_EQ(view.GetMonthOfDataFile("2019"), "");
  EXPECT_EQ(view.GetMonthOfDataFile(""), "");

  struct Case {
    int width;
    wxString text;
    wxString result;
  };
  // Width counts full-width characters of two columns each: width 2 allows four columns, so
  // "abcdef" is cut after "abcd", "日本語" after two characters, and a wide character starting in the
  // last column stays on its line.
  const std::vector<Case> cases = {
      {2, "abcdef", "abcd|ef"},
      {2, "abcd", "abcd|"},
      {2, U8("日本語"), U8("日本|語")},
      {2, U8("a日b"), U8("a日b|")},
      {2, U8("abc日d"), U8("abc日|d")},  // a wide character starting in the last column
      {0, "abc", "a|b|c|"},
      {3, "", ""},
      {1, "_[v388]_", "_[|v3|88|]_|"},  // emoji tags are ordinary characters here
  };
  // The marker follows every full segment, the last one included, but not a shorter tail; width 0
  // cuts after each character, and empty text stays empty.
  for (const Case& c : cases) EXPECT_EQ(view.InsertEvery(c.width, c.text, "|"), c.result) << c.text;
  // WrapLines does the same cut with a newline as the marker, so the short last piece gets none.
  EXPECT_EQ(view.WrapLines(2, "abcdef"), "abcd\nef");
}

}  // namespace
