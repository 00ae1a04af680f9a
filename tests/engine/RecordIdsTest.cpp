// A record is known by its id within its year: the id a record entering a year takes, counted up
// from its own past every id the year holds and every id whose picture names its date already
// finds in the year's picture folder; the year's ids read from its month files as they stand or as
// a save is about to write them.

#include "engine/RecordIds.h"

#include "support/DiaryFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class RecordIdsTest : public DiaryTest {
 protected:
  void Month(const wxString& name, const std::string& readable) {
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/" + name.Left(4) + "/" + name, Bytes(readable)));
  }
};

}  // namespace

TEST(RecordIds, AFreeIdCountsUpFromTheRecordsOwnKeepingItsDigits) {
  const std::set<wxString> held = {"1000", "1001", "1003", "2", "3", "1", "x"};
  const auto taken = [&held](const wxString& id) { return held.count(record::IdKey(id)) > 0; };
  const struct {
    const char* id;
    const char* free;
    const char* why;
  } cases[] = {
      {"1002", "1002", "an id the year does not hold stays"},
      {"1000", "1002", "the first one upward that is free"},
      {"1003", "1004", "past the last one held"},
      {"0002", "0004", "as many digits as its own"},
      {"0007", "0007", "compared by number: no record holds 7"},
      {"0003", "0004", "\"0003\" is held as 3"},
      {"x", "0004", "an id that is no number counts from 0001"},
      {"", "", "an empty id is held by none"},
  };
  for (const auto& c : cases) EXPECT_EQ(record::FreeId(c.id, taken), c.free) << c.why;
  EXPECT_EQ(record::IdKey("0007"), "7");
  EXPECT_EQ(record::IdKey("0000"), "0");
  EXPECT_EQ(record::IdKey("7a"), "7a");
  EXPECT_TRUE(record::SameId("0007", "7"));
  EXPECT_TRUE(record::SameId("000", "0"));
  EXPECT_FALSE(record::SameId("7", "70"));
  EXPECT_FALSE(record::SameId("ID:7", "7")) << "only an id of digits is read as a number";
}

TEST(RecordIds, PictureNamesOfADateAndIdAreTakenByEitherPictureOfAnyExtension) {
  const wxArrayString names = Lines({"20260305_1001_org.jpg", "20260305_1002_lin.png", "20260306_1003_org.jpg",
                                     "20260305_10040_org.jpg", "portrait.jpg"});
  const struct {
    const char* id;
    bool taken;
    const char* why;
  } cases[] = {
      {"1000", false, "no picture of the id"},
      {"1001", true, "an original picture"},
      {"1002", true, "a display picture"},
      {"1003", false, "a picture of another day does not count"},
      {"1004", false, "1004 is not 10040"},
  };
  for (const auto& c : cases) EXPECT_EQ(record::PictureNamesTaken("20260305", c.id, names), c.taken) << c.why;
}

TEST_F(RecordIdsTest, AYearHoldsTheIdsOfItsTwelveMonthFilesOrOfTheLinesASaveWrites) {
  // March is not registered: the year's folder holds it all the same. April holds a line of an
  // older layout, a line that is no record, and an id twice (twins of earlier builds).
  Month("202501.txt", "5|1000|2025/01/05 (Sun) 10:00:00|||a||L||||\n5|1001|2025/01/06 (Mon) 10:00:00|||b||L||||\n");
  Month("202503.txt", "5|1002|2025/03/01 (Sat) 10:00:00|||c||L||||\n");
  Month("202504.txt", "3|ID:1005|2025/04/01 (Tue) 10:00:00||d|L|||||\na note\n"
                      "5|1006|2025/04/02 (Wed) 10:00:00|||e||L||||\n5|1006|2025/04/03 (Thu) 10:00:00|||f||L||||\n");
  ASSERT_TRUE(MakePicture(DiaryPath("data/2025/img/20250610_1003_lin.png"), 4, 4));

  record::YearIds year("2025");
  EXPECT_TRUE(year.Unreadable().empty());
  for (const char* id : {"1000", "1001", "1002", "1005", "1006"}) EXPECT_TRUE(year.Holds(id)) << id;
  EXPECT_FALSE(year.Holds("1003"));
  EXPECT_EQ(year.FreeIdOf("1001", "2025/06/10 (Tue) 10:00:00"), "1004") << "1003's picture names are taken that day";
  EXPECT_EQ(year.FreeIdOf("1001", "2025/06/11 (Wed) 10:00:00"), "1003") << "not on another day";
  year.Add("1003");
  EXPECT_EQ(year.FreeIdOf("1001", "2025/06/11 (Wed) 10:00:00"), "1004") << "an id added counts as held";
  EXPECT_TRUE(record::YearIds("2024").Unreadable().empty()) << "a year without a folder holds nothing";
  EXPECT_FALSE(record::YearIds("2024").Holds("1000"));

  // The lines a save is about to write stand for their file: January without 1001.
  const std::map<wxString, wxArrayString> written = {
      {"202501.txt", Lines({RecordText("5|1000|2025/01/05 (Sun) 10:00:00|||a||L||||\n")})}};
  record::YearIds saving("2025", written);
  EXPECT_FALSE(saving.Holds("1001"));
  EXPECT_TRUE(saving.Holds("1000"));
  EXPECT_TRUE(saving.Holds("1002"));

  // A month file that stands there but cannot be read: no id of the year can be told free.
  ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2025/202507.txt"), 0777, wxPATH_MKDIR_FULL));
  EXPECT_EQ(record::YearIds("2025").Unreadable(), Lines({DiaryPath("data/2025/202507.txt")}));
}
