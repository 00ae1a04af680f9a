// The almanac file's lines: the two versions read, version 2 written, a period read from the lines,
// the merge of a save and the bytes it writes, and the Japanese era labels.

#include "engine/LoadSave.h"
#include "grid/SaijikiFile.h"
#include "support/DiaryFixture.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the string from UTF-8 bytes, so the Japanese literals below keep their characters
// whatever the locale's narrow encoding is.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Lines with the version-1 marks written readably ('|' for U+0007, '~' for U+0008).
wxString V1(const char* readable) { return wxString::FromUTF8(Bytes(readable).c_str()); }

// Puts the lines into a wxArrayString in the order given, the form in which the almanac functions
// take the file's lines.
wxArrayString Held(std::initializer_list<wxString> lines) {
  wxArrayString held;
  for (const wxString& line : lines) held.Add(line);
  return held;
}

}  // namespace

TEST(SaijikiLine, DecodingGivesDateTextAndYearMonthOfBothVersions) {
  struct Case {
    const char* why;
    wxString line;
    wxString date;
    wxString text;
    int year;
    int month;
  };
  // Version-2 fields are split at commas, and `<comma>` and `<br>` are turned back into a comma
  // and LF. Version-1 fields are split at U+0007 and turn U+0008 into LF, so their commas stay.
  // Year and month come from the leading digits on each side of '/'. For example, "2,2020x/7y,t,"
  // gives the date "2020x/7y", year 2020 and month 7. Other versions and an empty line give no
  // date, no text, and year and month 0.
  const Case cases[] = {
      {"a plain version-2 line", "2,2020/06,rainy season,", "2020/06", "rainy season", 2020, 6},
      {"escapes turned back, <br> first", "2,2020/11,first frost<comma> maple<br>walk,", "2020/11",
       "first frost, maple\nwalk", 2020, 11},
      {"an escape the user typed reads as what it stands for", "2,2021/10,a<br>b<comma>c,", "2021/10", "a\nb,c",
       2021, 10},
      {"a version-1 line, U+0008 a line break", V1("1|2018/3|plum~blossoms|"), "2018/3", "plum\nblossoms", 2018, 3},
      {"a version-1 text keeps its commas", V1("1|2018/12|a,b|"), "2018/12", "a,b", 2018, 12},
      {"an empty text", "2,2019/12,,", "2019/12", "", 2019, 12},
      {"another version has no date nor text", "3,2020/06,text,", "", "", 0, 0},
      {"an empty line", "", "", "", 0, 0},
      {"a date without digits is year 0", "2,year/month,text,", "year/month", "text", 0, 0},
      {"digits lead, the rest is ignored", "2,2020x/7y,t,", "2020x/7y", "t", 2020, 7},
      {"a short version-2 line", "2,2020", "2020", "", 2020, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The date, text and year-month readers each take the raw line on their own, so each one is
    // checked against the same case.
    EXPECT_EQ(GetSaijikiDate(c.line), c.date);
    EXPECT_EQ(DecodeSaijikiText(c.line), c.text);
    const SaijikiYearMonth date = ReadSaijikiYearMonth(c.line);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
  }
}

TEST(SaijikiLine, EncodingWritesVersion2WithItsEscapes) {
  struct Case {
    const char* why;
    int year;
    int month;
    wxString text;
    wxString line;
  };
  // The month is padded to two digits and the year is never padded. A comma becomes `<comma>`, and
  // LF, CR LF or a lone CR becomes `<br>`. An escape the user typed is not escaped again, so it
  // reads back as a real comma or line break.
  const Case cases[] = {
      {"month 3 in two digits", 2020, 3, "plum", "2,2020/03,plum,"},
      {"month 12 as it stands", 2020, 12, "fair", "2,2020/12,fair,"},
      {"no leading zeros in the year", 999, 1, "x", "2,999/01,x,"},
      {"a comma escaped", 2021, 10, "a,b", "2,2021/10,a<comma>b,"},
      {"a line break escaped", 2020, 11, "frost\nwalk", "2,2020/11,frost<br>walk,"},
      {"CR LF and a lone CR are line breaks too", 2020, 1, "a\r\nb\rc", "2,2020/01,a<br>b<br>c,"},
      {"a typed escape goes in unchanged", 2020, 2, "<br><comma>", "2,2020/02,<br><comma>,"},
      {"blanks are text", 2020, 4, "  ", "2,2020/04,  ,"},
      {"Japanese text", 2020, 5, U("五月雨"), U("2,2020/05,五月雨,")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(EncodeSaijikiLine(c.year, c.month, c.text), c.line);
  }
  // What is written reads back as the cell held it (line breaks as LF).
  const wxString line = EncodeSaijikiLine(2020, 6, "a,b\r\nc");
  EXPECT_EQ(DecodeSaijikiText(line), "a,b\nc");
}

TEST(SaijikiPeriodReading, LinesFillTheCellsOfShownYearsOnly) {
  // With a period of 2020 and seven years, the shown years are 2020 to 2026. The lines cover a
  // year before that (2019), two lines for June 2020, a version-1 line for March 2021, a year
  // after (2027), months 13 and 00, and a line of an unknown version.
  const wxArrayString held = Held({"2,2019/12,year-end fair,", "2,2020/06,rainy season,", "2,2020/06,later line,",
                                   V1("1|2021/3|plum~blossoms|"), "2,2027/01,after the period,",
                                   "2,2021/13,no such month,", "2,2021/00,no month,", "x,2021/05,other version,"});
  // Each element is one shown year, 2020 first, with its months indexed month - 1. So [0][5] is
  // June 2020 and [1][2] is March 2021.
  const SaijikiPeriod period = ReadSaijikiPeriod(held, 2020, 7);
  ASSERT_EQ(period.size(), 7u);
  EXPECT_EQ(period[0][5], "later line") << "a later line for one cell replaces an earlier one";
  EXPECT_EQ(period[1][2], "plum\nblossoms") << "a version-1 line shows";
  // Counting every non-empty cell shows that only the two expected cells took text.
  int filled = 0;
  for (const SaijikiMonths& months : period)
    for (const wxString& text : months) filled += text.empty() ? 0 : 1;
  EXPECT_EQ(filled, 2) << "before, after, months out of range and other versions show nowhere";

  // Zero or negative year counts give an empty period rather than failing.
  EXPECT_TRUE(ReadSaijikiPeriod(held, 2020, 0).empty());
  EXPECT_TRUE(ReadSaijikiPeriod(held, 2020, -3).empty());
}

TEST(SaijikiSave, TheMergeKeepsOtherYearsAndWritesTheShownCells) {
  struct Cell {
    int column;
    int month;
    wxString text;
  };
  struct Case {
    const char* why;
    std::vector<wxString> held;
    int startYear;
    int years;
    std::vector<Cell> cells;
    std::vector<wxString> result;
  };
  // The merge drops every line of a shown year, even one whose month is 13, and writes one
  // version-2 line for each shown cell that holds more than line breaks. All other lines are kept
  // as they were: lines of other years, including version-1 ones, unreadable lines and other
  // versions. The result is sorted as plain text. That puts "2,2020/01" before "2,999/01", because
  // '2' sorts before '9', and the version-1 "1…" lines first.
  const Case cases[] = {
      {"the example: a kept year before the period, a kept cell and a new one",
       {"2,2019/12,year-end fair,", "2,2020/06,rainy season,"},
       2020,
       7,
       {{0, 6, "rainy season"}, {0, 11, "first frost, maple\nwalk"}},
       {"2,2019/12,year-end fair,", "2,2020/06,rainy season,", "2,2020/11,first frost<comma> maple<br>walk,"}},
      {"a line of a shown year goes when its cell was emptied",
       {"2,2021/04,gone,"},
       2020,
       7,
       {},
       {}},
      {"empty cells and cells of line breaks write nothing, blanks do",
       {},
       2020,
       2,
       {{0, 1, ""}, {0, 2, "\n\n"}, {0, 3, "\r\n"}, {1, 4, " "}},
       {"2,2021/04, ,"}},
      {"a version-1 line of a shown year comes out as version 2 (its cell shown), one of another year unchanged",
       {V1("1|2021/3|plum~blossoms|"), V1("1|2018/3|old|")},
       2020,
       7,
       {{1, 3, "plum\nblossoms"}},
       {V1("1|2018/3|old|"), "2,2021/03,plum<br>blossoms,"}},
      {"two lines for one cell become one",
       {"2,2020/06,first,", "2,2020/06,second,"},
       2020,
       1,
       {{0, 6, "second"}},
       {"2,2020/06,second,"}},
      {"lines without a readable date and of other versions stay; month 13 of a shown year goes",
       {"garbage", "3,2020/01,v3,", "2,2020/13,bad month,", "2,xx/01,no year,"},
       2020,
       7,
       {},
       {"2,xx/01,no year,", "3,2020/01,v3,", "garbage"}},
      {"order is by text: the year 999 after 2020, version 1 before version 2",
       {"2,999/01,old,", V1("1|2000/1|v1|")},
       2020,
       1,
       {{0, 1, "new"}},
       {V1("1|2000/1|v1|"), "2,2020/01,new,", "2,999/01,old,"}},
      {"no period keeps every line", {"2,2020/06,kept,"}, 2020, 0, {}, {"2,2020/06,kept,"}},
      {"nothing kept and no text gives no line", {}, 2020, 7, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    wxArrayString held;
    for (const wxString& line : c.held) held.Add(line);
    // std::max keeps a negative year count from wrapping when it is cast to size_t. With a count
    // of 0 the period is empty, and then no line counts as shown.
    SaijikiPeriod cells(static_cast<size_t>(std::max(c.years, 0)));
    // The column is the offset from the start year, and months are stored at index month - 1.
    for (const Cell& cell : c.cells) cells[cell.column][cell.month - 1] = cell.text;
    wxArrayString expected;
    for (const wxString& line : c.result) expected.Add(line);
    EXPECT_EQ(MergeSaijikiSave(held, c.startYear, c.years, cells), expected);
  }
}

// The check reports a difference only when a save would change the notes the file holds. Rewriting
// a version-1 line as version 2, folding duplicate lines into one, reordering, and CR LF against
// LF do not count.
TEST(SaijikiSave, OnlyWritingASaveWouldKeepCountsAsUnsavedNotes) {
  struct Case {
    const char* why;
    std::vector<wxString> held;
    std::vector<std::pair<int, wxString>> cells;  // January to December of the one shown year 2020
    bool differs;
  };
  const Case cases[] = {
      {"the cells as the file shows them", {"2,2020/06,rainy season,", "2,2019/01,other year,"}, {{6, "rainy season"}},
       false},
      {"a note typed into an empty cell", {}, {{3, "plum"}}, true},
      {"a shown note changed", {"2,2020/06,rainy season,"}, {{6, "rainy"}}, true},
      {"a shown note emptied", {"2,2020/06,rainy season,"}, {}, true},
      {"a cell of nothing but line breaks writes nothing", {}, {{1, "\n\r\n"}}, false},
      {"a cell of a blank is writing", {}, {{1, " "}}, true},
      {"a line break typed as CR LF where the file has LF", {"2,2020/06,a<br>b,"}, {{6, "a\r\nb"}}, false},
      {"an old version-1 line shown unchanged, which a save would rewrite", {V1("1|2020/3|plum~blossoms|")},
       {{3, "plum\nblossoms"}}, false},
      {"two lines for one cell, the later one shown", {"2,2020/06,first,", "2,2020/06,second,"}, {{6, "second"}},
       false},
      {"lines out of order in the file", {"2,2020/06,b,", "2,2020/01,a,"}, {{1, "a"}, {6, "b"}}, false},
  };
  for (const Case& c : cases) {
    wxArrayString held;
    for (const wxString& line : c.held) held.Add(line);
    // A single column: the shown year 2020, filled by month number.
    SaijikiPeriod cells(1);
    for (const auto& cell : c.cells) cells[0][cell.first - 1] = cell.second;
    EXPECT_EQ(SaijikiCellsDifferFromHeld(held, 2020, 1, cells), c.differs) << c.why;
  }
}

// PlanSaijikiSave decides the new lines. Texts gives their text, Write sends their bytes in pieces
// to the callback, and Take stores the new lines into held and heldBytes.
TEST(SaijikiSave, EveryLineGoesOutWithLfAndUnchangedLinesWithTheBytesTheyWereReadWith) {
  // U+FFFD is what a byte that is not UTF-8 reads as, so a cell holding it matches such a held
  // line's text.
  const wxString replaced(wxUniChar(0xFFFD));
  // Many lines, more than one piece of the write: every byte in its place.
  std::string many;
  std::vector<std::string> manyHeld;
  for (int year = 1000; year < 4000; ++year) {
    if (year == 2020) continue;  // the shown year, whose cell is empty
    // The letter changes with the year, so a piece written out of place or twice would change the
    // bytes.
    manyHeld.push_back("2," + std::to_string(year) + "/01," + std::string(500, 'a' + year % 26) + ",");
    many += manyHeld.back() + "\n";
  }
  struct Case {
    const char* why;
    std::vector<std::string> heldBytes;           // each held line's text is its bytes decoded
    std::vector<std::pair<int, wxString>> cells;  // January to December of the one shown year 2020
    std::string written;
  };
  const Case cases[] = {
      {"every line followed by LF", {"2,2019/12,a,", "2,2020/06,b,"}, {{6, "b"}}, "2,2019/12,a,\n2,2020/06,b,\n"},
      {"no lines, no bytes", {}, {}, ""},
      {"a line read with undecodable bytes goes back with them",
       {"2,1999/01,\xFF\xFE,", "2,2020/01,ok,"},
       {{1, "ok"}},
       "2,1999/01,\xFF\xFE,\n2,2020/01,ok,\n"},
      {"a new or changed line is UTF-8, a typed U+FFFD included",
       {"2,2020/01,\xFF,"},
       {{1, U("梅")}, {2, replaced}},
       "2,2020/01,\xE6\xA2\x85,\n2,2020/02,\xEF\xBF\xBD,\n"},
      {"two held lines alike in text keep their own bytes each, in the file's order",
       {"x\xFF", "x\xFE"},
       {},
       "x\xFF\nx\xFE\n"},
      {"one line for two alike (one cell): the later, shown one's bytes",
       {"2,2020/01,\xFF,", "2,2020/01,\xFE,"},
       {{1, replaced}},
       "2,2020/01,\xFE,\n"},
      {"a file larger than a piece of the write", manyHeld, {}, many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    wxArrayString held;
    // Each text is decoded from its own bytes, so held[i] and heldBytes[i] describe the same line,
    // index by index.
    for (const std::string& bytes : c.heldBytes) held.Add(LoadSave::DecodeBytes(bytes, true));
    // This is a copy that can be changed, because Take rewrites it.
    std::vector<std::string> heldBytes = c.heldBytes;
    SaijikiPeriod cells(1);
    for (const auto& cell : c.cells) cells[0][cell.first - 1] = cell.second;
    SaijikiSave save = PlanSaijikiSave(held, heldBytes, 2020, 1, cells);
    const wxArrayString texts = save.Texts(held);
    std::string content;
    // The callback collects every piece and returns true so that writing goes on.
    EXPECT_TRUE(save.Write(held, heldBytes, [&content](const std::string& piece) {
      content += piece;
      return true;
    }));
    EXPECT_EQ(content, c.written);

    // Once taken, the held lines are the file's, each with its bytes: a second save writes the same.
    save.Take(held, heldBytes);
    EXPECT_EQ(held, texts);
    std::string again;
    PlanSaijikiSave(held, heldBytes, 2020, 1, cells).Write(held, heldBytes, [&again](const std::string& piece) {
      again += piece;
      return true;
    });
    EXPECT_EQ(again, c.written);
  }
}

// The file is read as the month files are: lines at every line end, empty ones dropped, a byte-order
// mark no part of the first, each line's text beside its own bytes (a byte that is no UTF-8 read as
// U+FFFD, a U+FFFD of its own bytes kept as they are), which a save writes back unchanged.
TEST(SaijikiFileReading, LinesAreReadWithTheirOwnBytesAsTheMonthFilesAre) {
  // The file has a BOM, a version-1 line with non-UTF-8 bytes, CR LF then an empty line, a line of
  // undecodable bytes, two lone CRs, a real U+FFFD with 梅, and a last line without a line end.
  ProgramFolder program;
  const std::string v1 = "1\x07" "1998/3\x07\xFF\xFEold\x08text\x07";
  ASSERT_TRUE(program.WriteFile("saijiki.dat", "\xEF\xBB\xBF" + v1 + "\r\n\n2,1999/01,\x93\xFA\x8B\x4C,\r\r" +
                                                   "2,2000/02,\xEF\xBF\xBD\xE6\xA2\x85,\n2,2001/03,last,"));
  wxArrayString lines;
  std::vector<std::string> bytes;
  ASSERT_TRUE(ReadSaijikiFile(program.Abs("saijiki.dat"), lines, bytes));
  const std::vector<std::string> expectedBytes = {v1, "2,1999/01,\x93\xFA\x8B\x4C,", "2,2000/02,\xEF\xBF\xBD\xE6\xA2\x85,",
                                                  "2,2001/03,last,"};
  // The BOM, the line ends and the empty lines are gone. Each remaining line keeps its bytes
  // exactly.
  EXPECT_EQ(bytes, expectedBytes);
  const wxString replaced(wxUniChar(0xFFFD));
  // Each invalid byte reads as one U+FFFD. The encoded U+FFFD in the third line reads as one
  // character too.
  EXPECT_EQ(lines, Held({V1("1|1998/3|") + replaced + replaced + V1("old~text|"),
                         "2,1999/01," + replaced + replaced + replaced + "L,", "2,2000/02," + replaced + U("梅,"),
                         "2,2001/03,last,"}));

  // A missing file has no lines; a folder in its place cannot be read.
  lines.Add("left");
  bytes.push_back("left");
  // A missing file counts as a success with no lines.
  EXPECT_TRUE(ReadSaijikiFile(program.Abs("nothing.dat"), lines, bytes));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(bytes.empty());
  // A folder of that name cannot be read as a file. The read fails and still leaves the lines
  // empty.
  ASSERT_TRUE(wxFileName::Mkdir(program.Abs("folder.dat")));
  EXPECT_FALSE(ReadSaijikiFile(program.Abs("folder.dat"), lines, bytes));
  EXPECT_TRUE(lines.empty());
}

// 3,000 lines cannot fit in one piece, so stopping after the first call shows that Write does not
// go on past a failure.
TEST(SaijikiSave, AWriteThatFailsStopsAtOnce) {
  std::vector<std::string> heldBytes;
  wxArrayString held;
  for (int year = 1000; year < 4000; ++year) {
    heldBytes.push_back("2," + std::to_string(year) + "/01," + std::string(500, 'x') + ",");
    held.Add(heldBytes.back());
  }
  int asked = 0;
  // The lines are ASCII, so the held text equals its bytes. An empty one-year period for 2020
  // keeps every line.
  EXPECT_FALSE(PlanSaijikiSave(held, heldBytes, 2020, 1, SaijikiPeriod(1)).Write(held, heldBytes, [&asked](const std::string&) {
    ++asked;
    return false;
  }));
  EXPECT_EQ(asked, 1);
}

// Items are "start year:name" and separated by commas. In every case the label uses the era with
// the latest start not after the year, numbered year - start + 1, with year 1 written 元. So 1999
// in 平成 (from 1989) is 1999 - 1989 + 1 = 11. A year before every era gets no label.
TEST(SaijikiEra, LabelsFollowTheEraList) {
  const wxString defaults =
      U("2019:令和,1989:平成,1926:昭和,1912:大正,1868:明治,1865:慶應,1864:元治,1861:文久,1860:万延,");
  struct Case {
    const char* why;
    wxString list;
    int year;
    wxString label;
  };
  const Case cases[] = {
      {"the first year of an era", defaults, 2019, U("令和元年")},
      {"its second year", defaults, 2020, U("令和2年")},
      {"the last year of the era before", defaults, 2018, U("平成30年")},
      {"another first year", defaults, 1989, U("平成元年")},
      {"an older first year", defaults, 1912, U("大正元年")},
      {"a year in the eleventh year of an era", defaults, 1999, U("平成11年")},
      {"before every era", defaults, 1859, ""},
      {"a short list", U("2000:甲,"), 2005, U("甲6年")},
      {"a short list, before it", U("2000:甲"), 1999, ""},
      {"empty items are skipped", U(",,2000:甲,,1990:乙,"), 1995, U("乙6年")},
      {"an empty list", "", 2020, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(GetEraYearLabel(c.list, c.year), c.label);
  }
}
