// The English catalogue: the keys stay the program's texts as they were, while English users read
// corrected English.

#include "app/Catalogues.h"
#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

namespace {

class EnglishTextsTest : public ProgramFolderTest {
 protected:
  void TearDown() override { wxTranslations::Set(nullptr); }
  bool Install(const char* language) {
    return InstallCatalogues(m_program.Abs("share/tavimor/locale"), language);
  }
};

// Key (the program's own text) and what an English user reads; one row per kind of mistake.
const std::pair<const char*, const char*> kCorrected[] = {
    {"Infomation", "Information"},
    {"Gri Text File List", "Grid Text File List"},
    {"Grid Text Filer", "Grid Text File"},
    {"Select the existed backup filder. (select /backup)", "Select an existing backup folder (such as .../backup)."},
    {"*** Thank you for your using this software. ***", "*** Thank you for using this software. ***"},
    {"Please enter again to confirmation.", "Please enter it again to confirm it."},
    // A menu path that exists: Environment > Setting.
    {"The backup folder is not set.\n\n[Setting]-[Change the setting]-[General] Please set your folder.",
     "The backup folder is not set.\n\nPlease set it in [Environment]-[Setting]-[General]."},
};

}  // namespace

TEST_F(EnglishTextsTest, EnglishCatalogueCorrectsTheTextsWhileTheKeysStay) {
  ASSERT_TRUE(Install("en_GB"));
  for (const auto& [key, english] : kCorrected) EXPECT_EQ(wxGetTranslation(key), english) << key;

  // The greeting of the first start names a menu path that exists and reads as English.
  const wxString greeting = wxGetTranslation(
      "If you are new user, You can use it at continuance.\nWhen you change the preservation place of the diary "
      "\nin new one, or when past diary data exist,\nyou choose [setting], and change folder.\nThe preservation "
      "places of the current diary are\nas follows.\n");
  EXPECT_NE(greeting.Find("[Environment]-[Setting]"), wxNOT_FOUND) << greeting;
  EXPECT_EQ(greeting.Find("continuance"), wxNOT_FOUND) << greeting;

  // The Japanese catalogue knows the same keys: no key was changed to correct its English.
  ASSERT_TRUE(Install("ja_JP"));
  for (const auto& [key, english] : kCorrected) EXPECT_NE(wxGetTranslation(key), key) << key;
}

TEST_F(EnglishTextsTest, TheMainFrameReadsCorrectedEnglish) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  wxArrayString changes;
  changes.Add("GEN_GET_INFO=NO");
  ASSERT_TRUE(index.SaveSettings(changes));
  ASSERT_TRUE(Install("en_GB"));
  auto* frame = new PA_TavimorMain(nullptr);
  EXPECT_EQ(frame->GetMenuBar()->GetLabel(PA_TavimorMain::ID_MENUITEM_INFORMATION), "Information");
  EXPECT_EQ(frame->m_toolBar->GetToolShortHelp(PA_TavimorMain::ID_TOOL_GRID_TEXT_FILE_LIST), "Grid Text File List");
  frame->Destroy();
  PumpEvents();
}
