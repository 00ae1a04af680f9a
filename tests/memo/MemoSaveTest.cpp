// The memo window's save and trash roads against the bytes of the month files: new records at the
// present and at a picked time, a stored record replaced, the id rule with its picture names, and
// the failures that store nothing.

#include "memo/MemoSave.h"

#include "engine/Index.h"
#include "engine/ShownPictures.h"
#include "support/DiaryFixture.h"
#include "support/FailingDecoder.h"
#include "support/WriteLimit.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace {

wxDateTime At(int year, int month, int day, int hour, int minute, int second) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
                    static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
                    static_cast<wxDateTime::wxDateTime_t>(second));
}

MemoRecordContent Walk() {
  MemoRecordContent content;
  content.weather = "Sun";
  content.theme = "Walk";
  content.diary = "line one\nline two";
  content.keywordField = Bytes("park^").c_str();
  content.position = "L";
  content.imageSize = 200;
  return content;
}

MemoRecordMode PresentTime() { return MemoRecordMode(); }

MemoRecordMode PickedTime(const wxString& time) {
  MemoRecordMode mode;
  mode.timeUnchanged = false;
  mode.recordTime = time;
  return mode;
}

MemoRecordMode Stored(const wxString& id, const wxString& time) {
  MemoRecordMode mode;
  mode.isNew = false;
  mode.timeUnchanged = false;
  mode.recordTime = time;
  mode.loadedId = id;
  return mode;
}

const char kBase[] = "memo_img7";

class MemoSaveTest : public DiaryTest {
 protected:
  std::string Month(const char* name) const {
    return m_program.ReadFile(wxString("kestrum/data/") + wxString(name).Left(4) + "/" + name);
  }
  static wxString Counter() { return Index().GetSetting("GEN_DATA_LAST_ID="); }
  wxString Pictures(const char* year) const { return DiaryPath(wxString("data/") + year + "/img/"); }
  // Stages a picture as the window would, under kBase.
  void StagePng(int width, int height) {
    const wxString path = m_program.Abs("picked.png");
    ASSERT_TRUE(MakePicture(path, width, height));
    Index().StageImage(path, kBase);
  }
  void Expect(const MemoSaveResult& result, MemoSaveOutcome outcome, int lastId) {
    EXPECT_EQ(static_cast<int>(result.outcome), static_cast<int>(outcome));
    EXPECT_EQ(result.lastId, lastId);
  }
};

}  // namespace

TEST_F(MemoSaveTest, NewRecordsAtThePresentTimeTakeTheirIdsAndTheirPlaceInTime) {
  Index index;
  // The first record of a year at the present time takes 1000, whatever the counter says.
  MemoSaveResult first = SaveMemoRecord(index, Walk(), PresentTime(), 1200, kBase, At(2026, 3, 5, 10, 20, 30));
  Expect(first, MemoSaveOutcome::Saved, 1000);
  EXPECT_EQ(first.time, "2026/03/05 (Thu) 10:20:30");
  const std::string firstLine = Bytes("5|1000|2026/03/05 (Thu) 10:20:30|Sun|Walk|line one~line two|park^|L||||\n");
  EXPECT_EQ(std::string(first.line.utf8_str()), firstLine);
  EXPECT_EQ(Month("202603.txt"), firstLine);
  EXPECT_EQ(Counter(), "1000");
  EXPECT_TRUE(Index().LoadSettings().Index("GEN_DATA_FILE=202603.txt") != wxNOT_FOUND);

  // The year now exists: the counter plus one; an earlier present time (a clock put back) goes
  // before the later record.
  MemoRecordContent second = Walk();
  second.theme = "Rain";
  second.keywordField.clear();
  second.position = "R";
  MemoSaveResult next = SaveMemoRecord(index, second, PresentTime(), 1000, kBase, At(2026, 3, 5, 9, 0, 0));
  Expect(next, MemoSaveOutcome::Saved, 1001);
  EXPECT_EQ(Month("202603.txt"),
            Bytes("5|1001|2026/03/05 (Thu) 09:00:00|Sun|Rain|line one~line two||R||||\n") + firstLine);
  EXPECT_EQ(Counter(), "1001");
}

TEST_F(MemoSaveTest, NewRecordAtAPickedTimeSortsItsMonth) {
  Index index;
  ASSERT_EQ(SaveMemoRecord(index, Walk(), PresentTime(), 1000, kBase, At(2026, 3, 5, 10, 20, 30)).outcome,
            MemoSaveOutcome::Saved);
  // A picked time never restarts the count, also in a year without a folder.
  MemoSaveResult picked =
      SaveMemoRecord(index, Walk(), PickedTime("2026/03/01 (Sun) 08:00:00"), 1000, kBase, At(2026, 3, 5, 11, 0, 0));
  Expect(picked, MemoSaveOutcome::Saved, 1001);
  EXPECT_EQ(Month("202603.txt"),
            Bytes("5|1001|2026/03/01 (Sun) 08:00:00|Sun|Walk|line one~line two|park^|L||||\n"
                  "5|1000|2026/03/05 (Thu) 10:20:30|Sun|Walk|line one~line two|park^|L||||\n"));

  MemoSaveResult otherYear =
      SaveMemoRecord(index, Walk(), PickedTime("2019/09/01 (Sun) 10:00:00"), 1001, kBase, At(2026, 3, 5, 11, 0, 0));
  Expect(otherYear, MemoSaveOutcome::Saved, 1002);
  EXPECT_EQ(Month("201909.txt"), Bytes("5|1002|2019/09/01 (Sun) 10:00:00|Sun|Walk|line one~line two|park^|L||||\n"));
  EXPECT_EQ(Counter(), "1002");
}

TEST_F(MemoSaveTest, StoredRecordIsReplacedAndItsMonthSorted) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/202603.txt",
                                  Bytes("5|1002|2026/03/09 (Mon) 12:00:00|Sun|B|b||L||||\n"
                                        "5|1001|2026/03/02 (Mon) 07:30:00|Sun|A|a||L||||\n")));
  Index index;
  MemoSaveResult result =
      SaveMemoRecord(index, Walk(), Stored("1001", "2026/03/02 (Mon) 07:30:00"), 1002, kBase, wxDateTime::Now());
  Expect(result, MemoSaveOutcome::Saved, 1002);
  EXPECT_EQ(Month("202603.txt"), Bytes("5|1001|2026/03/02 (Mon) 07:30:00|Sun|Walk|line one~line two|park^|L||||\n"
                                       "5|1002|2026/03/09 (Mon) 12:00:00|Sun|B|b||L||||\n"));
  EXPECT_EQ(Counter(), "1002");  // stored unchanged
}

// Whatever the month held, every save road leaves it in the order of the record times, compared as
// date and time (a weekday in either language passed over, "9:00:00" before "10:20:30"), records of
// one moment in the order they were saved. The new record takes the id 1011.
TEST_F(MemoSaveTest, EverySaveRoadLeavesItsMonthInTimeOrder) {
  struct Held {
    const char* id;
    const char* time;
  };
  struct Case {
    const char* why;
    std::vector<Held> held;
    MemoRecordMode mode;
    std::vector<const char*> ids;  // of the month afterwards, in file order
  };
  const Case cases[] = {
      {"at the present time after a record written ahead for tomorrow",
       {{"1001", "2026/03/06 (Fri) 08:00:00"}}, PresentTime(), {"1011", "1001"}},
      {"at the present time after a record of the same moment", {{"1001", "2026/03/05 (Thu) 10:20:30"}},
       PresentTime(), {"1001", "1011"}},
      {"at the present time between records of the day under the Japanese weekday",
       {{"1002", "2026/03/05 (木) 08:00:00"}, {"1001", "2026/03/05 (木) 23:00:00"}},
       PresentTime(), {"1002", "1011", "1001"}},
      {"at the present time after an earlier hour written with one digit", {{"1001", "2026/03/05 (Thu) 9:00:00"}},
       PresentTime(), {"1001", "1011"}},
      {"at the present time into a month an earlier build left out of order",
       {{"1002", "2026/03/09 (Mon) 12:00:00"}, {"1001", "2026/03/02 (Mon) 07:30:00"}}, PresentTime(),
       {"1001", "1011", "1002"}},
      {"at a picked time before every record, under the Japanese weekday", {{"1001", "2026/03/05 (Thu) 08:00:00"}},
       PickedTime(wxString::FromUTF8("2026/03/01 (日) 09:00:00")), {"1011", "1001"}},
      {"at a picked later day", {{"1001", "2026/03/10 (Tue) 07:00:00"}, {"1002", "2026/03/05 (Thu) 08:00:00"}},
       PickedTime("2026/03/09 (Mon) 22:00:00"), {"1002", "1011", "1001"}},
      {"a stored record replaced in a month out of order",
       {{"1002", "2026/03/09 (Mon) 12:00:00"}, {"1001", "2026/03/02 (Mon) 07:30:00"}},
       Stored("1002", "2026/03/09 (Mon) 12:00:00"), {"1001", "1002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string month;
    for (const Held& record : c.held) month += Bytes(std::string("5|") + record.id + "|" + record.time + "|Sun|held|h||L||||\n");
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/202603.txt", month));
    StoreSettings({"NEW_GEN_DATA_FILE=202603.txt"});
    Index index;
    const MemoSaveResult result = SaveMemoRecord(index, Walk(), c.mode, 1010, kBase, At(2026, 3, 5, 10, 20, 30));
    ASSERT_EQ(static_cast<int>(result.outcome), static_cast<int>(MemoSaveOutcome::Saved));
    std::vector<wxString> ids;
    wxString savedLine;
    for (const wxString& line : index.ReadMonthFile("202603.txt")) {
      ids.push_back(index.GetRecordField(line, "id"));
      if (index.GetRecordField(line, "theme") == "Walk") savedLine = line + "\n";
    }
    EXPECT_EQ(ids, std::vector<wxString>(c.ids.begin(), c.ids.end()));
    EXPECT_EQ(savedLine, result.line);
  }
}

TEST_F(MemoSaveTest, AStoredRecordThatVanishedIsNotSaved) {
  const std::string month = Bytes("5|1002|2026/03/09 (Mon) 12:00:00|Sun|B|b||L||||\n");
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/202603.txt", month));
  ASSERT_TRUE(Index().SetLastDataId(1002));
  StagePng(50, 40);
  Index index;
  MemoSaveResult result =
      SaveMemoRecord(index, Walk(), Stored("1001", "2026/03/02 (Mon) 07:30:00"), 1002, kBase, wxDateTime::Now());
  Expect(result, MemoSaveOutcome::NotSaved, 1002);
  EXPECT_EQ(Month("202603.txt"), month);
  EXPECT_EQ(Counter(), "1002");
  EXPECT_FALSE(wxFileExists(Pictures("2026") + "20260302_1001_org.png"));  // no pictures for it either
}

// A month file of the record's year that stands there but cannot be read (here a folder takes its
// name): which ids it holds is unknown, so no id can be told free and nothing is stored, also when
// it is another month than the record's.
TEST_F(MemoSaveTest, AMonthOfTheYearThatCannotBeReadStoresNothing) {
  for (const char* month : {"202603.txt", "202607.txt"}) {
    SCOPED_TRACE(month);
    const wxString blocked = DiaryPath(wxString("data/2026/") + month);
    ASSERT_TRUE(wxFileName::Mkdir(blocked, 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(Index().SetLastDataId(1010));
    StagePng(50, 40);
    Index index;
    MemoSaveResult result = SaveMemoRecord(index, Walk(), PresentTime(), 1010, kBase, At(2026, 3, 5, 10, 20, 30));
    Expect(result, MemoSaveOutcome::YearNotRead, 1010);
    EXPECT_EQ(result.unreadable, blocked);
    EXPECT_EQ(Counter(), "1010");
    if (wxString(month) != "202603.txt") {
      EXPECT_FALSE(m_program.Exists("kestrum/data/2026/202603.txt"));
    }
    wxArrayString left;
    wxDir::GetAllFiles(Pictures("2026"), &left);
    EXPECT_TRUE(left.empty()) << left[0];  // no picture written for it
    ASSERT_TRUE(wxFileName::Rmdir(blocked));
  }
}

TEST_F(MemoSaveTest, AMonthThatCannotBeRegisteredStoresNothing) {
  // A file stands where the year's folder would be made.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2027", "not a folder"));
  Index index;
  MemoSaveResult result =
      SaveMemoRecord(index, Walk(), PickedTime("2027/01/02 (Sat) 10:00:00"), 1000, kBase, At(2026, 3, 5, 1, 0, 0));
  Expect(result, MemoSaveOutcome::NotSaved, 1000);
  EXPECT_EQ(Counter(), "1000");
  EXPECT_EQ(Index().LoadSettings().Index("GEN_DATA_FILE=202701.txt"), wxNOT_FOUND);
}

TEST_F(MemoSaveTest, TheCounterIsStoredBeforeTheRecord) {
  Index index;
  ASSERT_EQ(SaveMemoRecord(index, Walk(), PresentTime(), 1000, kBase, At(2026, 3, 5, 10, 20, 30)).outcome,
            MemoSaveOutcome::Saved);
  const std::string month = Month("202603.txt");
  MemoSaveResult result;
  {
    // The settings file cannot be rewritten; the small month file could be.
    const WriteLimit settingsTooLarge(static_cast<rlim_t>(month.size()) * 3);
    result = SaveMemoRecord(index, Walk(), PresentTime(), 1000, kBase, At(2026, 3, 5, 11, 0, 0));
  }
  Expect(result, MemoSaveOutcome::CounterNotStored, 1000);
  EXPECT_EQ(Month("202603.txt"), month);
  EXPECT_EQ(Counter(), "1000");
}

TEST_F(MemoSaveTest, ANewRecordNeverTakesOverAnotherRecordsPictures) {
  Index index;
  ASSERT_TRUE(index.SetLastDataId(1000));
  // A back-dated record of 5 March already carries 1001 and 1002 in its pictures' names.
  ASSERT_TRUE(MakePicture(Pictures("2026") + "20260305_1001_org.jpg", 30, 30));
  ASSERT_TRUE(MakePicture(Pictures("2026") + "20260305_1002_lin.jpg", 30, 30));
  StagePng(50, 40);
  MemoSaveResult result = SaveMemoRecord(index, Walk(), PresentTime(), 1000, kBase, At(2026, 3, 5, 10, 20, 30));
  Expect(result, MemoSaveOutcome::Saved, 1003);
  EXPECT_EQ(Counter(), "1003");
  EXPECT_EQ(std::string(result.line.utf8_str()),
            Bytes("5|1003|2026/03/05 (Thu) 10:20:30|Sun|Walk|line one~line two|park^|L|"
                  "20260305_1003_lin.png|20260305_1003_org.png||\n"));
  EXPECT_EQ(PictureSize(Pictures("2026") + "20260305_1003_org.png"), wxSize(50, 40));
  EXPECT_EQ(PictureSize(Pictures("2026") + "20260305_1001_org.jpg"), wxSize(30, 30));  // untouched
}

TEST_F(MemoSaveTest, TrashRemovesTheStoredLineAndBothPictures) {
  Index index;
  StagePng(50, 40);
  MemoSaveResult saved = SaveMemoRecord(index, Walk(), PresentTime(), 1000, kBase, At(2026, 3, 5, 10, 20, 30));
  ASSERT_EQ(saved.outcome, MemoSaveOutcome::Saved);
  ASSERT_TRUE(wxFileExists(Pictures("2026") + "20260305_1000_lin.png"));
  if (wxFileExists(DiaryPath("DataIsChanged.flg"))) wxRemoveFile(DiaryPath("DataIsChanged.flg"));

  EXPECT_TRUE(TrashMemoRecord(index, saved.line));
  EXPECT_EQ(Month("202603.txt"), "");
  EXPECT_FALSE(wxFileExists(Pictures("2026") + "20260305_1000_lin.png"));
  EXPECT_FALSE(wxFileExists(Pictures("2026") + "20260305_1000_org.png"));
  EXPECT_TRUE(wxFileExists(DiaryPath("DataIsChanged.flg")));
  // Once gone, there is nothing to remove.
  EXPECT_FALSE(TrashMemoRecord(index, saved.line));
}

// A picture that cannot be written on a full disk stops the save: nothing is stored, the counter
// is as before, no picture file is left, and a stored record keeps its line and its pictures.
TEST_F(MemoSaveTest, ASaveWhosePictureCannotBeWrittenStoresNothing) {
  Index index;
  ASSERT_EQ(SaveMemoRecord(index, Walk(), PresentTime(), 1000, kBase, At(2026, 3, 5, 10, 20, 30)).outcome,
            MemoSaveOutcome::Saved);
  const std::string stored = Bytes("5|1000|2026/03/05 (Thu) 10:20:30|Sun|Walk|line one~line two|park^|L||||\n") +
                             Bytes("5|1001|2026/03/05 (Thu) 11:00:00|Sun|Old|old|park^|L|"
                                   "20260305_1001_lin.bmp|20260305_1001_org.bmp||\n");
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/202603.txt", stored));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/img/20260305_1001_lin.bmp", "old display"));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/img/20260305_1001_org.bmp", "old original"));
  ASSERT_TRUE(index.SetLastDataId(1001));
  // The settings and the month file can still be rewritten, no picture file can.
  const size_t settings = m_program.ReadFile("kestrum/kestrum.cfg").size();
  const rlim_t limit = static_cast<rlim_t>(std::max<size_t>(settings, stored.size()) + 4000);
  const wxString picked = m_program.Abs("picked.bmp");
  ASSERT_TRUE(MakePicture(picked, 1600, 1200));

  struct Case {
    MemoRecordMode mode;
    int imageSize;
    const char* why;
  };
  const Case cases[] = {
      {PresentTime(), 520, "a new record whose picture fits: both copies too large"},
      {PickedTime("2026/03/04 (Wed) 08:00:00"), 200,
       "a new record at a picked time: the original too large, the small display copy would fit"},
      {Stored("1001", "2026/03/05 (Thu) 11:00:00"), 520, "a stored record re-saved with its pictures"},
      {Stored("1001", "2026/03/05 (Thu) 11:00:00"), 200, "a stored record given a larger picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Index().StageImage(picked, kBase);
    MemoRecordContent content = Walk();
    content.imageSize = c.imageSize;
    MemoSaveResult result;
    {
      const WriteLimit full(limit);
      result = SaveMemoRecord(index, content, c.mode, 1001, kBase, At(2026, 3, 5, 12, 0, 0));
    }
    Expect(result, MemoSaveOutcome::PicturesNotStored, 1001);
    EXPECT_EQ(Counter(), "1001");
    EXPECT_EQ(Month("202603.txt"), stored);
    wxArrayString pictures;
    wxDir::GetAllFiles(Pictures("2026"), &pictures, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(pictures.size(), 2u) << "a picture or a temporary was left";
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2026/img/20260305_1001_lin.bmp"), "old display");
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2026/img/20260305_1001_org.bmp"), "old original");
  }
  // With room on the disk the same save goes through.
  Index().StageImage(picked, kBase);
  const MemoSaveResult saved =
      SaveMemoRecord(index, Walk(), Stored("1001", "2026/03/05 (Thu) 11:00:00"), 1001, kBase, wxDateTime::Now());
  Expect(saved, MemoSaveOutcome::Saved, 1001);
  EXPECT_EQ(PictureSize(Pictures("2026") + "20260305_1001_lin.jpg"), wxSize(200, 150));
}

// A staged picture that cannot be read, or not fitted to the record's picture size, stops the save
// with its own outcome: no line, no picture (never the picture whole as its display copy), the
// counter as it was, for a new record as for a stored one. Damaged pictures that the decoder
// would take for GIFs by their first bytes are refused unread.
TEST_F(MemoSaveTest, APictureThatCannotBeFittedStopsTheSave) {
  Index index;
  ASSERT_TRUE(index.SetLastDataId(1001));
  const std::string stored = Bytes("5|1001|2026/03/05 (Thu) 11:00:00|Sun|Old|old|park^|L|||||\n");
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/202603.txt", stored));
  ASSERT_TRUE(MakePicture(m_program.Abs("picked_sound.png"), 800, 600));
  const struct {
    const char* name;
    bool decoderFails;
    MemoRecordMode mode;
    const char* why;
  } cases[] = {
      {"gif99a.gif", false, PickedTime("2026/03/04 (Wed) 08:00:00"), "a GIF version no decoder knows"},
      {"gifxxx.gif", false, PresentTime(), "not a GIF past its first bytes"},
      {"gif99a.png", false, Stored("1001", "2026/03/05 (Thu) 11:00:00"), "a damaged GIF named as a PNG"},
      {"sound.png", true, PickedTime("2026/03/04 (Wed) 08:00:00"), "a sound picture while the decoder fails"},
      {"sound.png", true, Stored("1001", "2026/03/05 (Thu) 11:00:00"), "the same, for a stored record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString picked = m_program.Abs(wxString("picked_") + c.name);
    if (!wxFileExists(picked)) {
      ASSERT_TRUE(wxCopyFile(wxString(TAVIMOR_TEST_FIXTURES) + "/gif/" + c.name, picked));
    }
    index.StageImage(picked, kBase);
    std::optional<FailingDecoder> failing;
    if (c.decoderFails) failing.emplace();
    const MemoSaveResult result = SaveMemoRecord(index, Walk(), c.mode, 1001, kBase, At(2026, 3, 5, 12, 0, 0));
    Expect(result, MemoSaveOutcome::PictureNotFitted, 1001);
    EXPECT_EQ(Counter(), "1001");
    EXPECT_EQ(Month("202603.txt"), stored);
    wxArrayString pictures;
    if (wxDirExists(Pictures("2026")))
      wxDir::GetAllFiles(Pictures("2026"), &pictures, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(pictures.size(), 0u);
  }
  // With the decoder back the same picture is saved.
  index.StageImage(m_program.Abs("picked_sound.png"), kBase);
  const MemoSaveResult saved =
      SaveMemoRecord(index, Walk(), Stored("1001", "2026/03/05 (Thu) 11:00:00"), 1001, kBase, wxDateTime::Now());
  Expect(saved, MemoSaveOutcome::Saved, 1001);
  EXPECT_EQ(PictureSize(Pictures("2026") + "20260305_1001_lin.jpg"), wxSize(200, 150));
}

// Pictures and line are one step: when the month file cannot be rewritten after the pictures were
// (a disk with room for the small pictures, not for the month), the record's old pictures are as
// they were, the new ones are gone and no kept copy or temporary is left.
TEST_F(MemoSaveTest, AMonthThatCannotBeWrittenAfterThePicturesPutsThePicturesBack) {
  Index index;
  ASSERT_TRUE(index.SetLastDataId(1001));
  std::string stored = Bytes("5|1001|2026/03/05 (Thu) 11:00:00|Sun|Old|old|park^|L|"
                             "20260305_1001_lin.png|20260305_1001_org.png||\n") +
                       Bytes("5|1002|2026/03/06 (Fri) 11:00:00|Sun|Other|other|park^|L|"
                             "20260306_1002_lin.bmp|20260306_1002_org.bmp||\n");
  const wxString picked = m_program.Abs("picked.png");
  ASSERT_TRUE(MakePicture(picked, 20, 10));
  const size_t picture = m_program.ReadFile("picked.png").size();
  const size_t settings = m_program.ReadFile("kestrum/kestrum.cfg").size();
  const rlim_t limit = static_cast<rlim_t>(std::max(settings, picture) + 512);
  // Records of other days make the month file larger than the limit.
  for (int day = 10; stored.size() < limit + 1000; ++day) {
    stored += Bytes("5|" + std::to_string(1000 + day) + "|2026/03/" + std::to_string(day % 18 + 10) +
                    " (Tue) 09:00:00|Sun|Filler|filler text to make the month file large|park^|L||||\n");
  }
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/202603.txt", stored));
  const std::map<std::string, std::string> oldPictures = {
      {"20260305_1001_lin.png", "old display of 1001"},
      {"20260305_1001_org.png", "old original of 1001"},
      {"20260306_1002_lin.bmp", "old display of 1002"},
      {"20260306_1002_org.bmp", "old original of 1002"},
  };
  for (const auto& file : oldPictures) ASSERT_TRUE(m_program.WriteFile("kestrum/data/2026/img/" + file.first, file.second));

  struct Case {
    MemoRecordMode mode;
    const char* why;
  };
  const Case cases[] = {
      {Stored("1001", "2026/03/05 (Thu) 11:00:00"), "a stored record whose new pictures take its old pictures' names"},
      {Stored("1002", "2026/03/06 (Fri) 11:00:00"), "a stored record whose new pictures have other names"},
      {PickedTime("2026/03/04 (Wed) 08:00:00"), "a new record, whose pictures nothing may name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    index.StageImage(picked, kBase);
    MemoSaveResult result;
    {
      const WriteLimit full(limit);
      result = SaveMemoRecord(index, Walk(), c.mode, 1001, kBase, At(2026, 3, 5, 12, 0, 0));
    }
    Expect(result, MemoSaveOutcome::NotSaved, 1001);
    EXPECT_EQ(Counter(), "1001");
    EXPECT_EQ(Month("202603.txt"), stored);
    wxArrayString pictures;
    wxDir::GetAllFiles(Pictures("2026"), &pictures, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(pictures.size(), oldPictures.size()) << "a new picture, a kept copy or a temporary was left";
    for (const auto& file : oldPictures)
      EXPECT_EQ(m_program.ReadFile("kestrum/data/2026/img/" + file.first), file.second) << file.first;
  }
  // With room on the disk the same save goes through and the old pictures are replaced for good.
  index.StageImage(picked, kBase);
  Expect(SaveMemoRecord(index, Walk(), Stored("1001", "2026/03/05 (Thu) 11:00:00"), 1001, kBase, wxDateTime::Now()),
         MemoSaveOutcome::Saved, 1001);
  EXPECT_EQ(PictureSize(Pictures("2026") + "20260305_1001_org.png"), wxSize(20, 10));
  wxArrayString pictures;
  wxDir::GetAllFiles(Pictures("2026"), &pictures, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(pictures.size(), oldPictures.size()) << "a kept copy was left";
}

// The preview's display copy is made from the picture the shown pictures' thread handed over: a
// picture smaller than the limit came as it is, so its file is copied; a larger one came fitted and
// is written as JPEG; either is held for the preview's page. Nothing staged, or nothing arrived,
// gives no copy and no picture in the line.
TEST_F(MemoSaveTest, ThePreviewsDisplayCopyComesFromThePictureThatArrived) {
  Index index;
  const struct {
    wxSize staged;
    wxSize arrived;
    const char* copy;
    const char* why;
  } cases[] = {
      {{90, 60}, {90, 60}, "memo_img7_dia.png", "smaller than the limit: the staged file itself"},
      {{300, 100}, {200, 66}, "memo_img7_dia.jpg", "larger: the fitted picture as JPEG"},
  };
  for (const auto& c : cases) {
    StagePng(c.staged.x, c.staged.y);
    const wxString copy = StagedDisplayCopy(index, kBase, wxImage(c.arrived.x, c.arrived.y), 200);
    EXPECT_EQ(copy, c.copy) << c.why;
    EXPECT_EQ(PictureSize(m_program.Abs(copy)), c.arrived) << c.why;
    pictures::FileIdentity file;
    wxImage held;
    EXPECT_TRUE(pictures::IdentityOf(wxGetCwd() + "/" + copy, file) && pictures::Memory().Held(file, 200, held))
        << c.why << ": the preview's page has it without a turn behind the pages' pictures";
    EXPECT_EQ(held.IsOk() ? held.GetSize() : wxSize(), c.arrived) << c.why;
    const wxString line = MemoPreviewLine(index, MemoRecordContent(), MemoRecordMode(), kBase, copy, wxDateTime::Now());
    EXPECT_EQ(index.GetRecordField(line, "image"), c.copy) << c.why;
    EXPECT_EQ(index.GetRecordField(line, "imageorg"), "memo_img7_org.png") << c.why;
  }
  EXPECT_EQ(StagedDisplayCopy(index, kBase, wxImage(), 200), "") << "nothing arrived";
  index.ClearStagedImages(kBase);
  EXPECT_EQ(StagedDisplayCopy(index, kBase, wxImage(90, 60), 200), "") << "nothing staged";
  const wxString line = MemoPreviewLine(index, MemoRecordContent(), MemoRecordMode(), kBase, "memo_img7_dia.jpg",
                                        wxDateTime::Now());
  EXPECT_EQ(index.GetRecordField(line, "image"), "");
}
