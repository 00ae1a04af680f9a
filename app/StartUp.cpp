#include "app/StartUp.h"

#include "app/Catalogues.h"
#include "app/KestrumLanguage.h"
#include "app/TavimorMain.h"
#include "engine/Index.h"
#include "engine/Platform.h"
#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

wxString SingleInstanceLockName(const wxString& diaryId) {
  wxString name;
  for (wxUniChar c : diaryId) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') name += c;
  }
  return name;
}

wxString SingleInstanceFolder() {
  wxString base;
  if (!wxGetEnv("XDG_RUNTIME_DIR", &base) || base.empty() || !wxDirExists(base)) {
    base = wxGetHomeDir();
    return base + wxFileName::GetPathSeparator() + ".tavimor";
  }
  return base + wxFileName::GetPathSeparator() + "tavimor";
}

bool TakeSingleInstanceLock(wxSingleInstanceChecker& checker, const wxString& diaryId) {
  const wxString name = SingleInstanceLockName(diaryId);
  if (name.empty()) return false;
  const wxString folder = SingleInstanceFolder();
  wxLogNull quiet;
  if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL)) return false;
  return checker.Create("tavimor-" + name + ".lock", folder);
}

PA_TavimorMain* RunStartUp(wxSingleInstanceChecker& checker, wxLocale& locale) {
  Index index;
  wxString language = index.GetLanguage();
  const bool firstStart = !wxFileExists(index.m_currentCfgPath);

  if (firstStart) {
    KestrumLanguage dialog(nullptr, wxID_ANY);
    dialog.ShowModal();
    language = dialog.m_chosen ? dialog.m_result : wxString("ja_JP");
  }

  // The locale serves the C library; the texts come from the catalogues of the chosen language.
  {
    wxLogNull quiet;
    locale.Init(wxLANGUAGE_DEFAULT, 0);
  }
  InstallCatalogues(index.m_localeDir, language);

  if (TakeSingleInstanceLock(checker, index.GetDiaryId()) && checker.IsAnotherRunning()) {
    ui::ShowMessage(_("The data is already available"), nullptr, _("Overlapping start"));
    platform::ExitProcess(0);
    return nullptr;
  }

  if (index.IsPasswordSet()) {
    wxPasswordEntryDialog prompt(nullptr, _("Please Enter Password."), "Enter Password", wxEmptyString,
                                 wxOK | wxCANCEL | wxCENTRE);
    // Whatever closed the prompt, its value is tested: a cancelled prompt tests the empty text.
    const wxString typed = prompt.ShowModal() == wxID_OK ? prompt.GetValue() : wxString();
    if (!index.CheckPassword(typed)) {
      ui::ShowMessage(_("Incorrect password."));
      platform::ExitProcess(0);
      return nullptr;
    }
  }

  index.CheckDiaryLocation();
  if (firstStart) index.SetLanguage(language);

  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  auto* frame = new PA_TavimorMain(nullptr, wxID_ANY);
  frame->Show();
  if (wxTheApp) wxTheApp->SetTopWindow(frame);
  return frame;
}
