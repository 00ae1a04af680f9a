// What the catalogues show: corrected English from the English catalogue while the keys stay the
// program's texts as they were, and Japanese for the texts that used to stay English.

#include "app/Backup.h"
#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/TavimorMain.h"
#include "edit/KestrumHyperlink.h"
#include "edit/PX_Edit.h"
#include "exchange/KestrumExport.h"
#include "engine/Index.h"
#include "grid/P_ViewGridTextDiary.h"
#include "memo/TavimorMemo.h"
#include "support/Gate.h"
#include "support/CommonDialogs.h"
#include "support/Driver.h"
#include "support/ProgramFolder.h"
#include "support/ProgressDialogs.h"
#include "support/Seams.h"
#include "ui/Messages.h"
#include "ui/Openers.h"
#include "ui/WorkInBackground.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

class CatalogueTextsTest : public ProgramFolderTest {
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
    // Keys that several folders' catalogues hold: one text in all of them, whichever answers.
    {"Change has been applied", "The change has been applied."},
    {"Set default", "Set defaults"},
    {"Startup setting", "At start"},
    {"Select the existed backup filder. (select /backup)", "Select an existing backup folder (such as .../backup)."},
    {"*** Thank you for your using this software. ***", "*** Thank you for using this software. ***"},
    {"Please enter again to confirmation.", "Please enter it again to confirm it."},
    // A menu path that exists: Environment > Setting.
    {"The backup folder is not set.\n\n[Setting]-[Change the setting]-[General] Please set your folder.",
     "The backup folder is not set.\n\nPlease set it in [Environment]-[Settings]-[General]."},
};

// Texts that read as English only in their words: key and what an English user reads, with the
// mistake each row stands for.
const struct {
  const char* key;
  const char* english;
  const char* mistake;
} kEnglish[] = {
    {"Position Rigth Side\tCtrl+Right", "Move Image Right\tCtrl+Right", "a misspelt menu item; its shortcut stays"},
    {"Position Left Side\tCtrl+Left", "Move Image Left\tCtrl+Left", "its pair in the same menu"},
    {"Has been deleted the search criteria", "The search has been cleared.", "word order; one key, two catalogues"},
    {" : It was to replace the ID", " record(s) changed", "a count's ending, after the number"},
    {" : It was to find the ID", " record(s) found", "the same ending of a search"},
    {"Number of searches: %d", "Records found: %d", "a placeholder that stays"},
    {"The date and time has been changed to %s. This is valid until to save. ",
     "The date and time have been changed to %s. This holds until you save. ", "a sentence around a placeholder"},
    {"Many snow", "Heavy snow", "a weather label"},
    {"大雪", "Heavy snow", "the same weather by its Japanese name"},
    {"Hight:", "Height:", "a misspelt label"},
    {"Reflash preview", "Refresh preview", "a misspelt button"},
    {"Thema", "Theme", "a column label of three windows"},
    {"Close [Edit] mode", "Please close the [Edit] window.", "the window the message names"},
};

}  // namespace

TEST_F(CatalogueTextsTest, EnglishCatalogueCorrectsTheTextsWhileTheKeysStay) {
  ASSERT_TRUE(Install("en_GB"));
  for (const auto& [key, english] : kCorrected) EXPECT_EQ(wxGetTranslation(key), english) << key;

  // The greeting of the first start names a menu path that exists and reads as English.
  const wxString greeting = wxGetTranslation(
      "If you are new user, You can use it at continuance.\nWhen you change the preservation place of the diary "
      "\nin new one, or when past diary data exist,\nyou choose [setting], and change folder.\nThe preservation "
      "places of the current diary are\nas follows.\n");
  EXPECT_NE(greeting.Find("[Environment]-[Settings]"), wxNOT_FOUND) << greeting;
  EXPECT_EQ(greeting.Find("continuance"), wxNOT_FOUND) << greeting;

  // The Japanese catalogue knows the same keys: no key was changed to correct its English.
  ASSERT_TRUE(Install("ja_JP"));
  for (const auto& [key, english] : kCorrected) EXPECT_NE(wxGetTranslation(key), key) << key;
}

TEST_F(CatalogueTextsTest, EnglishCatalogueReadsAsEnglish) {
  ASSERT_TRUE(Install("en_GB"));
  for (const auto& row : kEnglish)
    EXPECT_EQ(wxGetTranslation(wxString::FromUTF8(row.key)), wxString::FromUTF8(row.english)) << row.mistake;
  // The keys are the Japanese catalogue's too.
  ASSERT_TRUE(Install("ja_JP"));
  for (const auto& row : kEnglish) EXPECT_NE(wxGetTranslation(wxString::FromUTF8(row.key)), row.key) << row.mistake;
}

TEST_F(CatalogueTextsTest, TheMemoStatusNamesTheProgramOnce) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  const struct {
    const char* language;
    const char* diaryName;
    const char* status;
  } cases[] = {
      // A new diary is named like the program: the program is named once.
      {"en_GB", "Tavimor", "Tavimor Diary version 4.1.0"},
      {"en_GB", "My diary", "My diary \u2014 Tavimor Diary version 4.1.0"},
      {"ja_JP", "Tavimor", "Tavimor \u65e5\u8a18 Ver. 4.1.0"},
      {"ja_JP", "My diary", "My diary ...Tavimor \u65e5\u8a18 Ver. 4.1.0"},
  };
  for (const auto& c : cases) {
    wxArrayString changes;
    changes.Add("GEN_GET_INFO=NO");
    changes.Add(wxString("GEN_DIARY_NAME=") + c.diaryName);
    ASSERT_TRUE(index.SaveSettings(changes));
    ASSERT_TRUE(Install(c.language));
    auto* memo = new P_TavimorMemo(nullptr);
    EXPECT_EQ(memo->GetStatusBar()->GetStatusText(0).utf8_string(), c.status) << c.language << " " << c.diaryName;
    memo->Destroy();
    PumpEvents();
  }
}

TEST_F(CatalogueTextsTest, TheMainFrameReadsCorrectedEnglish) {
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

TEST_F(CatalogueTextsTest, FileFiltersAreJapaneseAndKeepTheirPatterns) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  ASSERT_TRUE(Install("ja_JP"));
  std::vector<ShownFileDialog> shown;
  wxString unused;
  wxTEST_DIALOG(ChooseSettingsFile(nullptr, unused), ExpectFile("", wxID_CANCEL, &shown));
  wxTEST_DIALOG(StartDiaryRestore(nullptr, ArchiveCallbacks()), ExpectFile("", wxID_CANCEL, &shown));
  // A diary that is gone: the start asks for its settings file.
  ASSERT_TRUE(m_program.WriteFile("current.cfg", m_program.Abs("gone/kestrum/kestrum.cfg").utf8_string()));
  Index startIndex;
  wxTEST_DIALOG(CheckDiaryLocation(startIndex), ExpectMessage(), ExpectFile("", wxID_CANCEL, &shown));
  const char* const keys[] = {
      "kestrum config file (kestrum.cfg)|kestrum.cfg|Config files (*.cfg)|*.cfg|ALL file (*.*)|*.*",
      "ALL file (*.*)|*.*|zip files (*.zip)|*.zip|7z files (*.7z)|*.7z",
      "kestrum config file (kestrum.cfg)|kestrum.cfg|Config files (*.cfg)|*.cfg|ALL file (*.*)|*",
  };
  ASSERT_EQ(shown.size(), 3u);
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    const wxArrayString key = wxSplit(keys[i], '|', 0);
    const wxArrayString filter = wxSplit(shown[i].wildcard, '|', 0);
    ASSERT_EQ(filter.size(), key.size()) << shown[i].wildcard;
    for (size_t field = 0; field < key.size(); field += 2) {
      EXPECT_NE(filter[field], key[field]) << "a label left in English";
      EXPECT_EQ(filter[field + 1], key[field + 1]) << "a pattern changed";
    }
  }
}

TEST_F(CatalogueTextsTest, StatusTextsOfTheDiaryViewersAndTheEditFrameReadJapanese) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Time=2019/03/01 (Fri) 10:00:00");
  keyLines.Add("Tavimor_Diary=text");
  ASSERT_FALSE(index.AppendRecord(keyLines).empty());
  ASSERT_TRUE(Install("ja_JP"));
  ui::ExportRecords.Set([](wxWindow*, const wxArrayString&) { return true; });
  auto* caller = new wxFrame(nullptr, wxID_ANY, "caller");

  auto* diary = new P_ViewDiary(caller);
  ASSERT_TRUE(WaitUntil([diary] { return !diary->Opening(); }));
  ChooseMenuItem(diary, P_ViewDiary::ID_MENUITEM_EXPORT);
  EXPECT_EQ(diary->m_statusBar->GetStatusText(0), wxString::FromUTF8("エクスポートが終わりました"));
  auto* toki = new P_ViewToki(caller);
  ASSERT_TRUE(WaitUntil([toki] { return !toki->Opening(); }));
  ChooseMenuItem(toki, P_ViewToki::ID_MENUITEM_EXPORT);
  EXPECT_EQ(toki->m_statusBar->GetStatusText(0), wxString::FromUTF8("エクスポートが終わりました"));

  auto* edit = new PX_Edit(caller);
  EXPECT_EQ(edit->m_statusBar->GetStatusText(1), wxString::FromUTF8("月単位"));
  ChooseComboItem(edit->m_yearList, edit->m_yearList->GetString(0));
  EXPECT_EQ(edit->m_statusBar->GetStatusText(1), wxString::FromUTF8("年単位"));

  ui::ExportRecords.Set(nullptr);
  caller->Destroy();
  PumpEvents();
}

// A progress dialog's Cancel reads in the diary's language too, not in the toolkit's: a job run
// away from the window (an import, an export, a backup) under it.
TEST_F(CatalogueTextsTest, AProgressDialogsCancelReadsInTheDiarysLanguage) {
  for (const auto& [language, label] : {std::pair<const char*, const char*>{"ja_JP", "キャンセル"}, {"en_GB", "Cancel"}}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(Install(language));
    CallerFrame caller;
    Gate letGo;
    wxString shownLabel;
    const WatchProgress watch([](wxGenericProgressDialog& shown) { return shown.FindWindow(wxID_CANCEL) != nullptr; },
                              [&](wxGenericProgressDialog& shown) {
                                shownLabel = shown.FindWindow(wxID_CANCEL)->GetLabel();
                                letGo.Open();
                              },
                              [&] { letGo.Open(); });
    ui::RunWithProgress(caller.frame, {"Work", "Working", true}, [&](Index&, ui::WorkProgress&) {
      letGo.Wait();
    });
    EXPECT_EQ(shownLabel.utf8_string(), label);
  }
}

// Message boxes name their buttons in the diary's language, as the program's own dialogs do, not
// in the toolkit's; the memo window's question about unsaved changes among them, as its user
// closes it.
TEST_F(CatalogueTextsTest, MessageBoxesNameTheirButtonsInTheDiarysLanguage) {
  const struct {
    const char* language;
    std::function<void()> show;
    const char* buttons;
    const char* why;
  } cases[] = {
      {"ja_JP", [] { ui::AskYesNoCancel("q", "c"); }, "はい(Y)|いいえ(N)|キャンセル", "a question that can be cancelled"},
      {"ja_JP", [] { ui::AskYesNo("q", "c"); }, "はい(Y)|いいえ(N)", "a question without Cancel"},
      {"ja_JP", [] { ui::AskOkCancel("q", "c"); }, "OK|キャンセル", "OK and Cancel"},
      {"ja_JP", [] { ui::ShowMessage("m"); }, "OK", "a notice"},
      {"en_GB", [] { ui::AskYesNoCancel("q", "c"); }, "Yes|No|Cancel", "English reads English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(Install(c.language));
    std::vector<ShownBox> shown;
    wxTEST_DIALOG(c.show(), ExpectMessage(&shown, wxID_CANCEL));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons.utf8_string(), c.buttons);
  }

  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  wxArrayString noNews;
  noNews.Add("GEN_GET_INFO=NO");
  ASSERT_TRUE(index.SaveSettings(noNews));
  ASSERT_TRUE(Install("ja_JP"));
  wxWeakRef<P_TavimorMemo> memo(new P_TavimorMemo(nullptr));
  memo->Show();
  memo->m_diary->SetValue("text");
  std::vector<ShownBox> shown;
  wxTEST_DIALOG(memo->Close(), ExpectMessage(&shown, wxID_NO));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, wxString::FromUTF8("メモ"));
  EXPECT_EQ(shown[0].buttons.utf8_string(), "はい(Y)|いいえ(N)|キャンセル");
  PumpEvents();
  EXPECT_FALSE(memo) << "No closed it";
  if (memo) memo->Destroy();
  PumpEvents();
}

// The day table's count of the records a cell cannot show reads as each language writes it.
TEST_F(CatalogueTextsTest, TheDayTableCountsTheRecordsItCannotShowInEachLanguage) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  std::string month;
  for (int i = 1; i <= 9; ++i) {
    wxArrayString lines;
    lines.Add(wxString::Format("Tavimor_Id=%d", i));
    lines.Add(wxString::Format("Tavimor_Time=2021/03/03 0%d:00:00", i));
    lines.Add("Tavimor_Theme=note");
    wxString line = index.MakeRecordLine(lines);
    if (!line.EndsWith("\n")) line += "\n";
    month += line.utf8_string();
  }
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2021/202103.txt", month));
  wxArrayString settings;
  settings.Add("GEN_GET_INFO=NO");
  settings.Add("NEW_GEN_DATA_FILE=202103.txt");
  ASSERT_TRUE(index.SaveSettings(settings));
  const struct {
    const char* language;
    const char* before;
    const char* after;
  } cases[] = {{"en_GB", "+", " more"}, {"ja_JP", "\u4ed6", "\u4ef6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(Install(c.language));
    auto* table = new P_ViewGridTextDiary(nullptr);
    const int lines = table->m_rowLines;
    ASSERT_LT(lines, 9) << "a default row shows fewer lines than nine records";
    const int marchThird = 31 + 29 + 2;
    ASSERT_EQ(table->m_grid->GetRowLabelValue(marchThird), "3/3");
    const wxString cell = table->m_grid->GetCellValue(marchThird, 0);
    const wxString last = cell.BeforeLast('\n').AfterLast('\n');
    EXPECT_EQ(last, wxString::FromUTF8(c.before) + wxString::Format("%d", 9 - (lines - 1)) + wxString::FromUTF8(c.after));
    table->Destroy();
    PumpEvents();
  }
}

// A hint names the button as it reads, and the export's refusal names the record and the
// character under a caption of the program's language.
TEST_F(CatalogueTextsTest, HintsAndRefusalsNameWhatTheUserSeesInEachLanguage) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  const struct {
    const char* language;
    const char* caption;
    const char* record;
  } languages[] = {
      {"en_GB", "Export error", "The first record that cannot be written: 2019/09/12, id 1002."},
      {"ja_JP", "エクスポートのエラー", "書き出せない最初の記録: 2019/09/12、ID 1002。"},
  };
  const auto record = [&index](const char* id, const char* time, const char* diary) {
    wxArrayString keyLines;
    keyLines.Add(wxString("Tavimor_Id=") + id);
    keyLines.Add(wxString("Tavimor_Time=") + time);
    keyLines.Add("Tavimor_Diary=" + wxString::FromUTF8(diary));
    return index.MakeRecordLine(keyLines);
  };
  wxArrayString records;
  records.Add(record("1001", "2019/09/11 (Wed) 10:00:00", "plain"));
  records.Add(record("1002", "2019/09/12 (Thu) 10:00:00", "ok 한"));
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    ASSERT_TRUE(Install(l.language));
    auto* caller = new wxFrame(nullptr, wxID_ANY, "caller");

    auto* link = new KestrumHyperlink(wxString(), caller);
    link->Show();
    link->m_link->ChangeValue("https://example.org/");
    wxString hint;
    wxTEST_DIALOG(Press(link, "ID_BUTTON_OK"), ExpectMessage(&hint));
    const wxString button = Named<wxButton>(link, "ID_BUTTON_LINKDELETE")->GetLabelText();
    EXPECT_NE(hint.Find(button), wxNOT_FOUND) << hint << " / " << button;
    EXPECT_EQ(hint.Find("Release"), wxNOT_FOUND) << hint;

    auto* exporter = new KestrumExport(records, caller, -1);
    exporter->Show();
    ChooseComboItem(Named<wxComboBox>(exporter, "ID_COMBOBOX_FORMAT"), "List-equal");
    auto* encodings = Named<wxComboBox>(exporter, "ID_COMBOBOX_ENCORD");
    ChooseComboItem(encodings, encodings->GetString(1));  // CP932
    ASSERT_EQ(exporter->m_encoding, "CP932");
    wxString message, caption;
    wxTEST_DIALOG(Press(exporter, "ID_BUTTON_OK"), ExpectFile(m_program.Abs("out.txt")),
                  ExpectMessage(&message, &caption));
    EXPECT_EQ(caption, wxString::FromUTF8(l.caption));
    EXPECT_NE(message.Find(wxString::FromUTF8(l.record)), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find(wxString::FromUTF8("한")), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find("(U+D55C)"), wxNOT_FOUND) << message;
    caller->Destroy();
    PumpEvents();
  }
}
