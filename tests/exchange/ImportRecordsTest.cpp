// The import's parser and append, without a window: the layouts of the formats, the times, the
// keywords, the report and verdict, the mended faults and the refused input, checked against the
// bytes of the month files and the registrations in kestrum.cfg.

#include "exchange/ImportRecords.h"

#include "ExchangeFixture.h"
#include "engine/RecordFormat.h"
#include "engine/WeatherNames.h"
#include "support/FailingDecoder.h"
#include "support/WriteLimit.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

class ImportTest : public ExchangeDiaryTest {
 protected:
  // Writes the input file as exact bytes and reads it as the dialog does.
  ImportFileLines Input(const std::string& bytes, const wxString& encoding = "UTF8") {
    EXPECT_TRUE(m_program.WriteFile("in.txt", bytes));
    ImportFileLines lines;
    wxString error;
    EXPECT_TRUE(LoadImportFile(m_index, m_program.Abs("in.txt"), encoding, lines, error)) << error;
    return lines;
  }
  ImportResult Run(const std::string& bytes, ImportOptions options, ImportMode mode) {
    options.templateText = ImportTemplate(options.formatName);
    return RunImport(m_index, Input(bytes), options, mode);
  }
  static ImportOptions Format(const char* name) {
    ImportOptions options;
    options.formatName = name;
    return options;
  }
  void ClearMonth() {
    if (wxFileName::FileExists(m_program.Abs("kestrum/data/2019/201909.txt")))
      wxRemoveFile(m_program.Abs("kestrum/data/2019/201909.txt"));
  }
};

// ---- the layouts of the formats ----

struct LayoutCase {
  const char* format;
  std::string input;
  std::string month;  // the expected 201909.txt
  const char* why;
};

TEST_F(ImportTest, EachFormatStoresItsRecordsInTheMonthFile) {
  const std::string one = "5|0001|2019/09/12 (Thu) 10:00:00|Sun||AB|k1^k2^|L||||\n";
  const std::string sunny = "5|0001|2019/09/12 (Thu) 10:00:00|Sun||AB||L||||\n";
  const std::string twoSimple =
      "5|0001|2019/09/12 (Thu) 10:00:00|Sun||AB||L||||\n5|0002|2019/09/13 (Fri) 08:00:00|||CD||L||||\n";
  const LayoutCase cases[] = {
      {"Simple-1", "2019/09/12 (Thu) 10:00:00\n晴れ\nAB\n\n", sunny, "one record, final line break"},
      {"Simple-1", "2019/09/12 (Thu) 10:00:00\n晴れ\nAB\n\n2019/09/13 08:00:00\n\nCD\n\n", twoSimple,
       "two records as the export writes them"},
      {"Simple-2", "2019/09/12 (木) 10:00:00 晴れ\nAB\n\n", sunny, "date and weather share the first line"},
      {"Simple-3", "2019/09/12 10:00:00\n晴れ\nAB\n\n\n", sunny, "an empty picture line"},
      {"Simple-4", "2019/09/12 10:00:00 晴れ\nAB\n\n\n", sunny, "split first line, picture line"},
      {"Simple-5", "2019/09/12 10:00:00\n晴れ\n\nk1 k2 \nAB\n\n", one, "keywords before the diary"},
      {"List-semicolon", "2019/09/12 10:00:00;晴れ;;k1 k2 ;AB;\n", one, "one line, final line break"},
      {"List-semicolon", "2019/09/12 10:00:00;晴れ;;k1 k2 ;AB;", one,
       "the last record of a file without a final line break is kept"},
      {"List-comma", "2019/09/12 10:00:00,晴れ,,k1 k2 ,AB,\n", one, "comma separated"},
      {"List-comma", "\n2019/09/12 10:00:00,晴れ,,k1 k2 ,AB,\n\n", one, "wholly empty lines are no records"},
      {"List-equal", "date=2019/09/12 10:00:00\nweather=晴れ\nimage=\nkeyword=k1 k2 \ndiary=AB\n", one,
       "five keyed lines"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.why);
    ClearMonth();
    const ImportResult check = Run(c.input, Format(c.format), ImportMode::Check);
    EXPECT_TRUE(check.passed) << check.report;
    const ImportResult saved = Run(c.input, Format(c.format), ImportMode::Save);
    EXPECT_FALSE(saved.stopped);
    EXPECT_EQ(Month("201909.txt"), Bytes(c.month));
  }
}

// Without "Import images with the text" the record brings no picture, so it names none.
TEST_F(ImportTest, NativeFormatKeepsItsOwnFieldsAndRewritesTheTime) {
  const std::string line = Bytes("5|1001|2019/09/12 (木) 10:00:00|Sun|theme|A~B|k1^|R|a.jpg|b.jpg|t~u~v|\n");
  const ImportResult saved = Run(line, Format("Tavimor-Format"), ImportMode::Save);
  EXPECT_EQ(saved.stored, 1);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|1001|2019/09/12 (Thu) 10:00:00|Sun|theme|A~B|k1^|R|||t~u~v|\n"));
  EXPECT_NE(Settings().find("GEN_DATA_FILE=201909.txt"), std::string::npos) << "the new month is registered";
}

// ---- times ----

TEST_F(ImportTest, EqualTimesInARowAreStoredTenSecondsApart) {
  const std::string input =
      "2019/09/12 10:00:00;;;;a;\n2019/09/12 10:00:00;;;;b;\n2019/09/12 10:00:00;;;;c;\n2019/09/13;;;;d;\n";
  Run(input, Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 10:00:00|||a||L||||\n"
                                        "5|0002|2019/09/12 (Thu) 10:00:10|||b||L||||\n"
                                        "5|0003|2019/09/12 (Thu) 10:00:20|||c||L||||\n"
                                        "5|0004|2019/09/13 (Fri) 00:00:00|||d||L||||\n"));
}

TEST_F(ImportTest, AChosenHourReplacesTheFilesTime) {
  ImportOptions options = Format("List-semicolon");
  options.hourText = "07:00";
  Run("2019/09/12 10:30:15;;;;a;\n", options, ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 07:00:00|||a||L||||\n"));
}

TEST(ImportTimeTest, OnlyRealMomentsParse) {
  struct Case {
    const char* text;
    bool parses;
    const char* why;
  } cases[] = {
      {"2019/09/12 (木) 10:00:00", true, "the stored form"},
      {"2019/02/29", false, "no such day"},
      {"2020/02/29", true, "leap day"},
      {"2019/13/01", false, "month 13"},
      {"2019/09/32", false, "day 32"},
      {"2019/09/12 24:00:00", false, "hour 24"},
      {"2019/09/12 10:60:00", false, "minute 60"},
      {"2019/09/12 10:00:61", false, "second 61"},
      {"", false, "an empty date"},
      {"1499/01/01", false, "year before 1500"},
      {"3001/01/01", false, "year after 3000"},
      {"a b c d e 2019/09/12", false, "six blank-separated parts"},
      {"2019/09/12345678901", false, "a date part over 10 characters"},
  };
  PinTimeZone();
  for (const Case& c : cases) {
    wxDateTime time;
    EXPECT_EQ(ParseImportTime(wxString::FromUTF8(c.text), "", 0, time), c.parses) << c.why;
  }
  wxDateTime time;
  ASSERT_TRUE(ParseImportTime("2019/09/12 10:00:00", "", 25, time));
  EXPECT_EQ(time.Format("%Y/%m/%d %H:%M:%S"), "2019/09/12 10:00:25") << "the offset is added in seconds";
}

TEST(ImportTextTest, FirstLineSplitWeatherWordsAndKeywordMerge) {
  wxString date, weather;
  const WeatherNames noCatalogue{wxString()};
  SplitDateWeather(wxString::FromUTF8("2019/09/12 (木) 12:00:00 晴れ"), noCatalogue, date, weather);
  EXPECT_EQ(date, wxString::FromUTF8("2019/09/12 (木) 12:00:00"));
  EXPECT_EQ(weather, wxString::FromUTF8("晴れ"));
  SplitDateWeather("2019/09 12:00", noCatalogue, date, weather);
  EXPECT_TRUE(date.empty() && weather.empty()) << "not three date fields";

  EXPECT_EQ(MergeKeywords("a b ", "b c "), "a b c ");
  EXPECT_EQ(MergeKeywords("", wxString("x") + record::kItemEnd + "y" + record::kItemEnd), "x y ");
  EXPECT_TRUE(IsDateText(wxString::FromUTF8("2019年9月12日")));
  EXPECT_FALSE(IsDateText("2019-09-12"));
}

// The first line of "Simple-2" and "Simple-4": the record time the export writes, then the weather
// label, which in English is words with commas ("Sunny, then cloudy"). The labels of both languages
// the program ships are known whichever one runs; a line written otherwise is read by its words.
TEST_F(ImportTest, AFirstLineIsARecordTimeThenTheWeatherOfAnyLanguage) {
  const struct {
    const char* line;
    const char* date;
    const char* weather;
    const char* why;
  } cases[] = {
      {"2019/09/12 (Thu) 08:05:00 Sunny, then cloudy", "2019/09/12 (Thu) 08:05:00", "Sunny, then cloudy",
       "an English label of three words and a comma"},
      {"2019/09/12 (木) 08:05:00 Cloudy and rainy", "2019/09/12 (木) 08:05:00", "Cloudy and rainy",
       "an English label after a Japanese weekday"},
      {"2019/09/12 (Thu) 08:05:00 大雨（台風）", "2019/09/12 (Thu) 08:05:00", "大雨（台風）",
       "a Japanese label after an English weekday"},
      {"2019/09/12 08:05:00 Storms", "2019/09/12 08:05:00", "Storms", "a one-word English label, no weekday"},
      {"2019/09/12 (Thu) Heavy snow", "2019/09/12 (Thu)", "Heavy snow", "no time"},
      {"2019/09/12 (Thu) 08:05:00 Many snow", "2019/09/12 (Thu) 08:05:00", "Many snow",
       "the English name earlier versions wrote"},
      {"2019/09/12 (Thu) 08:05:00 ", "2019/09/12 (Thu) 08:05:00", "", "no weather"},
      {"2019/09/12 (木) 12:00:00 晴れ 暑い", "2019/09/12 (木) 12:00:00", "晴れ",
       "no label: the weather word among the words, as before"},
      {"2019/09/12 晴れ 10:00:00", "2019/09/12 10:00:00", "晴れ", "the time after the weather, as before"},
      {"晴れ 2019/09/12", "2019/09/12 ", "晴れ", "the date after the weather, as before"},
      {"2019/09/12 (Thu) 08:05:00 a long walk in the park", "2019/09/12 (Thu) 08:05:00", "a long walk in the park",
       "more than five words and no label: the date stands, the weather is no label"},
      {"2019/09 12:00 Rain", "", "", "no date of three fields"},
      {"Sunny, then cloudy", "", "", "no date"},
  };
  for (const std::string language : {"", "ja", "en"}) {
    std::unique_ptr<InterfaceLanguage> shown;
    if (!language.empty()) shown = std::make_unique<InterfaceLanguage>(m_program.Abs("share/tavimor/locale"), language);
    const WeatherNames weathers(m_program.Abs("share/tavimor/locale"));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.why) + ", shown in " + (language.empty() ? "no catalogue" : language));
      wxString date, weather;
      SplitDateWeather(wxString::FromUTF8(c.line), weathers, date, weather);
      EXPECT_EQ(date, wxString::FromUTF8(c.date));
      EXPECT_EQ(weather, wxString::FromUTF8(c.weather));
    }
  }
}

// A field of a "List" line in double quotes, as the export writes a field that holds the separator
// and as spreadsheets write such files: the quotes go, a doubled quote is one. A field whose quote
// does not close it (no closing quote, or text after it) leaves its line unread, and named; the
// diary, the last field, always reads as it stands.
TEST_F(ImportTest, ListFieldsInDoubleQuotesReadAsSpreadsheetsWriteThem) {
  const struct {
    const char* format;
    const char* line;
    const char* report;  // the fields as the check reads them
    const char* why;
  } cases[] = {
      {"List-comma", "2019/09/12,\"晴れのち曇り\",\"a, b.jpg\",\"Tokyo, Japan \",text, more,",
       "$weather=晴れのち曇り\n$image=a, b.jpg\n$key=Tokyo, Japan \n$diary=text, more\n",
       "weather, picture and keywords quoted; the diary holds the separator bare"},
      {"List-semicolon", "2019/09/12;晴れ;;\"a;b \";x;",
       "$weather=晴れ\n$image=\n$key=a;b \n$diary=x\n", "a semicolon in quoted keywords"},
      {"List-comma", "2019/09/12,,,\"\"\"q\"\" \",x,", "$weather=\n$image=\n$key=\"q\" \n$diary=x\n",
       "a doubled quote is one"},
      {"List-comma", "2019/09/12,\"\",,,x,", "$weather=\n$image=\n$key=\n$diary=x\n", "an empty quoted field"},
      {"List-comma", "\"2019/09/12\",晴れ,,,x,", "$weather=晴れ\n$image=\n$key=\n$diary=x\n", "a quoted date"},
      {"List-comma", "2019/09/12,,,\"a\" b,x,", nullptr, "text after the closing quote: not read"},
      {"List-comma", "2019/09/12,,,\"open,x,", nullptr, "no closing quote: not read"},
      {"List-comma", "2019/09/12,,,k,\"x, y\",", "$weather=\n$image=\n$key=k\n$diary=\"x, y\"\n",
       "a diary in quotes is the diary as written"},
      {"List-comma", "2019/09/12,x\"y,,,z,", "$weather=x\"y\n$image=\n$key=\n$diary=z\n",
       "a quote inside a field is its own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ImportResult check = Run(c.line + std::string("\n"), Format(c.format), ImportMode::Check);
    if (!c.report) {
      EXPECT_EQ(check.report, "Line 1 cannot be read: a quote in it does not close a field.\n\n");
      continue;
    }
    EXPECT_EQ(check.report, "$date=2019/09/12 (Thu) 00:00:00\n" + wxString::FromUTF8(c.report) + "\n");
  }
  // Stored: the quoted weather label is read back into its code, the keywords into marks.
  Run("2019/09/12,\"晴れのち曇り\",,\"Tokyo,Japan \",text, more,\n", Format("List-comma"), ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|Sun_then_Cloud||text, more|Tokyo^Japan^|L||||\n"));
}

// ---- keywords, line breaks, weather codes ----

TEST_F(ImportTest, AddedKeywordsAndTheLineBreakTextAreStoredAsMarks) {
  ImportOptions options = Format("List-comma");
  options.addKeyword = true;
  options.selectedKeywords = "a b ";
  options.returnCheck = true;
  Run("2019/09/12,雪,,b c ,A<return>B,\n", options, ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|Snow||A~B|a^b^c^|L||||\n"));
}

TEST_F(ImportTest, SemicolonInsideTheDiaryComesBackWhole) {
  Run("2019/09/12;;;;one; two;\n", Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|||one; two||L||||\n"));
}

// ---- the report and the verdict ----

TEST_F(ImportTest, ReportListsTheTemplatesFieldsAndTheVerdictFollowsThePictureLine) {
  ImportOptions options = Format("Simple-1");
  options.addKeyword = true;
  ImportResult check = Run("2019/09/12\n晴れ\nA\n\n", options, ImportMode::Check);
  EXPECT_TRUE(check.passed);
  EXPECT_EQ(check.report, wxString::FromUTF8("$date=2019/09/12 (Thu) 00:00:00\n$weather=晴れ\n$key=\n$diary=A\n\n"));

  check = Run("2019/09/12\n晴れ\nA\n雨\n\n", Format("Simple-3"), ImportMode::Check);
  EXPECT_FALSE(check.passed) << "a weather word on the picture line";
  EXPECT_TRUE(Month("201909.txt").empty()) << "a check stores nothing";
}

// ---- runs that fail ----

struct FailCase {
  const char* format;
  std::string input;
  int storedBefore;
  int stopLine;
  const char* why;
};

TEST_F(ImportTest, ARunStopsAtTheRecordThatDoesNotFitAndKeepsWhatCameBefore) {
  const FailCase cases[] = {
      {"Simple-1", "2019/09/12\n\nA\n\n2019/02/30\n\nB\n\n", 1, 5, "an impossible day"},
      {"Simple-1", "2019/09/12\n\nA\n\n2019/09/13\n", 1, 5, "a block cut short by the end"},
      {"List-equal", "date=2019/09/12\nweather=\nimage=\nkeyword=\ndiary=A\ndate=2019/09/13\nweather=\nimage=\n"
                     "keyword=\nnote=\n",
       1, 6, "no diary= before the end"},
      {"List-comma", "2019/09/12,,,,A,\n2019/09/12 24:00:00,,,,B,\n", 1, 2, "hour 24"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.why);
    ClearMonth();
    EXPECT_FALSE(Run(c.input, Format(c.format), ImportMode::Check).passed);
    const ImportResult saved = Run(c.input, Format(c.format), ImportMode::Save);
    EXPECT_TRUE(saved.stopped);
    EXPECT_EQ(saved.stored, c.storedBefore);
    EXPECT_EQ(saved.stopLine, c.stopLine);
    EXPECT_NE(ImportSkippedMessage(saved).find(wxString::Format("line %d", c.stopLine)), wxString::npos);
  }
}

// ---- bad input ----

TEST_F(ImportTest, UndecodableBytesFailTheCheckButForceStores) {
  const std::string cp932 = "2019/09/12;;;;\x93\xfa\x8b\x4c;\n";  // 日記 in CP932
  const ImportFileLines asUtf8 = Input(cp932, "UTF8");
  const ImportResult check = RunImport(m_index, asUtf8, Format("List-semicolon"), ImportMode::Check);
  EXPECT_FALSE(check.passed);
  EXPECT_EQ(check.undecodableLines, 1);
  EXPECT_TRUE(Month("201909.txt").empty());

  const ImportFileLines asCp932 = Input(cp932, "CP932");
  EXPECT_TRUE(RunImport(m_index, asCp932, Format("List-semicolon"), ImportMode::Check).passed);
  RunImport(m_index, asCp932, Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|||日記||L||||\n"));
}

// A native line with fewer field marks than its layout writes was cut short (a file not written to
// its end): the check fails and names it, so Import stores nothing; Force stores what can be read.
TEST_F(ImportTest, ANativeLineCutShortFailsTheCheckButForceStores) {
  const std::string whole = "5|1001|2019/09/12 (木) 10:00:00|Sun|theme|A~B|k1^|R|a.jpg|b.jpg|t~u~v|";
  const std::string second = "5|1002|2019/09/13 (金) 11:00:00|Sun|theme|C~D|k2^|L|c.jpg|d.jpg|w~x~y|";
  const struct {
    std::string input;
    int damagedLine;  // the file line (from 1) named in the message
    int storedWhenForced;
    const char* why;
  } cases[] = {
      {whole + "\n" + second.substr(0, second.find("C~") + 2), 2, 2, "cut inside the diary: six marks missing"},
      {whole + "\n" + second.substr(0, second.size() - 1) + "\n", 2, 2, "only the last mark missing"},
      {whole + "\n" + second.substr(0, second.find("|Sun")), 2, 2, "cut after the time: the rest would be empty"},
      {whole + "\n5|", 2, 1, "cut after the tag: no time, the forced run stops there"},
      {second.substr(0, second.find("|k2")) + "\n" + whole + "\n", 1, 2, "a cut line before a whole one"},
      {whole + "\n4|1002|2019/09/13 11:00:00|Sun|C|L|c.jpg|title|k2^|w~x~y|False|", 2, 2,
       "an older layout (tag 4, twelve fields) cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ClearMonth();
    const ImportResult check = Run(Bytes(c.input), Format("Tavimor-Format"), ImportMode::Check);
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.damagedLines, 1);
    EXPECT_EQ(check.firstDamagedLine, c.damagedLine);
    EXPECT_NE(ImportCheckMessage(check).Find(
                  wxString::Format("Damaged lines with fields missing: 1 (the first is line %d)", c.damagedLine)),
              wxNOT_FOUND)
        << ImportCheckMessage(check);
    EXPECT_TRUE(Month("201909.txt").empty()) << "a check stores nothing";
    const ImportResult forced = Run(Bytes(c.input), Format("Tavimor-Format"), ImportMode::Save);
    EXPECT_EQ(forced.stored, c.storedWhenForced);
    EXPECT_EQ(forced.damagedLines, 0) << "only a check looks for damaged lines";
  }

  // Whole lines of every layout pass, with or without a line break after the last.
  const std::string older = Bytes("1|7|2019/09/14 09:00:00|Sun|E|L|e.jpg|title|\n"
                                  "4|8|2019/09/15 09:00:00|Sun|F|L|f.jpg|title|k^|l~m~n|False|f.jpg|");
  for (const std::string& input : {whole + "\n" + second + "\n", whole + "\n" + second, older}) {
    ClearMonth();
    const ImportResult check = Run(Bytes(input), Format("Tavimor-Format"), ImportMode::Check);
    EXPECT_TRUE(check.passed) << input;
    EXPECT_EQ(check.damagedLines, 0);
    EXPECT_EQ(ImportCheckMessage(check).Find("Damaged"), wxNOT_FOUND);
  }
}

TEST_F(ImportTest, OversizedFilesAndLinesAreRefusedWhenOpened) {
  ImportFileLines lines;
  wxString error;
  ASSERT_TRUE(m_program.WriteFile("long.txt", std::string(kImportMaxLineChars + 1, 'a') + "\n"));
  EXPECT_FALSE(LoadImportFile(m_index, m_program.Abs("long.txt"), "UTF8", lines, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(lines.lines.empty());

  {
    wxFile big(m_program.Abs("big.txt"), wxFile::write);
    ASSERT_TRUE(big.IsOpened());
    big.Seek(kImportMaxFileBytes);
    big.Write("a", 1);
  }
  EXPECT_FALSE(LoadImportFile(m_index, m_program.Abs("big.txt"), "UTF8", lines, error));
  EXPECT_TRUE(lines.lines.empty());
}

TEST_F(ImportTest, RecordsAlreadyStoredAreSkippedAndCounted) {
  const std::string input = "2019/09/12 10:00:00;;;;a;\n";
  Run(input, Format("List-semicolon"), ImportMode::Save);
  const std::string before = Month("201909.txt");
  const ImportResult again = Run(input, Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(again.duplicates, 1);
  EXPECT_EQ(again.stored, 0);
  EXPECT_EQ(Month("201909.txt"), before);
  EXPECT_FALSE(ImportSkippedMessage(again).empty());

  const ImportResult sameRun =
      Run(Bytes("5|7|2019/09/12 10:00:00||||||||\n5|7|2019/09/12 11:00:00||||||||\n5|7|2019/09/12 10:00:00||||||||\n"), Format("Tavimor-Format"),
          ImportMode::Save);
  EXPECT_EQ(sameRun.stored, 2);
  EXPECT_EQ(sameRun.duplicates, 1) << "a record stored earlier in the same run";
  EXPECT_NE(Month("201909.txt").find(Bytes("5|8|2019/09/12 (Thu) 11:00:00|")), std::string::npos)
      << "the id 7 its year held by then gave way to the next free one";

  // Two records of one time and one text in one file are two records (a day's pictures without
  // words, say): the run places the second 10 s later and stores both. The same file again finds
  // both held.
  const std::string twins = "2019/09/20 10:00:00;;p1.jpg;;;\n2019/09/20 10:00:00;;p2.jpg;;;\n";
  EXPECT_EQ(Run(twins, Format("List-semicolon"), ImportMode::Save).stored, 2);
  const ImportResult twinsAgain = Run(twins, Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(twinsAgain.stored, 0);
  EXPECT_EQ(twinsAgain.duplicates, 2);

  // A text file's records are known by their moments and texts alone: the number a run gives each
  // names no record, so another file of the same days of a year, numbered alike, stores its own.
  const std::string mornings = "2021/11/12;;;;morning a;\n2021/11/13;;;;morning b;\n";
  const std::string evenings = "2021/11/12;;;;evening a;\n2021/11/13;;;;evening b;\n";
  EXPECT_EQ(Run(mornings, Format("List-semicolon"), ImportMode::Save).stored, 2);
  const ImportResult otherFile = Run(evenings, Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(otherFile.stored, 2) << Month("202111.txt");
  EXPECT_EQ(otherFile.duplicates, 0);
}

// ---- ids ----

// A run numbers its records from 0001, and a record whose id its year holds takes the next one the
// year does not hold, counting up from its own: a second import into a day stores its records under
// ids of their own, in the order of the file. A file imported again is skipped whole, its records
// known by their times and texts though the run numbered them anew; a record of a held time with
// another text and id is not. A native record keeps its own id while that is free.
TEST_F(ImportTest, ARecordTakesAnIdItsYearDoesNotHoldYet) {
  ASSERT_FALSE(m_index.AppendRecord(KeyLines("1000", "2019/09/12 (Thu) 08:00:00", "memo")).empty());
  const std::string first = "2019/09/12 10:00:00;;;;a;\n2019/09/12 11:00:00;;;;b;\n";
  const std::string second = "2019/09/12 12:00:00;;;;c;\n2019/10/01;;;;d;\n2019/09/12 13:00:00;;;;e;\n";
  EXPECT_EQ(Run(first, Format("List-semicolon"), ImportMode::Save).stored, 2);
  EXPECT_EQ(Run(second, Format("List-semicolon"), ImportMode::Save).stored, 3);
  const std::string september = Bytes("5|1000|2019/09/12 (Thu) 08:00:00|Sun|theme|memo||L||||\n"
                                      "5|0001|2019/09/12 (Thu) 10:00:00|||a||L||||\n"
                                      "5|0002|2019/09/12 (Thu) 11:00:00|||b||L||||\n"
                                      "5|0003|2019/09/12 (Thu) 12:00:00|||c||L||||\n"
                                      "5|0005|2019/09/12 (Thu) 13:00:00|||e||L||||\n");
  EXPECT_EQ(Month("201909.txt"), september);
  EXPECT_EQ(Month("201910.txt"), Bytes("5|0004|2019/10/01 (Tue) 00:00:00|||d||L||||\n"))
      << "the year held 0002 and 0003 when its record came";

  const ImportResult again = Run(second, Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(again.duplicates, 3);
  EXPECT_EQ(again.stored, 0);
  EXPECT_EQ(Month("201909.txt"), september);

  const ImportResult other = Run("2019/09/12 12:00:00;;;;not c;\n", Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(other.stored, 1);
  EXPECT_NE(Month("201909.txt").find(Bytes("5|0006|2019/09/12 (Thu) 12:00:00|||not c||L||||\n")), std::string::npos);

  const ImportResult native = Run(Bytes("5|1000|2019/09/12 (Thu) 09:00:00|||n||L||||\n"
                                        "5|0777|2019/09/13 (Fri) 09:00:00|||o||L||||\n"),
                                  Format("Tavimor-Format"), ImportMode::Save);
  EXPECT_EQ(native.stored, 2);
  EXPECT_NE(Month("201909.txt").find(Bytes("5|1001|2019/09/12 (Thu) 09:00:00|||n|")), std::string::npos);
  EXPECT_NE(Month("201909.txt").find(Bytes("5|0777|2019/09/13 (Fri) 09:00:00|||o|")), std::string::npos);
}

// A native file from another diary, whose records carry ids and picture names of their own: each
// record takes the id a record saved in the memo would take in its year (its own while the year
// does not hold it and its picture names stand free, else the next such one), and names only the
// pictures of that id, brought with it. Without the pictures it names none: never the files of the
// record whose id it met. A year with a month file that cannot be read takes none of the file's
// records and is told; the other years go on.
TEST_F(ImportTest, ARecordTakesItsIdWhereEveryWriterDoesAndNamesOnlyPicturesOfItsOwn) {
  const struct {
    const char* id;
    const char* time;
    const char* diary;
    const char* storedId;  // null: not stored
    const char* why;
  } rows[] = {
      {"1000", "2024/01/02 (Tue) 12:00:00", "a", "1001", "an id the year holds, on the day of that record"},
      {"2000", "2024/01/06 (Sat) 09:00:00", "b", "2000", "an id the year does not hold"},
      {"3000", "2024/01/07 (Sun) 09:00:00", "c", "3001", "a free id whose picture names stand in the picture folder"},
      {"7", "2024/01/08 (Mon) 09:00:00", "d", "8", "held as 0007: ids compared as ids"},
      {"01000", "2024/01/02 (Tue) 10:00:00", "other text", nullptr, "the record 1000 held at that moment"},
      {"4000", "2025/01/10 (Fri) 09:00:00", "e", nullptr, "a year with a month file that cannot be read"},
      {"5000", "2026/01/10 (Sat) 09:00:00", "f", "5000", "another year goes on"},
  };
  const auto pictureName = [](const wxString& time, const wxString& id, const char* kind) {
    wxString date = time.BeforeFirst(' ');
    date.Replace("/", "");
    return date + "_" + id + "_" + kind + ".jpg";
  };
  std::string file;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    for (const char* kind : {"lin", "org"})
      ASSERT_TRUE(MakePicture(m_program.Abs("pics/") + pictureName(row.time, row.id, kind), 20 + int(i), 10));
    file += std::string("5|") + row.id + "|" + row.time + "|||" + row.diary + "||L|" +
            pictureName(row.time, row.id, "lin").utf8_string() + "|" + pictureName(row.time, row.id, "org").utf8_string() +
            "||\n";
  }
  const wxString blocked = DiaryPath("data/2025/202503.txt");

  for (const bool withPictures : {false, true}) {
    SCOPED_TRACE(withPictures ? "pictures imported" : "pictures not imported");
    for (const char* year : {"data/2024", "data/2025", "data/2026"})
      wxFileName::Rmdir(DiaryPath(year), wxPATH_RMDIR_RECURSIVE);
    // The diary: the record 1000 with its pictures, the record 0007, a picture that a save cut off
    // left behind (no record names it), and March 2025 that cannot be read (a folder takes its name).
    ASSERT_FALSE(m_index.AppendRecord(KeyLines("1000", "2024/01/02 (Tue) 10:00:00", "held", "Sun", "",
                                               "20240102_1000_lin.jpg", "20240102_1000_org.jpg"))
                     .empty());
    ASSERT_FALSE(m_index.AppendRecord(KeyLines("0007", "2024/01/02 (Tue) 11:00:00", "seven")).empty());
    for (const char* name : {"20240102_1000_lin.jpg", "20240102_1000_org.jpg", "20240107_3000_org.jpg"})
      ASSERT_TRUE(MakePicture(DiaryPath("data/2024/img/") + name, 5, 5));
    ASSERT_TRUE(wxFileName::Mkdir(blocked, 0777, wxPATH_MKDIR_FULL));
    const std::map<wxString, std::string> standing = FilesBelow(DiaryPath("data/2024/img"));

    ImportOptions options = Format("Tavimor-Format");
    options.importImages = withPictures;
    options.imageFolder = m_program.Abs("pics");
    const ImportResult saved = Run(Bytes(file), options, ImportMode::Save);
    EXPECT_EQ(saved.stored, 5);
    EXPECT_EQ(saved.duplicates, 1);
    EXPECT_EQ(saved.yearNotRead, 1);
    EXPECT_EQ(saved.firstUnreadableMonth, blocked);
    EXPECT_NE(ImportSkippedMessage(saved).find("could not be read, so no id could be chosen that the year does not "
                                               "hold yet: 1 (the first such file is \"" + blocked + "\")"),
              wxString::npos)
        << ImportSkippedMessage(saved);

    wxArrayString stored;
    for (const char* month : {"202401.txt", "202601.txt"})
      for (const wxString& line : m_index.ReadMonthFile(month)) stored.Add(line);
    size_t newPictures = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
      const auto& row = rows[i];
      SCOPED_TRACE(row.why);
      wxString line;
      for (const wxString& s : stored)
        if (m_index.GetRecordField(s, "diary") == row.diary) line = s;
      ASSERT_EQ(line.empty(), row.storedId == nullptr) << Readable(line);
      if (!row.storedId) continue;
      EXPECT_EQ(m_index.GetRecordField(line, "id"), row.storedId);
      const wxString time = m_index.GetRecordField(line, "time");
      for (const auto& [field, kind] : {std::pair{"image", "lin"}, std::pair{"imageorg", "org"}}) {
        const wxString name = m_index.GetRecordField(line, field);
        if (!withPictures) {
          EXPECT_EQ(name, "") << field;
          continue;
        }
        EXPECT_EQ(name, pictureName(time, row.storedId, kind));
        EXPECT_EQ(PictureSize(DiaryPath("data/" + time.Left(4) + "/img/" + name)),
                  wxSize(20 + int(i), 10))
            << "the record's own picture, under its own id";
        ++newPictures;
      }
    }
    const std::map<wxString, std::string> after = FilesBelow(DiaryPath("data/2024/img"));
    for (const auto& [name, bytes] : standing) {
      const auto found = after.find(name);
      EXPECT_TRUE(found != after.end() && found->second == bytes) << name << " stays as it stood";
    }
    EXPECT_EQ(after.size() + FilesBelow(DiaryPath("data/2026/img")).size(), standing.size() + newPictures);
    EXPECT_TRUE(FilesBelow(DiaryPath("data/2025")).empty()) << "nothing of the year not read is written";
    EXPECT_EQ(Settings().find("GEN_DATA_FILE=2025"), std::string::npos);
    ASSERT_TRUE(wxFileName::Rmdir(blocked));
  }
}

// ---- writing the month files ----

// Every month an import wrote stands in time order afterwards, written once, whole: records of
// earlier days go before those the month held, and a month out of order before (as an earlier
// build left it) is put in order too.
TEST_F(ImportTest, EachMonthFileGetsItsRecordsInTimeOrder) {
  ASSERT_FALSE(m_index.AppendRecord(KeyLines("0900", "2019/09/20 (Fri) 09:00:00", "old")).empty());
  ASSERT_FALSE(m_index.AppendRecord(KeyLines("0901", "2019/12/20 (Fri) 09:00:00", "later")).empty());
  // December as an earlier build left it: its records out of time order.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201912.txt",
                                  Bytes("5|0901|2019/12/20 (Fri) 09:00:00|Sun|theme|later||L||||\n"
                                        "5|0902|2019/12/10 (Tue) 09:00:00|Sun|theme|earlier||L||||\n")));
  const std::string held = Month("201909.txt");
  const ImportResult saved = Run("2019/10/01;;;;a;\n2019/09/12;;;;b;\n2019/10/02;;;;c;\n2019/11/05;;;;d;\n"
                                 "2019/09/12 10:00:00;;;;e;\n2019/12/25;;;;f;\n",
                                 Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(saved.stored, 6);
  EXPECT_EQ(Month("201912.txt"), Bytes("5|0902|2019/12/10 (Tue) 09:00:00|Sun|theme|earlier||L||||\n"
                                       "5|0901|2019/12/20 (Fri) 09:00:00|Sun|theme|later||L||||\n"
                                       "5|0006|2019/12/25 (Wed) 00:00:00|||f||L||||\n"));
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0002|2019/09/12 (Thu) 00:00:00|||b||L||||\n"
                                        "5|0005|2019/09/12 (Thu) 10:00:00|||e||L||||\n") +
                                     held);
  EXPECT_EQ(Month("201910.txt"), Bytes("5|0001|2019/10/01 (Tue) 00:00:00|||a||L||||\n"
                                       "5|0003|2019/10/02 (Wed) 00:00:00|||c||L||||\n"));
  EXPECT_EQ(Month("201911.txt"), Bytes("5|0004|2019/11/05 (Tue) 00:00:00|||d||L||||\n"));
  const std::string settings = Settings();
  const size_t september = settings.find("GEN_DATA_FILE=201909.txt\n"),
               october = settings.find("GEN_DATA_FILE=201910.txt\n"),
               november = settings.find("GEN_DATA_FILE=201911.txt\n");
  ASSERT_NE(november, std::string::npos);
  EXPECT_TRUE(september < october && october < november) << "new months registered once, in the order met";
  EXPECT_EQ(settings.find("GEN_DATA_FILE=201910.txt", october + 1), std::string::npos);
}

TEST_F(ImportTest, AMonthFileThatCannotBeWrittenKeepsItsBytesAndTheOthersAreStored) {
  ASSERT_FALSE(m_index.AppendRecord(KeyLines("0900", "2019/09/20 (Fri) 09:00:00", std::string(3000, 'x'))).empty());
  ASSERT_FALSE(m_index.AppendRecord(KeyLines("1000", "2019/10/20 (Sun) 09:00:00", "short")).empty());
  const std::string september = Month("201909.txt"), october = Month("201910.txt");
  const std::string settings = Settings();
  const ImportFileLines input = Input("2019/09/12;;;;a;\n2019/10/12;;;;b;\n2019/11/12;;;;c;\n");
  ImportResult saved;
  {
    const WriteLimit diskFull(1024);  // the September file and the settings are bigger than that
    saved = RunImport(m_index, input, Format("List-semicolon"), ImportMode::Save);
  }
  EXPECT_EQ(saved.stored, 1);
  EXPECT_EQ(saved.unwritten, 2);
  EXPECT_EQ(Month("201909.txt"), september);
  EXPECT_FALSE(wxFileName::FileExists(DiaryPath("data/2019/201911.txt"))) << "a month that could not be registered";
  EXPECT_EQ(Month("201910.txt"), Bytes("5|0002|2019/10/12 (Sat) 00:00:00|||b||L||||\n") + october)
      << "stored and put before the later record";
  EXPECT_EQ(Settings(), settings);
  wxArrayString files;
  wxDir::GetAllFiles(DiaryPath("data/2019"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(files.size(), 2u) << "no temporary file left behind";
  EXPECT_NE(ImportSkippedMessage(saved).find("could not be written to the diary: 2"), wxString::npos);
}

// ---- pictures ----

TEST_F(ImportTest, PicturesAreCopiedUnderTheRecordsNames) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in_txt_file/p.jpg"), 300, 100));
  ImportOptions options = Format("Simple-3");
  options.importImages = true;
  options.imageFolder = m_program.Abs("in_txt_file");
  options.photoSize = 240;
  Run("2019/09/12\n\nA\np.jpg\n\n2019/09/13\n\nB\n\n\n", options, ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|||A||C|20190912_0001_lin.jpg|20190912_0001_org.jpg||\n"
                                        "5|0002|2019/09/13 (Fri) 00:00:00|||B||C||||\n"));
  EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/20190912_0001_lin.jpg")), wxSize(240, 80));
  EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/20190912_0001_org.jpg")), wxSize(300, 100));
}

// A picture name with a folder part is never joined to the picture folder; a picture file standing
// in the diary under the names a record's id would give (left by a save cut off) is never replaced:
// the record takes the next id, whose names are free, and brings its picture under them.
TEST_F(ImportTest, PictureNamesWithAFolderPartAreLeftOutAndPicturesInTheDiaryAreNotReplaced) {
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/p.jpg"), 50, 50));
  ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190913_0002_org.jpg"), 10, 10));
  const std::string kept = m_program.ReadFile("kestrum/data/2019/img/20190913_0002_org.jpg");
  ImportOptions options = Format("Simple-3");
  options.importImages = true;
  options.imageFolder = m_program.Abs("pics");
  const ImportResult saved =
      Run("2019/09/12\n\nA\n../secret.jpg\n\n2019/09/13\n\nB\np.jpg\n\n", options, ImportMode::Save);
  EXPECT_EQ(saved.unsafePictureNames, 1);
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/20190913_0002_org.jpg"), kept) << "nothing is replaced";
  EXPECT_NE(Month("201909.txt").find(Bytes("|A||L|||")), std::string::npos);
  EXPECT_NE(Month("201909.txt").find(Bytes("5|0003|2019/09/13 (Fri) 00:00:00|||B||L|20190913_0003_lin.jpg|20190913_0003_org.jpg||")),
            std::string::npos)
      << Readable(Month("201909.txt"));
  EXPECT_FALSE(ImportSkippedMessage(saved).empty());
}

// A picture that cannot be read or fitted to the picture size is left out, never stored whole as
// its display copy: its record is stored without it, and the message counts such pictures and
// names the first. Damaged pictures that the decoder would take for GIFs by their first bytes are
// refused unread; a sound picture while the decoder fails (a loaded machine) is left out too.
TEST_F(ImportTest, PicturesThatCannotBeReadOrFittedAreLeftOutAndNamed) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("pics"), 0777, wxPATH_MKDIR_FULL));
  for (const char* name : {"gif99a.gif", "gifxxx.gif", "gif99a.png"})
    ASSERT_TRUE(wxCopyFile(wxString(TAVIMOR_TEST_FIXTURES) + "/gif/" + name, m_program.Abs("pics/") + name));
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/p.jpg"), 300, 100));
  ImportOptions options = Format("Simple-3");
  options.importImages = true;
  options.imageFolder = m_program.Abs("pics");
  options.photoSize = 240;
  const ImportResult saved = Run("2019/09/12\n\nA\ngif99a.gif\n\n2019/09/13\n\nB\ngifxxx.gif\n\n"
                                 "2019/09/14\n\nC\ngif99a.png\n\n2019/09/15\n\nD\np.jpg\n\n",
                                 options, ImportMode::Save);
  EXPECT_EQ(saved.stored, 4);
  EXPECT_EQ(saved.picturesLeftOut, 3);
  EXPECT_EQ(saved.firstPictureLeftOut, m_program.Abs("pics/gif99a.gif"));
  EXPECT_NE(ImportSkippedMessage(saved).find("left out (their records were stored without them): 3 (the first is \"" +
                                             m_program.Abs("pics/gif99a.gif") + "\")"),
            wxString::npos)
      << ImportSkippedMessage(saved);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|||A||C||||\n"
                                        "5|0002|2019/09/13 (Fri) 00:00:00|||B||C||||\n"
                                        "5|0003|2019/09/14 (Sat) 00:00:00|||C||C||||\n"
                                        "5|0004|2019/09/15 (Sun) 00:00:00|||D||C|20190915_0004_lin.jpg|20190915_0004_org.jpg||\n"));
  wxArrayString pictures;
  wxDir::GetAllFiles(DiaryPath("data/2019/img"), &pictures, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(pictures.size(), 2u) << "only the sound picture's two files";

  // A sound picture the program has not met before (one it decoded is known by its file's identity)
  // while no decoder can fit it.
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/q.jpg"), 320, 100));
  ImportResult failed;
  {
    const FailingDecoder failing;
    failed = Run("2019/10/01\n\nE\nq.jpg\n\n", options, ImportMode::Save);
  }
  EXPECT_EQ(failed.stored, 1);
  EXPECT_EQ(failed.picturesLeftOut, 1);
  EXPECT_EQ(failed.firstPictureLeftOut, m_program.Abs("pics/q.jpg"));
  // The first run's records hold the year's ids 0001 to 0004.
  EXPECT_EQ(Month("201910.txt"), Bytes("5|0005|2019/10/01 (Tue) 00:00:00|||E||C||||\n"));
  EXPECT_FALSE(wxFileName::FileExists(DiaryPath("data/2019/img/20191001_0005_lin.jpg")));
  EXPECT_FALSE(wxFileName::FileExists(DiaryPath("data/2019/img/20191001_0005_org.jpg")));
}

// ---- lines read as they were written ----

// A quoted field of a "List" line is read as spreadsheets read it, blanks around its quotes allowed;
// a line whose quotes do not close its fields is named by the analysis, which then fails, and Force
// stores the lines around it but never that one with its fields shifted. The same line imported
// again is known as held.
TEST_F(ImportTest, AQuotedListFieldIsReadAsSpreadsheetsReadItOrItsLineIsNamed) {
  const struct {
    std::string line;
    std::string stored;  // empty: the line cannot be read
    const char* why;
  } cases[] = {
      {"2019/09/12 10:00:00, \"Sunny, then cloudy\",,k1 ,AB,", "|Sun_then_Cloud||AB|k1^|", "a blank before the quote"},
      {"2019/09/12 10:00:00,\"Sunny, then cloudy\"  , , \"Tokyo,Osaka \" ,AB,", "|Sun_then_Cloud||AB|Tokyo^Osaka^|",
       "blanks after the closing quotes, and a field of a blank"},
      {"2019/09/12 10:00:00,\"say \"\"hi\"\"\",,,AB,", "|||AB||", "doubled quotes are one each"},
      {"2019/09/12 10:00:00,\"Sunny, then cloudy,,k1 ,AB,", "", "a quote that is not closed"},
      {"2019/09/12 10:00:00,\"Sunny\" then,,k1 ,AB,", "", "text after the closing quote"},
      {"2019/09/12 10:00:00,Sunny,, \"k1,AB,", "", "a keyword field whose quote is not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ClearMonth();
    const std::string file = "2019/09/11 09:00:00,,,,before,\n" + c.line + "\n2019/09/13 09:00:00,,,,after,\n";
    const ImportResult check = Run(file, Format("List-comma"), ImportMode::Check);
    EXPECT_EQ(check.passed, !c.stored.empty());
    const ImportResult saved = Run(file, Format("List-comma"), ImportMode::Save);
    if (c.stored.empty()) {
      EXPECT_EQ(check.unreadableLines, 1);
      EXPECT_NE(ImportCheckMessage(check).find("Lines whose quotes do not close their fields: 1 (the first is line 2)"),
                wxString::npos)
          << ImportCheckMessage(check);
      EXPECT_NE(check.report.find("Line 2 cannot be read"), wxString::npos) << check.report;
      EXPECT_EQ(saved.stored, 2);
      EXPECT_NE(ImportEndMessage(saved).find("not stored: 1 (the first is line 2)"), wxString::npos)
          << ImportEndMessage(saved);
      EXPECT_EQ(Readable(Month("201909.txt")), "5|0001|2019/09/11 (Wed) 09:00:00|||before||L||||\n"
                                               "5|0002|2019/09/13 (Fri) 09:00:00|||after||L||||\n");
      continue;
    }
    EXPECT_EQ(saved.stored, 3);
    EXPECT_NE(Readable(Month("201909.txt")).find("5|0002|2019/09/12 (Thu) 10:00:00" + c.stored + "L||||\n"),
              std::string::npos)
        << Readable(Month("201909.txt"));
    const ImportResult again = Run(file, Format("List-comma"), ImportMode::Save);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.duplicates, 3);
  }
}

// What the record line cannot hold (the field mark U+0007, a key line's own text) is left out when a
// record is stored: the record, imported again, is known as the one stored, whatever its text held.
TEST_F(ImportTest, ARecordIsStoredOnceWhateverItsTextHolds) {
  const struct {
    std::string diary;
    const char* why;
  } cases[] = {
      {"a\x07" "b", "the field mark"},
      {"\x07\x07", "field marks alone"},
      {"see Tavimor_Diary=here", "the diary's key line text"},
      {"tab\there", "a tab, kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ClearMonth();
    for (const char* format : {"List-semicolon", "Simple-1"}) {
      SCOPED_TRACE(format);
      const std::string file = std::string(format) == "Simple-1" ? "2019/09/12 10:00:00\n\n" + c.diary + "\n\n"
                                                                 : "2019/09/12 10:00:00;;;;" + c.diary + ";\n";
      Run(file, Format(format), ImportMode::Save);
      const ImportResult again = Run(file, Format(format), ImportMode::Save);
      EXPECT_EQ(again.stored, 0);
      EXPECT_EQ(again.duplicates, 1);
    }
    EXPECT_EQ(m_index.ReadMonthFile("201909.txt").size(), 1u) << Readable(Month("201909.txt"));
  }
}

// No empty keyword is stored: separators in a row, or one at the start, end no keyword, in the text
// formats and the native one alike; a native keyword keeps its blanks and commas.
TEST_F(ImportTest, NoEmptyKeywordIsStored) {
  const struct {
    const char* format;
    std::string file;
    std::string keywords;
    const char* why;
  } cases[] = {
      {"Simple-5", "2019/09/12\n\n\nTokyo, Japan \nAB\n\n", "Tokyo^Japan^", "a comma and a blank"},
      {"List-semicolon", "2019/09/12;;;\" a;;b ,c\";AB;\n", "a^b^c", "separators in a row and around"},
      {"List-equal", "date=2019/09/12\nweather=\nimage=\nkeyword=,;  \ndiary=AB\n", "", "separators alone"},
      {"Tavimor-Format", "5|0001|2019/09/12 (Thu) 00:00:00|||AB|^^Tokyo, Japan^^k2^|L||||\n", "Tokyo, Japan^k2^",
       "the native format's marks in a row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ClearMonth();
    Run(Bytes(c.file), Format(c.format), ImportMode::Save);
    const wxArrayString stored = m_index.ReadMonthFile("201909.txt");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(Readable(m_index.GetRecordField(stored[0], "key")), c.keywords);
  }
}

// The analysis counts as unreadable only what the reader could not decode: a U+FFFD the file holds
// as its own three bytes is text, an undecodable byte is not, and a zero byte (a UTF-16 file read as
// UTF-8) is no text either. Force stores the readable lines as read.
TEST_F(ImportTest, TheAnalysisCountsAsUnreadableOnlyWhatTheReaderCouldNotDecode) {
  const struct {
    std::string file;
    const char* encoding;
    int unreadable;
    const char* why;
  } cases[] = {
      {"2019/09/12;;;;a\xEF\xBF\xBD" "b;\n", "UTF8", 0, "U+FFFD as its own bytes"},
      {"2019/09/12;;;;\xEF\xBF\xBD\xEF\xBF\xBD;\n2019/09/13;;;;c\xFF;\n", "UTF8", 1, "one undecodable byte beside them"},
      {"2019/09/12;;;;a\xEF\xBF" ";\n", "UTF8", 1, "a sequence cut short"},
      {std::string("2019/09/12;;;;a\0b;\n", 19), "UTF8", 1, "a zero byte"},
      {std::string("2\0" "0\0" "1\0" "9\0" "/\0" "0\0" "9\0" "/\0" "1\0" "2\0" ";\0;\0;\0;\0a\0;\0\n\0", 34), "UTF8", 2,
       "UTF-16 without its mark, read as UTF-8"},
      {"2019/09/12;;;;\x93\xfa\x8b\x4c;\n", "CP932", 0, "CP932 read as CP932"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ImportFileLines lines = Input(c.file, c.encoding);
    const ImportResult check = RunImport(m_index, lines, Format("List-semicolon"), ImportMode::Check);
    EXPECT_EQ(check.undecodableLines, c.unreadable);
    EXPECT_EQ(check.passed, c.unreadable == 0) << ImportCheckMessage(check);
  }
  ClearMonth();
  RunImport(m_index, Input(cases[0].file), Format("List-semicolon"), ImportMode::Save);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|||a\xEF\xBF\xBD" "b||L||||\n"));
  // A zero byte forced in is no part of the record stored (no window could show its text), and the
  // record is held the next time.
  ClearMonth();
  EXPECT_EQ(RunImport(m_index, Input(cases[3].file), Format("List-semicolon"), ImportMode::Save).stored, 1);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|0001|2019/09/12 (Thu) 00:00:00|||ab||L||||\n"));
  EXPECT_EQ(RunImport(m_index, Input(cases[3].file), Format("List-semicolon"), ImportMode::Save).stored, 0);
}

// ---- pictures the folder lacks ----

// A record whose picture the picture folder does not hold is stored without it, counted and named
// with the path looked for in the end message, in the language the program shows; the records that
// found theirs bring them. Without a folder the pictures are looked for nowhere, never at "/".
TEST_F(ImportTest, ARecordWhosePictureTheFolderLacksIsCountedAndNamed) {
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/p1.png"), 30, 20));
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/p3.png"), 50, 20));
  const std::string file = "2019/09/12\n\nA\np1.png\n\n2019/09/13\n\nB\np2.png\n\n2019/09/14\n\nC\np3.png\n\n"
                           "2019/09/15\n\nD\n\n\n";
  const wxString locale = m_program.Abs("share/tavimor/locale");
  const struct {
    const char* language;
    const char* told;
  } languages[] = {{"en", "Records stored without their picture, which the picture folder does not hold: 1\n"},
                   {"ja", "画像フォルダーに画像がないため、画像なしで保存した記録: 1\n"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.language);
    const InterfaceLanguage shown(locale, language.language);
    wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
    ImportOptions options = Format("Simple-3");
    options.importImages = true;
    options.imageFolder = m_program.Abs("pics");
    const ImportResult saved = Run(file, options, ImportMode::Save);
    EXPECT_EQ(saved.stored, 4);
    EXPECT_EQ(saved.picturesNotFound, 1);
    const wxString told = ImportEndMessage(saved);
    EXPECT_NE(told.find(wxString::FromUTF8(language.told) + "  " + m_index.FormatDateTimeWithWeekday(wxDateTime(
                                                                       13, wxDateTime::Sep, 2019)) +
                        ": " + m_program.Abs("pics/p2.png") + "\n"),
              wxString::npos)
        << told;
    const wxArrayString stored = m_index.ReadMonthFile("201909.txt");
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/" + m_index.GetRecordField(stored[0], "imageorg"))), wxSize(30, 20));
    EXPECT_EQ(m_index.GetRecordField(stored[1], "imageorg"), "");
    EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/" + m_index.GetRecordField(stored[2], "imageorg"))), wxSize(50, 20));
  }

  // A picture folder given as nothing: the pictures that lie at "/" under their names are not taken.
  wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
  ImportOptions options = Format("Simple-3");
  options.importImages = true;
  const ImportResult nowhere = Run("2019/09/12\n\nA\ntmp\n\n2019/09/13\n\nB\np1.png\n\n", options, ImportMode::Save);
  EXPECT_EQ(nowhere.stored, 2);
  EXPECT_EQ(nowhere.picturesNotFound, 2);
  EXPECT_EQ(nowhere.notFoundPictures.size(), 2u);
  EXPECT_FALSE(wxDirExists(DiaryPath("data/2019/img")) && wxDir(DiaryPath("data/2019/img")).HasFiles());
}

TEST(ImportTemplateTest, TemplatesAreTheExportsWithImageForOrgimage) {
  EXPECT_EQ(ImportFormatNames().size(), 9u);
  EXPECT_EQ(ImportTemplate("Simple-3"), "$date\n$weather\n$diary\n$image\n\n");
  EXPECT_TRUE(ImportTemplate("Tavimor-Format").Contains("$orgimage"));
  EXPECT_TRUE(ImportTemplate("HTML").empty());
}

}  // namespace

// ---- a stopped run ----

// Stops the run once it has started on the record after `recordsBefore` (or, with -1, as its writes
// begin, as a Cancel that came just before them), and keeps what it was told.
class StopAt : public ImportProgress {
 public:
  explicit StopAt(int recordsBefore) : m_recordsBefore(recordsBefore) {}
  void Starting(int done, int total, const wxString& file) override {
    told.push_back(wxString::Format("%d/%d %s", done, total, file));
    m_stop = m_stop || (m_recordsBefore >= 0 && done >= m_recordsBefore);
  }
  void Writing(int done, int) override { m_stop = m_stop || (m_recordsBefore < 0 && done == 0); }
  bool Stopped() override { return m_stop; }
  std::vector<wxString> told;

 private:
  const int m_recordsBefore;
  bool m_stop = false;
};

// A stopped run stores no record: neither those done before the stop (a record whose pictures
// were copied among them) nor the one at work are written, their pictures' copies are removed, and
// no month or registration is written, however late the stop came before the writes. Each record
// was told before its work, with the picture it brings.
TEST_F(ImportTest, AStoppedRunStoresNoRecordAndRemovesThePicturesItCopied) {
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/p.jpg"), 300, 100));
  ASSERT_TRUE(MakePicture(m_program.Abs("pics/q.jpg"), 30, 10));
  ImportOptions options = Format("Simple-3");
  options.templateText = ImportTemplate(options.formatName);
  options.importImages = true;
  options.imageFolder = m_program.Abs("pics");
  const ImportFileLines lines = Input("2019/09/12\n\nA\np.jpg\n\n2019/09/13\n\nB\nq.jpg\n\n2019/10/01\n\nC\n\n\n");
  const std::string settingsBefore = Settings();
  const struct {
    const char* why;
    int recordsBefore;
    size_t told;
  } cases[] = {
      {"stopped while the second record brings its picture", 1, 2},
      {"stopped before the first record", 0, 1},
      {"stopped as the writes begin", -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StopAt stop(c.recordsBefore);
    const ImportResult saved = RunImport(m_index, lines, options, ImportMode::Save, &stop);
    EXPECT_TRUE(saved.cancelled);
    EXPECT_EQ(saved.stored, 0);
    const std::vector<wxString> told = {"0/3 " + m_program.Abs("pics/p.jpg"), "1/3 " + m_program.Abs("pics/q.jpg"), "2/3 "};
    EXPECT_EQ(stop.told, std::vector<wxString>(told.begin(), told.begin() + c.told));
    wxArrayString pictures;
    if (wxDirExists(DiaryPath("data/2019/img")))
      wxDir::GetAllFiles(DiaryPath("data/2019/img"), &pictures, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(wxJoin(pictures, ' '), "") << "no copy of a picture is left";
    EXPECT_FALSE(wxFileName::Exists(DiaryPath("data/2019/201909.txt")));
    EXPECT_FALSE(wxFileName::Exists(DiaryPath("data/2019/201910.txt")));
    EXPECT_EQ(Settings(), settingsBefore) << "no month is registered";
    EXPECT_EQ(ImportSkippedMessage(saved), "The import was cancelled; the diary stands as it was.\n");
  }
}
