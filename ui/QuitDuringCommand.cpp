#include "ui/QuitDuringCommand.h"

#include "ui/Messages.h"
#include "ui/WorkInBackground.h"

#include <wx/intl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// The commands holding a window's close now, the latest last; only the window's thread reaches them.
std::vector<QuitDuringCommand*>& Holding() {
  static std::vector<QuitDuringCommand*> holding;
  return holding;
}

}  // namespace

QuitDuringCommand::QuitDuringCommand(wxWindow* window) : m_window(window ? wxGetTopLevelParent(window) : nullptr) {
  if (!m_window) return;
  // A command inside a command of the same window (the restore that "Data Recovery" chose a file
  // for) leaves the close to the one that began first.
  for (const QuitDuringCommand* held : Holding())
    if (held->m_window == m_window) {
      m_window = nullptr;
      return;
    }
  // Bound last, this handler comes before the window's own.
  m_window->Bind(wxEVT_CLOSE_WINDOW, &QuitDuringCommand::OnClose, this);
  Holding().push_back(this);
}

QuitDuringCommand::~QuitDuringCommand() {
  auto& holding = Holding();
  holding.erase(std::remove(holding.begin(), holding.end(), this), holding.end());
  if (!m_window) return;
  m_window->Unbind(wxEVT_CLOSE_WINDOW, &QuitDuringCommand::OnClose, this);
  // The close goes on as the user asked for it, now that nothing runs under it.
  if (m_quitChosen || m_closeWaits) m_window->Close();
}

QuitDuringCommand* QuitDuringCommand::Of(wxWindow* window) {
  const auto& holding = Holding();
  for (wxWindow* at = window; at; at = at->GetParent())
    for (auto held = holding.rbegin(); held != holding.rend(); ++held)
      if ((*held)->m_window == at) return *held;
  return nullptr;
}

void QuitDuringCommand::OnClose(wxCloseEvent& event) {
  if (!event.CanVeto()) return event.Skip();
  event.Veto();
  // Only noted: the toolkit may hand the close over from where no question can be asked (a
  // progress dialog's own update, where events are let through by kind, or a question of the
  // command); once the user chose to quit, the answer stands.
  if (m_asking || m_quitChosen) return;
  m_closeWaits = true;
  HoldJob();
}

void QuitDuringCommand::HoldJob() {
  if (m_job && m_closeWaits && !m_jobHeld) m_jobHeld = std::make_unique<WorkProgress::StaysStoppable>(*m_job);
}

QuitDuringCommand::Job::Job(QuitDuringCommand* quit, const QuitQuestion& question, WorkProgress& progress)
    : m_quit(quit && question.text ? quit : nullptr), m_question(question), m_progress(progress) {
  if (!m_quit) return;
  m_quit->m_job = &m_progress;
  m_quit->HoldJob();
}

QuitDuringCommand::Job::~Job() {
  if (!m_quit) return;
  m_quit->m_jobHeld.reset();
  m_quit->m_job = nullptr;
}

void QuitDuringCommand::Job::AskWhenCloseWaits(const wxString& shown) {
  if (!m_quit || !m_quit->m_closeWaits) return;
  // Held since the close came: whether the job may still stop stays as it was then until answered.
  const bool mayStop = m_progress.Look().cancelAllowed;
  m_quit->m_asking = true;
  const bool quit = AskOkCancel(m_question.text(mayStop, shown), _("Quit"), m_quit->m_window);
  m_quit->m_asking = false;
  m_quit->m_closeWaits = false;
  if (quit) {
    m_quit->m_quitChosen = true;
    if (mayStop) {
      if (m_question.stop) m_question.stop();
      else m_progress.Cancel();
    }
  }
  // Stopped or not, the job goes on from here.
  m_quit->m_jobHeld.reset();
}

}  // namespace ui
