// Writing the export file: the encodings, the refused character, the read-back, and the picture
// folder with its copies.

#include "ExchangeFixture.h"
#include "exchange/ExportWriter.h"
#include "support/TreeSnapshot.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/uri.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

ExportOptions Options(const char* format, const char* encoding) {
  ExportOptions options;
  options.formatName = format;
  options.encoding = encoding;
  return options;
}

Rec Diary(const std::string& text) {
  Rec rec;
  rec.weather = "";
  rec.diary = text;
  return rec;
}

TEST(ExportEncoding, Cp932BytesAndTheWholeTextRefused) {
  std::string bytes;
  ASSERT_TRUE(EncodeExportText(wxString::FromUTF8("日記\nA"), "CP932", bytes));
  EXPECT_EQ(bytes, "\x93\xFA\x8B\x4C\nA");
  ASSERT_TRUE(EncodeExportText(wxString::FromUTF8("日記\nA"), "UTF8", bytes));
  EXPECT_EQ(bytes, "\xE6\x97\xA5\xE8\xA8\x98\nA");
  EXPECT_FALSE(EncodeExportText(wxString::FromUTF8("日記 한 A"), "CP932", bytes)) << "Hangul has no CP932 code";
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(EncodeExportText(wxString::FromUTF8("日記 한 A"), "UTF8", bytes));
  // Asked to, each character without a code is written as "?" and counted.
  int replaced = 0;
  ASSERT_TRUE(EncodeExportText(wxString::FromUTF8("日記 한\uFFFD A"), "CP932", bytes, &replaced));
  EXPECT_EQ(bytes, "\x93\xFA\x8B\x4C ?? A");
  EXPECT_EQ(replaced, 2);
}

// A CP932 export writes every record, each character CP932 lacks as "?" (a Hangul letter, the U+FFFD
// a record's bytes that are no UTF-8 are read as), and counts them; an XML export writes them as
// references and counts none.
TEST_F(ExchangeDiaryTest, ACp932ExportWritesEveryRecordEachCharacterItLacksAsAQuestionMark) {
  wxArrayString withBytes = Records({Diary("日記"), Diary("한글")});
  // A hand edit in another encoding, as the diary holds it: read as U+FFFD.
  withBytes.Add(RecordText("5|1002|2019/09/12 (木) 08:05:00|||\xEF\xBF\xBD\xEF\xBF\xBD||L||||"));
  const ExportOutcome outcome = SaveExport(m_index, Options("Simple-2", "CP932"), withBytes, m_program.Abs("out.txt"));
  ASSERT_TRUE(outcome.written);
  EXPECT_EQ(outcome.replacedCharacters, 4);
  EXPECT_EQ(outcome.firstReplaced.character, wxUniChar(0xD55C));
  const std::string written = m_program.ReadFile("out.txt");
  EXPECT_NE(written.find("\n\x93\xFA\x8B\x4C\n\n"), std::string::npos);
  EXPECT_NE(written.find("\n??\n\n2019"), std::string::npos) << "the Hangul record";
  EXPECT_EQ(written.substr(written.size() - 5), "\n??\n\n") << "the record of no UTF-8";
  EXPECT_NE(ExportProblemsText(outcome).find("written as \"?\": 4"), wxString::npos) << ExportProblemsText(outcome);

  const ExportOutcome xml = SaveExport(m_index, Options("XML", "CP932"), withBytes, m_program.Abs("out.xml"));
  ASSERT_TRUE(xml.written);
  EXPECT_EQ(xml.replacedCharacters, 0);
  EXPECT_NE(m_program.ReadFile("out.xml").find("&#xD55C;"), std::string::npos);
}

// The export's end message counts the keywords that the chosen format's import reads back as their
// words: those holding a blank, a comma or a semicolon, in the formats that carry keywords; the
// native format keeps them whole, and the others carry none. Told in each language the program ships.
TEST_F(ExchangeDiaryTest, TheEndMessageCountsTheKeywordsThatWillComeBackAsTheirWords) {
  Rec rec = Diary("AB");
  rec.key = "Tokyo, Japan^a;b^plain^x,y^";
  Rec other = Diary("CD");
  other.key = "new york^";
  const wxArrayString records = Records({rec, other});
  const struct {
    const char* format;
    int split;
  } cases[] = {{"List-comma", 4},  {"List-semicolon", 4}, {"List-equal", 4}, {"Simple-5", 4},
               {"Simple-1", 0},    {"HTML", 0},           {"XML", 0},        {"Tavimor-Format", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const ExportOutcome outcome = SaveExport(m_index, Options(c.format, "UTF8"), records, m_program.Abs("out.txt"));
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.splitKeywords, c.split);
  }
  const ExportOutcome outcome = SaveExport(m_index, Options("List-comma", "UTF8"), records, m_program.Abs("out.txt"));
  const wxString locale = m_program.Abs("share/tavimor/locale");
  const struct {
    const char* language;
    const char* told;
  } languages[] = {
      {"en", "Keywords holding a blank, a comma or a semicolon, which an import of this format reads back as their "
             "words, each a keyword of its own: 4\n"},
      {"ja", "空白・カンマ・セミコロンを含むため、この形式のインポートでは語ごとに別のキーワードとして読み戻されるキーワード: 4\n"},
  };
  for (const auto& language : languages) {
    const InterfaceLanguage shown(locale, language.language);
    EXPECT_NE(ExportProblemsText(outcome).find(wxString::FromUTF8(language.told)), wxString::npos)
        << ExportProblemsText(outcome);
  }
}

TEST_F(ExchangeDiaryTest, WritesCp932AndReadsItBack) {
  const wxString path = m_program.Abs("out.txt");
  const ExportOutcome outcome = SaveExport(m_index, Options("Simple-1", "CP932"), Records({Diary("日記")}), path);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(m_program.ReadFile("out.txt"), "2019/09/12 (\x96\xD8) 08:05:00\n\n\x93\xFA\x8B\x4C\n\n");
  EXPECT_FALSE(m_program.Exists("style.xsl")) << "only an XML export has a stylesheet";
  EXPECT_FALSE(m_program.Exists("out_txt_file")) << "no pictures asked for";
}

// A failed export leaves a file already at the path as it was, and leaves no new file.
struct FailCase {
  const char* reason;
  const char* format;
  const char* encoding;
  std::vector<Rec> records;
};

class ExportFailureTest : public ExchangeDiaryTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ExportFailureTest, LeavesTheOldFileAndNoNewOne) {
  const FailCase& c = GetParam();
  wxArrayString records;
  for (const Rec& rec : c.records) records.Add(rec.Line());
  ASSERT_TRUE(m_program.WriteFile("old.txt", "the export of last year\n"));
  ExportOptions options = Options(c.format, c.encoding);
  options.imageCheck = true;

  EXPECT_FALSE(SaveExport(m_index, options, records, m_program.Abs("old.txt")).written) << c.reason;
  EXPECT_EQ(m_program.ReadFile("old.txt"), "the export of last year\n");
  EXPECT_FALSE(SaveExport(m_index, options, records, m_program.Abs("new.txt")).written) << c.reason;
  EXPECT_FALSE(m_program.Exists("new.txt"));
  EXPECT_FALSE(m_program.Exists("style.xsl")) << "nothing follows a failed export";
  EXPECT_FALSE(m_program.Exists("old_txt_file"));
}

INSTANTIATE_TEST_SUITE_P(Failures, ExportFailureTest,
                         ::testing::Values(FailCase{"nothing to export", "XML", "UTF8", {}},
                                           FailCase{"nothing to export in CP932", "Simple-1", "CP932", {}}));

TEST_F(ExchangeDiaryTest, AFolderThatCannotBeWrittenFails) {
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("locked")));
  ASSERT_TRUE(m_program.WriteFile("locked/old.txt", "kept\n"));
  chmod(m_program.Abs("locked").utf8_str(), 0500);
  const bool written =
      SaveExport(m_index, Options("Simple-1", "UTF8"), Records({Diary("a")}), m_program.Abs("locked/old.txt")).written;
  chmod(m_program.Abs("locked").utf8_str(), 0700);
  if (geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(written);
    EXPECT_EQ(m_program.ReadFile("locked/old.txt"), "kept\n");
  }
  EXPECT_FALSE(SaveExport(m_index, Options("Simple-1", "UTF8"), Records({Diary("a")}), m_program.Abs("no/such/x.txt"))
                   .written);
  EXPECT_FALSE(SaveExport(m_index, Options("Simple-1", "UTF8"), Records({Diary("a")}), m_program.Abs("locked")).written)
      << "a folder at the path";
}

TEST_F(ExchangeDiaryTest, ReadBackNeedsOneCharacterInTheWrittenEncoding) {
  ASSERT_TRUE(m_program.WriteFile("empty.txt", ""));
  ASSERT_TRUE(m_program.WriteFile("breaks.txt", "\n\n"));
  ASSERT_TRUE(m_program.WriteFile("sjis.txt", "\x93\xFA"));
  EXPECT_FALSE(ExportReadsBack(m_program.Abs("empty.txt"), "UTF8"));
  EXPECT_FALSE(ExportReadsBack(m_program.Abs("breaks.txt"), "UTF8"));
  EXPECT_FALSE(ExportReadsBack(m_program.Abs("missing.txt"), "UTF8"));
  EXPECT_TRUE(ExportReadsBack(m_program.Abs("sjis.txt"), "CP932"));
}

// ---- the picture folder

class ExportPicturesTest : public ExchangeDiaryTest {
 protected:
  // A picture in the diary's picture folder of 2019.
  void StorePicture(const wxString& fileName, const std::string& bytes) {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/img/" + fileName, bytes));
  }

  std::vector<wxString> FilesIn(const wxString& relative) {
    wxArrayString names;
    wxDir::GetAllFiles(m_program.Abs(relative), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    std::vector<wxString> out;
    for (const wxString& name : names) out.push_back(wxFileName(name).GetFullName());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ExportPicturesTest, EmptiesTheFolderThenCopiesDisplayAndOriginalPictures) {
  StorePicture("20190912_1001_lin.jpg", "display");
  StorePicture("20190912_1001_org.jpg", "original");
  StorePicture("20190912_1002.png", "plain");
  // What an earlier export left: files of every kind of name, and a folder of the user's.
  ASSERT_TRUE(m_program.WriteFile("out/my.diary_txt_file/old.jpg", "old"));
  ASSERT_TRUE(m_program.WriteFile("out/my_diary_txt_file/old.jpg", "old"));
  ASSERT_TRUE(m_program.WriteFile("out/my_diary_txt_file/README", "no dot"));
  ASSERT_TRUE(m_program.WriteFile("out/my_diary_txt_file/.hidden", "hidden"));
  ASSERT_TRUE(m_program.WriteFile("out/my_diary_txt_file/keep/inner.txt", "inner"));

  Rec linked;
  linked.image = "20190912_1001_lin.jpg";
  linked.imageorg = "20190912_1001_org.jpg";
  Rec plain;
  plain.id = "1002";
  plain.image = "20190912_1002.png";  // no "_lin.": the plain stored name
  Rec missing;
  missing.id = "1003";
  missing.image = "20190912_1003_lin.jpg";
  missing.imageorg = "20190912_1003_org.jpg";
  // A date changed in place by an earlier version: the file kept the name the record holds.
  StorePicture("20190912_1004_org.jpg", "kept its name");
  Rec redated;
  redated.id = "1004";
  redated.time = "2019/09/20 (金) 08:05:00";
  redated.imageorg = "20190912_1004_org.jpg";
  ExportOptions options;
  options.imageCheck = true;

  const ExportOutcome outcome = SaveExport(m_index, options, Records({linked, plain, missing, redated}),
                                           m_program.Abs("out/my.diary.txt"));
  ASSERT_TRUE(outcome.written);
  EXPECT_TRUE(outcome.pictures.folderReady);
  EXPECT_TRUE(outcome.pictures.failedPictures.empty());
  wxArrayString missingNamed;
  missingNamed.Add("2019/09/12 1003: 20190912_1003_lin.jpg");
  missingNamed.Add("2019/09/12 1003: 20190912_1003_org.jpg");
  EXPECT_TRUE(outcome.pictures.missingPictures == missingNamed) << "a picture the diary lacks is named with its record";
  EXPECT_NE(ExportProblemsText(outcome).Find("2019/09/12 1003: 20190912_1003_org.jpg"), wxNOT_FOUND);
  EXPECT_EQ(FilesIn("out/my_diary_txt_file"),
            (std::vector<wxString>{"20190912_1001_lin.jpg", "20190912_1001_org.jpg", "20190912_1002.png",
                                   "20190912_1004_org.jpg"}));
  EXPECT_EQ(m_program.ReadFile("out/my_diary_txt_file/20190912_1001_org.jpg"), "original");
  EXPECT_EQ(m_program.ReadFile("out/my_diary_txt_file/keep/inner.txt"), "inner") << "folders inside stay";
  EXPECT_TRUE(m_program.Exists("out/my.diary_txt_file/old.jpg")) << "another export's folder is not touched";
}

TEST_F(ExportPicturesTest, HostileNamesAndTimesCopyNothing) {
  StorePicture("20190912_1001_org.jpg", "original");
  ASSERT_TRUE(m_program.WriteFile("secret.jpg", "secret"));
  struct Hostile {
    const char* reason;
    Rec rec;
  };
  auto with = [](const char* id, const char* time, const char* image, const char* imageorg) {
    Rec rec;
    rec.id = id;
    rec.time = time;
    rec.image = image;
    rec.imageorg = imageorg;
    return rec;
  };
  const Hostile cases[] = {
      {"a name that climbs out of the picture folder", with("1001", "2019/09/12 (木) 08:05:00", "", "../../../../secret.jpg")},
      {"a name with a folder", with("1001", "2019/09/12 (木) 08:05:00", "", "sub/20190912_1001_org.jpg")},
      {"a name that is only dots", with("1001", "2019/09/12 (木) 08:05:00", "..", "")},
  };
  for (const Hostile& c : cases) {
    const PictureCopyReport report = ExportImages(m_index, Records({c.rec}), m_program.Abs("out.txt"));
    EXPECT_TRUE(report.folderReady) << c.reason;
    EXPECT_TRUE(report.failedPictures.empty()) << c.reason;
    EXPECT_TRUE(report.missingPictures.empty()) << c.reason << ": counted as a name written empty";
    EXPECT_TRUE(FilesIn("out_txt_file").empty()) << c.reason;
  }
  EXPECT_EQ(m_program.ReadFile("secret.jpg"), "secret");

  // The record's time and id lead nowhere: the picture is read where its plain name leads, as the
  // pages show it.
  const Hostile ignored[] = {
      {"a time that is no date", with("1001", "2019/02/30 (木) 08:05:00", "", "20190912_1001_org.jpg")},
      {"a time with a folder in it", with("1001", "../../x (木) 08:05:00", "", "20190912_1001_org.jpg")},
      {"an id with a folder in it", with("../1001", "2019/09/12 (木) 08:05:00", "", "20190912_1001_org.jpg")},
  };
  for (const Hostile& c : ignored) {
    const PictureCopyReport report = ExportImages(m_index, Records({c.rec}), m_program.Abs("out.txt"));
    EXPECT_TRUE(report.missingPictures.empty() && report.failedPictures.empty()) << c.reason;
    EXPECT_EQ(FilesIn("out_txt_file"), std::vector<wxString>{"20190912_1001_org.jpg"}) << c.reason;
  }
}

// Only a plain file name is written into a picture reference, as the pages show pictures: any other
// name would send the page or a later import out of the picture folder. Such names are written
// empty and counted in the export's message.
TEST_F(ExchangeDiaryTest, OnlyPlainPictureNamesAreReferred) {
  const char* const unsafe[] = {"../../../../outside.png", "sub/20190912_1001_org.jpg", "..\\x.jpg", "..", "/etc/x.png"};
  const struct {
    const char* format;
    const char* reference;  // how the plain name "20190912_1001_org.jpg" is referred to
    const char* empty;      // what stands for a name that is not referred to
  } formats[] = {
      {"HTML", "<img src=\"d_txt_file/20190912_1001_org.jpg\">", "<td></td>"},
      {"XML", "<image>d_txt_file/20190912_1001_org.jpg</image>", "<image></image>"},
      {"Simple-3", "\n20190912_1001_org.jpg\n", "AB\n\n\n"},
      {"List-equal", "image=20190912_1001_org.jpg\n", "image=\n"},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format);
    wxArrayString records;
    Rec plain;
    plain.imageorg = "20190912_1001_org.jpg";
    records.Add(plain.Line());
    for (const char* name : unsafe) {
      Rec rec;
      rec.imageorg = name;
      records.Add(rec.Line());
    }
    const ExportOutcome outcome = SaveExport(m_index, Options(f.format, "UTF8"), records, m_program.Abs("d.txt"));
    ASSERT_TRUE(outcome.written);
    const std::string text = m_program.ReadFile("d.txt");
    EXPECT_NE(text.find(f.reference), std::string::npos) << text;
    for (const char* name : unsafe) EXPECT_EQ(text.find(name), std::string::npos) << name;
    EXPECT_NE(text.find(f.empty), std::string::npos) << text;
    EXPECT_EQ(outcome.unsafePictureNames, 5);
    EXPECT_NE(ExportProblemsText(outcome).Find("written empty: 5"), wxNOT_FOUND) << ExportProblemsText(outcome);
  }
  // The native format carries the records' own fields, as a backup does.
  Rec rec;
  rec.imageorg = "../x.png";
  int unsafeNames = -1;
  EXPECT_NE(BuildExportText(Options("Tavimor-Format", "UTF8"), Records({rec}), "/d.txt", &unsafeNames).Find("../x.png"),
            wxNOT_FOUND);
  EXPECT_EQ(unsafeNames, 0);
}

// The file a page's reference leads to, read as a URL relative to the page's file: the path part
// before any query ("?") or fragment ("#"), its escapes decoded as UTF-8. Empty for a reference
// that has a query or fragment, names a scheme or a server, or is absolute.
wxString FileOfReference(const wxString& pagePath, const wxString& reference) {
  const wxURI uri(reference);
  if (uri.HasScheme() || uri.HasServer() || uri.HasQuery() || uri.HasFragment() || uri.GetPath().StartsWith("/"))
    return wxString();
  return wxFileName(pagePath).GetPath() + "/" + wxURI::Unescape(uri.GetPath());
}

// Every "src" and "href" of an HTML page, as xmllint reads the page.
std::vector<wxString> ReferencesOf(const wxString& pagePath) {
  std::vector<wxString> references;
  const long count = std::stol(XPathString(pagePath, "count(//@src|//@href)", true).ToStdString());
  for (long i = 1; i <= count; ++i)
    references.push_back(XPathString(pagePath, "(//@src|//@href)[" + std::to_string(i) + "]", true));
  return references;
}

struct ReferenceCase {
  const char* format;
  const char* encoding;
  const char* exportName;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.format << " " << c.encoding << " " << c.exportName; }

class ExportPictureUrlTest : public ExportPicturesTest, public ::testing::WithParamInterface<ReferenceCase> {};

// A picture reference is a URL: each segment of it is percent-encoded, then escaped as an attribute
// value, so a "#", "?", "%", "&" or blank in the export's or the picture's name still leads a browser
// to the copied picture. Read through the HTML page itself, and through the page that the XML's
// stylesheet makes of it.
TEST_P(ExportPictureUrlTest, EveryReferenceLeadsToTheCopiedPicture) {
  const ReferenceCase& c = GetParam();
  // Stored under the names the records hold, in the picture folder of the year they begin with.
  StorePicture("2019 a&b c#d%20e?.png", "first");
  StorePicture(wxString::FromUTF8("2019写真 1.jpg"), "second");
  Rec odd;
  odd.imageorg = "2019 a&b c#d%20e?.png";
  Rec japanese;
  japanese.id = "1002";
  japanese.imageorg = "2019写真 1.jpg";
  ExportOptions options = Options(c.format, c.encoding);
  options.imageCheck = true;
  const wxString path = m_program.Abs(wxString::FromUTF8(c.exportName));
  const ExportOutcome outcome = SaveExport(m_index, options, Records({odd, japanese}), path);
  ASSERT_TRUE(outcome.written);
  ASSERT_TRUE(outcome.pictures.failedPictures.empty());

  wxString page = path;
  if (wxString(c.format) == "XML") {
    page = m_program.Abs("page.htm");
    std::string output;
    ASSERT_EQ(RunCommand("xsltproc -o " + Quoted(page) + " " + Quoted(m_program.Abs("style.xsl")) + " " + Quoted(path),
                         output),
              0)
        << output;
  }
  const std::vector<wxString> references = ReferencesOf(page);
  ASSERT_EQ(references.size(), 2u) << m_program.ReadFile(wxFileName(page).GetFullName());
  const std::string expected[] = {"first", "second"};
  for (size_t i = 0; i < references.size(); ++i) {
    SCOPED_TRACE(references[i].utf8_string());
    const wxString file = FileOfReference(path, references[i]);
    ASSERT_TRUE(wxFileName::FileExists(file)) << file;
    EXPECT_EQ(ReadBytes(file), expected[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ExportPictureUrlTest,
    ::testing::Values(ReferenceCase{"HTML", "UTF8", "host2 #1.htm"},
                      ReferenceCase{"HTML", "CP932", "host2 #1.htm"},  // the URL is ASCII whatever the page's code
                      ReferenceCase{"XML", "UTF8", "host2 #1.xml"},
                      ReferenceCase{"XML", "CP932", "日記 %41?.xml"}));  // a "%" that reads as an escape

TEST_F(ExportPicturesTest, ReportsAFolderThatCannotBeMadeAndCopiesThatFail) {
  StorePicture("20190912_1001_org.jpg", "original");
  Rec rec;
  rec.imageorg = "20190912_1001_org.jpg";
  ExportOptions options;
  options.imageCheck = true;

  ASSERT_TRUE(m_program.WriteFile("a_txt_file", "a file where the folder should be"));
  ExportOutcome outcome = SaveExport(m_index, options, Records({rec}), m_program.Abs("a.txt"));
  EXPECT_TRUE(outcome.written) << "the text was written all the same";
  EXPECT_FALSE(outcome.pictures.folderReady);
  EXPECT_EQ(outcome.pictures.folder, m_program.Abs("a_txt_file"));

  // A folder where the copy must go: the picture exists but cannot be copied.
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("b_txt_file/20190912_1001_org.jpg"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  outcome = SaveExport(m_index, options, Records({rec}), m_program.Abs("b.txt"));
  EXPECT_TRUE(outcome.written);
  EXPECT_TRUE(outcome.pictures.folderReady);
  ASSERT_EQ(outcome.pictures.failedPictures.size(), 1u);
  EXPECT_EQ(outcome.pictures.failedPictures[0], "20190912_1001_org.jpg");
}

}  // namespace

namespace {

// A long export is written a few hundred records at a time: the file is still the one text, with
// one XML head and one end.
TEST_F(ExchangeDiaryTest, ALongExportIsTheWholeText) {
  wxArrayString records;
  for (int i = 0; i < 600; ++i) {
    Rec rec;
    rec.id = std::to_string(1000 + i);
    rec.diary = "day " + std::to_string(i) + "~日記";
    records.Add(rec.Line());
  }
  for (const char* format : {"XML", "List-comma", "Tavimor-Format"}) {
    ExportOptions options;
    options.formatName = format;
    options.encoding = "CP932";
    const wxString path = m_program.Abs(wxString("long-") + format + ".txt");
    ASSERT_TRUE(SaveExport(m_index, options, records, path).written) << format;
    std::string expected;
    ASSERT_TRUE(EncodeExportText(BuildExportText(options, records, path), "CP932", expected));
    EXPECT_EQ(m_program.ReadFile(wxString("long-") + format + ".txt"), expected) << format;
  }
}

}  // namespace

namespace {

// Tells what an export told, one line a call, and asks it to stop once a given line was told.
class StoppingProgress : public ExportProgress {
 public:
  explicit StoppingProgress(std::string stopAfter) : m_stopAfter(std::move(stopAfter)) {}
  void Records(size_t done, size_t total) override { Told("records " + Of(done, total)); }
  void Pictures(size_t done, size_t total) override { Told("pictures " + Of(done, total)); }
  bool Stopped() override { return m_stopping; }
  bool Writing() override {
    Told("writing");
    return !m_stopping;
  }
  std::vector<std::string> told;

 private:
  static std::string Of(size_t done, size_t total) { return std::to_string(done) + " of " + std::to_string(total); }
  void Told(const std::string& line) {
    told.push_back(line);
    if (line == m_stopAfter) m_stopping = true;
  }
  std::string m_stopAfter;
  bool m_stopping = false;
};

}  // namespace

// An export of 300 records with three pictures tells the records made into text, a step at a
// time, then the pictures copied, then that it writes. A stop at any point before it writes leaves
// the export file and the picture folder as they stood, or leaves none where none stood, and no
// working folder of its copies.
TEST_F(ExportPicturesTest, AStopBeforeTheWriteLeavesWhatStood) {
  wxArrayString records;
  for (int i = 0; i < 300; ++i) {
    Rec rec;
    rec.id = std::to_string(1001 + i);
    if (i < 3) rec.imageorg = "20190912_" + rec.id + "_org.jpg";
    records.Add(rec.Line());
  }
  for (int i = 0; i < 3; ++i) StorePicture("20190912_" + std::to_string(1001 + i) + "_org.jpg", "picture");
  const std::vector<std::string> whole = {"records 0 of 300", "records 256 of 300", "records 300 of 300",
                                          "pictures 0 of 3",  "pictures 1 of 3",    "pictures 2 of 3",
                                          "pictures 3 of 3",  "writing"};
  const struct {
    const char* reason;
    const char* stopAfter;
  } stops[] = {
      {"a stop while the records are made into text", "records 256 of 300"},
      {"a stop while the pictures are copied", "pictures 1 of 3"},
      {"a stop that came as the export was to write", "writing"},
  };
  ExportOptions options;
  options.imageCheck = true;
  for (const bool somethingStood : {true, false}) {
    for (const auto& stop : stops) {
      SCOPED_TRACE(std::string(stop.reason) + (somethingStood ? ", over an earlier export" : ", where none stood"));
      if (somethingStood) {
        ASSERT_TRUE(m_program.WriteFile("out/d.txt", "an earlier export\n"));
        ASSERT_TRUE(m_program.WriteFile("out/d_txt_file/old.jpg", "old"));
      } else {
        ASSERT_TRUE(wxFileName::Rmdir(m_program.Abs("out"), wxPATH_RMDIR_RECURSIVE) || !m_program.Exists("out"));
        ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("out")));
      }
      const Snapshot before = TreeSnapshot(m_program.Path());
      StoppingProgress progress(stop.stopAfter);
      const ExportOutcome outcome = SaveExport(m_index, options, records, m_program.Abs("out/d.txt"), &progress);
      EXPECT_TRUE(outcome.cancelled);
      EXPECT_FALSE(outcome.written);
      EXPECT_EQ(SnapshotChanges(before, TreeSnapshot(m_program.Path())), "");
      const auto told = std::find(whole.begin(), whole.end(), stop.stopAfter);
      EXPECT_EQ(progress.told, std::vector<std::string>(whole.begin(), told + 1));
    }
  }

  // Without a stop the whole road is told, and the folder holds the three pictures alone.
  StoppingProgress progress("");
  const ExportOutcome outcome = SaveExport(m_index, options, records, m_program.Abs("out/d.txt"), &progress);
  EXPECT_TRUE(outcome.written);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(progress.told, whole);
  EXPECT_EQ(FilesIn("out/d_txt_file"), (std::vector<wxString>{"20190912_1001_org.jpg", "20190912_1002_org.jpg",
                                                              "20190912_1003_org.jpg"}));
  EXPECT_EQ(TreeSnapshot(m_program.Abs("out")).size(), 5u) << "the export, its folder and pictures; no working folder";
}
