#pragma once
// A diary with a memo window opened on it the way the program opens one, and the scripted answers
// of the dialogs the window shows.

#include "memo/TavimorMemo.h"
#include "pickers/EditDateTime.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

// The date and time picker's user: sets the date (when given), then presses the named button
// ("ID_BUTTON1" OK, "ID_BUTTON3" Release, "ID_BUTTON2" Cancel); `offered` gets the time the
// picker was opened with, read from its date picker and hour list.
template <>
class wxExpectModal<EditDateTime> : public wxExpectModalBase<EditDateTime> {
 public:
  explicit wxExpectModal(const wxString& buttonName, const wxDateTime& date = wxDefaultDateTime,
                         wxString* offered = nullptr)
      : m_buttonName(buttonName), m_date(date), m_offered(offered) {}

 protected:
  int OnInvoked(EditDateTime* dialog) const override {
    auto* picker = Named<wxDatePickerCtrl>(dialog, "ID_DATEPICKERCTRL");
    if (m_offered) {
      *m_offered = picker->GetValue().Format("%Y/%m/%d ") + Named<wxChoice>(dialog, "ID_CHOICE2")->GetStringSelection() +
                   ":" + Named<wxChoice>(dialog, "ID_CHOICE3")->GetStringSelection() + ":" +
                   Named<wxChoice>(dialog, "ID_CHOICE4")->GetStringSelection();
    }
    if (m_date.IsValid()) picker->SetValue(m_date);
    PressOrClose(dialog, m_buttonName);
    return wxID_CANCEL;
  }

 private:
  wxString m_buttonName;
  wxDateTime m_date;
  wxString* m_offered;
};

// A click on an arrow of the window's picture-size spin button ("ID_SPINBUTTON1"), as the toolkit
// reports it (wxEVT_SPIN_UP or wxEVT_SPIN_DOWN).
inline void SpinArrow(wxWindow* top, wxEventType type) {
  auto* spin = Named<wxSpinButton>(top, "ID_SPINBUTTON1");
  wxSpinEvent event(type, spin->GetId());
  event.SetEventObject(spin);
  spin->GetEventHandler()->ProcessEvent(event);
}

// The picture a bitmap control of the window shows (its photo field by default); invalid when none.
inline wxImage ShownPicture(wxWindow* memo, const char* name = "ID_STATICBITMAP_PHOTO") {
  const wxBitmap bitmap = Named<wxStaticBitmap>(memo, name)->GetBitmap();
  return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

// The width and height of the opaque part of a canvas, from its top left corner.
inline wxSize OpaqueSize(const wxImage& canvas) {
  int width = 0;
  int height = 0;
  while (width < canvas.GetWidth() && !canvas.IsTransparent(width, 0)) ++width;
  while (height < canvas.GetHeight() && !canvas.IsTransparent(0, height)) ++height;
  return wxSize(width, height);
}

class MemoWindowTest : public DiaryTest {
 protected:
  void SetUp() override {
    DiaryTest::SetUp();
    wxTranslations::Set(nullptr);
    StoreSettings({"GEN_LANGUAGE=en_GB", "GEN_GET_INFO=NO", "GEN_DIARY_NAME=My diary"});
  }
  void TearDown() override {
    for (const wxWeakRef<wxWindow>& window : m_windows)
      if (window) window->Destroy();
    PumpEvents();
  }

  void WriteKeywords(const std::string& lines) { ASSERT_TRUE(m_program.WriteFile("kestrum/keyword_list.cfg", lines)); }

  // A memo window opened by the caller frame, shown as an opener shows it.
  P_TavimorMemo* Open(wxWindow* parent = nullptr) {
    auto* memo = new P_TavimorMemo(parent ? parent : m_caller.frame);
    memo->Show();
    m_windows.push_back(memo);
    return memo;
  }
  wxFrame* Frame(const wxString& title) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, title);
    frame->Show();
    m_windows.push_back(frame);
    return frame;
  }

  static wxString Status(P_TavimorMemo* memo) { return memo->GetStatusBar()->GetStatusText(0); }
  static wxTextCtrl* Field(wxWindow* top, const char* name) { return Named<wxTextCtrl>(top, name); }
  static void Type(P_TavimorMemo* memo, const char* name, const wxString& text) { Field(memo, name)->SetValue(text); }
  static void Choose(P_TavimorMemo* memo, long id) { ChooseMenuItem(memo, static_cast<int>(id)); }
  static wxString Position(P_TavimorMemo* memo) {
    if (Named<wxRadioButton>(memo, "ID_RADIOBUTTON_LEFT")->GetValue()) return "L";
    if (Named<wxRadioButton>(memo, "ID_RADIOBUTTON_CENTER")->GetValue()) return "C";
    if (Named<wxRadioButton>(memo, "ID_RADIOBUTTON_RIGHT")->GetValue()) return "R";
    return "";
  }
  static std::vector<int> SelectedRows(P_TavimorMemo* memo) {
    wxArrayInt rows;
    Named<wxListBox>(memo, "ID_LISTBOX_KEYWORD")->GetSelections(rows);
    return std::vector<int>(rows.begin(), rows.end());
  }

  std::string Month(const wxString& name) const {
    return m_program.ReadFile("kestrum/data/" + name.Left(4) + "/" + name);
  }
  wxString Pictures(const wxString& year) const { return DiaryPath("data/" + year + "/img/"); }

  CallerFrame m_caller;
  // Windows the test opened; those it closed itself are gone from here.
  std::vector<wxWeakRef<wxWindow>> m_windows;
};
