// Where a line of a diary text may be cut: a cut asked for inside a word moves back to the line's
// last blank, and a cut never falls inside markup, whatever its quoted values and comments hold.

#include "render/TextBreaks.h"

#include <gtest/gtest.h>

#include <wx/string.h>

namespace {

TEST(TextBreaksTest, ACutStaysOutsideWordsTagsQuotedValuesAndComments) {
  struct Case {
    const char* text;   // UTF-8
    const char* cutAfter;  // the cut is asked for just after the first occurrence of this text
    const char* expected;  // the text before the cut given back
    const char* why;
  };
  const Case cases[] = {
      {"one two three", "one two th", "one two ", "a cut inside a word moves back to the line's last blank"},
      {"onetwothree", "onetwoth", "onetwoth", "a line without a blank keeps the cut"},
      {"xy<a title=\"1>0\" href=\"x\">word</a>", "xy<a title=\"1>", "xy",
       "a \">\" inside a double-quoted value does not end the tag"},
      {"xy<a title='1>0'>word</a>", "xy<a title='1>", "xy", "nor inside a single-quoted value"},
      {"xy<a title=\"a<b\" href=\"x\">word</a>", "xy<a title=\"a<", "xy",
       "a \"<\" inside a quoted value does not make the tag text"},
      {"xy<a title=\"say 'hi'>\" href=x>word</a>", "xy<a title=\"say 'hi'>", "xy",
       "the other quote mark inside a value is part of it"},
      {"ab <!-- a<b -->cd", "ab <!-- a<", "ab ", "a \"<\" inside a comment"},
      {"ab <!-- a>b -->cd", "ab <!-- a>", "ab ", "a \">\" inside a comment does not end it"},
      {"ab <!-- one two -->cd", "ab <!-- one t", "ab ", "a blank inside a comment is no place to cut"},
      {"ab <!-- a>b -->cd ef", "ab <!-- a>b -->c", "ab ", "a word through a comment is one word"},
      {"ab <!-- a -->cd ef", "ab <!-- a -->cd ", "ab <!-- a -->cd ", "a cut after the comment's word stays"},
      {"ab x<a \"y zzzz", "ab x<a \"y zz", "ab x<a \"y ", "a tag whose quote never closes is text"},
      {"ab <!-- cd efgh", "ab <!-- cd ef", "ab <!-- cd ", "a comment that never closes is text"},
      {"ab <b>bold</b> cd", "ab <b>bo", "ab ", "inline markup stays one word with its text"},
      {"\xe4\xbb\x8a\xe6\x97\xa5<a title=\"\xe6\x97\xa5>\xe6\x9c\xac\">\xe3\x81\xaf</a>",
       "\xe4\xbb\x8a\xe6\x97\xa5<a title=\"\xe6\x97\xa5>", "\xe4\xbb\x8a\xe6\x97\xa5",
       "Japanese text around a quoted value"},
  };
  for (const Case& c : cases) {
    const wxString text = wxString::FromUTF8(c.text);
    const wxString before = wxString::FromUTF8(c.cutAfter);
    ASSERT_TRUE(text.StartsWith(before)) << c.why;
    const size_t cut = CutOutsideWord(text.wc_str(), text.length(), 0, before.length());
    EXPECT_EQ(text.Left(cut).utf8_string(), std::string(c.expected)) << c.why;
  }
}

TEST(TextBreaksTest, OnlyBlanksOfTheLastLineCount) {
  // The blank of an earlier line is no place for this line's cut: the word keeps the cut.
  const wxString text = "aa bbbbbbbb";
  EXPECT_EQ(CutOutsideWord(text.wc_str(), text.length(), 3, 6), 6u);
  EXPECT_EQ(CutOutsideWord(text.wc_str(), text.length(), 0, 6), 3u);
}

}  // namespace
