#pragma once
// A diary with month files written as exact bytes and registered, and the record edit frame opened
// on it the way the main frame opens it; helpers that read its grid and drive its controls.

#include "edit/PX_Edit.h"
#include "memo/TavimorMemo.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

class EditFrameTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::SetUp();
    StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO"});
  }
  void TearDown() override {
    if (m_edit) m_edit->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }

  // Writes a month file with exactly these bytes (records written readably, see Bytes) and
  // registers it.
  void Month(const std::string& name, const std::string& readable) {
    ASSERT_TRUE(m_program.WriteFile(MonthPath(name), Bytes(readable)));
    StoreSettings({"NEW_GEN_DATA_FILE=" + wxString(name)});
  }
  static wxString MonthPath(const std::string& name) {
    return "kestrum/data/" + wxString(name.substr(0, 4)) + "/" + wxString(name);
  }
  // The bytes of a month file, written readably again ('|', '~', '^').
  std::string MonthText(const std::string& name) const { return Readable(m_program.ReadFile(MonthPath(name))); }

  PX_Edit* Open() {
    m_edit = new PX_Edit(m_frame);
    m_edit->Show();
    return m_edit;
  }

  wxString Cell(int row, int column) const { return m_edit->m_grid->GetCellValue(row, column); }
  // One column of every row, joined by " / ".
  wxString Column(int column) const {
    wxString joined;
    for (int row = 0; row < m_edit->m_grid->GetNumberRows(); ++row)
      joined << (row ? " / " : "") << Cell(row, column);
    return joined;
  }
  wxString Status(int field = 0) const { return m_edit->m_statusBar->GetStatusText(field); }
  wxColour Colour(int row, int column) const { return m_edit->m_grid->GetCellBackgroundColour(row, column); }

  void ChooseMonth(int position) { ChooseComboItem(m_edit->m_monthList, m_edit->m_monthList->GetString(position)); }
  void ChooseYear(const wxString& year) {
    for (unsigned i = 0; i < m_edit->m_yearList->GetCount(); ++i)
      if (m_edit->m_yearList->GetString(i).Find("  " + year) == 0) {
        ChooseComboItem(m_edit->m_yearList, m_edit->m_yearList->GetString(i));
        return;
      }
    ADD_FAILURE() << "no year " << year.utf8_str().data();
  }
  void Search(const wxString& text, bool keywordUnit) {
    m_edit->m_searchText->ChangeValue(text);
    ClickRadio(keywordUnit ? m_edit->m_keywordUnit : m_edit->m_stringUnit);
    Press(m_edit, "ID_BUTTON_SEARCH");
  }
  void Replace(const wxString& text, const wxString& replacement, bool keywordUnit) {
    m_edit->m_searchText->ChangeValue(text);
    m_edit->m_replaceText->ChangeValue(replacement);
    ClickRadio(keywordUnit ? m_edit->m_keywordUnit : m_edit->m_stringUnit);
    Press(m_edit, "ID_BUTTON_REPLACE");
  }
  void Sort(bool byId) {
    ClickRadio(byId ? m_edit->m_sortById : m_edit->m_sortByDate);
    Press(m_edit, "ID_BUTTON_SORT");
  }

  // A mouse action on the grid as the grid reports it (row or column -1 for a label).
  void GridAction(wxEventType type, int row, int column) {
    wxGridEvent event(m_edit->m_grid->GetId(), type, m_edit->m_grid, row, column);
    m_edit->m_grid->GetEventHandler()->ProcessEvent(event);
  }

  // The memo windows the frame opened that still live.
  std::vector<P_TavimorMemo*> MemoWindows() const {
    std::vector<P_TavimorMemo*> found;
    for (wxWindow* child : m_edit->GetChildren())
      if (auto* memo = dynamic_cast<P_TavimorMemo*>(child); memo && !memo->IsBeingDeleted()) found.push_back(memo);
    return found;
  }

  // A double click on the row's label: the one memo window the frame then holds, else nullptr.
  P_TavimorMemo* MemoOfRow(int row) {
    GridAction(wxEVT_GRID_LABEL_LEFT_DCLICK, row, -1);
    const std::vector<P_TavimorMemo*> memos = MemoWindows();
    return memos.size() == 1 ? memos[0] : nullptr;
  }

  // The frame opened, the row's memo window shown with `shown` and saved with `typed`: that window,
  // else nullptr with the test failed.
  P_TavimorMemo* SaveInMemoOfRow(int row, const wxString& shown, const wxString& typed) {
    Open();
    P_TavimorMemo* memo = MemoOfRow(row);
    EXPECT_TRUE(memo) << "one memo window";
    if (!memo) return nullptr;
    EXPECT_EQ(memo->m_diary->GetValue(), shown);
    memo->m_diary->SetValue(typed);
    ChooseMenuItem(memo, P_TavimorMemo::ID_MENUITEM_SAVE);
    return memo;
  }

  wxWeakRef<PX_Edit> m_edit;
};
