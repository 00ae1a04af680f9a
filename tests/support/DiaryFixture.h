#pragma once
// A program folder holding a fresh diary (kestrum/ with its settings, selected in current.cfg),
// with small helpers to build records, list files, settings lines and pictures; DiaryWindowTest
// adds a shown frame that opens the windows under test.

#include "engine/Config.h"
#include "engine/Index.h"
#include "engine/Pictures.h"
#include "engine/RecordFormat.h"
#include "support/Driver.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class DiaryTest : public ProgramFolderTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Config().CreateNewDiary(m_program.Path())); }

  static const char* FiniteList() { return "kestrum/finite_list.cfg"; }
  static const char* KeywordList() { return "kestrum/keyword_list.cfg"; }

  // Path relative to the diary folder (kestrum/...).
  wxString DiaryPath(const wxString& relative) const { return m_program.Abs("kestrum/" + relative); }

  static wxArrayString KeyLines(const wxString& id, const wxString& time, const wxString& diary = "text",
                                const wxString& weather = "Sun", const wxString& keywords = "",
                                const wxString& image = "", const wxString& imageorg = "") {
    wxArrayString lines;
    lines.Add("Tavimor_Id=" + id);
    lines.Add("Tavimor_Time=" + time);
    lines.Add("Tavimor_Weather=" + weather);
    lines.Add("Tavimor_Theme=theme");
    lines.Add("Tavimor_Diary=" + diary);
    lines.Add("Tavimor_Keyword=" + keywords);
    lines.Add("Tavimor_Position=L");
    lines.Add("Tavimor_Imagelin=" + image);
    lines.Add("Tavimor_Imageorg=" + imageorg);
    lines.Add("Tavimor_Hyperlink=");
    return lines;
  }

  static wxString Line(const wxString& id, const wxString& time, const wxString& diary = "text",
                       const wxString& weather = "Sun", const wxString& keywords = "",
                       const wxString& image = "", const wxString& imageorg = "") {
    return Config().MakeRecordLine(KeyLines(id, time, diary, weather, keywords, image, imageorg));
  }

  // A picture of the given size written with wxImage in the format of the extension.
  static bool MakePicture(const wxString& path, int width, int height) {
    wxImage image(width, height);
    if (!image.IsOk()) return false;
    image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    const wxString ext = path.AfterLast('.').Lower();
    const wxBitmapType type = ext == "png" ? wxBITMAP_TYPE_PNG
                              : ext == "bmp" ? wxBITMAP_TYPE_BMP
                              : ext == "tif" ? wxBITMAP_TYPE_TIFF
                                             : wxBITMAP_TYPE_JPEG;
    return image.SaveFile(path, type);
  }

  // The whole size of a stored picture (a wxImage load comes back no larger than a page shows).
  static wxSize PictureSize(const wxString& path) { return pictures::PictureSize(path); }

  // Stores a record of the given time with the given keywords through the facade.
  void AddRecord(const wxString& time, const std::vector<wxString>& keywords) {
    wxString field;
    for (const wxString& keyword : keywords) field << keyword << record::kItemEnd;
    wxArrayString keyLines;
    keyLines.Add("Tavimor_Time=" + time);
    keyLines.Add("Tavimor_Theme=theme");
    keyLines.Add("Tavimor_Diary=text");
    keyLines.Add("Tavimor_Keyword=" + field);
    ASSERT_FALSE(Index().AppendRecord(keyLines).empty()) << time.utf8_str().data();
  }

  // The folders of the diary folder whose names match the pattern (staging folders left behind).
  wxArrayString DiaryFolders(const wxString& pattern) const { return FoldersIn(m_program.Abs("kestrum"), pattern); }

  // Makes the file unwritable whoever runs the test: a folder takes its name.
  void BlockFile(const char* relative) {
    wxRemoveFile(m_program.Abs(relative));
    ASSERT_TRUE(wxMkdir(m_program.Abs(relative)));
  }
  void UnblockFile(const char* relative) { wxRmdir(m_program.Abs(relative)); }
};

// A diary and a shown frame that opens the window under test, as a window of the program would.
class DiaryWindowTest : public DiaryTest {
 protected:
  CallerFrame m_caller;
  wxFrame* m_frame = m_caller.frame;
};

// The record marks and, place for place, the readable characters that stand for them in test texts.
constexpr std::string_view kRecordMarks = "\x07\x08\x0b";
constexpr std::string_view kReadableMarks = "|~^";

// `text` with each character of `from` replaced by the character in the same place of `to`.
inline std::string Swapped(std::string text, std::string_view from, std::string_view to) {
  for (char& c : text)
    if (const size_t at = from.find(c); at != std::string_view::npos) c = to[at];
  return text;
}

// Bytes with the record marks written readably: '|' for U+0007, '~' for U+0008, '^' for U+000B.
inline std::string Bytes(const std::string& text) { return Swapped(text, kReadableMarks, kRecordMarks); }

// The same as a text (a record line as the windows hold it).
inline wxString RecordText(const std::string& readable) { return wxString::FromUTF8(Bytes(readable)); }

// The other way: bytes (a month file as read) or a text with its record marks written readably.
inline std::string Readable(const std::string& bytes) { return Swapped(bytes, kRecordMarks, kReadableMarks); }
inline std::string Readable(const wxString& text) { return Readable(std::string(text.utf8_str())); }

// One line of Lines: a literal, read as UTF-8, or a text. Not explicit, so that a list can mix both.
struct LineItem {
  LineItem(const char* utf8) : text(wxString::FromUTF8(utf8)) {}
  LineItem(const wxString& line) : text(line) {}
  wxString text;
};

inline wxArrayString Lines(std::initializer_list<LineItem> items) {
  wxArrayString lines;
  for (const LineItem& item : items) lines.Add(item.text);
  return lines;
}

// Stores these "KEY=value" lines into the open diary's settings file, as the windows do.
inline void StoreSettings(std::initializer_list<LineItem> lines) { ASSERT_TRUE(Index().SaveSettings(Lines(lines))); }
