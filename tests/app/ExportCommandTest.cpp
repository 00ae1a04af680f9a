// The main frame's "Export": every record of the months registered until that moment goes to the
// export dialog, whichever window began them, and a written export is reported in the status bar.

#include "support/Driver.h"

#include "app/Catalogues.h"
#include "MainFrameDiary.h"
#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "exchange/ExportInBackground.h"
#include "exchange/ExportWriter.h"
#include "exchange/KestrumExport.h"
#include "memo/TavimorMemo.h"
#include "support/CommonDialogs.h"
#include "support/Gate.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "ui/LargeTextView.h"
#include "ui/WorkInBackground.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/translation.h>

#include <atomic>

// The export dialog as the user works it: keeps what it was handed, chooses a format, then presses
// "Export" (the file dialog is answered separately) or "Cancel".
template <>
class wxExpectModal<KestrumExport> : public wxExpectModalBase<KestrumExport> {
 public:
  wxExpectModal(wxArrayString* handed, const wxString& format, const char* button)
      : m_handed(handed), m_format(format), m_button(button) {}

 protected:
  int OnInvoked(KestrumExport* dialog) const override {
    EXPECT_TRUE(WaitUntil([dialog] { return dialog->RecordsRead(); }));
    *m_handed = dialog->m_allRecords;
    if (!m_format.empty()) {
      auto* combo = dynamic_cast<wxComboBox*>(wxWindow::FindWindowByName("ID_COMBOBOX_FORMAT", dialog));
      EXPECT_NE(combo, nullptr);
      ChooseComboItem(combo, m_format);
    }
    Press(dialog, m_button);
    return wxID_CANCEL;
  }

 private:
  wxArrayString* m_handed;
  wxString m_format;
  const char* m_button;
};

namespace {

wxArrayString Diaries(const wxArrayString& records) {
  wxArrayString diaries;
  for (const wxString& record : records) diaries.Add(Index().GetRecordField(record, "diary"));
  return diaries;
}

// Writes a new record of now through the frame's memo window, as the user saves it.
void SaveInMemo(PA_TavimorMain* frame, const wxString& diary) {
  ChooseMenuItem(frame, PA_TavimorMain::ID_MENUITEM_MEMO);
  auto* memo = static_cast<P_TavimorMemo*>(frame->m_memo.Alive());
  ASSERT_NE(memo, nullptr);
  Named<wxTextCtrl>(memo, "ID_TEXTCTRL_DIARY")->SetValue(diary);
  ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
  ASSERT_EQ(Index().GetRecordField(memo->m_savedLine, "diary"), diary);
}

class ExportCommandTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFrameDiaryTest::SetUp());
    // Two months stored out of order, and a month file nobody registered.
    Store("1003", "2019/10/02 (水) 09:00:00", "october");
    Store("1001", "2019/09/12 (木) 08:05:00", "september");
    Store("1002", "2019/09/13 (金) 21:00:00", "september too");
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/2019/201911.txt",
                                    Index().MakeRecordLine(KeyLines("1004", "2019/11/01 (金) 10:00:00", "unregistered"))
                                        .utf8_string()));
  }
  static wxArrayString KeyLines(const wxString& id, const wxString& time, const wxString& diary) {
    wxArrayString lines;
    lines.Add("Tavimor_Id=" + id);
    lines.Add("Tavimor_Time=" + time);
    lines.Add("Tavimor_Diary=" + diary);
    return lines;
  }
  void Store(const char* id, const char* time, const char* diary) {
    ASSERT_FALSE(Index().AppendRecord(KeyLines(id, wxString::FromUTF8(time), diary)).empty());
  }
};

TEST_F(ExportCommandTest, HandsEveryRegisteredMonthInListOrderAndReportsAWrittenExport) {
  m_frame = new PA_TavimorMain(nullptr);
  const wxString before = m_frame->m_statusBar->GetStatusText(0);
  wxArrayString handed;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "", "ID_BUTTON_CANCEL"));
  // The months in the order of the list, each month in the order of its file.
  EXPECT_EQ(Diaries(handed), wxSplit("september,september too,october", ','));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), before) << "a cancelled export reports nothing";

  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "List-comma", "ID_BUTTON_OK"),
                ExpectFile(m_program.Abs("diary.txt")));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), "Finished Export");
  EXPECT_EQ(m_program.ReadFile("diary.txt"),
            "2019/09/12 (木) 08:05:00,,,,september,\n2019/09/13 (金) 21:00:00,,,,september too,\n"
            "2019/10/02 (水) 09:00:00,,,,october,\n");
}

// The dialog is up at once and answers while the diary's records are read, on a thread other than
// the window's: meanwhile it says so and keeps its preview and export for the records; what the
// user chose meanwhile is what the preview then shows.
TEST_F(ExportCommandTest, TheDialogIsUpAndAnswersWhileTheDiaryIsRead) {
  m_frame = new PA_TavimorMain(nullptr);
  Gate letGo;
  std::atomic<bool> reading{false};
  std::atomic<bool> onWindowThread{false};
  ui::SetWorkForAWindowHook([&] {
    onWindowThread = wxIsMainThread();
    reading = true;
    letGo.Wait();
  });
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                ExpectDialog<KestrumExport>([&](KestrumExport* dialog) {
                  EXPECT_TRUE(WaitUntil([&] { return reading.load(); }));
                  EXPECT_FALSE(onWindowThread) << "the records are read away from the window";
                  bool answered = false;
                  dialog->CallAfter([&answered] { answered = true; });
                  EXPECT_TRUE(WaitUntil([&answered] { return answered; })) << "the dialog answers meanwhile";
                  EXPECT_FALSE(dialog->RecordsRead());
                  EXPECT_TRUE(dialog->m_allRecords.empty());
                  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT7")->GetLabel(), "Reading the records...");
                  for (const char* waiting : {"ID_BUTTON_20PREVIEW", "ID_BUTTON_ALLPREVIEW", "ID_BUTTON_OK"})
                    EXPECT_FALSE(Named(dialog, waiting)->IsEnabled()) << waiting;
                  ChooseComboItem(Named<wxComboBox>(dialog, "ID_COMBOBOX_FORMAT"), "List-comma");

                  letGo.Open();
                  EXPECT_TRUE(WaitUntil([dialog] { return dialog->RecordsRead(); }));
                  EXPECT_EQ(Diaries(dialog->m_allRecords), wxSplit("september,september too,october", ','));
                  ExportOptions listComma;
                  listComma.formatName = "List-comma";
                  EXPECT_EQ(Named<ui::LargeTextView>(dialog, "ID_TEXTCTRL1")->GetValue(),
                            BuildExportText(listComma, dialog->m_allRecords, ""));
                  EXPECT_EQ(Named<wxStaticText>(dialog, "ID_STATICTEXT7")->GetLabel(), "");
                  for (const char* waiting : {"ID_BUTTON_20PREVIEW", "ID_BUTTON_ALLPREVIEW", "ID_BUTTON_OK"})
                    EXPECT_TRUE(Named(dialog, waiting)->IsEnabled()) << waiting;
                }));
  ui::SetWorkForAWindowHook({});
}

// A dialog closed while the records are read goes at once: the reading ends by itself, handing its
// records to no one, and the next "Export" reads them again.
TEST_F(ExportCommandTest, TheDialogClosesAtOnceWhileTheDiaryIsRead) {
  m_frame = new PA_TavimorMain(nullptr);
  Gate letGo;
  std::atomic<int> readings{0};
  std::atomic<bool> released{false};
  ui::SetWorkForAWindowHook([&] {
    if (++readings > 1) return;
    letGo.Wait();
    released = true;
  });
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                ExpectDialog<KestrumExport>([&](KestrumExport* dialog) {
                  EXPECT_TRUE(WaitUntil([&] { return readings > 0; }));
                  Press(dialog, "ID_BUTTON_CANCEL");
                  EXPECT_FALSE(dialog->RecordsRead());
                }));
  letGo.Open();
  EXPECT_TRUE(WaitUntil([&] { return released.load(); }));
  wxArrayString handed;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "", "ID_BUTTON_CANCEL"));
  EXPECT_EQ(Diaries(handed), wxSplit("september,september too,october", ','));
  ui::SetWorkForAWindowHook({});
}

TEST_F(ExportCommandTest, WorksWithTheJapaneseCatalogue) {
  ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), "ja_JP"));
  m_frame = new PA_TavimorMain(nullptr);
  wxArrayString handed;
  wxString title;
  // The format names stay English in the catalogue: "XML" is found and written as XML.
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "XML", "ID_BUTTON_OK"),
                ExpectFile(m_program.Abs("diary.xml")));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), wxString::FromUTF8("エクスポートが終わりました"));
  const std::string xml = m_program.ReadFile("diary.xml");
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n", 0), 0u) << xml;
  EXPECT_NE(xml.find("<topic date=\"2019/10/02\" week=\"水\" time=\"09:00:00\">"), std::string::npos) << xml;
  EXPECT_TRUE(m_program.Exists("style.xsl"));

  KestrumExport dialog(handed, m_frame);
  EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("エクスポート"));
  EXPECT_EQ(dynamic_cast<wxComboBox*>(wxWindow::FindWindowByName("ID_COMBOBOX_ENCORD", &dialog))->GetString(1),
            "CP932 (Shift-JIS)");
}

// A new user's first records: the diary had no month when the frame read its settings; the memo
// window begins one, and the next export takes it, in either language.
class ExportOfNewMonthsTest : public MainFrameDiaryTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFrameDiaryTest::SetUp());
    if (*GetParam()) {
      ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), GetParam()));
    }
  }
};

TEST_P(ExportOfNewMonthsTest, TheFirstRecordsOfTheMemoAreExportedAndAnEmptyDiarySaysSo) {
  const bool japanese = *GetParam() != 0;
  m_frame = new PA_TavimorMain(nullptr);
  const wxString before = m_frame->m_statusBar->GetStatusText(0);

  // Nothing written yet: the export says there is nothing, asks for no file and writes none.
  wxArrayString handed;
  wxString message;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "List-comma", "ID_BUTTON_OK"), ExpectMessage(&message));
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(message, japanese ? wxString::FromUTF8("エクスポートする記録がありません。")
                              : wxString("There is no record to export."));
  EXPECT_EQ(m_frame->m_statusBar->GetStatusText(0), before);

  // The memo begins this month and registers it; the frame was told nothing, and the export has it.
  ASSERT_NO_FATAL_FAILURE(SaveInMemo(m_frame, "first words"));
  ASSERT_NO_FATAL_FAILURE(SaveInMemo(m_frame, "second words"));
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "List-comma", "ID_BUTTON_OK"),
                ExpectFile(m_program.Abs("diary.txt")));
  EXPECT_EQ(Diaries(handed), wxSplit("first words,second words", ','));
  const std::string written = m_program.ReadFile("diary.txt");
  EXPECT_NE(written.find(",first words,\n"), std::string::npos) << written;
  EXPECT_NE(written.find(",second words,\n"), std::string::npos) << written;
  EXPECT_NE(m_frame->m_statusBar->GetStatusText(0), before) << "a written export is reported";
}

INSTANTIATE_TEST_SUITE_P(Languages, ExportOfNewMonthsTest, ::testing::Values("", "ja_JP"));

TEST_F(ExportCommandTest, AMonthTheMemoBeginsAfterTheStartFollowsTheRegisteredOnes) {
  m_frame = new PA_TavimorMain(nullptr);
  ASSERT_NO_FATAL_FAILURE(SaveInMemo(m_frame, "today"));

  wxArrayString handed;
  wxTEST_DIALOG(ChooseMenuItem(m_frame, PA_TavimorMain::ID_MENUITEM_EXPORT),
                wxExpectModal<KestrumExport>(&handed, "", "ID_BUTTON_CANCEL"));
  EXPECT_EQ(Diaries(handed), wxSplit("september,september too,october,today", ','));
}

}  // namespace
