#pragma once
// The export's long jobs away from the window's thread: the export itself (its text, then its
// pictures copied) and the preview of every record, each under a progress dialog that tells how far
// it is and offers Cancel; the windows answer meanwhile.

#include "exchange/ExportRecords.h"
#include "exchange/ExportWriter.h"

#include <wx/arrstr.h>
#include <wx/string.h>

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

// Builds the preview text of the records of the date range (no picture prefix) on a worker thread
// under a progress dialog with Cancel. False when the user cancelled: `text` is then empty.
bool BuildPreviewInBackground(wxWindow* parent, const ExportOptions& options, const wxArrayString& records,
                              const ExportDateRange& range, wxString& text);
