// What the catalogues show: corrected English from the English catalogue while the keys stay the
// program's texts as they were, and Japanese for the texts that used to stay English.

#include "app/Backup.h"
#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/TavimorMain.h"
#include "design/P_DesignEditer.h"
#include "edit/KestrumHyperlink.h"
#include "edit/P_EditPhoto.h"
#include "edit/PX_Edit.h"
#include "exchange/KestrumExport.h"
#include "exchange/KestrumInport.h"
#include "engine/Index.h"
#include "grid/P_ViewGridTextDiary.h"
#include "memo/A_TavimorMemoSetting.h"
#include "memo/TavimorMemo.h"
#include "support/Gate.h"
#include "support/NativeDialogs.h"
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
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <dlfcn.h>
#include <libintl.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <chrono>
#include <functional>
#include <string>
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
  // The keys are the Japanese catalogue's too (a Japanese weather name is its own Japanese text).
  ASSERT_TRUE(Install("ja_JP"));
  for (const auto& row : kEnglish)
    EXPECT_NE(wxTranslations::Get()->GetTranslatedString(wxString::FromUTF8(row.key)), nullptr) << row.mistake;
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

// Every file chooser's filters: the English labels in Japanese, over the same patterns.
TEST_F(CatalogueTextsTest, FileFiltersAreJapaneseAndKeepTheirPatterns) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Id=1001");
  keyLines.Add("Tavimor_Time=2019/09/11 (Wed) 10:00:00");
  keyLines.Add("Tavimor_Diary=plain");
  wxArrayString records;
  records.Add(index.MakeRecordLine(keyLines));
  using Shown = std::vector<ShownFileDialog>;
  // Each puts up its chooser, which is cancelled.
  const auto cancelled = [](Shown* shown) { return ExpectFile("", wxID_CANCEL, shown); };
  const struct {
    const char* chooser;
    std::function<void(wxWindow* caller, Shown* shown)> run;
  } choosers[] = {
      {"the settings file of another diary",
       [&](wxWindow*, Shown* shown) {
         wxString unused;
         wxTEST_DIALOG(ChooseSettingsFile(nullptr, unused), cancelled(shown));
       }},
      {"the archive to restore",
       [&](wxWindow*, Shown* shown) { wxTEST_DIALOG(StartDiaryRestore(nullptr, ArchiveCallbacks()), cancelled(shown)); }},
      {"the export's file",
       [&](wxWindow* caller, Shown* shown) {
         auto* exporter = new KestrumExport(records, caller, -1);
         exporter->Show();
         wxTEST_DIALOG(Press(exporter, "ID_BUTTON_OK"), cancelled(shown));
         exporter->Destroy();
       }},
      {"the import's file",
       [&](wxWindow* caller, Shown* shown) {
         auto* importer = new KestrumInport(caller, -1);
         importer->Show();
         wxTEST_DIALOG(Press(importer, "ID_BUTTON3"), cancelled(shown));
         importer->Destroy();
       }},
      {"the memo's picture, linked file and text",
       [&](wxWindow*, Shown* shown) {
         auto* memo = new P_TavimorMemo(nullptr);
         wxTEST_DIALOG(ChooseMenuItem(memo, P_TavimorMemo::ID_TOOL_OPEN_IMAGE), cancelled(shown));
         wxTEST_DIALOG(Press(memo, "ID_BITMAPBUTTON_OPENLINKFILE"), cancelled(shown));
         wxTEST_DIALOG(ChooseMenuItem(memo, P_TavimorMemo::ID_TOOL_OPEN_TEXT), cancelled(shown));
         memo->Destroy();
       }},
      {"the memo's portrait",
       [&](wxWindow* caller, Shown* shown) {
         A_TavimorMemoSetting setting(caller);
         setting.Show();
         wxTEST_DIALOG(Press(&setting, "ID_BITMAPBUTTON9"), cancelled(shown));
       }},
      {"the edit frame's hyperlink file and picture",
       [&](wxWindow* caller, Shown* shown) {
         KestrumHyperlink link(wxString(), caller);
         wxTEST_DIALOG(Press(&link, "ID_BITMAPBUTTON_FILE"), cancelled(shown));
         P_EditPhoto photo(caller, wxID_ANY);
         wxTEST_DIALOG(Press(&photo, "ID_BUTTON1"), cancelled(shown));
       }},
      {"the design editor's picture",
       [&](wxWindow* caller, Shown* shown) {
         auto* editor = new P_DesignEditer(caller);
         editor->Show();
         wxTEST_DIALOG(Press(editor, "ID_BITMAPBUTTON1"), cancelled(shown));
         editor->Destroy();
       }},
  };
  const auto showAll = [&] {
    Shown shown;
    auto* caller = new wxFrame(nullptr, wxID_ANY, "caller");
    for (const auto& c : choosers) {
      SCOPED_TRACE(c.chooser);
      c.run(caller, &shown);
    }
    caller->Destroy();
    PumpEvents();
    return shown;
  };
  const Shown english = showAll();
  ASSERT_TRUE(Install("ja_JP"));
  Shown japanese = showAll();
  // A diary that is gone: the start asks for its settings file.
  ASSERT_TRUE(m_program.WriteFile("current.cfg", m_program.Abs("gone/kestrum/kestrum.cfg").utf8_string()));
  Index startIndex;
  wxTEST_DIALOG(CheckDiaryLocation(startIndex), ExpectMessage(), ExpectFile("", wxID_CANCEL, &japanese));
  ASSERT_EQ(english.size(), 11u);
  ASSERT_EQ(japanese.size(), english.size() + 1);
  // The start's chooser offers the entries of the one of another diary's settings file.
  const ShownFileDialog start{"", "", english[0].wildcard, 0};
  for (size_t i = 0; i < japanese.size(); ++i) {
    const wxString& key = i < english.size() ? english[i].wildcard : start.wildcard;
    SCOPED_TRACE(key);
    const wxArrayString keyFields = wxSplit(key, '|', 0);
    const wxArrayString filter = wxSplit(japanese[i].wildcard, '|', 0);
    ASSERT_EQ(filter.size(), keyFields.size()) << japanese[i].wildcard;
    for (size_t field = 0; field < keyFields.size(); field += 2) {
      EXPECT_NE(filter[field], keyFields[field]) << "a label left in English";
      EXPECT_EQ(filter[field + 1], keyFields[field + 1]) << "a pattern changed";
    }
  }
}

namespace {

// The C library's locale and the language of its messages as a test found them, given back when
// it ends.
class KeptCLocale {
 public:
  KeptCLocale() {
    for (const int category : kCategories) m_names.push_back(std::setlocale(category, nullptr));
    const char* language = std::getenv("LANGUAGE");
    m_hadLanguage = language != nullptr;
    if (language) m_language = language;
  }
  ~KeptCLocale() {
    for (size_t i = 0; i < m_names.size(); ++i) std::setlocale(kCategories[i], m_names[i].c_str());
    if (m_hadLanguage) setenv("LANGUAGE", m_language.c_str(), 1);
    else unsetenv("LANGUAGE");
    textdomain(textdomain(nullptr));  // gettext forgets what it found in the test's language
  }

 private:
  static constexpr int kCategories[] = {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES};
  std::vector<std::string> m_names;
  bool m_hadLanguage = false;
  std::string m_language;
};

// A text of GTK's as GTK itself looks it up.
wxString GtkText(const char* text) {
  using Lookup = const char* (*)(const char* domain, const char* text);
  static const auto lookup = reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, "g_dgettext"));
  return lookup ? wxString::FromUTF8(lookup("gtk30", text)) : wxString("(g_dgettext not found)");
}

// The labels GTK put into a file chooser to save, read while it is up.
wxArrayString SaveChooserLabels() {
  wxArrayString labels;
  LookAtShownDialog(
      [] {
        wxFileDialog chooser(nullptr, "Save", wxString(), "diary.txt", "*", wxFD_SAVE);
        chooser.ShowModal();
      },
      [&](void* window) { labels = LabelsIn(window); });
  return labels;
}

}  // namespace

// GTK's own dialogs (the print dialog, the page setup, the file choosers) read in the diary's
// language also where the C library has no locale of it: a machine that sets no locale, with only
// "C", "C.UTF-8" and "POSIX" installed, as a fresh one. They follow a language installed later,
// and the numbers and dates the C library writes stay as they were.
TEST_F(CatalogueTextsTest, GtkDialogsReadInTheDiarysLanguage) {
  const KeptCLocale kept;
  ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
  const auto written = [] {
    char date[64];
    const std::tm moment{5, 4, 3, 2, 0, 119, 3, 1, 0, 0, nullptr};  // Wed 2 Jan 2019 03:04:05
    std::strftime(date, sizeof date, "%a %d %b %Y %H:%M:%S %x", &moment);
    return wxString::Format("%.2f %s %s %s", 1234.5, date, std::setlocale(LC_NUMERIC, nullptr),
                            std::setlocale(LC_TIME, nullptr));
  };
  const wxString writtenBefore = written();
  ASSERT_EQ(writtenBefore, "1234.50 Wed 02 Jan 2019 03:04:05 01/02/19 C C");

  const struct {
    const char* text;
    const char* japanese;
    const char* where;
  } texts[] = {
      {"Print to File", "ファイルに出力する", "the print dialog's printer that writes a file"},
      {"Page Setup", "ページの設定", "the page setup"},
      {"_Name:", "名前(_N):", "a file chooser's name field"},
      {"_Cancel", "キャンセル(_C)", "a file chooser's button"},
  };
  const struct {
    const char* language;
    bool japanese;
  } steps[] = {{"ja_JP", true}, {"en_GB", false}, {"ja_JP", true}, {"xx_XX", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.language);
    Install(step.language);
    for (const auto& t : texts)
      EXPECT_EQ(GtkText(t.text), step.japanese ? wxString::FromUTF8(t.japanese) : wxString(t.text)) << t.where;
    const wxArrayString labels = SaveChooserLabels();
    EXPECT_NE(labels.Index(step.japanese ? wxString::FromUTF8("名前(N):") : wxString("Name:")), wxNOT_FOUND)
        << wxJoin(labels, '|');
    EXPECT_EQ(written(), writtenBefore);
  }
  // The C library's own messages in the language read (an error's reason in a message).
  Install("ja_JP");
  const wxString reason(std::strerror(ENOENT), wxConvLocal);
  EXPECT_EQ(reason.Find('?'), wxNOT_FOUND) << reason;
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

// A hint names the button as it reads, and the export's end message names the record and the
// character that CP932 cannot hold under a caption of the program's language.
TEST_F(CatalogueTextsTest, HintsAndRefusalsNameWhatTheUserSeesInEachLanguage) {
  Index index;
  ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
  const struct {
    const char* language;
    const char* caption;
    const char* record;
  } languages[] = {
      {"en_GB", "Export", "in the record of 2019/09/12, id 1002"},
      {"ja_JP", "エクスポート", "2019/09/12 の記録、ID 1002"},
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
