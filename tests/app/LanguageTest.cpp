// The language dialog (list from the installed catalogue folders, the code handed back) and the
// main frame's "Select Language" command.

#include "AppDialogs.h"

#include "app/Catalogues.h"
#include "app/KestrumLanguage.h"
#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "support/ProgramFolder.h"
#include "support/ScopedEnv.h"
#include "support/Seams.h"
#include "viewers/PagePrinter.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>
#include <wx/translation.h>

namespace {

class LanguageTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    // Catalogue folders besides en and ja, and a file that only bears a language's folder name.
    for (const char* folder : {"fr", "nl", "pt", "id"})
      ASSERT_TRUE(wxFileName::Mkdir(m_program.Abs(wxString("share/tavimor/locale/") + folder)));
    ASSERT_TRUE(m_program.WriteFile("share/tavimor/locale/de", "not a folder"));
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }
  PA_TavimorMain* OpenFrame() {
    Index index;
    EXPECT_TRUE(index.CreateNewDiary(m_program.Path()));
    wxArrayString changes;
    changes.Add("GEN_LANGUAGE=en_GB");
    changes.Add("GEN_GET_INFO=NO");
    EXPECT_TRUE(index.SaveSettings(changes));
    m_frame = new PA_TavimorMain(nullptr);
    return m_frame;
  }

  PA_TavimorMain* m_frame = nullptr;
};

}  // namespace

TEST(LanguageCodeForm, OnlyLettersWithAnOptionalRegionCount) {
  for (const char* good : {"ja", "ja_JP", "en_GB", "zh_CN", "English"}) EXPECT_TRUE(IsLanguageCodeForm(good)) << good;
  for (const char* bad : {"", "_", "ja_", "_JP", "ja_JP_x", "../ja", "ja/JP", "ja JP", "ja-JP", "j1"})
    EXPECT_FALSE(IsLanguageCodeForm(bad)) << bad;
}

TEST(LanguageTable, HoldsSixtyFourEntriesWhoseFolderIsTheCodeBeforeTheUnderscore) {
  ASSERT_EQ(KestrumLanguage::LanguageCount(), 64u);
  std::map<wxString, wxString> byName;
  for (size_t i = 0; i < KestrumLanguage::LanguageCount(); ++i) {
    EXPECT_TRUE(IsLanguageCodeForm(KestrumLanguage::LanguageLocale(i))) << KestrumLanguage::LanguageLocale(i);
    byName[KestrumLanguage::LanguageName(i)] = KestrumLanguage::LanguageLocale(i);
  }
  EXPECT_EQ(byName["English"], "en_GB");
  EXPECT_EQ(byName["Dutch"], "nl_BE");
  EXPECT_EQ(byName[wxString::FromUTF8("Bokmål")], "nb_NO");
  EXPECT_EQ(byName["Nynorsk"], "nn_NO");
  EXPECT_EQ(byName["Kurdish"], "ku_TR");
  EXPECT_EQ(byName["Chinese (Simplified)"], "zh_CN");
}

TEST_F(LanguageTest, ListsOnlyInstalledCatalogueFoldersInTableOrder) {
  KestrumLanguage dialog(nullptr);
  const wxArrayString listed = dialog.m_languageList->GetStrings();
  const std::vector<wxString> expected = {"English", "French", "Indonesian", "Japanese", "Dutch", "Portuguese"};
  EXPECT_EQ(std::vector<wxString>(listed.begin(), listed.end()), expected);
  EXPECT_FALSE(dialog.m_chosen);
  EXPECT_EQ(dialog.GetTitle(), "Locale");
}

// The dialog opens with the entry of the first language the system asks for that the list holds,
// a language known by its part before "_" (the catalogue folder's name): "pt_BR" is Portuguese's
// entry, which hands back its own code; with none of them listed, the first entry.
TEST_F(LanguageTest, OpensWithTheEntryOfTheSystemsLanguageChosen) {
  const struct {
    const char* system;  // LANGUAGE, the languages of the system in order
    int entry;
    const char* result;
  } cases[] = {
      {"pt_BR", 5, "pt_PT"}, {"de:nl", 4, "nl_BE"}, {"id", 2, "id_ID"}, {"de", 0, "en_GB"}, {"fr_CA", 1, "fr_FR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    const ScopedEnv system("LANGUAGE", c.system);
    KestrumLanguage dialog(nullptr);
    EXPECT_EQ(dialog.m_languageList->GetSelection(), c.entry);
    EXPECT_EQ(dialog.m_result, c.result);
    EXPECT_FALSE(dialog.m_chosen);
    Press(dialog.m_okButton);
    EXPECT_TRUE(dialog.m_chosen);
    EXPECT_EQ(dialog.m_result, c.result) << "OK at once takes the entry chosen";
  }
}

TEST_F(LanguageTest, HandsBackTheCodeOfTheLastSelection) {
  struct Case {
    std::vector<wxString> selected;
    enum { kOK, kCancel, kDoubleClick } end;
    bool chosen;
    const char* result;
  };
  const ScopedEnv system("LANGUAGE", "nl");
  const Case cases[] = {
      {{}, Case::kOK, true, "nl_BE"},  // the system's language, chosen as the dialog opens
      {{"English"}, Case::kOK, true, "en_GB"},
      {{"French", "Dutch"}, Case::kOK, true, "nl_BE"},
      {{"Indonesian"}, Case::kOK, true, "id_ID"},
      {{"French"}, Case::kCancel, false, nullptr},
      {{"Portuguese"}, Case::kDoubleClick, true, "pt_PT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.empty() ? wxString("(none)") : c.selected.back());
    KestrumLanguage dialog(nullptr);
    for (size_t i = 0; i < c.selected.size(); ++i) {
      const bool last = i + 1 == c.selected.size();
      ASSERT_TRUE(PickLanguage(&dialog, c.selected[i], last && c.end == Case::kDoubleClick));
    }
    if (c.end == Case::kOK) Press(dialog.m_okButton);
    if (c.end == Case::kCancel) Press(dialog.m_cancelButton);
    EXPECT_EQ(dialog.m_chosen, c.chosen);
    if (c.result) {
      EXPECT_EQ(dialog.m_result, c.result);
    }
  }
}

TEST_F(LanguageTest, TranslatedNamesStillYieldTheirCodes) {
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
  KestrumLanguage dialog(nullptr);
  EXPECT_EQ(dialog.m_languageList->GetString(0), wxString::FromUTF8("英語"));
  EXPECT_EQ(dialog.m_languageList->GetString(3), wxString::FromUTF8("日本語"));
  ASSERT_TRUE(PickLanguage(&dialog, wxString::FromUTF8("英語")));
  EXPECT_EQ(dialog.m_result, "en_GB");
  ASSERT_TRUE(PickLanguage(&dialog, wxString::FromUTF8("日本語")));
  EXPECT_EQ(dialog.m_result, "ja_JP");
  dialog.LocaleOfLanguage("English");  // the untranslated name is no listed name
  EXPECT_EQ(dialog.m_result, "ja_JP");
}

TEST_F(LanguageTest, SelectLanguageStoresTheChoiceForTheNextStart) {
  OpenFrame();
  const wxString startStatus = m_frame->m_statusBar->GetStatusText(0);

  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SELECT_LANGUAGE),
                AnswerLanguage({"French"}, false));
  EXPECT_EQ(Index().GetLanguage(), "en_GB");
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), startStatus);

  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SELECT_LANGUAGE),
                AnswerLanguage({"French"}, true));
  EXPECT_EQ(Index().GetLanguage(), "fr_FR");
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), "Please restart");
  EXPECT_EQ(m_frame->GetTitle(), "Tavimor Diary");  // the running program keeps its language

  // From the menu the dialog opens on the diary's own language, whatever the system's: OK at once
  // keeps it.
  const ScopedEnv system("LANGUAGE", "nl");
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SELECT_LANGUAGE), AnswerLanguage({}, true));
  EXPECT_EQ(Index().GetLanguage(), "fr_FR");
}

TEST_F(LanguageTest, SelectLanguageDoesNothingWithoutCurrentCfg) {
  OpenFrame();
  ASSERT_TRUE(wxRemoveFile(m_program.Abs("current.cfg")));
  const wxString status = m_frame->m_statusBar->GetStatusText(0);
  EXPECT_NO_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SELECT_LANGUAGE));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), status);
}

TEST_F(LanguageTest, SelectLanguageThatCannotBeStoredSaysSoInsteadOfAskingForARestart) {
  OpenFrame();
  // current.cfg is there, but the settings file it names is not, so nothing can be stored.
  ASSERT_TRUE(m_program.WriteFile("current.cfg", m_program.Abs("gone/kestrum/kestrum.cfg").ToStdString() + "\n"));
  const wxString status = m_frame->m_statusBar->GetStatusText(0);
  std::vector<ShownBox> box;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_SELECT_LANGUAGE),
                AnswerLanguage({"French"}, true), ExpectMessage(&box));
  EXPECT_EQ(ShownText(box), "The language could not be stored.|" + m_frame->GetTitle());
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), status);
}

// In Japanese the print preview's own texts (the toolkit's) are Japanese too: its Close button, the
// page it tells in its status bar and its title, from the toolkit's catalogue loaded beside the
// program's.
TEST_F(LanguageTest, ThePrintPreviewSpeaksTheDiarysLanguage) {
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
  owner->Show();
  std::unique_ptr<PagePrinter> printer = MakePagePrinter("Print diary", owner);
  printer->PreviewPage("<html><body>one page</body></html>", wxEmptyString);
  wxPreviewFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
  ASSERT_TRUE(preview);
  auto* close = dynamic_cast<wxButton*>(preview->FindWindow(wxID_PREVIEW_CLOSE));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->GetLabel(), wxString::FromUTF8("閉じる (&C)"));
  EXPECT_EQ(preview->GetTitle(), wxString::FromUTF8("owner - 印刷プレビュー"));
  // The page is told once it is drawn.
  EXPECT_TRUE(WaitUntil([&] { return preview->GetStatusBar() && !preview->GetStatusBar()->GetStatusText().empty(); }));
  EXPECT_EQ(preview->GetStatusBar()->GetStatusText(), wxString::FromUTF8("1ページ (1ページ中)"));
  preview->Close(true);
  owner->Destroy();
  PumpEvents();
}
