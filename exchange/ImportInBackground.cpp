#include "exchange/ImportInBackground.h"

#include "engine/Platform.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/progdlg.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The longest file name the progress dialog shows whole: a longer one loses its middle, so that
// the dialog stays within a small screen.
constexpr size_t kMostShownNameChars = 48;

wxString ShownName(const wxString& path) {
  wxString name = path.AfterLast('/');
  if (name.length() <= kMostShownNameChars) return name;
  const size_t side = kMostShownNameChars / 2 - 1;
  return name.Left(side) + wxString::FromUTF8("…") + name.Right(side);
}

// What the worker and the window's thread share: the worker tells the record it starts and its
// end, the window's thread stops it.
class SharedRun : public ImportProgress {
 public:
  struct Seen {
    int done = 0;
    int total = 0;
    wxString file;
    bool finished = false;
  };

  void Starting(int done, int total, const wxString& file) override {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_seen.done = done;
    m_seen.total = total;
    m_seen.file = file;
  }
  bool Stopped() override { return m_stop; }
  void Stop() { m_stop = true; }

  void Finish(ImportResult result, std::vector<platform::HeldMessages::Message> messages) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_result = std::move(result);
    m_messages = std::move(messages);
    m_seen.finished = true;
  }

  Seen Look() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_seen;
  }
  // Once the run has finished.
  ImportResult Result() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_result;
  }
  std::vector<platform::HeldMessages::Message> Messages() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_messages;
  }

 private:
  std::mutex m_mutex;
  Seen m_seen;
  std::atomic<bool> m_stop{false};
  ImportResult m_result;
  std::vector<platform::HeldMessages::Message> m_messages;
};

// What the progress dialog says once Cancel was pressed, until the worker has let go.
wxString CancellingText() {
  return _("Cancelling: the record at work is not stored.\nThe import stops once its picture has been read.");
}

}  // namespace

wxString ImportProgressText(int done, int total, const wxString& file) {
  return wxString::Format(_("Records done: %d of %d"), done, total) + "\n" +
         wxString::Format(_("File: %s"), ShownName(file));
}

ImportResult SaveImportInBackground(wxWindow* parent, const wxArrayString& lines, const ImportOptions& options,
                                    const wxString& inputPath) {
  auto shared = std::make_shared<SharedRun>();
  std::thread worker([shared, &lines, options, index = Index()]() mutable {
    std::vector<platform::HeldMessages::Message> messages;
    ImportResult result;
    {
      platform::HeldMessages held;
      result = RunImport(index, lines, options, ImportMode::Save, shared.get());
      messages = held.Kept();
    }
    shared->Finish(std::move(result), std::move(messages));
  });

  {
    wxProgressDialog progress(_("Import"), ImportProgressText(0, 0, inputPath), 1, parent,
                              wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    // The toolkit labels its own button in the system's language, not in the diary's.
    if (wxWindow* cancel = progress.FindWindow(wxID_CANCEL)) cancel->SetLabel(_("Cancel"));
    int range = 1;
    for (SharedRun::Seen seen = shared->Look(); !seen.finished; seen = shared->Look()) {
      if (!shared->Stopped()) {
        if (seen.total > range) progress.SetRange(range = seen.total);
        // The bar stays short of its end, where the dialog would hide itself.
        const bool goOn = progress.Update(std::min(seen.done, range - 1),
                                          ImportProgressText(seen.done, seen.total,
                                                             seen.file.empty() ? inputPath : seen.file));
        if (!goOn) {
          shared->Stop();
          progress.Resume();
          if (wxWindow* cancel = progress.FindWindow(wxID_CANCEL)) cancel->Disable();
          progress.Update(std::min(seen.done, range - 1), CancellingText());
        }
      }
      // The windows repaint and take their own pictures meanwhile; the dialog keeps input to itself.
      wxTheApp->Yield(true);
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(40);
    }
  }
  // The worker has told its end: all that is left of it is its return.
  worker.join();
  for (const platform::HeldMessages::Message& message : shared->Messages())
    platform::MessageBox(message.text, message.caption, wxOK | wxCENTRE, parent);
  return shared->Result();
}
