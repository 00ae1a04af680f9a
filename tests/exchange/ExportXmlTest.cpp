// The XML export: its exact text, its escaping, the stylesheet, and the file as xmllint and
// xsltproc read it.

#include "ExchangeFixture.h"
#include "exchange/ExportWriter.h"

#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>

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
            "<topic date=\"2019/09/12\" week=\"\" time=\"08:05:00\">\n"
            "\t<weather></weather>\n\t<diary></diary>\n\t<image></image>\n\t<keyword></keyword>\n"
            "\t<link title=\"\"></link>\n</topic>\n"
            "<topic date=\"2019/09/13\" week=\"金\" time=\"21:00:00\">\n"
            "\t<weather>晴れ</weather>\n\t<diary>AB</diary>\n\t<image></image>\n\t<keyword></keyword>\n"
            "\t<link title=\"\"></link>\n</topic>\n"
            "</journal>\n");
  EXPECT_EQ(BuildExportText(Xml(), wxArrayString(), "/out/x.xml"), "") << "no records: no document";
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
  EXPECT_NE(text.Find("\t<image>a&amp;b_xml_file/x&amp;y.jpg</image>\n"), wxNOT_FOUND) << text;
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

// Runs a command; its standard output goes to `output`. Returns its exit status.
int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const wxString& path) { return "'" + path.utf8_string() + "'"; }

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
  EXPECT_NE(output.find("<strong>2019/09/13 () 07:00:00晴れ</strong>"), std::string::npos) << output;
  EXPECT_EQ(output.find("keyword=</p>"), std::string::npos) << "an empty keyword block is left out";
}

INSTANTIATE_TEST_SUITE_P(Encodings, ExportXmlFileTest, ::testing::Values("UTF8", "CP932"));

}  // namespace
