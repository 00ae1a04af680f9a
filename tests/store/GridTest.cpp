// Cutting texts into the fixed lines of a grid cell.

#include "engine/Grid.h"

#include <gtest/gtest.h>

namespace {

TEST(GridTest, WrapForGridGivesExactlyCountLines) {
  const wxString bs(wxChar(0x0008));
  struct Case {
    wxString text;
    int width, count;
    wxString expected;
  };
  const Case cases[] = {
      {"abcdef", 4, 0, ""},
      {"ab", 4, 3, "ab\n\n\n"},
      {"abcdef", 0, 2, "\n\n"},
      {"abcdefgh", 4, 2, "abcd\nefgh\n"},
      {"abcdefghi", 4, 2, "abcd\nefgh\n"},
      {"ab" + bs + "cd" + bs + "ef", 3, 2, "abc\ndef\n"},
      {"a" + wxString(wxChar(0x000B)) + "b", 5, 1, "a" + wxString(wxChar(0x000B)) + "b\n"},
      {wxString::FromUTF8("日記日記日"), 2, 2, wxString::FromUTF8("日記\n日記\n")},
      {"abc", -1, 1, "\n"},
      {"abc", 2, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Grid().WrapForGrid(c.text, c.width, c.count), c.expected) << c.text << " " << c.width;
  }
}

TEST(GridTest, WrapFileForGridPutsTheShortDateFirst) {
  struct Case {
    const char* date;
    const char* text;
    int width, count;
    const char* expected;
  };
  const Case cases[] = {
      {"2000/01/01", "abc", 10, 2, "1/1 abc\n\n"},
      {"2019/12/20", "x", 10, 1, "12/20 x\n"},
      {"2019/09/05", "abcdefgh", 5, 2, "9/5 a\nbcdef\n"},
      {"no date", "abc", 10, 1, " abc\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Grid().WrapFileForGrid(c.date, c.text, c.width, c.count, " "), c.expected) << c.date;
  }
}

}  // namespace
