#pragma once
// Shared set-up of the diary viewer and Toki viewer tests: records stored in their month files in
// the order given, a frame titled "Edit" standing for the record edit frame, a print object that
// records what it is handed, and the date of the records on a pane.

#include "ViewerFixture.h"

#include "ui/Openers.h"
#include "viewers/PagePrinter.h"

#include <wx/dialog.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

// The user picks a row of a list with the keyboard (a key in the list, then its selection).
inline void UserPicks(wxListBox* list, int row) {
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(key);
  PickRow(list, row);
}

// The user picks a row of the list of dates, which reports only what the user does.
inline void UserPicks(wxVListBox* list, int row) { PickRow(list, row); }

// The user clicks a row of the record chooser for real, in the state a user meets: the list has
// the focus and GTK has selected its first row by itself. Returns once the chooser's run ended.
inline void ClickChooserRow(wxDialog& chooser, int row) {
  auto* list = Named<wxListBox>(&chooser, "ID_LISTBOX");
  list->SetFocus();
  EXPECT_TRUE(WaitUntil([&] { return list->GetSelection() == 0 && wxWindow::FindFocus() == list; }));
  EXPECT_TRUE(ClickRowOnScreen(list, row)) << "row " << row;
  EXPECT_TRUE(WaitUntil([&] { return !chooser.IsModal(); }));
}

// What the commands handed to the print object.
struct PrintCall {
  wxString what;  // "setup", "preview" or "print"
  wxString html;
  wxString basePath;
  std::vector<wxString> parts;  // of a document of parts, each part's page
};

class RecordingPrinter : public PagePrinter {
 public:
  explicit RecordingPrinter(std::vector<PrintCall>* calls) : m_calls(calls) {}
  void PageSetup() override { m_calls->push_back({"setup", wxString(), wxString(), {}}); }
  void PreviewPage(const wxString& html, const wxString& basePath) override {
    m_calls->push_back({"preview", html, basePath, {}});
  }
  void PrintPage(const wxString& html, const wxString& basePath) override {
    m_calls->push_back({"print", html, basePath, {}});
  }
  void PreviewParts(const PrintDocument& document, const wxString& basePath) override {
    m_calls->push_back({"preview", wxString(), basePath, PagesOf(document)});
  }
  void PrintParts(const PrintDocument& document, const wxString& basePath) override {
    m_calls->push_back({"print", wxString(), basePath, PagesOf(document)});
  }

 private:
  static std::vector<wxString> PagesOf(const PrintDocument& document) {
    std::vector<wxString> pages;
    for (size_t part = 0; part < document.parts; ++part) pages.push_back(document.html(part));
    return pages;
  }

  std::vector<PrintCall>* m_calls;
};

class DiaryViewerTestBase : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    SetPagePrinterMaker([this](const wxString& name, wxWindow*) {
      m_printerNames.push_back(name);
      return std::make_unique<RecordingPrinter>(&m_printCalls);
    });
  }
  void TearDown() override {
    SetPagePrinterMaker(nullptr);
    ui::SimpleSearch.Set(nullptr);
    ui::AdvancedSearch.Set(nullptr);
    ui::ExportRecords.Set(nullptr);
    if (m_editFrame) m_editFrame->Destroy();
    PumpEvents();
    ViewerTest::TearDown();
  }

  // Stores a record in its month file, in its place in time order, with the given id.
  void Add(const wxString& id, const wxString& time, const wxString& text = "text") {
    ASSERT_FALSE(Index().AppendRecord(KeyLines(id, time, text)).empty()) << time.utf8_str().data();
  }
  // Stores one record on each date ("2019/03/01"), ids from 1001 on, at 10 o'clock.
  void AddDates(std::initializer_list<const char*> dates) {
    for (const char* date : dates) Add(wxString::Format("%d", m_nextId++), wxString(date) + " (Sun) 10:00:00");
  }
  // The saved searches of the one-click list.
  void SaveSearches(const std::string& readableLines) {
    ASSERT_TRUE(Index().WriteSearchList("", wxString::FromUTF8(Bytes(readableLines))));
  }
  // A frame titled "Edit", as the record edit frame is.
  void OpenEditFrame() {
    m_editFrame = new wxFrame(nullptr, wxID_ANY, "Edit");
    m_editFrame->Show();
  }

  // The date of the records on a pane, or "" for the not-found page.
  static wxString PaneDate(const wxArrayString& records) {
    return records.empty() ? wxString() : record::GetToken(Index().GetRecordField(records[0], "time"), " ", 0);
  }

  int m_nextId = 1001;
  wxFrame* m_editFrame = nullptr;
  std::vector<PrintCall> m_printCalls;
  std::vector<wxString> m_printerNames;
};

// A condition that finds the records whose diary text holds all of the words.
inline wxString WordsCondition(const wxString& words) {
  wxString condition;
  for (int part = 0; part < 9; ++part) condition << (part == 6 ? words : wxString()) << wxChar(0x0008);
  return condition;
}
