// The benchmark's generated diary and its timed window actions, run once on a small diary: the
// engine must read what the generator wrote, and the planted hit counts must hold, or the benchmark
// would time the wrong thing.

#include "bench/DiaryGenerator.h"
#include "bench/WindowRoads.h"
#include "engine/Index.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Turns the generator's UTF-8 text (planted words, the condition, dates) into wxString, so it
// compares equal to what the engine reads back.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// Each test starts from a freshly generated one-year diary in the test's program folder.
// m_manifest holds the counts the generator planted, which the tests check against what the engine
// reads.
class GeneratedDiaryTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // With years = 1 and lastYear = 2020, the diary covers the twelve months 202001 to 202012. The
    // 366 days of 2020 bound the record count in the first test.
    diarygen::Options options;
    options.years = 1;
    // A fixed seed makes the content repeat from run to run, so the planted counts hold on every
    // run.
    options.seed = 5;
    options.lastYear = 2020;  // a leap year
    // The generator writes below the same folder in which a default-built Index finds its diary
    // (kestrum under the program folder).
    options.programFolder = m_program.Path().utf8_string();
    std::string error;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-written
    // diary.
    ASSERT_TRUE(diarygen::Generate(options, m_manifest, error)) << error;
  }

  // Generate fills this with the record count, the last id, each planted word's hits, the
  // condition and its hits, the picture count and the newest date.
  diarygen::Manifest m_manifest;
};

TEST_F(GeneratedDiaryTest, EngineLoadsEveryRecordFromTheRegisteredMonths) {
  Index index;
  // The Index is built without arguments and must find the generated diary by itself.
  EXPECT_EQ(index.m_diaryDir, m_program.Abs("kestrum"));

  const wxArrayString settings = index.LoadSettings();
  const wxArrayString names = index.GetMonthFileNames(settings);
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0], "202001.txt");
  EXPECT_EQ(names[11], "202012.txt");
  // The generator stores its last id among the settings. A record saved later takes the next
  // number (see the saving tests below).
  EXPECT_EQ(index.GetSettingFrom("GEN_DATA_LAST_ID=", settings), wxString::Format("%d", m_manifest.lastId));
  EXPECT_EQ(index.GetSettingFrom("GEN_LANGUAGE=", settings), "ja_JP");

  // Records of every registered month, in month order; the count must equal the manifest's.
  const wxArrayString records = roads::LoadAllRecords(index);
  ASSERT_EQ(static_cast<int>(records.size()), m_manifest.records);
  // 0 to 3 records a day over 366 days, about 1.5 on average.
  EXPECT_GT(m_manifest.records, 366);
  // For example, 366 days at about 1.5 a day gives roughly 550 records, well inside both bounds.
  EXPECT_LT(m_manifest.records, 3 * 366);

  // Starting from 1000, the check two lines further on requires the first record's id to be 1001.
  // Each later id must be one more than the one before.
  long previousId = 1000;
  wxString previousTime;
  int withKeywords = 0;
  for (const wxString& line : records) {
    EXPECT_EQ(index.GetRecordField(line, "format"), "5");
    long id = 0;
    ASSERT_TRUE(index.GetRecordField(line, "id").ToLong(&id)) << line;
    EXPECT_EQ(id, previousId + 1);  // ids follow the time order
    previousId = id;
    const wxString time = index.GetRecordField(line, "time");
    // The first 10 characters are the date ("2020/12/15" in the form used below). Normalizing must
    // leave them as written, so the engine reads the generator's dates unchanged.
    EXPECT_EQ(index.NormalizeDateTime(time).Left(10), time.Left(10)) << time;
    // Times are compared as text and must strictly rise. The empty previousTime sorts below any
    // time, so the first record passes.
    EXPECT_GT(time, previousTime);
    previousTime = time;
    const size_t length = index.GetRecordField(line, "diary").length();
    // Diary text is 200 to 1540 characters long.
    EXPECT_GE(length, 200u);
    EXPECT_LE(length, 1540u);  // up to 1500 plus the planted words
    if (!index.GetRecordField(line, "key").empty()) ++withKeywords;
  }
  // The last id equals the manifest's lastId, so together with the step check the ids run from
  // 1001 to lastId without a gap.
  EXPECT_EQ(previousId, m_manifest.lastId);
  // Only records with a non-empty key field count; the total must match the generator's count.
  EXPECT_EQ(withKeywords, m_manifest.keywordRecords);
}

TEST_F(GeneratedDiaryTest, PlantedWordsAndTheSavedConditionFindTheirKnownCounts) {
  Index index;
  const wxArrayString records = roads::LoadAllRecords(index);
  // The four planted words are exact10, none, rare1 and common30, each with a known hit count.
  ASSERT_EQ(m_manifest.words.size(), 4u);
  EXPECT_EQ(m_manifest.Word("exact10")->hits, 10);
  EXPECT_EQ(m_manifest.Word("none")->hits, 0);
  EXPECT_GT(m_manifest.Word("rare1")->hits, 0);
  // For example, 550 records give an expected 165 hits, with a tolerance of 33.
  EXPECT_NEAR(m_manifest.Word("common30")->hits, 0.3 * m_manifest.records, 0.06 * m_manifest.records);
  // The search the benchmark times must find exactly the planted count for each word, including
  // zero for "none".
  for (const auto& word : m_manifest.words)
    EXPECT_EQ(static_cast<int>(roads::SimpleSearch(index, records, Utf8(word.word)).size()), word.hits)
        << word.word;

  // The condition is also the diary's one saved search.
  const wxArrayString saved = index.ReadSearchList(wxEmptyString);
  // The generator writes exactly one saved search into the diary.
  ASSERT_EQ(saved.size(), 1u);
  // Fields of a saved-search entry are split by "\a". Token 1 holds the condition text, which must
  // equal the manifest's.
  const wxString condition = index.GetToken(saved[0], "\a", 1);
  EXPECT_EQ(condition, Utf8(m_manifest.ConditionText()));
  const wxArrayString hits = roads::ApplyCondition(index, records, condition);
  // The condition must match at least one record, or timing it would measure an empty result.
  EXPECT_GT(m_manifest.conditionHits, 0);
  EXPECT_EQ(static_cast<int>(hits.size()), m_manifest.conditionHits);
  // Every hit must have Rain or Cloud weather and must lack the given keyword, which ties the hits
  // to the condition's terms.
  for (const wxString& line : hits) {
    const wxString weather = index.GetRecordField(line, "weather");
    EXPECT_TRUE(weather.Contains("Rain") || weather.Contains("Cloud")) << weather;
    EXPECT_FALSE(index.GetRecordField(line, "key").Contains(Utf8("旅行\v")));
  }
}

// Each record naming a picture must have both files: the displayed one, 64 pixels wide, and the
// original, 128 wide.
TEST_F(GeneratedDiaryTest, PicturesNamedByRecordsExistAndLoad) {
  Index index;
  int pictures = 0;
  for (const wxString& line : roads::LoadAllRecords(index)) {
    const wxString image = index.GetRecordField(line, "image");
    if (image.empty()) continue;
    ++pictures;
    // The picture folder comes from the year in the picture's file name, followed by the engine's
    // path separator.
    const wxString folder = index.GetImageDirOfYear(index.GetYearOf(image)) + index.m_separator;
    wxImage display(folder + image), original(folder + index.GetRecordField(line, "imageorg"));
    ASSERT_TRUE(display.IsOk()) << image;
    ASSERT_TRUE(original.IsOk());
    EXPECT_EQ(display.GetWidth(), 64);
    EXPECT_EQ(original.GetWidth(), 128);
  }
  EXPECT_EQ(pictures, m_manifest.pictures);
  EXPECT_GT(pictures, 0);
}

TEST_F(GeneratedDiaryTest, SameSeedGivesSameDiaryAndAnotherSeedAnother) {
  // Snapshot of every file below the diary, taken before generating again with identical options.
  const auto first = FilesBelow(m_program.Abs("kestrum"));
  diarygen::Options options;
  options.years = 1;
  options.seed = 5;
  options.lastYear = 2020;
  options.programFolder = m_program.Path().utf8_string();
  diarygen::Manifest again;
  std::string error;
  ASSERT_TRUE(diarygen::Generate(options, again, error)) << error;
  // The same seed must rewrite every file byte for byte.
  EXPECT_TRUE(first == FilesBelow(m_program.Abs("kestrum")));

  // Seed 6 writes over the diary generated with seed 5; the generator accepts a diary it wrote
  // itself.
  options.seed = 6;
  ASSERT_TRUE(diarygen::Generate(options, again, error)) << error;
  // June's month file must differ under the other seed.
  EXPECT_NE(first.at("data/2020/202006.txt"), m_program.ReadFile("kestrum/data/2020/202006.txt"));

  // Generate also writes the manifest to kManifestName in the program folder. Read back, it must
  // carry seed 6 and the values of the last run.
  diarygen::Manifest read;
  ASSERT_TRUE(diarygen::ReadManifest(m_program.Abs(diarygen::kManifestName).utf8_string(), read));
  EXPECT_EQ(read.seed, 6u);
  EXPECT_EQ(read.ConditionText(), again.ConditionText());
  EXPECT_EQ(read.conditionHits, again.conditionHits);
  EXPECT_EQ(read.Word("rare1")->hits, again.Word("rare1")->hits);
}

// Without the fixture: a kestrum.cfg the generator did not write makes Generate fail with a
// message and leave that file byte for byte as it was.
TEST(DiaryGeneratorTest, RefusesToReplaceADiaryItDidNotWrite) {
  ProgramFolder program;
  ASSERT_TRUE(program.WriteFile("kestrum/kestrum.cfg", "GEN_DIARY_NAME=mine\n"));
  diarygen::Options options;
  options.programFolder = program.Path().utf8_string();
  diarygen::Manifest manifest;
  std::string error;
  EXPECT_FALSE(diarygen::Generate(options, manifest, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(program.ReadFile("kestrum/kestrum.cfg"), "GEN_DIARY_NAME=mine\n");
}

TEST_F(GeneratedDiaryTest, SavingAndChangingRecordsKeepTheMonthInOrder) {
  Index index;
  const wxString time = Utf8("2020/12/15 (火) 12:34:56");
  // The returned line is the record as stored; an empty line means the save failed.
  const wxString line = roads::SaveNewRecord(index, time, "bench", Utf8("新しい記録"));
  ASSERT_FALSE(line.empty());
  wxString stored;
  // FindRecordLine looks the record up in the diary and hands back the stored line, which must
  // equal the returned one.
  EXPECT_TRUE(index.FindRecordLine(line, stored));
  EXPECT_EQ(stored, line);
  // The new id is lastId + 1, and the settings' last id moves on with it.
  EXPECT_EQ(index.GetRecordField(line, "id"), wxString::Format("%d", m_manifest.lastId + 1));
  EXPECT_EQ(index.GetSettingFrom("GEN_DATA_LAST_ID=", index.LoadSettings()),
            wxString::Format("%d", m_manifest.lastId + 1));

  // December's file holds the new record, since its time is 2020/12/15.
  const wxArrayString month = index.ReadMonthFile("202012.txt");
  wxArrayString times;
  for (const wxString& record : month) times.Add(index.GetRecordField(record, "time"));
  // After the insertion the month's times are still in order, and the new time is among them.
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  EXPECT_NE(times.Index(time), wxNOT_FOUND);

  // A record from the middle of the month, so the change is made inside the file and not at one
  // end.
  const wxString target = month[month.size() / 2];
  // HoldRecord prepares the change of target's diary text, and ChangeRecord applies it.
  ASSERT_TRUE(roads::ChangeRecord(index, roads::HoldRecord(index, target, Utf8("書き直した"), "bench_smoke")));
  ASSERT_TRUE(index.FindRecordLine(target, stored));
  EXPECT_EQ(index.GetRecordField(stored, "diary"), Utf8("書き直した"));
  // Fields the change did not touch, here the keywords, are kept.
  EXPECT_EQ(index.GetRecordField(stored, "key"), index.GetRecordField(target, "key"));
  // One record more than generated: the change replaced a record and did not add one.
  EXPECT_EQ(static_cast<int>(roads::LoadAllRecords(index).size()), m_manifest.records + 1);
}

TEST_F(GeneratedDiaryTest, SavingANewRecordTakesTheMemoWindowsIdRule) {
  // A picture already named for the next id on that day moves the new record's id on, as the memo
  // window's save does; a copy of the save that counts by hand would give the id to two records.
  Index index;
  const wxString time = Utf8("2020/12/15 (火) 12:34:56");
  // The picture folder for the new record's time must exist before the blocking file can be made.
  const wxString folder = index.GetImageDirOfTime(time);
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  // An empty file named like the original picture of the next id on 2020/12/15 (date_id_org.png),
  // so that id counts as taken.
  const wxString taken = folder + wxString::Format("20201215_%d_org.png", m_manifest.lastId + 1);
  ASSERT_TRUE(wxFile().Create(taken, true));

  const wxString line = roads::SaveNewRecord(index, time, "bench", "next");
  ASSERT_FALSE(line.empty());
  // The taken id is skipped: the record gets lastId + 2, and the settings record that number.
  EXPECT_EQ(index.GetRecordField(line, "id"), wxString::Format("%d", m_manifest.lastId + 2));
  EXPECT_EQ(index.GetSettingFrom("GEN_DATA_LAST_ID=", index.LoadSettings()),
            wxString::Format("%d", m_manifest.lastId + 2));
}

TEST_F(GeneratedDiaryTest, PagesOfTenRecordsAndOfOneDayAreBuilt) {
  Index index;
  const wxArrayString records = roads::LoadAllRecords(index);
  const wxArrayString viewLines = roads::ViewLines(index);
  wxArrayString ten;
  // The last ten records in time order; this needs at least ten records.
  for (size_t i = records.size() - 10; i < records.size(); ++i) ten.Add(records[i]);
  const wxString toki = roads::BuildTokiPage(index, ten, viewLines);
  EXPECT_FALSE(toki.empty());
  // Each of the ten records' themes appears in the page.
  for (const wxString& line : ten)  // every record has its own header with its theme
    EXPECT_TRUE(toki.Contains(index.GetRecordField(line, "theme"))) << line;

  // The records dated on the manifest's newest date; their count must equal the manifest's.
  const wxArrayString day = roads::RecordsOfDate(records, Utf8(m_manifest.newestDate));
  ASSERT_EQ(static_cast<int>(day.size()), m_manifest.newestDateRecords);
  EXPECT_FALSE(roads::BuildDiaryPage(index, day, viewLines).empty());

  // The diary viewer opens on the same records through its own tables.
  wxArrayString shown;
  // OpenDiaryViewer fills shown with the records it opens on; these must be the newest day's
  // records.
  EXPECT_FALSE(roads::OpenDiaryViewer(index, shown).empty());
  EXPECT_EQ(shown, day);

  // The Toki viewer opens on the newest records at the stored step.
  EXPECT_FALSE(roads::OpenTokiViewer(index, shown).empty());
  ASSERT_FALSE(shown.empty());
  // The newest record of all is the last one shown.
  EXPECT_EQ(shown.back(), records.back());
}

TEST_F(GeneratedDiaryTest, ExportRoadsHandOverEveryRecordAndWriteIt) {
  Index index;
  const wxArrayString records =
      roads::ExportRecordsOfMainFrame(index, index.GetMonthFileNames(index.LoadSettings()));
  // The export road must hand over every record.
  ASSERT_EQ(static_cast<int>(records.size()), m_manifest.records);
  const wxString preview = roads::ExportPreview20(records);
  // The preview holds the newest record's time but not the 21st newest's time followed by a line
  // end, so it lists the last twenty records.
  EXPECT_TRUE(preview.Contains(index.GetRecordField(records.Last(), "time")));
  EXPECT_FALSE(preview.Contains(index.GetRecordField(records[records.size() - 21], "time") + "\n"));
  for (const char* format : {"Simple-1", "XML"}) {
    const wxString path = m_program.Abs(wxString("export-") + format);
    ASSERT_TRUE(roads::ExportAll(index, records, format, path)) << format;
    // For each format, the output must be larger than 100 bytes per record (1000 * records / 10).
    EXPECT_GT(m_program.ReadFile(wxString("export-") + format).size(), 1000u * m_manifest.records / 10) << format;
  }
}

TEST_F(GeneratedDiaryTest, EditFrameRoadsCountEveryRecordAndSaveAYearUnchanged) {
  Index index;
  long counted = 0;
  // OpenEditFrame reports how many records it counted, which must be all of them.
  EXPECT_FALSE(roads::OpenEditFrame(index, counted).empty());
  EXPECT_EQ(counted, m_manifest.records);

  // Snapshot of the year's month files before the edit grid is saved.
  const std::map<wxString, std::string> before = FilesBelow(m_program.Abs("kestrum/data/2020"));
  wxArrayString periodFiles;
  edit::MonthIdentities read;
  // One grid row per record; the twelve month files and twelve month identities read are what
  // SaveEditYear needs.
  const roads::EditGrid grid = roads::LoadEditYear(index, "2020", periodFiles, read);
  EXPECT_EQ(static_cast<int>(grid.rows.size()), m_manifest.records);
  EXPECT_EQ(periodFiles.size(), 12u);
  EXPECT_EQ(read.size(), 12u);
  ASSERT_TRUE(roads::SaveEditYear(index, grid, "2020", periodFiles, read));
  // The benchmark saves the same year again and again: each save takes the files as it left them.
  ASSERT_TRUE(roads::SaveEditYear(index, grid, "2020", periodFiles, read));
  // After two saves the year's files are unchanged byte for byte.
  EXPECT_TRUE(FilesBelow(m_program.Abs("kestrum/data/2020")) == before) << "rows read back give the stored records";
}

TEST_F(GeneratedDiaryTest, ImportRoadStoresEveryExportedRecordInAnEmptyDiary) {
  Index index;
  const wxArrayString records = roads::LoadAllRecords(index);
  const wxString source = m_program.Abs("export-native");
  // Every record is exported in the native format, which then serves as the import source.
  ASSERT_TRUE(roads::ExportAll(index, records, "Tavimor-Format", source));

  ASSERT_TRUE(wxMkdir(m_program.Abs("empty")));
  ASSERT_TRUE(wxSetWorkingDirectory(m_program.Abs("empty")));
  // A new diary in its own folder, made current, so the next Index opens it rather than the
  // generated diary.
  ASSERT_TRUE(Index().CreateNewDiary(m_program.Abs("empty")));
  Index empty;
  // ImportFile returns how many records it stored: all of those exported.
  EXPECT_EQ(roads::ImportFile(empty, source, "Tavimor-Format"), m_manifest.records);
  const wxArrayString imported = roads::LoadAllRecords(empty);
  // The working folder is set back before the assertions, so a failing comparison does not leave
  // it in the empty diary.
  wxSetWorkingDirectory(m_program.Path());
  ASSERT_EQ(imported.size(), records.size());
  // Records are compared in order, field by field; id is among the fields, so imported records
  // keep their ids.
  for (size_t i = 0; i < records.size(); ++i)
    for (const char* field : {"id", "diary", "key", "weather"})
      ASSERT_EQ(index.GetRecordField(imported[i], field), index.GetRecordField(records[i], field)) << i << field;
}

}  // namespace
