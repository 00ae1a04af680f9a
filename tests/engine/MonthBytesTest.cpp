// A month file's lines with their own bytes, and the rewrite that keeps the bytes of every line it
// does not change: bytes that are no UTF-8 (a hand edit in Latin-1, a line in CP932), which every
// reader shows as U+FFFD, are never replaced by a write.

#include "engine/LoadSave.h"
#include "engine/MonthBytes.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string B = "\x07";
const wchar_t kMark = 0xFFFD;

// A record line's bytes: id, time, theme and diary text given as bytes.
std::string Rec(const std::string& id, const std::string& time, const std::string& theme, const std::string& diary) {
  return "5" + B + id + B + time + B + B + theme + B + diary + B + B + "L" + B + B + B + B;
}

// The text every reader gives for a line's bytes.
wxString TextOf(const std::string& bytes) { return LoadSave::DecodeBytes(bytes, true); }

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// A hand edit in Latin-1 ("café" with its é as the one byte E9), a line written in CP932
// ("日記を書く") and a last line in UTF-8 that has no line end.
const std::string kLatin1 = Rec("1", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait");
const std::string kCp932 =
    Rec("2", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98", "\x93\xFA\x8B\x4C\x82\xF0\x8F\x91\x82\xAD");
const std::string kLast = Rec("3", "2024/01/07 (Sun) 10:00:00", "end", "\xE6\x9C\x80\xE5\xBE\x8C\xE3\x81\xAE\xE8\xA1\x8C");
const std::string kMonth = kLatin1 + "\r\n" + kCp932 + "\n\n" + kLast;

// The CP932 diary text as it shows: each byte that is no UTF-8 a U+FFFD, 4C the "L" it also is.
const wxString kCp932Diary = TextOf("\x93\xFA\x8B\x4C\x82\xF0\x8F\x91\x82\xAD");

const wxString kPath = "/diary/data/2024/202401.txt";
const wxString kFebruary = "/diary/data/2024/202402.txt";

wxString Replaced(const std::string& line, const wxString& from, const wxString& to) {
  wxString text = TextOf(line);
  EXPECT_TRUE(text.Replace(from, to, false) == 1) << Utf8(from);
  return text;
}

// A line to write: its text and the place among the lines read of the stored line it stands for
// (kNew: none).
const int kNew = -1;
struct Out {
  wxString text;
  int from;
};

// The bytes of the month file at kPath written with `lines`, each standing for the line of `read`
// it names; empty, with `refused` set to the places refused, where the rewrite is refused.
std::string Composed(const month_bytes::Lines& read, const std::vector<Out>& lines, std::vector<size_t>& refused) {
  std::vector<month_bytes::Target> targets(1);
  targets[0].path = kPath;
  for (const Out& line : lines)
    targets[0].lines.push_back({&line.text, line.from == kNew ? nullptr : &read.at(static_cast<size_t>(line.from))});
  refused.clear();
  for (const month_bytes::Refusal& refusal : month_bytes::Compose(targets)) {
    EXPECT_EQ(refusal.path, kPath);
    refused.push_back(refusal.line);
  }
  return refused.empty() ? targets[0].bytes : std::string();
}

}  // namespace

TEST(MonthBytesTest, LinesAreReadAsEveryReaderReadsThemWithTheirOwnBytes) {
  const struct {
    const char* reason;
    std::string bytes;
  } files[] = {
      {"every line end, a blank line, no final line end", kMonth},
      {"a byte-order mark is no part of the first line", "\xEF\xBB\xBF" + kLast + "\n"},
      {"lone CRs, a line of U+FFFD written as text, NUL and a cut-off sequence at the end",
       "a\rb\xEF\xBF\xBD\r\r" + std::string("c\0d", 3) + "\xE3\x81"},
  };
  ProgramFolder program;
  for (const auto& file : files) {
    SCOPED_TRACE(file.reason);
    ASSERT_TRUE(program.WriteFile("month.txt", file.bytes));
    month_bytes::Lines lines;
    ASSERT_TRUE(month_bytes::ReadLines(program.Abs("month.txt"), lines));
    EXPECT_EQ(month_bytes::TextsOf(lines), LoadSave().ReadTextLines(program.Abs("month.txt")));
    for (const month_bytes::Line& line : lines) {
      EXPECT_EQ(TextOf(line.bytes), line.text);
      // Only a line holding a byte that is no UTF-8 is marked; a U+FFFD of its own three bytes is text.
      EXPECT_EQ(line.undecodable, Utf8(line.text) != line.bytes);
    }
  }
  month_bytes::Lines month = month_bytes::LinesOf(kMonth);
  ASSERT_EQ(month.size(), 3u);
  EXPECT_EQ(month[0].bytes, kLatin1);
  EXPECT_TRUE(month[0].undecodable);
  EXPECT_EQ(month[1].bytes, kCp932);
  EXPECT_TRUE(month[1].undecodable);
  EXPECT_EQ(month[2].bytes, kLast);
  EXPECT_FALSE(month[2].undecodable);

  month_bytes::Lines missing(1);
  EXPECT_TRUE(month_bytes::ReadLines(program.Abs("nothing-here.txt"), missing));
  EXPECT_TRUE(missing.empty());
}

// A reader tells a U+FFFD that stands for a byte that is no UTF-8 from one the file holds as its own
// three bytes: only the first is marked, wherever it stands among characters of every length.
TEST(MonthBytesTest, OnlyTheCharactersOfBytesThatAreNoUtf8AreMarked) {
  const wchar_t mark = 0xD800;
  const struct {
    const char* reason;
    std::string bytes;
    std::wstring marked;  // '#' for the mark
  } lines[] = {
      {"UTF-8 with a U+FFFD of its own bytes", "a\xEF\xBF\xBD\xE6\x97\xA5", L"a\xFFFD\x65E5"},
      {"a Latin-1 byte after an emoji", "\xF0\x9F\x98\x80" "caf\xE9", L"\x1F600" L"caf#"},
      {"a text U+FFFD beside a byte of Latin-1", "\xEF\xBF\xBD\xE9\xEF\xBF\xBD", L"\xFFFD#\xFFFD"},
      {"CP932, its second byte an ASCII letter", "\x93\xFA\x8B\x4C", L"###L"},
      {"a cut-off sequence at the end", "\xE3\x81x\xE3\x81", L"##x##"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.reason);
    const month_bytes::Lines read = month_bytes::LinesOf(line.bytes);
    ASSERT_EQ(read.size(), 1u);
    std::wstring expected = line.marked;
    for (wchar_t& c : expected)
      if (c == L'#') c = mark;
    EXPECT_TRUE(month_bytes::MarkUnreadable(read[0], mark).ToStdWstring() == expected);
  }
}

TEST(MonthBytesTest, ARewriteKeepsTheBytesOfEveryLineItDoesNotChange) {
  const month_bytes::Lines read = month_bytes::LinesOf(kMonth);
  const wxString latin1 = TextOf(kLatin1);
  const wxString cp932 = TextOf(kCp932);
  const wxString last = TextOf(kLast);
  const wxString added = wxString::FromUTF8(Rec("4", "2024/01/08 (Mon) 10:00:00", "new", "新しい記録").c_str()) + "\n";
  const std::string addedBytes = Utf8(added);
  struct Case {
    const char* reason;
    std::vector<Out> lines;
    std::string expected;  // empty: refused
  };
  const Case cases[] = {
      {"written back as read (a sort): every line as it stood, each with one LF", {{latin1, 0}, {cp932, 1}, {last, 2}},
       kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"a record added after the last line, which had no line end", {{latin1, 0}, {cp932, 1}, {last, 2}, {added, kNew}},
       kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n" + addedBytes},
      {"a record added before the others, in time order", {{added, kNew}, {latin1, 0}, {cp932, 1}, {last, 2}},
       addedBytes + kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"another record changed", {{latin1, 0}, {cp932, 1}, {Replaced(kLast, "end", "fin"), 2}},
       kLatin1 + "\n" + kCp932 + "\n" + Rec("3", "2024/01/07 (Sun) 10:00:00", "fin",
                                             "\xE6\x9C\x80\xE5\xBE\x8C\xE3\x81\xAE\xE8\xA1\x8C") + "\n"},
      {"the record itself changed in a field its byte is not in",
       {{Replaced(kLatin1, wxString::FromUTF8("café"), wxString::FromUTF8("Café crème")), 0}, {cp932, 1}, {last, 2}},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "Caf\xC3\xA9 cr\xC3\xA8me", "caf\xE9 au lait") + "\n" + kCp932 + "\n" +
           kLast + "\n"},
      {"the record's field changed beside its byte", {{Replaced(kLatin1, " au lait", " au lait chaud"), 0}, {cp932, 1}, {last, 2}},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait chaud") + "\n" + kCp932 + "\n" + kLast +
           "\n"},
      {"the CP932 text given a Japanese full stop at its end",
       {{latin1, 0}, {Replaced(kCp932, B + B + "L", wxString::FromUTF8("。") + B + B + "L"), 1}, {last, 2}},
       kLatin1 + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98",
                            "\x93\xFA\x8B\x4C\x82\xF0\x8F\x91\x82\xAD\xE3\x80\x82") + "\n" + kLast + "\n"},
      {"two changes in the field around its mark, which stays: the mark is its byte",
       {{Replaced(kLatin1, wxString("caf") + kMark + " au lait", wxString("Caf") + kMark + " au lait!"), 0}, {cp932, 1}, {last, 2}},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "Caf\xE9 au lait!") + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"the user typed the word again without the mark: the byte goes as the user meant",
       {{Replaced(kLatin1, wxString("caf") + kMark, wxString::FromUTF8("café")), 0}, {cp932, 1}, {last, 2}},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xC3\xA9 au lait") + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"the record with the bytes removed (Trash)", {{cp932, 1}, {last, 2}}, kCp932 + "\n" + kLast + "\n"},
      {"a record removed while a new one holds a mark of its own: the new one's mark is its text",
       {{cp932, 1}, {last, 2}, {TextOf(Rec("9", "2024/01/09 (Tue) 10:00:00", "t", "\xEF\xBF\xBD!")), kNew}},
       kCp932 + "\n" + kLast + "\n" + Rec("9", "2024/01/09 (Tue) 10:00:00", "t", "\xEF\xBF\xBD!") + "\n"},
      {"the CP932 text's middle typed over: the marks before and after stand for their bytes",
       {{latin1, 0}, {Replaced(kCp932, kCp932Diary, wxString(kMark) + kMark + wxString::FromUTF8("記録") + kMark), 1}, {last, 2}},
       kLatin1 + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98",
                            "\x93\xFA\xE8\xA8\x98\xE9\x8C\xB2\xAD") + "\n" + kLast + "\n"},
      {"the CP932 text's L and the mark after it typed over with one letter: every other mark stands for its byte",
       {{latin1, 0}, {Replaced(kCp932, kCp932Diary, kCp932Diary.Left(3) + "x" + kCp932Diary.Mid(5)), 1}, {last, 2}},
       kLatin1 + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98",
                            "\x93\xFA\x8Bx\xF0\x8F\x91\x82\xAD") + "\n" + kLast + "\n"},
      {"the mark moved to the front and another put at the end: which is the byte cannot be told",
       {{cp932, 1}, {Replaced(kLatin1, wxString("caf") + kMark + " au lait", wxString(kMark) + "caf au lait" + kMark), 0},
        {last, 2}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<size_t> refused;
    const std::string bytes = Composed(read, c.lines, refused);
    // Only the changed line refused, named by its place.
    EXPECT_EQ(refused, c.expected.empty() ? std::vector<size_t>{1} : std::vector<size_t>{});
    EXPECT_EQ(bytes, c.expected);
  }
}

TEST(MonthBytesTest, EachLineTakesTheBytesOfItsOwnStoredLineNeverOfOneThatReadsAlike) {
  // Two records written in CP932 whose texts read alike (each byte that is no UTF-8 a U+FFFD):
  // "晴れ。" and "洗濯。", and a third, "出張。", beside "出勤" in Latin-1's way of reading.
  const std::string fine = Rec("9011", "2024/01/05 (Fri) 10:00:00", "t", "\x90\xB0\x82\xEA\x81\x42");
  const std::string washing = Rec("9012", "2024/01/05 (Fri) 10:00:00", "t", "\x90\xF4\x91\xF3\x81\x42");
  const std::string trip = Rec("9013", "2024/01/06 (Sat) 10:00:00", "t", "\x8F\x6F\x92\xA3\x81\x42");
  const std::string work = Rec("9014", "2024/01/06 (Sat) 10:00:00", "t", "\x8F\x6F\x8B\xCE");
  const month_bytes::Lines read = month_bytes::LinesOf(fine + "\n" + washing + "\n" + trip + "\n" + work + "\n");
  ASSERT_EQ(read.size(), 4u);
  const wxString fineText = TextOf(fine);
  EXPECT_EQ(Replaced(washing, "9012", "9011"), fineText) << "the two read alike but for their ids";
  const struct {
    const char* reason;
    std::vector<Out> lines;
    std::string expected;
  } cases[] = {
      {"the first removed and the second's theme changed: the second keeps its own bytes",
       {{Replaced(washing, B + "t" + B, B + "laundry" + B), 1}, {TextOf(trip), 2}, {TextOf(work), 3}},
       Rec("9012", "2024/01/05 (Fri) 10:00:00", "laundry", "\x90\xF4\x91\xF3\x81\x42") + "\n" + trip + "\n" + work + "\n"},
      {"the two moved past each other (written in another order), both changed",
       {{Replaced(washing, B + "t" + B, B + "b" + B), 1}, {Replaced(fine, B + "t" + B, B + "a" + B), 0}, {TextOf(work), 3},
        {TextOf(trip), 2}},
       Rec("9012", "2024/01/05 (Fri) 10:00:00", "b", "\x90\xF4\x91\xF3\x81\x42") + "\n" +
           Rec("9011", "2024/01/05 (Fri) 10:00:00", "a", "\x90\xB0\x82\xEA\x81\x42") + "\n" + work + "\n" + trip + "\n"},
      {"a word replaced in every record (the theme): each keeps its own text",
       {{Replaced(fine, B + "t" + B, B + "T" + B), 0}, {Replaced(washing, B + "t" + B, B + "T" + B), 1},
        {Replaced(trip, B + "t" + B, B + "T" + B), 2}, {Replaced(work, B + "t" + B, B + "T" + B), 3}},
       Rec("9011", "2024/01/05 (Fri) 10:00:00", "T", "\x90\xB0\x82\xEA\x81\x42") + "\n" +
           Rec("9012", "2024/01/05 (Fri) 10:00:00", "T", "\x90\xF4\x91\xF3\x81\x42") + "\n" +
           Rec("9013", "2024/01/06 (Sat) 10:00:00", "T", "\x8F\x6F\x92\xA3\x81\x42") + "\n" +
           Rec("9014", "2024/01/06 (Sat) 10:00:00", "T", "\x8F\x6F\x8B\xCE") + "\n"},
      {"the third removed and the fourth's theme changed: the fourth stays itself",
       {{fineText, 0}, {TextOf(washing), 1}, {Replaced(work, B + "t" + B, B + "office" + B), 3}},
       fine + "\n" + washing + "\n" + Rec("9014", "2024/01/06 (Sat) 10:00:00", "office", "\x8F\x6F\x8B\xCE") + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<size_t> refused;
    EXPECT_EQ(Composed(read, c.lines, refused), c.expected);
    EXPECT_TRUE(refused.empty());
  }
}

TEST(MonthBytesTest, BytesAreKeptOnlyWhereTheyReadBackAsTheChangedText) {
  // E3 before "X" is a byte that is no UTF-8; with "X" taken out, E3 81 82 would read as "あ".
  const std::string joining = Rec("1", "2024/01/05 (Fri) 10:00:00", "t", "\xE3X\x81\x82");
  // A U+FFFD written as its own three bytes is text, and a change may write it anew.
  const std::string marked = Rec("2", "2024/01/06 (Sat) 10:00:00", "t", "a\xEF\xBF\xBD");
  const month_bytes::Lines read = month_bytes::LinesOf(joining + "\n" + marked + "\n" + kLatin1 + "\n");
  struct Case {
    const char* reason;
    std::vector<Out> lines;
    std::string expected;  // empty: the first line refused
  };
  const Case cases[] = {
      {"a deletion that joins bytes into another character keeps nothing",
       {{Replaced(joining, "X", ""), 0}, {TextOf(marked), 1}, {TextOf(kLatin1), 2}}, ""},
      {"a change of a line whose U+FFFD is text", {{TextOf(joining), 0}, {TextOf(marked) + "b", 1}, {TextOf(kLatin1), 2}},
       joining + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "t", "a\xEF\xBF\xBD") + "b\n" + kLatin1 + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<size_t> refused;
    const std::string bytes = Composed(read, c.lines, refused);
    EXPECT_EQ(refused, c.expected.empty() ? std::vector<size_t>{0} : std::vector<size_t>{});
    EXPECT_EQ(bytes, c.expected);
  }
}

TEST(MonthBytesTest, ALineMovedIntoAnotherFileTakesItsBytesAlong) {
  // The edit frame's save: a record moved into February with a new time, written in one step with
  // January.
  const month_bytes::Lines january = month_bytes::LinesOf(kMonth);
  const wxString cp932 = TextOf(kCp932);
  const wxString last = TextOf(kLast);
  const wxString moved = Replaced(kLatin1, "2024/01/05 (Fri)", "2024/02/05 (Mon)") + "\n";
  std::vector<month_bytes::Target> targets(2);
  targets[0].path = kPath;
  targets[0].lines = {{&cp932, &january[1]}, {&last, &january[2]}};
  targets[1].path = kFebruary;
  targets[1].lines = {{&moved, &january[0]}};
  EXPECT_TRUE(month_bytes::Compose(targets).empty());
  EXPECT_EQ(targets[0].bytes, kCp932 + "\n" + kLast + "\n");
  EXPECT_EQ(targets[1].bytes, Rec("1", "2024/02/05 (Mon) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait") + "\n");

  // The recovery's month put back from a set-aside file: its lines lend their bytes to the month,
  // whose own line stays as it stood.
  ProgramFolder program;
  ASSERT_TRUE(program.WriteFile("month.txt", kLast));
  const wxString month = program.Abs("month.txt");
  month_bytes::Lines present;
  ASSERT_TRUE(month_bytes::ReadLines(month, present));
  std::vector<month_bytes::Written> lines = month_bytes::AsTheyStand(january);
  lines.pop_back();
  lines.push_back({&present[0].text, &present[0]});
  bool refused = true;
  ASSERT_TRUE(month_bytes::WriteLines(month, lines, &refused));
  EXPECT_FALSE(refused);
  EXPECT_EQ(program.ReadFile("month.txt"), kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n");
}
