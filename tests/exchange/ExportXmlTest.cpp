// The XML export: its exact text, its escaping, the stylesheet, and the file as xmllint and
// xsltproc read it.

#include "ExchangeFixture.h"
#include "engine/RecordFormat.h"
#include "exchange/ExportWriter.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>


namespace {

ExportOptions Xml(const char* encoding = "UTF8") {
  ExportOptions options;
  options.formatName = "XML";
  options.encoding = encoding;
  return options;
}

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\" ?>\n\n"
    "<journal>\n";

TEST_F(ExchangeDiaryTest, XmlOfOneJapaneseRecord) {
  Rec rec;
  rec.diary = "1<2 & 3>2~next";
  rec.key = "a^b^";
  rec.imageorg = "20190912_1001_org.jpg";
  rec.hyperlink = "~Title~https://example.org/~";
  const wxString text = BuildExportText(Xml(), Records({rec}), "/out/my.xml");
  EXPECT_EQ(text.utf8_string(),
            std::string(kHead) +
                "<topic date=\"2019/09/12\" week=\"木\" time=\"08:05:00\">\n"
                "\t<weather>晴れ</weather>\n"
                "\t<diary>1＜2 ＆ 3＞2next</diary>\n"
                "\t<image>my_xml_file/20190912_1001_org.jpg</image>\n"
                "\t<keyword>a,b</keyword>\n"
                "\t<link title=\"Title\">https://example.org/</link>\n"
                "</topic>\n"
                "</journal>\n");
}

TEST_F(ExchangeDiaryTest, XmlOfTwoRecordsEnglishWeekdayAndEmptyFields) {
  Rec english;
  english.time = "2019/09/12 (Thu) 08:05:00";
  english.weather = "";
  english.diary = "";
  Rec second;
  second.time = "2019/09/13 (金) 21:00:00";
  const wxString text = BuildExportText(Xml("CP932"), Records({english, second}), "");
  EXPECT_EQ(text.utf8_string(),
            "<?xml version=\"1.0\" encoding=\"Shift-JIS\" ?>\n"
            "<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\" ?>\n\n<journal>\n"
            "<topic date=\"2019/09/12\" week=\"Thu\" time=\"08:05:00\">\n"
            "\t<weather></weather>\n\t<diary></diary>\n\t<image></image>\n\t<keyword></keyword>\n"
            "\t<link title=\"\"></link>\n</topic>\n"
            "<topic date=\"2019/09/13\" week=\"金\" time=\"21:00:00\">\n"
            "\t<weather>晴れ</weather>\n\t<diary>AB</diary>\n\t<image></image>\n\t<keyword></keyword>\n"
            "\t<link title=\"\"></link>\n</topic>\n"
            "</journal>\n");
  EXPECT_EQ(BuildExportText(Xml(), wxArrayString(), "/out/x.xml"), "") << "no records: no document";
}

TEST_F(ExchangeDiaryTest, XmlOfATimeWrittenWithoutItsWeekdayNamesTheDatesWeekday) {
  Rec bare;
  bare.time = "2026/12/15 07:03:54";  // a Tuesday
  Rec noDate;
  noDate.time = "07:03:54";
  const wxString text = BuildExportText(Xml(), Records({bare, noDate}), "");
  EXPECT_NE(text.Find("<topic date=\"2026/12/15\" week=\"Tue\" time=\"07:03:54\">"), wxNOT_FOUND) << text;
  EXPECT_NE(text.Find("<topic date=\"\" week=\"\" time=\"07:03:54\">"), wxNOT_FOUND)
      << "no date, no weekday to name\n"
      << text;
}

TEST_F(ExchangeDiaryTest, XmlValuesThatNeedEscapingStayWellFormed) {
  Rec rec;
  rec.time = "2019/09/12 (木) 08:05:00";
  rec.diary = "a~b";
  rec.key = "R&D^<tag>^";
  rec.imageorg = "x&y.jpg";
  rec.hyperlink = "~\"quoted\" <name>~https://e.org/?a=1&b=2~";
  ExportOptions options = Xml();
  options.returnCheck = true;  // the default "<return>" would open an element
  const wxString text = BuildExportText(options, Records({rec}), "/out/a&b.xml");
  EXPECT_NE(text.Find("\t<diary>a&lt;return&gt;b</diary>\n"), wxNOT_FOUND) << text;
  EXPECT_NE(text.Find("\t<keyword>R&amp;D,&lt;tag&gt;</keyword>\n"), wxNOT_FOUND) << text;
  EXPECT_NE(text.Find("\t<image>a%26b_xml_file/x%26y.jpg</image>\n"), wxNOT_FOUND) << text;
  EXPECT_NE(text.Find("\t<link title=\"&quot;quoted&quot; &lt;name&gt;\">https://e.org/?a=1&amp;b=2</link>\n"),
            wxNOT_FOUND)
      << text;
}

TEST(ExportStyleSheet, IsTheFixedSixtySevenLines) {
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
      "<xsl:stylesheet version=\"1.0\"\n"
      "\txmlns:xsl = \"http://www.w3.org/1999/XSL/Transform\">\n"
      "\n"
      "<xsl:template match=\"journal\">\n"
      "\t<html>\n\t<head>\n\t<title>diary</title>\n\t</head>\n\t<body>\n"
      "\t\t<xsl:apply-templates />\n"
      "\t</body>\n\t</html>\n</xsl:template>\n"
      "\n"
      "<xsl:template match=\"topic\">\n"
      "\t<p><strong><xsl:value-of select=\"@date\" /> (<xsl:value-of select=\"@week\" />) <xsl:value-of "
      "select=\"@time\" /> <xsl:value-of select=\"weather\" /></strong></p>\n"
      "\t\n\t\n"
      "\t<xsl:choose>\n\t<xsl:when test=\"diary=''\">\n\t</xsl:when>\n\t<xsl:otherwise>\n"
      "\t\t<p><xsl:value-of select=\"diary\" /></p>\n\t</xsl:otherwise>\n\t</xsl:choose>\n"
      "\t\n\t\n"
      "\t<xsl:choose>\n\t<xsl:when test=\"keyword=''\">\n\t</xsl:when>\n\t<xsl:otherwise>\n"
      "\t\t<p>keyword=<xsl:value-of select=\"keyword\" /></p>\n\t</xsl:otherwise>\n\t</xsl:choose>\n"
      "\t\n\t\n"
      "\t<xsl:choose>\n\t<xsl:when test=\"link=''\">\n\t</xsl:when>\n\t<xsl:otherwise>\n"
      "\t\t<p>\n\t\t<a>\n"
      "\t\t\t<xsl:attribute name=\"href\"><xsl:value-of select=\"link\" /></xsl:attribute>\n"
      "\t\t\t<xsl:value-of select=\"link/@title\" />\n"
      "\t\t</a>\n\t\t</p>\n"
      "\t</xsl:otherwise>\n\t</xsl:choose>\n"
      "\t\n\t\n"
      "\t<xsl:choose>\n\t<xsl:when test=\"image=''\">\n\t</xsl:when>\n\t<xsl:otherwise>\n"
      "\t\t<img>\n"
      "\t\t\t<xsl:attribute name=\"width\">200</xsl:attribute>\n"
      "\t\t\t<xsl:attribute name=\"src\"><xsl:value-of select=\"image\" /></xsl:attribute>\n"
      "\t\t</img>\n"
      "\t</xsl:otherwise>\n\t</xsl:choose>\n"
      "\t\n\t\n"
      "\t<hr />\n</xsl:template>\n"
      "\n"
      "</xsl:stylesheet>\n";
  EXPECT_EQ(StyleSheetText().ToStdString(), expected);
  EXPECT_EQ(StyleSheetText().Freq('\n'), 67u);
}

class ExportXmlFileTest : public ExchangeDiaryTest, public ::testing::WithParamInterface<const char*> {};

// Written in either encoding, with values that need escaping, the file is accepted by xmllint and
// the written style.xsl turns it into the page the stylesheet describes.
TEST_P(ExportXmlFileTest, WrittenXmlIsWellFormedAndRendersThroughItsStyleSheet) {
  Rec rec;
  rec.diary = "日記 1<2 & 3>2~R&D";
  rec.key = "旅^<x>^";
  rec.imageorg = "20190912_1001_org.jpg";
  rec.hyperlink = "~A & \"B\"~https://e.org/?a=1&b=2~";
  Rec english;
  english.time = "2019/09/13 (Fri) 07:00:00";
  english.diary = "plain";
  ExportOptions options = Xml(GetParam());
  options.returnCheck = true;
  const wxString path = m_program.Abs("out/journal.xml");
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("out")));
  const ExportOutcome outcome = SaveExport(m_index, options, Records({rec, english}), path);
  ASSERT_TRUE(outcome.written);
  EXPECT_TRUE(outcome.styleSheetWritten);
  EXPECT_EQ(m_program.ReadFile("out/style.xsl"), StyleSheetText().ToStdString());

  std::string output;
  EXPECT_EQ(RunCommand("xmllint --noout " + Quoted(path), output), 0) << output;
  EXPECT_EQ(RunCommand("xmllint --noout " + Quoted(m_program.Abs("out/style.xsl")), output), 0) << output;
  ASSERT_EQ(RunCommand("xsltproc " + Quoted(m_program.Abs("out/style.xsl")) + " " + Quoted(path), output), 0)
      << output;
  EXPECT_NE(output.find("<title>diary</title>"), std::string::npos) << output;
  // The stylesheet's blank between time and weather is a whitespace-only text node: XSLT drops it.
  EXPECT_NE(output.find("<strong>2019/09/12 (木) 08:05:00晴れ</strong>"), std::string::npos) << output;
  EXPECT_NE(output.find("<p>日記 1＜2 ＆ 3＞2&lt;return&gt;R＆D</p>"), std::string::npos) << output;
  EXPECT_NE(output.find("<p>keyword=旅,&lt;x&gt;</p>"), std::string::npos) << output;
  EXPECT_NE(output.find("<a href=\"https://e.org/?a=1&amp;b=2\">A &amp; \"B\"</a>"), std::string::npos) << output;
  EXPECT_NE(output.find("<img width=\"200\" src=\"journal_xml_file/20190912_1001_org.jpg\">"), std::string::npos)
      << output;
  EXPECT_NE(output.find("<strong>2019/09/13 (Fri) 07:00:00晴れ</strong>"), std::string::npos) << output;
  EXPECT_EQ(output.find("keyword=</p>"), std::string::npos) << "an empty keyword block is left out";
}

// The interface language of a diary while it lives: the program's catalogues of that language
// installed, so that record times are written with its weekday words. English texts after it.
class InterfaceLanguage {
 public:
  InterfaceLanguage(const ProgramFolder& program, const char* language) {
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(program.Abs("share/tavimor/locale"));
    translations->SetLanguage(language);
    wxLogNull quiet;
    for (const char* domain : {"engine", "exchange"}) m_loaded = translations->AddCatalog(domain) && m_loaded;
  }
  ~InterfaceLanguage() { wxTranslations::Set(nullptr); }
  InterfaceLanguage(const InterfaceLanguage&) = delete;
  InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
  bool Loaded() const { return m_loaded; }

 private:
  bool m_loaded = true;
};

// A week of records written the way the memo window writes them, under the diary's language, and
// one written earlier under the other language: the page the stylesheet makes shows every record's
// weekday as its time holds it, whatever the language.
TEST_F(ExchangeDiaryTest, XmlPageShowsEachRecordsWeekdayInAnEnglishAndAJapaneseDiary) {
  const struct {
    const char* language;
    const char* weekdays[7];     // Sunday first, as the diary's record times hold them
    const char* otherLanguage;   // a record time written under the other language, shown as it is
  } diaries[] = {
      {"en", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, "2026/12/20 (日) 21:00:00"},
      {"ja", {"日", "月", "火", "水", "木", "金", "土"}, "2026/12/20 (Sun) 21:00:00"},
  };
  for (const auto& diary : diaries) {
    SCOPED_TRACE(diary.language);
    const InterfaceLanguage language(m_program, diary.language);
    ASSERT_TRUE(language.Loaded());
    std::vector<Rec> week;
    for (int day = 13; day <= 19; ++day) {
      Rec rec;
      rec.id = std::to_string(1000 + day);
      rec.time = m_index.FormatDateTimeWithWeekday(wxDateTime(day, wxDateTime::Dec, 2026, 7, 3, 54)).utf8_string();
      rec.weather = "";
      week.push_back(rec);
    }
    Rec other;
    other.time = diary.otherLanguage;
    other.weather = "";
    week.push_back(other);
    wxArrayString records;
    for (const Rec& rec : week) records.Add(rec.Line());

    const wxString path = m_program.Abs(std::string("diary_") + diary.language + ".xml");
    ASSERT_TRUE(SaveExport(m_index, Xml(), records, path).written);
    std::string page;
    ASSERT_EQ(RunCommand("xsltproc " + Quoted(m_program.Abs("style.xsl")) + " " + Quoted(path), page), 0) << page;
    for (int day = 13; day <= 19; ++day) {
      const std::string heading = "<strong>2026/12/" + std::to_string(day) + " (" + diary.weekdays[day - 13] +
                                  ") 07:03:54</strong>";
      EXPECT_NE(page.find(heading), std::string::npos) << heading << "\n" << page;
    }
    EXPECT_NE(page.find(std::string("<strong>") + diary.otherLanguage + "</strong>"), std::string::npos) << page;
    EXPECT_EQ(page.find("()"), std::string::npos) << "no record without its weekday\n" << page;
  }
}

// A record may hold any character a user pasted. XML 1.0 has no form for the control characters
// other than tab and the line breaks, nor for U+FFFE and U+FFFF, not even a character reference:
// they are left out, counted in the export's message, and xmllint and xsltproc read the file.
TEST_P(ExportXmlFileTest, CharactersXmlCannotHoldAreLeftOutAndCounted) {
  // U+0001 to U+001F but the record's own marks (field end, line break), tab and the line ends,
  // which no record field holds; the keyword end stands raw in a diary too.
  wxString controls;
  for (wxChar c = 0x01; c < 0x20; ++c)
    if (c != record::kFieldEnd && c != record::kLineBreak && c != '\t' && c != '\n' && c != '\r') controls << c;
  ASSERT_EQ(controls.length(), 26u);
  const wxString diary = "A" + controls + "\tB" + wxUniChar(0xFFFE) + wxUniChar(0xFFFF) + wxString::FromUTF8("日記");
  Rec rec;
  rec.time = "2019/09/12TIME (木) 08:05:00";  // in an attribute
  rec.diary = "DIARY";
  rec.key = "aKEY^b^";
  rec.hyperlink = "~TitleTITLE~https://e.org/~";  // in an attribute
  wxArrayString records;
  records.Add(rec.Line());
  records[0].Replace("DIARY", diary);
  records[0].Replace("TIME", wxString(wxUniChar(0x1F)));
  records[0].Replace("KEY", wxString(wxUniChar(0x1C)));
  records[0].Replace("TITLE", wxString(wxUniChar(0x01)));
  const int leftOut = 26 + 2 + 3;

  const wxString path = m_program.Abs("controls.xml");
  const ExportOutcome outcome = SaveExport(m_index, Xml(GetParam()), records, path);
  ASSERT_TRUE(outcome.written);
  EXPECT_EQ(outcome.leftOutCharacters, leftOut);
  EXPECT_NE(ExportProblemsText(outcome).Find(wxString::Format("left out: %d", leftOut)), wxNOT_FOUND)
      << ExportProblemsText(outcome);
  int previewLeftOut = 0;
  BuildExportText(Xml(GetParam()), records, "", nullptr, &previewLeftOut);
  EXPECT_EQ(previewLeftOut, leftOut) << "the preview leaves the same out";

  std::string output;
  EXPECT_EQ(RunCommand("xmllint --noout " + Quoted(path), output), 0) << output;
  EXPECT_EQ(XPathString(path, "/journal/topic/diary"), "A\tB" + wxString::FromUTF8("日記"));
  EXPECT_EQ(XPathString(path, "//topic/@date"), "2019/09/12");
  EXPECT_EQ(XPathString(path, "//keyword"), "a,b");
  EXPECT_EQ(XPathString(path, "//link/@title"), "Title");
  EXPECT_EQ(RunCommand("xsltproc " + Quoted(m_program.Abs("style.xsl")) + " " + Quoted(path), output), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Encodings, ExportXmlFileTest, ::testing::Values("UTF8", "CP932"));

// A CP932 export keeps the "Shift-JIS" declaration that readers know. xmllint and xsltproc read
// such a file with the strict Shift_JIS table, Windows and browsers with CP932: a character that
// either would read as another one, or cannot hold, is written as a character reference.
TEST_F(ExchangeDiaryTest, ShiftJisXmlReadsBackEveryCharacterThroughXmllintAndXsltproc) {
  const struct {
    const char* text;
    const char* written;  // as it stands in the file (CP932 bytes shown as UTF-8), or its reference
    const char* why;
  } characters[] = {
      {"日記", "日記", "JIS X 0208 kanji read the same in both"},
      {"ｱ", "ｱ", "half-width katakana read the same in both"},
      {"①", "&#x2460;", "a CP932 extension: xmllint rejects its bytes"},
      {"㈱", "&#x3231;", "a CP932 extension"},
      {"～", "&#xFF5E;", "CP932's bytes read as 〜 in Shift_JIS"},
      {"〜", "&#x301C;", "Shift_JIS's bytes read as ～ in CP932"},
      {"\\", "&#x5C;", "byte 5C reads as ¥ in Shift_JIS"},
      {"TILDE", "&#x7E;", "byte 7E reads as an overline in Shift_JIS"},
      {"¥", "&#xA5;", "byte 5C reads as a backslash in CP932"},
      {"한", "&#xD55C;", "in no Japanese code: the export used to fail as a whole"},
      {"😀", "&#x1F600;", "outside the basic plane"},
  };
  wxString diary, written;
  for (const auto& c : characters) {
    diary << (std::string(c.text) == "TILDE" ? wxString("~") : wxString::FromUTF8(c.text)) << " ";
    written << wxString::FromUTF8(c.written) << " ";
  }
  Rec rec;
  rec.diary = "DIARY";
  rec.key = "①^～^";
  rec.hyperlink = "~㈱ \\~https://e.org/~";
  wxArrayString records;
  records.Add(rec.Line());
  records[0].Replace("DIARY", diary);
  const wxString path = m_program.Abs("sjis.xml");
  ASSERT_TRUE(SaveExport(m_index, Xml("CP932"), records, path).written);

  wxCSConv cp932("CP932");
  const std::string bytes = m_program.ReadFile("sjis.xml");
  const wxString file(bytes.data(), cp932, bytes.size());
  EXPECT_TRUE(file.StartsWith("<?xml version=\"1.0\" encoding=\"Shift-JIS\" ?>\n")) << file;
  EXPECT_NE(file.Find("\t<diary>" + written + "</diary>\n"), wxNOT_FOUND) << file;
  EXPECT_NE(file.Find("\t<keyword>&#x2460;,&#xFF5E;</keyword>\n"), wxNOT_FOUND) << file;
  EXPECT_NE(file.Find("<link title=\"&#x3231; &#x5C;\">"), wxNOT_FOUND) << "in an attribute value too";

  std::string output;
  EXPECT_EQ(RunCommand("xmllint --noout " + Quoted(path), output), 0) << output;
  EXPECT_EQ(XPathString(path, "/journal/topic/diary"), diary) << "every character reads back as written";
  EXPECT_EQ(XPathString(path, "//keyword"), wxString::FromUTF8("①,～"));
  EXPECT_EQ(XPathString(path, "//link/@title"), wxString::FromUTF8("㈱ \\"));
  ASSERT_EQ(RunCommand("xsltproc " + Quoted(m_program.Abs("style.xsl")) + " " + Quoted(path), output), 0) << output;
  EXPECT_NE(wxString::FromUTF8(output).Find("<p>" + diary + "</p>"), wxNOT_FOUND) << output;
}

}  // namespace
