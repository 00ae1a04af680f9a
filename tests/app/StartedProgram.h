#pragma once
// A program folder whose program a test starts as a user starts it: each start with a fresh
// application state (the diary's lock and the locale), a runtime folder of the test's own for the
// locks of the start; the main frame and the lock go with the test. `Base` is the fixture that
// makes the program folder (and the diary a test starts on).

#include "app/StartUp.h"
#include "app/TavimorMain.h"
#include "engine/DiaryLock.h"
#include "support/ProgramFolder.h"
#include "support/ScopedEnv.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <memory>
#include <optional>

template <class Base>
class StartedProgramOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    wxTranslations::Set(nullptr);
    const wxString runtimeDir = this->m_program.Abs("run");
    wxFileName::Mkdir(runtimeDir, 0700, wxPATH_MKDIR_FULL);
    m_runtimeDir.emplace("XDG_RUNTIME_DIR", runtimeDir);
  }
  void TearDown() override {
    End();
    wxTranslations::Set(nullptr);
    m_runtimeDir.reset();
    Base::TearDown();
  }

  // One start with a fresh application state (lock and locale).
  PA_TavimorMain* Start() {
    End();
    m_locale = std::make_unique<wxLocale>();
    m_frame = RunStartUp(*m_locale);
    return m_frame;
  }
  // The program of the last start ends: its main frame goes and the diary's lock is let go.
  void End() {
    if (m_frame) m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
    DiaryLock::OfOpenDiary().Release();
    m_locale.reset();
  }

  std::unique_ptr<wxLocale> m_locale;
  PA_TavimorMain* m_frame = nullptr;
  std::optional<ScopedEnv> m_runtimeDir;
};

using StartedProgramTest = StartedProgramOn<ProgramFolderTest>;
