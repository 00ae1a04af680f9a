#pragma once
// Shared set-up of the viewer tests: a diary in a program folder, a shown caller frame, record
// lines with distinct texts, the tool clicks of a tool bar and the answers of the frame-size dialogs.

#include <wx/dialog.h>

#include "pickers/Driving.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "viewers/FrameSizeSetting.h"

#include <gtest/gtest.h>

#include <wx/html/htmlwin.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <functional>
#include <initializer_list>
#include <utility>

inline wxArrayString Lines(std::initializer_list<wxString> items) {
  wxArrayString lines;
  for (const wxString& item : items) lines.Add(item);
  return lines;
}

// A record line with its own theme, time and diary text.
inline wxString Record(const wxString& id, const wxString& time, const wxString& theme, const wxString& diary) {
  const wxString bel(wxUniChar(0x0007));
  wxString line = "5" + bel;
  for (const wxString& field : {id, time, wxString("Sun"), theme, diary, wxString(), wxString("0"), wxString(),
                                wxString(), wxString()})
    line << field << bel;
  return line;
}

// A tool click as the tool bar reports it.
inline void ClickTool(wxToolBar* toolBar, int toolId) { toolBar->OnLeftClick(toolId, false); }

// The text a person reads of an HTML page, as an HTML pane lays it out.
inline wxString PageText(wxWindow* parent, const wxString& html) {
  auto* scratch = new wxHtmlWindow(parent);
  scratch->SetPage(html);
  const wxString text = scratch->ToText();
  scratch->Destroy();
  return text;
}

class ViewerTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    Index index;
    ASSERT_TRUE(index.CreateNewDiary(m_program.Path()));
    Store({"GEN_LANGUAGE=en_GB"});
  }
  void TearDown() override { wxTranslations::Set(nullptr); }

  void Store(std::initializer_list<const char*> lines) {
    wxArrayString changes;
    for (const char* line : lines) changes.Add(line);
    ASSERT_TRUE(Index().SaveSettings(changes));
  }
  wxString Stored(const char* key) { return Index().GetSetting(key); }

  CallerFrame m_caller;
};

// What the user does in a frame-size dialog once it is up: any steps on the dialog, then a press
// of "OK" or "Cancel", or (an empty name) its close box.
struct FrameSizeAnswer {
  std::function<void(FrameSizeSetting*)> steps;
  wxString button;
  // What the dialog showed when it came up: the width and height fields.
  wxString* shownWidth = nullptr;
  wxString* shownHeight = nullptr;

  int Give(FrameSizeSetting* dialog) const {
    if (shownWidth) *shownWidth = dialog->m_widthField->GetValue();
    if (shownHeight) *shownHeight = dialog->m_heightField->GetValue();
    if (steps) steps(dialog);
    PressOrClose(dialog, button);
    return wxID_CANCEL;
  }
};

template <>
class wxExpectModal<A_TextViewerSetting> : public wxExpectModalBase<A_TextViewerSetting> {
 public:
  explicit wxExpectModal(FrameSizeAnswer answer) : m_answer(std::move(answer)) {}

 protected:
  int OnInvoked(A_TextViewerSetting* dialog) const override { return m_answer.Give(dialog); }

 private:
  FrameSizeAnswer m_answer;
};

template <>
class wxExpectModal<A_MultiViewerSetting> : public wxExpectModalBase<A_MultiViewerSetting> {
 public:
  explicit wxExpectModal(FrameSizeAnswer answer) : m_answer(std::move(answer)) {}

 protected:
  int OnInvoked(A_MultiViewerSetting* dialog) const override { return m_answer.Give(dialog); }

 private:
  FrameSizeAnswer m_answer;
};

// Types a width and a height into the dialog's fields.
inline std::function<void(FrameSizeSetting*)> Type(const wxString& width, const wxString& height) {
  return [width, height](FrameSizeSetting* dialog) {
    dialog->m_widthField->ChangeValue(width);
    dialog->m_heightField->ChangeValue(height);
  };
}
