#include "exchange/ExportInBackground.h"

#include "engine/Platform.h"
#include "ui/WorkInBackground.h"

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// The export's progress told to the dialog; the user's Cancel stops it until it writes.
class ToldProgress : public ExportProgress {
 public:
  explicit ToldProgress(ui::WorkProgress& progress) : m_progress(progress) {}
  void Records(size_t done, size_t total) override {
    m_progress.Tell(static_cast<long>(done), static_cast<long>(total), ExportRecordsText(done, total));
  }
  void Pictures(size_t done, size_t total) override {
    m_progress.Tell(static_cast<long>(done), static_cast<long>(total), ExportPicturesText(done, total));
  }
  bool Stopped() override { return m_progress.Cancelled(); }
  bool Writing() override {
    if (!m_progress.StopCancel()) return false;
    m_progress.Tell(0, 0, _("Writing the export file."));
    return true;
  }

 private:
  ui::WorkProgress& m_progress;
};

}  // namespace

wxString ExportRecordsText(size_t done, size_t total) {
  return wxString::Format(_("Records done: %d of %d"), static_cast<int>(done), static_cast<int>(total));
}

wxString ExportPicturesText(size_t done, size_t total) {
  return wxString::Format(_("Pictures copied: %d of %d"), static_cast<int>(done), static_cast<int>(total));
}

ExportOutcome SaveExportInBackground(wxWindow* parent, const ExportOptions& options, const wxArrayString& records,
                                     const ExportDateRange& range, const wxString& outputPath) {
  ExportOutcome outcome;
  ui::RunWithProgress(parent,
                      {_("Export"), ExportRecordsText(0, records.size()), true,
                       _("Cancelling: the copies made so far are removed.")},
                      [&](Index& index, ui::WorkProgress& progress) {
                        ToldProgress told(progress);
                        wxArrayString kept;
                        outcome = SaveExport(index, options, RecordsOfRange(index, records, range, kept), outputPath,
                                             &told);
                      });
  return outcome;
}

wxString ExportCancelledText(const wxString& outputPath) {
  return _("The export was cancelled.") + "\n" +
         wxString::Format(wxFileName::Exists(outputPath, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)
                              ? _("The file stands as it was before the export:\n%s")
                              : _("No file stands at:\n%s"),
                          outputPath);
}

bool BuildPreviewInBackground(wxWindow* parent, const ExportOptions& options, const wxArrayString& records,
                              const ExportDateRange& range, ui::LinedText& text, size_t& collected) {
  bool built = false;
  ui::RunWithProgress(parent, {_("Preview"), ExportRecordsText(0, records.size()), true},
                      [&](Index& index, ui::WorkProgress& progress) {
                        ToldProgress told(progress);
                        wxArrayString kept;
                        wxString builtText;
                        const wxArrayString& ofRange = RecordsOfRange(index, records, range, kept);
                        collected = ofRange.size();
                        built = BuildExportTextInSteps(options, ofRange, wxString(), told, builtText);
                        // The view takes the text at once: its lines are found here.
                        if (!built) return;
                        ui::LinedText lined(builtText);
                        text.Swap(lined);
                      });
  return built;
}

namespace {

std::mutex g_readHookMutex;
std::function<void()> g_readHook;

void RunReadHook() {
  std::function<void()> hook;
  {
    const std::lock_guard<std::mutex> lock(g_readHookMutex);
    hook = g_readHook;
  }
  if (hook) hook();
}

}  // namespace

void SetRegisteredRecordsReadHook(const std::function<void()>& hook) {
  const std::lock_guard<std::mutex> lock(g_readHookMutex);
  g_readHook = hook;
}

// What the reading thread and its owner share: the owner is forgotten when the reading goes.
struct RegisteredRecordsReading::State {
  std::mutex mutex;
  wxEvtHandler* owner;
  Arrived arrived;
};

RegisteredRecordsReading::RegisteredRecordsReading(wxEvtHandler* owner, Arrived arrived)
    : m_state(std::make_shared<State>()) {
  m_state->owner = owner;
  m_state->arrived = std::move(arrived);
  ui::RunBesideTheWindows([state = m_state] {
    RunReadHook();
    auto records = std::make_shared<wxArrayString>();
    auto messages = std::make_shared<std::vector<platform::HeldMessages::Message>>();
    {
      platform::HeldMessages held;
      Index index;
      index.LoadAllRecords(index.RegisteredMonthFiles(), *records);
      *messages = held.Kept();
    }
    // Handed over under the lock, so that an owner going meanwhile either gets them queued (and
    // drops them with its queue) or is no longer asked.
    const std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->owner) return;
    state->owner->CallAfter([state, records, messages] {
      wxEvtHandler* owner;
      Arrived arrived;
      {
        const std::lock_guard<std::mutex> lock(state->mutex);
        owner = state->owner;
        arrived = state->arrived;
      }
      if (!owner) return;
      for (const platform::HeldMessages::Message& message : *messages)
        platform::MessageBox(message.text, message.caption, wxOK | wxCENTRE, dynamic_cast<wxWindow*>(owner));
      arrived(*records);
    });
  });
}

RegisteredRecordsReading::~RegisteredRecordsReading() {
  const std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->owner = nullptr;
  m_state->arrived = nullptr;
}
