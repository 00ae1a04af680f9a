#include "app/StartUp.h"

#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/KestrumLanguage.h"
#include "app/TavimorMain.h"
#include "engine/DiaryLock.h"
#include "engine/DiaryRecovery.h"
#include "engine/Index.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"
#include "engine/StagedPictureRuns.h"
#include "ui/DisplayFit.h"
#include "ui/KeysAfterDialogs.h"
#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <vector>


namespace {

void Tell(const std::vector<recovery::Told>& told) {
  for (const recovery::Told& message : told)
    ui::ShowListedMessage(message.text, message.entries, message.closing, nullptr,
                          message.caption.empty() ? wxString("Message") : message.caption);
}

}  // namespace

void RecoverOpenedDiary(const wxString& diaryDir) {
  const recovery::Report report = recovery::RecoverDiary(diaryDir);
  Tell(report.messages);
  if (report.offered.empty()) return;
  const recovery::Told& question = report.question;
  if (ui::AskYesNoListed(question.text, question.entries, question.closing, "Message"))
    Tell(recovery::TakeBackMonths(diaryDir, report.offered));
  else
    Tell({report.afterNo});
}

PA_TavimorMain* RunStartUp(wxLocale& locale) {
  ui::FitWindowsToDisplayWhenShown();
  ui::GiveKeysBackWhenDialogsEnd();
  Index index;
  wxString language = index.GetLanguage();
  const bool firstStart = !wxFileExists(index.m_currentCfgPath);

  if (firstStart) {
    KestrumLanguage dialog(nullptr, wxID_ANY);
    dialog.ShowModal();
    // OK without a choice counts as Cancel, so this run shows the language that is stored for the next.
    language = dialog.m_chosen && !dialog.m_result.empty() ? dialog.m_result : wxString("ja_JP");
  }

  // The locale serves the C library; the texts come from the catalogues of the chosen language.
  {
    wxLogNull quiet;
    locale.Init(wxLANGUAGE_DEFAULT, 0);
  }
  InstallCatalogues(index.m_localeDir, language);

  // Going on with settings that cannot be read would write the defaults over them.
  const wxString unreadable = index.UnreadableSettingsFile();
  if (!unreadable.empty()) {
    ui::ShowMessage(wxString::Format(_("The settings file of the diary cannot be read:\n%s\n\nTavimor ends without changing it."),
                                     unreadable));
    platform::ExitProcess(1);
    return nullptr;
  }

  // The diary that current.cfg names; one that is made or chosen below is locked once it is there.
  DiaryLock taken;
  if (!LockDiaryToOpen(index.m_diaryDir, taken)) {
    platform::ExitProcess(0);
    return nullptr;
  }

  if (index.IsPasswordSet()) {
    // Whatever closed the prompt, its value is tested: a cancelled prompt tests the empty text.
    wxString typed;
    ui::AskPassword(_("Please Enter Password."), _("Enter Password"), typed);
    if (!index.CheckPassword(typed)) {
      ui::ShowMessage(_("Incorrect password."));
      platform::ExitProcess(0);
      return nullptr;
    }
  }

  // The diary named at the start is opened before its location is checked: a diary chosen there in
  // place of a lost one is opened by that change, and this one is then let go.
  if (taken.Holds(index.m_diaryDir)) TakeOpenedDiary(index.m_diaryDir, taken);
  CheckDiaryLocation(index);
  const wxString diaryDir = Index().m_diaryDir;
  if (!LockDiaryToOpen(diaryDir, taken)) {
    platform::ExitProcess(0);
    return nullptr;
  }
  TakeOpenedDiary(diaryDir, taken);
  if (firstStart) index.SetLanguage(language);

  // What a killed run left staged in the program folder would show in every file chooser opened there.
  staged_pictures::ClearLeftovers();
  pictures::GuardImageHandlers();
  auto* frame = new PA_TavimorMain(nullptr, wxID_ANY);
  // The main frame is on screen first; the windows the start settings ask for follow once the
  // toolkit knows the desktop's frame, so that each opens at its stored size as from the menu.
  frame->Show();
  if (wxTheApp) wxTheApp->SetTopWindow(frame);
  ui::WhenFrameKnown(*frame, [frame] { frame->OpenStartWindows(); });
  return frame;
}
