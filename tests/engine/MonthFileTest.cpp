// Month files, year pictures, record listings and the data-changed flag; loading the diary.

#include "support/WriteLimit.h"
#include "engine/Edit.h"
#include "engine/Start.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

namespace {

const wxString B = "\x07";

wxArrayString List(std::initializer_list<wxString> items) {
  wxArrayString list;
  for (const wxString& item : items) list.Add(item);
  return list;
}

wxString Record(const wxString& id, const wxString& time, const wxString& theme = "t") {
  return "5" + B + id + B + time + B + B + theme + B + "diary" + B + B + "L" + B + B + B + B;
}

// The diary lives in the program folder (no current.cfg), so its data folder is kestrum/data.
class MonthFileTest : public ProgramFolderTest {
 protected:
  std::string Month(const char* name) const {
    return m_program.ReadFile(wxString("kestrum/data/") + wxString(name).Left(4) + "/" + name);
  }
  void WriteMonth(const char* name, const std::string& bytes) {
    ASSERT_TRUE(m_program.WriteFile(wxString("kestrum/data/") + wxString(name).Left(4) + "/" + name, bytes));
  }
  Config c;
};

}  // namespace

TEST_F(MonthFileTest, ReadSkipsBlankLinesAndAcceptsEveryLineEnd) {
  const wxString r1 = Record("1001", "2010/09/01 (Wed) 10:00:00");
  const wxString r2 = Record("1002", "2010/09/02 (Thu) 11:00:00");
  WriteMonth("201009.txt", std::string(r1.utf8_str()) + "\r\n\r\n" + std::string(r2.utf8_str()) + "\r");
  EXPECT_EQ(c.ReadMonthFile("201009.txt"), List({r1, r2}));
  EXPECT_TRUE(c.ReadMonthFile("201010.txt").empty());

  // Written back: one LF after each line, blank lines gone.
  ASSERT_TRUE(c.WriteMonthFile("201009.txt", c.ReadMonthFile("201009.txt")));
  EXPECT_EQ(Month("201009.txt"), std::string((r1 + "\n" + r2 + "\n").utf8_str()));
  // Lines that already end in LF (as MakeRecordLine makes them) get no second one.
  ASSERT_TRUE(c.WriteMonthFile("201009.txt", List({r1 + "\n", r2})));
  EXPECT_EQ(Month("201009.txt"), std::string((r1 + "\n" + r2 + "\n").utf8_str()));
  ASSERT_TRUE(c.WriteMonthFile("201009.txt", wxArrayString()));
  EXPECT_EQ(Month("201009.txt"), "");
}

TEST_F(MonthFileTest, WriteNeedsTheYearFolderAndAMonthFileName) {
  EXPECT_FALSE(c.WriteMonthFile("201109.txt", List({"x"})));  // year folder missing: not made here
  EXPECT_FALSE(m_program.Exists("kestrum/data/2011"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2011/keep.txt", "x"));
  EXPECT_TRUE(c.WriteMonthFile("201109.txt", List({"x"})));

  // Names that are not month-file names never become paths.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/../evil.txt", "precious"));
  for (const char* name : {"../evil.txt", "2011/../../evil.txt", "evil.txt", "201109.txt/", ""}) {
    EXPECT_FALSE(c.WriteMonthFile(name, List({"overwritten"}))) << name;
    EXPECT_TRUE(c.ReadMonthFile(name).empty()) << name;
    EXPECT_FALSE(c.DeleteMonthFile(name)) << name;
    EXPECT_FALSE(c.DeleteYearImages(name)) << name;
  }
  EXPECT_EQ(m_program.ReadFile("kestrum/evil.txt"), "precious");
}

TEST_F(MonthFileTest, AFailedWriteKeepsTheMonth) {
  const wxString r1 = Record("1001", "2010/09/01 (Wed) 10:00:00");
  WriteMonth("201009.txt", std::string((r1 + "\n").utf8_str()));
  {
    const WriteLimit diskFull(8);
    EXPECT_FALSE(c.WriteMonthFile("201009.txt", List({r1, r1, r1})));
    EXPECT_FALSE(c.SetDataChanged());
  }
  EXPECT_EQ(Month("201009.txt"), std::string((r1 + "\n").utf8_str()));
  wxArrayString files;
  wxDir::GetAllFiles(m_program.Abs("kestrum/data/2010"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(files.size(), 1u);
}

TEST_F(MonthFileTest, DeleteMonthAndYearPictures) {
  WriteMonth("201009.txt", "x\n");
  EXPECT_TRUE(c.DeleteMonthFile("201009.txt"));
  EXPECT_FALSE(m_program.Exists("kestrum/data/2010/201009.txt"));
  EXPECT_FALSE(c.DeleteMonthFile("201009.txt"));

  EXPECT_TRUE(c.DeleteYearImages("201009.txt"));  // no picture folder: nothing to remove
  for (const char* file : {"kestrum/data/2010/img/20100901_1_lin.jpg", "kestrum/data/2010/img/20101201_2_org.PNG",
                           "kestrum/data/2010/img/noextension", "kestrum/data/2010/img/.hidden",
                           "kestrum/data/2010/img/sub/inner.jpg", "kestrum/data/2011/img/20110101_3_lin.jpg"})
    ASSERT_TRUE(m_program.WriteFile(file, "p"));
  EXPECT_TRUE(c.DeleteYearImages("201009.txt"));
  wxArrayString left;
  wxDir::GetAllFiles(m_program.Abs("kestrum/data"), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN | wxDIR_DIRS);
  left.Sort();
  EXPECT_EQ(left, List({m_program.Abs("kestrum/data/2010/img/sub/inner.jpg"),
                        m_program.Abs("kestrum/data/2011/img/20110101_3_lin.jpg")}));
}

// The dates of records have one rule, record::DistinctDatesInTimeOrder (RecordFormatTest).
TEST_F(MonthFileTest, RecordTimesAndThemes) {
  const wxArrayString records = List({Record("1", "2010/09/01 (Wed) 10:00:00", "a"), Record("2", "2010/09/01 (Wed) 11:00:00", "b"),
                                      Record("3", "2010/09/02 (Thu) 09:30:00", "c"), Record("4", "2010/09/01 (Wed) 23:00:00", "d")});
  EXPECT_EQ(c.ListRecordTimesThemes(records), List({"10:00:00   a", "11:00:00   b", "09:30:00   c", "23:00:00   d"}));
  EXPECT_TRUE(c.ListRecordTimesThemes(wxArrayString()).empty());
  // A time without weekday: the clock time is the second part, so the third is empty.
  EXPECT_EQ(c.ListRecordTimesThemes(List({Record("5", "2010/09/01 10:00:00", "e")})), List({"   e"}));
}

TEST_F(MonthFileTest, DataChangedFlag) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/keep", ""));
  EXPECT_TRUE(c.IsDataUnchanged());
  EXPECT_FALSE(c.ClearDataChanged());
  EXPECT_TRUE(c.SetDataChanged());
  EXPECT_TRUE(c.SetDataChanged());
  EXPECT_EQ(m_program.ReadFile("kestrum/DataIsChanged.flg"), "DataIsChanged_ForCentral");
  EXPECT_FALSE(c.IsDataUnchanged());
  EXPECT_TRUE(c.ClearDataChanged());
  EXPECT_TRUE(c.IsDataUnchanged());
  Edit().CheckEmptyMonthFile("201009.txt");  // no lasting effect
  EXPECT_FALSE(m_program.Exists("kestrum/data"));
}

TEST_F(MonthFileTest, LoadTheWholeDiary) {
  const Start s;
  const wxArrayString settings = List({"GEN_LANGUAGE=ja_JP", "GEN_DATA_FILE=201009.txt", "VIEW_IMAGE_BACK=C:\\pics\\b.png",
                                       "ViewToki_Design=x", "GEN_DATA_FILE=201012.txt", "GEN_DATA_FILE=../../etc/passwd",
                                       "GEN_DATA_FILE=201009.txt", "VIEW_STEP=5"});
  EXPECT_EQ(s.GetMonthFileNames(settings), List({"201009.txt", "201012.txt"}));  // each name once
  EXPECT_EQ(s.GetViewLines(settings), List({"VIEW_IMAGE_BACK=C:/pics/b.png", "VIEW_STEP=5"}));
  EXPECT_TRUE(s.GetMonthFileNames(List({"GEN_LANGUAGE=ja_JP"})).empty());

  const wxString a = Record("1", "2010/09/01 (Wed) 10:00:00");
  const wxString b = Record("2", "2010/12/24 (Fri) 20:00:00");
  WriteMonth("201009.txt", std::string((a + "\n").utf8_str()));
  WriteMonth("201012.txt", std::string((b + "\n").utf8_str()));

  wxArrayString records = List({"stale"});
  s.LoadAllRecords(s.GetMonthFileNames(settings), records);
  EXPECT_EQ(records, List({a, b}));
  EXPECT_EQ(s.ReadMonthFiles(List({"201012.txt", "209901.txt", "201009.txt"})), List({b, a}));
  // A month listed twice is still read once.
  EXPECT_EQ(s.ReadMonthFiles(List({"201009.txt", "201012.txt", "201009.txt", "201012.txt"})), List({a, b}));
  s.LoadAllRecords(wxArrayString(), records);
  EXPECT_TRUE(records.empty());
}

TEST_F(MonthFileTest, AByteOrderMarkHidesNoRecord) {
  // The first record of a month file saved with a mark keeps its format field "5", so it has its
  // id and time and can be shown and edited.
  const wxString a = Record("1001", "2010/09/01 (Wed) 10:00:00");
  const wxString b = Record("1002", "2010/09/02 (Thu) 11:00:00");
  WriteMonth("201009.txt", "\xEF\xBB\xBF" + std::string((a + "\r\n" + b + "\r\n").utf8_str()));
  const Start s;
  EXPECT_EQ(s.ReadMonthFile("201009.txt"), List({a, b}));
  const wxArrayString records = s.ReadMonthFiles(List({"201009.txt"}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], a);
  EXPECT_EQ(s.GetRecordField(records[0], "id"), "1001");
  EXPECT_EQ(s.GetRecordField(records[0], "time"), "2010/09/01 (Wed) 10:00:00");
}

TEST_F(MonthFileTest, RegistryLinesAreReadAsTheyAreWritten) {
  // Only a line that starts with the registry key registers a month, its name being all the rest:
  // what the loader reads is what the next settings save keeps.
  const Start s;
  const wxArrayString settings = List({"GEN_DATA_FILE=GEN_DATA_FILE=202402.txt", "MEMO_START_TEXT=GEN_DATA_FILE=202403.txt",
                                       "XGEN_DATA_FILE=202404.txt", "GEN_DATA_FILE=202405.txt=", "GEN_DATA_FILE=202406.txt"});
  EXPECT_EQ(s.GetMonthFileNames(settings), List({"202406.txt"}));
  wxString name;
  EXPECT_TRUE(Config::GetRegisteredName("GEN_DATA_FILE=GEN_DATA_FILE=202402.txt", name));
  EXPECT_EQ(name, "GEN_DATA_FILE=202402.txt");
  EXPECT_FALSE(Config::GetRegisteredName("XGEN_DATA_FILE=202404.txt", name));
}
