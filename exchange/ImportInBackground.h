#pragma once
// The save run of the import away from the window's thread: its pictures are read and fitted by
// the decoder, seconds each for a large one, and the windows answer meanwhile.

#include "exchange/ImportRecords.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// The texts of the progress dialog: the records done of all, and the file at work (the picture the
// record brings, else the input file), by its name.
wxString ImportProgressText(int done, int total, const wxString& file);

// Saves the records of the file's lines on a worker thread, while a progress dialog over `parent`
// tells the records done of all and the file at work and offers Cancel; the other windows take no
// input meanwhile but answer. A Cancel stops the run after the record at work, which is dropped
// with its pictures; the records done before it are stored. Returns once the run has ended; what
// the diary's lock refused meanwhile is told then. `lines` stay untouched until it returns.
ImportResult SaveImportInBackground(wxWindow* parent, const wxArrayString& lines, const ImportOptions& options,
                                    const wxString& inputPath);
