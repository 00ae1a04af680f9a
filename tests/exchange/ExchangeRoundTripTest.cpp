// Records exported to a file and imported back into the diary, as a user moves a diary: the fields
// read back as they were written, the pictures come with their records, and the pages written from
// the result show what the records hold.

#include "ExchangeFixture.h"
#include "engine/RecordFormat.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/ExportWriter.h"
#include "exchange/ImportRecords.h"

#include <wx/datetime.h>
#include <wx/filename.h>

namespace {

class RoundTripTest : public ExchangeDiaryTest {
 protected:
  // A time of September 2019 in the form the import stores, so that it reads back unchanged.
  wxString Day(int day, int hour = 10) {
    return m_index.FormatDateTimeWithWeekday(wxDateTime(wxDateTime::wxDateTime_t(day), wxDateTime::Sep, 2019,
                                                        wxDateTime::wxDateTime_t(hour)));
  }

  void Export(const ExportOptions& options, const wxArrayString& records, const wxString& file) {
    ASSERT_TRUE(SaveExport(m_index, options, records, m_program.Abs(file)).written) << file;
  }

  // The file analysed, then stored, as the import dialog does; the analysis must pass.
  ImportResult Import(ImportOptions options, const wxString& file) {
    options.templateText = ImportTemplate(options.formatName);
    ImportFileLines lines;
    wxString error;
    EXPECT_TRUE(LoadImportFile(m_index, m_program.Abs(file), "UTF8", lines, error)) << error;
    const ImportResult check = RunImport(m_index, lines, options, ImportMode::Check);
    EXPECT_TRUE(check.passed) << check.report;
    return RunImport(m_index, lines, options, ImportMode::Save);
  }

  wxArrayString Stored() { return m_index.ReadMonthFile("201909.txt"); }

  wxString Field(const wxString& line, const char* name) { return m_index.GetRecordField(line, name); }
};

ExportOptions ExportFormat(const char* name) {
  ExportOptions options;
  options.formatName = name;
  return options;
}

ImportOptions ImportFormat(const char* name) {
  ImportOptions options;
  options.formatName = name;
  return options;
}

// A "List-equal" line gives a field only when it begins with the field's key: diaries and keywords
// that hold a key word come back as they were, and no record merges into the next.
TEST_F(RoundTripTest, ListEqualReadsBackWhatItWrote) {
  const struct {
    const char* diary;
    const char* why;
  } diaries[] = {
      {"candidate=yes", "holds \"date=\" inside a word"},
      {"please update=now", "holds \"date=\" after a blank"},
      {"the weather=rain, the image=x.jpg, keyword=k", "holds every other key"},
      {"date=2020/01/01", "begins with another key"},
      {"diary=twice", "begins with its own key again"},
      {"a diary= b diary= c", "its own key inside: nothing but the leading key is removed"},
      {" date=2019/10/01 ", "blanks around are kept"},
      {"=", "only an equals sign"},
      {"", "an empty diary"},
      {"日記 <b>&amp; x", "Japanese text and markup"},
  };
  wxArrayString records;
  int day = 1;
  for (const auto& d : diaries) {
    const wxString keywords = wxString("k") << day << record::kItemEnd << "date=" << day << record::kItemEnd;
    records.Add(Line(wxString::Format("%04d", 100 + day), Day(day), wxString::FromUTF8(d.diary),
                     day % 2 ? "Sun" : "Cloud", keywords));
    ++day;
  }
  Export(ExportFormat("List-equal"), records, "diary.txt");
  const ImportResult saved = Import(ImportFormat("List-equal"), "diary.txt");
  EXPECT_FALSE(saved.stopped);
  const wxArrayString stored = Stored();
  ASSERT_EQ(stored.size(), records.size()) << "one record for each written";
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(diaries[i].why);
    for (const char* name : {"time", "weather", "diary", "key"})
      EXPECT_EQ(Field(stored[i], name), Field(records[i], name)) << name;
  }
}

// Exported with their pictures and imported with them: a record that had a picture has it again,
// one that had none is stored with empty picture fields, and a page of the result has no picture
// that is not there.
TEST_F(RoundTripTest, PicturesComeBackOnlyWithTheRecordsThatHadThem) {
  ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190901_0101_org.jpg"), 300, 100));
  ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190901_0101_lin.jpg"), 150, 50));
  wxArrayString records;
  records.Add(Line("0101", Day(1), "with a picture", "Sun", "", "20190901_0101_lin.jpg", "20190901_0101_org.jpg"));
  records.Add(Line("0102", Day(2), "without a picture"));
  ExportOptions out = ExportFormat("Simple-3");
  out.imageCheck = true;
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("moved")));
  Export(out, records, "moved/diary.txt");

  ImportOptions in = ImportFormat("Simple-3");
  in.importImages = true;
  in.imageFolder = ExchangePictureFolder(m_program.Abs("moved/diary.txt"));  // what the dialog proposes
  EXPECT_EQ(in.imageFolder, m_program.Abs("moved/diary_txt_file")) << "where the export put the pictures";
  const ImportResult saved = Import(in, "moved/diary.txt");
  EXPECT_EQ(saved.stored, 2);
  const wxArrayString stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  const wxString display = Field(stored[0], "image"), original = Field(stored[0], "imageorg");
  EXPECT_EQ(display, "20190901_0001_lin.jpg");
  EXPECT_EQ(original, "20190901_0001_org.jpg");
  EXPECT_EQ(PictureSize(DiaryPath("data/2019/img/" + original)), wxSize(300, 100));
  EXPECT_TRUE(wxFileName::FileExists(DiaryPath("data/2019/img/" + display)));
  EXPECT_EQ(Field(stored[1], "image"), "") << "no picture: no invented name";
  EXPECT_EQ(Field(stored[1], "imageorg"), "");

  ExportOptions page = ExportFormat("HTML");
  page.imageCheck = true;
  Export(page, stored, "page.htm");
  const wxString path = m_program.Abs("page.htm");
  EXPECT_EQ(XPathString(path, "count(//img)", true), "1");
  EXPECT_TRUE(wxFileName::FileExists(m_program.Abs(XPathString(path, "//img/@src", true))))
      << "the page's picture is in its picture folder";
}

// Text imported from a file and written as an HTML page shows as it was written: nothing in it
// becomes markup, and nothing in it runs.
TEST_F(RoundTripTest, AnHtmlPageShowsTheImportedTextAsWritten) {
  const char* const diaries[] = {
      "a<b c>d",
      "<script>document.title='run'</script>",
      "R&D &amp; \"quoted\" 'single'",
      "1 < 2 > 0 <!-- not a comment -->",
  };
  wxArrayString records;
  int day = 1;
  for (const char* diary : diaries) records.Add(Line("0001", Day(day++), wxString::FromUTF8(diary)));
  Export(ExportFormat("List-equal"), records, "diary.txt");
  Import(ImportFormat("List-equal"), "diary.txt");
  const wxArrayString stored = Stored();
  ASSERT_EQ(stored.size(), records.size());

  Export(ExportFormat("HTML"), stored, "page.htm");
  const wxString path = m_program.Abs("page.htm");
  EXPECT_EQ(XPathString(path, "count(//script)", true), "0");
  EXPECT_EQ(XPathString(path, "count(//b)", true), "0");
  for (size_t i = 0; i < stored.size(); ++i) {
    const std::string row = "(//tr)[" + std::to_string(i + 1) + "]/td[1]";
    EXPECT_EQ(XPathString(path, row, true), wxString::FromUTF8(diaries[i]) + "\n");
  }
}

// The date, the weather and a picture reference are page text too: each stays what it is, the
// reference an attribute value of its own.
TEST_F(RoundTripTest, AnHtmlPageKeepsDateWeatherAndPictureReferenceAsValues) {
  Rec rec;
  rec.time = "2019/09/12 (<i>) 08:05:00 & more";
  rec.diary = "x";
  rec.weather = "";  // xmllint reads a page without a charset as Latin-1: ASCII only
  rec.imageorg = "a\"b&c<d>.jpg";
  ExportOptions options = ExportFormat("HTML");
  const wxString path = m_program.Abs("page.htm");
  ASSERT_TRUE(SaveExport(m_index, options, Records({rec}), path).written);
  EXPECT_EQ(XPathString(path, "//h4", true), "2019/09/12 (<i>) 08:05:00 & more ");
  EXPECT_EQ(XPathString(path, "count(//i)", true), "0");
  EXPECT_EQ(XPathString(path, "//img/@src", true), "page_htm_file/a%22b%26c%3Cd%3E.jpg") << "a URL, each segment encoded";
  EXPECT_EQ(XPathString(path, "count(//img/@*)", true), "1") << "the reference opens no other attribute";
}

// Records written in one language, exported with their pictures and imported back after the user
// switched the interface to the other: the file's times carry the other weekday ("(Thu)" where the
// diary now writes "(木)"), yet each record is known by its date and time and its text. Nothing is
// stored again, no picture is copied again, and the run counts them all as skipped. Two records of
// one second show that the second, which the import places 10 s later, is known all the same.
TEST_F(RoundTripTest, AnExportImportedBackInTheOtherLanguageDoublesNothing) {
  const struct {
    const char* writtenIn;
    const char* importedIn;
    const char* format;
  } cases[] = {
      {"en", "ja", "Tavimor-Format"},
      {"ja", "en", "Tavimor-Format"},
      {"en", "ja", "Simple-3"},
      {"ja", "en", "Simple-3"},
  };
  const wxString locale = m_program.Abs("share/tavimor/locale");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + ", written in " + c.writtenIn + ", imported in " + c.importedIn);
    wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(m_program.Abs("moved"), wxPATH_RMDIR_RECURSIVE);
    wxArrayString records;
    {
      const InterfaceLanguage written(locale, c.writtenIn);
      const wxString weekday = std::string(c.writtenIn) == "ja" ? wxString::FromUTF8(" (木) ") : " (Thu) ";
      ASSERT_TRUE(Day(12).Contains(weekday)) << Day(12);
      ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190912_1001_org.jpg"), 300, 100));
      ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/20190912_1001_lin.jpg"), 150, 50));
      const auto write = [&](const char* id, const wxString& time, const char* diary, const char* image = "",
                             const char* original = "") {
        records.Add(Line(id, time, diary, "Sun", "", image, original));
        return !m_index.AppendRecord(KeyLines(id, time, diary, "Sun", "", image, original)).empty();
      };
      ASSERT_TRUE(write("1001", Day(12), "with a picture", "20190912_1001_lin.jpg", "20190912_1001_org.jpg"));
      ASSERT_TRUE(write("1002", Day(12), "the same second"));
      ASSERT_TRUE(write("1003", Day(13, 8), "the next day"));
      ExportOptions out = ExportFormat(c.format);
      out.imageCheck = true;
      ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("moved")));
      Export(out, records, "moved/diary.txt");
    }
    const std::string month = Month("201909.txt");
    const auto pictureNames = [this] {
      wxArrayString names;
      for (const auto& file : FilesBelow(DiaryPath("data/2019/img"))) names.Add(file.first);
      return wxJoin(names, ' ');
    };
    ASSERT_EQ(pictureNames(), "20190912_1001_lin.jpg 20190912_1001_org.jpg");

    const InterfaceLanguage imported(locale, c.importedIn);
    ImportOptions in = ImportFormat(c.format);
    in.importImages = true;
    in.imageFolder = ExchangePictureFolder(m_program.Abs("moved/diary.txt"));
    const ImportResult saved = Import(in, "moved/diary.txt");
    EXPECT_EQ(saved.stored, 0);
    EXPECT_EQ(saved.duplicates, 3);
    EXPECT_EQ(Readable(Month("201909.txt")), Readable(month));
    EXPECT_EQ(pictureNames(), "20190912_1001_lin.jpg 20190912_1001_org.jpg");
    // Told in the language the program now shows.
    EXPECT_EQ(ImportSkippedMessage(saved), std::string(c.importedIn) == "ja"
                                               ? wxString::FromUTF8("保存した記録: 0\n日記に既にある記録 (スキップ): 3\n")
                                               : "Records stored: 0\nRecords already in the diary, skipped: 3\n");
  }
}

// A diary's own export imported back in every format the import reads, with each setting of the
// line-break options of the export and of the import: the export leaves line breaks out unless
// asked, and writes the line-break text for them when asked, yet each record is known as the one the
// diary holds, and nothing is stored twice. A record whose text differs from the diary's in a real
// word is stored all the same. Two records of one second show that the one the import places 10 s
// later is known too.
TEST_F(RoundTripTest, AnExportImportedBackWithAnyLineBreakOptionsDoublesNothing) {
  const wxString br(record::kLineBreak);
  const struct {
    const char* id;
    wxString time;
    wxString diary;
    wxString changed;  // the same text with one word changed
  } held[] = {
      {"1001", Day(12), "Rain all day" + br + "walked home" + br + br + "late", "Rain all day" + br + "walked out" + br + br + "late"},
      {"1002", Day(12), "first" + br + "second", "first" + br + "secant"},
      {"1003", Day(13, 8), "one line", "one lime"},
      {"1004", Day(14), br + "a break before and after" + br, br + "a break before and behind" + br},
  };
  const wxString keywords = wxString("k1") + record::kItemEnd;
  wxArrayString records;
  for (const auto& record : held) records.Add(Line(record.id, record.time, record.diary, "Sun", keywords));
  for (const wxString& format : ImportFormatNames()) {
    for (const bool exportBreaks : {false, true}) {
      for (const bool importBreaks : {false, true}) {
        SCOPED_TRACE(format + (exportBreaks ? ", exported with" : ", exported without") +
                     (importBreaks ? " and imported with the line-break text" : " and imported without it"));
        wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
        for (const auto& record : held)
          ASSERT_FALSE(m_index.AppendRecord(KeyLines(record.id, record.time, record.diary, "Sun", keywords)).empty());
        const std::string month = Month("201909.txt");
        ExportOptions out;
        out.formatName = format;
        out.returnCheck = exportBreaks;
        ImportOptions in;
        in.formatName = format;
        in.returnCheck = importBreaks;

        Export(out, records, "diary.txt");
        const ImportResult again = Import(in, "diary.txt");
        EXPECT_EQ(again.stored, 0);
        EXPECT_EQ(again.duplicates, 4);
        EXPECT_EQ(Readable(Month("201909.txt")), Readable(month));

        // A record of another diary at the moment of one the diary holds, whose text differs from that
        // one's in a word: another record, stored.
        for (size_t changedOne = 0; changedOne < std::size(held); ++changedOne) {
          wxArrayString file = records;
          file[changedOne] = Line(wxString::Format("%zu", 9001 + changedOne), held[changedOne].time,
                                  held[changedOne].changed, "Sun", keywords);
          Export(out, file, "changed.txt");
          const ImportResult other = Import(in, "changed.txt");
          EXPECT_EQ(other.stored, 1) << held[changedOne].changed;
          EXPECT_EQ(other.duplicates, 3);
        }
      }
    }
  }
}

}  // namespace

namespace {

// The keywords of a record as words: no text format can tell a keyword's own blank, comma or
// semicolon from the marks between keywords, so a record comes back with the same words.
std::vector<wxString> KeywordWords(const wxString& field) {
  std::vector<wxString> words;
  wxString word;
  for (const wxUniChar c : field + " ") {
    if (c == record::kItemEnd || c == ' ' || c == ',' || c == ';') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word << c;
    }
  }
  return words;
}

// A diary of every weather the program knows, with keywords, texts and picture names that hold the
// separators of the "List" formats or begin with a double quote, exported in every text format the
// import reads under each language the program ships (its catalogues loaded as the program loads
// them) and imported back under each. Into the diary that holds the records nothing is stored; into
// one that lacks them each record comes back once with its text, its keywords' words and its
// weather: a label of either language read back into its code.
TEST_F(RoundTripTest, ADiarysOwnExportComesBackInEveryLanguageAndTextFormat) {
  const struct {
    const char* keywords;
    const char* why;
  } keywordCases[] = {
      {"", "no keywords"},
      {"k1^k2^", "two plain keywords"},
      {"Tokyo, Japan^", "a comma and a blank"},
      {"a;b^c^", "a semicolon"},
      {"\"quoted\"^", "begins with a double quote"},
      {"東京^大阪^", "Japanese"},
      {"x\"y,z^", "a double quote inside, and a comma"},
  };
  const struct {
    const char* diary;
    const char* why;
  } diaryCases[] = {
      {"plain text", "plain"},
      {"a, b; c", "both separators"},
      {"\"quoted\" words, then more", "begins with a double quote"},
      {"今日は晴れのち雨、傘を持って出た。", "Japanese with a weather word"},
      {"Sunny, then cloudy", "a weather label as the text"},
      {"2019/09/30 (Mon) 10:00:00 Rain", "a record time and a weather as the text"},
  };
  const char* const pictures[] = {"", "20190901_0001_org.jpg", "beach, sunset.jpg", "a;b.jpg", "\"q\".jpg"};
  const struct {
    const char* writtenIn;
    const char* importedIn;
  } languages[] = {{"en", "en"}, {"ja", "ja"}, {"en", "ja"}, {"ja", "en"}};
  const size_t count = record::kWeatherCount + 1;  // every weather, and none
  const wxString locale = m_program.Abs("share/tavimor/locale");
  for (const auto& language : languages) {
    for (const wxString& format : ImportFormatNames()) {
      SCOPED_TRACE(format + ", written in " + language.writtenIn + ", imported in " + language.importedIn);
      wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
      wxArrayString held;
      {
        const InterfaceLanguage written(locale, language.writtenIn);
        for (size_t i = 0; i < count; ++i) {
          const auto& keywords = keywordCases[i % std::size(keywordCases)];
          const auto& diary = diaryCases[i % std::size(diaryCases)];
          const wxString weather = i < record::kWeatherCount ? record::kWeatherCodes[i].code : "";
          ASSERT_FALSE(m_index
                           .AppendRecord(KeyLines(wxString::Format("%04zu", 101 + i), Day(int(1 + i / 2), 8 + int(i % 2) * 4),
                                                  wxString::FromUTF8(diary.diary), weather, RecordText(keywords.keywords),
                                                  "", wxString::FromUTF8(pictures[i % std::size(pictures)])))
                           .empty());
        }
        held = Stored();
        ASSERT_EQ(held.size(), count);
        Export(ExportFormat(format.utf8_str()), held, "diary.txt");
      }
      const std::string month = Month("201909.txt");

      const InterfaceLanguage imported(locale, language.importedIn);
      const ImportResult again = Import(ImportFormat(format.utf8_str()), "diary.txt");
      EXPECT_EQ(again.stored, 0);
      EXPECT_EQ(again.duplicates, int(count));
      EXPECT_EQ(Readable(Month("201909.txt")), Readable(month)) << "the diary's own records are not stored again";

      wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
      const ImportResult restored = Import(ImportFormat(format.utf8_str()), "diary.txt");
      EXPECT_EQ(restored.stored, int(count));
      EXPECT_FALSE(restored.stopped);
      const wxArrayString back = Stored();
      ASSERT_EQ(back.size(), count) << "each record once";
      const bool carriesKeywords = ImportTemplate(format).Contains("$key");
      for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string("weather ") + Field(held[i], "weather").utf8_string() + ", keywords " +
                     keywordCases[i % std::size(keywordCases)].why + ", text " + diaryCases[i % std::size(diaryCases)].why);
        EXPECT_TRUE(record::SameMoment(Field(back[i], "time"), Field(held[i], "time")))
            << Field(back[i], "time") << " / " << Field(held[i], "time");
        EXPECT_EQ(Field(back[i], "diary"), Field(held[i], "diary"));
        EXPECT_EQ(Field(back[i], "weather"), Field(held[i], "weather"));
        EXPECT_EQ(KeywordWords(Field(back[i], "key")),
                  carriesKeywords ? KeywordWords(Field(held[i], "key")) : std::vector<wxString>());
      }
    }
  }
}

// A record holding bytes that are no UTF-8 (a hand edit in CP932) is exported with U+FFFD in their
// place; its own import, in every pair of the languages the program ships, passes the analysis (the
// file's U+FFFD are its own bytes: text), skips the record while the diary holds it, and brings it
// back once into a diary that lacks it.
TEST_F(RoundTripTest, ARecordOfBytesThatAreNoUtf8ComesBackFromItsOwnExport) {
  const wxString locale = m_program.Abs("share/tavimor/locale");
  const struct {
    const char* writtenIn;
    const char* importedIn;
  } languages[] = {{"en", "en"}, {"ja", "ja"}, {"en", "ja"}, {"ja", "en"}};
  for (const auto& language : languages) {
    for (const char* format : {"List-semicolon", "Simple-1", "Tavimor-Format"}) {
      SCOPED_TRACE(std::string(format) + ", written in " + language.writtenIn + ", imported in " + language.importedIn);
      wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
      ASSERT_FALSE(m_index.AppendRecord(KeyLines("0101", Day(1), "plain")).empty());
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt",
                                      Month("201909.txt") + Bytes("5|0102|" + Day(2).utf8_string() +
                                                                  "|||\x93\xfa\x8b\x4c text||L||||\n")));
      {
        const InterfaceLanguage written(locale, language.writtenIn);
        Export(ExportFormat(format), Stored(), "diary.txt");
      }
      const InterfaceLanguage imported(locale, language.importedIn);
      const ImportResult again = Import(ImportFormat(format), "diary.txt");
      EXPECT_EQ(again.stored, 0);
      EXPECT_EQ(again.duplicates, 2);

      wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
      const ImportResult restored = Import(ImportFormat(format), "diary.txt");
      EXPECT_EQ(restored.stored, 2);
      const wxArrayString back = Stored();
      ASSERT_EQ(back.size(), 2u);
      EXPECT_EQ(Field(back[1], "diary"), wxString::FromUTF8("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "L text"));
    }
  }
}

}  // namespace
