// The export's and the import's file choosers: GTK's own, run for real and worked as a user works
// them in each language, on a folder of the user's files in mixed case and one without a dot; the
// name a typed export name is written under.

#include "ExchangeFixture.h"
#include "exchange/ExportFileTypes.h"
#include "exchange/KestrumExport.h"
#include "exchange/KestrumInport.h"
#include "support/Driver.h"
#include "support/ShownChooser.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <string>

namespace {

// A name typed without an extension takes that of the type chosen in the chooser, or the format's
// own under every file; a name the user gave an extension keeps it, whatever the type.
TEST(ExportFileNameTest, ANameWithoutAnExtensionTakesTheChosenTypesOne) {
  const struct {
    const char* why;
    const char* typed;
    const char* format;
    int chosenType;
    const char* written;
  } cases[] = {
      {"the format's own type, offered first", "/home/u/diary", "Simple-1", 0, "/home/u/diary.txt"},
      {"an HTML export", "/home/u/diary", "HTML", 0, "/home/u/diary.htm"},
      {"an XML export", "/home/u/diary", "XML", 0, "/home/u/diary.xml"},
      {"another type chosen: its extension", "/home/u/diary", "Simple-1", 2, "/home/u/diary.xml"},
      {"every file chosen: the format's own", "/home/u/diary", "HTML", 3, "/home/u/diary.htm"},
      {"an extension typed is kept", "/home/u/diary.log", "HTML", 0, "/home/u/diary.log"},
      {"in any case, whatever the type", "/home/u/diary.TXT", "XML", 0, "/home/u/diary.TXT"},
      {"a folder's dot is not the name's", "/home/u/notes.2024/diary", "Tavimor-Format", 0,
       "/home/u/notes.2024/diary.txt"},
      {"a Japanese name", "/home/u/日記", "Simple-2", 0, "/home/u/日記.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ExportPathWithExtension(wxString::FromUTF8(c.typed), c.format, c.chosenType).utf8_string(), c.written);
  }
}

class ExchangeChoosersTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    PinTimeZone();
    DiaryWindowTest::SetUp();
  }
  // A folder of the user's files, made for the test.
  wxString UsersFiles(const wxString& name) {
    const wxString folder = m_program.Abs(name);
    EXPECT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    EXPECT_TRUE(UsersFolder::WriteInto(folder));
    return folder;
  }
  static wxArrayString FilesIn(const wxString& folder) {
    wxArrayString names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
      names.Add(name);
    names.Sort();
    return names;
  }
  static wxArrayString With(wxArrayString names, const wxString& name) {
    names.Add(name);
    names.Sort();
    return names;
  }
  static const ChooserEntryNames& NamesIn(const std::string& language) {
    for (const ChooserEntryNames& names : kChooserEntryNames)
      if (names.language == language) return names;
    return kChooserEntryNames[0];
  }
};

// The export's save chooser lists each type's files in any letter case ("PAGE.HTM", "DIARY.TXT",
// "Export.XML") and every file the names without a dot; the name typed is written with the
// extension of the type chosen, or as typed when it has one. The import's chooser, in the same
// language, then lists an export "diary" written as "diary.txt" under its text entry, among the
// texts of any case, and reads it.
TEST_F(ExchangeChoosersTest, AnExportNamedInTheChooserIsWrittenWithItsTypesExtensionAndTheImportListsIt) {
  const struct {
    const char* why;
    const char* language;
    const char* ChooserEntryNames::*typeChosen;
    wxArrayString (*typeLists)();
    const char* typed;
    const char* written;
  } cases[] = {
      {"the format's own type", "en", &ChooserEntryNames::text, &UsersFolder::Texts, "diary", "diary.txt"},
      {"the format's own type, a Japanese name", "ja", &ChooserEntryNames::text, &UsersFolder::Texts, "日記",
       "日記.txt"},
      {"another type chosen", "en", &ChooserEntryNames::xml, &UsersFolder::Xmls, "diary", "diary.xml"},
      {"an extension typed", "ja", &ChooserEntryNames::xml, &UsersFolder::Xmls, "diary.log", "diary.log"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.why) + " (" + c.language + ")");
    const InterfaceLanguage language(m_program.Abs("share/tavimor/locale"), c.language);
    const ChooserEntryNames& names = NamesIn(c.language);
    const wxString folder = UsersFiles(wxString::Format("mine%d", ++run));
    const wxString written = wxString::FromUTF8(c.written);

    auto* exporter = new KestrumExport(Records({Rec{}}), m_frame, -1);
    exporter->Show();
    WithShownChooser([&] { Press(exporter, "ID_BUTTON_OK"); },
                     [&](ShownChooser& chooser) {
                       const bool shown = CheckChooserEntries(
                           chooser, folder,
                           {{"HTML pages in any case", wxString::FromUTF8(names.htm), UsersFolder::Htms()},
                            {"every file, also one without a dot", wxString::FromUTF8(names.all), UsersFolder::All()},
                            {"XML files in any case", wxString::FromUTF8(names.xml), UsersFolder::Xmls()},
                            {"texts in any case", wxString::FromUTF8(names.text), UsersFolder::Texts()},
                            {"the type the user saves under", wxString::FromUTF8(names.*c.typeChosen), c.typeLists()}});
                       if (shown) {
                         EXPECT_TRUE(chooser.SaveAs(wxString::FromUTF8(c.typed)));
                       }
                     });
    EXPECT_TRUE(exporter->m_exported);
    EXPECT_EQ(wxJoin(FilesIn(folder), ' ').utf8_string(), wxJoin(With(UsersFolder::All(), written), ' ').utf8_string())
        << "nothing else written";
    exporter->Destroy();
    PumpEvents();

    if (!written.EndsWith(".txt")) continue;
    auto* importer = new KestrumInport(m_frame, -1);
    importer->Show();
    CheckChooser([&] { Press(importer, "ID_BUTTON3"); }, folder,
                 {{"every file, also one without a dot", wxString::FromUTF8(names.all), With(UsersFolder::All(), written)},
                  {"texts in any case, the export among them", wxString::FromUTF8(names.text),
                   With(UsersFolder::Texts(), written)}},
                 written);
    EXPECT_TRUE(WaitUntil([&] { return Named<wxTextCtrl>(importer, "ID_TEXTCTRL2")->GetValue() == folder + "/" + written; }));
    EXPECT_TRUE(Named<wxTextCtrl>(importer, "ID_TEXTCTRL_INPUTDATA")->GetValue().Contains("AB")) << "the export read";
    importer->Destroy();
    PumpEvents();
  }
}

}  // namespace
