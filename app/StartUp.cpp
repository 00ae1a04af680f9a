#include "app/StartUp.h"

#include "app/Catalogues.h"
#include "app/DiaryCommands.h"
#include "app/KestrumLanguage.h"
#include "app/RestoreStaging.h"
#include "app/TavimorMain.h"
#include "edit/EditSave.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"
#include "engine/KeptCopies.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"
#include "engine/StagingSeal.h"
#include "ui/DisplayFit.h"
#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textdlg.h>
#include <wx/utils.h>



namespace {

// Tells what the undo of `found` unfinished commits came to: all undone, or the staging folders
// `kept` that still hold files of the diary.
void TellUndone(int found, const wxArrayString& kept, const wxString& undone, const wxString& keptIn) {
  if (found == 0) return;
  if (kept.empty()) {
    ui::ShowMessage(undone);
    return;
  }
  wxString folders;
  for (const wxString& folder : kept) folders += "\n" + folder;
  ui::ShowMessage(keptIn + folders);
}

}  // namespace

void TellLeftAsTheyAre(const wxArrayString& paths) {
  if (paths.empty()) return;
  wxString list;
  for (const wxString& path : paths) list += "\n" + path;
  ui::ShowMessage(_("Files of an unfinished save or restore were found in the diary folder that this installation cannot tell for its own.\nNothing was done with them; they are kept as they are:") +
                  list);
}

void UndoUnfinishedRestores(const wxString& diaryDir, wxArrayString* untrusted) {
  wxArrayString kept;
  wxArrayString left;
  const int found = RestoreStaging::RecoverUnfinishedRestores(diaryDir, &kept, untrusted ? untrusted : &left);
  TellUndone(found, kept, _("A restore that did not finish was found and undone.\nThe diary is as it was before that restore."),
             _("A restore that did not finish was found, but some files of the diary could not be put back.\nThey are kept in:"));
  TellLeftAsTheyAre(left);
}

void UndoUnfinishedSaves(const wxString& diaryDir, wxArrayString* untrusted) {
  wxArrayString kept;
  wxArrayString left;
  const int found = edit::RecoverUnfinishedSaves(diaryDir, &kept, untrusted ? untrusted : &left);
  TellUndone(found, kept,
             _("A save of the record edit frame that did not finish was found and undone.\nThe month files are as they were before that save."),
             _("A save of the record edit frame that did not finish was found, but some month files could not be put back.\nThey are kept in:"));
  TellLeftAsTheyAre(left);
}

void RecoverOpenedDiary(const wxString& diaryDir) {
  const seal::KeyHeld keyHeld;  // staging folders, tokens and notes checked with one reading of the key
  wxArrayString left;
  UndoUnfinishedRestores(diaryDir, &left);
  UndoUnfinishedSaves(diaryDir, &left);
  // Held by this process alone now, the diary has no rewrite under way: a kept copy belongs to a
  // save that never ended, and any temporary is a leftover.
  wxArrayString keptLeft;
  kept::RecoverWorkingFiles(diaryDir, nullptr, &keptLeft);
  for (const wxString& relative : keptLeft) left.Add(diaryDir + "/" + relative);
  TellLeftAsTheyAre(left);
}

PA_TavimorMain* RunStartUp(wxLocale& locale) {
  ui::FitWindowsToDisplayWhenShown();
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
    wxPasswordEntryDialog prompt(nullptr, _("Please Enter Password."), _("Enter Password"), wxEmptyString,
                                 wxOK | wxCANCEL | wxCENTRE);
    // Whatever closed the prompt, its value is tested: a cancelled prompt tests the empty text.
    const wxString typed = prompt.ShowModal() == wxID_OK ? prompt.GetValue() : wxString();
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

  pictures::GuardImageHandlers();
  auto* frame = new PA_TavimorMain(nullptr, wxID_ANY);
  frame->Show();
  if (wxTheApp) wxTheApp->SetTopWindow(frame);
  return frame;
}
