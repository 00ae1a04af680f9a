// Cutting texts into the fixed lines of a grid cell.

#include "engine/Grid.h"

#include <gtest/gtest.h>

namespace {

// U+0008 is the character a stored line break is kept as; the cases below show it parting words as
// a blank does and showing as one blank when the line has room.
const wxString kBS(wxChar(0x0008));

// wxString's constructor from a char pointer converts through the current locale, so the Japanese
// literals go through FromUTF8 to arrive as the characters written.
wxString U8(const char* text) { return wxString::FromUTF8(text); }

// A text cut into `count` lines of `width`, and why that is the cut wanted.
struct Case {
  wxString text;
  // width is counted in columns: a narrow character takes one and a wide character two. count is
  // the number of lines returned.
  int width, count;
  // Each returned line ends in '\n', so a result always holds exactly count line feeds, padded
  // with empty lines when the text runs out.
  wxString expected;
  const char* why;
};

// Counts of zero or below give an empty string, while widths of zero or below still give count
// empty lines.
TEST(GridTest, WrapForGridGivesExactlyCountLines) {
  const Case cases[] = {
      {"abcdef", 4, 0, "", "no line asked for"},
      {"ab", 4, 3, "ab\n\n\n", "lines past the text are empty"},
      {"abcdef", 0, 2, "\n\n", "a width of nothing shows nothing"},
      {"abcdefgh", 4, 2, "abcd\nefgh\n", "a word longer than a line is cut at the width"},
      {"abcdefghi", 4, 2, "abcd\nefgh\n", "text beyond the last line is dropped"},
      {"a" + wxString(wxChar(0x000B)) + "b", 5, 1, "a" + wxString(wxChar(0x000B)) + "b\n", "other marks are text"},
      {U8("日記日記日"), 4, 2, U8("日記\n日記\n"), "Japanese is cut between any two characters"},
      {"abc", -1, 1, "\n", "a negative width shows nothing"},
      {"abc", 2, -1, "", "a negative count gives no line"},
  };
  for (const Case& c : cases) {
    // A new Grid is made for each case, so no case can lean on state left by the one before.
    EXPECT_EQ(Grid().WrapForGrid(c.text, c.width, c.count), c.expected) << c.why;
  }
}

// Example from the first case: at width 10, "We sat in " fills ten columns and "the" would need
// columns 11 to 13, so "the" starts the next line and the last of the three lines is empty.
TEST(GridTest, WrapForGridEndsLinesBetweenWords) {
  const Case cases[] = {
      {"We sat in the garden", 10, 3, "We sat in\nthe garden\n\n", "a word that would not fit starts the next line"},
      {"happened in the garden", 13, 2, "happened in\nthe garden\n", "\"in t / he\": the word goes down whole"},
      {"so answering", 4, 3, "so\nansw\nerin\n", "a word longer than a line is cut, after its own start"},
      {"one two", 3, 2, "one\ntwo\n", "the blank at a full line's end shows on neither line"},
      {"one   two", 4, 2, "one\ntwo\n", "several blanks where a line ends are dropped"},
      {" lead", 10, 1, " lead\n", "a blank at the start of the text stays"},
      {"ab" + kBS + "cd" + kBS + "ef", 3, 3, "ab\ncd\nef\n", "a stored line break parts words as a blank"},
      {"ab" + kBS + "cd", 10, 1, "ab cd\n", "and shows as one"},
      {"Walk\nIt rained.", 17, 3, "Walk\nIt rained.\n\n", "a line feed ends its line"},
      {U8("今日は朝から雨が降っていた"), 10, 3, U8("今日は朝か\nら雨が降っ\nていた\n"),
       "Japanese without blanks as before"},
      {U8("駅で coffee を飲んだ"), 8, 3, U8("駅で\ncoffee\nを飲んだ\n"), "an English word in Japanese goes down whole"},
      {U8("駅でcoffeeを飲んだ"), 8, 4, U8("駅で\ncoffeeを\n飲んだ\n\n"),
       "next to a Japanese character a word may start its line"},
      {U8("ab　cd"), 3, 2, "ab\ncd\n", "the ideographic space is a blank where a line ends"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Grid().WrapForGrid(c.text, c.width, c.count), c.expected) << c.why;
  }
}

// A cell's width is given in narrow characters; a wide character is drawn about twice as wide, so
// it takes two of them, or a line of Japanese runs past the cell that holds the same line in English.
TEST(GridTest, WrapForGridGivesAWideCharacterTwoColumns) {
  // Worked numbers: 17 columns hold 8 wide characters, taking 16 columns, because a ninth would
  // need columns 17 and 18. In "a日b日" at width 3, "a" takes one column and "日" takes two.
  const Case cases[] = {
      {"We sat in the garden until dark", 17, 2, "We sat in the\ngarden until dark\n",
       "English in the year table's 17 columns: a full line holds 17 characters"},
      {U8("雨が降っていたので家で本を読んだ"), 17, 2, U8("雨が降っていたの\nで家で本を読んだ\n"),
       "Japanese in the same 17 columns: 8 characters a line, not 17"},
      {U8("日本"), 3, 2, U8("日\n本\n"), "a wide character that would take the last column alone goes down"},
      {U8("a日b日"), 3, 2, U8("a日\nb日\n"), "narrow and wide together: one column and two"},
      {U8("日本"), 1, 2, U8("日\n本\n"), "a line narrower than one wide character still shows one"},
      {U8("日本　語"), 4, 2, U8("日本\n語\n"), "the ideographic space is two columns wide and a blank"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Grid().WrapForGrid(c.text, c.width, c.count), c.expected) << c.why;
  }
}

// The date loses its year and its leading zeros, then the separator follows. The text goes on from
// there on the first line. For "9/5 " four of the ten columns are used, which leaves six, the room
// for three wide characters.
TEST(GridTest, WrapFileForGridPutsTheShortDateFirst) {
  struct Case {
    const char* date;
    const char* text;
    int width, count;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {"2000/01/01", "abc", 10, 2, "1/1 abc\n\n", "leading zeros go"},
      {"2019/12/20", "x", 10, 1, "12/20 x\n", "two-digit month and day"},
      {"2019/09/05", "abcdefgh", 5, 2, "9/5\nabcde\n", "a word does not begin beside the date when it would be cut"},
      {"2019/09/05", "Walk\nIt rained.", 17, 4, "9/5 Walk\nIt rained.\n\n\n", "the theme on the date's line"},
      {"no date", "abc", 10, 1, " abc\n", "no date, only the separator"},
      {"2019/09/05", "日記を書いた", 10, 2, "9/5 日記を\n書いた\n", "Japanese beside the date fills the columns the date leaves"},
  };
  for (const Case& c : cases) {
    // The separator is passed in by the caller. A line that cannot be parsed as a date leaves only
    // the separator in front of the text.
    EXPECT_EQ(Grid().WrapFileForGrid(c.date, U8(c.text), c.width, c.count, " "), U8(c.expected)) << c.why;
  }
}

}  // namespace
