#pragma once
// A diary with a keyword list and five records whose times carry the Japanese weekday marks, and
// the user's hands on a search dialog: ticking boxes, typing, clicking keyword items.

#include "engine/Index.h"
#include "engine/RecordFormat.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <string>

class SearchDiaryTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    DiaryWindowTest::SetUp();
    ASSERT_TRUE(Index().WriteKeywordList(wxEmptyString, Lines({"cat", "category", "dog", "wildcat"})));
    // id, time, weather, theme, diary, keywords
    Add("1", "2010/01/03 (日) 14:05:00", "Sun", "walk", "apple pear", {"cat"});
    Add("2", "2010/01/04 (月) 00:30:00", "Cloud_part_Sun", "late", "apple", {"wildcat", "category"});
    Add("3", "2010/01/05 (火) 21:10:00", "Rain", "rain", "pear Sun", {"category"});
    Add("4", "2010/01/09 (土) 09:00:00", "Bigrain", "storm", "banana", {"cat", "dog"});
    Add("5", "2010/02/01 (月) 23:59:00", "Snow", "snow", "Rain in the text", {});
  }

  // The ids of records, in their order.
  static std::string Ids(const wxArrayString& records) {
    std::string ids;
    for (const wxString& record : records) ids += Index().GetRecordField(record, "id").utf8_str();
    return ids;
  }

  wxArrayString m_records;

 private:
  void Add(const char* id, const char* time, const char* weather, const char* theme, const char* diary,
           std::initializer_list<const char*> keywords) {
    wxString field;
    for (const char* keyword : keywords) field << keyword << record::kItemEnd;
    wxArrayString lines;
    lines.Add(wxString("Tavimor_Id=") + id);
    lines.Add("Tavimor_Time=" + wxString::FromUTF8(time));
    lines.Add(wxString("Tavimor_Weather=") + weather);
    lines.Add(wxString("Tavimor_Theme=") + theme);
    lines.Add(wxString("Tavimor_Diary=") + diary);
    lines.Add("Tavimor_Keyword=" + field);
    m_records.Add(Index().MakeRecordLine(lines));
  }
};

// The user types into a field.
inline void Type(wxWindow* dialog, const char* fieldName, const wxString& text) {
  if (auto* field = Named<wxTextCtrl>(dialog, fieldName)) field->SetValue(text);
}

// The user ticks or unticks a box.
inline void Tick(wxWindow* dialog, int box, bool on = true) {
  auto* check = Named<wxCheckBox>(dialog, wxString::Format("ID_CHECKBOX%d", box));
  if (!check) return;
  check->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
  event.SetEventObject(check);
  event.SetInt(on);
  check->GetEventHandler()->ProcessEvent(event);
}

// Where a shown list draws an item, found by the list's own hit test.
inline bool ItemPoint(wxListBox* list, int item, wxPoint* at) {
  const wxSize size = list->GetClientSize();
  for (int y = 1; y < size.y; ++y) {
    if (list->HitTest(wxPoint(10, y)) == item) {
      *at = wxPoint(10, y + 2);
      return true;
    }
  }
  return false;
}

// The user clicks an item of a shown list (the button press, as the toolkit delivers it).
inline void ClickItem(wxWindow* dialog, const char* listName, int item) {
  auto* list = Named<wxListBox>(dialog, listName);
  wxPoint at;
  ASSERT_TRUE(list && ItemPoint(list, item, &at)) << listName << " item " << item;
  Mouse(list, wxEVT_LEFT_DOWN, at);
  Mouse(list, wxEVT_LEFT_UP, at);
}

inline std::vector<int> SelectedItems(wxWindow* dialog, const char* listName) {
  std::vector<int> items;
  auto* list = Named<wxListBox>(dialog, listName);
  for (unsigned int i = 0; list && i < list->GetCount(); ++i) {
    if (list->IsSelected(i)) items.push_back(static_cast<int>(i));
  }
  return items;
}

inline wxString FieldText(wxWindow* dialog, const char* fieldName) {
  auto* field = Named<wxTextCtrl>(dialog, fieldName);
  return field ? field->GetValue() : wxString();
}

inline bool Ticked(wxWindow* dialog, int box) {
  auto* check = Named<wxCheckBox>(dialog, wxString::Format("ID_CHECKBOX%d", box));
  return check && check->GetValue();
}

// The user presses Escape while the named control has the focus: the key reaches the dialog as a
// char hook travelling up from that control.
inline void PressEscape(wxWindow* dialog, const char* focusedName) {
  wxWindow* from = Named(dialog, focusedName);
  if (!from) return;
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = WXK_ESCAPE;
  event.SetEventObject(from);
  from->GetEventHandler()->ProcessEvent(event);
}
