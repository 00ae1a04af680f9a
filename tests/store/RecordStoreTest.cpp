// Appending, finding, replacing, sorting and deleting records in real month files of a diary.

#include "support/DiaryFixture.h"

#include "engine/Memo.h"
#include "support/WithoutRights.h"

#include <wx/filefn.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

// Makes a folder refuse new files while alive: by its mode, or, where that does not bind (root),
// by the file system's immutable flag. Usable() is false when neither works here.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const wxString& path) : m_path(path.fn_str()) {
    chmod(m_path.c_str(), 0555);
    if (!Writable()) return;
    const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      int flags = 0;
      if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        m_immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
      }
      close(fd);
    }
  }
  ~UnwritableFolder() {
    if (m_immutable) {
      const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) close(fd);
    }
    chmod(m_path.c_str(), 0755);
  }
  bool Usable() const { return !Writable(); }

 private:
  bool Writable() const {
    const std::string probe = m_path + "/.probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    close(fd);
    std::remove(probe.c_str());
    return true;
  }
  std::string m_path;
  bool m_immutable = false;
};

const wxString kSunday = wxString::FromUTF8("2019/09/01 (日) 10:00:00");

wxString RegisteredMonths() {
  wxString months;
  for (const wxString& line : Config().LoadSettings()) {
    if (line.StartsWith("GEN_DATA_FILE=")) months += line + ";";
  }
  return months;
}

class RecordStoreTest : public DiaryTest {
 protected:
  // Writes September 2019 with these record lines, in this order, as an earlier build may have left it.
  void WriteSeptember(std::initializer_list<wxString> lines) {
    std::string bytes;
    for (const wxString& line : lines) bytes += line.utf8_str();
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", bytes));
    ASSERT_TRUE(Config().SaveSettings(wxArrayString(1, "NEW_GEN_DATA_FILE=201909.txt")));
  }
  // The ids of September's records in file order, each followed by a blank.
  static wxString SeptemberIds() {
    wxString ids;
    for (const wxString& record : Config().ReadMonthFile("201909.txt")) ids += Config().GetRecordField(record, "id") + " ";
    return ids;
  }
};

TEST_F(RecordStoreTest, FirstRecordOfAYearMakesFoldersRegistersTheMonthAndIsStored) {
  EXPECT_FALSE(wxDirExists(DiaryPath("data/2019")));
  EXPECT_EQ(Memo().AppendRecord(KeyLines("1001", kSunday)), kSunday);

  EXPECT_TRUE(wxDirExists(DiaryPath("data/2019/img")));
  EXPECT_EQ(RegisteredMonths(), "GEN_DATA_FILE=201909.txt;");
  const wxArrayString stored = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0] + "\n", Line("1001", kSunday));

  // A second record of the same month is appended, and the month is not registered again.
  EXPECT_EQ(Memo().AppendRecord(KeyLines("1002", kSunday)), kSunday);
  EXPECT_EQ(Config().ReadMonthFile("201909.txt").size(), 2u);
  EXPECT_EQ(RegisteredMonths(), "GEN_DATA_FILE=201909.txt;");
}

TEST_F(RecordStoreTest, MonthFileForTimeRegistersAMonthOnlyOnce) {
  const wxString path = Memo().GetMonthFileForTime(kSunday);
  EXPECT_EQ(path, DiaryPath("data/2019/201909.txt"));
  EXPECT_FALSE(wxFileExists(path));  // made by the first append only
  // Registered but still without its file: asking again must not register it twice, or every
  // record of the month would be loaded twice.
  EXPECT_EQ(Memo().GetMonthFileForTime(kSunday), path);
  EXPECT_EQ(RegisteredMonths(), "GEN_DATA_FILE=201909.txt;");
}

TEST_F(RecordStoreTest, UnusableTimesMakeNothing) {
  // (A hand-written "2019/9/1" is a day of September 2019, as the viewers read it: usable.)
  for (const char* time : {"", "2019/13/01 10:00:00", "2019/02/30 10:00:00", "../../x/01/01", "2019/0/1",
                           "abcd/ef/gh 10:00:00"}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(Memo().GetMonthFileForTime(time), "");
    EXPECT_EQ(Memo().AppendRecord(KeyLines("1001", time)), "");
  }
  wxArrayString noTime = KeyLines("1001", kSunday);
  noTime.RemoveAt(1);
  EXPECT_EQ(Memo().AppendRecord(noTime), "");
  EXPECT_FALSE(wxDirExists(DiaryPath("data/2019")));
  EXPECT_EQ(RegisteredMonths(), "");
}

TEST_F(RecordStoreTest, AppendReportsAMonthFileThatCouldNotBeWritten) {
  // A folder standing where the month file belongs: the append cannot write it.
  ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2019/201909.txt"), 0777, wxPATH_MKDIR_FULL));
  EXPECT_EQ(Memo().AppendRecord(KeyLines("1001", kSunday)), "");
}

TEST_F(RecordStoreTest, FailedRewritesOfTheMonthFileAreReported) {
  const wxString folder = DiaryPath("data/2019/img/");
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png")).empty());
  ASSERT_TRUE(MakePicture(folder + "p_lin.png", 4, 4));
  ASSERT_TRUE(MakePicture(folder + "p_org.png", 4, 4));
  const std::string before = m_program.ReadFile("kestrum/data/2019/201909.txt");
  {
    UnwritableFolder locked(DiaryPath("data/2019"));
    if (!locked.Usable()) GTEST_SKIP() << "no way to make a folder unwritable here";
    EXPECT_EQ(Memo().AppendRecord(KeyLines("1002", kSunday)), "");
    EXPECT_FALSE(Memo().UpdateRecord(Line("1001", kSunday, "changed")));
    EXPECT_FALSE(Memo().DeleteRecord(Line("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png")));
    EXPECT_FALSE(Memo().SortMonthFile(kSunday));
  }
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/201909.txt"), before);
  // The record is still stored, so its pictures are too.
  EXPECT_TRUE(wxFileExists(folder + "p_lin.png"));
  EXPECT_TRUE(wxFileExists(folder + "p_org.png"));
}

TEST_F(RecordStoreTest, AppendReportsARegistrationThatCouldNotBeStored) {
  // current.cfg names no settings file: the month cannot be registered, so the record would never
  // be loaded and must not be reported as stored.
  ASSERT_TRUE(Config().SetCurrentConfigPath(m_program.Abs("missing/kestrum.cfg")));
  EXPECT_EQ(Memo().AppendRecord(KeyLines("1001", kSunday)), "");
  EXPECT_FALSE(wxFileExists(DiaryPath("data/2019/201909.txt")));
}

TEST_F(RecordStoreTest, KeyIsMatchedAtTheStartOfTheLineOnly) {
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("11001", kSunday, "long id")).empty());
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday, "short id")).empty());
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("21001", kSunday, "another")).empty());

  wxString stored;
  ASSERT_TRUE(Memo().FindRecordLine(Line("1001", kSunday, "whatever"), stored));
  EXPECT_EQ(Config().GetRecordField(stored, "diary"), "short id");

  EXPECT_TRUE(Memo().UpdateRecord(Line("1001", kSunday, "changed")));
  wxArrayString month = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(month.size(), 3u);
  EXPECT_EQ(Config().GetRecordField(month[0], "diary"), "long id");
  EXPECT_EQ(Config().GetRecordField(month[1], "diary"), "changed");
  EXPECT_EQ(Config().GetRecordField(month[2], "diary"), "another");

  EXPECT_TRUE(Memo().DeleteRecord(Line("1001", kSunday)));
  month = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(month.size(), 2u);
  EXPECT_EQ(Config().GetRecordField(month[0], "id"), "11001");
  EXPECT_EQ(Config().GetRecordField(month[1], "id"), "21001");
  EXPECT_FALSE(Memo().FindRecordLine(Line("1001", kSunday), stored));
  EXPECT_EQ(stored, "");
}

// Ids are compared as ids: a record written "0007" is the record 7 and no other, and a month that
// holds "0007" and "7" at one time holds twins, which only their whole lines tell apart.
TEST_F(RecordStoreTest, AnIdIsTheRecordMeantWhateverItsLeadingZeros) {
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("0007", kSunday, "seven")).empty());
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("70", kSunday, "seventy")).empty());
  wxString stored;
  ASSERT_TRUE(Memo().FindRecordLine(Line("7", kSunday), stored));
  EXPECT_EQ(Config().GetRecordField(stored, "diary"), "seven");
  ASSERT_TRUE(Memo().FindRecordLine(Line("0070", kSunday), stored));
  EXPECT_EQ(Config().GetRecordField(stored, "diary"), "seventy");
  EXPECT_FALSE(Memo().FindRecordLine(Line("700", kSunday), stored));

  EXPECT_TRUE(Memo().UpdateRecord(Line("0007", kSunday, "changed"), Line("7", kSunday)));
  wxArrayString month = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(month.size(), 2u);
  EXPECT_EQ(Config().GetRecordField(month[0], "diary"), "changed");
  EXPECT_EQ(Config().GetRecordField(month[1], "diary"), "seventy");

  ASSERT_FALSE(Memo().AppendRecord(KeyLines("7", kSunday, "twin")).empty());
  EXPECT_FALSE(Memo().FindRecordLine(Line("7", kSunday), stored)) << "two records of the id 7";
  EXPECT_FALSE(Memo().DeleteRecord(Line("7", kSunday)));
  EXPECT_EQ(Config().ReadMonthFile("201909.txt").size(), 3u);
}

TEST_F(RecordStoreTest, OlderLayoutLinesWithAnIdMarkAreStillTheRecordMeant) {
  // Tag "3": id, time, weather, diary, position, image, title, key, hyperlink; the id written "ID:n".
  const wxString bel(wxChar(0x0007));
  auto older = [&](const char* id, const char* diary) {
    return "3" + bel + id + bel + kSunday + bel + "Sun" + bel + diary + bel + "L" + bel + bel + "L" + bel + bel +
           bel + "\n";
  };
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt",
                                  std::string((older("ID:11042", "other") + older("ID:1042", "old")).utf8_str())));

  wxString stored;
  ASSERT_TRUE(Memo().FindRecordLine(Line("1042", kSunday), stored));
  EXPECT_EQ(Config().GetRecordField(stored, "diary"), "old");
  // The memo window saves the record it showed as a line of the present layout.
  EXPECT_TRUE(Memo().UpdateRecord(Line("1042", kSunday, "rewritten")));
  wxArrayString month = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(month.size(), 2u);
  EXPECT_EQ(Config().GetRecordField(month[0], "diary"), "other");
  EXPECT_EQ(month[1] + "\n", Line("1042", kSunday, "rewritten"));

  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt",
                                  std::string((older("ID:11042", "other") + older("ID:1042", "old")).utf8_str())));
  ASSERT_TRUE(Memo().FindRecordLine(Line("1042", kSunday), stored));
  EXPECT_TRUE(Memo().DeleteRecord(stored));
  month = Config().ReadMonthFile("201909.txt");
  ASSERT_EQ(month.size(), 1u);
  EXPECT_EQ(Config().GetRecordField(month[0], "id"), "11042");
}

TEST_F(RecordStoreTest, UpdateAndDeleteWithoutAMatchChangeNothing) {
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday)).empty());
  const std::string before = m_program.ReadFile("kestrum/data/2019/201909.txt");
  // Another time is another key, in either language; and a month without a file has nothing to match.
  EXPECT_FALSE(Memo().UpdateRecord(Line("1001", wxString::FromUTF8("2019/09/01 (日) 11:00:00"))));
  EXPECT_FALSE(Memo().UpdateRecord(Line("1001", "2019/09/01 (Sun) 10:00:01")));
  EXPECT_FALSE(Memo().DeleteRecord(Line("1002", kSunday)));
  EXPECT_FALSE(Memo().UpdateRecord(Line("1001", wxString::FromUTF8("2019/10/01 (火) 10:00:00"))));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/201909.txt"), before);
}

TEST_F(RecordStoreTest, DeletingTheOnlyRecordLeavesAnEmptyRegisteredMonth) {
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday)).empty());
  EXPECT_TRUE(Memo().DeleteRecord(Line("1001", kSunday)));
  EXPECT_TRUE(wxFileExists(DiaryPath("data/2019/201909.txt")));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/201909.txt"), "");
  EXPECT_EQ(RegisteredMonths(), "GEN_DATA_FILE=201909.txt;");
}

// A month written in both languages is put in the order of its times, the weekday's language
// ignored; records of one moment keep their file order, however many there are.
TEST_F(RecordStoreTest, SortOrdersByDateAndTimeKeepingRecordsOfOneMomentInFileOrder) {
  wxString month = Line("1", "2019/09/05 (Thu) 23:00:00");
  for (int i = 0; i < 12; ++i) month += Line(wxString::Format("%d", 100 + i), kSunday);
  month += Line("2", "2019/09/02 (Mon) 08:00:00");
  // Written in Japanese on the 5th, before the evening record written in English.
  month += Line("3", wxString::FromUTF8("2019/09/05 (木) 09:31:00"));
  WriteSeptember({month});

  EXPECT_TRUE(Memo().SortMonthFile("2019/09"));
  EXPECT_EQ(Config().ReadMonthFile("201909.txt").size(), 15u);
  EXPECT_EQ(SeptemberIds(), "100 101 102 103 104 105 106 107 108 109 110 111 2 3 1 ");
}

// Every writer of a month leaves it in time order, also a month an earlier build left out of it: an
// added record takes its place, after the records of its own moment, and a replaced or removed
// one leaves the others in order.
TEST_F(RecordStoreTest, EveryWriterLeavesItsMonthInTimeOrder) {
  const wxString fifth = "2019/09/05 (Thu) 09:00:00";
  const wxString second = "2019/09/02 (Mon) 08:00:00";
  const wxString third = wxString::FromUTF8("2019/09/03 (火) 10:00:00");
  const struct {
    const char* why;
    std::function<bool()> write;
    const char* ids;
  } cases[] = {
      {"a record of an earlier day added", [] { return !Memo().AppendRecord(KeyLines("3", "2019/09/01 (Sun) 07:00:00")).empty(); },
       "3 2 4 1 "},
      {"a record of the moment of another added",
       [&] { return !Memo().AppendRecord(KeyLines("3", fifth)).empty(); }, "2 4 1 3 "},
      {"a record added under the other language's weekday, a second before another",
       [] { return !Memo().AppendRecord(KeyLines("3", wxString::FromUTF8("2019/09/05 (木) 08:59:59"))).empty(); },
       "2 4 3 1 "},
      {"a record line added as it is", [] { return Memo().AddRecordInTimeOrder(Line("3", "2019/09/04 (Wed) 12:00:00")); },
       "2 4 3 1 "},
      {"a record replaced", [&] { return Memo().UpdateRecord(Line("1", fifth, "changed")); }, "2 4 1 "},
      {"a record replaced, asked for under the other language's weekday (the interface language changed)",
       [] { return Memo().UpdateRecord(Line("1", wxString::FromUTF8("2019/09/05 (木) 09:00:00"), "changed")); },
       "2 4 1 "},
      {"a record removed", [&] { return Memo().DeleteRecord(Line("2", second)); }, "4 1 "},
      {"a record found and removed as the memo window's Trash does, under the other weekday",
       [] {
         wxString stored;
         return Memo().FindRecordLine(Line("2", wxString::FromUTF8("2019/09/02 (月) 08:00:00"), "as shown"), stored) &&
                Memo().DeleteRecord(stored, true);
       },
       "4 1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    WriteSeptember({Line("1", fifth), Line("2", second), Line("4", third)});
    EXPECT_TRUE(c.write());
    EXPECT_EQ(SeptemberIds(), c.ids);
  }
}

TEST_F(RecordStoreTest, DeleteRemovesThePicturesNamedByTheLineOnly) {
  const wxString folder = DiaryPath("data/2019/img/");
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png")).empty());
  ASSERT_TRUE(MakePicture(folder + "p_lin.png", 4, 4));
  ASSERT_TRUE(MakePicture(folder + "p_org.png", 4, 4));
  ASSERT_TRUE(MakePicture(folder + "other.png", 4, 4));
  EXPECT_TRUE(Memo().DeleteRecord(Line("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png")));
  EXPECT_FALSE(wxFileExists(folder + "p_lin.png"));
  EXPECT_FALSE(wxFileExists(folder + "p_org.png"));
  EXPECT_TRUE(wxFileExists(folder + "other.png"));
}

TEST_F(RecordStoreTest, PicturesGoOnlyWithTheirRecordLine) {
  const wxString folder = DiaryPath("data/2019/img/");
  const wxString month = DiaryPath("data/2019/201909.txt");
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png")).empty());
  const std::string before = m_program.ReadFile("kestrum/data/2019/201909.txt");
  ASSERT_TRUE(MakePicture(folder + "p_lin.png", 4, 4));
  ASSERT_TRUE(MakePicture(folder + "p_org.png", 4, 4));
  const wxString line = Line("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png");

  // Not stored under that id: nothing removed.
  EXPECT_FALSE(Memo().DeleteRecord(Line("1002", kSunday, "t", "Sun", "", "p_lin.png", "p_org.png")));
  // The month file cannot be read: the record may well be in it, so its pictures stay.
  {
    const WithoutRights locked(month, m_program.Path());
    EXPECT_FALSE(Memo().DeleteRecord(line));
  }
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/201909.txt"), before);
  EXPECT_TRUE(wxFileExists(folder + "p_lin.png"));
  EXPECT_TRUE(wxFileExists(folder + "p_org.png"));

  // Both fields naming one file: removed once, without complaint.
  EXPECT_TRUE(Memo().DeleteRecord(Line("1001", kSunday, "t", "Sun", "", "p_lin.png", "p_lin.png")));
  EXPECT_FALSE(wxFileExists(folder + "p_lin.png"));
  EXPECT_TRUE(wxFileExists(folder + "p_org.png"));
}

TEST_F(RecordStoreTest, AMonthFileLinkThatLeadsNowhereIsNeverReplaced) {
  // The month file is a link to a disk that is not there now.
  const wxString month = DiaryPath("data/2019/201909.txt");
  const wxString target = m_program.Abs("elsewhere/201909.txt");
  ASSERT_TRUE(Memo().MakeYearFolders("2019"));
  ASSERT_EQ(symlink(target.fn_str(), month.fn_str()), 0);

  EXPECT_EQ(Memo().AppendRecord(KeyLines("1002", kSunday)), "");
  EXPECT_FALSE(Memo().UpdateRecord(Line("1001", kSunday, "changed")));
  struct stat info {};
  ASSERT_EQ(lstat(month.fn_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";

  // The target comes back: its records are reached through the link again, and writes go there.
  ASSERT_TRUE(m_program.WriteFile("elsewhere/201909.txt", std::string(Line("1001", kSunday).utf8_str())));
  EXPECT_EQ(Memo().AppendRecord(KeyLines("1002", kSunday)), kSunday);
  EXPECT_EQ(Config().ReadMonthFile("201909.txt").size(), 2u);
  EXPECT_EQ(Config().ReadMonthFile("201909.txt").size(), Config().ReadTextLines(target).size());
}

TEST_F(RecordStoreTest, PictureNamesThatLeaveThePictureFolderAreNeverDeleted) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/keep.txt", "keep"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/keep2.txt", "keep"));
  ASSERT_FALSE(Memo().AppendRecord(KeyLines("1001", kSunday)).empty());
  EXPECT_TRUE(Memo().DeleteRecord(Line("1001", kSunday, "t", "Sun", "", "../../../keep.txt", "../keep2.txt")));
  EXPECT_TRUE(m_program.Exists("kestrum/keep.txt"));
  EXPECT_TRUE(m_program.Exists("kestrum/data/2019/keep2.txt"));
  // Nor through Memo's own delete helper, and not with an absolute name.
  Memo().DeleteImageFiles(kSunday, m_program.Abs("kestrum/keep.txt"), "..");
  EXPECT_TRUE(m_program.Exists("kestrum/keep.txt"));
}

}  // namespace
