/*
 * DiaryTest creates a new diary in the program folder before each test, so its helpers always work
 * against a diary that exists. KeyLines builds the key lines of one record, Line turns them into a
 * record line through Config, and MakePicture and PictureSize write test pictures and read their
 * sizes back. Lines builds a string array from literals.
 */
#pragma once
// A program folder holding a fresh diary (kestrum/ with its settings, selected in current.cfg),
// with small helpers to build records and pictures for the record-store tests.

#include "engine/Config.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

#include <string>

class DiaryTest : public ProgramFolderTest {
 protected:
  // A failed assertion here stops the test before its body runs.
  void SetUp() override { ASSERT_TRUE(Config().CreateNewDiary(m_program.Path())); }

  // Path relative to the diary folder (kestrum/...).
  wxString DiaryPath(const wxString& relative) const { return m_program.Abs("kestrum/" + relative); }

  // Ten lines come out in a fixed order; theme, position and hyperlink never vary. Omitted
  // keywords and images give empty values, so KeyLines("1", "t") holds "Tavimor_Keyword=" with
  // nothing after it.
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
    // Fills the whole image with one flat colour.
    image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
    // Creates every missing parent folder; a failure here shows up as SaveFile's false.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    // With no '.', AfterLast returns the whole path, so "pic" falls through to JPEG.
    const wxString ext = path.AfterLast('.').Lower();
    // Any other extension, "jpg" included, is written as JPEG.
    const wxBitmapType type = ext == "png" ? wxBITMAP_TYPE_PNG
                              : ext == "bmp" ? wxBITMAP_TYPE_BMP
                              : ext == "tif" ? wxBITMAP_TYPE_TIFF
                                             : wxBITMAP_TYPE_JPEG;
    return image.SaveFile(path, type);
  }

  static wxSize PictureSize(const wxString& path) {
    wxImage image;
    // A missing or unloadable file reads as 0 by 0.
    if (!wxFileName::FileExists(path) || !image.LoadFile(path)) return wxSize(0, 0);
    return image.GetSize();
  }
};

inline wxArrayString Lines(std::initializer_list<const char*> texts) {
  wxArrayString lines;
  // Each literal is read as UTF-8, so non-ASCII test text keeps its characters.
  for (const char* text : texts) lines.Add(wxString::FromUTF8(text));
  return lines;
}
