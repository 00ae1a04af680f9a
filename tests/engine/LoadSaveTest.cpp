// Text file reading and writing, the safe whole-file rewrite and the picture copy.

#include "engine/LoadSave.h"
#include "support/KilledChild.h"
#include "support/WriteLimit.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

wxArrayString List(std::initializer_list<const char*> items) {
  wxArrayString list;
  for (const char* item : items) list.Add(wxString::FromUTF8(item));
  return list;
}

mode_t ModeOf(const wxString& path) {
  struct stat info {};
  if (stat(path.fn_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

class LoadSaveTest : public ProgramFolderTest {
 protected:
  wxString P(const char* relative) const { return m_program.Abs(relative); }
  // Files left in a folder other than the expected ones (a temporary left behind, say).
  int CountFiles(const char* relative) const {
    wxArrayString files;
    wxDir::GetAllFiles(P(relative), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return static_cast<int>(files.size());
  }
  LoadSave io;
};

}  // namespace

TEST_F(LoadSaveTest, ReadersKeepWhatTheyShould) {
  ASSERT_TRUE(m_program.WriteFile("d/f.txt", "a\n\n# c\n #d\nb\n"));
  EXPECT_EQ(io.ReadConfigLines(P("d/f.txt")), List({"a", " #d", "b"}));
  EXPECT_EQ(io.ReadTextLines(P("d/f.txt")), List({"a", "# c", " #d", "b"}));
  EXPECT_EQ(io.ReadLines(P("d/f.txt"), "UTF8"), List({"a", "", "# c", " #d", "b"}));
  EXPECT_EQ(io.ReadFirstLine(P("d/f.txt")), "a");
  wxString whole;
  EXPECT_TRUE(io.ReadWholeText(P("d/f.txt"), "UTF8", whole));
  EXPECT_EQ(whole, "a# c #db");
}

TEST_F(LoadSaveTest, LineEndsOfEveryKindReadAlike) {
  const std::pair<const char*, std::string> files[] = {
      {"lf.txt", "x\ny\n"}, {"crlf.txt", "x\r\ny\r\n"}, {"cr.txt", "x\ry\r"}, {"noend.txt", "x\ny"}, {"mixed.txt", "x\r\ny"},
  };
  for (const auto& file : files) {
    ASSERT_TRUE(m_program.WriteFile(file.first, file.second));
    EXPECT_EQ(io.ReadLines(P(file.first), "UTF8"), List({"x", "y"})) << file.first;
    EXPECT_EQ(io.ReadFirstLine(P(file.first)), "x") << file.first;
  }
  ASSERT_TRUE(m_program.WriteFile("two.txt", "x\ny\n\n"));
  EXPECT_EQ(io.ReadLines(P("two.txt"), "UTF8"), List({"x", "y", ""}));
  EXPECT_EQ(io.ReadTextLines(P("two.txt")), List({"x", "y"}));
  ASSERT_TRUE(m_program.WriteFile("lfcr.txt", "x\n\ry\n\n\r\n"));
  EXPECT_EQ(io.ReadLines(P("lfcr.txt"), "UTF8"), List({"x", "", "y", "", ""}));
  ASSERT_TRUE(m_program.WriteFile("onlylf.txt", "\n"));
  EXPECT_EQ(io.ReadLines(P("onlylf.txt"), "UTF8"), List({""}));
  ASSERT_TRUE(m_program.WriteFile("crcr.txt", "x\r\ry\r\n"));
  EXPECT_EQ(io.ReadLines(P("crcr.txt"), "UTF8"), List({"x", "", "y"}));
}

TEST_F(LoadSaveTest, MissingFilesGiveEmptyResults) {
  EXPECT_TRUE(io.ReadConfigLines(P("none.txt")).empty());
  EXPECT_TRUE(io.ReadLines(P("none.txt"), "UTF8").empty());
  EXPECT_TRUE(io.ReadTextLines(P("none.txt")).empty());
  EXPECT_TRUE(io.ReadTextLinesLocal(P("none.txt")).empty());
  EXPECT_EQ(io.ReadFirstLine(P("none.txt")), "");
  wxString text = "old";
  EXPECT_FALSE(io.ReadWholeText(P("none.txt"), "UTF8", text));
  EXPECT_EQ(text, "");
  // A folder is no file.
  EXPECT_TRUE(io.ReadTextLines(P("share")).empty());
  EXPECT_EQ(io.ReadFirstLine(P("share")), "");
}

TEST_F(LoadSaveTest, BadBytesBecomeReplacementCharactersAndNeverSplitALine) {
  // A lone continuation byte, a truncated sequence, an overlong form and a surrogate, inside one
  // record-like line; the next line must stay a line of its own.
  ASSERT_TRUE(m_program.WriteFile("bad.txt", "5\x07" "a\x80" "b\xE6\x97" "c\xC0\xAF" "d\xED\xA0\x80" "e\x07\nnext\n"));
  const wxArrayString lines = io.ReadTextLines(P("bad.txt"));
  ASSERT_EQ(lines.size(), 2u);
  const wxString fffd(wxUniChar(0xFFFD));
  EXPECT_EQ(lines[0], "5\x07" "a" + fffd + "b" + fffd + fffd + "c" + fffd + fffd + "d" + fffd + fffd + fffd + "e\x07");
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(io.ReadFirstLine(P("bad.txt")).length(), lines[0].length());
  // Valid multi-byte text is kept as it is.
  ASSERT_TRUE(m_program.WriteFile("jp.txt", "日記\n𝄞\n"));
  EXPECT_EQ(io.ReadTextLines(P("jp.txt")), List({"日記", "𝄞"}));
}

TEST_F(LoadSaveTest, EveryByteSequenceDecodesAsTheGeneralRuleSays) {
  // Runs of ASCII and valid three-byte characters take a shorter road than the other bytes; at
  // every edge of those roads the text must come out as one character per valid sequence and one
  // U+FFFD per byte of an invalid one.
  const wchar_t bad = 0xFFFD;
  struct Case {
    std::string bytes;
    std::wstring text;
    const char* reason;
  };
  const Case cases[] = {
      {"abcdefgh", L"abcdefgh", "exactly one block of eight ASCII bytes"},
      {"abcdefghijklmnopq", L"abcdefghijklmnopq", "two blocks and one byte left"},
      {"abcdefg\xE3\x81\x82xyz", L"abcdefg\u3042xyz", "a character starting inside a block of eight"},
      {"\xE3\x81\x82\xE3\x81\x84" "abcdefgh", L"\u3042\u3044abcdefgh", "characters, then a block"},
      {"\xEF\xBF\xBF\xED\x9F\xBF\xEE\x80\x80", L"\uFFFF\uD7FF\uE000", "the highest three-byte and those around the surrogates"},
      {"\xE0\xA0\x80", L"\u0800", "the lowest three-byte character"},
      {"\xE0\x9F\xBF", std::wstring{bad, bad, bad}, "an overlong form of U+07FF"},
      {"\xE0\x80\x80x", std::wstring{bad, bad, bad, L'x'}, "an overlong form of U+0000"},
      {"\xED\xA0\x80", std::wstring{bad, bad, bad}, "a surrogate"},
      {"\xED\xBF\xBF", std::wstring{bad, bad, bad}, "the last surrogate"},
      {"x\xE3\x81", std::wstring{L'x', bad, bad}, "a character cut by the end of the line"},
      {"\xE3\x81x", std::wstring{bad, bad, L'x'}, "a character cut by an ASCII byte"},
      {"\xE3\xE3\x81\x82", std::wstring{bad, L'\u3042'}, "a lead byte followed by a whole character"},
      {"\xF0\x9F\x98\x80\xC3\xA9", std::wstring{static_cast<wchar_t>(0x1F600), L'\u00E9'}, "four and two bytes"},
      {"abcdefg\x80hijklmno", std::wstring(L"abcdefg") + bad + L"hijklmno", "a lone continuation byte inside a block"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m_program.WriteFile("bytes.txt", c.bytes + "\n" + c.bytes));
    const wxArrayString lines = io.ReadLines(P("bytes.txt"), "UTF8");
    ASSERT_EQ(lines.size(), 2u) << c.reason;
    EXPECT_EQ(lines[0].ToStdWstring(), c.text) << c.reason;
    EXPECT_EQ(lines[1].ToStdWstring(), c.text) << c.reason << " (at the end of the file)";
  }
}

TEST_F(LoadSaveTest, AByteOrderMarkAtTheStartIsNoPartOfTheText) {
  // Some editors start a UTF-8 file with the mark EF BB BF; it would otherwise glue itself to the
  // first line (a record's format field, a setting's key). A mark later in the file is text.
  const std::string mark = "\xEF\xBB\xBF";
  ASSERT_TRUE(m_program.WriteFile("m.txt", mark + "# c\na\n\n" + mark + "b\n"));
  EXPECT_EQ(io.ReadConfigLines(P("m.txt")), List({"a", "\xEF\xBB\xBF" "b"}));
  EXPECT_EQ(io.ReadTextLines(P("m.txt")), List({"# c", "a", "\xEF\xBB\xBF" "b"}));
  EXPECT_EQ(io.ReadLines(P("m.txt"), "UTF8"), List({"# c", "a", "", "\xEF\xBB\xBF" "b"}));
  EXPECT_EQ(io.ReadFirstLine(P("m.txt")), "# c");
  wxString whole;
  EXPECT_TRUE(io.ReadWholeText(P("m.txt"), "UTF8", whole));
  EXPECT_EQ(whole, wxString::FromUTF8("# ca\xEF\xBB\xBF" "b"));
  std::deque<wxString> added{"before"};
  EXPECT_TRUE(LoadSave::AddTextLines(P("m.txt"), added));
  EXPECT_EQ(LoadSave::MoveToList(added), List({"before", "# c", "a", "\xEF\xBB\xBF" "b"}));
  EXPECT_TRUE(added.empty());
  // A file that is only the mark is empty.
  ASSERT_TRUE(m_program.WriteFile("only.txt", mark));
  EXPECT_TRUE(io.ReadLines(P("only.txt"), "UTF8").empty());
  EXPECT_EQ(io.ReadFirstLine(P("only.txt")), "");
}

TEST_F(LoadSaveTest, EncodingNameSelectsUtf8OnlyWhenExact) {
  // Shift-JIS bytes of "日記", then one byte that CP932 does not map and a lead byte cut short.
  ASSERT_TRUE(m_program.WriteFile("sjis.txt", "\x93\xFA\x8B\x4C\n\x93\xFA\xA0x\n\x93\n"));
  const wxString fffd(wxUniChar(0xFFFD));
  for (const char* name : {"CP932", "UTF-8", "utf8", ""}) {
    const wxArrayString lines = io.ReadLines(P("sjis.txt"), name);
    ASSERT_EQ(lines.size(), 3u) << name;
    EXPECT_EQ(lines[0], wxString::FromUTF8("日記")) << name;
    EXPECT_EQ(lines[1], wxString::FromUTF8("日") + fffd + "x") << name;
    EXPECT_EQ(lines[2], fffd) << name;
  }
  EXPECT_EQ(io.ReadTextLinesLocal(P("sjis.txt"))[0], wxString::FromUTF8("日記"));
  const wxArrayString asUtf8 = io.ReadLines(P("sjis.txt"), "UTF8");
  ASSERT_EQ(asUtf8.size(), 3u);
  EXPECT_EQ(asUtf8[0], fffd + fffd + fffd + "L");
}

TEST_F(LoadSaveTest, WritersReplaceTheWholeFileAndReportTheOutcome) {
  ASSERT_TRUE(m_program.WriteFile("w/a.txt", "old content that is longer\n"));
  EXPECT_TRUE(io.WriteText(P("w/a.txt"), wxString::FromUTF8("新しい\n")));
  EXPECT_EQ(m_program.ReadFile("w/a.txt"), "新しい\n");

  struct Case {
    wxArrayString lines;
    std::string bytes;
  };
  const Case cases[] = {
      {List({"a", "b"}), "a\nb\n"},
      {List({"a\n", "b"}), "a\nb\n"},
      {List({"\n"}), "\n\n"},  // a LF at the very start does not count as the line's own end
      {List({"", "x"}), "\nx\n"},
      {List({"x\ny"}), "x\ny"},
      {wxArrayString(), ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(io.WriteLines(P("w/lines.txt"), c.lines));
    EXPECT_EQ(m_program.ReadFile("w/lines.txt"), c.bytes);
  }

  EXPECT_TRUE(io.AppendText(P("w/app.txt"), "one\n"));
  EXPECT_TRUE(io.AppendText(P("w/app.txt"), "two\n"));
  EXPECT_EQ(m_program.ReadFile("w/app.txt"), "one\ntwo\n");

  // A path relative to the working folder is written there.
  EXPECT_TRUE(io.WriteText("relative.txt", "r"));
  EXPECT_EQ(m_program.ReadFile("relative.txt"), "r");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(P("relative.txt")), 0666u & ~mask);  // as a plain create would make it

  // A missing folder or a path that is a folder: failure, and nothing is made.
  EXPECT_FALSE(io.WriteText(P("nofolder/a.txt"), "x"));
  EXPECT_FALSE(io.AppendText(P("nofolder/a.txt"), "x"));
  EXPECT_FALSE(io.WriteLines(P("nofolder/a.txt"), List({"x"})));
  EXPECT_FALSE(m_program.Exists("nofolder"));
  EXPECT_FALSE(io.WriteText(P("w"), "x"));
  EXPECT_EQ(CountFiles("w"), 3);  // no temporary left behind
}

TEST_F(LoadSaveTest, RewriteKeepsPermissionsAndAFailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(m_program.WriteFile("p/keep.cfg", "old\n"));
  ASSERT_EQ(chmod(P("p/keep.cfg").fn_str(), 0640), 0);
  EXPECT_TRUE(io.WriteText(P("p/keep.cfg"), "new\n"));
  EXPECT_EQ(m_program.ReadFile("p/keep.cfg"), "new\n");
  EXPECT_EQ(ModeOf(P("p/keep.cfg")), 0640u);

  // The writer fails half-way: the old content stays and the temporary is gone.
  const bool replaced = LoadSave::ReplaceFileUsing(P("p/keep.cfg"), [](const wxString& temp) {
    wxFile file(temp, wxFile::write);
    file.Write("partial", 7);
    return false;
  });
  EXPECT_FALSE(replaced);
  EXPECT_EQ(m_program.ReadFile("p/keep.cfg"), "new\n");
  EXPECT_EQ(CountFiles("p"), 1);

  // The disk fills up during the write: failure, and the old file is whole.
  {
    const WriteLimit diskFull(2);
    EXPECT_FALSE(io.WriteText(P("p/keep.cfg"), "much longer than two bytes\n"));
    EXPECT_FALSE(io.AppendText(P("p/keep.cfg"), "more\n"));
    EXPECT_FALSE(io.WriteLines(P("p/keep.cfg"), List({"a line", "another"})));
  }
  EXPECT_EQ(m_program.ReadFile("p/keep.cfg"), "new\n");
  EXPECT_EQ(CountFiles("p"), 1);

  // A folder that cannot be written (no temporary can be made there) leaves the file as it was.
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(P("p").fn_str(), 0555), 0);
    EXPECT_FALSE(io.WriteText(P("p/keep.cfg"), "lost?\n"));
    EXPECT_FALSE(io.AppendText(P("p/keep.cfg"), "lost?\n"));
    chmod(P("p").fn_str(), 0755);
    EXPECT_EQ(m_program.ReadFile("p/keep.cfg"), "new\n");
  }
}

TEST_F(LoadSaveTest, RewriteOfALinkedFileReachesItsTarget) {
  ASSERT_TRUE(m_program.WriteFile("real/settings.cfg", "old\n"));
  ASSERT_TRUE(wxFileName::Mkdir(P("linked"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink(P("real/settings.cfg").fn_str().data(), P("linked/kestrum.cfg").fn_str().data()), 0);
  EXPECT_TRUE(io.WriteLines(P("linked/kestrum.cfg"), List({"new"})));
  EXPECT_TRUE(io.AppendText(P("linked/kestrum.cfg"), "more\n"));
  EXPECT_EQ(m_program.ReadFile("real/settings.cfg"), "new\nmore\n");
  struct stat info {};
  ASSERT_EQ(lstat(P("linked/kestrum.cfg").fn_str().data(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(CountFiles("real"), 1);
}

TEST_F(LoadSaveTest, ReadOrCreateLines) {
  ASSERT_TRUE(m_program.WriteFile("r/list.cfg", "k1\n\nk2\n"));
  EXPECT_EQ(io.ReadOrCreateLines(P("r/list.cfg")), List({"k1", "k2"}));
  EXPECT_TRUE(io.ReadOrCreateLines(P("r/new.cfg")).empty());
  EXPECT_TRUE(m_program.Exists("r/new.cfg"));
  EXPECT_EQ(m_program.ReadFile("r/new.cfg"), "");
  EXPECT_TRUE(io.ReadOrCreateLines(P("nofolder/new.cfg")).empty());
  EXPECT_FALSE(m_program.Exists("nofolder"));
}

namespace {

// Writes a picture of the given size; returns its path.
wxString MakePicture(const ProgramFolder& program, const char* relative, int width, int height, wxBitmapType type) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
  const wxString path = program.Abs(relative);
  wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(image.SaveFile(path, type));
  return path;
}

wxSize SizeOf(const wxString& path) {
  wxImage image;
  wxLogNull quiet;
  if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk()) return wxSize(0, 0);
  return image.GetSize();
}

}  // namespace

TEST_F(LoadSaveTest, CopyImageLimitedShrinksOrCopies) {
  ASSERT_TRUE(wxFileName::Mkdir(P("Out/Pics"), 0777, wxPATH_MKDIR_FULL));
  struct Case {
    int width, height;
    const char* source;
    const char* expectedName;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {2000, 1000, "src/Wide.png", "20190901_1042_lin.jpg", 520, 260},
      {1000, 2000, "src/High.png", "20190901_1042_lin.jpg", 260, 520},
      {800, 800, "src/Square.png", "20190901_1042_lin.jpg", 520, 520},
      {520, 300, "src/Fits.png", "20190901_1042_lin.png", 520, 300},
      {1000, 1, "src/Thin.png", "20190901_1042_lin.jpg", 520, 1},  // never 0 px
      {1, 1000, "src/Tall.png", "20190901_1042_lin.jpg", 1, 520},
  };
  for (const Case& c : cases) {
    const wxString source = MakePicture(m_program, c.source, c.width, c.height, wxBITMAP_TYPE_PNG);
    wxString destination = P("Out/Pics/20190901_1042_LIN.JPG");
    const wxString name = io.CopyImageLimited(source, destination, 520);
    EXPECT_EQ(name, c.expectedName) << c.source;
    EXPECT_EQ(destination, P("Out/Pics/") + c.expectedName) << c.source;
    EXPECT_EQ(SizeOf(destination), wxSize(c.expectedWidth, c.expectedHeight)) << c.source;
    wxRemoveFile(destination);
  }
}

TEST_F(LoadSaveTest, CopyImageLimitedNamesAndRefusals) {
  ASSERT_TRUE(wxFileName::Mkdir(P("Out"), 0777, wxPATH_MKDIR_FULL));
  const wxString photo = MakePicture(m_program, "src/Photo.PNG", 100, 50, wxBITMAP_TYPE_PNG);

  // The name keeps the source's extension in lower case; the folder keeps its case.
  wxString destination = P("Out/X_Dia.jpg");
  EXPECT_EQ(io.CopyImageLimited(photo, destination, 520), "x_dia.png");
  EXPECT_EQ(destination, P("Out/x_dia.png"));
  EXPECT_EQ(m_program.ReadFile("Out/x_dia.png"), m_program.ReadFile("src/Photo.PNG"));

  // Limits outside 1..520 and a missing source: nothing written, destination unchanged.
  for (int limit : {0, 521, -5}) {
    wxString untouched = P("Out/lim.jpg");
    EXPECT_EQ(io.CopyImageLimited(photo, untouched, limit), "") << limit;
    EXPECT_EQ(untouched, P("Out/lim.jpg"));
  }
  wxString untouched = P("Out/missing.jpg");
  EXPECT_EQ(io.CopyImageLimited(P("src/none.png"), untouched, 100), "");
  EXPECT_FALSE(m_program.Exists("Out/lim.jpg") || m_program.Exists("Out/lim.png") || m_program.Exists("Out/missing.png"));

  // A file that cannot be read as a picture gets no copy: copied whole, it would stand as a
  // display picture that no page can show. So does a picture whose header lies about its data.
  ASSERT_TRUE(m_program.WriteFile("src/notes.TXT", "not a picture"));
  std::string cut = m_program.ReadFile("src/Photo.PNG");
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(m_program.WriteFile("src/cut.png", cut));
  for (const char* unreadable : {"src/notes.TXT", "src/cut.png"}) {
    wxString copyTarget = P("Out/copy.jpg");
    EXPECT_EQ(io.CopyImageLimited(P(unreadable), copyTarget, 100), "") << unreadable;
    EXPECT_EQ(copyTarget, P("Out/copy.jpg"));
  }
  for (const char* copy : {"Out/copy.txt", "Out/copy.png", "Out/copy.jpg"}) EXPECT_FALSE(m_program.Exists(copy)) << copy;

  // Nothing could be written (missing folder): the empty name, never a name of a missing file.
  wxString nowhere = P("NoSuchFolder/a.jpg");
  EXPECT_EQ(io.CopyImageLimited(photo, nowhere, 520), "");
  const wxString big = MakePicture(m_program, "src/big.png", 900, 600, wxBITMAP_TYPE_PNG);
  nowhere = P("NoSuchFolder/b.jpg");
  EXPECT_EQ(io.CopyImageLimited(big, nowhere, 100), "");
  EXPECT_FALSE(m_program.Exists("NoSuchFolder"));

  // The disk fills up: the empty name, and an older copy under that name stays whole.
  ASSERT_TRUE(m_program.WriteFile("Out/full.png", "older"));
  ASSERT_TRUE(m_program.WriteFile("Out/full.jpg", "older"));
  {
    const WriteLimit diskFull(16);
    wxString full = P("Out/full.jpg");
    EXPECT_EQ(io.CopyImageLimited(photo, full, 520), "");
    full = P("Out/full.jpg");
    EXPECT_EQ(io.CopyImageLimited(big, full, 100), "");
  }
  EXPECT_EQ(m_program.ReadFile("Out/full.png"), "older");
  EXPECT_EQ(m_program.ReadFile("Out/full.jpg"), "older");
}

TEST_F(LoadSaveTest, ATextBroughtInIsReadInTheChosenEncodingOrByItsMark) {
  const wxString fffd(wxUniChar(0xFFFD));
  const wxString diary = wxString::FromUTF8("日記");
  struct Case {
    const char* why;
    std::string bytes;
    const char* encoding;
    std::vector<wxString> lines;
  };
  const Case cases[] = {
      {"CP932 as chosen", std::string("\x93\xFA\x8B\x4C\r\nb\n", 8), "CP932", {diary, "b"}},
      {"a byte CP932 does not map", std::string("\x93\xFA\xA0x", 4), "CP932", {wxString::FromUTF8("日") + fffd + "x"}},
      {"UTF-8 as chosen, its mark dropped", "\xEF\xBB\xBF" "\xE6\x97\xA5\xE8\xA8\x98\n\nc", "UTF8", {diary, "", "c"}},
      {"a bad UTF-8 byte", "a\xFF" "b", "UTF8", {"a" + fffd + "b"}},
      {"UTF-8 by its mark", "\xEF\xBB\xBF" "\xE6\x97\xA5\xE8\xA8\x98", "AUTO", {diary}},
      {"UTF-8 without a mark", "\xE6\x97\xA5\xE8\xA8\x98\nx", "", {diary, "x"}},
      {"UTF-16LE by its mark", std::string("\xFF\xFE" "a\0\n\0\xE5\x65", 8), "AUTO", {"a", wxString::FromUTF8("日")}},
      {"UTF-16BE by its mark", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), "AUTO", {"a", "b"}},
      {"UTF-16 pair gives one character", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "AUTO",
       {wxString(wxUniChar(0x1F600))}},
      {"a lone surrogate and a cut-off unit", std::string("\xFF\xFE\x3D\xD8" "a\0" "b", 7), "AUTO",
       {fffd + "a" + fffd}},
      {"UTF-32LE by its mark", std::string("\xFF\xFE\0\0" "a\0\0\0\n\0\0\0b\0\0\0", 16), "AUTO", {"a", "b"}},
      {"UTF-32BE by its mark, a value past U+10FFFF", std::string("\0\0\xFE\xFF\0\0\0a\0\x11\0\0", 12), "AUTO",
       {"a" + fffd}},
      {"UTF-16 without a mark is no UTF-16", std::string("a\0b\0", 4), "AUTO",
       {wxString("a") + wxUniChar(0) + "b" + wxUniChar(0)}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m_program.WriteFile("in.txt", c.bytes));
    wxArrayString lines;
    ASSERT_TRUE(io.ReadLinesInEncoding(P("in.txt"), c.encoding, lines)) << c.why;
    EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines) << c.why;
  }
  wxArrayString lines;
  lines.Add("kept?");
  EXPECT_FALSE(io.ReadLinesInEncoding(P("missing.txt"), "UTF8", lines));
  EXPECT_TRUE(lines.empty());
}

// A rewrite cut off by the program's end leaves its temporaries; the start-up finds them by their
// names. The names come from the writer itself: a child process is killed while its temporaries
// are written, for files named as the diary names them (and some it does not).
TEST_F(LoadSaveTest, TemporariesOfARewriteCutOffAreFoundByTheirNames) {
  const std::vector<std::vector<const char*>> sets = {
      {"kestrum.cfg"}, {"202401.txt"}, {"noext"}, {".hidden"}, {"写真.v1.tar.gz"},
      {"20240101_1001_lin.jpg", "20240101_1001_org.jpg"},  // a record's two pictures, written together
  };
  for (const auto& names : sets) {
    SCOPED_TRACE(names[0]);
    ASSERT_TRUE(wxFileName::Rmdir(P("cut"), wxPATH_RMDIR_RECURSIVE) || !wxDirExists(P("cut")));
    std::vector<LoadSave::FileWrite> writes;
    for (const char* name : names) {
      ASSERT_TRUE(m_program.WriteFile(wxString("cut/") + wxString::FromUTF8(name), "old"));
      writes.push_back({P("cut/") + wxString::FromUTF8(name), [](const wxString& temp) {
                          wxFile file(temp, wxFile::write);
                          return file.Write("half", 4) == 4;
                        }});
    }
    // The last temporary stops the child once it is written.
    EXPECT_TRUE(KillChildAtStop([&](const std::function<void()>& stop) {
      const LoadSave::TempWriter written = writes.back().writeTemp;
      writes.back().writeTemp = [&](const wxString& temp) {
        written(temp);
        stop();
        return true;
      };
      LoadSave::ReplaceFilesUsing(writes);
    }));

    wxArrayString left;
    wxDir::GetAllFiles(P("cut"), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(left.size(), 2 * names.size()) << "each file and its temporary";
    for (const wxString& path : left) {
      const wxString name = wxFileName(path).GetFullName();
      const bool original = std::find_if(names.begin(), names.end(), [&](const char* n) {
                              return name == wxString::FromUTF8(n);
                            }) != names.end();
      EXPECT_EQ(LoadSave::IsLeftoverTempName(name), !original) << name;
    }
    EXPECT_EQ(LoadSave::RemoveLeftoverTemps(P("cut")), static_cast<int>(names.size()));
    for (const char* name : names) EXPECT_EQ(m_program.ReadFile(wxString("cut/") + wxString::FromUTF8(name)), "old");
    EXPECT_EQ(CountFiles("cut"), static_cast<int>(names.size()));
  }
}

// The start-up's sweep stays inside the diary folder: a link to a folder elsewhere is not entered,
// and files there whose names merely look like temporaries stay, as does the file a link leads to.
TEST_F(LoadSaveTest, LeftoverTemporariesAreRemovedOnlyInsideTheFolder) {
  ASSERT_TRUE(m_program.WriteFile("diary/data/2024/.202401.txt.tavimor-a1B2c3", "cut"));
  ASSERT_TRUE(m_program.WriteFile("elsewhere/.notes.txt.tavimor-backup", "mine"));
  ASSERT_TRUE(m_program.WriteFile("elsewhere/deep/.list.cfg.tavimor-123456", "mine too"));
  ASSERT_EQ(symlink(P("elsewhere").fn_str(), P("diary/data/linked").fn_str()), 0);
  ASSERT_EQ(symlink(P("elsewhere/.notes.txt.tavimor-backup").fn_str(), P("diary/.notes.txt.tavimor-qwerty").fn_str()),
            0);

  LoadSave::RemoveLeftoverTemps(P("diary"));
  EXPECT_FALSE(wxFileExists(P("diary/data/2024/.202401.txt.tavimor-a1B2c3")));
  EXPECT_EQ(m_program.ReadFile("elsewhere/.notes.txt.tavimor-backup"), "mine");
  EXPECT_EQ(m_program.ReadFile("elsewhere/deep/.list.cfg.tavimor-123456"), "mine too");
}

// A working file named beside a file is one the start-up and the archiver know for the program's.
TEST_F(LoadSaveTest, WorkingFilesBesideATargetCarryTheWorkingMark) {
  EXPECT_EQ(LoadSave::WorkingFileBeside("/a/b.txt", "commit_1-new"), "/a/.b.txt.tavimor-commit_1-new");
  EXPECT_EQ(LoadSave::WorkingFileBeside("b.txt", "x"), ".b.txt.tavimor-x");
  const wxString temp = LoadSave::WorkingFileBeside("/a/b.txt", "Ab12Z9");
  EXPECT_TRUE(LoadSave::IsLeftoverTempName(wxFileName(temp).GetFullName()));
  EXPECT_TRUE(wxMatchWild(LoadSave::LeftoverTempPattern(), wxFileName(temp).GetFullName(), false));
  EXPECT_TRUE(wxMatchWild(LoadSave::LeftoverTempPattern(), ".b.txt.tavimor-commit_1-new", false));
}
