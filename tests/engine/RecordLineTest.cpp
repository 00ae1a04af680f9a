// The record line: building it from key lines and reading fields of all five layouts.

#include "engine/Config.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

const wxString B = "\x07";   // field end
const wxString BS = "\x08";  // stored line break
const wxString VT = "\x0B";  // keyword / link item end

wxArrayString List(std::initializer_list<wxString> items) {
  wxArrayString list;
  for (const wxString& item : items) list.Add(item);
  return list;
}

// The stored line of the given eleven fields (tag included), without its LF.
wxString Fields(std::initializer_list<wxString> fields) {
  wxString line;
  for (const wxString& field : fields) line += field + B;
  return line;
}

const wxString kTime = "2019/09/01 (Sun) 15:04:05";

wxArrayString FullKeyLines() {
  return List({"Tavimor_Id=1042", "Tavimor_Time=" + kTime, "Tavimor_Weather=Sun", "Tavimor_Theme=Walk",
               "Tavimor_Diary=line one" + BS + "line two", "Tavimor_Keyword=a" + VT + "b" + VT, "Tavimor_Position=L",
               "Tavimor_Imagelin=20190901_1042_lin.jpg", "Tavimor_Imageorg=20190901_1042_org.jpg",
               "Tavimor_Hyperlink=0" + BS + "home" + BS + "https://example.org/" + BS + VT});
}

const wxString kFullLine =
    Fields({"5", "1042", kTime, "Sun", "Walk", "line one" + BS + "line two", "a" + VT + "b" + VT, "L",
            "20190901_1042_lin.jpg", "20190901_1042_org.jpg", "0" + BS + "home" + BS + "https://example.org/" + BS + VT});

class RecordLineTest : public ProgramFolderTest {
 protected:
  Config c;
};

}  // namespace

TEST_F(RecordLineTest, MakeRecordLineFromKeyLines) {
  EXPECT_EQ(c.MakeRecordLine(FullKeyLines()), kFullLine + "\n");

  // Any order gives the same line.
  wxArrayString reversed;
  for (const wxString& line : FullKeyLines()) reversed.Insert(line, 0);
  EXPECT_EQ(c.MakeRecordLine(reversed), kFullLine + "\n");

  EXPECT_EQ(c.MakeRecordLine(wxArrayString()), "5" + wxString('\x07', 11) + "\n");

  // Missing lines leave their fields empty; the later of two equal keys wins; lines without a key
  // are skipped.
  EXPECT_EQ(c.MakeRecordLine(List({"Tavimor_Theme=first", "noise", "Tavimor_Id=7", "Tavimor_Theme=second"})),
            Fields({"5", "7", "", "", "second", "", "", "", "", "", ""}) + "\n");

  // A line holding its own key again loses every occurrence of the key text.
  EXPECT_EQ(c.GetRecordField(c.MakeRecordLine(List({"Tavimor_Theme=aTavimor_Theme=bTavimor_Theme="})), "theme"), "ab");
}

TEST_F(RecordLineTest, UserTextCannotShiftFields) {
  // A key is only a key at the start of its line, so key texts inside values stay text.
  const wxArrayString lines = List({"Tavimor_Id=8", "Tavimor_Theme=About Tavimor_Id=99 and Tavimor_Theme=",
                                    "Tavimor_Diary=I typed Tavimor_Hyperlink=x", "  Tavimor_Weather=Rain"});
  const wxString made = c.MakeRecordLine(lines);
  EXPECT_EQ(c.GetRecordField(made, "id"), "8");
  EXPECT_EQ(c.GetRecordField(made, "theme"), "About Tavimor_Id=99 and ");  // its own key text is taken out
  EXPECT_EQ(c.GetRecordField(made, "diary"), "I typed Tavimor_Hyperlink=x");
  EXPECT_EQ(c.GetRecordField(made, "hyperlink"), "");
  EXPECT_EQ(c.GetRecordField(made, "weather"), "");

  // U+0007 never reaches a value; line breaks become stored breaks in the diary and vanish elsewhere.
  const wxString bad = c.MakeRecordLine(List({"Tavimor_Id=9", "Tavimor_Theme=a" + B + "b\r\nc",
                                              "Tavimor_Diary=one\r\ntwo\nthree\rfour" + B,
                                              "Tavimor_Keyword=k" + B + VT}));
  EXPECT_EQ(c.CountTokens(bad, B), 12);  // eleven field ends, then the LF
  EXPECT_EQ(bad.Freq('\n'), 1u);
  EXPECT_EQ(bad.Freq('\r'), 0u);
  EXPECT_TRUE(bad.EndsWith(B + "\n"));
  EXPECT_EQ(c.GetRecordField(bad, "theme"), "abc");
  EXPECT_EQ(c.GetRecordField(bad, "diary"), "one" + BS + "two" + BS + "three" + BS + "four");
  EXPECT_EQ(c.GetRecordField(bad, "key"), "k" + VT);
  EXPECT_EQ(c.GetRecordField(bad, "position"), "");
}

TEST_F(RecordLineTest, FieldsOfTheCurrentLayout) {
  struct Case {
    const char* name;
    wxString value;
  };
  const Case cases[] = {
      {"format", "5"}, {"id", "1042"}, {"time", kTime}, {"weather", "Sun"}, {"theme", "Walk"},
      {"diary", "line one" + BS + "line two"}, {"key", "a" + VT + "b" + VT}, {"position", "L"},
      {"image", "20190901_1042_lin.jpg"}, {"imageorg", "20190901_1042_org.jpg"},
      {"hyperlink", "0" + BS + "home" + BS + "https://example.org/" + BS + VT}, {"title", "L"}, {"linkphoto", "True"},
      {"Theme", ""}, {"", ""}, {"other", ""},
  };
  for (const wxString& line : {kFullLine, kFullLine + "\n"})
    for (const Case& k : cases) EXPECT_EQ(c.GetRecordField(line, k.name), k.value) << k.name;

  EXPECT_EQ(c.GetRecordFieldText(kFullLine, "diary"), "line one\nline two");
  EXPECT_EQ(c.GetRecordFieldText(kFullLine, "key"), "a,b,");
  EXPECT_EQ(c.GetRecordFieldText(kFullLine, "theme"), "Walk");
  EXPECT_EQ(c.GetRecordFieldText(kFullLine, "hyperlink"), c.GetRecordField(kFullLine, "hyperlink"));

  // ID: stays as it is in the current layout; a short line gives empty fields past its end.
  EXPECT_EQ(c.GetRecordField(Fields({"5", "ID:1042"}), "id"), "ID:1042");
  EXPECT_EQ(c.GetRecordField(Fields({"5", "1"}), "hyperlink"), "");
}

TEST_F(RecordLineTest, FieldsOfTheOlderLayouts) {
  const wxString tag1 = Fields({"1", "ID:1042", kTime, "Rain", "old diary", "R", "pic.jpg", "Title"});
  const wxString tag2 = Fields({"2", "1043", kTime, "Rain", "old diary", "R", "pic.jpg", "Title", "k" + VT});
  const wxString tag3 = Fields({"3", "XID:7:8", kTime, "Rain", "old diary", "R", "pic.jpg", "Title", "k" + VT, "links"});
  const wxString tag4 = Fields({"4", "1045", kTime, "Rain", "old diary", "R", "pic.jpg", "Title", "k" + VT, "links",
                                "True", "orig.jpg"});
  struct Case {
    const wxString* line;
    const char* name;
    wxString value;
  };
  const Case cases[] = {
      {&tag1, "format", "1"},      {&tag1, "id", "1042"},        {&tag1, "time", kTime},
      {&tag1, "weather", "Rain"},  {&tag1, "diary", "old diary"}, {&tag1, "position", "R"},
      {&tag1, "image", "pic.jpg"}, {&tag1, "title", "Title"},     {&tag1, "key", ""},
      {&tag1, "hyperlink", ""},    {&tag1, "linkphoto", "False"}, {&tag1, "imageorg", "pic.jpg"},
      {&tag1, "theme", ""},        {&tag1, "other", ""},
      {&tag2, "format", "2"},      {&tag2, "id", "1043"},        {&tag2, "key", "k" + VT},
      {&tag2, "hyperlink", ""},    {&tag2, "linkphoto", "False"}, {&tag2, "imageorg", "pic.jpg"},
      {&tag3, "id", "7"},          {&tag3, "key", "k" + VT},     {&tag3, "hyperlink", "links"},
      {&tag3, "linkphoto", "False"}, {&tag3, "imageorg", "pic.jpg"}, {&tag3, "theme", ""},
      {&tag4, "format", "4"},      {&tag4, "hyperlink", "links"}, {&tag4, "linkphoto", "True"},
      {&tag4, "imageorg", "orig.jpg"}, {&tag4, "image", "pic.jpg"}, {&tag4, "title", "Title"},
  };
  for (const Case& k : cases) EXPECT_EQ(c.GetRecordField(*k.line, k.name), k.value) << *k.line << " " << k.name;
  EXPECT_EQ(c.GetRecordFieldText(tag2, "key"), "k,");
  EXPECT_EQ(c.GetOldRecordField(tag1, "id"), "ID:1042");  // the ID: rule belongs to GetRecordField

  // Unknown tags and malformed lines give empty fields for every name.
  for (const wxString& line : {Fields({"6", "1", kTime}), wxString(""), wxString("garbage"), Fields({"", "1"})}) {
    for (const char* name : {"format", "id", "time", "diary", "title", "linkphoto", "imageorg"}) {
      EXPECT_EQ(c.GetRecordField(line, name), "") << line << " " << name;
      EXPECT_EQ(c.GetOldRecordField(line, name), "") << line << " " << name;
    }
  }
}
