// The facade: a snapshot of the paths taken when it is built, and every call on the diary that
// current.cfg names at the moment of the call.

#include "support/DiaryFixture.h"

#include "engine/Index.h"

#include <wx/filefn.h>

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

TEST_F(IndexTest, WithoutCurrentCfgTheDiaryIsThatOfTheProgramFolder) {
  ASSERT_TRUE(wxRemoveFile(m_program.Abs("current.cfg")));
  Index index;
  EXPECT_EQ(index.m_diaryDir, m_program.Abs("kestrum"));
  EXPECT_EQ(index.m_searchListPath, m_program.Abs("kestrum/search_list.cfg"));
}

TEST_F(IndexTest, ArgumentsReachTheEngineAsCopies) {
  Index index;
  const wxString text = "ab" + wxString(wxChar(0x0008)) + "cd";
  EXPECT_EQ(index.WrapForGrid(text, 10, 1), "abcd\n");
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
