#pragma once
// A new diary in the test's program folder, with the news check off, and the main frame a test
// builds over it (destroyed after the test). The catalogue is reset before and after.

#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "support/DiaryFixture.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

class MainFrameDiaryTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    wxTranslations::Set(nullptr);
    ASSERT_TRUE(Index().CreateNewDiary(m_program.Path()));
    StoreSettings({"GEN_GET_INFO=NO"});
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    PumpEvents();
    wxTranslations::Set(nullptr);
  }

  PA_TavimorMain* m_frame = nullptr;
};
