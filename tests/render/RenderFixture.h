#pragma once
// Shared set-up of the page-rendering tests: a program folder holding a diary whose settings name
// the interface language, record lines built field by field, and a few small pictures.

#include "render/HtmlWindow.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <initializer_list>
#include <string>
#include <vector>

// A text from UTF-8 bytes, so that expected pages can be written with their Japanese texts.
inline wxString U8(const char* text) { return wxString::FromUTF8(text); }

inline wxArrayString Lines(std::initializer_list<wxString> items) {
  wxArrayString lines;
  for (const wxString& item : items) lines.Add(item);
  return lines;
}

// The fields of a current-format record line; every field is optional.
struct RecordFields {
  wxString id = "1042";
  wxString time = "2019/09/01 (Sun) 15:04:05";
  wxString weather;
  wxString theme;
  wxString diary;
  wxString key;
  wxString position;
  wxString image;
  wxString imageorg;
  wxString hyperlink;
};

inline wxString Record(const RecordFields& f) {
  const wxString bel(wxUniChar(0x0007));
  wxString line = "5" + bel;
  for (const wxString* field : {&f.id, &f.time, &f.weather, &f.theme, &f.diary, &f.key, &f.position,
                                &f.image, &f.imageorg, &f.hyperlink}) {
    line << *field << bel;
  }
  return line;
}

// U+0008, U+000B as texts.
inline wxString BS() { return wxString(wxUniChar(0x0008)); }
inline wxString VT() { return wxString(wxUniChar(0x000B)); }

class RenderTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    SetLanguage("en_US");
  }
  void TearDown() override { wxTranslations::Set(nullptr); }

  // The diary in <program>/kestrum, its settings holding only the interface language.
  void SetLanguage(const std::string& language) {
    m_program.WriteFile("kestrum/kestrum.cfg", "GEN_LANGUAGE=" + language + "\n");
    m_program.WriteFile("current.cfg", std::string(m_program.Abs("kestrum/kestrum.cfg").utf8_str()));
  }

  // Loads the page-rendering catalogue of a language ("ja" or "en") from the program folder.
  void UseCatalogue(const wxString& language) {
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
    translations->SetLanguage(language);
    // The program loads every catalogue of its language; the weather names are the engine's.
    for (const char* domain : {"render", "engine"}) ASSERT_TRUE(translations->AddCatalog(domain)) << language << domain;
  }

  wxString Res(const wxString& relative) const { return m_program.Abs("share/tavimor/res/" + relative); }
  wxString DesignDir() const { return m_program.Abs("share/tavimor/design"); }
  wxString DiaryDir() const { return m_program.Abs("kestrum"); }
  wxString ImageDir(const wxString& year) const { return m_program.Abs("kestrum/data/" + year + "/img"); }

  // Writes a PNG picture of the given size at the absolute path.
  static void WritePicture(const wxString& path, int width, int height) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 120, 40);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
  }
};

// The page-rendering tests with an HTML view in a shown frame of 800 x 700.
class ViewTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(800, 700));
    m_view = new HtmlWindow(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
    m_frame->Show();
    PumpEvents();
  }
  void TearDown() override {
    m_frame->Destroy();
    PumpEvents();
    RenderTest::TearDown();
  }

  wxFrame* m_frame = nullptr;
  HtmlWindow* m_view = nullptr;
};
