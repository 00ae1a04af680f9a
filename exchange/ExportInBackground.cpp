/*
 * Runs the export and its preview on a worker thread through ui::RunWithProgress, with
 * ToldProgress passing each ExportProgress call on to the dialog's WorkProgress. Both jobs first
 * narrow the records to the date range; the filtered copy lives in a local array only while the
 * range is on. The worker's result goes back through a variable captured by reference, read once
 * RunWithProgress has returned. RegisteredRecordsReading reads every registered month into an
 * array shared between its reading step and its delivery step.
 */
#include "exchange/ExportInBackground.h"

#include "ui/WorkInBackground.h"

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <memory>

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
  // A false return makes SaveExport report the export as cancelled, so the dialog must stop
  // offering Cancel before the file is written.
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
  // The counts are cast to int because the format's %d takes an int.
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
                        // RecordsOfRange may return a reference to `kept`, so `kept` must outlive
                        // this SaveExport call.
                        outcome = SaveExport(index, options, RecordsOfRange(index, records, range, kept), outputPath,
                                             &told);
                      });
  return outcome;
}

wxString ExportCancelledText(const wxString& outputPath) {
  // With wxFILE_EXISTS_NO_FOLLOW, a symbolic link at the path counts as standing even when its
  // target is gone.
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
                        // This is the count after the date range and before any cut to the last
                        // 20, which PreviewHintText compares against.
                        collected = ofRange.size();
                        // The empty output path leaves the run's picture prefix empty, so the
                        // preview's picture references carry no folder.
                        built = BuildExportTextInSteps(options, ofRange, wxString(), told, builtText);
                        // The view takes the text at once: its lines are found here.
                        if (!built) return;
                        // The lines are found here, on the worker, and swapped into the caller's
                        // text without a copy.
                        ui::LinedText lined(builtText);
                        text.Swap(lined);
                      });
  return built;
}

RegisteredRecordsReading::RegisteredRecordsReading(wxEvtHandler* owner, Arrived arrived) {
  // Shared, because the array must outlive this constructor and be reached by both the reading
  // step and the delivery step.
  auto records = std::make_shared<wxArrayString>();
  m_work = std::make_unique<ui::WorkForAWindow>(
      owner,
      [records] {
        // A fresh Index on the reading thread, not one shared with the window.
        Index index;
        index.LoadAllRecords(index.RegisteredMonthFiles(), *records);
      },
      [records, arrived = std::move(arrived)] { arrived(*records); });
}

RegisteredRecordsReading::~RegisteredRecordsReading() = default;
