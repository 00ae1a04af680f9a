// Record bodies: the line split by column count beside and below a picture, the picture block,
// text conversions, keywords, time and moon-age lines, and what each of the four variants adds.

#include "render/View.h"

#include "RenderFixture.h"

namespace {

const wxString kT = "<table border=0 cellspacing=0 cellpadding=6><tr><td>";
const wxString kTE = "</td></tr></table>";
// The table of a record whose picture is shown takes the view's width; the picture's cell beside
// the text at most 40 % of it.
const wxString kPictureTable = "<table width=\"100%\" border=0 cellspacing=0 cellpadding=6><tr>";
const wxString kPT = kPictureTable + "<td>";
const wxString kPictureLeft = kPictureTable + "<td width=\"40%\">";
const wxString kPictureRight = "</td><td width=\"40%\">";
const wxString kSmall = "<div align=right><font size=-1>";
const wxString kSmallEnd = "&nbsp;&nbsp;</font></div>";
// A diary body's time line is its record's heading, kept with what follows on a printed page.
const wxString kTimeLine = "<keepwithnext>" + kSmall;
const wxString kTimeLineEnd = kSmallEnd + "</keepwithnext>";

wxString Repeat(const wxString& text, int times) {
  wxString result;
  for (int i = 0; i < times; ++i) result << text;
  return result;
}

class ViewBodiesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WritePicture(ImageDir("2019") + "/20190901_1042_lin.png", 40, 30);
  }
  wxString Display() const { return ImageDir("2019") + "/20190901_1042_lin.png"; }
  wxString Original() const { return ImageDir("2019") + "/20190901_1042_org.png"; }
  wxString LinkedPicture() const {
    return "<div align=\"center\"><a href=\"" + Original() + "\">" + Fitted() + "</a></div>";
  }
  // The fixture's picture of 40 x 30 at its own width, narrower in a narrower cell.
  wxString Fitted() const {
    return "<widthlimit max=40><img width=\"100%\" src=\"" + Display() + "\"></widthlimit>";
  }
  wxString Emoji(const wxString& code) const {
    return "<img width=15 height=15 src=\"" + Res("emoji/v/") + code + ".gif\">";
  }
  // A record with the picture of the fixture at the given position.
  RecordFields WithPicture(const wxString& position, const wxString& diary) const {
    RecordFields f;
    f.diary = diary;
    f.position = position;
    f.image = "20190901_1042_lin.png";
    f.imageorg = "20190901_1042_org.png";
    return f;
  }
  // The Toki body with no keywords and no moon line is just the tables, which shows the split.
  wxString Tables(const RecordFields& f) const {
    return View().BuildTokiBody(Record(f), Lines({"VIEW_MOON_AGE=NULL"}));
  }
};

// Without a picture the split shows nothing: the text stands as written, its end set off by a
// line feed. Where the split cuts shows in a record with a picture at C: four short lines, then
// the case's text, whose first display line is the fifth and last one above the picture, and
// whatever follows it goes into the second table.
TEST_F(ViewBodiesTest, LineSplitWithoutPicture) {
  const wxString a = "a";
  const wxString fourLines = Repeat("x" + BS(), 4);
  const wxString fourLinesHtml = Repeat("x<br>", 4);
  struct Case {
    const char* what;
    wxString diary;
    wxString fifthLine;  // the fifth display line, above the picture
    wxString below;      // the lines after it, in the second table ("" for none)
  };
  const std::vector<Case> cases = {
      {"73 columns fit one line", Repeat(a, 73), Repeat(a, 73) + "\n", ""},
      {"the 74th column ends the line, and the text's end adds an empty one", Repeat(a, 74), Repeat(a, 74), "\n"},
      {"80 columns", Repeat(a, 80), Repeat(a, 74), Repeat(a, 6) + "\n"},
      {"wide characters count two", Repeat(U8("日"), 40), Repeat(U8("日"), 37), Repeat(U8("日"), 3) + "\n"},
      {"an emoji tag counts one column and is never cut", Repeat(a, 72) + "_[v388]_bb",
       Repeat(a, 72) + Emoji("v388") + "b", "b\n"},
      {"a stored line break stays at its line's end", "ab" + BS() + "cd", "ab<br>", "cd\n"},
      {"a text ending in a line break gets an empty last line", "ab" + BS(), "ab<br>", "\n"},
      {"an unclosed tag at the end moves as one unit", "x_[v3", "x" + Emoji("v3").BeforeLast('.') + "\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFields whole;
    whole.diary = fourLines + c.diary;
    const wxString lines = fourLinesHtml + c.fifthLine + c.below;
    EXPECT_EQ(Tables(whole), kT + lines + (lines.EndsWith("\n") ? "" : "\n") + kTE);
    const wxString second = c.below.empty() ? wxString() : kT + c.below + kTE;
    EXPECT_EQ(Tables(WithPicture("C", whole.diary)),
              kPT + fourLinesHtml + c.fifthLine + "<p></p>" + LinkedPicture() + kTE + second);
  }
  RecordFields empty;
  EXPECT_EQ(Tables(empty), kT + kTE) << "an empty text has no lines";
  RecordFields twoLetters;
  twoLetters.diary = "ab_[v388]_cd";
  EXPECT_EQ(Tables(twoLetters), kT + "ab" + Emoji("v388") + "cd\n" + kTE) << "two letters, a tag and two letters";
  RecordFields sevenLines;
  sevenLines.diary = Repeat(a + BS(), 7) + "z";
  EXPECT_EQ(Tables(sevenLines), kT + Repeat("a<br>", 7) + "z\n" + kTE) << "no picture: all lines in the first table";
}

TEST_F(ViewBodiesTest, LineSplitBesideAndBelowAPicture) {
  const wxString a = "a";
  // Beside a picture at L or R the first ten lines end beyond 44 columns, later ones beyond 73.
  const wxString diary = Repeat(a, 10 * 45) + Repeat(a, 80);
  // The tables show the text as written: the split adds nothing where it cuts.
  const wxString first = Repeat(a, 10 * 45);
  const wxString later = Repeat(a, 80) + "\n";
  EXPECT_EQ(Tables(WithPicture("L", diary)),
            kPictureLeft + LinkedPicture() + "</td><td>" + first + kTE + kT + later + kTE);
  EXPECT_EQ(Tables(WithPicture("R", diary)),
            kPT + first + kPictureRight + LinkedPicture() + kTE + kT + later + kTE);
  EXPECT_EQ(Tables(WithPicture("L", Repeat(U8("日"), 30))),
            kPictureLeft + LinkedPicture() + "</td><td>" + Repeat(U8("日"), 30) + "\n" + kTE);

  // At C: five lines of 73 columns, the picture after them, the rest in the second table.
  const wxString sixLines = Repeat(Repeat(a, 3) + BS(), 5) + "zz";
  EXPECT_EQ(Tables(WithPicture("C", sixLines)),
            kPT + Repeat("aaa<br>", 5) + "<p></p>" + LinkedPicture() + kTE + kT + "zz\n" + kTE);
  // Any position other than L and R puts the picture below the first lines.
  EXPECT_EQ(Tables(WithPicture("", "x")), kPT + "x\n<p></p>" + LinkedPicture() + kTE);

  // Eleven short lines beside a picture at L: ten beside it, the eleventh below with the link.
  RecordFields f = WithPicture("L", Repeat("l" + BS(), 10) + "end");
  f.hyperlink = "1" + BS() + "Site" + BS() + "https://example.org/" + BS() + VT();
  const wxString link = "<br><a href=\"https://example.org/\">Site</a>\n";
  EXPECT_EQ(Tables(f), kPictureLeft + LinkedPicture() + "</td><td>" + Repeat("l<br>", 10) + kTE + kT + "end\n" + link + kTE);

  // An empty text beside a picture: the picture block and the link line.
  f.diary.clear();
  EXPECT_EQ(Tables(f), kPictureLeft + LinkedPicture() + "</td><td>" + link + kTE);
}

namespace {

// Columns as the line split counts them: 1 for a character below 128, 2 for any other.
int Columns(const wxString& text) {
  int count = 0;
  for (wxUniChar c : text) count += c.GetValue() < 128 ? 1 : 2;
  return count;
}

}  // namespace

// Where the last line beside a picture ends inside a word and the line holds a blank, the cut
// moves back to that blank and the word goes below whole; text without a blank there, or a cut
// that falls between words, keeps today's cut. Each row's tenth line is exactly 45 columns, so
// its end is where the split cuts; nine short lines stand before it.
TEST_F(ViewBodiesTest, TheTextBesideAPictureEndsBetweenWords) {
  const wxString nine = Repeat("l" + BS(), 9);
  const wxString nineHtml = Repeat("l<br>", 9);
  struct Case {
    const char* what;
    wxString tenth;    // the tenth display line, 45 columns
    wxString rest;     // the text after it
    wxString beside;   // the tenth line as the table beside the picture shows it
    wxString below;    // the second table's text
  };
  const wxString link = "<a href=\"https://example.org/\">";
  const std::vector<Case> cases = {
      {"a word cut after its first letter", "We talked about everything that happened in t", "he garden.",
       "We talked about everything that happened in ", "the garden."},
      {"a long word before the cut one stays beside", "He wrote some very uncharacteristically verbo",
       "se sentences.", "He wrote some very uncharacteristically ", "verbose sentences."},
      {"the word goes below with the rest of the text", "In the morning we drank a cup of hot coffee w",
       "ind and talked.", "In the morning we drank a cup of hot coffee ", "wind and talked."},
      {"several blanks stay beside", "We walked along the river   and saw the boats",
       "ide.", "We walked along the river   and saw the ", "boatside."},
      {"a blank at the very start of the line", " " + Repeat("x", 44), "yz more.", " ",
       Repeat("x", 44) + "yz more."},
      {"a line without a blank keeps the cut", Repeat("x", 45), "yz more.", Repeat("x", 45), "yz more."},
      {"a cut after a blank is between words", Repeat("x", 44) + " ", "garden.", Repeat("x", 44) + " ", "garden."},
      {"a cut before a blank is between words", Repeat("x", 45), " garden.", Repeat("x", 45), " garden."},
      {"a blank inside a tag is no blank of the text", "xyzw<a href=\"https://example.org/\">uncharacte",
       "ristically</a>", "xyzw" + link + "uncharacte", "ristically</a>"},
      {"markup before the word stays beside", "Tea at <b>Blue</b> <a href=\"blue\">Harbour caf", "e</a> today.",
       "Tea at <b>Blue</b> <a href=\"blue\">Harbour ", "cafe</a> today."},
      {"a word through inline markup is one word", "We met at the old lighthouses, <b>every</b>bo",
       "dy else.", "We met at the old lighthouses, ", "<b>every</b>body else."},
      {"a cut inside a tag goes before the tag", "We walked along and then we sat down by <a hr",
       "ef=\"https://example.org/\">here</a>.", "We walked along and then we sat down by ",
       link + "here</a>."},
      {"a cut inside a quoted attribute value goes before the tag", "We walked down the river and sat <a title=\"1>",
       "0\" href=\"x\">here</a>.", "We walked down the river and sat ", "<a title=\"1>0\" href=\"x\">here</a>."},
      {"a cut inside a comment goes before the comment", "We talked by the fire <!-- it was a<b and b>c",
       " -->all night.", "We talked by the fire ", "<!-- it was a<b and b>c -->all night."},
      {"a \"<\" that closes no tag is text", "We compared all the numbers and saw x<y was t", "rue.",
       "We compared all the numbers and saw x<y was ", "true."},
      {"a cut inside an entity goes before the word", "Lunch with all the old neighbours, and Tom&am",
       "p;Jerry.", "Lunch with all the old neighbours, and ", "Tom&amp;Jerry."},
      {"Japanese is cut between two characters", U8("今日は 朝から雨が降っていたので駅まで歩いた。"),
       U8("後で友人に会った。"), U8("今日は 朝から雨が降っていたので駅まで歩いた。"), U8("後で友人に会った。")},
      {"an English word in Japanese text goes below whole", U8("今日は朝から雨が降っていたので駅まで") + " coffee w",
       "ind.", U8("今日は朝から雨が降っていたので駅まで") + " coffee ", "wind."},
      {"a word next to a Japanese character may be cut there", U8("今日は朝から雨が降っていたので駅まで") + " espresso",
       U8("を飲んだ。"), U8("今日は朝から雨が降っていたので駅まで") + " espresso", U8("を飲んだ。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Columns(c.tenth), 45);
    const wxString expected = kPictureLeft + LinkedPicture() + "</td><td>" + nineHtml + c.beside + kTE + kT + c.below + "\n" + kTE;
    EXPECT_EQ(Tables(WithPicture("L", nine + c.tenth + c.rest)).utf8_string(), expected.utf8_string());
  }

  // A tenth line shorter than 44 columns ends at the writer's line break: nothing is cut.
  EXPECT_EQ(Tables(WithPicture("R", nine + "short line" + BS() + "next words")),
            kPT + nineHtml + "short line<br>" + kPictureRight + LinkedPicture() + kTE + kT + "next words\n" + kTE);
  // Above a picture at C the fifth line of 73 columns ends the text above it the same way.
  const wxString fifth = "We sat in the garden for a long while and talked about the weather and a w";
  ASSERT_EQ(Columns(fifth), 74);
  EXPECT_EQ(Tables(WithPicture("C", Repeat("l" + BS(), 4) + fifth + "ind.")),
            kPT + Repeat("l<br>", 4) + fifth.BeforeLast(' ') + " <p></p>" + LinkedPicture() + kTE + kT + "wind.\n" +
                kTE);

  // Every layout writes its body by the same split: the diary viewers, the Toki viewer, the memo's preview.
  RecordFields f = WithPicture("L", nine + cases[0].tenth + cases[0].rest);
  f.hyperlink = "1" + BS() + "Site" + BS() + "https://example.org/" + BS() + VT();
  const wxString record = Record(f);
  const wxString split = nineHtml + cases[0].beside + kTE + kT + "the garden.\n<br>" + link + "Site</a>\n" + kTE;
  View view;
  EXPECT_NE(view.BuildDiaryBody(record).Find(split), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiDiaryBody(record).Find(split), wxNOT_FOUND);
  EXPECT_NE(view.BuildTokiBody(record, Lines({})).Find(split), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiTokiBody(record, Lines({}), "D").Find(split), wxNOT_FOUND);
  // The stored text is the record's own: the split only decides where it is shown.
  EXPECT_EQ(view.GetRecordField(record, "diary"), f.diary);
}

TEST_F(ViewBodiesTest, MissingPictureFileGivesTheLayoutWithoutPicture) {
  RecordFields f = WithPicture("L", Repeat("l" + BS(), 7) + "end");
  f.image = "20190901_9999_lin.png";
  // Five lines of 73 columns first; the name being set still sends the rest to the second table.
  EXPECT_EQ(Tables(f), kT + Repeat("l<br>", 5) + kTE + kT + "l<br>l<br>end\n" + kTE);
}

TEST_F(ViewBodiesTest, PictureFieldsThatAreNoPlainFileNamesNeverReachThePage) {
  RecordFields none = WithPicture("L", "text");
  none.image.clear();
  none.imageorg.clear();
  const wxString withoutPicture = Tables(none);
  // A display name that leaves the picture folder: the record shows no picture at all.
  for (const char* image : {"../../../../kestrum.cfg", "../img/20190901_1042_lin.png", "/etc/passwd",
                            "sub/20190901_1042_lin.png", "..\\x.png", ".."}) {
    SCOPED_TRACE(image);
    RecordFields f = WithPicture("L", "text");
    f.image = image;
    EXPECT_EQ(Tables(f), withoutPicture);
  }
  // An original that leaves it: the picture is shown, but links nowhere.
  for (const char* original : {"../../../../kestrum.cfg", "/etc/passwd", ""}) {
    SCOPED_TRACE(original);
    RecordFields f = WithPicture("L", "text");
    f.imageorg = original;
    EXPECT_EQ(Tables(f), kPictureLeft + "<div align=\"center\">" + Fitted() + "</div></td><td>text\n" + kTE);
  }
}

TEST_F(ViewBodiesTest, OlderRecordWithoutPictureLinkShowsThePlainPicture) {
  const wxString bel(wxUniChar(0x0007));
  // Format 4: id, time, weather, diary, position, image, title, key, hyperlink, linkphoto, imageorg.
  const wxString record = "4" + bel + "7" + bel + "2019/09/01 (Sun) 15:04:05" + bel + bel + "old" + bel + "R" +
                          bel + "20190901_1042_lin.png" + bel + "D" + bel + bel + bel + "False" + bel +
                          "20190901_1042_org.png" + bel;
  EXPECT_EQ(View().BuildTokiBody(record, Lines({"VIEW_MOON_AGE=NULL"})),
            kPT + "old\n" + kPictureRight + "<div align=\"center\">" + Fitted() + "</div>" + kTE);
}

TEST_F(ViewBodiesTest, StagedPictureIsFoundInTheWorkingFolderExceptByTheDiaryBody) {
  WritePicture(m_program.Abs("memo1_dia.jpg"), 20, 20);
  RecordFields f = WithPicture("L", "x");
  f.image = "memo1_dia.jpg";
  f.imageorg = "memo1_org.jpg";
  const wxString staged = "<div align=\"center\"><a href=\"" + m_program.Abs("memo1_org.jpg") + "\"><widthlimit max=20><img width=\"100%\" src=\"" +
                          m_program.Abs("memo1_dia.jpg") + "\"></widthlimit></a></div>";
  View view;
  const wxString record = Record(f);
  EXPECT_NE(view.BuildTokiBody(record, wxArrayString()).Find(staged), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiTokiBody(record, wxArrayString(), "L").Find(staged), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiDiaryBody(record).Find(staged), wxNOT_FOUND);
  EXPECT_EQ(view.BuildDiaryBody(record).Find("<img"), wxNOT_FOUND);
}

TEST_F(ViewBodiesTest, BackslashBecomesYenSignInTheTextOnly) {
  RecordFields f;
  f.diary = "C:\\dir";
  f.key = "a\\b" + VT();
  const wxString record = Record(f);
  const wxString yen = U8("C:￥dir");
  View view;
  EXPECT_NE(view.BuildTokiBody(record, wxArrayString()).Find(yen), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiTokiBody(record, wxArrayString(), "L").Find(yen), wxNOT_FOUND);
  EXPECT_NE(view.BuildDiaryBody(record).Find("C:\\dir"), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiDiaryBody(record).Find("C:\\dir"), wxNOT_FOUND);
  EXPECT_NE(view.BuildDiaryBody(record).Find("(a\\b )"), wxNOT_FOUND);

  SetLanguage("ja_JP");
  EXPECT_NE(view.BuildDiaryBody(record).Find(yen), wxNOT_FOUND);
  EXPECT_NE(view.BuildMultiDiaryBody(record).Find(yen), wxNOT_FOUND);
  EXPECT_NE(view.BuildDiaryBody(record).Find("(a\\b )"), wxNOT_FOUND);
}

TEST_F(ViewBodiesTest, EachVariantInFull) {
  RecordFields f = WithPicture("L", "Hello" + BS() + "world _[v400]_");
  f.theme = "Trip";
  f.key = "walk" + VT() + "sea" + VT();
  f.hyperlink = "0" + BS() + "Map" + BS() + "https://example.org/map" + BS() + VT();
  const wxString record = Record(f);
  const wxString text = "Hello<br>world " + Emoji("v400") + "\n";
  const wxString link = "<a href=\"https://example.org/map\">Map</a>\n";
  const wxString keys = "&nbsp;(walk sea )&nbsp;";
  const wxString themed = "\n<b>Trip</b>\n" + text;
  const wxString moon = "age of the moon:0";  // 2019/09/01
  View view;

  EXPECT_EQ(view.BuildDiaryBody(record), kTimeLine + "&nbsp;&nbsp;" + keys + "<b>&nbsp;&nbsp;15:04:05</b>" +
                                             kTimeLineEnd + kPictureLeft + LinkedPicture() + "</td><td>" + text + link + kTE);
  EXPECT_EQ(view.BuildMultiDiaryBody(record), kTimeLine + "&nbsp;&nbsp;" + keys + "<b>&nbsp;&nbsp;15:04:05</b>" +
                                                  kTimeLineEnd + kPictureLeft + LinkedPicture() + "</td><td>" + themed + link +
                                                  kTE);
  const wxArrayString textMoon = Lines({"VIEW_MOON_AGE=Text"});
  EXPECT_EQ(view.BuildTokiBody(record, textMoon),
            kPictureLeft + LinkedPicture() + "</td><td>" + text + link + kTE + kSmall + keys + moon + kSmallEnd);
  for (const char* mode : {"D", ""}) {
    EXPECT_EQ(view.BuildMultiTokiBody(record, textMoon, mode),
              kPictureLeft + LinkedPicture() + "</td><td>" + themed + link + kTE + kSmall + keys + moon + kSmallEnd)
        << mode;
  }
  for (const char* mode : {"L", "X", "d"}) {
    EXPECT_EQ(view.BuildMultiTokiBody(record, textMoon, mode),
              kPictureLeft + LinkedPicture() + "</td><td>" + text + link + kTE + kSmall + keys + moon + kSmallEnd)
        << mode;
  }
}

// A diary body whose picture stands centred below its first lines keeps its time line, those lines
// and the picture together for a print (<keeptogether>), the text below the picture outside; a
// picture beside the text, a picture not shown and a Toki body (whose heading is no part of it)
// have none. Each row the position, whether the picture file is there, the body, and the reason.
TEST_F(ViewBodiesTest, ACentredPictureIsKeptTogetherWithItsTimeLine) {
  const wxString sixLines = Repeat("aaa" + BS(), 5) + "zz";
  const wxString time = kTimeLine + "<b>&nbsp;&nbsp;15:04:05</b>" + kTimeLineEnd;
  const wxString above = Repeat("aaa<br>", 5);
  const wxString below = kT + "zz\n" + kTE;
  const struct Case {
    const char* reason;
    wxString position;
    bool shown;
    bool toki;
    wxString body;
  } cases[] = {
      {"centred: the time line, the lines above and the picture", "C", true, false,
       "<keeptogether>" + time + kPT + above + "<p></p>" + LinkedPicture() + kTE + "</keeptogether>" + below},
      {"any position but L and R is centred (below ten lines, as beside a picture)", "", true, false,
       "<keeptogether>" + time + kPT + above + "zz\n<p></p>" + LinkedPicture() + kTE + "</keeptogether>"},
      {"beside the text: level with the lines already", "L", true, false,
       time + kPictureLeft + LinkedPicture() + "</td><td>" + Repeat("aaa<br>", 5) + "zz\n" + kTE},
      {"no picture file: nothing to keep", "C", false, false, time + kT + above + kTE + below},
      {"a Toki body has no heading of its own", "C", true, true, kPT + above + "<p></p>" + LinkedPicture() + kTE + below},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    if (!c.shown) wxRemoveFile(Display());
    const wxString record = Record(WithPicture(c.position, sixLines));
    EXPECT_EQ((c.toki ? Tables(WithPicture(c.position, sixLines)) : View().BuildDiaryBody(record)).utf8_string(),
              c.body.utf8_string());
    if (!c.shown) WritePicture(Display(), 40, 30);
  }
}

TEST_F(ViewBodiesTest, KeywordTimeAndMoonLines) {
  RecordFields plain;
  plain.diary = "x";
  RecordFields keyed = plain;
  keyed.key = "k" + VT();
  View view;
  // The diary bodies always have the time line, with or without keywords.
  EXPECT_EQ(view.BuildDiaryBody(Record(plain)), kTimeLine + "<b>&nbsp;&nbsp;15:04:05</b>" + kTimeLineEnd + kT + "x\n" + kTE);
  // An empty theme still opens and closes the bold text.
  EXPECT_EQ(view.BuildMultiDiaryBody(Record(plain)),
            kTimeLine + "<b>&nbsp;&nbsp;15:04:05</b>" + kTimeLineEnd + kT + "\n<b></b>\nx\n" + kTE);

  const wxString tables = kT + "x\n" + kTE;
  const wxString keys = "&nbsp;(k )&nbsp;";
  const wxString picture = "<img src=\"" + Res("moon/moon00.png") + "\">";
  struct Case {
    const RecordFields* record;
    wxArrayString lines;
    wxString tail;
  };
  const std::vector<Case> cases = {
      {&plain, Lines({"VIEW_MOON_AGE=NULL"}), ""},
      {&keyed, Lines({"VIEW_MOON_AGE=NULL"}), kSmall + keys + kSmallEnd},
      {&keyed, Lines({"VIEW_MOON_AGE=IMAGE"}), kSmall + keys + picture + kSmallEnd},
      {&plain, Lines({"VIEW_MOON_AGE=Img"}), kSmall + picture + kSmallEnd},
      // A missing or unknown mode is not "NULL": the line stands, empty.
      {&plain, wxArrayString(), kSmall + kSmallEnd},
      {&plain, Lines({"VIEW_MOON_AGE=null"}), kSmall + kSmallEnd},
      {&keyed, wxArrayString(), kSmall + keys + kSmallEnd},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.BuildTokiBody(Record(*c.record), c.lines), tables + c.tail);
    EXPECT_EQ(view.BuildMultiTokiBody(Record(*c.record), c.lines, "L"), tables + c.tail);
  }
}

}  // namespace
