// The start-up check of the diary location, with its message boxes and file dialog answered
// under wxTEST_DIALOG.

#include "app/DiaryCommands.h"
#include "engine/Index.h"
#include "support/CommonDialogs.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/translation.h>

#include <memory>
#include <vector>

namespace {

// The lost-location box text, compared whole because SetUp leaves no catalogue loaded, so messages
// stay in their untranslated English form.
const char kLostMessage[] = "Location of the diary data cannot be determined.\nPlease specify the folder of the diary.";
// First line of the greeting shown after a new diary is made; a failure box must not begin with
// it.
const char kWelcomeStart[] = "If you are new user, You can use it at continuance.\n";

class StartCheckTest : public ProgramFolderTest {
 protected:
  // No catalogue is active during a test; TearDown clears it again, so the Japanese catalogue
  // loaded in MessagesFollowTheCatalogue cannot reach the next test.
  void SetUp() override { wxTranslations::Set(nullptr); }
  void TearDown() override { wxTranslations::Set(nullptr); }
  // Absolute path of a name relative to the test's program folder.
  wxString P(const char* relative) const { return m_program.Abs(relative); }
  // Bytes of current.cfg, which holds the path of the settings file in use.
  std::string Current() const { return m_program.ReadFile("current.cfg"); }
  // An ASSERT inside a void helper returns only from the helper, so a failed write here does not
  // stop the calling test.
  void SetCurrent(const wxString& line) { ASSERT_TRUE(m_program.WriteFile("current.cfg", std::string(line.utf8_str()))); }

  // The check as the start runs it, on an index of the program folder.
  static bool Check() {
    // Index instances share what the check stored: the tests read its outcome afterwards through a
    // new Index().
    Index index;
    // True only when the check made a new diary; adopting, recovering or failing all give false.
    return CheckDiaryLocation(index);
  }

  // Recorders handed as raw pointers to ExpectMessage and ExpectFile, which add each box or file
  // dialog they answer.
  std::shared_ptr<std::vector<ShownBox>> boxes = std::make_shared<std::vector<ShownBox>>();
  std::shared_ptr<std::vector<ShownFileDialog>> fileDialogs = std::make_shared<std::vector<ShownFileDialog>>();
};

}  // namespace

TEST_F(StartCheckTest, FirstStartCreatesTheDiaryAndGreets) {
  bool created = false;
  // Without Optional the greeting box must appear, or the expectation fails.
  wxTEST_DIALOG(created = Check(), ExpectMessage(boxes.get()));
  EXPECT_TRUE(created);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ((*boxes)[0].message,
            "If you are new user, You can use it at continuance.\nWhen you change the preservation place of the diary "
            "\nin new one, or when past diary data exist,\nyou choose [setting], and change folder.\nThe preservation "
            "places of the current diary are\nas follows.\n" +
                m_program.Path());
  EXPECT_EQ((*boxes)[0].caption, "*** Thank you for your using this software. ***");

  for (const char* folder : {"kestrum", "kestrum/data", "kestrum/img"}) EXPECT_TRUE(wxDirExists(P(folder))) << folder;
  // current.cfg holds the absolute settings path exactly, with no trailing newline.
  EXPECT_EQ(Current(), std::string(P("kestrum/kestrum.cfg").utf8_str()));
  // A new diary gets 120 default settings.
  EXPECT_EQ(Index().LoadSettings().size(), 120u);
  // 23 bytes cover "# " (2), the two UTF-8 characters (6), " GEN_" (5), the newline (1) and
  // "GEN_DIARY" (9).
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg").substr(0, 23), "# 一般 GEN_\nGEN_DIARY");

  // The next start finds it: nothing shown, nothing written.
  const std::string settings = m_program.ReadFile("kestrum/kestrum.cfg");
  boxes->clear();
  // Optional lets the check show nothing; if a box did appear it would be recorded and caught by
  // the empty check below.
  wxTEST_DIALOG(created = Check(), ExpectMessage(boxes.get()).Optional());
  EXPECT_FALSE(created);
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), settings);
  EXPECT_EQ(Current(), std::string(P("kestrum/kestrum.cfg").utf8_str()));
  EXPECT_TRUE(boxes->empty());
}

TEST_F(StartCheckTest, FirstStartAdoptsADiaryInTheProgramFolder) {
  // A settings file already in the program folder's kestrum is adopted as it stands: no greeting,
  // and no data folder is made.
  ASSERT_TRUE(m_program.WriteFile("kestrum/kestrum.cfg", "GEN_DIARY_ID=20100901_000000\n"));
  bool created = true;
  wxTEST_DIALOG(created = Check(), ExpectMessage(boxes.get()).Optional());
  EXPECT_FALSE(created);
  EXPECT_EQ(Current(), std::string(P("kestrum/kestrum.cfg").utf8_str()));
  EXPECT_EQ(m_program.ReadFile("kestrum/kestrum.cfg"), "GEN_DIARY_ID=20100901_000000\n");
  EXPECT_TRUE(boxes->empty());
  EXPECT_FALSE(m_program.Exists("kestrum/data"));
}

TEST_F(StartCheckTest, FirstStartThatCannotCreateNamesTheFolder) {
  // A file where the diary folder should be: nothing can be made there.
  ASSERT_TRUE(m_program.WriteFile("kestrum", "in the way"));
  bool created = true;
  wxTEST_DIALOG(created = Check(), ExpectMessage(boxes.get()));
  EXPECT_FALSE(created);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_NE((*boxes)[0].message.Find(P("kestrum")), wxNOT_FOUND) << (*boxes)[0].message;
  EXPECT_FALSE((*boxes)[0].message.StartsWith(kWelcomeStart));
  EXPECT_EQ((*boxes)[0].caption, "Tavimor");
  // On failure no current.cfg is written.
  EXPECT_FALSE(m_program.Exists("current.cfg"));
}

TEST_F(StartCheckTest, LostLocationAnsweredWithASettingsFile) {
  // current.cfg names a settings file that does not exist, which makes the location lost.
  SetCurrent(P("gone/kestrum/kestrum.cfg"));
  ASSERT_TRUE(m_program.WriteFile("moved/kestrum/kestrum.cfg", "GEN_DIARY_ID=20100901_000000\n"));
  bool created = true;
  // Answered in order: the lost-location box first, then the file dialog, confirmed with OK on the
  // chosen path.
  wxTEST_DIALOG(created = Check(), ExpectMessage(boxes.get()),
                ExpectFile(P("moved/kestrum/kestrum.cfg"), wxID_OK, fileDialogs.get()));
  EXPECT_FALSE(created);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ((*boxes)[0].message, kLostMessage);
  EXPECT_EQ((*boxes)[0].caption, "Tavimor");
  ASSERT_EQ(fileDialogs->size(), 1u);
  EXPECT_EQ((*fileDialogs)[0].message, "Select a different setting that existed (Please select the \"kestrum.cfg\")");
  // The bracketed letter pairs make the kestrum.cfg and *.cfg filters match any case of the name.
  EXPECT_EQ((*fileDialogs)[0].wildcard,
            "kestrum config file (kestrum.cfg)|[kK][eE][sS][tT][rR][uU][mM].[cC][fF][gG]|Config files (*.cfg)|*.[cC][fF][gG]|"
            "ALL file (*.*)|*");
  EXPECT_TRUE((*fileDialogs)[0].style & wxFD_OPEN);
  EXPECT_EQ(Current(), std::string(P("moved/kestrum/kestrum.cfg").utf8_str()));
  // The diary folder becomes the folder that holds the chosen file.
  EXPECT_EQ(Index().m_diaryDir, P("moved/kestrum"));

  // A settings file under another name is accepted when it holds a diary id.
  SetCurrent(P("gone/kestrum/kestrum.cfg"));
  // Accepted for its GEN_DIARY_ID line; the diary folder is then a sibling kestrum of the file's
  // folder, so x/y/other.cfg gives x/kestrum.
  ASSERT_TRUE(m_program.WriteFile("x/y/other.cfg", "# settings\nGEN_DIARY_ID=20190912_134501\n"));
  wxTEST_DIALOG(Check(), ExpectMessage(boxes.get()), ExpectFile(P("x/y/other.cfg"), wxID_OK, fileDialogs.get()));
  EXPECT_EQ(Current(), std::string(P("x/y/other.cfg").utf8_str()));
  EXPECT_EQ(Index().m_diaryDir, P("x/kestrum"));
}

TEST_F(StartCheckTest, LostLocationAnsweredWithAWrongFileChangesNothing) {
  const wxString lost = P("gone/kestrum/kestrum.cfg");
  SetCurrent(lost);
  // It has a GEN_DIARY_NAME line but no GEN_DIARY_ID, so it is refused and a second box names the
  // file.
  ASSERT_TRUE(m_program.WriteFile("notes/todo.txt", "buy milk\nGEN_DIARY_NAME=x\n"));
  wxTEST_DIALOG(Check(), ExpectMessage(boxes.get()), ExpectFile(P("notes/todo.txt"), wxID_OK, fileDialogs.get()),
                ExpectMessage(boxes.get()));
  ASSERT_EQ(boxes->size(), 2u);
  EXPECT_EQ((*boxes)[0].message, kLostMessage);
  EXPECT_NE((*boxes)[1].message.Find(P("notes/todo.txt")), wxNOT_FOUND) << (*boxes)[1].message;
  EXPECT_EQ((*boxes)[1].caption, "Tavimor");
  EXPECT_EQ(Current(), std::string(lost.utf8_str()));
  EXPECT_EQ(m_program.ReadFile("notes/todo.txt"), "buy milk\nGEN_DIARY_NAME=x\n");

  // A large file is no settings file, whatever it holds.
  boxes->clear();
  // 1100 KiB of padding after the id line; the file is refused by its size even though it holds an
  // id.
  ASSERT_TRUE(m_program.WriteFile("big/huge.bin", "GEN_DIARY_ID=1\n" + std::string(1100 * 1024, 'x')));
  wxTEST_DIALOG(Check(), ExpectMessage(boxes.get()), ExpectFile(P("big/huge.bin"), wxID_OK, fileDialogs.get()),
                ExpectMessage(boxes.get()));
  ASSERT_EQ(boxes->size(), 2u);
  EXPECT_NE((*boxes)[1].message.Find(P("big/huge.bin")), wxNOT_FOUND) << (*boxes)[1].message;
  EXPECT_EQ(Current(), std::string(lost.utf8_str()));

  // A path where no file exists: nothing changes, nothing more is shown.
  boxes->clear();
  // A single ExpectMessage: a chosen path with no file behind it brings no second box.
  wxTEST_DIALOG(Check(), ExpectMessage(boxes.get()), ExpectFile(P("notes/none.cfg"), wxID_OK, fileDialogs.get()));
  EXPECT_EQ(boxes->size(), 1u);
  EXPECT_EQ(Current(), std::string(lost.utf8_str()));
}

TEST_F(StartCheckTest, LostLocationCancelledChangesNothing) {
  SetCurrent("");  // an empty current.cfg counts as a lost location too
  bool created = true;
  // Cancel returns an empty path, and nothing is changed or created.
  wxTEST_DIALOG(created = Check(), ExpectMessage(boxes.get()), ExpectFile("", wxID_CANCEL, fileDialogs.get()));
  EXPECT_FALSE(created);
  EXPECT_EQ(Current(), "");
  EXPECT_FALSE(m_program.Exists("kestrum"));
  // The run goes on with the program folder's diary paths and the default settings.
  EXPECT_EQ(Index().m_diaryDir, P("kestrum"));
  // The default settings give ja_JP.
  EXPECT_EQ(Index().GetLanguage(), "ja_JP");
}

TEST_F(StartCheckTest, MessagesFollowTheCatalogue) {
  // wxTranslations::Set takes ownership, so TearDown's Set(nullptr) deletes this object.
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  translations->SetLanguage("ja");
  // The catalogue is looked up under the program folder's share tree.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(P("share/tavimor/locale"));
  {
    // wxLogNull mutes wx logging while the catalogue loads.
    wxLogNull quiet;
    ASSERT_TRUE(translations->AddCatalog("app"));
  }
  SetCurrent(P("gone.cfg"));
  wxTEST_DIALOG(Check(), ExpectMessage(boxes.get()), ExpectFile("", wxID_CANCEL, fileDialogs.get()));
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ((*boxes)[0].message, wxString::FromUTF8("日記データの場所がわかりません。\n日記のフォルダを指定してください。"));
  EXPECT_EQ((*boxes)[0].caption, "Tavimor");
  ASSERT_EQ(fileDialogs->size(), 1u);
  EXPECT_NE((*fileDialogs)[0].message.Find(wxString::FromUTF8("kestrum.cfg")), wxNOT_FOUND);
  // Differing from the English text shows that the file dialog's message is translated too.
  EXPECT_NE((*fileDialogs)[0].message, "Select a different setting that existed (Please select the \"kestrum.cfg\")");
}
