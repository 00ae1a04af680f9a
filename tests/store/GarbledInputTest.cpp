// Diaries come from other machines, imports and older versions: month files, settings, lists and
// designs may hold anything. Hand-picked nasty inputs plus seeded random mutations of valid lines
// go through the Index facade the way the windows use it. Nothing may crash, assert or hang; the
// results are whatever the engine defines for such input.

#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "support/HtmlLayout.h"

#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "engine/Pictures.h"
#include "engine/PictureDecoder.h"
#include "engine/RecordFormat.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "render/View.h"

#include <wx/filefn.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/html/htmprint.h>

#include <chrono>
#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Record lines in this file use ASCII BEL to end each field; RawRecord relies on this.
const std::string kBel = "\x07";
// ASCII backspace separates the parts of a hyperlink field in ValidRecord and the parts of a
// search condition in Exercise.
const std::string kBs = "\x08";
// ASCII vertical tab ends each keyword item in ValidRecord's keyword field.
const std::string kVt = "\x0b";

// A current-format record line from raw field bytes (no line end).
std::string RawRecord(const std::vector<std::string>& fields) {
  // The line opens with the format digit 5 and its own BEL, and every field, the last one too, is
  // followed by a BEL. For example, {"1", "t"} gives "5", BEL, "1", BEL, "t", BEL. An empty field
  // list gives just "5" and one BEL.
  std::string line = "5" + kBel;
  for (const std::string& field : fields) line += field + kBel;
  return line;
}

// Builds a well-formed record with ten fields: id, time, weather, theme, diary, two keywords,
// position "L", two empty fields, and one hyperlink whose parts are each ended by a backspace. The
// garbled lines and mutations in this file start from this shape.
std::string ValidRecord(int id, const std::string& time, const std::string& diary) {
  return RawRecord({std::to_string(id), time, "Sun", "theme", diary, "cat" + kVt + "dog" + kVt, "L",
                    "", "", "1" + kBs + "name" + kBs + "http://example.org/" + kBs});
}

// Record lines that other programs, crashes and old versions may leave behind.
std::vector<std::string> NastyRecordLines() {
  // A 200000-byte diary checks that very long fields still load, search and render.
  const std::string bigDiary(200000, 'x');
  // Twenty thousand repeats of five bytes each give a diary of 100000 bytes. Every repeat leaves
  // an emoji tag opener unclosed.
  std::string wideDiary;
  for (int i = 0; i < 20000; ++i) wideDiary += "\xe3\x81\x82_[";  // "あ" and open tags
  // Lines have no line end here. JoinLines adds one when a table is written to a month file.
  std::vector<std::string> lines = {
      "",
      "5",
      "5" + kBel,
      kBel + kBel + kBel,
      "5" + kBel + kBel + kBel + kBel + kBel + kBel + kBel + kBel + kBel + kBel + kBel + kBel + kBel,
      std::string(300, '\x07'),
      std::string(300, '\x08'),
      std::string(300, '\x0b'),
      "1", "2" + kBel, "3" + kBel + "x", "4" + kBel + kBel + kBel, "05" + kBel, "5 " + kBel, "6" + kBel,
      // old layouts with too few and too many fields
      "1" + kBel + "ID:" + kBel + "2019/09/01 (Sun) 10:00:00" + kBel + "Sun",
      "4" + kBel + "ID:1:2:3" + kBel + "2019/09/01 (Sun) 10:00:00" + kBel + "Sun" + kBel + "d" + kBel + "L" +
          kBel + "a.png" + kBel + "X" + kBel + "k" + kBel + "h" + kBel + "True" + kBel + "o.png" + kBel +
          "extra" + kBel + "extra",
      "2" + kBel + "" + kBel + "" + kBel + "" + kBel + "" + kBel + "" + kBel + "" + kBel + "" + kBel + "" + kBel,
      // impossible and absurd dates
      RawRecord({"1", "2019/13/45 (x) 99:99:99", "Sun", "t", "d"}),
      RawRecord({"1", "0000/00/00 (x) 00:00:00"}),
      RawRecord({"1", "-2019/-1/-1 (x) -1:-1:-1"}),
      RawRecord({"1", "99999999999999999999/1/1 (x) 1:1:1"}),
      RawRecord({"1", "2019/02/29 (x) 10:00:00"}),
      RawRecord({"1", "2020/02/29 (x) 24:00:00"}),
      RawRecord({"1", "2019/09/01 (x) 23:59:60"}),
      RawRecord({"1", "2019/09/01 (x) 23:59:61"}),
      RawRecord({"1", "0001/01/01 (x) 00:00:00"}),
      RawRecord({"1", "9999/12/31 (x) 23:59:59"}),
      RawRecord({"1", "1500/01/01"}),
      RawRecord({"1", "2019/1/1"}),
      RawRecord({"1", ":"}),
      RawRecord({"1", " "}),
      RawRecord({"1", "/ /"}),
      RawRecord({"1", "2019//"}),
      RawRecord({"1", "2019/09/01 a b c 10:00:00"}),
      RawRecord({"1", ":2019/09/01 10:00"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00:00:00"}),
      RawRecord({"1", "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x99/09/01 (x) 10:00:00"}),  // full-width digits
      // empty ids and odd ids
      RawRecord({"", "2019/09/01 (x) 10:00:00"}),
      RawRecord({"ID:", "2019/09/01 (x) 10:00:00"}),
      RawRecord({"-1", "2019/09/01 (x) 10:00:00"}),
      RawRecord({"99999999999999999999999", "2019/09/01 (x) 10:00:00"}),
      // emoji tags, broken and nested
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "_["}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "]_"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "_[v999]_"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "_[_[v001]_]_"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "abc_[v0"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "_"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "x_[" + kBs + kBs + "]_" + kBs}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", "_[\"><script>]_"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", wideDiary}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun", "t", bigDiary}),
      // invalid UTF-8 everywhere
      RawRecord({"\xff\xfe", "2019/09/01 (x) 10:00:00", "\xc3", "\xe3\x81", "\xf4\x90\x80\x80\xed\xa0\x80",
                 "\xc0\xaf\x80\x80", "\xfe" + kVt, "\x80", "\xff.png", "\xff.png", "\xe3" + kBs}),
      std::string("5\x07") + std::string("1\0x", 3) + "\x07" + "2019/09/01 (x) 10:00:00\x07",
      // odd weather, position, pictures and links
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Sun_then_Nothing", "t", "d", "", "Q", "../../../etc/passwd",
                 "/", "\x08\x08\x08\x08\x08"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "Bigrain", "t", "d", kVt + kVt, "C", "bad.png", "bad.png",
                 "1" + kBs + "<b>" + kBs + "javascript:x\"" + kBs}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "", "", "", "", "R", "x_dia.png", "", kBs}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "", "", "", "", "L", "2019", "", "a"}),
      RawRecord({"1", "2019/09/01 (x) 10:00:00", "", "", "", "", "L", "/", "", ""}),
      std::string(100000, '5'),
  };
  // The same lines come back on every call, so the tests see the same nasty table each time.
  return lines;
}

// Settings lines that a damaged or foreign kestrum.cfg may hold.
std::vector<std::string> NastySettingLines() {
  // Covers blank and key-only lines, doubled '=', invalid bytes, a duplicated month-file entry,
  // impossible month files, out-of-range numbers, a 100000-byte line, comments and a leading
  // byte-order mark.
  return {
      "", "=", "==", "GEN_", "GEN_LANGUAGE", "GEN_LANGUAGE=", "GEN_LANGUAGE==ja_JP=", "GEN_LANGUAGE=\xff",
      "GEN_DATA_FILE=", "GEN_DATA_FILE=201909.txt", "GEN_DATA_FILE=201909.txt", "GEN_DATA_FILE=201913.txt",
      "GEN_DATA_FILE=000000.txt", "GEN_DATA_FILE=../../x.txt", "GEN_DATA_FILE=20190.txt",
      "GEN_DATA_FILE=201909.txt.txt", "GEN_DATA_FILE=GEN_DATA_FILE=201909.txt", "GEN_DATA_FILE=\xff\xff",
      "VIEW_", "VIEW_MOON_AGE=Img", "VIEW_MOON_AGE=Text", "VIEW_MOON_AGE=", "VIEW_DECORATION=YES",
      "VIEW_IMAGE_TOP=$(sys)/missing.png", "VIEW_IMAGE_BUTTOM=$(user)/bad.png", "VIEW_SEPARATOR=IMG",
      "VIEW_IMAGE_SEPARATOR=$(user)$(sys)", "VIEW_BACK=IMAGE", "VIEW_IMAGE_BACK=\"><x", "VIEW_COLOR_FONT=",
      "VIEW_WEATHER_TRANSPARENT=NO", "VIEW_IMAGE_SIZE_X=-5", "VIEW_IMAGE_SIZE_Y=1e308", "VIEW_STEP=0",
      "GridTextFiler_LineSize=2147483647", "GridTextFiler_WordSize=-2147483648", "MEMO_FONT=abc",
      "GEN_DATA_LAST_ID=99999999999999999999", "GEN_RUN_COUNT=-1", std::string(100000, 'V'),
      "# comment", "#", "\xef\xbb\xbfGEN_DIARY_ID=x",
  };
}

// Seeded byte-level damage to a valid line: cuts, lost and doubled separators, stray control
// characters, broken UTF-8 and absurd numbers.
class Mutator {
 public:
  // A fixed seed makes the same mutation sequence every run, so a failing line can be reproduced.
  explicit Mutator(unsigned seed) : m_random(seed) {}

  // Applies 1 to 4 damage steps, since Pick(4) is 0 to 3. Each step picks a position inside the
  // current line, or 0 when the line is empty, and then one of nine kinds of damage. Steps work on
  // the result of the steps before them, so a cut can come after an insertion.
  std::string Mutate(std::string line) {
    const int steps = 1 + Pick(4);
    for (int s = 0; s < steps; ++s) {
      // Pick(size) gives 0 to size-1, so the position is always a valid index for erase and
      // assignment. It can equal size only when the line is empty.
      const size_t at = line.empty() ? 0 : static_cast<size_t>(Pick(static_cast<int>(line.size())));
      switch (Pick(9)) {
        // Truncation at position 0 empties the line. Later steps still work because every step
        // checks for empty or uses position 0.
        case 0: line.resize(at); break;
        // The empty check is needed: erase(0, 1) on an empty string is allowed, but the step would
        // do nothing useful.
        case 1: if (!line.empty()) line.erase(at, 1); break;
        case 2: line.insert(at, Piece()); break;
        // Duplicates up to 39 bytes starting at the position. substr clamps at the line end, so
        // near the end fewer bytes are doubled.
        case 3: line.insert(at, line.substr(at, static_cast<size_t>(Pick(40)))); break;
        // Overwrites one byte with any value 0 to 255, which can produce NULs and broken UTF-8
        // inside a field.
        case 4: if (!line.empty()) line[at] = static_cast<char>(Pick(256)); break;
        case 5: {
          // Removes the first field separator at or after the position, merging two fields.
          // Nothing changes when no BEL follows.
          const size_t bel = line.find('\x07', at);
          if (bel != std::string::npos) line.erase(bel, 1);
          break;
        }
        // Inserts 1 to 20 separators, adding empty fields.
        case 6: line.insert(at, std::string(static_cast<size_t>(1 + Pick(20)), '\x07')); break;
        // Two random numbers glued together make a digit run of up to about 20 digits, too large
        // for int or long.
        case 7: line.insert(at, std::to_string(Pick(INT_MAX)) + std::to_string(Pick(INT_MAX))); break;
        // Inserts a run of 1 to 2000 copies of one character. Pick(7) only indexes the seven
        // visible characters of the literal, never its ending NUL.
        default: line.insert(at, std::string(static_cast<size_t>(1 + Pick(2000)), "_[]/: \x08"[Pick(7)])); break;
      }
    }
    return line;
  }

  // A non-positive bound returns 0 without building a distribution, because
  // uniform_int_distribution(0, -1) would have an empty range. Otherwise the result is uniform in
  // [0, bound-1].
  int Pick(int bound) { return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

 private:
  // Picks one fragment from the table. The fragments are separators, tag pieces, invalid bytes,
  // settings-path macros, line-breaking characters and quote or markup characters.
  std::string Piece() {
    static const char* const kPieces[] = {"\x07", "\x08", "\x0b", "_[", "]_", "_[v999]_", "/", ":", " ",
                                          "\xff", "\xe3\x81", "\xed\xa0\x80", "-", "99", "$(sys)", "$(user)",
                                          "=", ",", "\r", "\n", "#", "\"", "<", "%s%n"};
    // The element count comes from sizeof, so entries can be added to the table without changing
    // this line.
    return kPieces[Pick(static_cast<int>(sizeof kPieces / sizeof kPieces[0]))];
  }

  // Shared by Mutate, Pick and Piece, so the order of calls decides the sequence. A test that
  // calls Pick between mutations gets different mutations than one that does not.
  std::mt19937 m_random;
};

// Every line, the last one included, ends with "\n". An empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  return bytes;
}

// Text of raw bytes as a window would hold it: UTF-8 where valid, else byte by byte.
wxString FromBytes(const std::string& bytes) {
  // An empty result from a non-empty input is taken as a sign that the input was not valid UTF-8.
  const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
  // Empty input returns the empty conversion at once, so it never reaches the byte-by-byte
  // fallback.
  if (!utf8.empty() || bytes.empty()) return utf8;
  wxString text;
  // ASCII bytes are kept and every other byte becomes U+FFFD. For example, "a" followed by byte
  // 0xFF becomes "a" followed by one U+FFFD, keeping one character per byte.
  for (const unsigned char c : bytes) text += wxUniChar(c < 0x80 ? c : 0xFFFD);
  return text;
}

// Fixture file names copied into the program's kestrum folder by SetUp. Three tests loop over all
// of them: as design and page pictures, as staged record pictures, and through plain image loading
// and printing.
const char* const kDamagedGifs[] = {"lzw40.gif",      "lzw13.gif",  "huge_behind_damage.gif",
                                    "cut.gif",        "no_trailer.gif", "gif99a.gif",
                                    "gifxxx.gif",     "gif99a.png"};

// Fixture for the garbled-input tests. It builds the damaged picture files and bounds the run time
// of each test.
class GarbledInputTest : public DiaryTest {
 protected:
  // Returns the result of the copy so that SetUp can assert on it. A missing fixture stops the
  // test before it runs.
  bool CopyFixture(const char* name) {
    return wxCopyFile(wxString(TAVIMOR_TEST_FIXTURES) + "/gif/" + name, m_program.Abs(wxString("kestrum/") + name));
  }

  // The base SetUp must run first: m_program and the diary folders it prepares are used by every
  // write below.
  void SetUp() override {
    DiaryTest::SetUp();
    // Starts the clock that TearDown checks, so the time bound covers the whole test body.
    m_started = std::chrono::steady_clock::now();
    // Pictures a garbled diary may name: empty, not a picture, cut short, absurd dimensions.
    const std::string png = "\x89PNG\r\n\x1a\n";
    // The records and designs in this file name these files by their bare names under kestrum, as
    // $(user) paths or as picture fields.
    ASSERT_TRUE(m_program.WriteFile("kestrum/bad.png", "not a picture"));
    ASSERT_TRUE(m_program.WriteFile("kestrum/empty.png", ""));
    // A file holding only the signature and a cut-off header. The explicit length of 10 keeps the
    // embedded NUL bytes.
    ASSERT_TRUE(m_program.WriteFile("kestrum/cut.png", png + std::string("\0\0\0\x0dIHDR\x7f\xff", 10)));
    // A small bitmap file built from fixed header bytes followed by 24 zero bytes, as a picture
    // with an absurd declared size.
    std::string bmp = "BM";
    bmp += std::string("\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 16);
    bmp += std::string("\xff\xff\xff\x7f\xff\xff\xff\x7f\x01\x00\x18\x00", 12);
    bmp += std::string(24, '\0');
    ASSERT_TRUE(m_program.WriteFile("kestrum/huge.bmp", bmp));
    // A GIF whose screen and frame declare 65535 x 65535 pixels: decoding it would take gigabytes.
    std::string gif = "GIF89a";
    gif += std::string("\xff\xff\xff\xff\x80\x00\x00\x00\x00\x00\xff\xff\xff", 13);
    gif += std::string(",\x00\x00\x00\x00\xff\xff\xff\xff\x00\x02\x02\x44\x01\x00;", 17);
    ASSERT_TRUE(m_program.WriteFile("kestrum/huge.gif", gif));
    // Crafted GIFs that wx's decoder must never see (see tests/fixtures/gif), and a sound one.
    for (const char* name : kDamagedGifs) ASSERT_TRUE(CopyFixture(name));
    // A well-formed GIF. The tests expect it to load as 1x1, so it shows whether refusing damaged
    // files also blocks good ones.
    ASSERT_TRUE(CopyFixture("sound.gif"));
    // Files at picture paths that records may point to (the year's img folder and the program
    // root), holding junk instead of a picture.
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/img/bad.png", "junk"));
    ASSERT_TRUE(m_program.WriteFile("x_dia.png", "junk"));
  }

  // EXPECT rather than ASSERT is used, so a slow test is still reported while DiaryTest::TearDown
  // runs afterwards.
  void TearDown() override {
    const auto spent = std::chrono::steady_clock::now() - m_started;
    // Whole seconds are compared, so anything under 60 s passes. The bound catches the hangs that
    // garbled input might cause.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(spent).count(), 60) << "garbled input is slow";
    DiaryTest::TearDown();
  }

  // Many record lines: the nasty table plus random damage to valid ones.
  std::vector<std::string> GarbledRecords(unsigned seed, int mutations) {
    // The hand-picked lines come first, then `mutations` damaged copies of one valid record. With
    // the same seed the list is identical on every run.
    std::vector<std::string> lines = NastyRecordLines();
    Mutator mutator(seed);
    // The valid record's diary holds a backspace and a well-formed emoji tag, so mutations can
    // break both.
    const std::string valid = ValidRecord(1001, "2019/09/01 (Sun) 10:00:00", "first" + kBs + "_[v001]_ line");
    for (int i = 0; i < mutations; ++i) lines.push_back(mutator.Mutate(valid));
    return lines;
  }

  // View lines as the windows make them: from the settings and from every design line.
  std::vector<wxArrayString> ViewLineSets(Index& index) {
    // Set order is fixed, and GarbledListsAndDesigns relies on index 2 being the huge-GIF set. The
    // order is: loaded settings, empty, huge-GIF design, nasty settings, then one set per design.
    std::vector<wxArrayString> sets;
    sets.push_back(index.GetViewLines(index.LoadSettings()));
    sets.push_back(wxArrayString());
    wxArrayString nasty;
    // Nasty setting bytes go through FromBytes, so invalid UTF-8 still arrives as text, as it
    // would in a window.
    for (const std::string& line : NastySettingLines()) nasty.Add(FromBytes(line));
    // Points the design's pictures at the damaged files written in SetUp.
    nasty.Add("VIEW_IMAGE_TOP=$(user)/cut.png");
    nasty.Add("VIEW_IMAGE_BUTTOM=$(user)/huge.bmp");
    nasty.Add("VIEW_IMAGE_SEPARATOR=$(user)/empty.png");
    wxArrayString gif;
    gif.Add("VIEW_DECORATION=YES");
    gif.Add("VIEW_IMAGE_TOP=$(user)/huge.gif");
    gif.Add("VIEW_IMAGE_BUTTOM=$(user)/huge.gif");
    // Pushed before the nasty set although built after it, which puts it at index 2.
    sets.push_back(gif);
    sets.push_back(index.GetViewLines(nasty));
    // There is one set per loaded design, so a garbled design file adds as many sets as it has
    // designs.
    for (const wxString& design : index.LoadAllDesigns()) {
      wxArrayString lines;
      // Each design is turned into KEY=value lines for every design key, the same way the settings
      // give view lines.
      for (const wxString& key : View::DesignKeys()) lines.Add(key + "=" + index.GetDesignLineValue(design, key));
      // Forces the moon-age picture on, so every design page also asks for that picture.
      lines.Add("VIEW_MOON_AGE=IMAGE");
      sets.push_back(lines);
    }
    return sets;
  }

  // Everything a window does with a list of records.
  void Exercise(Index& index, const wxArrayString& records, const std::vector<wxArrayString>& viewSets) {
    // Counts records for the sampling of FindRecordLine below.
    size_t n = 0;
    // Includes an unknown field name and an empty one, next to the real ones, so look-ups of
    // fields a record lacks are exercised.
    static const char* const kFields[] = {"format", "id",       "time",     "weather",   "theme",
                                          "diary",  "key",      "position", "image",     "imageorg",
                                          "hyperlink", "title", "linkphoto", "nonsense", ""};
    // Return values are thrown away: these calls only have to finish without crashing or asserting
    // on garbled records.
    for (const wxString& record : records) {
      for (const char* field : kFields) {
        index.GetRecordField(record, field);
        index.GetRecordFieldText(record, field);
      }
      const wxString time = index.GetRecordField(record, "time");
      long number = 0;
      // The number starts at 0, so a failed conversion leaves a defined value.
      index.DateToNumber(time, number);
      index.NormalizeDateTime(time);
      index.FormatDateWithWeekday(time);
      const wxDateTime value = index.GetDateTime(time);
      index.FormatDateForLanguage(value, "ja_JP");
      index.FormatDateForLanguage(value, "en_GB");
      index.FormatDateForLanguageTwin(value, "en_US");
      index.GetWeatherName(index.GetRecordField(record, "weather"));
      const wxString diary = index.GetRecordField(record, "diary");
      // Widths -1 and 0 and counts -1 and INT_MAX are out-of-range inputs. Width 17 with count 4
      // is an ordinary grid cell.
      for (int width : {-1, 0, 17}) {
        for (int count : {-1, 4, INT_MAX}) index.WrapForGrid(diary, width, count);
        // Only the first 500 characters are passed to WrapLines.
        index.WrapLines(width, diary.Left(500));
      }
      // Both huge limits are tried, one at a time: an unbounded line count, then an unbounded
      // width with a backspace as the separator.
      index.WrapFileForGrid(time, diary, 17, INT_MAX, " ");
      index.WrapFileForGrid(time, diary, INT_MAX, 4, wxString(wxUniChar(0x08)));
      // Each look-up reads a whole month file: a sample is enough.
      wxString stored;
      // Runs on records 0, 25, 50 and so on. The comment above explains why only a sample is
      // looked up.
      if (n++ % 25 == 0) index.FindRecordLine(record, stored);
    }
    // The viewers' dates of the garbled times.
    wxArrayString times;
    // Garbled times go on into the date grouping that the picture viewers use.
    for (const wxString& line : records) times.Add(index.GetRecordField(line, "time"));
    for (const wxString& date : record::DistinctDatesInTimeOrder(times)) record::PictureDateOfTime(date);
    index.ListRecordTimesThemes(records);

    wxArrayString words;
    // The text mixes repeated spaces, a tag opener, a BEL and a digit, so word splitting meets
    // separators and control characters.
    index.SplitWords(wxString::FromUTF8("x  _[ \xe3\x80\x80 \x07 5"), words);
    // A vertical-tab word and an empty word are added after splitting, since splitting would not
    // produce them.
    words.Add(wxString(wxUniChar(0x0B)));
    words.Add("");
    index.IncludeWordsInDiary(words, records);
    index.ExcludeWordsInDiary(words, records);
    index.IncludeWordsInRecord(words, records);
    index.ExcludeWordsInRecord(words, records);
    // The date filters are given a real date and LONG_MIN, the smallest long.
    index.FilterByDate(20190901, "<", records);
    index.FilterByDate(LONG_MIN, ">", records);
    index.FilterContaining("_[", records);

    const wxString bs(wxUniChar(0x08));
    // ReadSearchList reads the saved conditions from the list file, which GarbledListsAndDesigns
    // fills with garbage.
    wxArrayString conditions = index.ReadSearchList("");
    // The conditions use backspaces to separate parts. There are too few parts, only separators,
    // too many parts with impossible dates, a date with an overflowing year, and 200 backspaces.
    for (const wxString& condition :
         {wxString("x"), bs, wxString(bs + bs + bs), wxString("Sun (日) 01:" + bs + "2019/13/45" + bs + "0/0/0" + bs +
                                                              "cat" + bs + "dog" + bs + "cat" + bs + "x" + bs + "y" +
                                                              bs + "z" + bs + "extra" + bs + bs + bs),
          wxString("/" + bs + "//" + bs + "99999999999/1/1" + bs), wxString(200, wxUniChar(0x08))})
      conditions.Add(condition);
    // Every condition is applied to the same records, so the garbled conditions meet the garbled
    // records.
    for (const wxString& condition : conditions) index.ApplySearchCondition("", condition, records);

    // An empty viewSets skips page building here. GarbledMonthFilesLoadSearchAndRender passes an
    // empty list because it renders separately.
    for (const wxArrayString& lines : viewSets) BuildAllPages(index, records, lines);
  }

  // The pages of all four layouts; each starts and ends with its frame.
  static void BuildAllPages(Index& index, const wxArrayString& records, const wxArrayString& lines) {
    // Seven pages: the four builders, with the multi-toki layout asked for with "L", "D", empty
    // and a BEL as its mode.
    for (const wxString& page :
         {index.BuildDiaryPage(records, lines), index.BuildMultiDiaryPage(records, lines),
          index.BuildTokiPage(records, lines), index.BuildMultiTokiPage(records, lines, "L"),
          index.BuildMultiTokiPage(records, lines, "D"), index.BuildMultiTokiPage(records, lines, ""),
          index.BuildMultiTokiPage(records, lines, "\x07")}) {
      // Each page must keep its frame whatever the records hold, so garbled fields cannot cut a
      // page short.
      EXPECT_TRUE(page.StartsWith("<html><head>"));
      EXPECT_TRUE(page.EndsWith("</body></html>"));
    }
  }

  // Pages in the window's steps of five records, each step with the next set of view lines.
  static void RenderInSteps(Index& index, const wxArrayString& records, const std::vector<wxArrayString>& viewSets,
                            size_t offset = 0) {
    // Pages of five records. The last page holds the rest: for 12 records, pages start at 0, 5 and
    // 10, and the last holds two records.
    for (size_t start = 0; start < records.size(); start += 5) {
      wxArrayString page;
      for (size_t i = start; i < records.size() && i < start + 5; ++i) page.Add(records[i]);
      // The view set rotates with the page number plus offset. For example, start 10, offset 20
      // and 6 sets choose set (2 + 20) % 6 = 4. viewSets must not be empty, since the modulo would
      // divide by zero.
      BuildAllPages(index, page, viewSets[(start / 5 + offset) % viewSets.size()]);
    }
  }

  // Set in SetUp and read in TearDown.
  std::chrono::steady_clock::time_point m_started;
};

// The whole month-file path: the registry of month files, loading, rendering, searching, sorting
// and rewriting, all over garbled lines.
TEST_F(GarbledInputTest, GarbledMonthFilesLoadSearchAndRender) {
  // Seed 20190901 with 80 mutated records on top of the nasty table.
  const std::vector<std::string> records = GarbledRecords(20190901, 80);
  // The registry names good, impossible and hostile month files; two hold the garbage.
  std::string settings = m_program.ReadFile("kestrum/kestrum.cfg");
  // rfind with start 0 tests for a prefix, so only the month-file entries of the nasty settings
  // are appended.
  for (const std::string& line : NastySettingLines())
    if (line.rfind("GEN_DATA_FILE", 0) == 0) settings += line + "\n";
  // A third month file whose content is a few raw bytes.
  settings += "GEN_DATA_FILE=201910.txt\n";
  ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", settings));
  // The same garbage goes into a real month and an impossible month 13.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201909.txt", JoinLines(records)));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201913.txt", JoinLines(records)));
  // The explicit length of 8 keeps the embedded NULs, which a plain literal would cut off.
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201910.txt", std::string("\xff\xfe\0\0\r\r\n\x07", 8)));

  Index index;
  // The month list comes from the settings written above, with its duplicate and bad entries.
  const wxArrayString names = index.GetMonthFileNames(index.LoadSettings());
  // The valid month must come first among the names, even though the settings list it more than
  // once.
  EXPECT_EQ(names.Index("201909.txt"), 0);
  wxArrayString loaded;
  index.LoadAllRecords(names, loaded);
  // GE rather than EQ is used, since two month files hold the same lines and more than one copy
  // may be loaded.
  ASSERT_GE(loaded.size(), records.size());

  const std::vector<wxArrayString> viewSets = ViewLineSets(index);
  // Pages are built in the window's steps of a few records, then once over all of them.
  RenderInSteps(index, loaded, viewSets);
  Exercise(index, loaded, {});

  // A damaged line count in the settings gives a bounded cell, not gigabytes of empty lines.
  long lineCount = 0;
  // The largest int, parsed from text as a value read from the settings would be.
  ASSERT_TRUE(wxString("2147483647").ToLong(&lineCount));
  // The result has 1000 line ends: three one-character lines plus 997 empty ones. A cell asked for
  // 2147483647 lines gets 1000.
  EXPECT_EQ(index.WrapForGrid("abc", 1, static_cast<int>(lineCount)), "a\nb\nc\n" + wxString('\n', 997));
  // Count 4 gives the three lines plus one empty line.
  EXPECT_EQ(index.WrapForGrid("abc", 1, 4), "a\nb\nc\n\n");

  // Sorting and rewriting a garbled month leaves every line in place.
  const size_t before = index.ReadMonthFile("201909.txt").size();
  // The sort is called with a well-formed time of the garbled month.
  EXPECT_TRUE(index.SortMonthFile("2019/09/01 (Sun) 10:00:00"));
  EXPECT_EQ(index.ReadMonthFile("201909.txt").size(), before);
  // Every 17th loaded line (0, 17, 34, ...) is updated and then deleted, which keeps the number of
  // writes small.
  for (size_t i = 0; i < loaded.size(); i += 17) {
    index.UpdateRecord(loaded[i]);
    index.DeleteRecord(loaded[i]);
  }
}

// Damaged copies of the default settings file, and fully foreign ones, must load and save. A
// setting must read back after a save.
TEST_F(GarbledInputTest, GarbledSettingsFile) {
  // Seed 42 fixes both the choice of lines to damage and the damage itself.
  Mutator mutator(42);
  const std::string defaults = m_program.ReadFile("kestrum/kestrum.cfg");
  // std::string(1, '\0') is needed for a one-NUL file, since the literal "\0" would give an empty
  // string.
  std::vector<std::string> variants = {"", "\xff", std::string(1, '\0'), "GEN_LANGUAGE=ja_JP", JoinLines(NastySettingLines())};
  // Twelve damaged copies of the defaults.
  for (int i = 0; i < 12; ++i) {
    std::string damaged;
    // Each line of the default file is split on '\n' and damaged with a 1-in-4 chance. Pick and
    // Mutate draw from the same generator, so the pattern depends on both.
    for (const wxString& line : wxSplit(wxString::FromUTF8(defaults.c_str()), '\n'))
      damaged += (mutator.Pick(4) == 0 ? mutator.Mutate(std::string(line.utf8_str())) : std::string(line.utf8_str())) + "\n";
    variants.push_back(damaged);
  }
  // One valid record with a tag, and one with an impossible time and an unclosed tag.
  const std::vector<std::string> records = {ValidRecord(1, "2019/09/01 (Sun) 10:00:00", "a_[v001]_b"),
                                            RawRecord({"2", "2019/13/45 (x) 99:99:99", "Rain", "t", "_["})};
  wxArrayString recordLines;
  for (const std::string& record : records) recordLines.Add(FromBytes(record));

  for (const std::string& variant : variants) {
    // Only the first 80 bytes are shown, turned into text by FromBytes, so invalid bytes still
    // print in a failure message.
    SCOPED_TRACE(FromBytes(variant.substr(0, 80)).ToStdString());
    // Each variant replaces the settings file before a new Index reads it.
    ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", variant));
    Index index;
    const wxArrayString settings = index.LoadSettings();
    // Every key of the defaults is looked up by the text before its '='. Keys missing from a
    // damaged file are exercised this way.
    for (const wxString& line : index.GetDefaultSettings()) index.GetSetting(line.BeforeFirst('='));
    index.GetSetting("");
    index.GetLanguage();
    index.GetDiaryId();
    index.GetHelpIndexPath();
    index.GetAboutHtml("VersionComment");
    wxArrayString loaded;
    index.LoadAllRecords(index.GetMonthFileNames(settings), loaded);
    // Each variant uses its own view sets, so the damaged settings also reach page building.
    Exercise(index, recordLines, ViewLineSets(index));
    wxArrayString change;
    // A plain value change together with a new month-file entry.
    change.Add("VIEW_STEP=5");
    change.Add("NEW_GEN_DATA_FILE=201909.txt");
    // Saving over a damaged file must succeed, and the saved value must read back exactly.
    EXPECT_TRUE(index.SaveSettings(change));
    EXPECT_EQ(index.GetSetting("VIEW_STEP"), "5");
  }
}

// Garbled design, keyword, phrase and search lists, then picture sizing and record-picture import
// of unreadable and absurd pictures.
TEST_F(GarbledInputTest, GarbledListsAndDesigns) {
  // Seed 7 for the design mutations.
  Mutator mutator(7);
  // A design line of comma-separated values whose pictures are the damaged files written in SetUp.
  const std::string validDesign = "3,name,IMG,YES,IMAGE,#000000,#FFFFFF,#FFFFFF,$(user)/bad.png,"
                                  "$(user)/cut.png,$(user)/huge.bmp,$(user)/empty.png,";
  // Designs with too few and too many fields, invalid bytes, paths leaving the folder, non-numeric
  // colors, and a line of 50000 commas.
  std::vector<std::string> designs = {
      "", "#", ",", "3", "3,", "1", "1,a", "2,,,,,,,,,,,,,,,,,,,,,,,,", "4,a,b", "3,\xff,\xe3,\x07,\x08",
      "1,old,#FFF,design/missing.png,../../../etc/passwd", "2,old,HR,YES,COLOR,,,,design,design,design,design",
      "3,n,IMG,YES,IMAGE,-1,1e308,nan,$(sys)$(user),$(user)$(sys),\\\\server\\x.png,C:\\x.png,",
      validDesign, std::string(50000, ','),
  };
  // Forty mutated copies of the valid design.
  for (int i = 0; i < 40; ++i) designs.push_back(mutator.Mutate(validDesign));
  ASSERT_TRUE(m_program.WriteFile("kestrum/user_design.cfg", JoinLines(designs)));

  // One set of lines is written to all three list files. It has empty and separator-only items,
  // invalid bytes, a duplicate, a 50000-byte item and backspace-separated impossible dates.
  const std::vector<std::string> listLines = {
      "", "\x07", "\x07\x07\x07", "a\x07", "\x07b", "\xff\xfe", "_[", "cat", "cat", std::string(50000, 'k'),
      "\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08", "Sun\x08" "2019/13/45\x08" "0000/00/00\x08",
      "\r", "\x0b", "#"};
  ASSERT_TRUE(m_program.WriteFile("kestrum/keyword_list.cfg", JoinLines(listLines)));
  ASSERT_TRUE(m_program.WriteFile("kestrum/finite_list.cfg", JoinLines(listLines)));
  ASSERT_TRUE(m_program.WriteFile("kestrum/search_list.cfg", JoinLines(listLines)));

  Index index;
  // Some keyword entries must survive, whatever else the list holds.
  EXPECT_FALSE(index.ReadKeywordList("").empty());
  index.ReadFixedPhrases("");
  // An old list of plain phrases starts with a line without U+0007.
  ASSERT_TRUE(m_program.WriteFile("kestrum/finite_list.cfg", "plain\n\xff\n\x07\n"));
  // Three lines are written, and each must come back as a phrase, including the invalid byte and
  // the lone BEL.
  EXPECT_EQ(index.ReadFixedPhrases("").size(), 3u);
  const wxArrayString all = index.LoadAllDesigns();
  EXPECT_GE(all.size(), designs.size() - 3);  // blank and comment lines are skipped
  // Each loaded design is queried with every key, an empty key and an unknown key.
  for (const wxString& design : all) {
    for (const wxString& key : View::DesignKeys()) index.GetDesignLineValue(design, key);
    index.GetDesignLineValue(design, "");
    index.GetDesignLineValue(design, "VIEW_NOTHING");
  }

  wxArrayString records;
  Mutator recordMutator(99);
  // The nasty table plus 30 mutated valid records with ids 0 to 29.
  for (const std::string& line : NastyRecordLines()) records.Add(FromBytes(line));
  for (int i = 0; i < 30; ++i)
    records.Add(FromBytes(recordMutator.Mutate(ValidRecord(i, "2019/09/01 (Sun) 10:00:00", "cat dog"))));
  const std::vector<wxArrayString> viewSets = ViewLineSets(index);
  // Exercise renders only with viewSets[2], the set whose decoration pictures are the huge GIF.
  Exercise(index, records, {viewSets[2]});
  // Three rounds with offsets 0, 20 and 40, so pages are built with shifted choices of view sets.
  for (size_t round = 0; round < 3; ++round) RenderInSteps(index, records, viewSets, round * 20);
  // Pages with no records at all must still keep their frame under every set.
  for (const wxArrayString& lines : viewSets) BuildAllPages(index, wxArrayString(), lines);

  // Picture sizes of the design's pictures: unreadable pictures and absurd sizes.
  const View view;
  // A readable 64x48 picture as the one sound case among the design pictures.
  ASSERT_TRUE(MakePicture(m_program.Abs("kestrum/ok.png"), 64, 48));
  // Readable, unreadable, absurd and missing pictures, followed by every damaged GIF.
  std::vector<const char*> designPictures = {"ok.png", "bad.png", "empty.png", "cut.png", "huge.bmp", "huge.gif", "missing.png"};
  designPictures.insert(designPictures.end(), std::begin(kDamagedGifs), std::end(kDamagedGifs));
  for (const char* picture : designPictures) {
    // Requested sizes include negative, zero, infinite, not-a-number, non-numeric and overflowing
    // text.
    for (const char* size : {"200", "-5", "0", "1e308", "1e-308", "nan", "inf", "abc", "99999999999999999999"}) {
      wxString width;
      wxString height;
      view.FitImageSize(m_program.Abs(wxString("kestrum/") + picture), size, width, height);
      long w = -1;
      long h = -1;
      // Whatever the picture or size, both outputs must parse as non-negative whole numbers.
      EXPECT_TRUE(width.ToLong(&w) && w >= 0 && height.ToLong(&h) && h >= 0) << picture << " " << size;
      view.IsImageLarger(m_program.Abs(wxString("kestrum/") + picture), size);
    }
    if (wxString(picture) != "ok.png") {
      // Every picture but ok.png, the missing one too, must report a height of "0".
      EXPECT_EQ(view.GetImageHeight(m_program.Abs(wxString("kestrum/") + picture)), "0");
    }
  }
  // The record-picture operations read the same pictures.
  Index index2;
  // An imported file: text in either encoding, pictures named by its records.
  ASSERT_TRUE(m_program.WriteFile("import/old.txt", JoinLines(NastyRecordLines()) + "\x82\xa0\x82\xff\x81"));
  // The same file is read as CP932 and then as UTF-8.
  index2.ReadLines(m_program.Abs("import/old.txt"), "CP932");
  index2.ReadLines(m_program.Abs("import/old.txt"), "UTF8");
  // 8 pictures, 4 times and 4 ids give 128 import calls. The pictures include names that leave the
  // folder and empty ones.
  for (const char* picture : {"bad.png", "huge.gif", "lzw40.gif", "../kestrum/kestrum.cfg", "", "/", "..", "ok.png"}) {
    for (const char* time : {"2019/09/01 (x) 10:00:00", "2019/13/45 (x) 99:99:99", "0001/01/01 (x) 00:00:00", ""}) {
      for (const char* id : {"1001", "", "../1", "99999999999999999999"}) {
        wxString newDisp;
        wxString newOrg;
        index2.ImportRecordImages("", id, time, picture, picture, 200, m_program.Abs("kestrum/"), newDisp, newOrg);
        // Whatever the inputs, the resulting display name never holds ".." and the original name
        // never holds a '/'.
        EXPECT_FALSE(newDisp.Contains("..") || newOrg.Contains("/"));
      }
    }
  }
  // Every picture here must be refused: not-a-picture, empty, truncated, absurd sizes and the
  // damaged GIFs.
  std::vector<const char*> unreadable = {"bad.png", "empty.png", "cut.png", "huge.bmp", "huge.gif"};
  unreadable.insert(unreadable.end(), std::begin(kDamagedGifs), std::end(kDamagedGifs));
  for (const char* picture : unreadable) {
    const wxString path = m_program.Abs(wxString("kestrum/") + picture);
    // A largest side of 0 marks the picture as unreadable.
    EXPECT_EQ(index2.GetImageMaxSide(path), 0) << picture;
    wxImage image;
    EXPECT_FALSE(index2.FitImage(path, 200, image)) << picture;
    wxString destination = m_program.Abs("kestrum/copy.jpg");
    // Only required to finish. The destination is reused for every picture.
    index2.CopyImageLimited(path, destination, 200);
  }
  wxString width;
  wxString height;
  // An infinite requested size on a sound picture must be capped.
  view.FitImageSize(m_program.Abs("kestrum/ok.png"), "1e308", width, height);
  // Each side is capped at 2147483647, the largest int, instead of overflowing.
  EXPECT_EQ(width + "x" + height, "2147483647x2147483647");
}

}  // namespace

namespace {

// The state of the first picture cell of the view whose tag names `path`; kWaiting when none does.
PictureCell::State StateOfPicture(const wxHtmlWindow& view, const wxString& path) {
  // Looks only at the picture cells the view has laid out, and returns the first whose source
  // equals path exactly.
  for (const PictureCell* picture : PictureCellsOf(&view))
    if (picture->GetSource() == path) return picture->GetState();
  // A non-fatal failure: the test goes on, and the kWaiting it returns makes the caller's
  // comparison fail as well.
  ADD_FAILURE() << "no picture " << path;
  return PictureCell::State::kWaiting;
}

// The page view shows pages with garbled pictures: a picture that would take gigabytes, and a
// damaged GIF as a design's picture or a page's, is refused by its header as the page is laid out
// (the broken sign at once, no decoder asked, the background not opened); a sound one shows.
TEST_F(GarbledInputTest, PageViewShowsPagesWithGarbledPictures) {
  // The sound picture that must still show among the refused ones.
  ASSERT_TRUE(MakePicture(m_program.Abs("kestrum/ok.png"), 64, 48));
  Index index;
  wxArrayString lines;
  // Decoration pictures for background, top, bottom and separator all point at the damaged files
  // from SetUp.
  lines.Add("VIEW_DECORATION=YES");
  lines.Add("VIEW_BACK=IMAGE");
  lines.Add("VIEW_IMAGE_BACK=$(user)/huge.gif");
  lines.Add("VIEW_IMAGE_TOP=$(user)/huge.gif");
  lines.Add("VIEW_IMAGE_BUTTOM=$(user)/cut.png");
  lines.Add("VIEW_SEPARATOR=IMG");
  lines.Add("VIEW_IMAGE_SEPARATOR=$(user)/huge.bmp");
  wxArrayString records;
  // The record's diary holds an emoji tag with an unusual number.
  records.Add(FromBytes(ValidRecord(1, "2019/09/01 (Sun) 10:00:00", "a_[v999]_b")));
  wxString page = index.BuildTokiPage(records, lines);
  page += "<img src=\"" + m_program.Abs("kestrum/huge.gif") + "\"><img src=\"file://" +
          m_program.Abs("kestrum/huge.gif") + "\"><img src=\"" + m_program.Abs("kestrum/empty.png") +
          "\"><img src=\"" + m_program.Abs("kestrum/ok.png") + "\">";
  wxFrame frame(nullptr, wxID_ANY, "pages");
  HtmlWindow view(&frame);
  // Baseline of decode requests, so the count can be compared after the page is shown.
  long requests = pictures::CountsSoFar().requests;
  EXPECT_TRUE(view.SetPage(page));
  // Checked right after SetPage with no waiting: the refusal must happen as the page is laid out.
  EXPECT_EQ(StateOfPicture(view, m_program.Abs("kestrum/huge.gif")), PictureCell::State::kBroken);
  // Both path forms must be blocked when the view is asked to open them.
  EXPECT_EQ(view.OnOpeningURL(wxHTML_URL_IMAGE, m_program.Abs("kestrum/huge.gif"), nullptr), wxHTML_BLOCK);
  EXPECT_EQ(view.OnOpeningURL(wxHTML_URL_IMAGE, "file://" + m_program.Abs("kestrum/huge.gif"), nullptr),
            wxHTML_BLOCK);
  // Only ok.png is awaited, since the refused pictures never leave their state for a decode.
  EXPECT_TRUE(WaitUntil([&] { return StateOfPicture(view, m_program.Abs("kestrum/ok.png")) != PictureCell::State::kWaiting; }));
  EXPECT_EQ(StateOfPicture(view, m_program.Abs("kestrum/ok.png")), PictureCell::State::kShown);
  // Exactly one new decode request, for ok.png. The huge GIF, empty.png and the other refused
  // pictures never reach the decoder.
  EXPECT_EQ(pictures::CountsSoFar().requests, requests + 1) << "ok.png alone was decoded";

  // Damaged GIFs as design pictures and as pictures of the page: refused before any decoding.
  requests = pictures::CountsSoFar().requests;
  // Each damaged GIF serves as background, top picture and page picture at once.
  for (const char* name : kDamagedGifs) {
    SCOPED_TRACE(name);
    const wxString path = m_program.Abs(wxString("kestrum/") + name);
    wxArrayString design;
    design.Add("VIEW_DECORATION=YES");
    design.Add("VIEW_BACK=IMAGE");
    design.Add(wxString("VIEW_IMAGE_BACK=$(user)/") + name);
    design.Add(wxString("VIEW_IMAGE_TOP=$(user)/") + name);
    EXPECT_TRUE(view.SetPage(index.BuildTokiPage(records, design) + "<img src=\"" + path + "\">"));
    EXPECT_EQ(StateOfPicture(view, path), PictureCell::State::kBroken);
    EXPECT_EQ(view.OnOpeningURL(wxHTML_URL_IMAGE, path, nullptr), wxHTML_BLOCK);
    EXPECT_EQ(view.OnOpeningURL(wxHTML_URL_IMAGE, "file://" + path, nullptr), wxHTML_BLOCK);
  }
  // Across all damaged GIFs, no decode was requested.
  EXPECT_EQ(pictures::CountsSoFar().requests, requests);
  // The sound GIF in the same view shows, so refusing damaged GIFs does not block GIFs in general.
  EXPECT_TRUE(view.SetPage("<img src=\"" + m_program.Abs("kestrum/sound.gif") + "\">"));
  EXPECT_TRUE(WaitUntil([&] { return StateOfPicture(view, m_program.Abs("kestrum/sound.gif")) != PictureCell::State::kWaiting; }));
  EXPECT_EQ(StateOfPicture(view, m_program.Abs("kestrum/sound.gif")), PictureCell::State::kShown);
  // Its largest side is 1, matching the 1x1 picture.
  EXPECT_EQ(Index().GetImageMaxSide(m_program.Abs("kestrum/sound.gif")), 1);
}

// A damaged GIF staged as a record's picture is refused, never decoded: no page could show it.
TEST_F(GarbledInputTest, DamagedGifsAreRefusedWithoutBeingDecoded) {
  // Staging, storing and previewing a record picture, once per damaged GIF.
  Index index;
  const wxString base = m_program.Abs("staged");
  for (const char* name : kDamagedGifs) {
    SCOPED_TRACE(name);
    // Staging itself must succeed. The refusal comes at the store step.
    ASSERT_TRUE(index.StageImage(m_program.Abs(wxString("kestrum/") + name), base));
    wxString org;
    wxString disp;
    bool notFitted = false;
    // The store must fail with notFitted set and no display name, so a record never refers to a
    // picture that cannot be shown.
    EXPECT_FALSE(index.StoreRecordImages("1001", "2019/09/01 (Sun) 10:00:00", "", 200, org, disp, base, nullptr,
                                         &notFitted));
    EXPECT_TRUE(notFitted);
    EXPECT_EQ(disp, "");
    wxString staged;
    wxString preview;
    // The staged preview must come back empty as well.
    index.GetStagedImage(200, staged, preview, base);
    EXPECT_EQ(preview, "");
  }
}

}  // namespace

namespace {

// The print of a page reads its pictures by itself, past every check of the windows: the decoder
// behind the strict walk still never sees a damaged GIF, and a sound one still loads.
TEST_F(GarbledInputTest, PrintedPagesAndEveryOtherDecodingWalkGifsFirst) {
  // A second call is made on purpose to show that a repeated guard leaves image loading as it was.
  pictures::GuardImageHandlers();
  pictures::GuardImageHandlers();  // once is enough; again changes nothing
  // An in-memory 300x300 sheet gives the print renderer a device context without a printer.
  wxBitmap sheet(300, 300);
  wxMemoryDC dc(sheet);
  for (const char* name : kDamagedGifs) {
    SCOPED_TRACE(name);
    const wxString path = m_program.Abs(wxString("kestrum/") + name);
    wxImage image;
    // Plain image loading of any type must refuse every damaged GIF.
    EXPECT_FALSE(image.LoadFile(path, wxBITMAP_TYPE_ANY));
    // A fresh renderer per picture, so each damaged GIF is read by a new page print.
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    renderer.SetSize(300, 300);
    renderer.SetHtmlText("<p>page</p><img src=\"" + path + "\">", wxEmptyString, true);
    // Rendering only has to finish: the picture is read during the print, past the window's own
    // checks.
    renderer.Render(0, 0);
  }
  wxImage sound;
  // A sound GIF must still load after the guard is installed.
  EXPECT_TRUE(sound.LoadFile(m_program.Abs("kestrum/sound.gif"), wxBITMAP_TYPE_ANY));
  // The loaded sound picture must be 1x1.
  EXPECT_EQ(sound.GetSize(), wxSize(1, 1));
}

}  // namespace
