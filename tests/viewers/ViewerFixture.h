#pragma once
// Shared set-up of the viewer tests: a diary in English with a shown caller frame, and the answer
// of the frame-size dialogs.

#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "viewers/FrameSizeSetting.h"

#include <gtest/gtest.h>

#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <functional>
#include <initializer_list>
#include <utility>

// A diary in English and a shown frame that opens the viewers.
class ViewerTest : public DiaryWindowTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    DiaryWindowTest::SetUp();
    StoreSettings({"GEN_LANGUAGE=en_GB"});
  }
  void TearDown() override { wxTranslations::Set(nullptr); }

  wxString Stored(const char* key) { return Index().GetSetting(key); }
};

// What the user does in a frame-size dialog once it is up: any steps on the dialog, then a press
// of "OK" or "Cancel", or (an empty name) its close box. Answers any frame-size dialog with
// ExpectDialog.
struct FrameSizeAnswer {
  std::function<void(FrameSizeSetting*)> steps;
  wxString button;
  // What the dialog showed when it came up: the width and height fields.
  wxString* shownWidth = nullptr;
  wxString* shownHeight = nullptr;

  void operator()(FrameSizeSetting* dialog) const {
    if (shownWidth) *shownWidth = dialog->m_widthField->GetValue();
    if (shownHeight) *shownHeight = dialog->m_heightField->GetValue();
    if (steps) steps(dialog);
    PressOrClose(dialog, button);
  }
};

// Types a width and a height into the dialog's fields.
inline std::function<void(FrameSizeSetting*)> Type(const wxString& width, const wxString& height) {
  return [width, height](FrameSizeSetting* dialog) {
    dialog->m_widthField->ChangeValue(width);
    dialog->m_heightField->ChangeValue(height);
  };
}
