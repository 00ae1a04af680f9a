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

// The bytes of the month file at kPath written with `lines` against its lines as `read`; empty,
// with `refused` set, where the rewrite is refused.
std::string Composed(const month_bytes::Lines& read, const std::vector<wxString>& lines, bool& refused) {
  std::vector<month_bytes::Target> targets(1);
  targets[0].path = kPath;
  for (const wxString& line : lines) targets[0].lines.Add(line);
  const wxArrayString refusing = month_bytes::Compose({{kPath, read}}, targets);
  refused = !refusing.empty();
  if (refused) {
    EXPECT_EQ(refusing, wxArrayString(1, &kPath));
  }
  return refused ? std::string() : targets[0].bytes;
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

TEST(MonthBytesTest, ARewriteKeepsTheBytesOfEveryLineItDoesNotChange) {
  const month_bytes::Lines read = month_bytes::LinesOf(kMonth);
  const wxString latin1 = TextOf(kLatin1);
  const wxString cp932 = TextOf(kCp932);
  const wxString last = TextOf(kLast);
  const wxString added = wxString::FromUTF8(Rec("4", "2024/01/08 (Mon) 10:00:00", "new", "新しい記録").c_str()) + "\n";
  const std::string addedBytes = Utf8(added);
  struct Case {
    const char* reason;
    std::vector<wxString> lines;
    std::string expected;  // empty: refused
  };
  const Case cases[] = {
      {"written back as read (a sort): every line as it stood, each with one LF", {latin1, cp932, last},
       kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"a record added after the last line, which had no line end", {latin1, cp932, last, added},
       kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n" + addedBytes},
      {"a record added before the others, in time order", {added, latin1, cp932, last},
       addedBytes + kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"another record changed", {latin1, cp932, Replaced(kLast, "end", "fin")},
       kLatin1 + "\n" + kCp932 + "\n" + Rec("3", "2024/01/07 (Sun) 10:00:00", "fin",
                                             "\xE6\x9C\x80\xE5\xBE\x8C\xE3\x81\xAE\xE8\xA1\x8C") + "\n"},
      {"the record itself changed in a field its byte is not in",
       {Replaced(kLatin1, wxString::FromUTF8("café"), wxString::FromUTF8("Café crème")), cp932, last},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "Caf\xC3\xA9 cr\xC3\xA8me", "caf\xE9 au lait") + "\n" + kCp932 + "\n" +
           kLast + "\n"},
      {"the record's field changed beside its byte", {Replaced(kLatin1, " au lait", " au lait chaud"), cp932, last},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait chaud") + "\n" + kCp932 + "\n" + kLast +
           "\n"},
      {"the CP932 text given a Japanese full stop at its end",
       {latin1, Replaced(kCp932, B + B + "L", wxString::FromUTF8("。") + B + B + "L"), last},
       kLatin1 + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98",
                            "\x93\xFA\x8B\x4C\x82\xF0\x8F\x91\x82\xAD\xE3\x80\x82") + "\n" + kLast + "\n"},
      {"the change reaches the byte and its mark stays in: it may be the byte replaced",
       {Replaced(kLatin1, wxString("caf") + kMark + " au lait", wxString("Caf") + kMark + " au lait!"), cp932, last}, ""},
      {"the user typed the word again without the mark: the byte goes as the user meant",
       {Replaced(kLatin1, wxString("caf") + kMark, wxString::FromUTF8("café")), cp932, last},
       Rec("1", "2024/01/05 (Fri) 10:00:00", "caf\xC3\xA9", "caf\xC3\xA9 au lait") + "\n" + kCp932 + "\n" + kLast + "\n"},
      {"the record with the bytes removed (Trash)", {cp932, last}, kCp932 + "\n" + kLast + "\n"},
      {"removed while another line puts a mark of its own in: it may be that record, changed",
       {cp932, last, TextOf(Rec("9", "2024/01/09 (Tue) 10:00:00", "t", "\xEF\xBF\xBD!"))}, ""},
      {"the CP932 text's middle typed over: the marks before and after stand for their bytes",
       {latin1, Replaced(kCp932, kCp932Diary, wxString(kMark) + kMark + wxString::FromUTF8("記録") + kMark), last},
       kLatin1 + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "\xE6\x97\xA5\xE8\xA8\x98",
                            "\x93\xFA\xE8\xA8\x98\xE9\x8C\xB2\xAD") + "\n" + kLast + "\n"},
      {"two changes in the CP932 text around marks that stay: which mark is which byte cannot be told",
       {latin1, Replaced(kCp932, kCp932Diary, "x" + kCp932Diary.Mid(1, kCp932Diary.length() - 2) + "y"), last}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    bool refused = false;
    const std::string bytes = Composed(read, c.lines, refused);
    EXPECT_EQ(refused, c.expected.empty());
    EXPECT_EQ(bytes, c.expected);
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
    std::vector<wxString> lines;
    std::string expected;  // empty: refused
  };
  const Case cases[] = {
      {"a deletion that joins bytes into another character keeps nothing",
       {Replaced(joining, "X", ""), TextOf(marked), TextOf(kLatin1)}, ""},
      {"a change of a line whose U+FFFD is text", {TextOf(joining), TextOf(marked) + "b", TextOf(kLatin1)},
       joining + "\n" + Rec("2", "2024/01/06 (Sat) 10:00:00", "t", "a\xEF\xBF\xBD") + "b\n" + kLatin1 + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    bool refused = false;
    const std::string bytes = Composed(read, c.lines, refused);
    EXPECT_EQ(refused, c.expected.empty());
    EXPECT_EQ(bytes, c.expected);
  }
}

TEST(MonthBytesTest, ALineMovedIntoAnotherFileTakesItsBytesAlong) {
  // The edit frame's save: a record moved into February with a new time, written in one step with
  // January.
  const month_bytes::Lines january = month_bytes::LinesOf(kMonth);
  std::vector<month_bytes::Target> targets(2);
  targets[0].path = kPath;
  targets[0].lines.Add(TextOf(kCp932));
  targets[0].lines.Add(TextOf(kLast));
  targets[1].path = kFebruary;
  targets[1].lines.Add(Replaced(kLatin1, "2024/01/05 (Fri)", "2024/02/05 (Mon)") + "\n");
  const month_bytes::Lines none;
  EXPECT_TRUE(month_bytes::Compose({{kPath, january}, {kFebruary, none}}, targets).empty());
  EXPECT_EQ(targets[0].bytes, kCp932 + "\n" + kLast + "\n");
  EXPECT_EQ(targets[1].bytes, Rec("1", "2024/02/05 (Mon) 10:00:00", "caf\xC3\xA9", "caf\xE9 au lait") + "\n");

  // The recovery's month put back from a set-aside file that is not written over: its lines lend
  // their bytes to the month, whose own line stays as it stood.
  ProgramFolder program;
  ASSERT_TRUE(program.WriteFile("month.txt", kLast));
  const wxString month = program.Abs("month.txt");
  month_bytes::Lines present;
  ASSERT_TRUE(month_bytes::ReadLines(month, present));
  const wxArrayString lines = month_bytes::TextsOf(january);
  bool refused = true;
  ASSERT_TRUE(month_bytes::WriteLines(month, lines, {{month, present}, {"/set-aside/202401.txt", january}}, &refused));
  EXPECT_FALSE(refused);
  EXPECT_EQ(program.ReadFile("month.txt"), kLatin1 + "\n" + kCp932 + "\n" + kLast + "\n");
}
