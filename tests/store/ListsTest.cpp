// The keyword list and the fixed-phrase list of the open diary.

#include "support/DiaryFixture.h"

#include "engine/Finite.h"
#include "engine/Keyword.h"

namespace {

// The BEL control character separates the fields of a fixed-phrase entry.
const wxString kBel(wxChar(0x0007));

class ListsTest : public DiaryTest {};

TEST_F(ListsTest, KeywordListDropsEmptyLinesBothWays) {
  EXPECT_TRUE(Keyword().ReadKeywordList("").empty());
  EXPECT_TRUE(m_program.Exists("kestrum/keyword_list.cfg"));  // created empty by the first read

  ASSERT_TRUE(m_program.WriteFile("kestrum/keyword_list.cfg", "travel\n\n# not a comment\n"));
  // The blank line is dropped, and a line starting with "#" is kept as an ordinary keyword; the
  // file is read even when another folder is passed.
  EXPECT_EQ(Keyword().ReadKeywordList("/elsewhere"), Lines({"travel", "# not a comment"}));

  EXPECT_TRUE(Keyword().WriteKeywordList("", Lines({"a", "", "c"})));
  EXPECT_EQ(m_program.ReadFile("kestrum/keyword_list.cfg"), "a\nc\n");
  // A list of only empty lines leaves an empty file, not a lone line end.
  EXPECT_TRUE(Keyword().WriteKeywordList("", Lines({"", ""})));
  EXPECT_EQ(m_program.ReadFile("kestrum/keyword_list.cfg"), "");
}

TEST_F(ListsTest, FixedPhrasesInEntryFormAreReturnedAsTheyStand) {
  EXPECT_TRUE(Finite().ReadFixedPhrases("").empty());
  EXPECT_TRUE(m_program.Exists("kestrum/finite_list.cfg"));

  // The entry keeps its inner backspace character; the line end after it closes the entry and is
  // not returned.
  const wxString content = "greeting" + kBel + "hello" + wxString(wxChar(8)) + "there" + kBel + "\nplain\n";
  EXPECT_TRUE(Finite().WriteFixedPhrases("", content));
  wxArrayString expected;
  expected.Add("greeting" + kBel + "hello" + wxString(wxChar(8)) + "there" + kBel);
  expected.Add("plain");
  EXPECT_EQ(Finite().ReadFixedPhrases(""), expected);
}

TEST_F(ListsTest, OlderPlainFixedPhrasesBecomeEntries) {
  ASSERT_TRUE(m_program.WriteFile("kestrum/finite_list.cfg", "first\n\nsecond\n"));
  wxArrayString expected;
  expected.Add("first" + kBel + "first" + kBel + "\n");
  expected.Add("second" + kBel + "second" + kBel + "\n");
  // Each plain line becomes its text twice, each copy followed by BEL, then a line end; the blank
  // line is dropped.
  EXPECT_EQ(Finite().ReadFixedPhrases(""), expected);
  EXPECT_EQ(m_program.ReadFile("kestrum/finite_list.cfg"), "first\n\nsecond\n");  // not rewritten
}

}  // namespace
