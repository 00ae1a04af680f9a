#pragma once
// The import dialog's commands away from the window's thread: the input file read, its records
// checked and stored (their pictures read and fitted by the decoder, seconds each for a large one)
// on a worker under a progress dialog, and the windows answer meanwhile.

#include "exchange/ImportRecords.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// The texts of the progress dialog while records are stored: the records done of all, and the file
// at work (the picture the record brings, else the input file), by its name.
wxString ImportProgressText(int done, int total, const wxString& file);

// What a command of the import dialog does: read the input file (the "Open" button's choice), check
// it ("Analysis"), check it and store it when it fits ("Import"), store it unchecked ("Force").
enum class ImportCommand { Read, Analyse, Import, Force };

// An input file as the import dialog holds it: its lines, and the text its file view shows.
struct ImportInput {
  wxString path;
  ImportFileLines lines;
  wxString shown;  // ImportInputForView of the lines
};

// What a command did.
struct ImportRun {
  bool read = false;       // `input` holds the file read first (never copied: a large file's lines are many)
  wxString readError;      // why the file was refused unread (translated)
  ImportInput input;
  bool checked = false;    // `check` holds the check's result
  ImportResult check;      // without its report, as large as the file
  wxString shownReport;    // the check's report as its view shows it
  bool saved = false;      // `save` holds the save's result
  ImportResult save;
  bool cancelled = false;  // the user's Cancel stopped the command (a save then stored no record)
};

// Runs a command on a worker thread into `run`, while a progress dialog over `parent` tells what it reads,
// checks and stores, moving from the first record, and offers Cancel; the other windows take no
// input meanwhile but answer. `path` is the input file: read first when `heldLines` is null (a new
// input), else `heldLines` are its lines as read before. A command over an input of no lines checks
// and stores nothing. Cancel stops the read after it, a check at the record at work, and a save at
// the next record or once the record at work has brought its pictures: it then stores no record. Returns
// once the run has ended; what the diary's lock refused meanwhile is told then. `heldLines` stay
// untouched until it returns. A close of the main frame that the import's command holds
// (ui::QuitDuringCommand) asks meanwhile whether to quit: OK stops the run as Cancel does.
void RunImportCommand(wxWindow* parent, ImportCommand command, const wxString& path, const wxString& encoding,
                      const ImportFileLines* heldLines, const ImportOptions& options, ImportRun& run);
