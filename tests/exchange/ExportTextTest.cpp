// The export text of each format, its variables and the native lines, against the exact texts.

#include "ExchangeFixture.h"
#include "exchange/ExportWriter.h"
#include "exchange/ExchangeFormats.h"

namespace {

// One parametrized case: the failure message, the format name, the records to export, the exact
// expected text, and the output path. An empty path gives the preview text; a written file's path
// changes the HTML picture source. For example, "/out/d.htm" puts "d_htm_file/" in front of the
// picture name.
struct TextCase {
  const char* reason;
  const char* format;
  std::vector<Rec> records;
  std::string expected;
  const char* outputPath = "";
};

ExportOptions Format(const char* name) {
  ExportOptions options;
  options.formatName = name;
  return options;
}

// Does the same as Records from the fixture, but takes a vector. TextCase has to store its
// records, and an initializer_list cannot be kept as a member.
wxArrayString Lines(const std::vector<Rec>& recs) {
  wxArrayString lines;
  for (const Rec& rec : recs) lines.Add(rec.Line());
  return lines;
}

// Differs from the default Rec in every field the formats print. Each format's expected text
// therefore shows which fields it writes, and in what order.
Rec Second() {
  Rec rec;
  rec.id = "1002";
  rec.time = "2019/09/13 (金) 21:00:00";
  rec.weather = "Cloud";
  // The '~' becomes the diary line break. With the return option off, the Simple and List formats
  // drop it, so the expected diary reads "xy".
  rec.diary = "x~y";
  // Each keyword ends with its '^' mark. In the expected texts they come out as "k1 k2 ", with a
  // blank after each keyword, the last one included.
  rec.key = "k1^k2^";
  rec.imageorg = "20190913_1002_org.jpg";
  return rec;
}

class ExportTextTest : public ExchangeDiaryTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ExportTextTest, BuildsTheFormatsText) {
  const TextCase& c = GetParam();
  // BuildExportText is called with no picture folder and no left-out counter. It only returns the
  // text and writes nothing.
  const wxString text = BuildExportText(Format(c.format), Lines(c.records), c.outputPath);
  EXPECT_EQ(text, RecordText(c.expected)) << c.reason;
}

// kDay1 is the default Rec's time and kDay2 is Second's time. The expected texts show that the
// stored time string is written unchanged at the start of each record.
const char kDay1[] = "2019/09/12 (木) 08:05:00";
const char kDay2[] = "2019/09/13 (金) 21:00:00";

// Joins the parts in order, so expected texts can mix the day constants with literal pieces.
std::string S(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

// Tests are named case0, case1 and so on by their position. Inserting a case in the middle renames
// every case after it. Worked example: Simple-3 writes the original picture after the diary. The
// default Rec has none, so its record ends "AB\n\n\n", with an empty picture line before the blank
// line.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportTextTest,
    ::testing::Values(
        TextCase{"date, weather label, diary without its line break", "Simple-1", {Rec{}},
                 S({kDay1, "\n晴れ\nAB\n\n"})},
        TextCase{"records follow each other in order", "Simple-1", {Rec{}, Second()},
                 S({kDay1, "\n晴れ\nAB\n\n", kDay2, "\n曇り\nxy\n\n"})},
        TextCase{"date and weather on one line", "Simple-2", {Rec{}, Second()},
                 S({kDay1, " 晴れ\nAB\n\n", kDay2, " 曇り\nxy\n\n"})},
        TextCase{"original picture after the diary, empty when none", "Simple-3", {Rec{}, Second()},
                 S({kDay1, "\n晴れ\nAB\n\n\n", kDay2, "\n曇り\nxy\n20190913_1002_org.jpg\n\n"})},
        TextCase{"Simple-4", "Simple-4", {Second()}, S({kDay2, " 曇り\nxy\n20190913_1002_org.jpg\n\n"})},
        TextCase{"picture and keywords (each followed by a blank) before the diary", "Simple-5", {Second()},
                 S({kDay2, "\n曇り\n20190913_1002_org.jpg\nk1 k2 \nxy\n\n"})},
        TextCase{"one line per record", "List-semicolon", {Rec{}, Second()},
                 S({kDay1, ";晴れ;;;AB;\n", kDay2, ";曇り;20190913_1002_org.jpg;k1 k2 ;xy;\n"})},
        TextCase{"a comma inside a field is written unchanged", "List-comma", {[] { Rec r; r.diary = "a,b"; return r; }()},
                 S({kDay1, ",晴れ,,,a,b,\n"})},
        TextCase{"key=value lines", "List-equal", {Second()},
                 S({"date=", kDay2, "\nweather=曇り\nimage=20190913_1002_org.jpg\nkeyword=k1 k2 \ndiary=xy\n"})},
        TextCase{"an unknown weather code gives an empty label", "Simple-2", {[] { Rec r; r.weather = "Hail"; return r; }()},
                 S({kDay1, " \nAB\n\n"})},
        TextCase{"HTML without an original picture takes the row without a picture cell", "HTML",
                 {[] { Rec r; r.diary = "1<2"; return r; }()},
                 S({"<h4>", kDay1, " 晴れ</h4>\n<table><tr><td>1&lt;2\n</td><td></td></tr></table>\n<hr>\n"})},
        TextCase{"HTML picture in the preview: no folder prefix", "HTML", {Second()},
                 S({"<h4>", kDay2, " 曇り</h4>\n<table><tr><td>xy\n</td><td><img src=\"20190913_1002_org.jpg\">\n",
                    "</td></tr></table>\n<hr>\n"})},
        TextCase{"HTML picture of a written file: its picture folder in front", "HTML", {Second()},
                 S({"<h4>", kDay2, " 曇り</h4>\n<table><tr><td>xy\n</td><td><img src=\"d_htm_file/20190913_1002_org.jpg\">\n",
                    "</td></tr></table>\n<hr>\n"}),
                 "/out/d.htm"},
        TextCase{"a format that is not in the table writes nothing", "Simple-9", {Rec{}}, ""},
        TextCase{"no records, no text", "Simple-1", {}, ""},
        TextCase{"native: the id loses its ID: mark, marks and codes stay as stored", "Tavimor-Format",
                 {[] { Rec r; r.id = "ID:0012"; r.diary = "A~B"; r.key = "k1^"; r.image = "a_lin.jpg";
                       // In the native line, the display and original pictures stay separate
                       // fields. The hyperlink keeps its stored marks. The "ID:" prefix is
                       // stripped, so "ID:0012" becomes "5|0012|…".
                       r.imageorg = "a_org.jpg"; r.hyperlink = "~n~t~"; return r; }()},
                 S({"5|0012|", kDay1, "|Sun|theme|A~B|k1^|L|a_lin.jpg|a_org.jpg|~n~t~|\n"})}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return "case" + std::to_string(info.index); });

// A "List" line writes a weather, picture or keyword field that holds its separator, or begins with a
// double quote, in double quotes with each quote in it doubled, as spreadsheets write such a field;
// every other field stands as it is, the date and the diary always (the diary, the last field, is
// read up to the line's end), so that a line without such a field is written as it always was. The
// English weather labels hold commas.
TEST_F(ExchangeDiaryTest, AListLineQuotesTheFieldsThatHoldItsSeparator) {
  // The English interface language, held for this test's scope, gives the weather labels in the
  // expected texts. Under it, the default "Sun" reads "Mostly Sunny" and "Sun_then_Cloud" reads
  // "Sunny, then cloudy".
  const InterfaceLanguage english(m_program.Abs("share/tavimor/locale"), "en");
  // Builds a default Rec and applies one change to it. Each case therefore states only the fields
  // that differ from the default.
  const auto with = [](auto change) {
    Rec rec;
    change(rec);
    return rec;
  };
  const struct {
    const char* format;
    Rec rec;
    std::string expected;
    const char* why;
  } cases[] = {
      {"List-comma", with([](Rec& r) { r.weather = "Sun_then_Cloud"; }), S({kDay1, ",\"Sunny, then cloudy\",,,AB,\n"}),
       "a label with a comma"},
      {"List-semicolon", with([](Rec& r) { r.weather = "Sun_then_Cloud"; }), S({kDay1, ";Sunny, then cloudy;;;AB;\n"}),
       "the other separator is no reason"},
      {"List-comma", with([](Rec& r) { r.weather = "Cloud_part_Rain"; }), S({kDay1, ",Cloudy and rainy,,,AB,\n"}),
       "a label of words without the separator"},
      {"List-comma", with([](Rec& r) { r.key = "Tokyo, Japan^k2^"; }), S({kDay1, ",Mostly Sunny,,\"Tokyo, Japan k2 \",AB,\n"}),
       "a keyword with a comma"},
      {"List-semicolon", with([](Rec& r) { r.key = "a;b^"; }), S({kDay1, ";Mostly Sunny;;\"a;b \";AB;\n"}),
       "a keyword with a semicolon"},
      {"List-comma", with([](Rec& r) { r.key = "\"q\"^"; }), S({kDay1, ",Mostly Sunny,,\"\"\"q\"\" \",AB,\n"}),
       "keywords that begin with a quote: quoted, the quotes doubled"},
      {"List-comma", with([](Rec& r) { r.key = "x\"y^"; }), S({kDay1, ",Mostly Sunny,,x\"y ,AB,\n"}),
       "a quote inside a field is no reason"},
      {"List-comma", with([](Rec& r) { r.imageorg = "a\"b,c.jpg"; }), S({kDay1, ",Mostly Sunny,\"a\"\"b,c.jpg\",,AB,\n"}),
       "a picture name with a comma and a quote"},
      {"List-comma", with([](Rec& r) { r.diary = "\"x\", y"; }), S({kDay1, ",Mostly Sunny,,,\"x\", y,\n"}),
       "the diary stands as it is"},
      {"List-semicolon", with([](Rec& r) { r.key = "k1^k2^"; r.imageorg = "p.jpg"; }),
       S({kDay1, ";Mostly Sunny;p.jpg;k1 k2 ;AB;\n"}), "nothing to quote: the line as it always was"},
      {"Simple-5", with([](Rec& r) { r.key = "Tokyo, Japan^"; r.weather = "Sun_then_Cloud"; }),
       S({kDay1, "\nSunny, then cloudy\n\nTokyo, Japan \nAB\n\n"}), "no other format quotes"},
      {"List-equal", with([](Rec& r) { r.key = "\"q\"^"; r.weather = "Sun_then_Cloud"; }),
       S({"date=", kDay1, "\nweather=Sunny, then cloudy\nimage=\nkeyword=\"q\" \ndiary=AB\n"}), "nor List-equal"},
  };
  // Each record is exported alone with an empty output path. The UTF-8 bytes are compared so that
  // the labels with non-ASCII text match exactly.
  for (const auto& c : cases) {
    EXPECT_EQ(BuildExportText(Format(c.format), Records({c.rec}), "").utf8_string(), Bytes(c.expected)) << c.why;
  }
}

// Marks in the expected texts are written readably as well.
TEST_F(ExchangeDiaryTest, NativeLinesComeFromOlderTagsToo) {
  // Lines with the older tags 4 and 1 must come out as tag 5 lines in the tag 5 field order.
  wxArrayString older;
  // The tag 4 field order matches the template checked below: id, time, weather, diary, position,
  // image, style, key, hyperlink, linkphoto, orgimage. The output keeps each value in its tag 5
  // place, leaves the theme empty, and drops "T" and "True".
  older.Add(RecordText("4|ID:0012|2010/01/02 (土) 10:00:00|Rain|A~B|C|x_lin.jpg|T|k^|~n~t~|True|x_org.jpg|"));
  // A tag 1 line has a single picture, p.jpg. The output uses it as both the display and the
  // original picture, and leaves the theme, keywords and hyperlink empty.
  older.Add(RecordText("1|0007|2008/05/05 (月) 01:02:03|Sun|old|L|p.jpg|T|"));
  const wxString text = BuildExportText(Format("Tavimor-Format"), older, "");
  EXPECT_EQ(text, RecordText("5|0012|2010/01/02 (土) 10:00:00|Rain||A~B|k^|C|x_lin.jpg|x_org.jpg|~n~t~|\n"
                        "5|0007|2008/05/05 (月) 01:02:03|Sun||old||L|p.jpg|p.jpg||\n"));
}

// The carriage-return text and the wrapping of the "Simple" diary.
struct DiaryCase {
  const char* reason;
  const char* format;
  // When true, returnText replaces each diary line break. When false, or when the text is empty,
  // the breaks are removed.
  bool returnCheck;
  const char* returnText;
  bool wrap;
  // Counted in full-width columns. An ASCII letter takes half a column, so width 3 gives a line
  // feed after six letters.
  int width;
  const char* diary;
  const char* expectedDiary;  // the text between the weather line and the record's end
};

class ExportDiaryTextTest : public ExchangeDiaryTest, public ::testing::WithParamInterface<DiaryCase> {};

TEST_P(ExportDiaryTextTest, DiaryLineBreaksAndWrapping) {
  const DiaryCase& c = GetParam();
  ExportOptions options = Format(c.format);
  options.returnCheck = c.returnCheck;
  options.returnText = c.returnText;
  options.wrap = c.wrap;
  options.wrapWidth = c.width;
  Rec rec;
  rec.diary = c.diary;
  const wxString text = BuildExportText(options, Records({rec}), "");
  // Only Simple-1 and List-semicolon are laid out here. Any other format falls into the List
  // branch, so a case with a new format needs its own prefix and suffix.
  const std::string prefix = std::string(kDay1) + (std::string(c.format) == "Simple-1" ? "\n晴れ\n" : ";晴れ;;;");
  // A Simple-1 record ends with a blank line. A List line ends with the empty field after the
  // diary and then its line feed.
  const std::string suffix = std::string(c.format) == "Simple-1" ? "\n\n" : ";\n";
  EXPECT_EQ(text.utf8_string(), prefix + c.expectedDiary + suffix) << c.reason;
}

// Worked example for "wrapping counts the inserted text": "AB~CD" with "--" becomes "AB--CD". At
// width 2, four half-width units fit on a line, so the break falls after "AB--".
INSTANTIATE_TEST_SUITE_P(
    Variables, ExportDiaryTextTest,
    ::testing::Values(
        DiaryCase{"option off: the breaks go", "Simple-1", false, "<return>", false, 50, "A~B", "AB"},
        DiaryCase{"option on: the text stands for each break", "Simple-1", true, "<return>", false, 50, "A~B~C",
                  "A<return>B<return>C"},
        DiaryCase{"option on with an empty text: the breaks go", "Simple-1", true, "", false, 50, "A~B", "AB"},
        DiaryCase{"width 3: a line feed after six ASCII letters", "Simple-1", false, "", true, 3, "ABCDEFGH",
                  "ABCDEF\nGH"},
        DiaryCase{"width 2: a full-width character counts as two", "Simple-1", false, "", true, 2, "日記ABCD",
                  "日記\nABCD\n"},
        DiaryCase{"wrapping counts the inserted text", "Simple-1", true, "--", true, 2, "AB~CD", "AB--\nCD"},
        DiaryCase{"wrap off: one line", "Simple-1", false, "", false, 3, "ABCDEFGH", "ABCDEFGH"},
        DiaryCase{"a List format is never wrapped", "List-semicolon", false, "", true, 3, "ABCDEFGH", "ABCDEFGH"}),
    [](const ::testing::TestParamInfo<DiaryCase>& info) { return "case" + std::to_string(info.index); });

TEST(ExportFormats, TemplatesPatternsAndPictureFolderNames) {
  // The list has a fixed count and fixed ends. Adding or reordering a format changes these three
  // checks.
  EXPECT_EQ(ExportFormatNames().size(), 11u);
  EXPECT_EQ(ExportFormatNames()[0], "Simple-1");
  EXPECT_EQ(ExportFormatNames()[10], "Tavimor-Format");
  // Simple-5 places the original picture and the keywords before the diary. This matches the
  // expected Simple-5 text in the table above.
  EXPECT_EQ(GetFormatTemplate("Simple-5"), "$date\n$weather\n$orgimage\n$key\n$diary\n\n");
  EXPECT_EQ(GetFormatTemplate("Tavimor-Format"),
            RecordText("4|$id|$date|$weather|$diary|$posi|$image|$style|$key|$hyperlink|$linkphoto|$orgimage|\n"));
  EXPECT_EQ(GetFormatTemplate("HTML_NonImage"), "<h4>$date $weather</h4>\n<table><tr><td>$diary\n</td><td></td></tr></table>\n<hr>\n");
  // Lookups are case-sensitive, and an unknown name gives an empty template. This is why
  // "Simple-9" exported nothing in the table above.
  EXPECT_EQ(GetFormatTemplate("simple-1"), "") << "names compare exactly";
  EXPECT_EQ(GetFormatPattern("List-equal"), "date=%s\nweather=%s\nimage=%s\nkeyword=%s\ndiary=%s\n");
  EXPECT_EQ(GetFormatPattern("Tavimor-Format"), RecordText("4|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n"));
  // Only five values fill the XML pattern. The other dollar names in its template are left as they
  // stand.
  EXPECT_EQ(GetFormatPattern("XML").Freq('%'), 5u) << "$week, $time and the link names are no variables";

  // A value is inserted as it stands, never read for placeholders or variables again.
  wxString out;
  // The three values fill the date, weather and diary slots of the Simple-2 pattern, in that
  // order. The "%s", "$diary" and "100%" inside them stay literal, because filled values are never
  // scanned again.
  FilledPattern(GetFormatPattern("Simple-2")).AppendFilled({"%s", "$diary", "100%"}, out);
  EXPECT_EQ(out, "%s $diary\n100%\n\n");
}

// The picture folder beside an exchange file: where the export writes the pictures and where the
// import looks for them.
TEST(ExchangePictureFolderTest, NameAndPlaceBesideTheFile) {
  // Each case gives a path, the expected folder name, the expected folder path, and the failure
  // message.
  const struct {
    const char* path;
    const char* name;
    const char* folder;
    const char* why;
  } cases[] = {
      {"/out/diary.htm", "diary_htm_file", "/out/diary_htm_file", "the extension's dot too"},
      {"/d/my.diary.txt", "my_diary_txt_file", "/d/my_diary_txt_file", "every dot"},
      {"/out/plain", "plain_file", "/out/plain_file", "no extension"},
      {"d.txt", "d_txt_file", "d_txt_file", "a file of the working folder"},
      {"/d/a\\b.txt", "a\\b_txt_file", "/d/a\\b_txt_file", "a backslash is part of the name here"},
  };
  for (const auto& c : cases) {
    // Every dot of the file's name becomes '_' and "_file" is appended. For example,
    // "/d/my.diary.txt" gives "my_diary_txt_file". Only '/' separates folders in these paths, so a
    // backslash stays part of the name.
    EXPECT_EQ(ExchangePictureFolderName(c.path), c.name) << c.why;
    EXPECT_EQ(ExchangePictureFolder(c.path), c.folder) << c.why;
  }
}

}  // namespace
