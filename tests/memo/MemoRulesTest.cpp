// The memo window's rules that need no window: the settings it keeps, picture size and position
// steps, keyword selection and joining, hyperlink fields, the id of a new record and which picture
// fields may name a file.

#include "memo/MemoRules.h"

#include "support/DiaryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Each line is read as KEY=value, and the key must be the whole text before the first "=", so
// MEMO_START_TITLEX and XMEMO_START_TEXT set nothing. The value stops at the next "=", so
// "kept=cut here" gives "kept". Number fields take only the leading digits: "240px" gives 240, and
// "big" gives 0.
TEST(MemoSettings, KeysMatchExactlyAndTheLastLineWins) {
  MemoSettings settings;
  settings.Read(Lines({
      "MEMO_START_TITLE=First",
      "MEMO_START_TITLEX=not a title",          // longer key: not the start title
      "XMEMO_START_TEXT=not the text",          // key inside a longer one
      "MEMO_START_TEXT=kept=cut here",          // the value ends at the second "="
      "MEMO_START_TITLE=Second",                // a later line wins
      "MEMO_IMAGE_SIZE_FIX=240px",              // leading digits
      "MEMO_IMAGE_SIZE_MAX=big",                // no digits: 0
      "MEMO_FRAME_SIZE_WIDTH=800",
      "GEN_DATA_LAST_ID=1041",
  }));
  // Both MEMO_START_TITLE lines match, and the later "Second" replaces the earlier "First".
  EXPECT_EQ(settings.startTitle, "Second");
  EXPECT_EQ(settings.startText, "kept");
  EXPECT_EQ(settings.imageSizeFix, 240);
  EXPECT_EQ(settings.imageSizeMax, 0);
  EXPECT_EQ(settings.frameWidth, 800);
  // No MEMO_FRAME_SIZE_HEIGHT line is given, so the height is read from empty text and becomes 0.
  EXPECT_EQ(settings.frameHeight, 0);  // no line: empty, read as 0
  EXPECT_EQ(settings.lastId, 1041);

  // A reading without the id line keeps the id it had; every other copy keeps its text too.
  settings.Read(Lines({"MEMO_START_IMAGE_SIZE=160"}));
  // A second Read changes only the keys present in its lines: the id, the title and the text keep
  // what the first Read set, and only the start image size becomes 160.
  EXPECT_EQ(settings.lastId, 1041);
  EXPECT_EQ(settings.startTitle, "Second");
  EXPECT_EQ(settings.startImageSize, 160);
}

// A stored side is rounded up to the next multiple of 40 and held within 40..520. For example, 130
// becomes 160, 441 becomes 480, 0 and 1 become 40, and 600 or 5000 become 520.
TEST(MemoPictureSize, StepOfAStoredPictureSide) {
  const struct {
    int side;
    int size;
  } cases[] = {
      {0, 40},    {1, 40},    {40, 40},   {41, 80},   {80, 80},    {130, 160},
      {160, 160}, {441, 480}, {480, 480}, {481, 520}, {600, 520}, {5000, 520},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageSizeStepOfSide(c.side), c.size) << "side " << c.side;
}

// Each step moves by 40 and stops at the bound passed in: 500 up against 520 gives 520, not 540,
// and 60 down against 40 gives 40, not 20.
TEST(MemoPictureSize, StepsStopAtTheirBounds) {
  EXPECT_EQ(StepImageSizeUp(200, 520), 240);
  EXPECT_EQ(StepImageSizeUp(500, 520), 520);
  EXPECT_EQ(StepImageSizeUp(520, 520), 520);
  EXPECT_EQ(StepImageSizeDown(200, 40), 160);
  EXPECT_EQ(StepImageSizeDown(60, 40), 40);
  EXPECT_EQ(StepImageSizeDown(40, 40), 40);
}

// The positions form the cycle L, C, R. A left step from L wraps round to R, and a right step from
// R wraps round to L.
TEST(MemoPicturePosition, StepsWrapAround) {
  const struct {
    const char* from;
    const char* left;
    const char* right;
  } cases[] = {
      {"L", "R", "C"},
      {"C", "L", "R"},
      {"R", "C", "L"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepPositionLeft(c.from), c.left) << c.from;
    EXPECT_EQ(StepPositionRight(c.from), c.right) << c.from;
  }
}

TEST(MemoKeywords, JoinedEachEndedByTheItemMark) {
  // An empty list joins to an empty field. Otherwise each keyword is ended by the item mark, and a
  // line break inside an item is dropped, so "two\nlines" is stored as "twolines".
  EXPECT_EQ(JoinKeywords(Lines({})), "");
  EXPECT_EQ(JoinKeywords(Lines({"travel", "two\nlines"})), RecordText("travel^twolines^"));
}

// Field items are matched against the list as whole items. "category^" selects only "category",
// not "cat". A last item without its closing mark still matches. An empty list entry never
// matches, even against empty items. An item the list lacks selects nothing.
TEST(MemoKeywords, SelectedAsWholeItems) {
  const wxArrayString keywords = Lines({"cat", "category", "dog", "", "旅行"});
  const struct {
    const char* why;
    std::string field;
    std::vector<bool> selected;
  } cases[] = {
      {"a longer keyword does not select its part", "category^", {false, true, false, false, false}},
      {"each item of the field", "dog^cat^", {true, false, true, false, false}},
      {"a field without its last mark", "旅行", {false, false, false, false, true}},
      {"an empty keyword is never selected", "^^", {false, false, false, false, false}},
      {"an item the list lacks selects nothing", "bird^", {false, false, false, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeywordsInField(keywords, RecordText(c.field)), c.selected) << c.why;
}

// The start list is split at commas and matched the same whole-item way. The trailing comma in
// "category," adds no match, and an empty string selects none.
TEST(MemoKeywords, StartKeywordsAreCommaSeparatedItems) {
  const wxArrayString keywords = Lines({"cat", "category", "dog"});
  EXPECT_EQ(KeywordsInStartList(keywords, "category,"), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(KeywordsInStartList(keywords, "cat,dog"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(KeywordsInStartList(keywords, ""), (std::vector<bool>{false, false, false}));
}

// Only the first item of the field is read, whether or not more items follow and whether or not it
// ends with its mark. A name with an empty target gives an empty target.
TEST(MemoHyperlink, TheFirstItemIsShownWhateverTheNumberOfItems) {
  const struct {
    const char* why;
    std::string field;
    const char* style;
    const char* name;
    const char* target;
  } cases[] = {
      {"one item", "0~Home~http://example.org/~^", "0", "Home", "http://example.org/"},
      {"two items: the first", "1~A~http://a/~^0~B~http://b/~^", "1", "A", "http://a/"},
      {"an item without its end mark", "0~A~http://a/~", "0", "A", "http://a/"},
      {"a name without a target", "0~A~~^", "0", "A", ""},
  };
  for (const auto& c : cases) {
    wxString style, name, target;
    EXPECT_TRUE(ReadFirstHyperlink(RecordText(c.field), style, name, target)) << c.why;
    EXPECT_EQ(style, c.style) << c.why;
    EXPECT_EQ(name, c.name) << c.why;
    EXPECT_EQ(target, c.target) << c.why;
  }
  // The outputs start as "x" so the test can show that a failed read of an empty field still
  // clears all three.
  wxString style = "x", name = "x", target = "x";
  EXPECT_FALSE(ReadFirstHyperlink("", style, name, target));
  EXPECT_TRUE(name.empty() && target.empty() && style.empty());
}

// The field is built as style, name and target, each ended by the field mark, and then the item
// mark. An empty name takes the target's text. An empty target stores nothing at all. Only style
// "1" is kept; any other style is written as "0". CR and LF are removed from the target.
TEST(MemoHyperlink, FieldBuiltFromNameTargetAndKeptStyle) {
  const struct {
    const char* why;
    const char* name;
    const char* target;
    const char* style;
    std::string field;
  } cases[] = {
      {"name and target", "Home", "http://h/", "0", "0~Home~http://h/~^"},
      {"a target without a name names itself", "", "http://h/", "0", "0~http://h/~http://h/~^"},
      {"a name without a target stores nothing", "Home", "", "0", ""},
      {"the stored style 1 is kept", "Home", "http://h/", "1", "1~Home~http://h/~^"},
      {"any other style is written 0", "Home", "http://h/", "2", "0~Home~http://h/~^"},
      {"line breaks leave the target", "Home", "http://h/\r\npage", "0", "0~Home~http://h/page~^"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildHyperlinkField(c.name, c.target, c.style), RecordText(c.field)) << c.why;
}

TEST(MemoRecordId, CounterPlusOneOrAThousandInANewYear) {
  // With the second flag set and the third clear, the count restarts at 1000. In every other shown
  // combination the result is the counter plus one: 1000 gives 1001, and 1500 gives 1501.
  EXPECT_EQ(NewRecordId(1000, true, true), 1001);
  EXPECT_EQ(NewRecordId(1500, true, false), 1000);   // first record of a year at the present time
  EXPECT_EQ(NewRecordId(1500, false, false), 1501);  // a picked time never restarts the count
}

// Only a bare file name passes. The test refuses empty, "." and "..", a name with a slash or
// backslash, one with a drive colon, and one with ".." anywhere inside it.
TEST(MemoPictureField, OnlyPlainFileNamesNameAFile) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"20260305_1001_org.jpg", true}, {"", false},       {".", false},          {"..", false},
      {"../../etc/passwd", false},     {"/etc/passwd", false}, {"a\\b.jpg", false}, {"C:x.jpg", false},
      {"a..b.jpg", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainPictureName(c.name), c.plain) << c.name;
}

// The given separator becomes "/", and the result always carries three slashes after "file:". The
// absolute path keeps its own slash, and "C:" gains one. Spaces stay unescaped. The link name is
// the text after the last slash.
TEST(MemoLinkFile, APathBecomesAFileLinkWithThreeSlashesAndItsNameTheLinkName) {
  const struct {
    const char* why;
    const char* path;
    const char* separator;
    const char* point;
    const char* name;
  } cases[] = {
      {"an absolute path keeps its own slash", "/home/u/a.txt", "/", "file:///home/u/a.txt", "a.txt"},
      {"native separators become slashes", "C:\\diary\\a.txt", "\\", "file:///C:/diary/a.txt", "a.txt"},
      {"a space stays as it is", "/home/u/my notes.txt", "/", "file:///home/u/my notes.txt", "my notes.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileLinkPoint(c.path, c.separator), c.point) << c.why;
    EXPECT_EQ(LinkNameOfPoint(FileLinkPoint(c.path, c.separator)), c.name) << c.why;
  }
}

// A close asks only when a save would store something else than the record held when it was
// loaded, begun or saved; each row changes one thing of a stored record with a picture.
TEST(MemoUnsavedChanges, EveryPartASaveWritesCountsAndNothingElse) {
  // The baseline is a stored record that has a picture, so its size of 200 counts in every row
  // below. Its mode holds the two flags, the record's time and the id it was loaded as.
  MemoRecordState loaded;
  loaded.content = {"Sun", "Walk", "line one\nline two", "cat\x0b", "L", "0\x08name\x08http://h/\x08\x0b", 200};
  loaded.mode = {false, false, "2024/01/05 (Fri) 10:00:00", "1001"};
  loaded.picture = "/diary/data/2024/img/20240105_1001_org.png";
  const struct {
    std::function<void(MemoRecordState&)> change;
    bool differs;
    const char* why;
  } cases[] = {
      {[](MemoRecordState&) {}, false, "nothing changed"},
      {[](MemoRecordState& s) { s.content.theme = "Run"; }, true, "the title"},
      {[](MemoRecordState& s) { s.content.diary += "\n"; }, true, "a line break added to the text"},
      {[](MemoRecordState& s) { s.content.weather.clear(); }, true, "the weather taken away"},
      {[](MemoRecordState& s) { s.content.keywordField = "cat\x0b" "dog\x0b"; }, true, "a keyword chosen"},
      {[](MemoRecordState& s) { s.content.position = "R"; }, true, "the picture's position"},
      {[](MemoRecordState& s) { s.content.hyperlinkField.clear(); }, true, "the link cleared"},
      {[](MemoRecordState& s) { s.content.imageSize = 240; }, true, "the picture's size, with a picture"},
      {[](MemoRecordState& s) { s.picture = "/home/u/other.png"; }, true, "another picture"},
      {[](MemoRecordState& s) { s.picture.clear(); }, true, "the picture cleared"},
      {[](MemoRecordState& s) { s.mode.recordTime = "2024/01/05 (Fri) 10:00:10"; }, true, "the time"},
      {[](MemoRecordState& s) { s.mode.isNew = true; }, true, "Change Time made it a new record"},
      {[](MemoRecordState& s) { s.mode.timeUnchanged = true; }, true, "now at the present time"},
      {[](MemoRecordState& s) { s.mode.loadedId = "1002"; }, true, "another stored record"},
  };
  // Each row copies the baseline, makes one change and compares. Only the row with no change may
  // compare equal, so a part a save writes that the comparison ignored would fail its row.
  for (const auto& c : cases) {
    MemoRecordState now = loaded;
    c.change(now);
    EXPECT_EQ(MemoRecordDiffers(now, loaded), c.differs) << c.why;
  }

  // Without a picture on either side the size sizes nothing a save writes.
  MemoRecordState plain = loaded;
  // With no picture on either side, the image size is left out of the comparison, so 480 against
  // 200 compares equal. Setting a picture path on one side makes the same pair differ.
  plain.picture.clear();
  MemoRecordState resized = plain;
  resized.content.imageSize = 480;
  EXPECT_FALSE(MemoRecordDiffers(resized, plain)) << "the size of no picture";
  resized.picture = "/home/u/new.png";
  EXPECT_TRUE(MemoRecordDiffers(resized, plain)) << "a picture added";
}
