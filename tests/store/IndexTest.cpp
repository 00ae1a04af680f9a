// The facade: a snapshot of the paths taken when it is built, and every call on the diary that
// current.cfg names at the moment of the call.

#include "support/DiaryFixture.h"

#include "engine/Index.h"

#include <wx/filefn.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace {

const wxString kTime = wxString::FromUTF8("2019/09/01 (日) 10:00:00");

class IndexTest : public DiaryTest {};

TEST_F(IndexTest, MembersAreASnapshotWhileCallsFollowCurrentCfg) {
  Index index;
  EXPECT_EQ(index.m_diaryParentDir, m_program.Path());
  EXPECT_EQ(index.m_diaryDir, m_program.Abs("kestrum"));
  EXPECT_EQ(index.m_dataDir, m_program.Abs("kestrum/data"));
  EXPECT_EQ(index.m_passwordFilePath, m_program.Abs("share/tavimor/design/user.cfg"));
  EXPECT_EQ(index.m_separator, "/");
  EXPECT_EQ(index.m_separatorChar, '/');
  EXPECT_EQ(index.m_openMarker, "_[");
  ASSERT_TRUE(index.SetLanguage("English"));
  EXPECT_EQ(index.GetLanguage(), "en_US");
  ASSERT_TRUE(index.WriteKeywordList("", Lines({"first-diary"})));

  // Another diary is selected between two calls on the same facade.
  ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs("second"), 0777));
  ASSERT_TRUE(index.CreateNewDiary(m_program.Abs("second")));
  EXPECT_EQ(index.GetLanguage(), "ja_JP");
  EXPECT_TRUE(index.ReadKeywordList(index.m_diaryParentDir).empty());  // the folder is not read
  EXPECT_EQ(index.m_diaryParentDir, m_program.Path());                  // the snapshot stays
  EXPECT_EQ(Index().m_diaryParentDir, m_program.Abs("second"));

  ASSERT_TRUE(index.SetCurrentConfigPath(m_program.Abs("kestrum/kestrum.cfg")));
  EXPECT_EQ(index.GetLanguage(), "en_US");
  EXPECT_EQ(index.ReadKeywordList(""), Lines({"first-diary"}));
}

// Rewrites the file with bytes of the same size and gives it back its old modification time to the
// nanosecond, as two saves within one clock tick would leave it: through a rename (as every write
// of the program) or in place (as another program may write).
void RewriteKeepingTime(const wxString& path, const std::string& bytes, bool inPlace) {
  struct stat before {};
  ASSERT_EQ(stat(path.fn_str(), &before), 0);
  ASSERT_EQ(static_cast<size_t>(before.st_size), bytes.size());
  const wxString written = inPlace ? path : path + ".new";
  {
    std::ofstream out(written.fn_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.flush());
  }
  if (!inPlace) {
    ASSERT_EQ(rename(written.fn_str(), path.fn_str()), 0);
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.fn_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(stat(path.fn_str(), &after), 0);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(IndexTest, CallsSeeSameSizeChangesWithinOneSecond) {
  // Two diaries whose settings paths have the same length, so that current.cfg keeps its size.
  for (const char* folder : {"d1", "d2"}) {
    ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(folder), 0777));
    ASSERT_TRUE(Config().CreateNewDiary(m_program.Abs(folder)));
  }
  const wxString settings1 = m_program.Abs("d1/kestrum/kestrum.cfg");
  const wxString settings2 = m_program.Abs("d2/kestrum/kestrum.cfg");
  ASSERT_TRUE(Config().SetCurrentConfigPath(settings1));
  ASSERT_TRUE(Config().SetLanguage("en_GB"));
  ASSERT_TRUE(Config().SetCurrentConfigPath(settings2));
  ASSERT_TRUE(Config().SetLanguage("en_US"));
  ASSERT_TRUE(Config().SetCurrentConfigPath(settings1));

  Index index;
  EXPECT_EQ(index.GetLanguage(), "en_GB");
  EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("d1/kestrum/data/x.txt"));

  // current.cfg now names the other diary.
  RewriteKeepingTime(m_program.Abs("current.cfg"), std::string(settings2.utf8_str()), false);
  EXPECT_EQ(index.GetLanguage(), "en_US");
  EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("d2/kestrum/data/x.txt"));
  EXPECT_EQ(index.GetSetting("GEN_LANGUAGE="), "en_US");

  // Its settings file changes, through a rename and then in place.
  const std::string text = m_program.ReadFile("d2/kestrum/kestrum.cfg");
  std::string british = text;
  british.replace(british.find("GEN_LANGUAGE=en_US"), 18, "GEN_LANGUAGE=en_GB");
  RewriteKeepingTime(settings2, british, false);
  EXPECT_EQ(index.GetLanguage(), "en_GB");
  EXPECT_EQ(index.GetSettingFrom("GEN_LANGUAGE=", index.LoadSettings()), "en_GB");
  RewriteKeepingTime(settings2, text, true);
  EXPECT_EQ(index.GetLanguage(), "en_US");

  // And back to the first diary, in place.
  RewriteKeepingTime(m_program.Abs("current.cfg"), std::string(settings1.utf8_str()), true);
  EXPECT_EQ(index.GetLanguage(), "en_GB");
  EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("d1/kestrum/data/x.txt"));
}

TEST_F(IndexTest, CallsFollowADiaryThatAppearsAndTheWorkingFolder) {
  Index index;
  // current.cfg names a diary that is not there yet: the program folder's diary serves until the
  // settings file appears, with current.cfg left as it is.
  ASSERT_TRUE(index.SetCurrentConfigPath(m_program.Abs("later/kestrum/kestrum.cfg")));
  EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("kestrum/data/x.txt"));
  ASSERT_TRUE(m_program.WriteFile("later/kestrum/kestrum.cfg", "GEN_LANGUAGE=en_GB\n"));
  EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("later/kestrum/data/x.txt"));
  EXPECT_EQ(index.GetLanguage(), "en_GB");

  // Another working folder, whose current.cfg names the same diary: the program's own paths are
  // those of the new folder.
  {
    ProgramFolder other;
    ASSERT_TRUE(other.WriteFile("current.cfg", m_program.ReadFile("current.cfg")));
    EXPECT_TRUE(index.GetHelpIndexPath().StartsWith(other.Path() + "/share/tavimor/help/"));
    EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("later/kestrum/data/x.txt"));
    ASSERT_TRUE(wxRemoveFile(other.Abs("current.cfg")));
    EXPECT_EQ(index.GetDataPath("x.txt"), other.Abs("kestrum/data/x.txt"));
  }
  EXPECT_TRUE(index.GetHelpIndexPath().StartsWith(m_program.Path() + "/share/tavimor/help/"));
  EXPECT_EQ(index.GetDataPath("x.txt"), m_program.Abs("later/kestrum/data/x.txt"));
}

TEST_F(IndexTest, WithoutCurrentCfgTheDiaryIsThatOfTheProgramFolder) {
  ASSERT_TRUE(wxRemoveFile(m_program.Abs("current.cfg")));
  Index index;
  EXPECT_EQ(index.m_diaryDir, m_program.Abs("kestrum"));
  EXPECT_EQ(index.m_searchListPath, m_program.Abs("kestrum/search_list.cfg"));
}

TEST_F(IndexTest, ArgumentsReachTheEngineAsCopies) {
  Index index;
  const wxString text = "ab" + wxString(wxChar(0x0008)) + "cd";
  EXPECT_EQ(index.WrapForGrid(text, 10, 1), "ab cd\n");
  EXPECT_EQ(text.length(), 5u);
  const wxDateTime day(1, wxDateTime::Sep, 2019, 15, 4, 5);
  EXPECT_EQ(index.FormatDateForLanguageTwin(day, "en_GB"), index.FormatDateForLanguage(day, "en_GB"));
}

TEST_F(IndexTest, RecordRoundTripWithPicturesThroughTheFacade) {
  Index index;
  ASSERT_TRUE(index.WriteKeywordList("", Lines({"walk"})));
  ASSERT_TRUE(MakePicture(m_program.Abs("in/photo.png"), 800, 600));
  ASSERT_TRUE(index.StageImage(m_program.Abs("in/photo.png"), "memo_1"));
  wxString org, lin;
  ASSERT_TRUE(index.StoreRecordImages("1001", kTime, "", 200, org, lin, "memo_1"));
  index.ClearStagedImages("memo_1");

  const wxString keyword = "walk" + wxString(wxChar(0x000B));
  ASSERT_EQ(index.AppendRecord(KeyLines("1001", kTime, "a long walk", "Sun", keyword, lin, org)), kTime);
  ASSERT_EQ(index.AppendRecord(KeyLines("1002", kTime, "stayed in", "Rain")), kTime);

  wxArrayString records;
  index.LoadAllRecords(index.GetMonthFileNames(index.LoadSettings()), records);
  ASSERT_EQ(records.size(), 2u);
  const wxString bs(wxChar(0x0008));
  const wxString condition = "Sun " + bs + "2019/9/1" + bs + bs + "walk " + bs + bs + bs + "walk" + bs + bs + bs;
  const wxArrayString found = index.ApplySearchCondition("", condition, records);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(index.GetRecordField(found[0], "id"), "1001");

  const wxString pictures = index.GetImageDirOfTime(kTime);
  EXPECT_TRUE(wxFileExists(pictures + lin));
  EXPECT_TRUE(wxFileExists(pictures + org));
  wxString stored;
  ASSERT_TRUE(index.FindRecordLine(index.MakeRecordLine(KeyLines("1001", kTime)), stored));
  EXPECT_TRUE(index.DeleteRecord(stored));
  EXPECT_FALSE(wxFileExists(pictures + lin));
  EXPECT_FALSE(wxFileExists(pictures + org));
  index.LoadAllRecords(index.GetMonthFileNames(index.LoadSettings()), records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(index.GetRecordField(records[0], "id"), "1002");
}

}  // namespace
