#pragma once
// The export's long jobs away from the window's thread: the export itself (its text, then its
// pictures copied) and the preview of every record, each under a progress dialog that tells how far
// it is and offers Cancel; the windows answer meanwhile.

#include "exchange/ExportRecords.h"
#include "exchange/ExportWriter.h"

#include "ui/LargeTextView.h"
#include "ui/WorkInBackground.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxEvtHandler;
class wxWindow;

// The texts of the progress dialog: the records made into text of all, then the pictures copied.
wxString ExportRecordsText(size_t done, size_t total);
wxString ExportPicturesText(size_t done, size_t total);

// Writes the export of the records of the date range on a worker thread under a progress dialog
// over `parent`, which tells the records done, then the pictures copied, and offers Cancel until the
// export comes to write its files. A Cancel leaves every file and folder as it stood (the outcome
// says cancelled). Returns once the export has ended; `records` stay untouched until then.
ExportOutcome SaveExportInBackground(wxWindow* parent, const ExportOptions& options, const wxArrayString& records,
                                     const ExportDateRange& range, const wxString& outputPath);

// What the user is told after a cancelled export: the file at the path, or that none stands there.
wxString ExportCancelledText(const wxString& outputPath);

// Builds the preview text of the records of the date range (no picture prefix), its lines found, on
// a worker thread under a progress dialog with Cancel; `collected` is how many records it holds.
// False when the user cancelled: `text` is then empty.
bool BuildPreviewInBackground(wxWindow* parent, const ExportOptions& options, const wxArrayString& records,
                              const ExportDateRange& range, ui::LinedText& text, size_t& collected);

// The records of every month registered in the diary as it stands, in the order of the registry and
// each month in the order of its file, read on a thread of their own. While this lives, the records
// are handed to `arrived` on the window's thread through `owner`'s queue, with the messages the
// reading asked to show (none as a rule); once it has gone, the reading ends by itself and hands
// them to no one. The window's thread never waits for it; the program's end does
// (ui::WorkForAWindow).
class RegisteredRecordsReading {
 public:
  using Arrived = std::function<void(wxArrayString& records)>;
  RegisteredRecordsReading(wxEvtHandler* owner, Arrived arrived);
  ~RegisteredRecordsReading();
  RegisteredRecordsReading(const RegisteredRecordsReading&) = delete;
  RegisteredRecordsReading& operator=(const RegisteredRecordsReading&) = delete;

 private:
  std::unique_ptr<ui::WorkForAWindow> m_work;
};
