// A diary that holds twins from earlier builds (two records of one year under one id): the memo
// window's save and Trash act on the one record it loaded, and the other stands byte for byte with
// its pictures, also where the two share their pictures' names.

#include "MemoTestSupport.h"

#include "support/TreeSnapshot.h"

#include <wx/filename.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// 2019 in time order: two twins of one moment, two records of one day under one id (both naming the
// same pictures, as that day's names were the same), and one id in March and in September.
const std::string kMarch = "5|1009|2019/03/05 (Tue) 09:00:00|Sun|Spring|march||L|20190305_1009_lin.png|"
                           "20190305_1009_org.png||\n";
const std::string kMorning = "5|1007|2019/09/01 (Sun) 08:00:00|Sun|Morning|early||L|20190901_1007_lin.png|"
                             "20190901_1007_org.png||\n";
const std::string kFirstTwin = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|First|one||L|20190901_1005_lin.png|"
                               "20190901_1005_org.png||\n";
const std::string kSecondTwin = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Second|two||C|20190901_1005_lin.png|"
                                "20190901_1005_org.png||\n";
const std::string kEvening = "5|1007|2019/09/01 (Sun) 20:00:00|Sun|Evening|late||L|20190901_1007_lin.png|"
                             "20190901_1007_org.png||\n";
const std::string kAutumn = "5|1009|2019/09/15 (Sun) 12:00:00|Sun|Autumn|september||L|20190915_1009_lin.png|"
                            "20190915_1009_org.png||\n";

std::string MonthOf(const std::string& line) { return line.find("2019/03/") != std::string::npos ? "201903.txt" : "201909.txt"; }

class MemoTwinsTest : public MemoWindowTest {
 protected:
  // The two months as above, each picture name a file (display and original of different bytes).
  void StoreYear() {
    wxFileName::Rmdir(DiaryPath("data/2019"), wxPATH_RMDIR_RECURSIVE);
    m_months = {{"201903.txt", {kMarch}}, {"201909.txt", {kMorning, kFirstTwin, kSecondTwin, kEvening, kAutumn}}};
    for (const auto& [name, lines] : m_months) {
      std::string text;
      for (const std::string& line : lines) text += line;
      ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/" + name, Bytes(text)));
      ASSERT_TRUE(Index().SaveSettings(Lines({"NEW_GEN_DATA_FILE=" + wxString(name)})));
    }
    for (const char* stem : {"20190305_1009", "20190901_1007", "20190901_1005", "20190915_1009"}) {
      ASSERT_TRUE(MakePicture(Pictures("2019") + stem + "_lin.png", 100, 50));
      ASSERT_TRUE(MakePicture(Pictures("2019") + stem + "_org.png", 120, 60));
    }
    m_pictures = TreeSnapshot(Pictures("2019"));
  }

  // The months as stored lines were, with `line` replaced by `by` (left out when empty).
  std::string MonthWith(const std::string& name, const std::string& line, const std::string& by) const {
    std::string text;
    for (const std::string& stored : m_months.at(name)) text += stored == line ? by : stored;
    return Bytes(text);
  }

  // The picture names of a stored line (readable form).
  std::vector<std::string> PicturesOf(const std::string& line) const {
    const wxString text = RecordText(line);
    return {std::string(Index().GetRecordField(text, "image").utf8_str()),
            std::string(Index().GetRecordField(text, "imageorg").utf8_str())};
  }

  // Every picture named by a stored line other than `except` is there as it was.
  void ExpectPicturesOfOthersKept(const std::string& except) const {
    const Snapshot now = TreeSnapshot(Pictures("2019"));
    for (const auto& [name, lines] : m_months)
      for (const std::string& line : lines) {
        if (line == except) continue;
        for (const std::string& picture : PicturesOf(line)) {
          const auto found = now.find(picture);
          EXPECT_TRUE(found != now.end() && found->second == m_pictures.at(picture))
              << picture << " of " << line;
        }
      }
  }

  bool NamedByAnother(const std::string& picture, const std::string& except) const {
    for (const auto& [name, lines] : m_months)
      for (const std::string& line : lines)
        if (line != except && (PicturesOf(line)[0] == picture || PicturesOf(line)[1] == picture)) return true;
    return false;
  }

  std::map<std::string, std::vector<std::string>> m_months;
  Snapshot m_pictures;  // the picture folder of 2019 as stored
};

const struct {
  const char* why;
  const std::string& opened;
  const std::string& other;
} kTwins[] = {
    {"the first of two twins of one moment", kFirstTwin, kSecondTwin},
    {"the second of two twins of one moment", kSecondTwin, kFirstTwin},
    {"the morning one of one day's two records under one id", kMorning, kEvening},
    {"the evening one of one day's two records under one id", kEvening, kMorning},
    {"the September one of one id in two months", kAutumn, kMarch},
    {"the March one of one id in two months", kMarch, kAutumn},
};

}  // namespace

TEST_F(MemoTwinsTest, ASaveReplacesTheOneRecordLoadedAndTheOtherKeepsItsLineAndPictures) {
  for (const auto& c : kTwins) {
    SCOPED_TRACE(c.why);
    ASSERT_NO_FATAL_FAILURE(StoreYear());
    P_TavimorMemo* memo = Open();
    memo->EditRecord(RecordText(c.opened));
    ASSERT_EQ(Field(memo, "ID_TEXTCTRL_DIARY")->GetValue(), Index().GetRecordFieldText(RecordText(c.opened), "diary"));
    Type(memo, "ID_TEXTCTRL_DIARY", "changed");
    Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
    EXPECT_EQ(Status(memo), "Change has been applied");

    const std::string saved(memo->m_savedLine.utf8_str());
    EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "id"), Index().GetRecordField(RecordText(c.opened), "id"));
    EXPECT_EQ(Index().GetRecordField(memo->m_savedLine, "diary"), "changed");
    const std::string name = MonthOf(c.opened);
    EXPECT_EQ(Month(name), MonthWith(name, c.opened, Readable(saved)));
    const std::string otherName = name == "201903.txt" ? "201909.txt" : "201903.txt";
    EXPECT_EQ(Month(otherName), MonthWith(otherName, "", ""));
    ExpectPicturesOfOthersKept(c.opened);
    // The record's own pictures stand under names no other record names.
    for (const std::string& picture : PicturesOf(Readable(saved))) {
      EXPECT_TRUE(wxFileExists(Pictures("2019") + wxString::FromUTF8(picture))) << picture;
      EXPECT_FALSE(NamedByAnother(picture, c.opened)) << picture;
    }
    memo->Destroy();
    PumpEvents();
  }
}

TEST_F(MemoTwinsTest, TrashRemovesTheOneRecordLoadedAndNoPictureTheOtherNames) {
  for (const auto& c : kTwins) {
    SCOPED_TRACE(c.why);
    ASSERT_NO_FATAL_FAILURE(StoreYear());
    P_TavimorMemo* memo = Open();
    memo->EditRecord(RecordText(c.opened));
    wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
    EXPECT_EQ(Status(memo), "Remove it.");
    EXPECT_TRUE(memo->m_deleted);

    const std::string name = MonthOf(c.opened);
    EXPECT_EQ(Month(name), MonthWith(name, c.opened, ""));
    const std::string otherName = name == "201903.txt" ? "201909.txt" : "201903.txt";
    EXPECT_EQ(Month(otherName), MonthWith(otherName, "", ""));
    ExpectPicturesOfOthersKept(c.opened);
    // Its own pictures go, those it shared with the other stay.
    for (const std::string& picture : PicturesOf(c.opened))
      EXPECT_EQ(wxFileExists(Pictures("2019") + wxString::FromUTF8(picture)), NamedByAnother(picture, c.opened)) << picture;

    // The record is gone: a save finds nothing to replace, not the twin of its id and time.
    Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
    EXPECT_EQ(Status(memo), "Can not save!");
    EXPECT_EQ(Month(name), MonthWith(name, c.opened, ""));
    memo->Destroy();
    PumpEvents();
  }
}

// The line a window loaded no longer stands as it was: a twin is then saved over by nothing, and no
// other record takes its place; a record whose year holds its id once is still found by its id and
// time, and the last save wins.
TEST_F(MemoTwinsTest, ARecordChangedOrRemovedElsewhereIsSavedOverOnlyWhereItsIdTellsIt) {
  const std::string unique = "5|1003|2019/09/01 (Sun) 09:00:00|Sun|Alone|solo||L||||\n";
  const std::string first = "5|1005|2019/09/01 (Sun) 10:00:00|Sun|First|one||L||||\n";
  const std::string second = "5|1005|2019/09/01 (Sun) 10:00:00|Rain|Second|two||C||||\n";
  const auto store = [&](const std::string& text) {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", Bytes(text)));
  };
  // Removed by another memo window, as a user does it.
  const auto trashElsewhere = [&](const std::string& line) {
    P_TavimorMemo* other = Open();
    other->EditRecord(RecordText(line));
    wxTEST_DIALOG(Choose(other, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
    ASSERT_TRUE(other->m_deleted);
  };
  const struct {
    const char* why;
    const std::string& opened;
    std::function<void()> elsewhere;
    std::string after;  // the month once the window's save is done
  } cases[] = {
      {"a twin changed elsewhere", first,
       [&] { store(unique + "5|1005|2019/09/01 (Sun) 10:00:00|Sun|First|one, elsewhere||L||||\n" + second); },
       unique + "5|1005|2019/09/01 (Sun) 10:00:00|Sun|First|one, elsewhere||L||||\n" + second},
      {"a twin removed elsewhere", second, [&] { trashElsewhere(second); }, unique + first},
      {"a twin removed elsewhere, its other first in the month", first, [&] { trashElsewhere(first); }, unique + second},
      {"a record whose year holds its id once, changed elsewhere", unique,
       [&] { store("5|1003|2019/09/01 (Sun) 09:00:00|Sun|Alone|solo, elsewhere||L||||\n" + first + second); },
       "5|1003|2019/09/01 (Sun) 09:00:00|Sun|Alone|saved here||L||||\n" + first + second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    store(unique + first + second);
    P_TavimorMemo* memo = Open();
    memo->EditRecord(RecordText(c.opened));
    c.elsewhere();
    Type(memo, "ID_TEXTCTRL_DIARY", "saved here");
    Choose(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
    const bool saved = c.opened == unique;
    EXPECT_EQ(Status(memo), saved ? "Change has been applied" : "Can not save!");
    EXPECT_EQ(Readable(Month("201909.txt")), c.after);
    if (!saved) {
      // Trash of it removes nothing either.
      wxTEST_DIALOG(Choose(memo, P_TavimorMemo::ID_MENUITEM_TRASH), ExpectMessage(nullptr, nullptr));
      EXPECT_FALSE(memo->m_deleted);
      EXPECT_EQ(Readable(Month("201909.txt")), c.after);
    }
    memo->Destroy();
    PumpEvents();
  }
}
